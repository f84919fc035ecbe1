#pragma once
#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
struct ContentReport;

/// A node tree read from a content file and kept dormant: its components are made and their
/// fields read, so game code can look at them, but none is woken. Copies of it are the live
/// objects.
class Template : public Asset {
public:
    Ref<Node> root;  ///< the dormant original
};

/// The content of the game, by path below the content folder and without extension
/// ("templates/actors/zombie", "data/items/medkit"). A JSON file (comments allowed) with a
/// "type" key is an asset of that class; one without is a template. Everything is loaded on
/// first use and kept until the application ends.
class Content {
public:
    /// Throws ContentError, naming the file and the path inside it, when the file is broken.
    static std::shared_ptr<Asset> Load(std::string_view path);
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto loaded = std::dynamic_pointer_cast<T>(Load(path));
        if (!loaded) throw ContentError(std::string(path) + ".json", "", "is not of the expected kind");
        return loaded;
    }
    static std::shared_ptr<Template> LoadTemplate(std::string_view path) { return Load<Template>(path); }
    static bool Exists(std::string_view path);

    /// Reads a template from JSON, as if it were the file `name`.
    static std::shared_ptr<Template> ReadTemplate(const nlohmann::ordered_json& value, std::string_view name);

    /// Loads every template and asset below the folders that hold them and reports each fault,
    /// without stopping at the first.
    static void CheckAll(ContentReport& report);
    /// Makes one live copy of a template in the active scene, as a stage or a run would, and
    /// takes it away again: what fails in the making (a model that cannot be read, an error in the
    /// log) is reported as a fault of the template's file.
    static void CheckBuild(const Template& original, ContentReport& report);
    /// The folders below the content folder whose JSON files are templates and assets.
    static const std::vector<std::string>& Folders();

    /// How text keys and layer names are checked and read; the game sets these.
    static void SetTextKeyCheck(std::function<bool(std::string_view)> check);
    static void SetLayerNames(std::function<std::optional<int>(std::string_view)> lookup);

    /// Parses JSON with comments; faults name the file.
    static nlohmann::ordered_json ParseJson(std::string_view text, std::string_view file);
};

/// The content files that the game reads by their own paths rather than because another file names
/// them (the indices of actions, effects, powerups and the like). Each registers from its own .cpp:
/// `[[maybe_unused]] const bool kFixed = engine::FixedContent::Add<ActorActionIndex>("data/actor-actions");`
/// The start reads them all before the account is touched and the check reads each as its class,
/// so that a missing or broken one stops both rather than the first run that needs it.
class FixedContent {
public:
    template <typename T>
    static bool Add(std::string path) {
        return AddLoader(std::move(path), [](std::string_view at) { Content::Load<T>(at); });
    }
    static bool AddLoader(std::string path, std::function<void(std::string_view)> load);
    /// Throws the ContentError of the first that is broken.
    static void LoadAll();
    static void CheckAll(ContentReport& report);
};

/// A live copy of a template or of any node, with its children and components, below a parent
/// (none: a root of the active scene). References inside the copy point into the copy; those
/// outside are kept. The copy's components are woken once every reference is linked.
Ref<Node> Instantiate(const Template& original, const Ref<Node>& parent = {});
Ref<Node> Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                      const Ref<Node>& parent = {});
Ref<Node> CopyNode(const Node& original, const Ref<Node>& parent = {});

}  // namespace engine
