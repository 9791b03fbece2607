#pragma once
// UiMainGame: the head-up display of the main scene. It owns the HUD's widgets (character info,
// room-editor button, skill list, map zone, megaphone, confirmation bar, developer strip, feature
// and side buttons, work button), reacts to every main-game message, opens and closes the
// slide-in menu, and hides and restores its panels for full-screen games and the chat. The main
// scene's HUD step creates it (Create), initialises it once (InitializeModule) and hands it each
// new main-game message (OnMessageReceived); the prompt chain opens it through the navigator.
// The world is read through `world`: where the player is after a segment load, the local
// character's stops, and the floor travel. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/hud/hud_location.hpp"
#include "base/event.hpp"
#include "core/main_game_message.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

class CharacterControlPanel;
class ChatMigrationInfo;
class ChatUiMainGame;
class CheatUiButton;
class HandleNavigatorButton;
class QuestFloatPanel;
class RoomEditorUiButton;
class SideButtonUI;
class UIConfirmationController;
class UILevelAndExp;
class UiMainGameSkillDropdown;
class UiMaingameMapZone;
class UiMainGameSmallChat;
class UiMaingameMegaphone;
class WorkingButton;

// Name, amounts and level of the player.
class UiMaingameCharacterInfo {
 public:
  lv::engine::Ref<lv::engine::ui::Text> usernameText;
  lv::engine::Ref<lv::engine::ui::Text> mintCurrencyText;
  lv::engine::Ref<lv::engine::ui::Text> moonCurrencyText;
  lv::engine::Ref<lv::engine::ui::Button> openUserProfilePanelButton;
  std::unique_ptr<UILevelAndExp> uILevelAndExp;
  std::string overrideNameInfo;

  UiMaingameCharacterInfo();
  ~UiMaingameCharacterInfo();

  void SetInfo();
  void UpdateWallet();
  void OpenOwnUserProfilePanel();
  // Takes effect at the next SetInfo.
  void SetOverrideNameInfo(std::string name) { overrideNameInfo = std::move(name); }

  void Build(lv::engine::Transform* parent);
};

class UiMainGame final : public lv::engine::Behaviour {
 public:
  // What the HUD needs of the world.
  struct World {
    // Where the player is now (read after each segment load).
    std::function<HudLocation()> location;
    // The local character stops where it stands / for a travel.
    std::function<void()> stopCharacter;
    std::function<void()> stopOnTravel;
    // The travel to a floor of the room the player is in.
    std::function<void(const HudLocation& location, int floor)> travelToFloor;
  };

  // The world as the travel knows it: the room the last travel entered (its owner, its zone and,
  // for the own room, the floors the player has), and the floor warp of a room.
  static World WorldOfTravel();

  static constexpr float kMenuAnimationSeconds = 0.25f;
  static constexpr std::string_view kOnsenZoneId = "zone_onsen01";

  lv::engine::Ref<lv::engine::ui::Canvas> uiMainGameCanvas;
  lv::engine::Ref<lv::engine::RectTransform> uiMainGameSafeArea;
  lv::engine::Ref<lv::engine::GameObject> topPanel;
  lv::engine::Ref<lv::engine::GameObject> topLeftPanel;
  lv::engine::Ref<lv::engine::GameObject> topRightPanel;
  lv::engine::Ref<lv::engine::GameObject> bottomPanel;
  lv::engine::Ref<lv::engine::GameObject> menuPanel;
  lv::engine::Ref<lv::engine::UIAnimation> menuAnimation;
  lv::engine::Ref<lv::engine::GameObject> characterControlPanelObject;
  lv::engine::Ref<lv::engine::GameObject> questFloatPanel;
  lv::engine::Ref<lv::engine::GameObject> characterSelect;
  lv::engine::Ref<lv::engine::GameObject> fadeBlackObject;
  lv::engine::Ref<lv::engine::ui::Button> openMenuPanelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeMenuPanelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeMenuOnMenuPanelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeCharacterSelectionButton;
  lv::engine::Ref<WorkingButton> workingButton;
  // The first-step offer: shown while the starter-pack chain has a current pack, whose detail a tap
  // opens.
  lv::engine::Ref<lv::engine::ui::Button> iapRecommendButton;

