#pragma once
// The world's reads of typed records (protocol/): a procedure's payload and a master-data table,
// by the JSON record rules (base/json). A payload that does not fit its record is the caller's
// fault and refused (400); a table that does not fit is the world's own and fails the request (500,
// logged by World::Answer) with the member path.
#include <string>
#include <string_view>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "protocol/storage_documents.hpp"
#include "server/match_requests.hpp"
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

// A match request's payload as a T, by the same rules (the sender gets the refusal).
template <class T>
T PayloadAs(const MatchCall& call) {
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
  const boost::json::value table(SystemObject(server, StorageDocuments::kStatic, key));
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

namespace detail {
inline bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace detail

// Spells the object's keys as T names its members where they differ only in letter case, so that
// a table written in either case reads as T ("playerFame" becomes "PlayerFame"). A key spelt as T
// spells it wins over another spelling of the same member; other keys are left as they are.
template <class T>
void SpellMembersAs(boost::json::object& object) {
  static constexpr auto names = lv::json::detail::JsonNames<T>(lv::json::detail::MembersOf<T>{});
  for (const std::string_view name : names) {
    if (object.contains(name)) continue;
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string_view key(it->key().data(), it->key().size());
      if (!detail::SameLetters(key, name)) continue;
      boost::json::value moved = std::move(it->value());
      object.erase(it);
      object[name] = std::move(moved);
      break;
    }
  }
}

}  // namespace Lumaville::Server
