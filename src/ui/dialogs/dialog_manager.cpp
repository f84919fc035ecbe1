/*
 * Shows dialogs on top of a scene and clears them away again. The ShowX helpers pick a template
 * and go through ShowDialog, which copies it under the manager's node, fills it, starts its
 * animation and pushes it on the stack. From then on OnUpdate polls the stack: it destroys dialogs
 * that have hidden, keeps the shade in its place and fades it, and switches the blocker. Closing a
 * dialog therefore means hiding its UI; the removal follows in a later update.
 */
#include "ui/dialogs/dialog_manager.h"

#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/startup/lifecycle.h"
#include "ui/dynamic_ui.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(DialogManager, engine::Component);

namespace {

// One slot per application, filled by OnCreate or by the search in Instance().
struct ManagerSlot {
    engine::Ref<DialogManager> instance;
};

std::string TypeName(const engine::Object& object) {
    return object.ClassName();
}

// Every template of the interface's own folders, for --check-content: the dialogs, the cards and
// the screens built of them.
const engine::ContentCheck interfaceCheck("ui templates", [](engine::ContentReport& report) {
    for (const char* folder : {"ui", "ui/dialogs"})
        for (const auto& file : engine::ListContentFiles(folder, ".json")) {
            // These two share the folder but are not loaded as templates.
            if (file == "ui/theme.json" || file == "ui/sampler.json") continue;
            try {
                // Cuts the five characters of ".json", since LoadTemplate is given the path
                // without its extension.
                engine::Content::LoadTemplate(file.substr(0, file.size() - 5));
            } catch (const engine::ContentError& error) {
                // Caught per file, so one broken template does not keep the others from being
                // checked.
                report.Error(error.file, error.path, error.message);
            }
        }
});

}  // namespace

void DialogManager::Describe(engine::TypeInfo<DialogManager>& type) {
    type.Field("blocker", &DialogManager::blocker).Required();
    type.Field("shade", &DialogManager::shade).Required();
    // Not marked Required, unlike the other fields; the member's own default is black with zero
    // alpha.
    type.Field("shadeColor", &DialogManager::shadeColor);
    type.Field("messageDialog", &DialogManager::messageDialog).Required();
    type.Field("questionDialog", &DialogManager::questionDialog).Required();
    type.Field("questionDialogPositive", &DialogManager::questionDialogPositive).Required();
    type.Field("imageMessageDialog", &DialogManager::imageMessageDialog).Required();
    type.Field("waitingDialog", &DialogManager::waitingDialog).Required();
    type.Field("inputDialog", &DialogManager::inputDialog).Required();
}

DialogManager& DialogManager::Instance() {
    auto& slot = engine::AppStatic<ManagerSlot>();
    if (!slot.instance) {
        auto& app = engine::Application::Current();
        // The active scene is searched first, so its manager wins over one in the persistent
        // scene.
        engine::Ref<engine::Node> node = app.ActiveScene().FindDeep("DialogManager");
        if (!node) node = app.PersistentScene().FindDeep("DialogManager");
        if (node) slot.instance = node->GetComponent<DialogManager>();
    }
    // Also reached when a node of that name exists but carries no DialogManager component.
    if (!slot.instance) throw engine::Error("the scene has no DialogManager");
    return *slot.instance;
}

// Asks through Instance(), so a successful call also fills the slot.
bool DialogManager::Exists() {
    try {
        Instance();
        return true;
    } catch (const engine::Error&) {
        return false;
    }
}

void DialogManager::OnCreate() {
    // The manager created last takes over the slot, even when an earlier one still lives.
    engine::AppStatic<ManagerSlot>().instance = engine::Ref<DialogManager>(this);
    // Only the red, green and blue of shadeColor are used; the alpha comes from the fade, which
    // starts at 0.
    shade->color = glm::vec4(glm::vec3(shadeColor), 0);
    shade->SetEnabled(false);
    blocker->GetNode()->SetActive(false);
    Lifecycle::SetCrashReportProperty("dialog", "");
}