  std::unique_ptr<UiMaingameCharacterInfo> characterInfo;
  std::unique_ptr<RoomEditorUiButton> roomEditorUiButton;
  std::unique_ptr<UiMainGameSkillDropdown> uiMainGameSkillDropdown;
  std::unique_ptr<UiMaingameMapZone> uiMaingameMapZone;
  std::unique_ptr<UiMaingameMegaphone> uiMaingameMegaphone;
  std::unique_ptr<UIConfirmationController> uIConfirmationController;
  std::unique_ptr<CheatUiButton> cheatUiButton;
  std::unique_ptr<SideButtonUI> sideButton;
  std::unique_ptr<HandleNavigatorButton> handleNavigatorButton;
  // The quest tracker in questFloatPanel.
  std::unique_ptr<QuestFloatPanel> questFloat;
  // The main character's joystick and interaction panel (in characterControlPanelObject).
  std::unique_ptr<CharacterControlPanel> characterControlPanel;
  // The chat: the host of the full chat panel, the compact chat, and the slots both move between.
  std::unique_ptr<ChatUiMainGame> chatUiMainGame;
  std::unique_ptr<UiMainGameSmallChat> uiMainGameSmallChat;
  lv::engine::Ref<ChatMigrationInfo> chatMigrationInfo;

  World world;
  // Invoked each time OpenUiMainGame runs.
  lv::Event<> OnOpen;
  // Invoked once, and cleared, the next time the HUD object becomes active.
  std::function<void()> SetUIOnEnable;
  // Whether the quest tracker may open (off in minigames).
  bool CanOpenQuestPanel = true;

  UiMainGame();
  ~UiMainGame() override;

  // The HUD with all its widgets under `parent` (the scene root when none).
  static UiMainGame* Create(lv::engine::Transform* parent = nullptr);
  // The HUD that exists, or null.
  static UiMainGame* Current();

  // Once, from the main scene's modules.
  void InitializeModule();
  void OnMessageReceived(MainGameMessage message);

  void OpenUiMainGame();
  void HideUiMainGame();
  void SetEnableMainGameUiCanvas(bool isEnabled);
  void Active(bool isActive);
  void DisabledMainGameUi();
  void EnabledMainGameUi();
  // Whether a full-screen game has the HUD (between the two above).
  bool ShowsFullScreenGame() const;
  void OpenMenuPanel();
  void CloseMenuPanel();
  void TryCloseMenuPanel();
  void OpenTopPanel();
  // The quest float panel hidden while an interaction's side panel is open, and shown again.
  void HideQuestFloat();
  void RestoreQuestFloat();
  void UpdateCharacterInfo();
  // The first-step offer button shown or hidden by the chain's current pack.
  void SetIapRecommendButton();

  // A full-screen game takes the chat into its slot: the megaphone input closes and its buttons
  // hide; back in the main game they show again.
  void MigrateChatPanelToExternalUiSlot(int slotIndex);
  void MigrateChatPanelToMainGameUiSlot();

  // The chat panel opened or closed (the chat host calls them).
  void OnOpenChatUi();
  void OnCloseChatUi();

  // After each segment load: the room editor, the side buttons and the map zone.
  void OnFinishLoadingSegment();
  // After each match join (the match module's event): the onsen's locks or their undoing.
  void OnMatchJoined();

  // Accessors of the sub-widgets.
  UIConfirmationController& UiConfirmationController() const { return *uIConfirmationController; }
  UiMainGameSkillDropdown& SkillDropdown() const { return *uiMainGameSkillDropdown; }
  UiMaingameCharacterInfo& CharacterInfo() const { return *characterInfo; }
  HandleNavigatorButton& HandleNavigatorButtons() const { return *handleNavigatorButton; }
  ChatUiMainGame& ChatUiMainGameOf() const { return *chatUiMainGame; }
  UiMainGameSmallChat& SmallChat() const { return *uiMainGameSmallChat; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ResizeMenuPanelToSafeArea();
  void StopCharacter();
  void SetControlPanel(bool shown);
  void SetTopPanel(bool shown);
  void SetHudObject(bool shown);

  bool initialized_ = false;
  std::uint64_t restartHandler_ = 0;
  lv::Connection walletUpdate_;
  lv::Connection playerUpdate_;
  lv::Connection matchJoined_;
};

}  // namespace Lumaville
