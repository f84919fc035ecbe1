/*
 * Holds readback requests in a queue per application until the drawer takes them, serves what it
 * can and returns the rest.
 */
#include "engine/graphics/readback.h"

#include "engine/scene/application.h"

#include <utility>

namespace engine {

namespace {
struct Queue {
    std::vector<Readbacks::Request> requests;
};
}  // namespace

void Readbacks::Ask(std::shared_ptr<RenderTexture> texture, Done done) {
    if (!texture || !done) return;
    AppStatic<Queue>().requests.push_back({std::move(texture), std::move(done)});
}

std::vector<Readbacks::Request> Readbacks::Take() {
    // The queue is left empty, so a request made while these are being served joins a fresh list.
    return std::exchange(AppStatic<Queue>().requests, {});
}

void Readbacks::PutBack(std::vector<Request> requests) {
    auto& queue = AppStatic<Queue>().requests;
    // Returned requests go to the front, ahead of any asked since.
    queue.insert(queue.begin(), std::make_move_iterator(requests.begin()),
                 std::make_move_iterator(requests.end()));
}

bool Readbacks::Pending() {
    return !AppStatic<Queue>().requests.empty();
}

}  // namespace engine
