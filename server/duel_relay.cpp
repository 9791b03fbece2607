/*
 * Referees the rock-paper-scissors duel that clients play through match messages, and passes other
 * traffic on unchanged. An invitation opens a challenge, its confirmation turns the challenge into
 * a pair, and the pair's two answers are exchanged together so that neither player sees the
 * other's pick first. Relay returns the messages to deliver, in order; an empty list means the
 * message was dropped or is being held. Challenges and pairs live in two lists that Relay fills,
 * Tick ages and Left clears of a player who is gone.
 */
#include "server/duel_relay.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/duel_codes.hpp"
#include "protocol/match_codes.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The client-to-client codes the duel speaks.
constexpr std::int64_t kRejectConfirm = Code(MatchOperationCode::RejectConfirm);
constexpr std::int64_t kSendInvitation = Code(MatchOperationCode::SendInvitation);
constexpr std::int64_t kConfirmInvitation = Code(MatchOperationCode::ConfirmInvitation);
constexpr std::int64_t kRpsActionGame = Code(MatchOperationCode::RpsActionGame);
constexpr std::int64_t kRejectRequest = Code(MatchOperationCode::RejectRequest);

// Times are kept as a number of Tick calls. The division drops the remainder: 1050 ms at 100 ms a
// tick would count as 10.
constexpr std::int64_t kChallengeTicks = duel::kChallengeMs / DuelRelay::kTickMs;
constexpr std::int64_t kHeldTicks = duel::kHeldPickMs / DuelRelay::kTickMs;

// What the rules read of a message: the character it acts for and the texts of its data.
struct Read {
  std::optional<std::string> target;
  std::optional<std::string> state, value1, value2, value3;
};

// A missing or null value gives nullopt, which is not the same as an empty text. A value that is
// no text is taken as its JSON, so the number 3 reads as "3".
std::optional<std::string> TextOf(const json::object& data, std::string_view key) {
  const json::value* value = data.if_contains(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (value->is_string()) return std::string(value->as_string());
  return json::serialize(*value);
}

// Gives nullopt when the text is no JSON object or has no "data" object. Single missing values are
// no failure here; each case of Relay asks for the ones it needs.
std::optional<Read> ReadMessage(const std::string& state) {
  json::error_code error;
  const json::value root = json::parse(state, error);
  if (error || !root.is_object()) return std::nullopt;
  const json::object& body = root.as_object();
  const json::value* data = body.if_contains("data");
  if (data == nullptr || !data->is_object()) return std::nullopt;
  Read read;
  if (const json::value* target = body.if_contains("TargetToExecuteUserId"); target && target->is_string()) {
    read.target = std::string(target->as_string());
  }
  const json::object& values = data->as_object();
  read.state = TextOf(values, OperationHashKeyName(OperationHashKey::State));
  read.value1 = TextOf(values, OperationHashKeyName(OperationHashKey::Value1));
  read.value2 = TextOf(values, OperationHashKeyName(OperationHashKey::Value2));
  read.value3 = TextOf(values, OperationHashKeyName(OperationHashKey::Value3));
  return read;
}

bool IsRps(const std::optional<std::string>& state) {
  return state && ParseFeatureType(*state) == FeatureType::rps;
}

std::optional<gs::UserPresence> PresenceOf(const std::vector<gs::UserPresence>& present, const std::string& userId) {
  for (const gs::UserPresence& p : present) {
    if (p.UserId == userId) return p;
  }
  return std::nullopt;
}

void Dropped(std::int64_t opCode, const gs::UserPresence& sender, const char* why) {
  lv::engine::Debug::LogWarning("Duel message " + std::to_string(opCode) + " of " + sender.UserId + " dropped: " + why);
}

}  // namespace

bool DuelRelay::IsDuelCode(std::int64_t opCode) {
  return opCode == kRejectConfirm || opCode == kSendInvitation || opCode == kConfirmInvitation ||
         opCode == kRpsActionGame || opCode == kRejectRequest;
}

