#pragma once
// RuDiruDivove's panels on screen. MTFUIManager holds the game scene's canvas with the lobby (the
// party games' lobby view: room line, rows, Leave, Ready or Start), the panels of play
// (interaction button, skill slots, role reveal, phase and round titles, announcements, dead
// alert, menu and option panel, loading cover) and the player lists (the ranking that slides in
// from the edge, the local player's profile tile, the match and round indicators, the list of the
// hiders found or alive at a round's end), all built from one player tile. Panels open and close
// through the UI animation kit. The manager follows the game each frame (Follow): what changed in
// the main state, the phase, the records and the characters since the last frame is applied to the
// panels, so the game's own code never waits on a panel. Main thread only.
// Each panel is in its own header of this folder; MTFTemplates names the game's UI templates.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class MTFAnnouncementPanel;
class MTFAnnouncementSlot;
class MTFCharacterInteractionPanel;
class MTFCharacterSkillControlPanel;
class MTFDeadAlertPanel;
class MTFGamePlayMenuSelectionPanel;
class MTFGameRoot;
class MTFLoadingPanel;
class MTFMatchInfoPanel;
class MTFMatchRoundPresentPanel;
class MTFOptionPanel;
class MTFParsePresnetPanel;
class MTFPlayerDisplaySlot;
class MTFPlayerOutPanel;
class MTFPlayerProfilePanel;
class MTFPlayerRankingPanel;
class MTFPlayerRankingSlot;
class MTFRewardView;
class MTFShowRolePanel;
class MTFWaitForPlayerHidePanel;
class PartyGameLobbyView;
struct MTFListSource;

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

// ---- the manager

class MTFUIManager final : public lv::engine::Cloneable<MTFUIManager> {
 public:
  // The lobby's rows where the room's limit is not known yet: the most players a room takes.
  static constexpr std::size_t kLobbyRows = 20;

  lv::engine::Ref<MTFGameRoot> root;
  // The lobby on screen over the root's lobby, open while the game is in its lobby state.
  lv::engine::Ref<PartyGameLobbyView> lobbyView;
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
