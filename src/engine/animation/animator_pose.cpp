// The animator's pose: which nodes and fields its clips move, and how the layers' samples are laid
// over each other.
#include "engine/animation/animator_detail.h"
#include "engine/animation/property_access.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// A mask path takes in itself and everything beneath it. The test for '/' after the prefix keeps
// siblings out: "Hips/Spine" covers "Hips/Spine/Head" but not "Hips/Spine2", whose next character
// is '2'.
bool Covers(const std::string& maskPath, const std::string& path) {
    return maskPath == "." || path == maskPath ||
           (path.size() > maskPath.size() && path.compare(0, maskPath.size(), maskPath) == 0 &&
            path[maskPath.size()] == '/');
}

// Sets bit i when layer i may move the path; a layer without a mask moves everything. With masks
// of none, "Hips/Spine" and "Hips/Leg", the path "Hips/Spine/Head" gets bits 0 and 1, so 3. Layers
// from 32 on have no bit here.
std::uint32_t LayerBits(const AnimatorController& controller, const std::string& path) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < controller.layers.size() && i < 32; ++i) {
        const auto& mask = controller.layers[i].mask;
        if (mask.empty() ||
            std::any_of(mask.begin(), mask.end(), [&](const auto& m) { return Covers(m, path); }))
            bits |= 1u << i;
    }
    return bits;
}

// An empty path finds nothing, so a bone name left unset binds to a null reference instead of
// being searched for.
Ref<Node> FindBelow(Node& root, const std::string& path) {
    if (path.empty()) return {};
    return path == "." ? Ref<Node>(&root) : root.Find(path);
}

// The first match in component order wins. One that is being destroyed is passed over, so a
// component that replaces it can be bound while the old one is still listed.
Ref<Component> FindComponentNamed(const Node& node, std::string_view className) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto component = node.ComponentAt(i);
        if (component && !component->IsDestroying() && IsOfClassNamed(*component, className))
            return component;
    }
    return {};
}

}  // namespace

// One list per thread, used by every animator that runs on it. EvaluatePose fills it and WritePose
// reads it, so both must run on the same thread with no other animator's EvaluatePose between
// them.
std::vector<Animator::Binding::Pose>& Animator::Binding::Poses() {
    thread_local std::vector<Pose> poses;
    return poses;
}

