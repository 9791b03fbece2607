#pragma once
// MainGameMatchManager: the main scene's match module. It joins the chosen match, records it, brings
// the local character and the other players up after the join, and leaves the match again before
// the next travel; it owns the match finder, the match players and the party-game match queries,
// and holds the board-game match and the doors into the features that the main scene gives it.
// The record of the last joined match is net's one record for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/match/match_player_manager.hpp"
#include "world/match/match_records.hpp"
#include "world/match/nakama_match_connect.hpp"
#include "world/match/party_game_match_manager.hpp"
#include "base/event.hpp"
#include "core/segment_type.hpp"
#include "engine/tasks.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "town/match_doors.hpp"

namespace Lumaville {

class BoardGameMatchController;
class MainGameChatManager;

class MainGameCharacterManager;

class MainGameMatchManager {
 public:
  static constexpr std::string_view kTargetNotFound = "Target Not Found";

  // Raised after every completed join, and after every completed leave.
  static inline lv::Event<> OnJoinMatch;
  static inline lv::Event<> OnLeaveMatchSuccess;
  // The socket-level record of the last joined match (never cleared by a leave).
  static inline Match::JoinMatchData& JoinMatchData = Match::JoinedMatch::Data;

  // The match players, the party-game queries and the finder, in this order.
  MainGameMatchManager();
  ~MainGameMatchManager();
  MainGameMatchManager(const MainGameMatchManager&) = delete;
  MainGameMatchManager& operator=(const MainGameMatchManager&) = delete;

  // The module of the running main scene (the newest made), or none.
  static MainGameMatchManager* Current();
  // The game's restart: the two notifications lose their subscribers and the main game runs again.
  static void OnRestartGame();

  // Sets the match components up (with the main scene's character manager) and starts the first
  // travel, into the local player's own room; completes when that travel has finished, join included.
  lv::engine::Task<void> InitializeModule(MainGameCharacterManager& characterManager);

  // Joins TargetMatchId; false (and "Target Not Found" logged) when there is none.
  lv::engine::Task<bool> JoinMatchAsync();
  // The same with the join's metadata (a private room's password): refused by the match, it comes
  // back unjoined with the server's text.
  lv::engine::Task<MatchJoinOutcome> JoinMatchAsync(std::map<std::string, std::string> metadata);
  // After a join: the local character, then the players already in the match; raises OnJoinMatch.
  lv::engine::Task<void> OnMatchJoinedSuccess();
  // The presences of the joined match to the world's join handling.
  void UpdateUserPresence();
  // A game without a world character: only the local player's presence is recorded.
  void OnMatchJoinedWithoutCharacter();
  // Leaves the current match and cleans up; false without a match (no server call) or when the
  // leave failed (nothing cleaned).
  lv::engine::Task<bool> LeaveMatch();
  // The clean-up alone, without a server call.
  lv::engine::Task<void> OnLeaveMatch();

  // The match search of a travel (NakamaMatchConnect::GetAndCheckMatch).
  lv::engine::Task<bool> GetAndCheckMatch(SegmentType segmentType, std::string zoneId, std::int32_t currentChannel,
                                          std::string targetUserId, std::string clubId, std::string groupUId);
  // The wedding lobbies; an empty list when there are none or no answer came.
  lv::engine::Task<std::vector<WeddingMatchInfo>> QueryWeddingMatch();
  // Opens the channel popup on the location through the doors (a warning without one); onFinish
  // gets the chosen channel and map id.
  using ChannelChosen = MatchDoors::ChannelChosen;
  void GetTravelSegmentMatch(std::string locationId, ChannelChosen onFinish);

  // The doors into the features above the module, given by the main scene that makes it.
  void SetDoors(MatchDoors doors);
  // The main scene's chat module, whose channels follow every joined match (none: no channels).
  void SetChat(MainGameChatManager* chat) { chat_ = chat; }
  // The board-game match, its host and the search (src/games/board), given by the main scene that
  // makes the module, before anything reads BoardGameMatchController().
  void SetBoardGameMatch(std::shared_ptr<::Lumaville::BoardGameMatchController> boards) {
    boardGameMatchController_ = std::move(boards);
  }

  const std::string& TargetMatchId() const { return nakamaMatchConnect_.TargetMatchId; }
  void SetTargetMatchId(std::string matchId) { nakamaMatchConnect_.TargetMatchId = std::move(matchId); }

  std::string currentMatchId;

  ::Lumaville::MatchPlayerManager& MatchPlayerManager() { return matchPlayerManager_; }
  ::Lumaville::PartyGameMatchManager& PartyGameMatchManager() { return partyGameMatchManager_; }
  ::Lumaville::NakamaMatchConnect& NakamaMatchConnect() { return nakamaMatchConnect_; }
  ::Lumaville::BoardGameMatchController& BoardGameMatchController() { return *boardGameMatchController_; }

 private:
  ::Lumaville::MatchPlayerManager matchPlayerManager_;
  ::Lumaville::PartyGameMatchManager partyGameMatchManager_;
  ::Lumaville::NakamaMatchConnect nakamaMatchConnect_;
  std::shared_ptr<::Lumaville::BoardGameMatchController> boardGameMatchController_;
  std::function<void(std::string, ChannelChosen)> openChannelSelect_;
  MainGameChatManager* chat_ = nullptr;
};

}  // namespace Lumaville
