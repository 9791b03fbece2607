#pragma once
// The world's reads of typed records (protocol/): a procedure's payload and a master-data table,
// by the JSON record rules (base/json). A payload that does not fit its record is the caller's
// fault and refused (400); a table that does not fit is the world's own and fails the request (500,
// logged by World::Answer) with the member path.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/procedure_records.hpp"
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

// A text member that must not be empty; Refusal BadRequest naming its JSON key otherwise ("The
// payload names no \"groupId\"").
inline const std::string& Required(const std::string& value, std::string_view key) {
  if (value.empty()) throw Refusal(ReplyCode::BadRequest, "The payload names no \"" + std::string(key) + "\"");
  return value;
}

// Whether the payload names the member `key` with a value (null names none, as the record reads
// it): for a record member whose default the client always overwrites, so that a payload without
// it is refused rather than read as the default.
inline bool PayloadNames(const Call& call, std::string_view key) {
  const boost::json::value* member = call.object ? call.object->if_contains(key) : nullptr;
  return member && !member->is_null();
}

// A record as the data of an answer (enums as numbers, every member written).
template <class T>
boost::json::value AnswerOf(const T& record) {
  return lv::json::Write(record, lv::json::WriteOptions{});
}

// How the world runs a procedure: World::AddProcedure, AddOnceProcedure or AddMatchProcedure.
enum class ProcedureRun { Plain, Once, MatchLookUp };

namespace detail {
template <class Answer, class Given>
boost::json::value AnswerData(Given&& given) {
  if constexpr (std::is_same_v<Answer, FreeAnswer>) {
    return boost::json::value(std::forward<Given>(given));
  } else if constexpr (std::is_same_v<Answer, EmptyAnswer>) {
    static_assert(std::is_same_v<std::decay_t<Given>, EmptyAnswer>, "the procedure gives its entry's answer record");
    return boost::json::object();
  } else if constexpr (std::is_same_v<Answer, NullAnswer>) {
    static_assert(std::is_same_v<std::decay_t<Given>, NullAnswer>, "the procedure gives its entry's answer record");
    return nullptr;
  } else {
    static_assert(std::is_same_v<std::decay_t<Given>, Answer>, "the procedure gives its entry's answer record");
    if constexpr (std::is_base_of_v<CommonResponseRecord, Answer>) {
      return WriteCommonResponse(given);
    } else if constexpr (std::is_same_v<Answer, boost::json::object>) {
      return boost::json::value(std::forward<Given>(given));  // a document as it is, moved
    } else {
      return AnswerOf(given);
    }
  }
}
}  // namespace detail

// Registers a procedure over its request and answer records: the world reads the payload as a
// Request (refused as PayloadAs refuses) and hands it to `handler` with the call, and writes what
// it gives as an Answer. An EmptyPayload procedure is handed an EmptyPayload, the payload unread; a
// FreePayload procedure is handed the call alone and reads the payload by member; a FreeAnswer
// procedure gives the answer's JSON.
template <class Request, class Answer, class Handler>
void AddProcedure(World& world, std::string_view name, Handler handler, ProcedureRun run = ProcedureRun::Plain) {
  Procedure procedure = [handler = std::move(handler)](const Call& call) -> boost::json::value {
    if constexpr (std::is_same_v<Request, FreePayload>) {
      return detail::AnswerData<Answer>(handler(call));
    } else if constexpr (std::is_same_v<Request, EmptyPayload>) {
      return detail::AnswerData<Answer>(handler(call, EmptyPayload{}));
    } else {
      const Request request = PayloadAs<Request>(call);
      return detail::AnswerData<Answer>(handler(call, request));
    }
  };
  switch (run) {
    case ProcedureRun::Plain: world.AddProcedure(name, std::move(procedure)); break;
    case ProcedureRun::Once: world.AddOnceProcedure(name, std::move(procedure)); break;
    case ProcedureRun::MatchLookUp: world.AddMatchProcedure(name, std::move(procedure)); break;
  }
}

// Registers the procedure of the entry Id (protocol/procedures.hpp) under its name, over its records.
template <ProcedureId Id, class Handler>
void AddProcedure(World& world, Handler handler, ProcedureRun run = ProcedureRun::Plain) {
  using Entry = ProcedureRecords<Id>;
  AddProcedure<typename Entry::Request, typename Entry::Answer>(world, Entry::name, std::move(handler), run);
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
