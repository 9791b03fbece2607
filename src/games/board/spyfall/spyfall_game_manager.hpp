#pragma once
// SpyfallGameManagerBase: Spyfall over the board-game frame, the game loop both modes share: the
// lobby (the host's player records, readiness, the start rule and countdown), the round's phases
// driven by the host with the same countdown armed on every client (the continue action queued on
// the others, so a new host carries on), the peer messages, the chat, departures (a leaving host is
// replaced by the one the world names) and the end of a game back to the lobby. What a player sees
// of it is kept in a journal of lines. Its sources: spyfall_game_manager.cpp (the lobby, the start,
// the countdowns, the end, departures and chat), spyfall_game_round.cpp (the round's phases) and
// spyfall_game_receive.cpp (the peer messages' handlers). Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "engine/math.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_messager.hpp"
#include "games/board/spyfall/spyfall_word_container.hpp"

namespace Lumaville {

enum class GameStartCountdownCommand : std::int32_t { None = 0, Start = 1, Restart = 2, Stop = 3 };

struct SpyfallConfigure {
  static constexpr std::int32_t MinPlayerRequest = 4;
  static constexpr std::int32_t SmallPartySize = BoardGameProtocol::kSmallPartySize;
  static constexpr std::int32_t MinSpy = BoardGameProtocol::kMinSpy;
  static constexpr std::int32_t MaxSpy = BoardGameProtocol::kMaxSpy;
  static constexpr std::int32_t SpyAnswerCount = 8;
  static constexpr float InitKeywordDuration = 5.f;
  static constexpr float HintKeywordDuration = 25.f;
  static constexpr float HintKeywordResultDuration = 15.f;
  static constexpr float VoteDuration = 15.f;
  static constexpr float VoteResultNoOutcastDuration = 7.f;
  static constexpr float VoteResultHasOutcastDuration = 7.f;
  static constexpr float OutcastResultDuration = 8.f;
  static constexpr float SpyAnswerDuration = 30.f;
  static constexpr float SpyAnswerResultDuration = 8.f;
  static constexpr float EndGameDuration = 5.f;
  static constexpr float ShowSelectAnswerDuration = 5.f;
  static constexpr float ShowDisconnectedOutcastBeforEndDuration = 3.f;
  static constexpr float StartGameCountdownDuration = 5.f;
  static constexpr float WaitForVoiceHintStep = 10.f;
  static constexpr float WaitForPanelTransition = 3.f;
  static constexpr std::int32_t DelayShowVoteCountDuration = 500;
  static constexpr std::int32_t ShowVoteCountDuration = 500;
};

// The length a showing phase (a result, a reveal, the start or end countdown) lasts at that pace:
// the pace's share of it for a pace above 0 up to 1, else the whole length.
float SpyfallShowingSeconds(float seconds, float pace);
// The pace of the server's configuration document: its partyGame.spyfallShowingPace, 0 without one.
float SpyfallShowingPaceOf(const std::string& configuration);

class SpyfallLobbyPanel;
class SpyfallMainPanel;
class SpyfallPlayerPanel;
class SpyfallResultPanel;
class SpyfallSpyAnswerResultPanel;

class SpyfallGameManagerBase : public BoardGameExternalManagerBase, public ISpyfallManager {
 public:
  // The scene's Spyfall lobby panel, or none.
  static SpyfallLobbyPanel* LobbyPanel();
  static SpyfallMainPanel* MainPanel();
  static SpyfallResultPanel* ResultPanel();
  // The main panel's player cards, or none.
  static SpyfallPlayerPanel* Cards();
  StateManager<SpyfallGameState> gameLogicState{true};
  SpyfallWordContainer wordCotnainer;
  std::map<std::string, SpyfallPlayerInfo> playerInfosDict;
  std::map<std::string, std::string> playerHintedKeyword;
  std::vector<std::string> sortingPlayerList;
  std::vector<std::string> spyAnswerGroup;
  std::vector<std::string> disconnectedPresentTemp;
  std::vector<std::string> outcastRevealTemp;
  std::map<std::string, std::string> spyAnswerSelected;
  StatementExecutor phaseExecutor;
  std::string catagory, villagerWord, spyWord, localPlayerRoleKeyword, outcastVotedPlayerId;
  bool isPlaying = false;
  bool isEndLoop = false;
  std::int32_t totalSpyCount = BoardGameProtocol::kMinSpy;
  std::int32_t totalGlobalVoteCount = 0;
  SpyfallPlayerRole winnerRole = SpyfallPlayerRole::villager;
  CountDown phaseTimer;
  CountDown gameResultCountdown;
  CountDown gameStartCountdown;

