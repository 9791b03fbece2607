#pragma once
// The requests of players inside a segment match (map channel zone, own room, club room, marital
// house), answered by the world's match base: a registry by OpCodeConst code, as the procedures are
// by name. A request answers its response data, or refuses with a Refusal: the sender then gets a
// response with "ok" false and the refusal's code, and the state is left as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <boost/json/fwd.hpp>

#include "protocol/match_codes.hpp"

namespace lv::services::gameserver {
class LocalServer;
class MatchDispatcher;
struct UserPresence;
}  // namespace lv::services::gameserver

namespace Lumaville::Server {

class World;

// One request of a presence in a match.
struct MatchCall {
  const lv::services::gameserver::UserPresence& sender;  // the presence that sent it: the acting player
  std::int64_t code;                                      // the OpCodeConst code
  const boost::json::value& payload;                      // the request's JSON (null for none)
  lv::services::gameserver::MatchDispatcher& match;
  World& world;
  const std::string& zoneId;  // the zone the match was made for ("" when it names none)
  const std::string& label;  // the label the match was made with (CreateSegmentMatch); "" when unknown

  // The payload as an object; Refusal BadRequest when it is not one.
  const boost::json::object& PayloadObject() const;
  // A push (type 5) of that code to every other presence of the match, as from the sender.
  void PushToOthers(std::int64_t pushCode, const boost::json::value& data) const;
};

using MatchRequest = std::function<boost::json::value(const MatchCall&)>;

// One step of a segment match on the server's clock (World::AddMatchStep): the seconds after
// `since` (the match's last step, or its first tick) up to `now`.
struct MatchStepCall {
  lv::services::gameserver::MatchDispatcher& match;
  World& world;
  const std::string& zoneId;
  const std::string& label;
  std::int64_t since;
  std::int64_t now;
};
// Gives the server second the step next has something to do at; none: nothing before the match's
// next request or join.
using MatchStep = std::function<std::optional<std::int64_t>(const MatchStepCall&)>;
// Told of a presence's arrival in or departure from a match, as a call of that presence.
using MatchRequestListener = std::function<void(const MatchCall&)>;

// Thrown by a request whose payload cannot be served at all (a member it needs is missing): the
// sender gets an error (type 3) of the request's code with this text, the state unchanged.
class MatchRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name of the match handler every segment match runs on.
inline constexpr const char* kSegmentMatchHandler = "segment";
// The creation parameter naming the zone of a segment match.
inline constexpr const char* kMatchZoneParam = "zoneId";

// A new segment match with that label, which its requests read (MatchCall::label); its id. The
// label names it: on a world of several processes, the one another process made for the label
// when it holds one.
std::string CreateSegmentMatch(lv::services::gameserver::LocalServer& server, const std::string& label);

}  // namespace Lumaville::Server
