#pragma once
// RuDiruDivove's panels on screen. MTFUIManager holds the game scene's canvas with the panels of
// play (interaction button, skill slots, role reveal, phase and round titles, announcements, dead
// alert, menu and option panel, loading cover) and the player lists (the ranking that slides in
// from the edge, the local player's profile tile, the match and round indicators, the list of the
// hiders found or alive at a round's end), all built from one player tile. Panels open and close
// through the UI animation kit. The manager follows the game each frame (Follow): what changed in
// the main state, the phase, the records and the characters since the last frame is applied to the
// panels, so the game's own code never waits on a panel. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/count_down.hpp"
#include "core/load_action.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class GameObject;
class Transform;
class UIAnimation;
class Tween;
namespace ui {
class RawImage;
class GraphicRaycaster;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class MTFGameRoot;
class MTFRewardView;

// The game's UI templates in the prefab registry: the composition root registers them (Register)
// and the scene takes its tiles, rows, announcement lines and reward cards from there by address,
// so content may replace any of them.
struct MTFTemplates {
  static constexpr const char* kPlayerTile = "Partygames/MTF/Prefabs/UI/MTFPlayerDisplaySlot";
  static constexpr const char* kRankingRow = "Partygames/MTF/Prefabs/UI/MTFPlayerRankingSlot";
  static constexpr const char* kAnnouncementLine = "Partygames/MTF/Prefabs/UI/MTFAnnouncementSlot";
  static constexpr const char* kRewardOwnerRow = "Partygames/MTF/Prefabs/UI/MTFRewardOwnerSlot";
  static constexpr const char* kRewardRow = "Partygames/MTF/Prefabs/UI/MTFRewardPlayerSlot";
  static constexpr const char* kRewardCard = "Partygames/MTF/Prefabs/UI/MTFRewardSlot";
  static void Register();
};

// A panel that opens and closes through its UI animation (at once without one). Close plays the
// hide, then calls onClose; an Open during the hide turns it back and the panel stays open.
class MTFPanel : public lv::engine::Cloneable<MTFPanel, ExternalPanel> {
 public:
  MTFPanel() = default;
  MTFPanel(const MTFPanel& other);
  lv::engine::Ref<lv::engine::UIAnimation> animation;
  void Open() override;
  void Close() override;
  // Active and not hiding.
  bool IsShowing() const;

 private:
  void Bind();
  lv::ScopedConnection hidden_;
};

// ---- player tile and lists

// One player's tile: avatar picture, name, role colour, the dead and disconnected marks. The
// picture is a still icon borrowed from the avatar skin loader and given back through the tile's
// load action when the tile is cleared, shows another player or ends.
class MTFPlayerDisplaySlot final : public lv::engine::Cloneable<MTFPlayerDisplaySlot> {
 public:
  MTFPlayerDisplaySlot() = default;
  MTFPlayerDisplaySlot(const MTFPlayerDisplaySlot& other);
  lv::engine::Color seekerColor{0.85f, 0.25f, 0.25f, 1};
  lv::engine::Color hiderColor{0.2f, 0.65f, 0.3f, 1};
  lv::engine::Ref<lv::engine::GameObject> selfHighlightEffect;
  lv::engine::Ref<lv::engine::ui::Image> backgroundImage;
  lv::engine::Ref<lv::engine::ui::RawImage> avatarImage;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::GameObject> deadField;
  lv::engine::Ref<lv::engine::GameObject> disconnectedMark;
  // How many times the stamp was played (the stamp animation of a player marked dead).
  std::int32_t stampCount = 0;

  // The tile under the parent: its widgets, inactive children where marks are hidden.
  static MTFPlayerDisplaySlot* Build(lv::engine::Transform* parent, const std::string& name = "PlayerTile");

