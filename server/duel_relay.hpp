#pragma once
// The rock-paper-scissors duel's rules over a town match's client-to-client messages. The world
// sees every such message of a segment match and passes most of them as they are; the duel's pass
// only as its rules allow:
//   - an invitation (21, State "rps") goes to its Value1 alone, when Value2 is its sender and
//     Value3 the sender's shown name, and is kept as a challenge for 30 s;
//   - an acceptance (22, State "rps") goes to its Value1 alone, when Value2 is its sender and a
//     challenge from Value1 to the sender is pending, and pairs the two;
//   - a refusal (20) or a withdrawal (28) of the duel's feature ends the challenge and passes on;
//   - an answer (23, State "showAnswer") is taken only between a pair, with Value3 its sender,
//     Value2 the partner and Value1 rock, paper or scissors, once per player and duel; it is held
//     until the partner's answer and then both are delivered. A held answer is dropped after 12 s
//     or when the partner leaves.
// A duel message that breaks a rule is dropped with a log line. The relay counts time in its
// match's ticks. One relay per match; its calls come one at a time (the realtime lock).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/realtime.hpp"

namespace Lumaville::Server {

class DuelRelay {
 public:
  // The milliseconds of one tick of the match that owns the relay.
  static constexpr std::int64_t kTickMs = 500;

  // The shown name of a player, to check an invitation's Value3 against.
  using NameOf = std::function<std::string(const std::string& userId)>;

  struct Delivery {
    std::int64_t opCode = 0;
    std::string state;
    lv::services::gameserver::UserPresence sender;
    std::vector<lv::services::gameserver::UserPresence> to;  // empty: every presence
  };

  // Whether the relay has rules for messages of this code (the others pass untouched).
  static bool IsDuelCode(std::int64_t opCode);

  // The messages to send now for one message of the sender to the presences it named (empty:
  // every presence); `present` is the match's presences.
  std::vector<Delivery> Relay(const lv::services::gameserver::UserPresence& sender, std::int64_t opCode,
                              const std::string& state,
                              const std::vector<lv::services::gameserver::UserPresence>& named,
                              const std::vector<lv::services::gameserver::UserPresence>& present, const NameOf& nameOf);
  // One elapsed tick: challenges, pairs and held answers out of time end.
  void Tick();
  // A player left the match: its challenges and duel end, the partner's held answer is dropped.
  void Left(const std::string& userId);

  bool HasChallenge(const std::string& inviter, const std::string& invitee) const;
  bool HasPair(const std::string& a, const std::string& b) const;
  std::size_t HeldAnswers() const;

 private:
  struct Challenge {
    std::string inviter;
    std::string invitee;
    std::int64_t ticksLeft = 0;
  };
  struct Held {
    Delivery message;
    std::int64_t ticksLeft = 0;
  };
  struct Pair {
    std::string a;
    std::string b;
    std::int64_t ticksLeft = 0;
    std::optional<Held> heldOfA;
    std::optional<Held> heldOfB;
    bool answeredA = false;
    bool answeredB = false;
  };

  Pair* FindPair(const std::string& a, const std::string& b);
  void EndChallenges(const std::function<bool(const Challenge&)>& which);
  void EndPairsOf(const std::string& userId);

  std::vector<Challenge> challenges_;
  std::vector<Pair> pairs_;
};

}  // namespace Lumaville::Server
