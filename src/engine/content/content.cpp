/*
 * Turns JSON content files into assets and dormant node trees, caches them by path, and makes live
 * copies of those trees. A path goes through Resolved, which merges its "extends" chain, and Load
 * then reads the result as an asset if it has a "type" and as a template otherwise. Both routes
 * keep one order: read the fields, link the references, check the field rules, call OnLoaded. They
 * share the ContentStore, whose issues pointer decides whether faults are collected in a report,
 * so Content::CheckAll must run before NoteContentClassUses can tell which classes content names.
 */
#include "engine/content/content.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

namespace engine {

namespace {

// Resolved counts files along an "extends" chain against this, while BuildNode compares it with
// the depth of a node in the tree when that node's child names a template.
constexpr int maxExtendsDepth = 16;
/// Far beyond any real file, and shallow enough that reading it cannot exhaust the stack.
constexpr int maxJsonDepth = 256;

// Both are empty until the game sets them. Without textKeyCheck, text keys go unchecked; without
// layerNames, a layer given by name is a fault and only numbers work.
struct Hooks {
    std::function<bool(std::string_view)> textKeyCheck;
    std::function<std::optional<int>(std::string_view)> layerNames;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

std::string FileOf(std::string_view path) {
    return std::string(path) + ".json";
}

/// Whether a content file is there; a path that may not be read counts as none.
bool FileExists(std::string_view path) {
    // ContentFileExists throws for an absolute path or one with "..", and that is turned into a
    // plain no here.
    try {
        return ContentFileExists(FileOf(path));
    } catch (const ContentError&) {
        return false;
    }
}

/// Everything loaded so far, for the running application.
class ContentStore : public AssetSource {
public:
    ContentStore() : dormant(std::make_unique<Scene>("templates")) { dormant->dormant = true; }

    // Gives null for a missing file but still throws when the file is there and broken. The cache
    // is asked first, which spares the disk lookup for what is loaded already.
    std::shared_ptr<Object> FindAsset(std::string_view path) override {
        // A path to no file is a fault of the file that names it, reported there.
        if (!cache.contains(std::string(path)) && !FileExists(path)) return nullptr;
        return Load(path);
    }
    std::shared_ptr<Asset> Load(std::string_view path);
    std::shared_ptr<Template> BuildTemplate(const nlohmann::ordered_json& value, std::string_view path,
                                            ReadContext& context);
    // The JSON of a file with its whole "extends" chain merged in and the "extends" key gone.
    // `depth` is the number of "extends" steps taken so far.
    nlohmann::ordered_json Resolved(std::string_view path, int depth);
    /// `within`: the templates that the node stands in, so that one holding itself is caught.
    void BuildNode(Node& node, const nlohmann::ordered_json& value, ReadContext& context, Node* referenceRoot,
                   int depth, const std::vector<std::string>& within);
    void Validate(const Node& node, ReadContext& context);