std::vector<DuelRelay::Delivery> DuelRelay::Relay(const gs::UserPresence& sender, std::int64_t opCode,
                                                  const std::string& state, const std::vector<gs::UserPresence>& named,
                                                  const std::vector<gs::UserPresence>& present, const NameOf& nameOf) {
  std::vector<Delivery> out;
  auto passAsItIs = [&] { out.push_back(Delivery{opCode, state, sender, named}); };
  auto drop = [&](const char* why) {
    Dropped(opCode, sender, why);
    return std::vector<Delivery>();
  };
  if (!IsDuelCode(opCode)) {
    passAsItIs();
    return out;
  }
  const std::optional<Read> read = ReadMessage(state);
  if (!read) {
    // Not an envelope the clients read either: nothing of the duel's, passed on as before.
    passAsItIs();
    return out;
  }
  // A message without a target, or with an empty one, counts as acting for its sender.
  if (read->target && !read->target->empty() && *read->target != sender.UserId) {
    return drop("it acts for another player's character");
  }
  switch (opCode) {
    case kSendInvitation: {
      // An invitation to another feature leaves the switch and goes on unchanged to the named
      // receivers.
      if (!IsRps(read->state)) break;
      if (!read->value1 || !read->value2 || !read->value3) return drop("a value is missing");
      if (*read->value2 != sender.UserId) return drop("Value2 is not its sender");
      // The name is compared with the one the world knows, so an invitation cannot show another
      // player's name. Without a nameOf function no duel invitation gets through.
      if (!nameOf || *read->value3 != nameOf(sender.UserId)) return drop("Value3 is not the sender's name");
      const std::optional<gs::UserPresence> invitee = PresenceOf(present, *read->value1);
      if (!invitee || invitee->UserId == sender.UserId) {
        return drop("the invited player is not in the match");
      }
      // A repeated invitation replaces the pending one and restarts its time, which keeps a single
      // challenge for each inviter and invitee. The same two may still have one in the other
      // direction.
      EndChallenges([&](const Challenge& c) { return c.inviter == sender.UserId && c.invitee == invitee->UserId; });
      challenges_.push_back(Challenge{sender.UserId, invitee->UserId, kChallengeTicks});
      // The delivery goes to the invitee alone, whatever receivers the client named.
      out.push_back(Delivery{opCode, state, sender, {*invitee}});
      return out;
    }
    case kConfirmInvitation: {
      if (!IsRps(read->state)) break;
      if (!read->value1 || !read->value2) return drop("a value is missing");
      if (*read->value2 != sender.UserId) return drop("Value2 is not its sender");
      const std::string inviter = *read->value1;
      // A confirmation counts just for a challenge that is still pending, so one that comes after
      // the time ran out, or a second one, is dropped.
      if (!HasChallenge(inviter, sender.UserId)) return drop("no challenge of Value1 is pending");
      const std::optional<gs::UserPresence> to = PresenceOf(present, inviter);
      if (!to) return drop("the inviter is not in the match");
      EndChallenges([&](const Challenge& c) { return c.inviter == inviter && c.invitee == sender.UserId; });
      // Earlier duels of both players end first, with any answer held in them. This keeps a player
      // in at most one pair. The inviter becomes a and the confirming player b, which decides
      // below whose answer fields are used.
      EndPairsOf(inviter);
      EndPairsOf(sender.UserId);
      pairs_.push_back(Pair{inviter, sender.UserId, kChallengeTicks});
      out.push_back(Delivery{opCode, state, sender, {*to}});
      return out;
    }
    case kRejectConfirm:
    case kRejectRequest: {
      if (IsRps(read->state)) {
        auto isNamed = [&](const std::string& userId) {
          // An empty receiver list stands for everyone. If A and B have both challenged C, a
          // refusal by C naming A ends A's challenge and keeps B's, while one naming nobody ends
          // both.
          return named.empty() || std::any_of(named.begin(), named.end(),
                                              [&](const gs::UserPresence& p) { return p.UserId == userId; });
        };
        // A refusal comes from the invited player, a withdrawal from the inviter.
        if (opCode == kRejectConfirm) {
          EndChallenges([&](const Challenge& c) { return c.invitee == sender.UserId && isNamed(c.inviter); });
        } else {
          EndChallenges([&](const Challenge& c) { return c.inviter == sender.UserId && isNamed(c.invitee); });
        }
      }
      // The refusal or withdrawal itself is still passed on, also when it ended no challenge.
      break;
    }
    case kRpsActionGame: {
      if (!read->state || ParseRpsState(*read->state) != RpsStateEnum::showAnswer || !read->value1 || !read->value2 ||
          !read->value3) {
        return drop("not a duel answer");
      }
      if (*read->value3 != sender.UserId) return drop("Value3 is not its sender");
      // Comparing the text with the pick's own name below also drops a spelling that parses but is
      // not that name.
      const std::optional<RpsChoice> pick = ParseRpsChoice(*read->value1);
      // Picks travel by name; none is no pick.
      if (!pick || *pick == RpsChoice::none || *read->value1 != RpsChoiceName(*pick)) return drop("Value1 is no pick");
      Pair* pair = FindPair(sender.UserId, *read->value2);
      if (pair == nullptr) return drop("no duel with Value2");
      const bool isA = pair->a == sender.UserId;
      // A reference, so that setting it marks the pair itself. The flag lets each player answer
      // once per duel; a second pick cannot replace the first.
      bool& answered = isA ? pair->answeredA : pair->answeredB;
      if (answered) return drop("the duel's answer was given");
      answered = true;
      const std::optional<gs::UserPresence> partner = PresenceOf(present, *read->value2);
      if (!partner) return drop("the partner is not in the match");
      // This is the other player's held answer: the sender being a looks at heldOfB, and b at
      // heldOfA. If it is empty, the sender's own answer is put away and nothing is delivered, so
      // the partner does not learn that pick before choosing.
      std::optional<Held>& partnersHeld = isA ? pair->heldOfB : pair->heldOfA;
      if (!partnersHeld) {
        (isA ? pair->heldOfA : pair->heldOfB) = Held{Delivery{opCode, state, sender, {*partner}}, kHeldTicks};
        return out;
      }
      // The second answer has arrived, so both go out in the same result: the new one to the
      // partner, then the held one to the sender. The held message is moved out before its pair is
      // erased and keeps its own sender.
      Delivery held = std::move(partnersHeld->message);
      held.to = {sender};
      out.push_back(Delivery{opCode, state, sender, {*partner}});
      out.push_back(std::move(held));
      // The ids are copied because pair points into pairs_, and remove_if moves elements within
      // that list while the test still needs the two ids.
      const std::string a = pair->a;
      const std::string b = pair->b;
      pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == a && p.b == b; }),
                   pairs_.end());
      return out;
    }
    default:
      break;
  }
  passAsItIs();
  return out;
}