  SpyfallPlayerInfo* LocalPlayerInfo();
  SpyfallPlayerInfo* PlayerInfo(const std::string& userId);

  // ---- the frame's steps
  void OnJoinMatchSuccess() override;
  void InitializeEnter() override;
  void LobbyEnter() override;
  void GamePlayEnter() override;
  void GameEndEnter() override;
  void StartGame() override;
  void EndGame() override;
  void OnOtherPlayerJoined(const Presences& presences) override;
  void OnOtherPlayerLeave(const std::vector<std::string>& userIds) override;
  void FrameUpdate() override;

  // ---- the lobby
  bool IsCanStart();
  void SetHostReadyStatus(bool isReady);
  // The local player's ready button.
  lv::engine::Task<void> OnReadyChange(bool isReady);

  // ---- the player's actions
  lv::engine::Task<void> OnSendHintKeyWord(std::string hint);
  lv::engine::Task<void> OnVotedPlayer(std::string targetPlayerId);
  lv::engine::Task<void> OnSpySelectChoice(std::string word);
  lv::engine::Task<void> OnSubmitChatMessage(std::string message);

  // ---- the rules
  std::int32_t GetAlivePlayerCount() const;
  std::string GetHighestVotePlayer() const;
  std::vector<std::string> GetMatchesVotePlayers() const;
  bool CheckEndLoopAndUpdateWinnerRole();
  bool IsLastedVoteOutcastIsSpy() const;
  bool IsSpyAnswerIsCorrect() const;
  std::string GetLocalRoleKeyword();
  bool IsLocalOutcast();
  SpyfallGameState Phase() const { return gameLogicState.Current(); }

  // ---- what the player has seen: the lines and how many games have ended here
  const std::vector<std::string>& Journal() const { return journal_; }
  std::int32_t EndedGames() const { return endedGames_; }
  // The games ended when the local player last readied: a later end is the end of his game.
  std::int32_t EndedGamesAtReady() const { return endedGamesAtReady_; }
  bool GameOverForReadyPlayer() const {
    return endedGames_ > endedGamesAtReady_ && State.Current() != BoardGameState::GamePlay;
  }
  // How far the journal has been shown and waited on.
  std::size_t journalShown = 0;
  std::size_t journalAwaited = 0;
  // The local player has sent a hint this round, has voted this vote, has chosen an answer.
  bool HintedThisRound() const { return hinted_; }
  bool VotedThisVote() const { return voted_; }