  // Name, role colour, marks reset; the picture loads only when the tile shows another player.
  void Initialize(const MTFPlayerRuntimeInfo& info, const std::string& name);
  void UpdateRoleBG(const MTFPlayerRuntimeInfo& info);
  void MarkDeath();
  void MarkAlive();
  void MarkDisconnected(bool value);
  void ResetDisplay();
  void Clear();
  const std::string& playerId() const { return m_playerId; }
  bool isShowAsAlive() const { return m_isShowAsAlive; }
  // Whether a picture is borrowed now (its give-back is registered with the load action).
  bool HasPicture() const { return m_loadAction.DisposeSubjectCount() > 0; }
  // The current picture's load is cancelled and what it borrowed given back.
  void CancelPicture() { m_loadAction.Cancel(); }
  // Builds the widgets when missing and points the fields at this tile's own (a copy from the pool
  // is bound by its taker: under an inactive panel it does not wake).
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
  void OnDestroy() override;

 private:
  void LoadPicture();
  static lv::engine::Task<void> PictureStep(lv::engine::Ref<MTFPlayerDisplaySlot> self, std::string userId,
                                            LoadAction* load, lv::engine::CancellationToken token);
  LoadAction m_loadAction;
  std::string m_playerId;
  bool m_isShowAsAlive = false;
};

// Where the lists and tiles find names and records: the game's root.
struct MTFListSource {
  std::function<std::string(const std::string&)> nameOf;
  std::function<bool(const std::string&)> isLocal;
  // The character's life (none: the player has no character).
  std::function<std::optional<bool>(const std::string&)> aliveOf;
};

// The hiders at a round's end: alive, found or gone. Seekers get no tile.
class MTFPlayerOutPanel final : public lv::engine::Cloneable<MTFPlayerOutPanel, MTFPanel> {
 public:
  static constexpr float kCloseSec = 1.8f;
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::Transform> content;
  lv::engine::Ref<MTFPlayerDisplaySlot> playerSlotPrefab;
  std::map<std::string, lv::engine::Ref<MTFPlayerDisplaySlot>> playerSlots;
  // True while the player got a tile alive in this listing; false once the tile shows them dead.
  std::map<std::string, bool> tempPlayerAliveInfos;
  MTFListSource source;

  // One tile per hider of the records (a copy: the build waits a frame per new tile).
  lv::engine::Task<void> GeneraetePlayerSlot(std::vector<MTFPlayerRuntimeInfo> infos);
  void Open(const std::vector<MTFPlayerRuntimeInfo>& infos);
  void Open() override { MTFPanel::Open(); }
  void UpdateSlotStateDisplay(const MTFPlayerRuntimeInfo& info);
  void ClearPlayerSlots();

 private:
  std::uint64_t build_ = 0;
};

class MTFPlayerRankingSkillSlot final : public lv::engine::Cloneable<MTFPlayerRankingSkillSlot> {
 public:
  lv::engine::Ref<lv::engine::GameObject> usableMask;
  std::string SkillId;
  void Initialize(const MTFPlayerSkillInfo* skill);
  void UpdateDisplay(bool isReady);
};

class MTFPlayerRankingSlot final : public lv::engine::Cloneable<MTFPlayerRankingSlot> {
 public:
  lv::engine::Ref<MTFPlayerDisplaySlot> playerDispaly;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textRank;
  std::vector<lv::engine::Ref<MTFPlayerRankingSkillSlot>> skillSlots;

  static MTFPlayerRankingSlot* Build(lv::engine::Transform* parent);
  // Score, rank with its suffix, the row's place by rank, the skills still held, the marks.
  void UpdateDisplay(const MTFPlayerRuntimeInfo& info);
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
};

class MTFPlayerRankingPanel final : public lv::engine::Cloneable<MTFPlayerRankingPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> showButton;
  lv::engine::Ref<lv::engine::ui::Button> hideButton;
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::Transform> view;
  float viewShowPointX = 0;
  float viewHidePointX = 0;
  float viewTransition = 0.3f;
  lv::engine::Ref<lv::engine::Transform> container;
  lv::engine::Ref<MTFPlayerRankingSlot> slotPrefab;
  std::map<std::string, lv::engine::Ref<MTFPlayerRankingSlot>> m_createdSlots;
  MTFListSource source;

