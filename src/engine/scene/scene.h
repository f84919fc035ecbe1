#pragma once
#include "engine/scene/object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

/// A set of root nodes that is loaded and unloaded as a whole. The application holds the active
/// scene and the persistent one, whose objects survive every load.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    /// A dormant scene holds templates: its components are made and read but never woken.
    bool dormant = false;
    Ref<Node> CreateNode(std::string nodeName);
    std::size_t RootCount() const { return roots.size(); }
    Ref<Node> Root(std::size_t index) const;
    /// A root by name, or a path from a root ("ui/menu/play").
    Ref<Node> Find(std::string_view path) const;
    /// The first node with this name anywhere in the scene, depth first.
    Ref<Node> FindDeep(std::string_view nodeName) const;
    /// Destroys every node (used when the scene is unloaded).
    void Clear();

private:
    friend class Node;
    friend class Application;
    std::string name;
    std::vector<std::shared_ptr<Node>> roots;
};

}  // namespace engine