  // ---- the receive handlers
  bool IsCurrentHost(const std::string& userId) const override { return !userId.empty() && userId == HostId(); }
  void OnReceiveRequestUpdateLobbyDataOnPlayerJoined() override;
  void OnReceiveStartGameCountdownCommnad(const SpyfallMessageData& data) override;
  void OnReceiveUpdateLobbyData(const SpyfallMessageData& data) override;
  void OnReceiveReadyStatus(const std::string& receiveUserId, const SpyfallMessageData& data) override;
  void OnReceiveRequestGameStatus(const std::string& receiveUserId) override;
  void OnReceiveSetGameStatus(const SpyfallMessageData& data) override;
  void OnReceiveStartGame() override;
  void OnReceiveEnterInitRole(const SpyfallMessageData& data) override;
  void OnReceiveEnterInitKeyword(const SpyfallMessageData& data) override;
  void OnReceiveEnterHintKeyword() override;
  void OnReceiveEnterHintKeywordResult() override;
  void OnReceiveEnterVote() override;
  void OnReceiveEnterVoteResult(const SpyfallMessageData& data) override;
  void OnReceiveEnterOutcastResult(const SpyfallMessageData& data) override;
  void OnReceiveEnterSpyAnswer(const SpyfallMessageData& data) override;
  void OnReceiveEnterSpyAnswerResult(const SpyfallMessageData& data) override;
  void OnReceiveEnterEndGameAndWinnerRole(const SpyfallMessageData& data) override;
  void OnReceiveHint(const std::string& senderUserId, const SpyfallMessageData& data) override;
  void OnReceiveVote(const std::string& senderUserId, const SpyfallMessageData& data) override;
  void OnReceiveSpySelectAnswer(const std::string& userId, const SpyfallMessageData& data) override;
  void OnReceiveActiveVoiceHintStep(const SpyfallMessageData&) override {}
  void OnReceiveStopVoiceHintStep(const SpyfallMessageData&) override {}
  void OnReceiveFinishVoiceHint() override {}
  void OnReceiveChatMessage(const std::string& userId, const SpyfallMessageData& data) override;
  void OnReceiveEndGameOnPlayerDisconnected() override;

 protected:
  // The entry and exit steps of every phase of the round.
  void RegisterPhases();
  // ---- the round's phases
  virtual lv::engine::Task<void> InitKeywordEnter();
  virtual void InitKeywordExit();
  virtual lv::engine::Task<void> HintKeywordEnter();
  virtual void HintKeywordExit();
  virtual lv::engine::Task<void> HintKeywordResultEnter();
  virtual void ExecuteHostContinusePhase();
  virtual void OnEndGameWithPlayerDisconnected();
  virtual void OnPlayerUnexpectedOutcasted(const std::string& userId);

  // The peer message of that kind, to target ("" for every player).
  lv::engine::Task<void> Send(SpyfallClientMessage kind, SpyfallMessageData data, std::string target = {});
  void ChangeStateWidthCountdown(SpyfallGameState state, float duration);
  // A showing phase's length at the pace the server's configuration gives.
  float Showing(float seconds) const;
  void OnHostChangeStateCountdownComplete(SpyfallGameState state);
  void ClearStateCountdown();
  void SetPlayerOutcasted(const std::string& userId);
  lv::engine::Task<void> SetRoomStatus(bool status);
  lv::engine::Task<void> RefreshLobbyState(bool resetPlayerInfo);
  void RefreshPlayerSlotUi();
  // The countdown panel shows the remaining seconds (none at 0).
  void ShowCountdown(float remaining);
  // The hint panel of the typed hint, for a player still in.
  void OpenHintPanel();
  void CloseHintPanel();
  // The waiting panel while the local player waits for the others (its title and the Spyfall text
  // of the description key), with the line "Spyfall waiting: " + the description; closed when the
  // phase ends.
  void OpenWaitingPanel(const std::string& descriptionKey);
  void CloseWaitingPanel();
  // In the lobby (the cards' refresh calls it there), while fewer players than a game needs are in
  // the match: the waiting panel says how many a game needs and how many are here
  // ("Waiting_Players"); closed once enough are.
  void RefreshLobbyWaiting();
  void Note(const std::string& line);
  // The hint's entry in the history (once a player and round).
  void AddToHistory(const std::string& userId, const std::string& hint);
  // The colour of the player's card (white without the cards).
  lv::engine::Color ColourOf(const std::string& userId);
  // The player's card of the outcast result uncovered.
  void RevealOnOutcastResult(const std::string& userId);
  // The player's name as the others see it.
  std::string NameOf(const std::string& userId);