  void Initialize();
  void Open() override;
  // One row per record (a copy: a frame is awaited per new row).
  lv::engine::Task<void> GeneratePlayersDisplaySlotGroup(std::vector<MTFPlayerRuntimeInfo> playerInfos, bool showOnlyOther);
  void UpdatePlayerSlotDisplay(const MTFPlayerRuntimeInfo& info);
  void MarkPlayerDead(const std::string& playerId);
  void MarkPlayerAlive(const std::string& playerId);
  void MarkPlayerDisconnected(const std::string& playerId);
  void MarkPlayerDisconcected(const std::vector<std::string>& userPresencesId);
  void ShowView();
  void HideView();
  bool isShowing() const { return m_isShowing; }
  // How many slides were started (a slide already shown starts none).
  std::int32_t slideCount() const { return slides_; }
  void ClearPlayerDisplaySlotGroup();
  // The rows' user ids in their order on screen.
  std::vector<std::string> RowOrder() const;

 private:
  void Slide(float x);
  bool m_isShowing = false;
  std::int32_t slides_ = 0;
  std::uint64_t build_ = 0;
};

class MTFPlayerProfilePanel final : public lv::engine::Cloneable<MTFPlayerProfilePanel, MTFPanel> {
 public:
  lv::engine::Ref<MTFPlayerDisplaySlot> displaySlot;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textRank;
  MTFListSource source;
  void SetDisplay(const MTFPlayerRuntimeInfo& info);
  void UpdateScoreAndRank(const MTFPlayerRuntimeInfo& info);
  void MarkDead();
  void ResetDisplay();
  void Clear();
};

class MTFMatchInfoPanel final : public lv::engine::Cloneable<MTFMatchInfoPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> roundElement;
  lv::engine::Ref<lv::engine::ui::Text> textMatch;
  lv::engine::Ref<lv::engine::ui::Text> textRound;
  lv::engine::Ref<lv::engine::ui::Text> textParseCountdown;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> matchImage;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> roundImage;
  void SetDisplay(std::int32_t currentRound, std::int32_t currentMatch);
  void SetParseCountdown(float current);
  void ShowRoundElement();
  void HideRoundElement();
};

// ---- panels of play

class MTFCharacterInteractionPanel final : public lv::engine::Cloneable<MTFCharacterInteractionPanel, MTFPanel> {
 public:
  static constexpr const char* GraphicButtonImagePath = "Partygames/MTF/Sprite/UI/Singles/";
  static constexpr const char* ButtonHider = "icon_hind";
  static constexpr const char* ButtonSeeker = "icon_seek";
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  lv::engine::Ref<lv::engine::ui::Image> imageDuration;
  lv::engine::Ref<lv::engine::ui::Button> interactButton;
  lv::engine::Ref<lv::engine::ui::Text> textLabel;
  CountDown interactDuration;
  // The local character's action (hide or attack); completes when the server answered or gave up.
  std::function<lv::engine::Task<void>()> requestTriggerAction;
  std::function<bool()> isActionTriggerable;

  void Open(eMTFPlayerRole role);
  void Open() override { Open(eMTFPlayerRole::RoleUnassign); }
  void InteractTrigger();
  void ResetInteract();

 protected:
  void Update() override;

 private:
  static lv::engine::Task<void> Trigger(lv::engine::Ref<MTFCharacterInteractionPanel> self);
};

class MTFSkillControlSlot final : public lv::engine::Cloneable<MTFSkillControlSlot> {
 public:
  static constexpr const char* GraphicSkillImagePath = "Partygames/MTF/Sprite/UI/Singles/";
  lv::engine::Ref<lv::engine::ui::Button> useButton;
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  lv::engine::Ref<lv::engine::GameObject> interactableMask;
  lv::engine::Ref<lv::engine::ui::Text> textCount;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  std::string skillId;
  std::function<void(MTFSkillControlSlot&)> onTrigger;
  // Whether the local player's skill of this id is ready.
  std::function<bool(const std::string&)> isReady;

