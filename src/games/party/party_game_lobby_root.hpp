#pragma once
// PartyGameLobbyRoot: the root the two party-game scenes hold until their games land: the frame's
// join (with the availability check), a lobby of the frame's panel in which the players mark
// themselves ready and the host starts, the lobby's pushes and refusals, and every way back to the
// own room (the player's leave, the host gone, a refused or unavailable match). A started game
// shows its playing state; what the game itself would do from there is not here.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "games/party/external_game_root.hpp"
#include "games/party/party_game_hall_of_frame.hpp"
#include "games/party/party_game_lobby_panel.hpp"

namespace Lumaville {

class PartyGameLobbyRoot;
class PartyGamePopupPanel;
class SettingLobbyPanel;
class VoiceChatGUIController;

class PartyGameLobbyManager final : public lv::engine::Cloneable<PartyGameLobbyManager, ExternalGameManager> {
 public:
  lv::engine::Ref<PartyGameLobbyRoot> root;
  void OnJoinMatchSuccess(const std::string& matchId) override;
  void OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) override;
  void OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) override;
};

class PartyGameFrameLobbyPanel final : public lv::engine::Cloneable<PartyGameFrameLobbyPanel, PartyGameLobbyPanel> {
 public:
  lv::engine::Ref<PartyGameLobbyRoot> root;
  const PartyGameMatchData& GetMatchData() override;
  bool IsLocalIsHost() override;
  std::int32_t PlayerRequirmenetCount() override;
  std::int32_t MaxPlayerCount() override;
  std::string TicketId() override;
  bool IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) override;
  void OnLeaveTrigger() override;
  // The host of a VuduvAdido room opens the room's settings.
  void OnSettingTrigger() override;
  // The host's start: everybody ready ("Player_Is_Not_Ready_Yet"), then a free play or a ticket
  // ("Ticket_Not_Enough"; a locked ticket shows only its own popup).
  void OnRequestStartGame() override;
};

class PartyGameLobbyRoot : public lv::engine::Cloneable<PartyGameLobbyRoot, ExternalGameRoot>,
                                 public IExternalMessageReceiverServerPush,
                                 public IExternalMessageReceiverServerResponse {
 public:
  using State = PartyGame::Definition::PartyGameMainState;

  // The running lobby root, or none.
  static PartyGameLobbyRoot* Current();
  // Gives a root of a game's own (on its object) the frame's manager, lobby, hall of fame, voice
  // switches and settings.
  static void AddLobbyParts(PartyGameLobbyRoot* root, ePartyGame game);

  ePartyGame game = ePartyGame::All;
  lv::engine::Ref<PartyGameLobbyManager> manager;
  lv::engine::Ref<PartyGameFrameLobbyPanel> lobby;
  lv::engine::Ref<PartyGameHallOfFrame> hallOfFame;
  // The host's settings of a VuduvAdido room (none in RuDiruDivove) and the voice switches.
  lv::engine::Ref<SettingLobbyPanel> settings;
  lv::engine::Ref<VoiceChatGUIController> voice;
  // The scene's alerts in the party-game table's words.
  lv::engine::Ref<PartyGamePopupPanel> popup;
  // The leaderboard of the game's hall of fame: "rank0026" VuduvAdido, "rank0038" RuDiruDivove.
  std::string_view HallOfFameBoard() const { return game == ePartyGame::hideandseek ? "rank0038" : "rank0026"; }

  ExternalGameManager* GetExternalGameManager() override { return manager.Get(); }
  IExternalMessageReceiverServerPush* ExternalMessageServerPush() override { return this; }
  IExternalMessageReceiverServerResponse* ExternalMessageServerResponse() override { return this; }

  // The manager's set-up, the hall of fame, the availability check (an unavailable match goes home after its alert),
  // then the join.
  lv::engine::Task<void> PrepareForJoin() override;

  void OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) override;
  void OnServerResponse(std::int64_t opCode, const std::string& response) override;
  // A refused lobby request shows the server's text in the party-game table's words; other errors
  // take the generic popup.
  bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) override;

  State CurrentState() const { return state_; }
  // The lobby as a player sees it: "Party lobby: Room-(2/4): Albina (Host), Bruno (Ready)".
  std::string Describe();

  // The host's actions: the room's settings with a password ("" opens the room), the start.
  void EditPassword(std::string password);
  virtual void RequestStart();
  // The player leaves for the own room; the host's leave ends the match for everybody.
  void Leave();

  // The manager's calls.
  void OnJoined();
  void OnPlayersJoined(const std::map<std::string, std::string>& players);
  void OnPlayersLeft(const std::vector<std::string>& userIds);

 protected:
  ePartyGame PartyGameType() const override { return game; }
  void OnDestroy() override;

  // The message's alert, then home.
  void ShowThenLeave(const std::string& message, bool joined);

 private:
  void ApplyReadyMap(const std::string& payload);

  State state_ = State::Init;
  // The last ready map that came before the join had finished.
  std::optional<std::string> pendingReadyMap_;
  bool leaving_ = false;
};

}  // namespace Lumaville
