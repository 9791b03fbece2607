#pragma once
// PrivateGameBoardPanel: the navigator's party-game board (node PrivateGameBoard). It lists the open
// matches of the chosen game (all, VuduvAdido or RuDiruDivove) as match boxes, shows the selected
// match's details, the free plays left today and the tickets owned, and opens the create form. Join
// reads the list again, refuses a match that is gone, full or started, asks a private room's
// password, and hands the match to the connector. The board never reads a match's password.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/labelled_widgets.hpp"
#include "games/party/party_game_match_connector.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class InputField;
}  // namespace ui
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class CreatePartyGamePanel;
class MatchBox;
class MatchInfoGUI;

class EnterPasswordPanel : public lv::engine::Cloneable<EnterPasswordPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> joinButton;
  lv::engine::Ref<lv::engine::ui::InputField> inputPassword;

  void Open();
  void Close();
  bool IsOpen() const;
  // The join button's one listener: the callback with the typed text.
  void InitInputPassword(std::function<void(const std::string&)> callback);
};

// The room search: not in service, its find button only logs "Find Party".
class FindRoomPanel : public lv::engine::Cloneable<FindRoomPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> findButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::InputField> inputPartyId;
  lv::engine::Ref<EnterPasswordPanel> enterPasswordPanel;

  void InitFindParty();
  void FindParty();
};

class PrivateGameBoardPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::GameObject> loadingRoomPanel;
  lv::engine::Ref<lv::engine::Transform> matchBoxContent;
  TMPTextElement notFoundStatusText;
  TMPTextElement headerText;
  TMPTextElement roomNameLabel;
  TMPTextElement roomOwnerLabel;
  TMPTextElement roomPlayerCountLabel;
  TMPTextElement questLabel;
  TMPTextElement statusLabel;
  TMPTextElement roomIsEmptyLabel;
  TMPTextElement ticketFreeText;
  TMPTextElement ticketPartyGameText;
  lv::engine::Ref<lv::engine::ui::Image> ticketPartyGameIcon;
  lv::engine::Ref<ButtonWidthLabel> createButton;
  lv::engine::Ref<ButtonWidthLabel> findRoomButton;
  lv::engine::Ref<ButtonWidthLabel> quickJoinButton;
  lv::engine::Ref<ButtonWidthLabel> joinButton;
  lv::engine::Ref<ButtonWidthLabel> refreshButton;
  lv::engine::Ref<lv::engine::ui::Button> buyTicketButton;
  lv::engine::Ref<DropDownWidthLabel> gameTypeOption;
  lv::engine::Ref<CreatePartyGamePanel> createRoomPanel;
  lv::engine::Ref<EnterPasswordPanel> passwordPanel;
  lv::engine::Ref<FindRoomPanel> findRoomPanel;
  lv::engine::Ref<MatchInfoGUI> matchInfoGUI;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUi;
  lv::engine::Ref<lv::engine::GameObject> avatarElement;
  lv::engine::Ref<lv::engine::GameObject> loadingAvaterPanel;

  void WhenOpen() override;
  void WhenClose() override;

  void OnSelectMatch(const PartyGameMatchData& match);
  void OnUnselectMatch();
  void SetHideSelectMatchGUIExceptMatchsId(const std::string& matchId);
  // Reads the list of the filter's game again; the list read last is the one shown.
  void Refresh();
  void OnRequestJoinMatch();
  lv::engine::Task<void> JoinMatch();
  // Re-reads the list: the selected match's fresh record, or its box removed when it is gone.
  lv::engine::Task<void> UpdateLobbyStatus();
  void EnterPassword(const std::string& password);
  void ShowAlertPopup(std::string_view key);
  void OpenCreateRoomPanel();
  void OpenFindRoomPanel();
  void QuickJoin();
  void BuyTicket();
  void UpdateTicketGUI();
  // The filter's option changed: the filter, the create form's filter, a refresh.
  void OnGameTypeChanged(int index);

  ePartyGame SelectGameType() const { return m_selectGameType; }
  const std::optional<PartyGameMatchData>& CurrentMatch() const { return m_currentMatch; }
  const std::vector<PartyGameMatchData>& MatchList() const { return m_matchList; }
  // The boxes shown, in the list's order.
  std::vector<MatchBox*> Boxes() const;
  MatchBox* BoxOf(const std::string& matchId) const;
  bool IsRefreshing() const { return refreshing_ > 0; }
  // The game id the last list read asked for.
  const std::string& LastQueriedGameId() const { return m_queryMatchRequest.gameId; }

  // The node's template (composition root).
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

  // The player's figure on the board: standing at the middle of the avatar's place, as large as this.
  static constexpr lv::engine::Vector2 kFigureSize{240, 370};

 private:
  // The figure the board shows, once the interface avatar has built it (it builds when the board's
  // copy first wakes, after the board's template took its references), made kFigureSize large.
  void FindFigure();
  static lv::engine::Task<void> RunRefresh(lv::engine::Ref<PrivateGameBoardPanel> board, std::uint64_t serial);
  static lv::engine::Task<void> RunJoin(lv::engine::Ref<PrivateGameBoardPanel> board);
  static lv::engine::Task<void> ConnectorJoin(PartyGameMatchData match, std::string password);
  lv::engine::Task<std::vector<PartyGameMatchData>> ReadList();
  lv::engine::Task<void> LoadAvatar();
  void ShowBoxes();
  void RemoveAllBox();
  MatchBox* TakeBox();
  void ReturnBox(MatchBox* box);
  void FillGameOptions();

  std::vector<std::string> m_dropdownString;
  std::vector<PartyGameMatchData> m_matchList;
  QueryMinigameMatchRequest m_queryMatchRequest;
  std::map<std::string, lv::engine::Ref<MatchBox>> m_createdMatchBox;
  std::vector<lv::engine::Ref<MatchBox>> m_shownOrder;
  std::vector<lv::engine::Ref<MatchBox>> m_freeBoxes;
  std::optional<PartyGameMatchData> m_currentMatch;
  ePartyGame m_selectGameType = ePartyGame::All;
  bool m_isMatchExpaired = false;
  std::uint64_t refreshSerial_ = 0;
  int refreshing_ = 0;
  lv::Connection playerInfoUpdated_;
};

}  // namespace Lumaville
