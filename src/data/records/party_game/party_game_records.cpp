/*
 * Maps party games to and from their text ids, tells which are available and gives each one's
 * scene path. Parse is wider than the availability check: it also takes numbers, while IsAvaiable
 * compares only with what ToGameId returns.
 */
#include "data/records/party_game/party_game_records.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace Lumaville {

std::string EnumPartyGameExtention::ToGameId(ePartyGame game) {
  // All has the empty id, yet Parse reads "All" and refuses "", so this text does not round-trip.
  if (game == ePartyGame::All) return std::string();
  return std::string(lv::EnumName(game));
}

std::optional<ePartyGame> EnumPartyGameExtention::Parse(std::string_view gameId) {
  // A member's name as it stands (the enum layer's own parse ignores the case), or a decimal
  // integer of the enum's range.
  for (ePartyGame game : {ePartyGame::All, ePartyGame::vuduvadidorun, ePartyGame::hideandseek}) {
    if (lv::EnumName(game) == gameId) return game;
  }
  std::string_view digits = gameId;
  // The sign is dropped only for the digit check, which turns down a lone "-" or "+-5".
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  // from_chars takes a minus but no plus, so a plus is stepped over: "+2" gives hideandseek.
  const char* begin = gameId.data() + (gameId.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, gameId.data() + gameId.size(), value);
  // Digits too large for 32 bits end here as none.
  if (error != std::errc() || end != gameId.data() + gameId.size()) return std::nullopt;
  // The number need not name a member: "7" yields a value that IsAvaiable refuses.
  return static_cast<ePartyGame>(value);
}

const std::vector<ePartyGame>& PartyGameConfigure::AvaliableGameTypes() {
  static const std::vector<ePartyGame> games{ePartyGame::All, ePartyGame::vuduvadidorun, ePartyGame::hideandseek};
  return games;
}

bool PartyGameConfigure::IsAvaiable(ePartyGame game) {
  const std::vector<ePartyGame>& games = AvaliableGameTypes();
  return std::find(games.begin(), games.end(), game) != games.end();
}

bool PartyGameConfigure::IsAvaiable(std::string_view gameId) {
  for (ePartyGame game : AvaliableGameTypes()) {
    if (EnumPartyGameExtention::ToGameId(game) == gameId) return true;
  }
  return false;
}

std::string PartyGameSceneKey::GetPath(ePartyGame partyGame) {
  switch (partyGame) {
    case ePartyGame::vuduvadidorun:
      return std::string(kVuduvAdidoScene) + std::string(kSceneExtension);
    case ePartyGame::hideandseek:
      return std::string(kRuDiruDivoveScene) + std::string(kSceneExtension);
    // Covers All and undeclared numbers from Parse.
    default:
      return std::string();
  }
}

}  // namespace Lumaville
