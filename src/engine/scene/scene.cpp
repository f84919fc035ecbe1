/*
 * Owns a scene's root nodes through shared pointers and hands out Ref handles to them by index,
 * path or name. Lookups by name skip roots being destroyed and leave the levels below to the
 * node's own search.
 */
#include "engine/scene/scene.h"

#include <fmt/format.h>
#include "engine/scene/application.h"
#include "engine/scene/node.h"

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() {
    Clear();
}

Ref<Node> Scene::CreateNode(std::string nodeName) {
    auto node = std::shared_ptr<Node>(new Node(*this, std::move(nodeName)));
    roots.push_back(node);
    return Ref<Node>(node.get());
}

Ref<Node> Scene::Root(std::size_t index) const {
    if (index >= roots.size())
        throw IndexError(fmt::format("root {} of scene '{}', which has {}", index, name, roots.size()));
    return Ref<Node>(roots[index].get());
}

// For "ui/menu/play" the root "ui" is asked for "menu/play"; if that finds nothing, a later root
// of the same name is tried.
Ref<Node> Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name != first || root->IsDestroying()) continue;
        if (slash == std::string_view::npos) return Ref<Node>(root.get());
        if (auto found = root->Find(path.substr(slash + 1))) return found;
    }
    return {};
}

Ref<Node> Scene::FindDeep(std::string_view nodeName) const {
    // Roots are compared first, so a matching root wins over a node nested under an earlier one.
    for (const auto& root : roots)
        if (root->name == nodeName && !root->IsDestroying()) return Ref<Node>(root.get());
    for (const auto& root : roots)
        if (auto found = root->FindDeep(nodeName)) return found;
    return {};
}

void Scene::Clear() {
    // The copy keeps the nodes alive and the loop's list unchanged until the flush is over.
    auto doomed = roots;
    if (Application::Exists()) {
        for (const auto& root : doomed)
            Application::Current().Destroy(*root);
        Application::Current().FlushDestruction();
    } else {
        roots.clear();
    }
}

}  // namespace engine
