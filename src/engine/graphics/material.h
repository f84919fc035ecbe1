#pragma once
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

/// The names of the properties that the renderer reads, for whatever sets them.
namespace MaterialProperty {
/// Multiplies the vertex colours; its alpha fades a see-through surface.
inline constexpr const char* Color = "color";
/// Light added to the surface; its alpha is the strength.
inline constexpr const char* Emission = "emission";
/// 0..1 toward white, for hits.
inline constexpr const char* Flash = "flash";
/// Strength of the rim light.
inline constexpr const char* Rim = "rim";
}  // namespace MaterialProperty

/// How a surface is shaded: named colours and numbers that the shaders read. Materials are
/// shared; whatever changes one thing's look (a hit flash, a fade) first takes a private copy
/// with `Clone`, so that all the others keep theirs.
///
/// The renderer reads the names of `MaterialProperty`.
class Material {
public:
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    bool castsShadows = true;

    void SetColor(const std::string& property, const glm::vec4& value) { colors[property] = value; }
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    glm::vec4 GetColor(const std::string& property, glm::vec4 fallback = glm::vec4(1)) const;
    float GetFloat(const std::string& property, float fallback = 0) const;
    bool HasProperty(const std::string& property) const;
    /// Whether it shades exactly as `other` does, whatever their names.
    bool ShadesLike(const Material& other) const;

    /// A private copy, named after the original with " (copy)".
    std::shared_ptr<Material> Clone() const;

    /// The material of every mesh that names none: white, lit, opaque.
    static std::shared_ptr<const Material> Default();

private:
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, float> floats;
};

/// The materials of the content folder by path ("materials/lantern_glow" reads
/// materials/lantern_glow.json), loaded once per application and shared.
class Materials {
public:
    /// Throws `ContentError` when the file is missing or wrong.
    static std::shared_ptr<const Material> Get(const std::string& path);
    /// A material from the text of its file; throws `ContentError` for what is wrong in it.
    static std::shared_ptr<Material> Parse(const std::string& text, const std::string& file);

private:
    std::unordered_map<std::string, std::shared_ptr<const Material>> loaded;
};

}  // namespace engine
