#pragma once

namespace engine {

class Animator;
class BoneAim;

/// Runs every animator, then every bone aim, in the frame's animation phase, in the order they
/// were created. A disabled or inactive one is skipped; a destroyed one is forgotten.
class AnimationSystem {
public:
    static void Add(Animator& animator);
    static void Add(BoneAim& aim);
    /// One frame of animation, as the frame's animation phase runs it.
    static void Run();
};

}  // namespace engine