  void Initialize(std::function<void(MTFSkillControlSlot&)> trigger);
  void SetDispaly(const MTFPlayerSkillInfo* info);
  void SetInterctable(bool interactable);
  void OnTrigger();
};

class MTFCharacterSkillControlPanel final : public lv::engine::Cloneable<MTFCharacterSkillControlPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::GraphicRaycaster> graphicRaycaster;
  std::vector<lv::engine::Ref<MTFSkillControlSlot>> skillControlSlots;
  // The local character's skill request; completes when answered or given up.
  std::function<lv::engine::Task<void>(std::string)> requestUseSkill;

  void Initialize();
  void SetDisplay(const MTFPlayerRuntimeInfo& info);
  void UpdateDisplay(const MTFPlayerRuntimeInfo& info);
  void SetInteractableSkillSlot(const std::string& skillId, bool interactable);
  void OnTrigger(MTFSkillControlSlot& slot);
  bool IsWaiting() const { return waiting_; }

 private:
  static lv::engine::Task<void> Use(lv::engine::Ref<MTFCharacterSkillControlPanel> self, std::string skillId);
  bool waiting_ = false;
};

class MTFShowRolePanel final : public lv::engine::Cloneable<MTFShowRolePanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> roleText;
  lv::engine::Color hiderColor{0, 0.7f, 0, 1};
  void SetDisplay(const MTFPlayerRuntimeInfo& localPlayerInfo, float duration);
};

class MTFParsePresnetPanel final : public lv::engine::Cloneable<MTFParsePresnetPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Text> textDescription;
  void SetTitle(const std::string& title, const std::string& description, float duration);
};

class MTFMatchRoundPresentPanel final : public lv::engine::Cloneable<MTFMatchRoundPresentPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  void SetTitle(std::int32_t round, std::int32_t match, float duration);
};

// Round title "{0}{1} {2}{3}": the "match" text, match + 1, the "round" text, round + 1.
std::string MTFRoundTitle(std::int32_t round, std::int32_t match);

class MTFAnnouncementSlot final : public lv::engine::Cloneable<MTFAnnouncementSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  float m_lifeTime = 0;
  std::function<void(MTFAnnouncementSlot&)> m_onDispeared;
  static MTFAnnouncementSlot* Build(lv::engine::Transform* parent);
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
  void Update() override;
};

class MTFAnnouncementPanel final : public lv::engine::Cloneable<MTFAnnouncementPanel> {
 public:
  static constexpr float kLifeTime = 3.0f;
  lv::engine::Ref<lv::engine::Transform> contain;
  lv::engine::Ref<MTFAnnouncementSlot> slotPrefab;
  std::vector<lv::engine::Ref<MTFAnnouncementSlot>> m_createdSlot;
  void Push(const std::string& title, float lifeTime = kLifeTime);
  void ClearAll();
  // The lines shown now, oldest first.
  std::vector<std::string> Lines() const;

 private:
  void Remove(MTFAnnouncementSlot& slot);
};

class MTFDeadAlertPanel final : public lv::engine::Cloneable<MTFDeadAlertPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textAlert;
  void Open() override;
};

class MTFLoadingPanel final : public lv::engine::Cloneable<MTFLoadingPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> TextTitle;
};

// A cover saying the hiders are still hiding; the game's own flow does not open it.
class MTFWaitForPlayerHidePanel final : public lv::engine::Cloneable<MTFWaitForPlayerHidePanel, MTFPanel> {
 public:
  static constexpr const char* kTitle = "Wait for player hide";
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  void Open() override;
};

