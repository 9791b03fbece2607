#pragma once
// The match message envelope: the client-to-client codes and the keys of their data, the body of a
// client-to-client message (MessageStateData) and the record a received message is handed on in
// (MatchMessageData).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "protocol/match_codes.hpp"

namespace Lumaville {

struct MatchOperationCodeExtensions {
  // The gathering minigame states (Mining is not one of them).
  static bool IsMinigame(MatchOperationCode code);
};

// One value of a message's data, kept as its JSON text: receivers read it by its text form and never
// by the sender's runtime type.
class MatchValue {
 public:
  MatchValue() : json_("null") {}
  static MatchValue FromJson(std::string json) { return MatchValue(std::move(json)); }
  static MatchValue Of(std::string_view text);
  static MatchValue Of(const char* text) { return Of(std::string_view(text)); }
  static MatchValue Of(const std::string& text) { return Of(std::string_view(text)); }
  static MatchValue Of(std::int64_t number) { return MatchValue(std::to_string(number)); }
  static MatchValue Of(int number) { return Of(static_cast<std::int64_t>(number)); }
  static MatchValue Of(double number);
  static MatchValue Of(bool flag) { return MatchValue(flag ? "true" : "false"); }

  // The JSON text of the value.
  const std::string& Json() const { return json_; }
  bool IsString() const { return !json_.empty() && json_.front() == '"'; }
  bool IsBool() const { return json_ == "true" || json_ == "false"; }
  // The text form: a string's own text, any other value's JSON text.
  std::string Text() const;
  // The text form read as a number or a flag; nothing when it does not read as one.
  std::optional<std::int64_t> AsInt64() const;
  std::optional<double> AsDouble() const;
  std::optional<bool> AsBool() const;

  bool operator==(const MatchValue&) const = default;

 private:
  explicit MatchValue(std::string json) : json_(std::move(json)) {}
  std::string json_;
};

// The body of every client-to-client message.
struct MessageStateData {
  std::optional<std::string> SenderUserId;           // on receipt: the presence that sent it
  std::optional<std::string> TargetToExecuteUserId;  // the player whose character acts; none in system messages
  std::optional<std::string> ClientToReceiveUserId;  // the one client to act on it; none for every client
  std::string timeStamp;                             // the sender's local clock in ticks, decimal
  std::map<OperationHashKey, MatchValue> data;

  // Both addressing ids empty: a message every client applies.
  bool IsSystemMessage() const;

  // JSON text of the body; null members are written as null.
  std::string ToJson() const;
  // Reads a body; std::invalid_argument when the text is not a JSON object of that shape. Keys of
  // data that are no OperationHashKey are skipped.
  static MessageStateData Parse(std::string_view json);

  // True and the value when the entry exists and already has type T (bool or std::string).
  template <class T>
  static bool TryGetValue(const std::map<OperationHashKey, MatchValue>& values, OperationHashKey key, T& value);
  // The entry's text form, or the entry read by its text form as a number or a flag.
  static std::optional<std::string> TryGetText(const std::map<OperationHashKey, MatchValue>& values,
                                               OperationHashKey key);
  static std::optional<std::int64_t> TryGetInt64(const std::map<OperationHashKey, MatchValue>& values,
                                                 OperationHashKey key);
  static std::optional<bool> TryGetBool(const std::map<OperationHashKey, MatchValue>& values, OperationHashKey key);
};

template <>
bool MessageStateData::TryGetValue<bool>(const std::map<OperationHashKey, MatchValue>& values, OperationHashKey key,
                                         bool& value);
template <>
bool MessageStateData::TryGetValue<std::string>(const std::map<OperationHashKey, MatchValue>& values,
                                                OperationHashKey key, std::string& value);

// A received match-state message.
struct MatchMessageData {
  std::optional<std::string> SenderUserId;    // the presence the event names as sender
  std::optional<std::string> SenderUserName;
  std::string Data;                           // the state bytes as UTF-8
  std::int64_t Opcode = 0;
  std::string MatchId;                        // the match the event names

  OpCodeType GetOpCodeType() const { return MatchOpCode::TypeOf(Opcode); }
  std::int64_t OpcodeConst() const { return MatchOpCode::CodeOf(Opcode); }
  // The log form.
  std::string ToString() const;
};

}  // namespace Lumaville
