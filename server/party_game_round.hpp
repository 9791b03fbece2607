#pragma once
// A party game's round as the party-game match runs it: made by the host's accepted start, it
// takes the players' requests while the match plays, is ticked on the match's clock and hears the
// players that leave. A round that is over hands the match back to its lobby.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/json/value.hpp>

#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

class PartyGameRound {
 public:
  virtual ~PartyGameRound() = default;
  // Sends the round's start.
  virtual void Begin(lv::services::gameserver::MatchDispatcher& d) = 0;
  // A request of a player of the round: the data of its answer (null for none); Refusal when it
  // is refused (nothing changed).
  virtual boost::json::value Received(lv::services::gameserver::MatchDispatcher& d, const std::string& senderId,
                                      std::int64_t code, const boost::json::value& payload) = 0;
  virtual void Tick(lv::services::gameserver::MatchDispatcher& d, std::int64_t nowMs) = 0;
  // The player left the match during the round.
  virtual void Left(lv::services::gameserver::MatchDispatcher& d, const std::string& userId) = 0;
  // The round ended and the match is back in its lobby.
  virtual bool Over() const = 0;
};

// The settings a VuduvAdido round starts from.
struct VuduvAdidoStart {
  std::vector<std::string> players;  // user ids in join order
  std::int64_t difficulty = 1;
  std::string ghostId;  // the match's boss ghost ("ghost_030" when none is named)
  std::uint64_t seed = 0;
  std::int64_t nowMs = 0;
};

// A VuduvAdido round from the house description and the seeded draw, not begun yet.
// std::runtime_error when the house or the game's data cannot be read.
std::unique_ptr<PartyGameRound> MakeVuduvAdidoRound(lv::services::gameserver::LocalServer& server,
                                                     const VuduvAdidoStart& start);

// A RuDiruDivove game of the players in join order, on its seeded draw, not begun yet; nowMs is the
// match's last tick time, or -1 before its first tick.
std::unique_ptr<PartyGameRound> MakeRuDiruDivoveRound(lv::services::gameserver::LocalServer& server,
                                                       std::vector<std::string> players, std::uint64_t seed,
                                                       std::int64_t nowMs);

}  // namespace Lumaville::Server