// Must be called once every kTickMs for the times to hold. An entry that starts with 3 ticks is
// removed by the third call.
void DuelRelay::Tick() {
  for (Challenge& c : challenges_) --c.ticksLeft;
  EndChallenges([](const Challenge& c) { return c.ticksLeft <= 0; });
  for (Pair& p : pairs_) {
    --p.ticksLeft;
    for (std::optional<Held>* held : {&p.heldOfA, &p.heldOfB}) {
      // The countdown runs just while an answer is held. When it reaches zero the whole duel ends,
      // not the answer alone: the pair's ticks are set to 0 so that the erase below takes it in
      // this same call.
      if (*held && --(*held)->ticksLeft <= 0) {
        lv::engine::Debug::Log("The duel answer of " + (*held)->message.sender.UserId + " was not met in time; dropped");
        p.ticksLeft = 0;
      }
    }
  }
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.ticksLeft <= 0; }), pairs_.end());
}

// Ends the player's challenges in both directions and the duel, so an answer the partner had
// waiting there is discarded and not delivered.
void DuelRelay::Left(const std::string& userId) {
  EndChallenges([&](const Challenge& c) { return c.inviter == userId || c.invitee == userId; });
  EndPairsOf(userId);
}

bool DuelRelay::HasChallenge(const std::string& inviter, const std::string& invitee) const {
  return std::any_of(challenges_.begin(), challenges_.end(),
                     [&](const Challenge& c) { return c.inviter == inviter && c.invitee == invitee; });
}

bool DuelRelay::HasPair(const std::string& a, const std::string& b) const {
  // The order of the two ids does not matter here, unlike in HasChallenge, where inviter and
  // invitee are distinct roles.
  return std::any_of(pairs_.begin(), pairs_.end(),
                     [&](const Pair& p) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); });
}

std::size_t DuelRelay::HeldAnswers() const {
  std::size_t count = 0;
  // A pair adds at most 1, since the second answer releases the first and ends the pair.
  for (const Pair& p : pairs_) count += (p.heldOfA ? 1u : 0u) + (p.heldOfB ? 1u : 0u);
  return count;
}

// The pointer is valid until pairs_ next changes, so it must not be kept past an insertion or an
// erase.
DuelRelay::Pair* DuelRelay::FindPair(const std::string& a, const std::string& b) {
  for (Pair& p : pairs_) {
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
  }
  return nullptr;
}

void DuelRelay::EndChallenges(const std::function<bool(const Challenge&)>& which) {
  challenges_.erase(std::remove_if(challenges_.begin(), challenges_.end(), which), challenges_.end());
}

void DuelRelay::EndPairsOf(const std::string& userId) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == userId || p.b == userId; }),
               pairs_.end());
}

}  // namespace Lumaville::Server
