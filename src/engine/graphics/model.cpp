/*
 * Turns a model's JSON description into flat-shaded meshes, one for each bone with parts, and
 * joins them into one skin where that is possible. `Models::Get` reads a file on first use and
 * passes it to `FromJson`, which checks the bones and parts and hands them to `ModelAsset::Build`;
 * there `AddPrimitive` makes the triangles of each part. Bones are stored with parents before
 * children, and the code that walks them relies on that order. Content problems are thrown as
 * `ContentError` with the file and the place in it, and the content check runs the same path
 * without filling the cache.
 */
#include "engine/graphics/model.h"

#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <numbers>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Each triangle gets three corners of its own, all with the face's normal, which gives the flat
// look. The corners run counter-clockwise seen from the side the normal points to.
void AddTriangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, std::uint32_t color) {
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float area = glm::length(cross);
    // Corners that meet at a cone's tip or a sphere's pole leave slivers without a true normal.
    const float reach = std::max({glm::dot(b - a, b - a), glm::dot(c - a, c - a), glm::dot(c - b, c - b)});
    // The first limit is relative to the longest side squared, so small but well-shaped triangles
    // stay. A side of 1 with the third corner 0.000001 off the line gives 1e-6 against a limit of
    // about 1e-5 and is dropped; a right triangle with legs of 0.001 gives 1e-6 against 2e-11 and
    // is kept. Returning here also avoids the division by zero below.
    if (area <= 1e-5f * reach || area < 1e-12f) return;
    const glm::vec3 normal = cross / area;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& corner : {a, b, c})
        mesh.vertices.push_back({corner, normal, color});
    for (std::uint32_t i = 0; i < 3; ++i)
        mesh.indices.push_back(first + i);
}

// Splits along a to c. Where two neighbouring corners meet, one half has no area and is dropped by
// `AddTriangle`, while the other still closes the surface.
void AddQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, std::uint32_t color) {
    AddTriangle(mesh, a, b, c, color);
    AddTriangle(mesh, a, c, d, color);
}

/// A ring of `sides` corners around the y axis at height `y`, radii in x and z.
std::vector<glm::vec3> Ring(int sides, float y, float rx, float rz) {
    std::vector<glm::vec3> ring;
    // Four sides give the angles 45, 135, 225 and 315 degrees, so the corners come as (+x, +z),
    // (-x, +z), (-x, -z) and (+x, -z).
    for (int i = 0; i < sides; ++i) {
        // Offset by half a side so that a four-sided ring is a square facing the axes.
        const float angle =
            (static_cast<float>(i) + 0.5f) / static_cast<float>(sides) * 2 * std::numbers::pi_v<float>;
        ring.emplace_back(std::cos(angle) * rx, y, std::sin(angle) * rz);
    }
    return ring;
}

// Both rings need the same number of corners in the same order, as corner i below is joined to
// corner i above. This order of the corners makes the sides face outwards.
void AddPrism(Mesh& mesh, const std::vector<glm::vec3>& bottom, const std::vector<glm::vec3>& top,
              std::uint32_t color) {
    const size_t n = bottom.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        AddQuad(mesh, bottom[i], top[i], top[j], bottom[j], color);
    }
    // The caps are fans from corner 0, which suits convex rings only; four corners give two
    // triangles each. The top runs the other way round so that it faces up while the bottom faces
    // down.
    for (size_t i = 1; i + 1 < n; ++i) {
        AddTriangle(mesh, bottom[0], bottom[i], bottom[i + 1], color);
        AddTriangle(mesh, top[0], top[i + 1], top[i], color);
    }
}

// The bands go from the bottom pole to the top one. Eight sides give 8 / 2 + 1 = 5 bands, and
// there are at least 3.
void AddSphere(Mesh& mesh, int sides, glm::vec3 radius, std::uint32_t color) {
    const int rings = std::max(3, sides / 2 + 1);
    auto point = [&](int ring, int side) {
        const float theta = static_cast<float>(ring) / static_cast<float>(rings) * std::numbers::pi_v<float>;
        const float phi =
            static_cast<float>(side) / static_cast<float>(sides) * 2 * std::numbers::pi_v<float>;
        return glm::vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)) *
               radius;
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int side = 0; side < sides; ++side) {
            // In the lowest band a and d both lie on the pole, in the highest one b and c do, so
            // `AddQuad` leaves a single triangle there.
            const glm::vec3 a = point(ring, side), b = point(ring + 1, side);
            const glm::vec3 c = point(ring + 1, side + 1), d = point(ring, side + 1);
            AddQuad(mesh, a, b, c, d, color);
        }
}

