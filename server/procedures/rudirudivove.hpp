#pragma once
// RuDiruDivove's side of a party-game match: a game from the host's start to the return to the
// lobby, on the match's ticks. The party-game base owns the match; it hands a started game the
// game's requests, its ticks and its leavers, and takes the match back to its lobby when the game
// says it is over.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/json/value.hpp>

namespace lv::services::gameserver {
class LocalServer;
class MatchDispatcher;
struct UserPresence;
}  // namespace lv::services::gameserver

namespace Lumaville::Server {

class HideAndSeekGame {
 public:
  // The players in the order they joined; the draw of the game is seeded with `seed`.
  HideAndSeekGame(lv::services::gameserver::LocalServer& server, std::vector<std::string> players, std::uint64_t seed);
  ~HideAndSeekGame();
  HideAndSeekGame(const HideAndSeekGame&) = delete;
  HideAndSeekGame& operator=(const HideAndSeekGame&) = delete;

  // The start (617 accepted): the playing state, the init phase.
  void Start(lv::services::gameserver::MatchDispatcher& d, std::int64_t nowMs);
  // Whether the code is one of the game's requests.
  static bool IsGameRequest(std::int64_t code);
  // A request of the game from the sender; Refusal (nothing changed) when it does not count.
  void Received(lv::services::gameserver::MatchDispatcher& d, const std::string& senderId, std::int64_t code,
                const boost::json::value& payload);
  void Tick(lv::services::gameserver::MatchDispatcher& d, std::int64_t nowMs);
  // A player left the match during the game.
  void Left(lv::services::gameserver::MatchDispatcher& d, const std::string& userId);
  // True once the game's end has been shown long enough: the match is back in its lobby.
  bool BackInLobby() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Lumaville::Server