 private:
  // The showing phases' pace from the server's configuration, read once a match is joined.
  lv::engine::Task<void> ReadShowingPace();
  lv::engine::Task<void> CheckMatchAvaiableOnRealtime();
  lv::engine::Task<bool> CheckAndPrepearedMatchToPlay();
  lv::engine::Task<void> HandleOnPlayerJoined(Presences presences);
  lv::engine::Task<void> ExecuteOnPlayerJoined();
  lv::engine::Task<void> CheckStartable();
  // The host's countdown command to the others (nothing sent by anyone else); false when the manager
  // ended meanwhile.
  lv::engine::Task<bool> SendGameStartCountdownCommand(GameStartCountdownCommand command);
  // A running start countdown begins again when the lobby can still start, else stops; false when
  // the manager ended meanwhile.
  lv::engine::Task<bool> RefreshRunningStartCountdown();
  lv::engine::Task<void> StartChangeToGamePlayCountdown();
  lv::engine::Task<void> RestartChangeToGamePlayCountdown();
  lv::engine::Task<void> StopChangeToGamePlayCountdown();
  void StartPlayCountdown();
  void StopPlayCountdown();
  lv::engine::Task<void> HostCommnadStartGame();
  lv::engine::Task<void> HostInitPlayerInfo(bool autoRefresh);
  void HostAddOrRefreshPlayer(const std::string& userId, const std::string& userName, bool refresh);
  void HostRemovePlayer(const std::string& userId, bool autoRefreshUi);
  lv::engine::Task<void> HandleLeave(std::vector<std::string> userIds);
  lv::engine::Task<void> CheckHostDisconnected(std::string userId);
  lv::engine::Task<void> HandlePlayerLeaveLobbyMode(std::vector<std::string> userIds);
  void HandlePlayerLeaveGameMdoe(const std::vector<std::string>& userIds);
  void CheckPlayerOutcastOnDisconnect(const std::string& userId);
  lv::engine::Task<void> CheckEndGameOnPlayerDisconnected();
  lv::engine::Task<void> OnCommnadEndGame();

  lv::engine::Task<void> InitRoleEnter();
  lv::engine::Task<void> VoteEnter();
  void VoteExit();
  lv::engine::Task<void> VoteResultEnter();
  void VoteResultExit();
  lv::engine::Task<void> OutcastResultEnter();
  lv::engine::Task<void> SpyAnswerEnter();
  lv::engine::Task<void> SpyAnswerResultEnter();
  void GeneratePlayersRole();
  void DrawKeywords();
  void CountVote(const std::string& voterId, const std::string& targetId);
  // A vote from and for players still in: counted in the vote, and on the host also while the vote
  // result shows (see RecountLateVote).
  void TakeVote(const std::string& voterId, const std::string& targetId);
  // Still in for a vote: a player of the game not out, or the one this result is about to put out.
  bool InForVote(const std::string& userId);
  // A vote the world relayed before the host's result reached it is in the world's count: the host
  // counts it too and, when the leader changes, announces the result again (the world dropped the
  // one that differed from its count).
  void RecountLateVote(const std::string& voterId, const std::string& targetId);
  lv::engine::Task<void> SendVoteResult();
  lv::engine::Task<void> ShowVoteResult(std::int32_t showing);
  lv::engine::Task<void> ReannounceVoteResult();
  void CheckAllPlayeVoted();
  void AddAndCheckAllSpySelectedWord(const std::string& userId, const std::string& word);
  // One card of the answer result: the player, his colour, the answer and whether it is right.
  void AddSpyAnswer(SpyfallSpyAnswerResultPanel* panel, const std::string& playerId, const std::string& answer);
  void AddChatMessageElement(const std::string& userId, const std::string& message);
  void SetStateDisplay(const std::string& text);

  lv::engine::Task<void> SendUpdateLobbyData();

  std::vector<std::string> journal_;
  std::int32_t endedGames_ = 0;
  std::int32_t endedGamesAtReady_ = 0;
  std::map<std::string, std::string> votedBy_;
  bool hinted_ = false;
  bool voted_ = false;
  bool spyAnswered_ = false;
  bool noDealableLogged_ = false;
  // Which showing of the vote result runs (a recount starts another), and whom it put out.
  std::int32_t voteResultShown_ = 0;
  float showingPace_ = 0;
  std::string revealedOutcast_;
};

}  // namespace Lumaville
