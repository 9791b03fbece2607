#pragma once
// The VuduvAdido HUD. VuduvAdidoUIManager holds the match scene's panels: the main panel (the
// interact button with its 1.3 s cooldown, the settings button, one slot per player with name and
// health bar, the generator-out, blind, cool and nightmare overlays, the lit flame towers, the
// match's ghost and difficulty skulls), the option panel (resume or leave) and the loading cover.
// It follows the round from the game manager (Follow): the panel shows in the lobby and in play,
// its gameplay group only in play, the slots from the start of play to the end.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui_alert_popup_data.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/vuduvadido/kkr_announcements.hpp"
#include "games/vuduvadido/kkr_end_screens.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_inventory_panel.hpp"
#include "games/vuduvadido/kkr_lobby_panel.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class PartyGameCameraControl;
class PlayerCharacter;
class VuduvAdidoLocalCharacterControl;
class VuduvAdidoUIManager;

class KKRPlayerHUD final : public lv::engine::Cloneable<KKRPlayerHUD> {
 public:
  static constexpr float kDamageHoldSeconds = 3;

  lv::engine::Ref<lv::engine::GameObject> disconnectIcon;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Image> deadImage;
  lv::engine::Ref<lv::engine::ui::Image> escapeImage;
  lv::engine::Ref<lv::engine::ui::Image> hpImage;
  lv::engine::Ref<lv::engine::ui::Image> hpDelayImage;
  lv::engine::Ref<KKRAvatarIconUI> characterIconUI;
  KKRPlayerRuntimeInfo playerInfo;
  std::string PrefabName;
  // The hold of the damage bar after the last hit; draining once it ends.
  std::optional<float> dealDamageTime;
  bool isUpdateDelayBar = false;
  // Who is told when the slot is pressed.
  lv::engine::Ref<VuduvAdidoUIManager> manager;

  // The slot's template, built in code: the pool of its name reuses the copies.
  static lv::engine::GameObject* Build(const std::string& prefabName);

  void Initialize(const KKRPlayerRuntimeInfo& info, const std::string& prefabName);
  void Clear();
  void Dead(bool value);
  void Escape(bool value);
  void Disconnected(bool value);
  // Health 0 to 1: the fill at once, the delay bar held 3 s after the last hit, then draining.
  void SetHealth(float value);

 protected:
  void Update() override;
};

// A timed status box of the HUD: the seconds left and a fill of what is left of the whole.
class KKRStatusBox final : public lv::engine::Cloneable<KKRStatusBox> {
 public:
  // A status that lasts (the frozen aura) comes with this duration: no text, a full fill.
  static constexpr float kLasting = 10000;

  lv::engine::Ref<lv::engine::ui::Image> imageTimerfill;
  lv::engine::Ref<lv::engine::ui::Text> durationText;

  // Shown; then hidden at 0 or less, else the whole seconds left and their share of the total.
  void SetDisplay(float currentDuration, float totalDuration);
  void Active(bool value);
};

class KKRMainGamePanel final : public lv::engine::Cloneable<KKRMainGamePanel> {
 public:
  static constexpr float SearchCooldownTime = 1.3f;
  static constexpr const char* kLocalPlayerHUD = "Partygames/VuduvAdido/Prefabs/HUD/LocalPlayerHUD";
  static constexpr const char* kOnlinePlayerHUD = "Partygames/VuduvAdido/Prefabs/HUD/OnlinePlayerHUD";

