#pragma once
// BoardGameMatchController: takes the player from the town into a board-game match: it finds an
// open match of the game's type among the server's authoritative matches or has the server make
// one, sets it as the match to join, and keeps the match's host as the world names it (the 605 push
// and the answer to a 606 query). The composition root owns the one controller and hands it the
// server messages the dispatch does not keep.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/board_game_records.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "services/gameserver/realtime.hpp"

namespace Lumaville {

// The search's result: the chosen match id, empty when nothing was found.
struct AvaiableMatch {
  std::string id;
};

class BoardGameMatchController final : public IServerMessagePassOn {
 public:
  static constexpr std::string_view DefaultScenePath = "BoardGame/";
  // A searching player joins only a match of at most this many players.
  static constexpr std::int32_t kMostPlayersFound = 7;
  // A host query waits this long for its answer.
  static constexpr std::int64_t kHostWaitMs = 10'000;

  // What the controller asks of the match layer; the composition root fills them.
  struct Ports {
    std::function<lv::engine::Task<std::optional<lv::services::gameserver::IApiMatchList>>(std::int32_t, std::int32_t)>
        listMatches;
    std::function<lv::engine::Task<std::optional<std::string>>(BoardGameType)> createMatch;
    std::function<void(const std::string&)> setTargetMatch;
    // Sends a client request of that code with no body to the current match.
    std::function<lv::engine::Task<bool>(std::int64_t code)> sendRequest;
    std::function<std::string()> localUserId;
  };

  explicit BoardGameMatchController(Ports ports) : ports_(std::move(ports)) {}

  // The scene key of the game: "BoardGame/" + the type's member name.
  static std::string SceneKey(BoardGameType type);
  // The first listed match a player of that game may join: a "board_game" match labelled
  // {"gameId":"boardgame","metadata":{"GameType":type},"isPlaying":false} of at most seven players,
  // in the listing's order.
  static AvaiableMatch FindAvailableMatch(const lv::services::gameserver::IApiMatchList& list, BoardGameType type);
  // Whether the listing marks that board-game match as playing.
  static bool IsMatchPlaying(const lv::services::gameserver::IApiMatchList& list, const std::string& matchId);

  lv::engine::Task<AvaiableMatch> CheckAvaliableMatchs(BoardGameType gameType);
  // Finds or makes a match and sets it as the match to join; false when there is none.
  lv::engine::Task<bool> CheckAndPrepareMatch(BoardGameType gameType);
  // Always makes a new match and sets it as the match to join.
  lv::engine::Task<bool> CreateSelftMatch(BoardGameType gameType);
  lv::engine::Task<bool> GetCurrentMatchStatus(BoardGameType gameType);
  // Asks the world for the host and waits for the answer, at most kHostWaitMs: true when it came.
  // A later call ends an earlier wait cancelled.
  lv::engine::Task<bool> UpdateHost();
  void CompleteUpdateHostTask();
  // The match and host forgotten (the quit's first step).
  void Clear();

  // Enters a board game: the town match left, a match of the type found or made, the game's scene
  // loaded (its manager joins the match), the HUD hidden. False on the way home of a failure
  // ("Can't create or join match" logged, or the scene's load failed).
  lv::engine::Task<bool> Play(BoardGameType gameType);
  // Leaves the board game: the match left, the scene unloaded, the HUD back, the own room travelled
  // to; the collection opens and onFinish runs once the travel ends. Completes once the travel
  // has started.
  lv::engine::Task<void> Quit(BoardGameType gameType, std::function<void()> onFinish);

  void OnServerResponse(std::int64_t code, const std::string& response) override;
  void OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) override;

  const std::string& MatchId() const { return matchId_; }
  const std::string& HostId() const { return hostId_; }
  bool IsHost() const { return isHost_; }

 private:
  lv::engine::Task<bool> PrepareCreated(BoardGameType gameType);
  void SetHost(std::string hostId);

  Ports ports_;
  std::string matchId_;
  std::string hostId_;
  bool isHost_ = false;
  // The pending host wait (completed true by an answer, false by its time limit) and its timer.
  std::optional<lv::engine::CompletionSource<bool>> hostWait_;
  std::optional<lv::engine::CancellationTokenSource> hostTimer_;
};

// The match layer's way to the running main scene's board-game controller (it keeps no state).
class BoardGamePassOn final : public IServerMessagePassOn {
 public:
  void OnServerResponse(std::int64_t code, const std::string& response) override;
  void OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) override;
};

}  // namespace Lumaville