glm::vec3 ReadVec3(const Json& value, const std::string& file, const std::string& path) {
    // A single number stands for all three axes: 2 becomes (2, 2, 2).
    if (value.is_number()) return glm::vec3(value.get<float>());
    if (!value.is_array() || value.size() != 3) throw ContentError(file, path, "expected three numbers");
    // An element that is no number throws a JSON exception, which `FromJson` turns into a
    // `ContentError`.
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// The name must match exactly, including its case. A value that is no string throws a JSON
// exception for the caller to translate.
Shape ReadShape(const Json& value, const std::string& file, const std::string& path) {
    static const std::pair<std::string_view, Shape> names[] = {{"box", Shape::Box},
                                                               {"wedge", Shape::Wedge},
                                                               {"cylinder", Shape::Cylinder},
                                                               {"cone", Shape::Cone},
                                                               {"sphere", Shape::Sphere}};
    const auto text = value.get<std::string>();
    for (const auto& [name, shape] : names)
        if (name == text) return shape;
    throw ContentError(file, path, "unknown shape \"" + text + "\"");
}

/// "armLeft" becomes "armRight" and back, for mirrored parts.
std::string MirrorName(std::string name) {
    // Returns after the first replacement, otherwise the second pair would turn "armRight"
    // straight back into "armLeft". A name with neither word comes back unchanged, which callers
    // take as having no other side.
    for (auto [from, to] : {std::pair{"Left", "Right"}, std::pair{"Right", "Left"}})
        if (auto at = name.find(from); at != std::string::npos)
            return name.replace(at, std::string(from).size(), to);
    return name;
}

}  // namespace

