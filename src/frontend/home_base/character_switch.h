#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class CharacterItem;
class UserAccount;
class DynamicUI;
class CharacterSkin;
class CharacterSkinSelectDialog;
class CharacterSwitchDialog;

/// One grant of a rank in the character information: its icon and name, greyed while the rank is
/// out of reach.
class CharacterLevelStatItem : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CharacterLevelStatItem>& type);

    engine::Ref<engine::UiImage> icon, background;
    engine::Ref<engine::UiText> nameLabel;
    glm::vec4 disabledColor{0.45f, 0.45f, 0.5f, 1};

    /// Fills the grant `node` of rank `level` (0: the character's start); false when the rank
    /// has no such grant.
    bool SetData(CharacterItem& character, int level, int node, bool reached);

private:
    /// The ability the character's look carries; false when it has none.
    bool ShowAbility(const CharacterItem& character);
};

/// One rank of the character information: "Rank N" and what the rank grants, one child per grant;
/// a child left over is hidden.
class CharacterLevelInfoItem : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CharacterLevelInfoItem>& type);

    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::UiText> levelLabel;
    glm::vec4 disabledColor{0.16f, 0.17f, 0.23f, 1}, disabledLevelColor{0.55f, 0.55f, 0.6f, 1};
    /// The start's grants (the weapon, the ability), a rank's single grant, and a rank's choice
    /// of grants: each a row whose children carry the grants.
    engine::Ref<engine::Node> defaultObj, oneStatObj, choiceStatsObj;

    void SetUI(CharacterItem& character, int level);
};

/// One rank of the carousel that offers a choice: the first choice's icon, and the second beside it
/// once a tap opens the rank; a lock and the rank it takes while the character is below it. A
/// rank with fewer choices hides the icons left over.
class CharacterLevelProgression : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CharacterLevelProgression>& type);

    engine::Ref<engine::RectTransform> progressionRect;
    engine::Ref<engine::UiImage> progressionBackground;
    engine::Ref<engine::Node> lockObj;
    engine::Ref<engine::UiText> requirementTxt;
    engine::Ref<DynamicUI> secondChoiceUI;
    engine::Ref<engine::UiImage> firstChoiceBackground, firstChoiceIcon, secondChoiceIcon;
    glm::vec4 disableColor{0.45f, 0.45f, 0.5f, 1};
    /// What opening the rank takes from its rectangle's size (negative: it grows).
    glm::vec2 sizeDiff{-72, 0};

    /// Shows rank `rank` (an index into the progression) of the character.
    void SetUI(CharacterItem& shown, int rank);
    /// The icon of choice `index` of the rank; false, with the image hidden, when the rank has no
    /// such choice or the choice shows nothing.
    bool SetChoiceImage(engine::UiImage& image, int index);
    void OnClick();

    bool Open() const { return open; }
    bool Locked() const { return locked; }
    int Level() const { return level; }

private:
    CharacterItem* character = nullptr;
    int level = 0;
    bool open = false;
    bool locked = false;
};

/// The ranks of a character and what each grants, from its start to its last rank.
class CharacterInfoDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<CharacterInfoDialog>& type);

    std::shared_ptr<engine::Template> levelInfoTemp;
    engine::Ref<engine::RectTransform> contentRect;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
};

/// One skin in the skin list: its portrait, dimmed with a padlock while not owned, a tick on the
/// one worn. A tap wears an owned skin, or leads to the shop's skins.
class CharacterSkinItem : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CharacterSkinItem>& type);

    engine::Ref<engine::UiImage> portrait, lockIcon;
    engine::Ref<engine::Node> checkCircle;
    engine::Ref<engine::UiText> skinName;

    void SetSkin(std::shared_ptr<CharacterSkin> skin, engine::Ref<CharacterSkinSelectDialog> dialog);
    /// Shows the skin as the account holds it now.
    void pullData();
    void OnClick();

private:
    std::shared_ptr<CharacterSkin> skin;
    engine::Ref<CharacterSkinSelectDialog> parentDialog;
};

/// The skins of the active character, those owned and those shown before they are owned; the
/// more-skins button leads to the shop's skins.
class CharacterSkinSelectDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<CharacterSkinSelectDialog>& type);

    engine::Ref<engine::RectTransform> skinList;
    std::shared_ptr<engine::Template> skinItem;
    engine::Ref<engine::Node> BuyMoreButton;
    float itemStep = 170;
    /// The account whose skins are listed, given when the list opens.
    UserAccount* CurrentAccount = nullptr;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    /// A skin was put on: the list and the character in the base show it.
    void OnSelect();
    void OnClose();
    void OnClickUnlockMore();

private:
    std::vector<engine::Ref<CharacterSkinItem>> items;
};