engine::Ref<GenericDialog> DialogManager::ShowDialog(const engine::Template& dialogTemplate,
                                                     const std::string& title, const std::string& text,
                                                     bool dismissable, DialogValue customData,
                                                     DialogValue forwardData, DialogCallback callback,
                                                     bool showBG) {
    DialogManager& manager = Instance();
    // Read from the template before it is copied, so a crash while the dialog is being built
    // already carries its name.
    if (auto original = dialogTemplate.root ? dialogTemplate.root->GetComponent<GenericDialog>() : nullptr)
        Lifecycle::SetCrashReportProperty("dialog", TypeName(*original));
    auto node = engine::Instantiate(dialogTemplate, manager.GetNode());
    auto dialog = node->GetComponent<GenericDialog>();
    if (!dialog) {
        // The copy already hangs under the manager, so it must be removed before the error leaves.
        engine::Destroy(node);
        throw engine::Error("the dialog template '" + node->name + "' has no dialog");
    }
    try {
        dialog->SetData(title, text, dismissable, std::move(customData), std::move(forwardData),
                        std::move(callback));
    } catch (...) {
        // The dialog is not on the stack yet, so OnUpdate would not find it to clean it up.
        engine::Destroy(node);
        throw;
    }
    // Hiding first gives Show a hidden state to animate from. Show must follow before the next
    // OnUpdate, which destroys a stacked dialog that reports itself hidden.
    dialog->UI->InstantHide();
    dialog->UI->Show();
    manager.dialogStack.push_back(dialog);
    // Switched on here and not left to OnUpdate, so touches are caught from this moment.
    manager.blocker->GetNode()->SetActive(true);
    auto shadeNode = manager.shade->GetNode();
    const int children = static_cast<int>(manager.GetNode()->ChildCount());
    // Puts the shade just below the last child, the new dialog. With the children shade, A and B
    // the count is 3, and index 1 gives A, shade, B.
    shadeNode->SetSiblingIndex(children < 2 ? 0 : children - 2);
    // The shade has one switch for the whole stack, so the dialog shown last decides for those
    // below it too. It acts on the node, apart from the fade's SetEnabled: when off, the alpha
    // still runs but nothing is drawn.
    SetBGState(showBG);
    return dialog;
}

engine::Ref<GenericDialog> DialogManager::ShowMessage(const std::string& title, const std::string& text,
                                                      bool dismissable, DialogValue customData,
                                                      DialogValue forwardData, DialogCallback callback) {
    // Instance() is evaluated first, so without a manager this throws before anything is created.
    return ShowDialog(*Instance().messageDialog, title, text, dismissable, std::move(customData),
                      std::move(forwardData), std::move(callback), true);
}

engine::Ref<GenericDialog> DialogManager::ShowQuestion(const std::string& title, const std::string& text,
                                                       bool dismissable, DialogValue customData,
                                                       DialogValue forwardData, DialogCallback callback) {
    return ShowDialog(*Instance().questionDialog, title, text, dismissable, std::move(customData),
                      std::move(forwardData), std::move(callback), true);
}

engine::Ref<GenericDialog> DialogManager::ShowPositiveQuestion(const std::string& title,
                                                               const std::string& text, bool dismissable,
                                                               DialogValue customData,
                                                               DialogValue forwardData,
                                                               DialogCallback callback) {
    return ShowDialog(*Instance().questionDialogPositive, title, text, dismissable, std::move(customData),
                      std::move(forwardData), std::move(callback), true);
}

engine::Ref<GenericDialog> DialogManager::ShowInput(const std::string& title, const std::string& text,
                                                    bool dismissable, DialogValue customData,
                                                    DialogValue forwardData, DialogCallback callback) {
    return ShowDialog(*Instance().inputDialog, title, text, dismissable, std::move(customData),
                      std::move(forwardData), std::move(callback), true);
}