// The turn around z is applied first, then x, then y. Mirroring in `FromJson` works on the angles
// before they get here.
glm::quat EulerDegrees(const glm::vec3& angles) {
    const glm::vec3 r = glm::radians(angles);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Takes six or eight hex digits, with or without "#". With six the alpha stays 1: "#ff8000" gives
// about (1, 0.502, 0, 1).
glm::vec4 ParseHexColor(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) throw FormatError(fmt::format("not a colour: \"{}\"", text));
    glm::vec4 color{1};
    for (size_t channel = 0; channel * 2 < text.size(); ++channel) {
        int value = 0;
        for (char digit : text.substr(channel * 2, 2)) {
            // The cast is needed because `std::isdigit` is undefined for negative values, which a
            // plain `char` may hold. -1 marks a character that is no hex digit.
            const int nibble = std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0'
                               : (digit >= 'a' && digit <= 'f')                ? digit - 'a' + 10
                               : (digit >= 'A' && digit <= 'F')                ? digit - 'A' + 10
                                                                               : -1;
            if (nibble < 0) throw FormatError(fmt::format("not a colour: \"{}\"", text));
            value = value * 16 + nibble;
        }
        color[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

// Builds the part around the origin in a mesh of its own, then places its corners and appends
// them, so that `mesh` can collect many parts.
void AddPrimitive(Mesh& mesh, const Primitive& part, const glm::mat4& matrix) {
    Mesh local;
    const std::uint32_t color = PackColor(part.color);
    const glm::vec3 half = part.size * 0.5f;
    switch (part.shape) {
        // The ring's corners lie at 45 degrees, where the cosine is 0.707. A half size of 1
        // therefore needs a radius of 1.414 to put them at x = 1.
        case Shape::Box:
        case Shape::Wedge: {
            // Corners in the order of a four-sided ring, so the box is a prism like the rest.
            std::vector<glm::vec3> bottom = Ring(4, -half.y, half.x * std::numbers::sqrt2_v<float>,
                                                 half.z * std::numbers::sqrt2_v<float>);
            std::vector<glm::vec3> top = bottom;
            // `taper.x` narrows the top in x and `taper.y` in z. In a wedge the front corners of
            // the top fall onto the back ones; its top cap then has no area and `AddTriangle`
            // leaves it out.
            for (glm::vec3& corner : top) {
                corner = {corner.x * part.taper.x, half.y, corner.z * part.taper.y};
                // A wedge keeps only the back edge of its top, so its top slopes down to the front.
                if (part.shape == Shape::Wedge) corner.z = -half.z * part.taper.y;
            }
            AddPrism(local, bottom, top, color);
            break;
        }
        case Shape::Cylinder:
        case Shape::Cone: {
            const int sides = std::max(3, part.sides);
            // A cone is a cylinder whose top shrinks to a thousandth of its base, so a radius of
            // 0.5 ends at 0.0005. The part's own taper has no effect on it.
            const glm::vec2 taper = part.shape == Shape::Cone ? glm::vec2(0.001f) : part.taper;
            AddPrism(local, Ring(sides, -half.y, half.x, half.z),
                     Ring(sides, half.y, half.x * taper.x, half.z * taper.y), color);
            break;
        }
        case Shape::Sphere:
            AddSphere(local, std::max(4, part.sides), half, color);
            break;
    }
    // The part is turned first, then moved to its position, then put through `matrix`. Its size is
    // already in the local corners.
    const glm::mat4 placed =
        matrix * glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(EulerDegrees(part.rotation));
    // The inverse transpose keeps normals at right angles to their faces when `matrix` scales
    // unevenly, and they are normalised again below. `matrix` must be invertible for this.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placed)));
    // The part's indices count from 0, so they are shifted by the corners already there: after 24
    // corners, index 0 becomes 24.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vertex vertex : local.vertices) {
        vertex.position = glm::vec3(placed * glm::vec4(vertex.position, 1));
        vertex.normal = glm::normalize(normalMatrix * vertex.normal);
        mesh.vertices.push_back(vertex);
    }
    for (std::uint32_t index : local.indices)
        mesh.indices.push_back(first + index);
}

namespace {
// Joins the bones' meshes for drawing a model in one call. The corners stay in the space of their
// bone, and `bones` holds one bone index per corner in the same order. Null means there is no
// skin, and the bones then draw one by one.
std::shared_ptr<Mesh> BuildSkin(const std::vector<std::shared_ptr<Mesh>>& meshes) {
    constexpr std::size_t kMostBones = 256;  // a corner names its bone in one byte
    const auto parted = std::ranges::count_if(meshes, [](const auto& mesh) { return mesh != nullptr; });
    // With fewer than two meshes there is nothing to join. The limit of 256 bones keeps the
    // highest index at 255, so the cast to a byte below loses nothing.
    if (parted < 2 || meshes.size() > kMostBones) return nullptr;
    auto skin = std::make_shared<Mesh>();
    for (std::size_t bone = 0; bone < meshes.size(); ++bone) {
        const Mesh* mesh = meshes[bone].get();
        if (!mesh) continue;
        const auto first = static_cast<std::uint32_t>(skin->vertices.size());
        skin->vertices.insert(skin->vertices.end(), mesh->vertices.begin(), mesh->vertices.end());
        skin->bones.insert(skin->bones.end(), mesh->vertices.size(), static_cast<std::uint8_t>(bone));
        for (std::uint32_t index : mesh->indices)
            skin->indices.push_back(first + index);
    }
    skin->Changed();
    return skin;
}
}  // namespace

// Without bones a single one named "root" is added. Each part's bone must be a valid index, or
// `at` throws. `meshes` has one entry per bone, null for a bone without parts.
std::shared_ptr<ModelAsset> ModelAsset::Build(std::string name, std::vector<Bone> bones,
                                              const std::vector<Primitive>& primitives) {
    auto model = std::make_shared<ModelAsset>();
    model->name = std::move(name);
    if (bones.empty()) bones.push_back({"root"});
    model->bones = std::move(bones);
    model->meshes.resize(model->bones.size());
    for (const Primitive& part : primitives) {
        auto& mesh = model->meshes.at(static_cast<size_t>(part.bone));
        if (!mesh) mesh = std::make_shared<Mesh>();
        // The identity matrix leaves the corners in the bone's own space; the nodes that `Model`
        // makes place the bone itself.
        AddPrimitive(*mesh, part, glm::mat4(1));
    }
    for (const auto& mesh : model->meshes)
        if (mesh) {
            mesh->Weld();
            mesh->Changed();
        }
    // Comes after welding, because the skin copies the corners and indices as they are at this
    // point.
    model->skin = BuildSkin(model->meshes);
    return model;
}

// Bones are read before parts, since parts refer to them by name. Unknown keys are errors, so a
// misspelt one is reported instead of being ignored.
std::shared_ptr<ModelAsset> ModelAsset::FromJson(const Json& data, const std::string& file) {
    std::vector<Bone> bones;
    std::vector<Primitive> parts;
    // Finds only bones that have been read so far. A parent therefore has to stand earlier in the
    // file, which keeps each parent's index below its child's, as `RestBounds` and `Model::Build`
    // need.
    auto findBone = [&](const std::string& name, const std::string& path) {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name) return static_cast<int>(i);
        throw ContentError(file, path, "no bone named \"" + name + "\"");
    };
    for (const auto& [key, value] : data.items())
        if (key != "bones" && key != "parts") throw ContentError(file, "/" + key, "unknown key");
    if (data.contains("bones")) {
        if (!data["bones"].is_array()) throw ContentError(file, "/bones", "expected a list of bones");
        for (size_t i = 0; i < data["bones"].size(); ++i) {
            const Json& entry = data["bones"][i];
            const std::string path = fmt::format("/bones/{}", i);
            Bone bone;
            // Kept as angles until the whole entry is read, because a mirrored twin needs them
            // with changed signs.
            glm::vec3 angles{0};
            bool mirror = false;
            try {
                for (const auto& [key, value] : entry.items()) {
                    if (key == "name")
                        bone.name = value.get<std::string>();
                    else if (key == "parent")
                        bone.parent = findBone(value.get<std::string>(), path + "/parent");
                    else if (key == "at")
                        bone.position = ReadVec3(value, file, path + "/at");
                    else if (key == "rotate")
                        angles = ReadVec3(value, file, path + "/rotate");
                    else if (key == "mirror")
                        mirror = value.get<bool>();
                    else
                        throw ContentError(file, path + "/" + key, "unknown key");
                }
            } catch (const nlohmann::json::exception& error) {
                // A JSON exception knows nothing of the file, so the file and the entry's path are
                // added here.
                throw ContentError(file, path, error.what());
            }
            if (bone.name.empty()) throw ContentError(file, path, "a bone needs a name");
            // Names must differ because parents and parts find their bone by name, and the first
            // match wins.
            for (const Bone& other : bones)
                if (other.name == bone.name)
                    throw ContentError(file, path + "/name", "a second bone named \"" + bone.name + "\"");
            // A later bone that names no parent hangs below bone 0.
            if (!bones.empty() && bone.parent < 0) bone.parent = 0;
            bone.rotation = EulerDegrees(angles);
            bones.push_back(bone);
            if (mirror) {
                Bone twin = bone;
                twin.name = MirrorName(bone.name);
                if (twin.name == bone.name)
                    throw ContentError(file, path + "/mirror",
                                       "a mirrored bone needs Left or Right in its name");
                // Mirrors across the plane x = 0: the x position and the turns around y and z
                // change sign, the turn around x stays. A bone at (0.3, 1, 0) turned by (10, 20,
                // 30) gets a twin at (-0.3, 1, 0) turned by (10, -20, -30).
                twin.position.x = -twin.position.x;
                twin.rotation = EulerDegrees({angles.x, -angles.y, -angles.z});
                // A twin of "handLeft" below "armLeft" moves to "armRight" if that bone exists. A
                // parent such as "body" mirrors to its own name and so stays the parent.
                if (twin.parent >= 0) {
                    const std::string parentTwin = MirrorName(bones[static_cast<size_t>(twin.parent)].name);
                    for (size_t j = 0; j < bones.size(); ++j)
                        if (bones[j].name == parentTwin) twin.parent = static_cast<int>(j);
                }
                bones.push_back(std::move(twin));
            }
        }
    }
    // Added here already, so that a part may name the bone "root" in a file without bones.
    if (bones.empty()) bones.push_back({"root"});
    // `contains` has to be asked first, as `[]` on a constant JSON object must not be used with a
    // missing key.
    if (!data.contains("parts") || !data["parts"].is_array() || data["parts"].empty())
        throw ContentError(file, "/parts", "a model needs a list of parts");
    for (size_t i = 0; i < data["parts"].size(); ++i) {
        const Json& entry = data["parts"][i];
        const std::string path = fmt::format("/parts/{}", i);
        Primitive part;
        bool mirror = false;
        // Stays empty when the part names no bone; the twin below then keeps the default bone too.
        std::string boneName;
        try {
            for (const auto& [key, value] : entry.items()) {
                if (key == "shape")
                    part.shape = ReadShape(value, file, path + "/shape");
                else if (key == "bone")
                    part.bone = findBone(boneName = value.get<std::string>(), path + "/bone");
                else if (key == "at")
                    part.position = ReadVec3(value, file, path + "/at");
                else if (key == "size")
                    part.size = ReadVec3(value, file, path + "/size");
                else if (key == "rotate")
                    part.rotation = ReadVec3(value, file, path + "/rotate");
                else if (key == "taper")
                    part.taper = value.is_number() ? glm::vec2(value.get<float>())
                                                   : glm::vec2(value[0].get<float>(), value[1].get<float>());
                else if (key == "color")
                    part.color = ParseHexColor(value.get<std::string>());
                else if (key == "sides")
                    part.sides = value.get<int>();
                else if (key == "mirror")
                    mirror = value.get<bool>();
                else
                    throw ContentError(file, path + "/" + key, "unknown key");
            }
        } catch (const FormatError& error) {
            // `ParseHexColor` knows only its text, so the file and the part are named here.
            throw ContentError(file, path, error.what());
        } catch (const nlohmann::json::exception& error) {
            throw ContentError(file, path, error.what());
        }
        parts.push_back(part);
        if (mirror) {
            // Follows the same rule as mirrored bones: x, and the turns around y and z, change
            // sign.
            Primitive twin = part;
            twin.position.x = -twin.position.x;
            twin.rotation.y = -twin.rotation.y;
            twin.rotation.z = -twin.rotation.z;
            if (!boneName.empty()) {
                const std::string mirrored = MirrorName(boneName);
                // A part on "armLeft" puts its twin on "armRight", which must exist or the file is
                // refused. On "body" the name stays the same, and both parts sit on that bone, one
                // on each side of its middle.
                if (mirrored != boneName) twin.bone = findBone(mirrored, path + "/bone");
            }
            parts.push_back(twin);
        }
    }
    return Build(std::filesystem::path(file).stem().string(), std::move(bones), parts);
}

// Returns the first exact match or -1, which callers must check before using it as an index.
int ModelAsset::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// Counts the bones' meshes only. The skin holds the same triangles again, so adding it would count
// them twice.
int ModelAsset::TriangleCount() const {
    int triangles = 0;
    for (const auto& mesh : meshes)
        if (mesh) triangles += mesh->TriangleCount();
    return triangles;
}

// The box of the model in its unposed state, without the scale that a `Model` applies on its root.
// One pass is enough because a parent's matrix is already in `rest` when its child is reached.
Bounds ModelAsset::RestBounds() const {
    std::vector<glm::mat4> rest;
    Bounds bounds;
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& bone = bones[i];
        const glm::mat4 local = glm::translate(glm::mat4(1), bone.position) * glm::mat4_cast(bone.rotation);
        rest.push_back(bone.parent < 0 ? local : rest.at(static_cast<size_t>(bone.parent)) * local);
        // Skipped only after the matrix was stored, because a bone without parts can still be the
        // parent of others.
        if (!meshes[i]) continue;
        bounds.Add(meshes[i]->bounds.Transformed(rest.back()));
    }
    return bounds;
}

