/*
 * Gives front-end events their shared life: a guarded check, a start on the tab switcher and a
 * running flag. Check decides whether the event applies, Execute hands Runner to the switcher, and
 * Runner awaits the InternalRun of the derived class.
 */
#include "frontend/events/front_end_event.h"

#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "ui/panels/tab_switcher.h"

#include <algorithm>
#include <filesystem>

namespace game {

ENGINE_REGISTER(FrontEndEvent, engine::Asset);

void FrontEndEvent::Describe(engine::TypeInfo<FrontEndEvent>& type) {
    type.Field("ConflictingEvents", &FrontEndEvent::ConflictingEvents);
    type.Field("CheckMode", &FrontEndEvent::CheckMode);
}

std::string FrontEndEvent::Name() const {
    if (contentPath.empty()) return "(unnamed event)";
    return std::filesystem::path(contentPath).stem().string();
}

std::shared_ptr<FrontEndEvent> FrontEndEvent::Check(const std::deque<std::shared_ptr<FrontEndEvent>>& queued,
                                                    UserAccount& account,
                                                    std::shared_ptr<SessionTracker> session) {
    // Conflicts are found by comparing pointers, so both lists must hold the same object. A hit
    // returns before InternalCheck, so whatever a check stores in the event stays as it was.
    for (const auto& conflicting : ConflictingEvents)
        if (std::find(queued.begin(), queued.end(), conflicting) != queued.end()) return nullptr;
    if (!InternalCheck(account, std::move(session))) return nullptr;
    return std::static_pointer_cast<FrontEndEvent>(shared_from_this());
}

void FrontEndEvent::Execute(UserAccount& account, std::shared_ptr<SessionTracker> session) {
    TabSwitcher* tabs = TabSwitcher::Instance();
    if (!tabs) throw engine::Error("[FE-EVENT] There is no tab switcher to run " + Name() + " on");
    tabs->StartRoutine(Runner(account, std::move(session)));
}

engine::Routine FrontEndEvent::Runner(UserAccount& account, std::shared_ptr<SessionTracker> session) {
    // The event stays alive while its routine runs, and is marked idle however the routine ends:
    // at its end, stopped with its owner, or failing.
    auto self = std::static_pointer_cast<FrontEndEvent>(shared_from_this());
    struct Idle {
        FrontEndEvent* event;
        ~Idle() { event->running = false; }
    } idle{self.get()};
    // Set here and not in Execute, so IsRunning turns true only when the body starts. The account
    // is held by reference and must outlive the routine.
    running = true;
    co_await InternalRun(account, std::move(session));
}

}  // namespace game