  lv::engine::Ref<lv::engine::GameObject> coolFilterDisplay;
  lv::engine::Ref<lv::engine::GameObject> generatorDisplay;
  lv::engine::Ref<lv::engine::GameObject> blindDisplay;
  lv::engine::Ref<lv::engine::GameObject> gameplayDisplay;
  lv::engine::Ref<lv::engine::GameObject> effectBackgroundDisplay;
  lv::engine::Ref<lv::engine::GameObject> highlightItemDisplay;
  lv::engine::Ref<lv::engine::GameObject> nightmareStartDisplay;
  lv::engine::Ref<KKRStatusBox> increaseSearchDisplay;
  lv::engine::Ref<KKRStatusBox> reduceSearchDisplay;
  lv::engine::Ref<KKRStatusBox> increaseMoveSpeedDisplay;
  lv::engine::Ref<KKRStatusBox> reduceMoveSpeedDisplay;
  lv::engine::Ref<KKRStatusBox> reducePullupDisplay;
  lv::engine::Ref<KKRStatusBox> reducePotionDisplay;
  lv::engine::Ref<KKRStatusBox> frozenAuraDisplay;
  lv::engine::Ref<KKRStatusBox> babyGhostTouchDisplay;
  lv::engine::Ref<lv::engine::ui::Button> settingButton;
  lv::engine::Ref<lv::engine::GameObject> randomGhost;
  lv::engine::Ref<lv::engine::GameObject> ghostInfoObject;
  lv::engine::Ref<lv::engine::ui::Image> ghostIcon;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> difficultyImage;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> flameTowerSlot;
  lv::engine::Ref<lv::engine::ui::Button> searchButton;
  lv::engine::Ref<lv::engine::ui::Image> searchCooldownImage;
  lv::engine::Ref<lv::engine::RectTransform> rootEffectRectTransform;
  lv::engine::Ref<lv::engine::Transform> playerHUDContain;
  std::map<std::string, lv::engine::Ref<KKRPlayerHUD>> playerHUDSlot;
  // The found items' popups: their container and pool ("ItemPopup").
  lv::engine::Ref<lv::engine::Transform> popupItemContainer;
  std::vector<lv::engine::Ref<ItemPopup>> itemPopupPool;
  // The interact cooldown's time left, while it runs.
  std::optional<float> searchCooldown;
  lv::engine::Ref<VuduvAdidoUIManager> manager;
  // The local player, whose slot comes first.
  std::string localUserId;

  // The slot templates in the prefab registry.
  static void RegisterTemplates();

  void Initialize();
  void SetCharacterControl(VuduvAdidoLocalCharacterControl* control);
  VuduvAdidoLocalCharacterControl* CharacterControl() const { return control_.Get(); }
  void Active(bool value);
  void ActiveGamePlayGUI(bool isActive, bool isChat);
  // 1.3 s without the interact button, unless the cooldown already runs.
  void StartSearchCooldown();
  // The box of a status id shows its time left; an id without a box changes nothing.
  void UpdateStatusDisplay(const std::string& buffId, float duration, float totalDuration);
  // Every box hidden but the baby ghost's touch, and the status area over the whole width.
  void SetDefaultStatusDisplay();
  // The boxes shown with their texts: "PotionMoveSpeed 17, FrozenAura (lasting)"; "none".
  std::string DescribeStatusBoxes() const;
  void ActiveCoolFilter(bool value);
  void SetGeneratorLightOut(bool value);
  void SetBlindDisplay(bool value);
  void ShowNightmareDisplay();
  void HideNightmareDispaly();
  void SetHighlightItemDisplay(bool value);
  // The found item's popup over that world place, from the pool (a new one when none is idle).
  ItemPopup* ShowpopupItem(const std::string& itemId, lv::engine::Vector3 at);
  // The popups shown now: "item003" each.
  std::vector<std::string> ShownItemPopups() const;
  // The first `count` flame-tower icons (at most the four).
  void EnabledFrameTowerIcon(std::int32_t count);
  void DisabledAllFrameTowerIcon() { EnabledFrameTowerIcon(0); }
  // The random-ghost mark or the ghost's icon, and one skull per difficulty level.
  void SetGhostInfoDisplay(const PartyGameMatchData& matchData);
  // The local player's slot first, then the others' in the map's order.
  void GeneratePlayerHUDSlots(const std::map<std::string, KKRPlayerRuntimeInfo>& playerInfos);
  void ClearPlayerHUDSlots();
  void MarkPlayerDisconnected(const std::string& userId);
  void SetEscapePlayer(const std::string& playerId);
  void SetDeadPlayer(const std::string& playerId);
  void SetHealthPlayer(const std::string& playerId, float health);
  void OnTriggerInteracObject();
  void OnTriggerOption();
  // The cipher panel closed: the local character may move again.
  void OnCipherPanelClosed();