engine::Ref<GenericDialog> DialogManager::ShowImageMessage(const std::string& title, const std::string& text,
                                                           SpritePair sprites, bool dismissable,
                                                           DialogValue forwardData, DialogCallback callback) {
    // The pictures take the place of the custom data. std::any gives them back only when asked for
    // exactly a SpritePair.
    return ShowDialog(*Instance().imageMessageDialog, title, text, dismissable, std::any(std::move(sprites)),
                      std::move(forwardData), std::move(callback), true);
}

engine::Ref<GenericDialog> DialogManager::ShowWaitingDialog(const std::string& title, const std::string& text,
                                                            bool dismissable, DialogValue customData,
                                                            DialogValue forwardData,
                                                            DialogCallback callback) {
    const std::string shown = text.empty() ? LocMan::Get("GENERIC_WAITING_DIALOG_TEXT") : text;
    return ShowDialog(*Instance().waitingDialog, title, shown, dismissable, std::move(customData),
                      std::move(forwardData), std::move(callback), true);
}

bool DialogManager::AnyVisible() {
    // Exists() comes first so that a scene without a manager answers false instead of throwing.
    return Exists() && !Instance().dialogStack.empty();
}

void DialogManager::SetBGState(bool state) {
    Instance().shade->GetNode()->SetActive(state);
}

// Order matters: hidden dialogs go first, then the shade's place is set from what remains, then
// the blocker and the fade follow from the number of dialogs still showing.
void DialogManager::OnUpdate() {
    int counted = 0;
    bool removed = false;
    for (std::size_t i = 0; i < dialogStack.size();) {
        auto dialog = dialogStack[i];
        // The reference is empty when the dialog was destroyed elsewhere; then only its stack
        // entry is left to remove.
        if (!dialog || !dialog->UI || dialog->UI->IsHidden()) {
            dialogStack.erase(dialogStack.begin() + static_cast<std::ptrdiff_t>(i));
            if (dialog) engine::Destroy(dialog->GetNode());
            removed = true;
            Lifecycle::SetCrashReportProperty(
                "dialog", dialogStack.empty() ? std::string() : TypeName(*dialogStack.back()));
            // The index stays put because the next entry slid into this place. With A, B, C and B
            // hidden, C moves to index 1 and is looked at next.
            continue;
        }
        // A dialog on its way out is not counted, so the blocker lets go and the shade starts to
        // fade while the dialog is still hiding on the stack.
        if (dialog->UI->IsVisible() && !dialog->UI->IsHiding()) ++counted;
        ++i;
    }
    auto shadeNode = shade->GetNode();
    if (removed) {
        // Taking the index of the dialog now on top moves a shade that stood above it to just
        // below: A, shade becomes shade, A.
        shadeNode->SetSiblingIndex(dialogStack.empty() ? 0 : dialogStack.back()->Owner().SiblingIndex());
    } else if (!dialogStack.empty()) {
        const int top = static_cast<int>(dialogStack.size()) - 1;
        // Only ever lowers the shade. With two dialogs the limit is index 1, which leaves room for
        // one dialog beneath it.
        if (shadeNode->SiblingIndex() > top) shadeNode->SetSiblingIndex(top);
    }
    blocker->GetNode()->SetActive(counted > 0);
    // Unscaled time keeps the fade running while game time is slowed or stopped. At 2 per second
    // the full 0.76 takes 0.38 seconds.
    const float step = ShadeFadePerSecond * engine::Time::UnscaledDelta();
    if (counted > 0) {
        shadeAlpha = std::min(ShadeOpacity, shadeAlpha + step);
        shade->SetEnabled(true);
    } else {
        shadeAlpha = std::max(0.0f, shadeAlpha - step);
        // Disabled only once the alpha has reached 0, so the fade-out stays visible to its end.
        if (shadeAlpha <= 0) shade->SetEnabled(false);
    }
    shade->color = glm::vec4(glm::vec3(shadeColor), shadeAlpha);
}

}  // namespace game
