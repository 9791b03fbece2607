// The match message envelope: the body's JSON and the text form of its values.
#include "net/realtime/match_message.hpp"

#include <array>
#include <charconv>
#include <stdexcept>

#include <boost/json.hpp>

#include <cmath>

namespace Lumaville {

namespace {

namespace bj = boost::json;

// Keeps none and empty apart: none is written as JSON null, an empty id as "". ReadId maps them
// back the same way.
bj::value IdValue(const std::optional<std::string>& id) {
  if (!id) return nullptr;
  return bj::value(*id);
}

std::optional<std::string> ReadId(const bj::object& body, std::string_view name) {
  const bj::value* v = body.if_contains(name);
  if (!v || v->is_null()) return std::nullopt;
  // A missing or null id is normal and gives none, but a number or object in its place makes the
  // whole message invalid.
  if (!v->is_string()) throw std::invalid_argument(std::string(name) + ": expected a string");
  return std::string(v->get_string());
}

}  // namespace

// An explicit list: a new operation code counts as no minigame until it is added here.
bool MatchOperationCodeExtensions::IsMinigame(MatchOperationCode code) {
  switch (code) {
    case MatchOperationCode::Fishing:
    case MatchOperationCode::BirdWatching:
    case MatchOperationCode::InsectCatching:
    case MatchOperationCode::Selfie:
    case MatchOperationCode::Loykratong:
    case MatchOperationCode::SeaFishing:
    case MatchOperationCode::SweepLeaves:
    case MatchOperationCode::SongkranSplashing:
    case MatchOperationCode::Stargazing:
    case MatchOperationCode::FightPirate: return true;
    default: return false;
  }
}

// Stores the text as a JSON string, with quotes and escapes: say "hi" becomes six... four
// characters including its quotes. Text() undoes this.
MatchValue MatchValue::Of(std::string_view text) { return MatchValue(bj::serialize(bj::value(bj::string_view(text.data(), text.size())))); }

MatchValue MatchValue::Of(double number) {
  // JSON has no form for NaN or infinity, so these become a default-constructed value.
  if (!std::isfinite(number)) return MatchValue();
  return MatchValue(bj::serialize(bj::value(number)));
}

// Gives strings without quotes and escapes, and any other value as its JSON text. The string "12"
// and the number 12 therefore both yield 12, which lets the As methods below accept either form.
std::string MatchValue::Text() const {
  if (IsString()) {
    bj::error_code ec;
    bj::value v = bj::parse(json_, ec);
    if (!ec && v.is_string()) return std::string(v.get_string());
  }
  return json_;
}

std::optional<std::int64_t> MatchValue::AsInt64() const {
  const std::string text = Text();
  std::int64_t out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed: "12abc" stops after 12 and is refused, here and in AsDouble.
  // The fallback to AsDouble also matters for values made by Of(double), since Boost.JSON writes
  // 3.0 as 3E0, where the integer read stops at the E.
  if (ec == std::errc() && end == text.data() + text.size()) return out;
  // A whole number written as a fraction (3.0) reads as that number.
  if (std::optional<double> d = AsDouble()) {
    // The round trip through an integer detects a fraction: 3.5 is cut to 3, differs, and gives
    // none.
    if (*d == static_cast<double>(static_cast<std::int64_t>(*d))) return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> MatchValue::AsDouble() const {
  const std::string text = Text();
  double out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return out;
  return std::nullopt;
}

// Works on the text, so the string "true" counts as well as the JSON literal; other spellings such
// as "1" or "TRUE" give none.
std::optional<bool> MatchValue::AsBool() const {
  const std::string text = Text();
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  return std::nullopt;
}

// A message is a system message only when both ids are missing or empty; naming either one makes
// it addressed.
bool MessageStateData::IsSystemMessage() const {
  return (!TargetToExecuteUserId || TargetToExecuteUserId->empty()) &&
         (!ClientToReceiveUserId || ClientToReceiveUserId->empty());
}

std::string MessageStateData::ToJson() const {
  bj::object values;
  for (const auto& [key, value] : data) {
    // Each value already holds JSON text, so it is parsed before being nested; assigned directly,
    // the number 5 would go out as the string "5". This parse call throws if the text is not valid
    // JSON.
    values[bj::string_view(OperationHashKeyName(key).data(), OperationHashKeyName(key).size())] =
        bj::parse(value.Json());
  }
  bj::object body;
  body["timeStamp"] = timeStamp;
  body["data"] = std::move(values);
  body["SenderUserId"] = IdValue(SenderUserId);
  body["TargetToExecuteUserId"] = IdValue(TargetToExecuteUserId);
  body["ClientToReceiveUserId"] = IdValue(ClientToReceiveUserId);
  return bj::serialize(body);
}

// Strict about the structure and the ids, which throw std::invalid_argument when wrong, but
// lenient elsewhere: a timeStamp that is not a string is ignored, and a missing or null data adds
// no values.
MessageStateData MessageStateData::Parse(std::string_view json) {
  bj::error_code ec;
  bj::value root = bj::parse(bj::string_view(json.data(), json.size()), ec);
  if (ec) throw std::invalid_argument("a match message body is not JSON: " + ec.message());
  if (!root.is_object()) throw std::invalid_argument("a match message body is not a JSON object");
  const bj::object& body = root.get_object();
  MessageStateData out;
  out.SenderUserId = ReadId(body, "SenderUserId");
  out.TargetToExecuteUserId = ReadId(body, "TargetToExecuteUserId");
  out.ClientToReceiveUserId = ReadId(body, "ClientToReceiveUserId");
  if (const bj::value* ts = body.if_contains("timeStamp"); ts && ts->is_string()) {
    out.timeStamp = std::string(ts->get_string());
  }
  if (const bj::value* values = body.if_contains("data"); values && !values->is_null()) {
    if (!values->is_object()) throw std::invalid_argument("data: expected an object");
    for (const auto& member : values->get_object()) {
      const std::optional<OperationHashKey> key =
          OperationHashKeyFromName(std::string_view(member.key().data(), member.key().size()));
      // Names without a known key are dropped, so parsing a message and writing it again with
      // ToJson loses them.
      if (key) out.data[*key] = MatchValue::FromJson(bj::serialize(member.value()));
    }
  }
  return out;
}

template <>
bool MessageStateData::TryGetValue<bool>(const std::map<OperationHashKey, MatchValue>& values, OperationHashKey key,
                                         bool& value) {
  // The type must match, with no conversion from text as in TryGetBool. On false the caller's
  // variable is left untouched, so a default set beforehand survives.
  const auto it = values.find(key);
  if (it == values.end() || !it->second.IsBool()) return false;
  value = it->second.Json() == "true";
  return true;
}

template <>
bool MessageStateData::TryGetValue<std::string>(const std::map<OperationHashKey, MatchValue>& values,
                                                OperationHashKey key, std::string& value) {
  const auto it = values.find(key);
  if (it == values.end() || !it->second.IsString()) return false;
  value = it->second.Text();
  return true;
}

std::optional<std::string> MessageStateData::TryGetText(const std::map<OperationHashKey, MatchValue>& values,
                                                        OperationHashKey key) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  // None means only that the key is absent; a value of any JSON type comes back as text, a number
  // 5 as "5".
  return it->second.Text();
}

std::optional<std::int64_t> MessageStateData::TryGetInt64(const std::map<OperationHashKey, MatchValue>& values,
                                                          OperationHashKey key) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  // None covers both an absent key and a value that does not read as a whole number; the caller
  // cannot tell which.
  return it->second.AsInt64();
}

std::optional<bool> MessageStateData::TryGetBool(const std::map<OperationHashKey, MatchValue>& values,
                                                 OperationHashKey key) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second.AsBool();
}

// Data goes in at full length, and a missing sender prints like an empty one.
std::string MatchMessageData::ToString() const {
  return "ReceiveMatchStateMessage : Opcode " + std::to_string(Opcode) + " : OpCodeType " +
         std::to_string(static_cast<int>(GetOpCodeType())) + " : OpcodeConst " + std::to_string(OpcodeConst()) +
         " : Data " + Data + " : SenderUserId " + SenderUserId.value_or("") + " : SenderUserName " +
         SenderUserName.value_or("");
}

}  // namespace Lumaville