/// `--check-content` builds every model and reports each broken one.
static const ContentCheck modelCheck("models", [](ContentReport& report) {
    // Each file has its own `try`, so a broken model is reported and the rest are still checked.
    // The built asset is dropped.
    for (const auto& file : ListContentFiles("models", ".json")) {
        try {
            ModelAsset::FromJson(Json::parse(ReadContentText(file), nullptr, true, true), file);
        } catch (const ContentError& error) {
            // This error knows its place in the file. Others, such as a JSON syntax error, are
            // reported below for the file as a whole.
            report.Error(error.file, error.path, error.message);
        } catch (const std::exception& error) {
            report.Error(file, "", error.what());
        }
    }
});

// The path comes without ".json". Callers asking for the same path share one asset. Nothing is
// stored when loading throws, so the next call reads the file again.
std::shared_ptr<ModelAsset> Models::Get(const std::string& path) {
    auto& cache = AppStatic<Models>().loaded;
    if (auto found = cache.find(path); found != cache.end()) return found->second;
    const std::string file = path + ".json";
    Json data;
    try {
        // The last two arguments make the parser throw on bad syntax and accept comments in the
        // file.
        data = Json::parse(ReadContentText(file), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(file, "", error.what());
    }
    auto model = ModelAsset::FromJson(data, file);
    // Replaces the bare file name set by `FromJson` with the full content path: "zombie_walker"
    // becomes "models/zombie_walker".
    model->name = path;
    return cache[path] = model;
}

}  // namespace engine
