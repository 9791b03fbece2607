#pragma once
// What one player's realtime connection received from the world's matches: the match messages and
// the presence events, in order. Any thread delivers; the test reads.
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <boost/json.hpp>

#include "services/gameserver/realtime.hpp"

namespace Lumaville::Server::test {

struct MatchInbox : lv::services::gameserver::RealtimeSink {
  void Deliver(lv::services::gameserver::RealtimeEvent event) override {
    namespace gs = lv::services::gameserver;
    std::lock_guard lock(mutex);
    if (auto* state = std::get_if<gs::SharedMatchState>(&event)) states.push_back(**state);
    if (auto* presence = std::get_if<gs::IMatchPresenceEvent>(&event)) presences.push_back(*presence);
  }
  // The payloads of the messages of that wire opcode, in order.
  std::vector<std::string> Of(std::int64_t opCode) {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& state : states) {
      if (state.OpCode == opCode) out.push_back(state.State);
    }
    return out;
  }
  // The same payloads read as JSON objects.
  std::vector<boost::json::object> Objects(std::int64_t opCode) {
    std::vector<boost::json::object> out;
    for (const std::string& text : Of(opCode)) out.push_back(boost::json::parse(text).as_object());
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    states.clear();
    presences.clear();
  }

  std::mutex mutex;
  std::vector<lv::services::gameserver::IMatchState> states;
  std::vector<lv::services::gameserver::IMatchPresenceEvent> presences;
};

}  // namespace Lumaville::Server::test
