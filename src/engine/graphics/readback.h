#pragma once
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Pictures read back from render textures once a frame has drawn them: a still of a camera's
/// view, saved while the game runs. Whoever draws the frames serves them after drawing; a
/// request waits while nothing draws its texture (a game without a picture never answers).
class Readbacks {
public:
    using Done = std::function<void(const Image&)>;
    struct Request {
        std::shared_ptr<RenderTexture> texture;
        Done done;
    };

    static void Ask(std::shared_ptr<RenderTexture> texture, Done done);
    /// Hands every request over; the drawer puts back those whose texture it did not draw.
    static std::vector<Request> Take();
    static void PutBack(std::vector<Request> requests);
    static bool Pending();
};

}  // namespace engine