class MTFOptionPanel final : public lv::engine::Cloneable<MTFOptionPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  lv::engine::Ref<lv::engine::ui::Text> quitText;
  lv::engine::Ref<lv::engine::ui::Button> resumeButton;
  lv::engine::Ref<lv::engine::ui::Text> resumeText;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  std::function<void()> onLeave;
  void Initialize();
  void Leave();
};

class MTFGamePlayMenuSelectionPanel final : public lv::engine::Cloneable<MTFGamePlayMenuSelectionPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> optionButton;
  lv::engine::Ref<MTFOptionPanel> optionPanel;
  void Initialize();
};

// ---- the manager

class MTFUIManager final : public lv::engine::Cloneable<MTFUIManager> {
 public:
  lv::engine::Ref<MTFGameRoot> root;
  lv::engine::Ref<lv::engine::ui::Canvas> inGameOnlyCanvas;
  lv::engine::Ref<MTFCharacterInteractionPanel> characterInteractionPanel;
  lv::engine::Ref<MTFCharacterSkillControlPanel> characterSkillControlPanel;
  lv::engine::Ref<MTFGamePlayMenuSelectionPanel> gamePlayMenuSelectionPanel;
  lv::engine::Ref<MTFPlayerRankingPanel> playerRankingPanel;
  lv::engine::Ref<MTFPlayerProfilePanel> playerProfilePanel;
  lv::engine::Ref<MTFMatchInfoPanel> matchInfoPanel;
  lv::engine::Ref<MTFParsePresnetPanel> parsePresentPanel;
  lv::engine::Ref<MTFMatchRoundPresentPanel> matchRoundPresentPanel;
  lv::engine::Ref<MTFAnnouncementPanel> announcementPanel;
  lv::engine::Ref<MTFShowRolePanel> showRolePanel;
  lv::engine::Ref<MTFDeadAlertPanel> deadAlartPanel;
  lv::engine::Ref<MTFOptionPanel> optionPanel;
  lv::engine::Ref<MTFPlayerOutPanel> playerOutPanel;
  lv::engine::Ref<MTFLoadingPanel> loadingPanel;
  lv::engine::Ref<MTFWaitForPlayerHidePanel> waitForPlayerHidePanel;
  lv::engine::Ref<MTFRewardView> rewardView;

  // The canvas and its panels under the parent (the game scene's root object).
  static MTFUIManager* Build(lv::engine::Transform* parent, MTFGameRoot* root);
  // The manager under the root's object, or none.
  static MTFUIManager* Of(const MTFGameRoot& root);

  void Initialize();
  void ClearAll();
  void CloseAllPlayPanel();
  void HideAll();
  void ShowAll();
  // The canvases of the interaction, skill and menu panels on or off (the world chat over the game).
  void SetActivePlayCanvases(bool active);
  bool PlayCanvasesActive() const { return playCanvasesActive_; }
  // What the screen shows, for the pictures: "Lobby", "Play", "Option", "Rewards" or empty.
  std::string ShownScreen() const;
  // The panels and what they show, one line each ("Ranking: 1st Ann 3, ..."), for the text client.
  std::vector<std::string> DescribePanels() const;
  // Applies what changed in the game since the last call.
  void Follow();

 protected:
  void Update() override { Follow(); }

 private:
  MTFListSource Source() const;
  void OnPhase(eMTFParseStateType parse, std::int32_t match, std::int32_t round, const MTFPlayerRuntimeInfo* local);
  void OnRoles(const std::vector<MTFPlayerRuntimeInfo>& infos);
  bool initialized_ = false;
  // What Follow applied last.
  std::optional<eMTFMainStateType> shownState_;
  std::optional<std::tuple<eMTFParseStateType, std::int32_t, std::int32_t>> shownParse_;
  std::map<std::string, MTFPlayerRuntimeInfo> shownInfos_;
  std::map<std::string, bool> shownAlive_;
  bool chatShown_ = false;
  bool playCanvasesActive_ = true;
};

}  // namespace Lumaville