 protected:
  void Update() override;

 private:
  KKRPlayerHUD* SlotOf(const std::string& userId) const;
  KKRStatusBox* StatusBoxOf(std::string_view buffId) const;
  void SetStatusRightAnchor(float value);

  lv::engine::Ref<VuduvAdidoLocalCharacterControl> control_;
};

class VuduvAdidoOptionPanel final : public lv::engine::Cloneable<VuduvAdidoOptionPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> resumeButton;
  lv::engine::Ref<lv::engine::ui::Button> leaveButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Text> resumeText;
  lv::engine::Ref<lv::engine::ui::Text> leaveText;
  // The way out the leave's confirmation takes.
  std::function<void()> onLeave;

  void Initialize();
  void Open() { gameObject()->SetActive(true); }
  void Close() { gameObject()->SetActive(false); }
  void Resume();
  // The confirmation "Want_To_Leave"; its confirm leaves the match.
  void Leave();
};

class KKRCipherMahcineSlot final : public lv::engine::Cloneable<KKRCipherMahcineSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textNumber;
  lv::engine::Ref<lv::engine::ui::Button> buttonUp;
  lv::engine::Ref<lv::engine::ui::Button> buttonDown;

  std::int32_t currentNumber() const { return currentNumber_; }
  void Initialize();
  void Clear() { SetNumber(0); }
  // Up from 9 is 0, down from 0 is 9.
  void Up() { SetNumber((currentNumber_ + 1) % 10); }
  void Down() { SetNumber((currentNumber_ + 9) % 10); }

 private:
  void SetNumber(std::int32_t value);
  std::int32_t currentNumber_ = 0;
};

class KKRCipherMissionPanel final : public lv::engine::Cloneable<KKRCipherMissionPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> buttonSummit;
  lv::engine::Ref<lv::engine::ui::Button> buttonClsoe;
  std::vector<lv::engine::Ref<KKRCipherMahcineSlot>> slots;
  // The small wrong-code alert and its text.
  lv::engine::Ref<lv::engine::GameObject> decipherAlertPopup;
  lv::engine::Ref<lv::engine::ui::Text> decipherAlertText;
  std::function<void()> onSubmited;
  std::function<void()> onClose;
  // The round whose request the code goes as.
  KKRGameManager* game = nullptr;

  void Initialize();
  void Open() { gameObject()->SetActive(true); }
  bool IsOpen() const { return gameObject()->activeSelf(); }
  // Every wheel back to 0, the panel closed, onClose.
  void Close();
  void Clear();
  // The wheels' digits as request 642; a digit on two wheels fails here without a request.
  void Submit();
  void CipherMissionFailed();
};

class VuduvAdidoUIManager final : public lv::engine::Cloneable<VuduvAdidoUIManager> {
 public:
  KKRMainGamePanel* mainPanel() const { return mainPanel_.Get(); }
  VuduvAdidoOptionPanel* optionPanel() const { return optionPanel_.Get(); }
  KKRCipherMissionPanel* cipherMissionPanel() const { return cipherMissionPanel_.Get(); }
  KKRRewardPanel* rewardBoardPanel() const { return rewardBoardPanel_.Get(); }
  KKRLogsPanel* logsPanel() const { return logsPanel_.Get(); }
  lv::engine::GameObject* loading() const { return loading_.Get(); }
  AnnounceMessagePanel* announceMessagePanel() const { return announceMessagePanel_.Get(); }
  QuickChatPanel* chatWeelPanel() const { return chatWeelPanel_.Get(); }
  QuickChatActivateButton* chatWeelButton() const { return chatWeelButton_.Get(); }
  KKRUiAlertPopup* alertPopup() const { return alertPopup_.Get(); }
  // The shared bag's cells, in the gameplay group.
  VuduvAdidoInventoryPanel* inventoryPanel() const { return inventoryPanel_.Get(); }
  // The lobby on screen: open in the lobby state unless the world chat is in its way.
  KKRLobbyPanel* gameLobbyPanel() const { return gameLobbyPanel_.Get(); }
  // The camera a pressed slot points at its player, and the players' characters by user id.
  lv::engine::Ref<PartyGameCameraControl> cameraControl;
  std::function<PlayerCharacter*(const std::string& userId)> characterOf;
  // Where a pressed slot's player is watched (the round's spectating); without it the camera turns
  // to that player's character itself.
  std::function<void(const std::string& userId)> watchPlayer;
  // Shows a slot's player's face (the scene's; none: no faces).
  KKRAvatarIconHook showAvatar;
  // The lobby's voice switches, which the chat's focus hides.
  lv::engine::Ref<lv::engine::Component> voiceChatPanel;

