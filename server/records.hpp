#pragma once
// The world's reads of typed records (protocol/): a procedure's payload and a master-data table,
// by the JSON record rules (base/json). A payload that does not fit its record is the caller's
// fault and refused (400); a table that does not fit is the world's own and fails the request (500,
// logged by World::Answer) with the member path.
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"

namespace Lumaville::Server {

// The payload as a T; Refusal BadRequest when there is none, it is not an object or a member does
// not fit ("The payload does not fit: count: expected integer").
template <class T>
T PayloadAs(const Call& call) {
  const boost::json::value payload(call.PayloadObject());
  try {
    return lv::json::Read<T>(payload, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw Refusal(ReplyCode::BadRequest, std::string("The payload does not fit: ") + error.what());
  }
}

// A text member that must not be empty; Refusal BadRequest naming its JSON key otherwise (the
// message of RequiredPayloadText).
inline const std::string& Required(const std::string& value, std::string_view key) {
  if (value.empty()) throw Refusal(ReplyCode::BadRequest, "The payload names no \"" + std::string(key) + "\"");
  return value;
}

// A record as the data of an answer (enums as numbers, every member written).
template <class T>
boost::json::value AnswerOf(const T& record) {
  return lv::json::Write(record, lv::json::WriteOptions{});
}

// The system object ("Static", key) as a T; a T of defaults when there is none. std::runtime_error
// naming the table and the member path when it does not fit.
template <class T>
T MasterTable(lv::services::gameserver::LocalServer& server, const std::string& key) {
  const boost::json::value table(SystemObject(server, "Static", key));
  try {
    return lv::json::Read<T>(table, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw std::runtime_error("The master table " + key + " does not fit: " + error.what());
  }
}

// The configuration object ("Configs", key) as a T, by the same rules as MasterTable.
template <class T>
T ConfigTable(lv::services::gameserver::LocalServer& server, const std::string& key) {
  const boost::json::value table(SystemObject(server, "Configs", key));
  try {
    return lv::json::Read<T>(table, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw std::runtime_error("The configuration " + key + " does not fit: " + error.what());
  }
}

}  // namespace Lumaville::Server
