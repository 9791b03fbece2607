#pragma once
// PartyGameMatchManager: the match module's look-up of the games that run in a match of their own:
// the open party-game matches (kept by match id for the lobby list and the external game), the
// creation of board-game matches and the server's list of matches by player count. UiMatchPanel and
// UiMatchUserPanel list the names of a match's players.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/match/match_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "data/records/board_game_records.hpp"
#include "services/gameserver/realtime.hpp"

namespace lv::engine::ui {
class Text;
}

namespace Lumaville {

// Which match the next external game scene joins, as the party-game connector set it: the match
// module keeps it so that it outlives the game scenes (the next connection overwrites it).
struct ExternalGameTarget {
  std::string matchId;
  bool IsCreator = false;
  // The typed password of a private room ("" for an open one), presented with the join.
  std::string password;
};

class PartyGameMatchManager {
 public:
  static constexpr std::string_view kMatchNotFound = "Match Not Found";

  // The open party-game matches of the request's game, in the answer's order; entries of other
  // games are left out. Without any match (or without an answer) an empty list and the table stays;
  // otherwise the table holds exactly the answer's party-game matches (a repeated match id keeps
  // its last entry, with a log line).
  lv::engine::Task<std::vector<PartyGameMatchData>> QueryPartyGameMatch(QueryMinigameMatchRequest request);
  // A board-game match of that type for the local player; none when it could not be made.
  lv::engine::Task<std::optional<std::string>> CreateBoardGameMatch(BoardGameType gameType);
  // The server's authoritative matches whose player count lies between min and max.
  lv::engine::Task<std::optional<lv::services::gameserver::IApiMatchList>> GetMatchList(std::int32_t min,
                                                                                     std::int32_t max);
  void UpdateMatch(const std::string& matchId, PartyGameMatchData data);
  const std::map<std::string, PartyGameMatchData>& MatchDataDict() const { return matchDataDict_; }
  // Adds the record of a match made here; false (nothing changed) when the id is in the table.
  bool AddMatch(const PartyGameMatchData& data) { return matchDataDict_.emplace(data.matchId, data).second; }
  ExternalGameTarget& ExternalGame() { return externalGame_; }

 private:
  ExternalGameTarget externalGame_;
  std::map<std::string, PartyGameMatchData> matchDataDict_;
};

// The names of a match's players, one a line, redrawn at most once a frame.
class UiMatchUserPanel : public lv::engine::Cloneable<UiMatchUserPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textMesh;
  std::vector<lv::services::gameserver::UserPresence> userPresences;
  bool updateUser = false;

  // Keeps the list; the panel redraws in the next frame.
  void UpdateUserPresences(std::vector<lv::services::gameserver::UserPresence> presences);

 protected:
  void Update() override;
};

class UiMatchPanel : public lv::engine::Cloneable<UiMatchPanel> {
 public:
  lv::engine::Ref<UiMatchUserPanel> userPanel;

 protected:
  // The user panel starts hidden.
  void Start() override;
};

}  // namespace Lumaville