  // The HUD's objects under the parent (the match scene's canvas).
  static VuduvAdidoUIManager* Build(lv::engine::Transform* parent);

  void Initialize();
  void ShowAlertPopup(UIAlertPopupData data);
  // The world chat opened: the wheel and the voice switches hidden; in play the gameplay group too
  // (the status area beside the chat).
  void UnfocusMode(bool isChat);
  // The world chat closed: the voice switches back; in play the gameplay group (not the wheel).
  void FocusMode();
  void ActiveLoading(bool value);
  bool IsLoadingActivated() const;
  // The screen the panels show, for the pictures of the screens: "Rewards", "Logs", "Cipher",
  // "Option", "Play", "Lobby", or empty while none shows.
  std::string ShownScreen() const;
  // The slot of that user was pressed: the camera turns to that player (the sound "menuTab");
  // the player it follows already changes nothing.
  void OnSelectPlayer(const std::string& userId);
  const std::string& FocusedUserId() const { return focusedUserId_; }

  // What the round shows now: the panel by state, the slots from the start of play, each player's
  // health, down, escape and gone, the generator, the lit towers and the loading cover. Only
  // what changed since the last call is applied.
  void Follow(KKRGameManager& game);
  // The cipher panel opened at the machine, closed when the round closes it, the wrong-code alert.
  void FollowCipher(KKRGameManager& game);
  // The result's screens: the logs and boxes on 677, the banner on the end state, the cards on 680.
  void FollowEnd(KKRGameManager& game, KKRGameManager::State before);

 private:
  lv::engine::Ref<KKRMainGamePanel> mainPanel_;
  lv::engine::Ref<VuduvAdidoOptionPanel> optionPanel_;
  lv::engine::Ref<KKRCipherMissionPanel> cipherMissionPanel_;
  lv::engine::Ref<KKRRewardPanel> rewardBoardPanel_;
  lv::engine::Ref<KKRLogsPanel> logsPanel_;
  lv::engine::Ref<AnnounceMessagePanel> announceMessagePanel_;
  lv::engine::Ref<QuickChatPanel> chatWeelPanel_;
  lv::engine::Ref<QuickChatActivateButton> chatWeelButton_;
  lv::engine::Ref<KKRUiAlertPopup> alertPopup_;
  lv::engine::Ref<VuduvAdidoInventoryPanel> inventoryPanel_;
  lv::engine::Ref<KKRLobbyPanel> gameLobbyPanel_;
  // The world chat is open (the lobby panel stays closed meanwhile).
  bool unfocused_ = false;
  // How many of the round's announcements the log showed, and the round's clear count then.
  std::size_t shownAnnouncements_ = 0;
  KKRGameManager::State focusState_ = 0;
  std::int32_t shownEndGame_ = 0;
  std::int32_t shownRewards_ = 0;
  std::int32_t shownFailures_ = 0;
  lv::engine::Ref<lv::engine::GameObject> loading_;
  std::string focusedUserId_;
  // What Follow applied last.
  KKRGameManager::State shownState_ = 0;
  std::map<std::string, KKRPlayerRuntimeInfo> shownPlayers_;
  std::optional<bool> shownLight_;
  std::optional<bool> shownBlind_;
  std::int32_t shownTowers_ = -1;
  std::size_t shownFinds_ = 0;
};

}  // namespace Lumaville
