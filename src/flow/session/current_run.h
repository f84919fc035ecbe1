#pragma once
#include "engine/scene/object.h"

#include <cstdint>
#include <memory>

namespace game {

class PlaySession;

/// A holder's view of a run, taken in one scene: it reads the run while the run is the one taken
/// and the scene object it was taken beside still stands, and reads as gone (null) once that
/// object's scene is gone or another run has taken the current one's place. It never keeps the
/// run alive; read it each frame instead of keeping what it gives.
class RunHandle {
public:
    RunHandle() = default;
    /// The run, or null once it is gone for this holder.
    PlaySession* Get() const;
    /// The run; throws once it is gone, as `->` on any gone object does.
    PlaySession* operator->() const;
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether this handle reads `run` (both gone counts as the same).
    bool Reads(const PlaySession* run) const { return Get() == run; }

private:
    friend class CurrentRun;
    std::weak_ptr<PlaySession> run;
    /// An object of the scene the handle was taken in; none when taken outside of any scene.
    engine::Ref<engine::Object> anchor;
    bool anchored = false;
    std::uint64_t generation = 0;
};

/// The one owner of the run being played: it outlives scene loads (in an `AppStatic` slot) until
/// another run replaces it. Holders that keep a run across frames keep a `RunHandle` from here.
class CurrentRun {
public:
    /// The current run, or null (also without an application).
    static PlaySession* Get();
    static std::shared_ptr<PlaySession> Shared();
    /// Whether the next stage opening shows the pre-start panel (a run just started or resumed).
    static bool PreStartNeeded();
    static void ClearPreStartNeeded();
    /// Makes `run` the current run: every handle taken before reads as gone.
    static void Replace(std::shared_ptr<PlaySession> run, bool preStartNeeded);
    /// No run is current any more; handles read as gone.
    static void Clear();
    /// A handle to the current run, taken beside `anchor` (a scene object of the scene in which it
    /// is taken, or null where there is none).
    static RunHandle Handle(const engine::Object* anchor);
    /// A handle to `run`, which need not be the current one; it reads as gone once the current run
    /// is replaced. A run that no shared pointer holds gives a handle that reads as gone.
    static RunHandle Handle(PlaySession& run, const engine::Object* anchor);

private:
    friend class RunHandle;
    static std::uint64_t Generation();
};

}  // namespace game