namespace {

// Compares bytes, not numbers: 0.0 and -0.0 count as different, and a NaN equals itself if its
// bits agree. The empty case is settled first because memcmp may not be given a null pointer, even
// for zero bytes.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Everything a skeleton holds must be compared here, since Share lets one animator use a skeleton
// made by another. A new field left out would let animators that differ in it share the wrong
// data.
bool Animator::Skeleton::SameAs(const Skeleton& other) const {
    auto sameBones = [](const Binding::Bone& a, const Binding::Bone& b) {
        return a.layers == b.layers && a.found == b.found && a.position == b.position &&
               a.rotation == b.rotation && a.scale == b.scale;
    };
    return controller == other.controller && std::ranges::equal(bones, other.bones, sameBones) &&
           SameBits(restRotations, other.restRotations) && SameBits(restPositions, other.restPositions) &&
           SameBits(restScales, other.restScales) && trackBones == other.trackBones &&
           stateClips == other.stateClips && layerStates == other.layerStates &&
           std::ranges::equal(clips, other.clips,
                              [](const Binding::ClipTargets& a, const Binding::ClipTargets& b) {
                                  return a.clip == b.clip && a.firstBone == b.firstBone &&
                                         a.firstProperty == b.firstProperty;
                              }) &&
           bonePaths == other.bonePaths;
}

// Returns an equal skeleton that some animator still holds, or registers the new one. The list
// holds weak pointers, so it keeps no skeleton alive, and each call first drops the entries that
// have died.
std::shared_ptr<const Animator::Skeleton> Animator::Skeleton::Share(Skeleton made) {
    // Skeletons are bound seldom, when an animator first runs or is rebound: a plain list does.
    static std::vector<std::weak_ptr<const Skeleton>> known;
    std::erase_if(known, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : known)
        if (auto skeleton = entry.lock(); skeleton && skeleton->SameAs(made)) return skeleton;
    auto skeleton = std::make_shared<const Skeleton>(std::move(made));
    known.push_back(skeleton);
    return skeleton;
}

// Rebuilds the binding by walking layers, states, clips and tracks, giving each clip, bone and
// field an index when it is first met. What animators can have in common goes into the skeleton;
// the nodes and fields of this one stay in its binding.
void Animator::Bind() {
    Binding& bound = *binding;
    // Both are taken before the reset because boneIndex copies rest poses out of them. Entry k of
    // the old nodes belongs to entry k of the old rest lists.
    const auto previousNodes = std::move(bound.nodes);
    const auto previous = std::move(skeleton);
    bound = Binding{};
    skeleton.reset();
    rig = nullptr;
    bones.clear();
    // Cleared before the early return, so an animator without a controller or node is not bound
    // again on each EnsureBound.
    bindingDirty = false;
    bindingCheck = false;
    animatesFields = false;
    if (!shared || !GetNode()) return;
    Node& root = Owner();
    Skeleton made{.controller = shared};

    // Gives the index of a path, adding it on first use. The pins, nodes, bones, rest lists and
    // paths grow together, so one index means the same bone in all of them. A path with no node
    // gets an entry too, which lets BindingHolds notice when such a node turns up.
    auto boneIndex = [&](const std::string& path) {
        for (std::size_t i = 0; i < made.bonePaths.size(); ++i)
            if (made.bonePaths[i] == path) return static_cast<int>(i);
        const Ref<Node> found = FindBelow(root, path);
        Binding::Bone bone{.layers = LayerBits(*shared, path), .found = static_cast<bool>(found)};
        glm::vec3 restPosition{0}, restScale{1};
        glm::quat restRotation{1, 0, 0, 0};
        if (Node* node = found.Get()) {
            // A bone found again keeps the rest pose it had, not the pose the clips gave it.
            auto known = std::find(previousNodes.begin(), previousNodes.end(), found);
            if (known != previousNodes.end()) {
                const auto k = static_cast<std::size_t>(known - previousNodes.begin());
                restPosition = previous->restPositions[k];
                restRotation = previous->restRotations[k];
                restScale = previous->restScales[k];
            } else {
                restPosition = node->LocalPosition();
                restRotation = node->LocalRotation();
                restScale = node->LocalScale();
            }
        }
        // Climbs the parents to learn whether the node lies under the root. Only then is it
        // pinned; the root itself, found by ".", gets an empty pin.
        bool below = false;
        for (const Node* node = found.Get(); node && !below; node = node->Parent().Get())
            below = node->Parent().Get() == &root;
        bones.push_back(below ? Pin<Node>(found) : Pin<Node>());
        bound.nodes.push_back(found);
        made.bones.push_back(bone);
        made.restRotations.push_back(restRotation);
        made.restPositions.push_back(restPosition);
        made.restScales.push_back(restScale);
        made.bonePaths.push_back(path);
        return static_cast<int>(made.bones.size() - 1);
    };
    // Fields are told apart by path, component and field together, so tracks of several clips that
    // set the same field share one entry. A field that cannot be resolved gives -1 and is not
    // stored.
    auto propertyIndex = [&](const PropertyTrack& track) {
        for (std::size_t i = 0; i < bound.properties.size(); ++i) {
            const auto& known = bound.properties[i];
            if (known.path == track.path && known.component == track.component && known.field == track.field)
                return static_cast<int>(i);
        }
        Binding::Property property{.path = track.path, .component = track.component, .field = track.field};
        property.layers = LayerBits(*shared, track.path);
        if (auto node = FindBelow(root, track.path))
            property.target = FindComponentNamed(*node, track.component);
        if (Component* target = property.target.Get()) {
            property.access = FloatProperty::Find(*target, track.field);
            // The rest is whatever the field holds at this moment. Unlike a bone's, it is not
            // carried over from the previous binding.
            if (property.access) property.rest = property.access.Get(*target);
        }
        if (!property.access) {
            if (logWarnings)
                LogWarning("[ANIM] {}: no number field {}.{} at '{}' for the clips to set", root.Path(),
                           track.component, track.field, track.path);
            return -1;
        }
        bound.properties.push_back(std::move(property));
        return static_cast<int>(bound.properties.size() - 1);
    };
    // A clip used by several states is bound once. Its tracks take consecutive places from
    // firstBone and firstProperty: after a clip with 3 bone tracks, the next has firstBone 3 and
    // its second track is at trackBones[4].
    auto clipIndex = [&](const AnimationClip& clip) {
        for (std::size_t i = 0; i < made.clips.size(); ++i)
            if (made.clips[i].clip == &clip) return static_cast<int>(i);
        Binding::ClipTargets targets{
            .clip = &clip,
            .firstBone = static_cast<std::uint32_t>(made.trackBones.size()),
            .firstProperty = static_cast<std::uint32_t>(bound.trackProperties.size())};
        for (const BoneTrack& track : clip.bones) {
            const int index = boneIndex(track.path);
            // Fetched only after boneIndex has returned, since that call may grow the list and
            // move its entries.
            auto& bone = made.bones[static_cast<std::size_t>(index)];
            // A channel counts as animated once any clip keys it. The flags gather over all clips
            // and decide what EvaluatePose resets and WritePose sets.
            bone.position = bone.position || track.position.has_value();
            bone.rotation = bone.rotation || track.rotation.has_value();
            bone.scale = bone.scale || track.scale.has_value();
            // A missing bone still takes a place, as -1, because EvaluatePose pairs these entries
            // with the clip's tracks by position.
            made.trackBones.push_back(bone.found ? index : -1);
        }
        for (const PropertyTrack& track : clip.properties)
            bound.trackProperties.push_back(propertyIndex(track));
        made.clips.push_back(targets);
        return static_cast<int>(made.clips.size() - 1);
    };

    // States of all layers lie in one list, and layerStates holds where each layer starts. With 2
    // states in layer 0 and 3 in layer 1 the starts are 0 and 2, so state 1 of layer 1 is
    // stateClips[3].
    for (const auto& layer : shared->layers) {
        made.layerStates.push_back(static_cast<std::uint32_t>(made.stateClips.size()));
        for (const auto& state : layer.states)
            made.stateClips.push_back(state.clip ? clipIndex(*state.clip) : -1);
    }
    // Done once all lists are complete, as the skeleton is const from here on and may be replaced
    // by an equal one. The plain pointer in rig is valid as long as skeleton holds it.
    skeleton = Skeleton::Share(std::move(made));
    rig = skeleton.get();
    animatesFields = !bound.properties.empty();
    bound.lookAtBone = FindBelow(root, lookAtBone);
    bound.leftHand = FindBelow(root, leftHandBone);
    bound.rightHand = FindBelow(root, rightHandBone);
}

// Looks every path up again and compares the result with what is bound, so that an unchanged
// hierarchy avoids a rebuild. A true result has also renewed the rest values of the fields.
bool Animator::BindingHolds() {
    if (!shared || !GetNode() || !rig) return false;
    Node& root = Owner();
    const Binding& bound = *binding;
    if (rig->bonePaths.size() != bound.nodes.size()) return false;
    for (std::size_t i = 0; i < rig->bonePaths.size(); ++i)
        if (FindBelow(root, rig->bonePaths[i]) != bound.nodes[i]) return false;
    for (const auto& property : bound.properties) {
        const Ref<Node> node = FindBelow(root, property.path);
        // Compared by identity: a component replaced by another of the same class, or one now
        // being destroyed, makes the binding stale.
        if ((node ? FindComponentNamed(*node, property.component) : Ref<Component>()) != property.target)
            return false;
    }
    if (FindBelow(root, lookAtBone) != bound.lookAtBone || FindBelow(root, leftHandBone) != bound.leftHand ||
        FindBelow(root, rightHandBone) != bound.rightHand)
        return false;
    // As a new binding would: the animated fields rest at the values they hold now.
    for (auto& property : binding->properties)
        if (Component* target = property.target.Get(); target && property.access)
            property.rest = property.access.Get(*target);
    return true;
}

// A check is a question, dirty is a decision: when the binding is already dirty the lookup is
// skipped, since Bind runs anyway. Call this before EvaluatePose, which relies on the indices
// being current.
void Animator::EnsureBound() {
    if (bindingCheck && !bindingDirty) bindingDirty = !BindingHolds();
    bindingCheck = false;
    if (bindingDirty) Bind();
}

// Starts from the rest pose and lays the layers over it in order. Within a layer the playing
// states are summed by weight first, then the average is blended onto what the lower layers gave.
// No node or field is changed until WritePose.
void Animator::EvaluatePose() {
    if (!rig) return;
    const Skeleton& shape = *rig;
    // The binding's own lists are read only for the few animators whose clips set fields.
    Binding& bound = *binding;
    const std::size_t propertyCount = animatesFields ? bound.properties.size() : 0;
    // Every animator sums its layers in the same lists, one pose after another: they stay in the
    // nearest cache, where lists of each skeleton's own would bring a skeleton's worth of memory
    // in every frame. A pose takes the first entries, cleared for each layer.
    thread_local std::vector<Binding::Accumulator> boneSums;
    thread_local std::vector<std::pair<float, float>> propertySums;  // weighted sum, weight
    std::vector<Binding::Pose>& poses = Binding::Poses();
    const std::size_t boneCount = shape.bones.size();
    if (boneSums.size() < boneCount) boneSums.resize(boneCount);
    if (poses.size() < boneCount) poses.resize(boneCount);
    if (propertySums.size() < propertyCount) propertySums.resize(propertyCount);
    const auto boneSumsEnd = boneSums.begin() + static_cast<std::ptrdiff_t>(boneCount);
    const auto propertySumsEnd = propertySums.begin() + static_cast<std::ptrdiff_t>(propertyCount);
    // The lists are sized above: their entries are reached without a bounds test each.
    const Binding::Bone* const bones = shape.bones.data();
    Binding::Pose* const pose = poses.data();
    Binding::Accumulator* const sums = boneSums.data();
    // A channel that no clip keys is neither laid together nor written, so it needs no rest.
    for (std::size_t i = 0; i < boneCount; ++i) {
        pose[i].rotation = shape.restRotations.data()[i];
        if (bones[i].position) pose[i].position = shape.restPositions.data()[i];
        if (bones[i].scale) pose[i].scale = shape.restScales.data()[i];
    }
    for (std::size_t i = 0; i < propertyCount; ++i)
        bound.properties[i].pose = bound.properties[i].rest;

    for (std::size_t layer = 0; layer < runCount; ++layer) {
        const LayerRun& run = Runs()[layer];
        // The lowest layer always counts fully, whatever weight its run carries.
        const float layerWeight = layer == 0 ? 1.0f : run.weight;
        if (layerWeight <= 0) continue;
        std::fill(boneSums.begin(), boneSumsEnd, Binding::Accumulator{});
        std::fill(propertySums.begin(), propertySumsEnd, std::pair{0.0f, 0.0f});
        // With 0.1 of 0.4 seconds gone, fade is 0.25: the state being left weighs 0.75 and the
        // current one 0.25. With nothing to fade from, the current state weighs 1.
        const float fade = run.source ? Clamp01(run.fadeElapsed / run.fadeSeconds) : 1.0f;
        // Shifting a 32-bit value by 32 or more is undefined, so higher layers get 0, which
        // matches no bone or field.
        const std::uint32_t bit = layer < 32 ? 1u << layer : 0u;

        // Adds one state's samples to the layer's sums. A state without a clip adds nothing, which
        // leaves the total weight below 1 during a fade.
        auto accumulate = [&](const Playing& playing, float weight) {
            if (weight <= 0) return;
            const int index =
                shape.stateClips[shape.layerStates[layer] + static_cast<std::size_t>(playing.state)];
            if (index < 0) return;
            const Binding::ClipTargets& targets = shape.clips[static_cast<std::size_t>(index)];
            const AnimationClip& clip = *targets.clip;
            // A time past the end holds the clip's last moment.
            const float time = std::min(playing.time, clip.length);
            const int* boneTargets = shape.trackBones.data() + targets.firstBone;
            for (std::size_t k = 0; k < clip.bones.size(); ++k) {
                const int target = boneTargets[k];
                if (target < 0 || !(bones[target].layers & bit)) continue;
                const BoneTrack& track = clip.bones[k];
                Binding::Accumulator& sum = sums[target];
                if (track.position) {
                    sum.position += track.position->Sample(time) * weight;
                    sum.positionWeight += weight;
                }
                if (track.rotation) {
                    const glm::quat sample = track.rotation->Sample(time);
                    // A quaternion and its negative are the same rotation, but summed with
                    // opposite signs they would cancel. Each later sample is therefore turned to
                    // the side of the sum so far; the first is taken as it is.
                    const bool flip = sum.rotationWeight > 0 && glm::dot(sum.rotation, sample) < 0;
                    sum.rotation += (flip ? -sample : sample) * weight;
                    sum.rotationWeight += weight;
                }
                if (track.scale) {
                    sum.scale += track.scale->Sample(time) * weight;
                    sum.scaleWeight += weight;
                }
            }
            for (std::size_t k = 0; k < clip.properties.size(); ++k) {
                const int target = bound.trackProperties[targets.firstProperty + k];
                if (target < 0 || !(bound.properties[static_cast<std::size_t>(target)].layers & bit))
                    continue;
                auto& [sum, total] = propertySums[static_cast<std::size_t>(target)];
                sum += clip.properties[k].keys.Sample(time) * weight;
                total += weight;
            }
        };
        if (run.source) accumulate(*run.source, 1.0f - fade);
        accumulate(run.current, fade);

        // Where the layer's states cover a bone only partly (a fade from a state that moves it
        // to one that does not), the rest of the weight keeps the layers below.
        for (std::size_t i = 0; i < boneCount; ++i) {
            const Binding::Accumulator& sum = sums[i];
            Binding::Pose& laid = pose[i];
            // Dividing by the weight gives the average, and the weight then says how far to go
            // toward it. A sample of 4 at weight 0.75 sums to 3, averages to 4 again, and at layer
            // weight 0.5 is mixed in by 0.375.
            if (sum.positionWeight > 0)
                laid.position = glm::mix(laid.position, sum.position / sum.positionWeight,
                                         layerWeight * std::min(sum.positionWeight, 1.0f));
            if (sum.rotationWeight > 0) {
                // A weighted sum of rotations is generally not of unit length, so it is scaled
                // before the slerp. A sum near zero has no usable direction, and the bone keeps
                // what the lower layers gave.
                const float length = glm::length(sum.rotation);
                if (length > 1e-6f)
                    laid.rotation = glm::slerp(laid.rotation, sum.rotation / length,
                                               layerWeight * std::min(sum.rotationWeight, 1.0f));
            }
            if (sum.scaleWeight > 0)
                laid.scale = glm::mix(laid.scale, sum.scale / sum.scaleWeight,
                                      layerWeight * std::min(sum.scaleWeight, 1.0f));
        }
        for (std::size_t i = 0; i < propertyCount; ++i) {
            const auto& [sum, total] = propertySums[i];
            if (total > 0)
                bound.properties[i].pose =
                    LerpUnclamped(bound.properties[i].pose, sum / total, layerWeight * std::min(total, 1.0f));
        }
    }
}

// Must follow this animator's own EvaluatePose directly, as the poses read here lie in the
// thread's shared list.
void Animator::WritePose() {
    // Only the nodes are written here, which calls nothing: the shared pose list stays this
    // skeleton's until the bones have it.
    const Binding::Pose* const poses = Binding::Poses().data();
    const std::size_t boneCount = rig ? rig->bones.size() : 0;
    for (std::size_t i = 0; i < boneCount; ++i) {
        const Binding::Bone& bone = rig->bones.data()[i];
        // A path that had no node when bound is skipped without asking for a new binding;
        // otherwise a model that lacks one bone would be bound again every frame.
        if (!bone.found) continue;
        Node* node = BoneNode(i);
        if (!node) {
            // A bone was taken away: look the paths up again next frame.
            bindingDirty = true;
            continue;
        }
        const Binding::Pose& pose = poses[i];
        // Channels that no clip keys stay free for other code to move, and a value that is already
        // in place is not set again.
        if (bone.position && node->LocalPosition() != pose.position) node->SetLocalPosition(pose.position);
        if (bone.rotation && node->LocalRotation() != pose.rotation) node->SetLocalRotation(pose.rotation);
        if (bone.scale && node->LocalScale() != pose.scale) node->SetLocalScale(pose.scale);
    }
    if (!animatesFields) return;
    // Field values come from the binding, not the shared list, so they need nothing from it once
    // the bones are written. A target that has gone asks for a new binding.
    for (const auto& property : binding->properties) {
        Component* target = property.target.Get();
        if (target && !target->IsDestroying())
            property.access.Set(*target, property.pose);
        else
            bindingDirty = true;
    }
}

}  // namespace engine