/// One character in the carousel's strip: its picture, the lock of one not owned, the mark of the
/// active one, and a tap that brings it to the middle.
class UICharacterThumbnailPrefab : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UICharacterThumbnailPrefab>& type);

    engine::Ref<engine::Node> Unlocked, Locked, IsSelected, FX;
    engine::Ref<engine::UiImage> UnlockedIcon, LockedIcon;
    /// The tap over the thumbnail, which the carousel takes away while it waits for a first unlock.
    engine::Ref<engine::Node> TapButton;
    float HighlightScale = 1.2f;
    glm::vec2 sizeBackup{0};

    void SetState(bool unlocked, bool isCurrent);
    void SetSelected(bool isCurrent);
    void SetIcons(const std::string& unlocked, const std::string& locked);
    /// Highlighted when its place in the strip is `current`.
    void HighlightSwitch(int current);
    bool ShowsUnlocked() const;
    void OnTap();

    engine::Ref<CharacterSwitchDialog> dialog;
};

/// The character carousel of the home base: the characters the player owns or may unlock, the one
/// in the middle standing in the base as the player's character, its rank, shards and weapon, and
/// the ways to select it, unlock it and step along the strip.
class CharacterSwitchDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<CharacterSwitchDialog>& type);

    /// The carousel's body, which slides in from below the screen as it opens.
    engine::Ref<engine::RectTransform> UIContainer;
    engine::Ref<engine::RectTransform> CharacterContainer;
    std::shared_ptr<engine::Template> UIPrefab;
    engine::Ref<engine::UiText> CharacterName, CharacterLevel, CharacterShardsTxt, SelectButtonText;
    engine::Ref<engine::UiImage> CharacterShardsSlider;
    engine::Ref<engine::Button> SelectButton, UnlockButton;
    std::vector<engine::Ref<engine::Node>> SwitchButtons;
    /// The ability of the shown character, on a plate of the ability's colour.
    engine::Ref<engine::UiImage> AbilityIcon, AbilityPlate;
    engine::Ref<engine::UiText> AbilityName;
    engine::Ref<engine::UiImage> WeaponIcon, WeaponPlate;
    engine::Ref<engine::UiText> WeaponName;
    engine::Ref<engine::Node> closeButton;
    /// The way to the equipment screen; like the close button, hidden until a first-time unlock.
    engine::Ref<engine::Node> equipmentButton;
    std::shared_ptr<engine::Template> skinDialog, infoDialog;
    /// One entry per rank that offers a choice; those left over are hidden.
    std::vector<engine::Ref<CharacterLevelProgression>> progressions;
    /// The strip's step: a thumbnail's width and the gap after it.
    float thumbnailStep = 150;

    int32_t currentIndex = 0;
    int32_t currentSelectedCharacterIndex = 0;
    int32_t maxIndex = 3;
    bool hasUnlockedNewCharacter = false;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void CycleLeft() { CycleList(-1); }
    void CycleRight() { CycleList(1); }
    void CycleList(int dir);
    void GotoIndex(int index);
    void OnSelect();
    void OnClickUnlock();
    void OnClose();
    void OnSkins();
    void OnInfo();
    /// Closes the carousel and opens the character's equipment screen.
    void OnEquipment();

    /// The player has unlocked a character here ("CharFTUE"), or has also closed the carousel once
    /// ("CharFTUE2"). A flag read for the first time is stored as "false".
    static bool HasFinishedFTUE();
    static bool HasFinishedFTUE2();
    /// Shows the base's play button once the weapon dealer's plot is open.
    static void EnablePlayButtonAfterFTUE();
    /// The tooltip of a character that cannot be unlocked yet; empty when its world is none of the
    /// progression worlds.
    static std::string UnlockHint(const CharacterItem& character);

    CharacterItem* Shown() const;

protected:
    void OnDestroy() override;

private:
    /// The home base's buttons make way for the carousel while it is open.
    void ShowBaseButtons(bool shown);
    void PopulateUI();
    void SetCharacterData();
    void UpdateButtonStates();
    void Goto(int index);
    void SwitchModel(const std::string& tag);
    /// The body comes up from below once the dialog has shown; then the first-time lock applies.
    void SlideIn();
    /// While a character is free here for the first time, the carousel stays open until it is
    /// unlocked, and the unlock button is the only way on.
    void FirstTimeLock();
    /// The tutorial's step on the unlock button, then a short pause.
    engine::Routine PointAtUnlock();

    std::vector<std::shared_ptr<CharacterItem>> shown;
    std::vector<engine::Ref<UICharacterThumbnailPrefab>> thumbnails;
    /// The character standing in the base for the carousel.
    std::string modelTag;
    /// The camera is turned to the character while the carousel is open.
    bool viewing = false;
    /// Which way the character faced when the carousel opened.
    glm::quat backupRotation = glm::identity<glm::quat>();
    engine::Ref<engine::Node> hiddenPanel;
};

}  // namespace game
