/*
 * Turns the text entries of a peer envelope into enum members through one shared template, which
 * tries names first and numbers second.
 */
#include "data/records/party_game/party_game_peer_records.hpp"

#include <charconv>
#include <system_error>

LV_JSON_INSTANTIATE(Lumaville::PartyGameWarpToPositionMessage)

namespace Lumaville {

namespace {

// A member name as it stands, or a decimal number of a declared member.
template <class E>
std::optional<E> ParseMember(std::string_view text, std::initializer_list<E> members) {
  for (E member : members) {
    if (lv::EnumName(member) == text) return member;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what refuses "1x".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The number must belong to a listed member: for the state, "2" gives Game and "3" gives none.
  for (E member : members) {
    if (static_cast<std::int32_t>(member) == value) return member;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PartyGameOpCodeState> ParsePartyGameOpCodeState(std::string_view text) {
  // A new member must be listed here too, or neither its name nor its number parses.
  return ParseMember(text, {PartyGameOpCodeState::All, PartyGameOpCodeState::Lobby, PartyGameOpCodeState::Game});
}

std::optional<PartyGameMatchOpCode> ParsePartyGameMatchOpCode(std::string_view text) {
  return ParseMember(text, {PartyGameMatchOpCode::warpPosition});
}

}  // namespace Lumaville
