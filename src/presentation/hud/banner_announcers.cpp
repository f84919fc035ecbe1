/*
 * Plays the animated banners of a run, each announcer with its own queue but the same cycle. Show
 * appends an entry; InternalUpdate takes the oldest when that announcer has no banner up; Display
 * fills the labels, brings the banner in, waits the timeout in real time and clears inProgress
 * once the banner has finished hiding. The flags are separate, so banners of different announcers
 * can be up together. The helpers treat a missing element as nothing to do, so the cycle still
 * ends and the queue moves on.
 */
#include "presentation/hud/banner_announcers.h"

#include "engine/animation/animator.h"
#include "engine/base/number_format.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"
#include "flow/session/play_session.h"

#include <fmt/format.h>

namespace game {

namespace {

/// The animated element that a banner names: the component itself, or the one on its node (a path
/// in content names a node, whose first component is its rectangle).
IUIElement* AsUI(const engine::Ref<engine::Component>& component) {
    if (auto* ui = dynamic_cast<IUIElement*>(component.Get())) return ui;
    if (!component) return nullptr;
    for (const auto& other : component->Owner().GetComponents<engine::Component>())
        if (auto* ui = dynamic_cast<IUIElement*>(other.Get())) return ui;
    return nullptr;
}

/// Writes a line, shown only when it says something.
void SetLine(const engine::Ref<engine::UiText>& label, const std::string& text) {
    // An empty text switches the label's node off and a later text switches it on again, so a line
    // left out of one banner returns with the next.
    if (!label) return;
    label->text = text;
    label->Owner().SetActive(!text.empty());
}

/// Hides the banner at once and brings it in.
engine::Routine ShowBanner(engine::Ref<engine::Component> banner) {
    // The banner is passed by value so that the coroutine holds its own reference across
    // suspensions. Hiding at once first makes the entrance start from the hidden state, whatever
    // was on screen before.
    IUIElement* ui = AsUI(banner);
    if (!ui) co_return;
    ui->Hide(true);
    ui->Show(false);
    co_await engine::NextFrame();
}

engine::Routine HideBanner(engine::Ref<engine::Component> banner) {
    IUIElement* ui = AsUI(banner);
    if (!ui) co_return;
    ui->Hide(false);
    // The element is looked up anew at each check, so a banner that disappears while hiding ends
    // the wait instead of leaving a stale pointer.
    co_await engine::While([banner] {
        IUIElement* hiding = AsUI(banner);
        return hiding && hiding->IsHiding();
    });
}

/// A reward's count, "+" before a gain.
std::string Signed(int amount) {
    // 5 becomes "+5"; -5 keeps its own sign and 0 has none.
    return amount > 0 ? fmt::format("+{}", amount) : fmt::format("{}", amount);
}

}  // namespace

void AnimatedAnnouncer::Describe(engine::TypeInfo<AnimatedAnnouncer>& type) {
    // Only the panel is required; the labels and animators are tested before each use.
    type.Field("panel", &AnimatedAnnouncer::panel).Required();
    type.Field("animators", &AnimatedAnnouncer::animators);
    type.Field("upperLabel", &AnimatedAnnouncer::upperLabel);
    type.Field("mainLabel", &AnimatedAnnouncer::mainLabel);
    type.Field("lowerLabel", &AnimatedAnnouncer::lowerLabel);
}

void AnimatedAnnouncer::Show(const std::string& text, const std::string& upper, const std::string& lower,
                             float timeout) {
    queue.push_back({text, upper, lower, timeout});
}

void AnimatedAnnouncer::InternalUpdate() {
    if (inProgress || queue.empty()) return;
    // Set before the routine starts, so that no later update can start a second banner beside it.
    inProgress = true;
    Announcement next = std::move(queue.front());
    queue.pop_front();
    StartRoutine(Display(std::move(next)));
}

engine::Routine AnimatedAnnouncer::Display(Announcement announcement) {
    inProgress = true;
    for (const auto& animator : animators)
        if (animator) animator->StopPlayback();
    SetLine(upperLabel, announcement.Upper);
    SetLine(mainLabel, announcement.Main);
    SetLine(lowerLabel, announcement.Lower);
    co_await ShowBanner(panel);
    // ShowBanner waits a single frame, not the whole entrance, so the animators start while the
    // panel is still coming in and the entrance counts towards the timeout.
    for (const auto& animator : animators)
        if (animator) animator->StartPlayback();
    co_await engine::RealSeconds(announcement.Timeout);
    co_await HideBanner(panel);
    inProgress = false;
}

void SkinnedAnnouncer::Describe(engine::TypeInfo<SkinnedAnnouncer>& type) {
    type.Field("animator", &SkinnedAnnouncer::animator).Required();
    type.Field("upperLabel", &SkinnedAnnouncer::upperLabel);
    type.Field("mainLabel", &SkinnedAnnouncer::mainLabel);
    type.Field("lowerLabel", &SkinnedAnnouncer::lowerLabel);
    type.Field("AnnouncerFX", &SkinnedAnnouncer::AnnouncerFX);
}

void SkinnedAnnouncer::Show(const std::string& text, const PlaySession* session, const std::string& upper,
                            const std::string& lower, float timeout) {
    // The kills are copied now, so a banner that waits in the queue shows the count at the time of
    // the call and needs no session later. Without a session the count is 0.
    queue.push_back({text, upper, lower, timeout, session ? session->StageKills : 0});
}

void SkinnedAnnouncer::InternalUpdate() {
    if (inProgress || queue.empty()) return;
    inProgress = true;
    Announcement next = std::move(queue.front());
    queue.pop_front();
    StartRoutine(Display(std::move(next)));
}

engine::Routine SkinnedAnnouncer::Display(Announcement announcement) {
    inProgress = true;
    SetLine(upperLabel, announcement.Upper);
    SetLine(mainLabel, announcement.Main);
    // The banner counts the stage's kills in place of its own lower line.
    SetLine(lowerLabel, fmt::format("Zombies Killed : {0}", announcement.StageKills));
    // The effect is on from before the entrance until the banner has finished hiding.
    if (AnnouncerFX) AnnouncerFX->SetActive(true);
    co_await ShowBanner(animator);
    co_await engine::RealSeconds(announcement.Timeout);
    co_await HideBanner(animator);
    inProgress = false;
    if (AnnouncerFX) AnnouncerFX->SetActive(false);
}

void EventAnnouncer::Describe(engine::TypeInfo<EventAnnouncer>& type) {
    type.Field("animator", &EventAnnouncer::animator).Required();
    type.Field("background", &EventAnnouncer::background);
    type.Field("mainLabel", &EventAnnouncer::mainLabel);
    type.Field("lowerLabel", &EventAnnouncer::lowerLabel);
    type.Field("resourceBox", &EventAnnouncer::resourceBox);
    type.Field("dukatLabel", &EventAnnouncer::dukatLabel);
    type.Field("gemLabel", &EventAnnouncer::gemLabel);
    type.Field("xpLabel", &EventAnnouncer::xpLabel);
}

void EventAnnouncer::Show(MessageType kind, const std::string& text, const std::string& lower, int dukats,
                          int gems, int64_t xp, float timeout) {
    queue.push_back({kind, text, lower, dukats, gems, xp, timeout});
}

void EventAnnouncer::InternalUpdate() {
    // A banner waits while the game stands still (a lesson's tip holds it, or a picker), so that it
    // does not show under what holds the game.
    if (inProgress || queue.empty()) return;
    // This holds back only the start: a banner already up runs on through a pause, as its timeout
    // is in real time. Without a manager nothing is held back.
    if (Manager() && Manager()->IsGamePaused()) return;
    inProgress = true;
    Announcement next = std::move(queue.front());
    queue.pop_front();
    StartRoutine(Display(std::move(next)));
}

// The limits lie one above the round numbers: 1000 stays "+1000 XP" and 1001 becomes "+1.0k XP";
// 1000000 is still "+1000.0k XP", while 2500000 gives "+2.5M XP".
std::string EventAnnouncer::XPText(int64_t xp) {
    if (xp >= 1000001) return "+" + engine::FormatNumber(static_cast<double>(xp) / 1000000, "0.0") + "M XP";
    if (xp >= 1001) return "+" + engine::FormatNumber(static_cast<double>(xp) / 1000, "0.0") + "k XP";
    return fmt::format("+{} XP", xp);
}

void EventAnnouncer::FillRewards(const Announcement& announcement) {
    const auto put = [](const engine::Ref<engine::UiText>& label, bool shown, const std::string& text) {
        if (!label) return;
        // The label's parent is switched, so everything grouped with the number goes when the
        // reward is zero. A hidden label keeps its old text, which is rewritten before it shows
        // again.
        if (auto parent = label->Owner().Parent()) parent->SetActive(shown);
        if (shown) label->text = text;
    };
    put(dukatLabel, announcement.Dukats != 0, Signed(announcement.Dukats));
    put(gemLabel, announcement.Gems != 0, Signed(announcement.Gems));
    put(xpLabel, announcement.XP != 0, XPText(announcement.XP));
}

engine::Routine EventAnnouncer::Display(Announcement announcement) {
    inProgress = true;
    SetLine(mainLabel, announcement.Main);
    SetLine(lowerLabel, announcement.Lower);
    // The lower line and the rewards exclude each other: amounts passed along with a lower text
    // are not shown.
    const bool rewards = announcement.Lower.empty();
    if (rewards) FillRewards(announcement);
    if (resourceBox) resourceBox->SetActive(rewards);
    if (background) {
        // Neutral stays black, Bad turns dark red and Good dark green. Only the colour is
        // replaced; the image keeps its own alpha.
        glm::vec3 tint(0);
        if (announcement.Kind == MessageType::Bad) tint = {0.2f, 0, 0};
        if (announcement.Kind == MessageType::Good) tint = {0, 0.2f, 0};
        background->color = glm::vec4(tint, background->color.w);
    }
    co_await ShowBanner(animator);
    co_await engine::RealSeconds(announcement.Timeout);
    co_await HideBanner(animator);
    inProgress = false;
}

ENGINE_REGISTER(AnimatedAnnouncer, GameComponent);
ENGINE_REGISTER(SkinnedAnnouncer, GameComponent);
ENGINE_REGISTER(EventAnnouncer, GameComponent);

}  // namespace game
