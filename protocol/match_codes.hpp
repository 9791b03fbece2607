#pragma once
// The codes of a match both sides read: the message class of a match-state opcode (wire opcode =
// type x 1000 + code, 0 <= code <= 999) and the codes of client-to-client messages, which the world
// relays and, for the duel, acts on (server/duel_relay.cpp), with the keys of their data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumaville {

enum class OpCodeType : std::int32_t {
  ClientToClient = 0,
  ClientRequest = 1,
  ServerResponse = 2,
  RpcError = 3,
  ServerPush = 5,
};

namespace MatchOpCode {

inline constexpr std::int64_t kTypeFactor = 1000;

// type x 1000 + code.
constexpr std::int64_t Compose(OpCodeType type, std::int64_t code) {
  return static_cast<std::int64_t>(type) * kTypeFactor + code;
}
// The type part: the opcode divided by 1000, truncated toward zero. A value with no type of its own
// (4, or anything above 5) comes back as it stands; callers treat it as no known type.
constexpr OpCodeType TypeOf(std::int64_t opCode) { return static_cast<OpCodeType>(opCode / kTypeFactor); }
// The code part: the opcode modulo 1000.
constexpr std::int64_t CodeOf(std::int64_t opCode) { return opCode % kTypeFactor; }

}  // namespace MatchOpCode

// The code of a client-to-client message (the wire opcode itself); 1 and 2 are not assigned.
enum class MatchOperationCode : std::int32_t {
  UnitMove = 0,
  Fishing = 3,
  Mining = 4,
  BirdWatching = 5,
  InsectCatching = 6,
  Selfie = 7,
  ActionEmotion = 8,
  Work = 9,
  FurnitureInteract = 10,
  FurnitureParticle = 11,
  EditRoom = 12,
  PartyGameMsg = 13,
  MusicBox = 14,
  EditingRoom = 15,
  BoardGame = 16,
  Invisible = 17,
  Loykratong = 18,
  WeddingCeremony = 19,
  RejectConfirm = 20,
  SendInvitation = 21,
  ConfirmInvitation = 22,
  RpsActionGame = 23,
  SendRequest = 24,
  ConfirmRequest = 25,
  CoupleActivity = 26,
  SeaFishing = 27,
  RejectRequest = 28,
  SweepLeaves = 29,
  SongkranSplashing = 30,
  MarryRegis = 31,
  Divorce = 32,
  RingBell = 33,
  Stargazing = 34,
  FightPirate = 35,
};

// The keys of a client-to-client message's data, written by name.
enum class OperationHashKey : std::int32_t {
  FacingDirection = 0,
  WorldObjectId = 1,
  State = 2,
  Value1 = 3,
  Reward = 4,
  Value2 = 5,
  Value3 = 6,
  Value4 = 7,
  Value5 = 8,
  Value6 = 9,
  BoardGameSmg = 10,
  IsVisible = 11,
  IsMoveToDirection = 12,
};

// The name a key is written by ("Value1"); empty for a value that names no key.
constexpr std::string_view OperationHashKeyName(OperationHashKey key) {
  constexpr std::array<std::string_view, 13> kNames = {
      "FacingDirection", "WorldObjectId", "State",  "Value1",       "Reward",    "Value2",           "Value3",
      "Value4",          "Value5",        "Value6", "BoardGameSmg", "IsVisible", "IsMoveToDirection"};
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

// The key a name writes; none for a name of no key.
constexpr std::optional<OperationHashKey> OperationHashKeyFromName(std::string_view name) {
  for (std::int32_t i = 0; i <= static_cast<std::int32_t>(OperationHashKey::IsMoveToDirection); ++i) {
    if (OperationHashKeyName(static_cast<OperationHashKey>(i)) == name) return static_cast<OperationHashKey>(i);
  }
  return std::nullopt;
}

constexpr std::int64_t Code(MatchOperationCode code) { return static_cast<std::int64_t>(code); }

}  // namespace Lumaville