    // Keyed by path without extension. During a load it also holds the entry that is still being
    // filled.
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::unique_ptr<Scene> dormant;
    std::vector<ContentIssue>* issues = nullptr;  ///< set while checking: faults are collected
    // Names of asset and component classes met while loading, read by NoteContentClassUses.
    std::set<std::string> usedClasses;
};

ContentStore& Store() {
    return AppStatic<ContentStore>();
}

bool IsClassKey(const std::string& key) {
    // The first letter alone tells a component key from a node key such as "layer". The cast is
    // needed because isupper is undefined for a negative char, which a non-ASCII letter can give.
    return !key.empty() && std::isupper(static_cast<unsigned char>(key[0]));
}

/// Objects merge key by key; everything else is replaced.
void Merge(nlohmann::ordered_json& base, const nlohmann::ordered_json& over) {
    // With base {"Lamp":{"a":1,"b":2},"list":[1,2]} and over {"Lamp":{"b":5},"list":[3]} the
    // result is {"Lamp":{"a":1,"b":5},"list":[3]}. A null in `over` replaces the value and does
    // not remove the key.
    for (const auto& [key, value] : over.items()) {
        auto found = base.find(key);
        if (found != base.end() && found->is_object() && value.is_object())
            Merge(*found, value);
        else
            base[key] = value;
    }
}

/// Whether a fault was reported at the current path already, so that a broken reference is not
/// also reported as missing.
bool AlreadyFaulted(const ReadContext& context) {
    if (!context.issues) return false;
    std::string at = context.PathText();
    // File and path must both match exactly, so a fault deeper inside a field does not silence the
    // checks of the field itself.
    return std::any_of(context.issues->begin(), context.issues->end(), [&](const ContentIssue& issue) {
        return issue.file == context.file && issue.path == at;
    });
}

/// The file that a text names by a field's rule, or an empty text when it names none there.
std::string NamedFile(const FieldRecord& field, const std::string& text) {
    std::string file = field.namedFile;
    // Only the first "{}" is filled in: "icons/{}.png" with the text "axe" gives "icons/axe.png".
    if (auto at = file.find("{}"); at != std::string::npos) file.replace(at, 2, text);
    // The test runs on the finished name, so a text holding ".." is refused even when the pattern
    // itself starts with the right folder.
    if (!file.starts_with(field.namedFolder) || file.find("..") != std::string::npos) return {};
    return file;
}

void CheckNamedFiles(const FieldRecord& field, const void* owner, ReadContext& context) {
    std::vector<std::string> names;
    field.texts(owner, names);
    for (const auto& name : names) {
        // No name is no file: a field that must name one says so with Required().
        if (name.empty()) continue;
        const std::string file = NamedFile(field, name);
        // An empty name is tested first because it means the text leads out of the field's folder;
        // the message then names the folder instead of a file.
        if (file.empty() || !ContentFileExists(file))
            context.Fail("no file " + (file.empty() ? "below " + field.namedFolder : file) + " for '" + name +
                         "'");
    }
}

}  // namespace

// Expects an owner whose fields are read and whose references are linked, since a required
// reference counts as set only after that. Load calls it for assets and Validate for components.
void CheckFieldRules(const TypeRecord& type, const void* owner, ReadContext& context) {
    for (const FieldRecord* field : type.AllFields()) {
        // Puts the field's name on the path, which places the faults below and is also what
        // AlreadyFaulted compares.
        ReadContext::Scope scope(context, field->name);
        if (AlreadyFaulted(context)) continue;
        if (field->required && !field->isSet(owner)) context.Fail("is required");
        if (field->nonZero && field->isZero(owner)) context.Fail("must not be zero");
        if (!field->namedFile.empty()) CheckNamedFiles(*field, owner, context);
        if (field->textKey && TheHooks().textKeyCheck) {
            std::vector<std::string> keys;
            // One field may hold several texts, so each key is checked by itself; an empty one
            // counts as no text.
            field->texts(owner, keys);
            for (const auto& key : keys)
                if (!key.empty() && !TheHooks().textKeyCheck(key)) context.Fail("no text '" + key + "'");
        }
        if (field->checkNested) field->checkNested(owner, context);
    }
}

namespace {

// Finds what a reference path means below `base`, which must be a node. The node found is offered
// first and then its components in order, so the first that `accepts` takes wins when several
// would fit.
Object* ResolveReference(Object* base, std::string_view path, const std::function<bool(Object*)>& accepts) {
    auto* root = dynamic_cast<Node*>(base);
    if (!root) return nullptr;
    Ref<Node> found = root->Find(path);
    if (!found) return nullptr;
    if (accepts(found.Get())) return found.Get();
    for (std::size_t i = 0; i < found->ComponentCount(); ++i) {
        Ref<Component> component = found->ComponentAt(i);
        if (accepts(component.Get())) return component.Get();
    }
    return nullptr;
}

/// Removes a half-read entry when reading fails.
struct PendingEntry {
    ContentStore& store;
    std::string path;
    bool done = false;
    // Runs while an exception unwinds. If the entry stayed, the next Load of the path would return
    // the half-filled object from the cache as if it were sound.
    ~PendingEntry() {
        if (!done) store.cache.erase(path);
    }
};

}  // namespace

nlohmann::ordered_json Content::ParseJson(std::string_view text, std::string_view file) {
    // The parser calls this as it goes, so text nested too deep is refused before it is read to
    // its end. Returning true keeps the value.
    const auto limitDepth = [&](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > maxJsonDepth)
            throw ContentError(std::string(file), "",
                               fmt::format("nests deeper than {} levels", maxJsonDepth));
        return true;
    };
    try {
        // The last two arguments turn on exceptions, which the handlers below rely on, and the
        // skipping of comments.
        return nlohmann::ordered_json::parse(text, limitDepth, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(std::string(file), "", fmt::format("is not valid JSON (byte {})", error.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // Raised for a number that does not fit a double, such as 1e999.
        throw ContentError(std::string(file), "", "has a number too large to read");
    }
}

nlohmann::ordered_json ContentStore::Resolved(std::string_view path, int depth) {
    std::string file = FileOf(path);
    // Circles are found by counting, not by remembering paths: a file that extends itself is read
    // at depths 0 to 16 and refused at 17. A chain of up to 17 different files passes.
    if (depth > maxExtendsDepth) throw ContentError(file, "/extends", "extends itself");
    auto value = Content::ParseJson(ReadContentText(file), file);
    if (!value.is_object()) throw ContentError(file, "", "expected an object");
    auto extends = value.find("extends");
    if (extends == value.end()) return value;
    if (!extends->is_string()) throw ContentError(file, "/extends", "expected the path of a template");
    // The base is resolved completely before this file is laid over it. If a extends b and b
    // extends c, then b is merged over c and a over that, so the file nearest to the one asked for
    // wins.
    auto merged = Resolved(extends->get<std::string>(), depth + 1);
    // Must go before the merge, or the key would come back into the result.
    value.erase("extends");
    Merge(merged, value);
    return merged;
}

std::shared_ptr<Asset> ContentStore::Load(std::string_view path) {
    std::string key(path);
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::string file = FileOf(path);
    // Merging comes before the look at "type", so a file can take its type from the one it
    // extends.
    auto value = Resolved(path, 0);

    ReadContext context;
    context.file = file;
    context.issues = issues;
    context.assets = this;
    context.resolve = ResolveReference;

    auto type = value.find("type");
    if (type == value.end()) {
        // BuildTemplate enters the cache itself; this takes the entry out again if it throws.
        PendingEntry pending{*this, key};
        auto made = BuildTemplate(value, path, context);
        pending.done = true;
        return made;
    }
    if (!type->is_string()) throw ContentError(file, "/type", "expected the name of a class");
    const TypeRecord* record = Types::Find(type->get<std::string>());
    if (!record || !record->factory)
        throw ContentError(file, "/type", "no class '" + type->get<std::string>() + "'");
    auto asset = std::dynamic_pointer_cast<Asset>(record->factory());
    if (!asset) throw ContentError(file, "/type", "'" + record->name + "' is not an asset class");
    // Template is a registered asset class, so the name would be found. Made this way it would
    // have no root, which Instantiate dereferences.
    if (std::dynamic_pointer_cast<Template>(asset))
        throw ContentError(file, "/type", "a template is a file without a 'type'");
    usedClasses.insert(record->name);
    asset->contentPath = key;
    // Entered before its fields are read, so that assets may refer to each other in a circle.
    cache[key] = asset;
    PendingEntry pending{*this, key};
    // The order of these steps matters: linking needs the fields read, and the rules look at
    // linked references.
    ReadFields(*record, record->Self(*asset), value, context, {"type"});
    context.Link();
    CheckFieldRules(*record, record->Self(*asset), context);
    // In a circle of assets this can run while another one in the circle is still being filled, so
    // OnLoaded should not count on the fields of assets it refers to.
    asset->OnLoaded();
    pending.done = true;
    return asset;
}

std::shared_ptr<Template> ContentStore::BuildTemplate(const nlohmann::ordered_json& value,
                                                      std::string_view path, ReadContext& context) {
    auto made = std::make_shared<Template>();
    made->contentPath = std::string(path);
    // The last part of the path names the root: "templates/actors/zombie" gives "zombie", and a
    // path without a slash is used whole.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    // An empty path comes from ReadTemplate, whose results stay out of the cache.
    if (!path.empty()) cache[std::string(path)] = made;
    Ref<Node> root = dormant->CreateNode(name);
    made->root = root;
    context.referenceBase = root.Get();
    std::vector<std::string> within;
    // The template's own path opens the list, so a child that names it is caught at once.
    if (!path.empty()) within.emplace_back(path);
    BuildNode(*root, value, context, root.Get(), 0, within);
    // Linking waits for the whole tree, so a reference may point to a node that stands later in
    // the file.
    context.Link();
    Validate(*root, context);
    made->OnLoaded();
    return made;
}

// Fills one node from its JSON and recurses into "children". `referenceRoot` is the node from
// which reference paths in this part are resolved: the root of the file, or the node that stands
// for a nested template. When faults are collected, Fail returns and reading goes on with the next
// key.
void ContentStore::BuildNode(Node& node, const nlohmann::ordered_json& value, ReadContext& context,
                             Node* referenceRoot, int depth, const std::vector<std::string>& within) {
    if (!value.is_object()) return context.Fail("expected an object");
    context.referenceBase = referenceRoot;
    for (const auto& [key, item] : value.items()) {
        ReadContext::Scope scope(context, key);
        if (key == "extends" || key == "template" || key == "type") continue;
        if (key == "name") {
            FieldCodec<std::string>::Read(item, node.name, context);
        } else if (key == "tag") {
            FieldCodec<std::string>::Read(item, node.tag, context);
        } else if (key == "layer") {
            // A layer is either a name, looked up through the hook, or a plain number.
            if (item.is_string()) {
                auto layer =
                    TheHooks().layerNames ? TheHooks().layerNames(item.get<std::string>()) : std::nullopt;
                if (!layer)
                    context.Fail("no layer '" + item.get<std::string>() + "'");
                else
                    node.layer = *layer;
            } else {
                FieldCodec<int>::Read(item, node.layer, context);
            }
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(item, active, context);
            node.SetActive(active);
        } else if (key == "position") {
            glm::vec3 position = node.LocalPosition();
            FieldCodec<glm::vec3>::Read(item, position, context);
            node.SetLocalPosition(position);
        } else if (key == "rotation") {
            glm::quat rotation = node.LocalRotation();
            FieldCodec<glm::quat>::Read(item, rotation, context);
            node.SetLocalRotation(rotation);
        } else if (key == "scale") {
            glm::vec3 scale = node.LocalScale();
            // A single number scales evenly: 2 gives (2, 2, 2).
            if (item.is_number())
                scale = glm::vec3(item.get<float>());
            else
                FieldCodec<glm::vec3>::Read(item, scale, context);
            node.SetLocalScale(scale);
        } else if (key == "children") {
            if (!item.is_object()) {
                context.Fail("expected an object of children by name");
                continue;
            }
            for (const auto& [childName, childValue] : item.items()) {
                ReadContext::Scope childScope(context, childName);
                // Added before its JSON is looked at, so a child with a refused template still
                // stands in the tree as an empty node.
                Ref<Node> child = node.AddChild(childName);
                Node* childReferenceRoot = referenceRoot;
                std::vector<std::string> childWithin = within;
                nlohmann::ordered_json merged;
                const nlohmann::ordered_json* childJson = &childValue;
                // Calling find on JSON that is not an object gives end(), so a malformed child
                // passes by here and is reported by BuildNode.
                if (auto nested = childValue.find("template");
                    childValue.is_object() && nested != childValue.end()) {
                    if (!nested->is_string()) {
                        context.Fail("expected the path of a template at 'template'");
                        continue;
                    }
                    const auto nestedPath = nested->get<std::string>();
                    // Only the chain of enclosing templates counts. If a holds b and b names a,
                    // `within` is [a, b] and the child is refused; two children side by side may
                    // use the same template, as each has its own copy of the list.
                    if (std::find(within.begin(), within.end(), nestedPath) != within.end()) {
                        context.Fail("'" + nestedPath + "' holds itself");
                        continue;
                    }
                    if (depth > maxExtendsDepth) {
                        context.Fail("templates nest too deep");
                        continue;
                    }
                    try {
                        // Nested templates are merged as JSON, not copied from a cached Template,
                        // so that the child's own keys can override single fields. A fault in
                        // reading the nested file is placed at the child that names it.
                        merged = Resolved(nestedPath, 0);
                    } catch (const ContentError& error) {
                        context.Fail(error.what());
                        continue;
                    }
                    Merge(merged, childValue);
                    childJson = &merged;
                    // References inside the nested template start at this child, and so do those
                    // in the keys that the outer file adds to it.
                    childReferenceRoot = child.Get();
                    childWithin.push_back(nestedPath);
                }
                BuildNode(*child, *childJson, context, childReferenceRoot, depth + 1, childWithin);
                // The call above moved the base to the child's root. Component keys that follow
                // "children" need this node's root again.
                context.referenceBase = referenceRoot;
            }
        } else if (IsClassKey(key)) {
            const TypeRecord* record = Types::Find(key);
            const TypeRecord* componentRecord = Types::Find(typeid(Component));
            // The class must be registered, constructible and derived from Component, so an asset
            // class used as a key is refused here too.
            if (!record || !record->factory || !componentRecord || !record->IsA(*componentRecord)) {
                context.Fail("no component class '" + key + "'");
                continue;
            }
            usedClasses.insert(record->name);
            // A class that another one needs may be there already.
            Ref<Component> component;
            // Compares the exact class, so a component of a derived class is not taken for its
            // base.
            for (std::size_t i = 0; i < node.ComponentCount() && !component; ++i)
                if (Types::Of(*node.ComponentAt(i)) == record) component = node.ComponentAt(i);
            if (!component) component = node.AddComponent(key);
            if (!item.is_object()) {
                context.Fail("expected an object of fields");
                continue;
            }
            ReadFields(*record, record->Self(*component), item, context, {"enabled"});
            // Applied through SetEnabled after the other fields, so the component has its values
            // by the time it is switched.
            if (auto enabled = item.find("enabled"); enabled != item.end()) {
                bool on = true;
                ReadContext::Scope enabledScope(context, "enabled");
                FieldCodec<bool>::Read(*enabled, on, context);
                component->SetEnabled(on);
            }
        } else {
            // Unknown keys are faults, so a misspelt "positon" is reported instead of silently
            // dropped.
            context.Fail("unknown key '" + key + "'");
        }
    }
}

// Walks the linked tree and opens the same scopes as BuildNode did ("children", the child's name,
// the class), so that AlreadyFaulted can recognise faults reported during reading.
void ContentStore::Validate(const Node& node, ReadContext& context) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Ref<Component> component = node.ComponentAt(i);
        const TypeRecord* record = Types::Of(*component);
        if (!record) continue;
        ReadContext::Scope scope(context, record->name);
        CheckFieldRules(*record, record->Self(*component), context);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Ref<Node> child = node.Child(i);
        ReadContext::Scope children(context, "children");
        ReadContext::Scope scope(context, child->name);
        Validate(*child, context);
    }
}

std::shared_ptr<Asset> Content::Load(std::string_view path) {
    return Store().Load(path);
}

// Unlike the FileExists helper, this lets the ContentError through for a path that is absolute or
// holds "..".
bool Content::Exists(std::string_view path) {
    return ContentFileExists(FileOf(path));
}

// `name` serves only to place faults. Each call builds a new tree, since the result is not cached.
std::shared_ptr<Template> Content::ReadTemplate(const nlohmann::ordered_json& value, std::string_view name) {
    auto& store = Store();
    ReadContext context;
    context.file = std::string(name);
    context.issues = store.issues;
    context.assets = &store;
    context.resolve = ResolveReference;
    auto merged = value;
    if (auto extends = value.find("extends"); extends != value.end() && extends->is_string()) {
        // Starts at 1 because the JSON passed in counts as the first link of the chain.
        merged = store.Resolved(extends->get<std::string>(), 1);
        auto own = value;
        own.erase("extends");
        Merge(merged, own);
    }
    return store.BuildTemplate(merged, "", context);
}

void Content::CheckBuild(const Template& original, ContentReport& report) {
    const std::string file = FileOf(original.contentPath);
    // Set for the time of the build, so that what goes wrong meanwhile can be laid to this file,
    // and cleared below whether or not the build threw.
    report.building = file;
    try {
        Ref<Node> copy = Instantiate(original);
        // The copy is live, so it has to be taken out of the scene again.
        Destroy(Ref<Object>(copy.Get()));
    } catch (const std::exception& error) {
        report.Error(file, "", std::string("cannot be built: ") + error.what());
    }
    report.building.clear();
}

const std::vector<std::string>& Content::Folders() {
    static const std::vector<std::string> folders{"templates", "data"};
    return folders;
}

namespace {
std::map<std::string, ContentUseMark, std::less<>>& ContentUseMarks() {
    // A static inside a function exists from its first use, so marks can be made while other
    // files' statics are still being set up, in whatever order.
    static std::map<std::string, ContentUseMark, std::less<>> marks;
    return marks;
}
}  // namespace

bool MarkContentUse(std::string_view className, ContentUse use, std::string_view reason) {
    // A second mark for the same class replaces the first. The result is true so that a call can
    // initialise a static.
    ContentUseMarks()[std::string(className)] = {use, std::string(reason)};
    return true;
}

namespace {
/// Classes that fields read inline, wherever content was read: data tables are read outside any
/// running application too.
/// Data tables may be read on a loading thread.
std::mutex inlineClassesGuard;
std::set<std::string>& InlineClassesRead() {
    static std::set<std::string> read;
    return read;
}
}  // namespace

void NoteContentClassRead(const std::string& className) {
    const std::lock_guard lock(inlineClassesGuard);
    InlineClassesRead().insert(className);
}

const ContentUseMark* FindContentUse(std::string_view className) {
    auto& marks = ContentUseMarks();
    auto it = marks.find(className);
    // The pointer stays valid as more marks are added, since a map does not move its entries.
    return it == marks.end() ? nullptr : &it->second;
}

void Content::CheckAll(ContentReport& report) {
    auto& store = Store();
    // From here on, the contexts that the store makes collect their faults in this report.
    store.issues = &report.issues;
    for (const auto& folder : Folders()) {
        for (const auto& file : ListContentFiles(folder, ".json")) {
            // Cuts off ".json", five characters: "data/items/medkit.json" becomes
            // "data/items/medkit". A path in the cache already is not read again.
            std::string path = file.substr(0, file.size() - 5);
            try {
                store.Load(path);
            } catch (const ContentError& error) {
                // What still throws ends only its own file; the loop goes on with the next.
                report.Error(error.file, error.path, error.message);
            } catch (const std::exception& error) {
                report.Error(file, "", error.what());
            }
        }
    }
    // The list belongs to the caller's report and may not outlive it, and later loads must not add
    // to it.
    store.issues = nullptr;
}

// Compares the registered component and asset classes with those that content named. Unused and
// unmarked gives a note, unused and marked gives a note with the reason, and used despite a mark
// gives an error. It needs the loading done first, or classes would count as unused.
void NoteContentClassUses(ContentReport& report) {
    auto& store = Store();
    const TypeRecord* component = Types::Find(typeid(Component));
    const TypeRecord* asset = Types::Find(typeid(Asset));
    // Held to the end because the set is read throughout. The mutex is not recursive, so nothing
    // called below may reach NoteContentClassRead.
    const std::lock_guard lock(inlineClassesGuard);
    for (const TypeRecord* record : Types::All()) {
        if (!record->factory || record == component || record == asset) continue;
        bool content = (component && record->IsA(*component)) || (asset && record->IsA(*asset));
        // Templates are files without a "type", so content cannot name this class and it would be
        // noted as unused.
        if (!content || record->name == "Template") continue;
        // A base counts as used through the kinds of it that content names.
        bool used = store.usedClasses.contains(record->name) || InlineClassesRead().contains(record->name);
        for (const auto* names : {&store.usedClasses, &InlineClassesRead()})
            for (const std::string& name : *names) {
                if (used) break;
                const TypeRecord* named = Types::Find(name);
                // If content names only a class derived from this record's class, this one counts
                // as used as well.
                used = named && named->IsA(*record);
            }
        const ContentUseMark* mark = FindContentUse(record->name);
        if (!mark) {
            if (!used) report.notes.push_back("no content uses " + record->name);
        } else if (mark->use == ContentUse::NotInThisGame) {
            if (used)
                report.Error("(the classes)", record->name,
                             "content names a class that is marked as not used by this game");
            else
                report.notes.push_back("the game does not use " + record->name + ": " + mark->reason);
        } else if (mark->use == ContentUse::EngineOnly) {
            if (used)
                report.Error("(the classes)", record->name,
                             "content names an engine class that is marked as unused by content");
            else
                report.notes.push_back(
                    "the engine's " + record->name +
                    " is used by no content of this game, only by its tests: " + mark->reason);
        }
    }
    // Finds marks left behind when a class was renamed or removed.
    for (const auto& [name, mark] : ContentUseMarks())
        if (!Types::Find(name))
            report.Error("(the classes)", name, "a class marked for the content check is not registered");
}

namespace {
std::vector<std::pair<std::string, std::function<void(std::string_view)>>>& FixedFiles() {
    static std::vector<std::pair<std::string, std::function<void(std::string_view)>>> files;
    return files;
}
}  // namespace

bool FixedContent::AddLoader(std::string path, std::function<void(std::string_view)> load) {
    // Only remembers the loader; nothing is read until LoadAll or CheckAll runs.
    FixedFiles().emplace_back(std::move(path), std::move(load));
    return true;
}

void FixedContent::LoadAll() {
    // The first loader that throws ends the loop, and its error goes to the caller.
    for (const auto& [path, load] : FixedFiles())
        load(path);
}

void FixedContent::CheckAll(ContentReport& report) {
    for (const auto& [path, load] : FixedFiles()) {
        try {
            load(path);
        } catch (const ContentError& error) {
            // The error names its own file, which may be another than `path` when the fault lies
            // in something that file refers to.
            report.Error(error.file, error.path, error.message);
        } catch (const std::exception& error) {
            report.Error(FileOf(path), "", error.what());
        }
    }
}

void Content::SetTextKeyCheck(std::function<bool(std::string_view)> check) {
    TheHooks().textKeyCheck = std::move(check);
}

void Content::SetLayerNames(std::function<std::optional<int>(std::string_view)> lookup) {
    // Names become numbers while a template is read, so this has to be set before content with
    // named layers is loaded; cached templates are not read again.
    TheHooks().layerNames = std::move(lookup);
}

// Copies.

class TemplateCopier {
public:
    // Copies in two passes: MakeNode makes the whole tree and notes which copy stands for which
    // original, then the fields are copied with that table at hand. In a single pass, a reference
    // to a node further on would find no copy yet.
    static Ref<Node> Copy(const Node& original, Node* parent, const glm::vec3* position,
                          const glm::quat* rotation) {
        auto& app = Application::Current();
        Scene& scene = parent ? parent->GetScene() : app.ActiveScene();
        // Keeps the new components from being woken before their fields and references are in
        // place.
        app.HoldCreation();
        CopyContext context;
        std::vector<std::pair<Component*, const Component*>> pairs;
        Ref<Node> root;
        try {
            root = MakeNode(original, parent, scene, context, pairs);
            // Replaces the original root's pose; both are local values, so below a parent they are
            // relative to it.
            if (position) root->SetLocalPosition(*position);
            if (rotation) root->SetLocalRotation(*rotation);
            for (auto& [copy, source] : pairs) {
                // Cannot be null here, since MakeNode throws for a component without a record.
                const TypeRecord* record = Types::Of(*source);
                CopyFields(*record, record->Self(*copy), record->Self(*source), context);
            }
        } catch (...) {
            // The hold must end on failure too, or components made later would stay held.
            app.ReleaseCreation();
            throw;
        }
        app.ReleaseCreation();
        return root;
    }

private:
    static Ref<Node> MakeNode(const Node& original, Node* parent, Scene& scene, CopyContext& context,
                              std::vector<std::pair<Component*, const Component*>>& pairs) {
        Ref<Node> made = parent ? parent->AddChild(original.name) : scene.CreateNode(original.name);
        Node& node = *made;
        node.tag = original.tag;
        node.layer = original.layer;
        node.activeSelf = original.activeSelf;
        node.localPosition = original.localPosition;
        node.localRotation = original.localRotation;
        node.localScale = original.localScale;
        // The pose fields above are written directly, past the setters, so the node has to be told
        // of the change.
        node.PoseChanged();
        context.copies[original.Slot()] = &node;
        for (const auto& component : original.components) {
            // Parts being destroyed are left out, as are such children below, so they get no entry
            // in the table of copies.
            if (component->IsDestroying()) continue;
            const TypeRecord* record = Types::Of(*component);
            if (!record || !record->factory)
                throw Error(fmt::format("'{}' cannot be copied: {} is not registered", original.Path(),
                                        component->ClassName()));
            auto copy = std::static_pointer_cast<Component>(record->factory());
            copy->enabled = component->enabled;
            context.copies[component->Slot()] = copy.get();
            // Plain pointers are enough: the copy is kept alive by its node's component list, and
            // the original by the tree being copied.
            pairs.emplace_back(copy.get(), component.get());
            copy->node = &node;
            node.components.push_back(copy);
            // Comes after the component has its node and stands in the node's list, so it is
            // registered in its place.
            Application::Current().Register(*copy);
        }
        for (const auto& child : original.children)
            if (!child->IsDestroying()) MakeNode(*child, &node, scene, context, pairs);
        return made;
    }
};

Ref<Node> Instantiate(const Template& original, const Ref<Node>& parent) {
    return TemplateCopier::Copy(*original.root, parent.Get(), nullptr, nullptr);
}

Ref<Node> Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                      const Ref<Node>& parent) {
    // Position and rotation are set on the copy's root as local values, not as a place in the
    // world.
    return TemplateCopier::Copy(*original.root, parent.Get(), &position, &rotation);
}

Ref<Node> CopyNode(const Node& original, const Ref<Node>& parent) {
    return TemplateCopier::Copy(original, parent.Get(), nullptr, nullptr);
}

// Makes the class known by name, which is why Load refuses it as a "type" and NoteContentClassUses
// skips it.
ENGINE_REGISTER(Template, Asset);

}  // namespace engine
