#pragma once
// The party games' match records: the game enumeration whose member names are the games' text ids,
// the table of available games and each game's scene; the records of a listed match, its settings,
// the host's edit, a lobby player and the create and list requests are the protocol's
// (protocol/party_game_records.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/party_game_records.hpp"

namespace Lumaville {

enum class ePartyGame : std::int32_t { All = 0, vuduvadidorun = 1, hideandseek = 2 };
LV_JSON_ENUM_NAMES(ePartyGame, All, vuduvadidorun, hideandseek)

class EnumPartyGameExtention {
 public:
  EnumPartyGameExtention() = delete;
  // The member's name; "" for All.
  static std::string ToGameId(ePartyGame game);
  // The text as an ePartyGame: a member name (case counts) or a decimal integer; none otherwise.
  static std::optional<ePartyGame> Parse(std::string_view gameId);
  static bool IsPartyGameId(std::string_view gameId) { return Parse(gameId).has_value(); }
};

// Whether the text is a party-game id (EnumPartyGameExtention::IsPartyGameId).
inline bool IsPartyGameId(std::string_view gameId) { return EnumPartyGameExtention::IsPartyGameId(gameId); }

class PartyGameConfigure {
 public:
  PartyGameConfigure() = delete;
  // All, vuduvadidorun, hideandseek.
  static const std::vector<ePartyGame>& AvaliableGameTypes();
  static bool IsAvaiable(ePartyGame game);
  // True when the text is ToGameId of a listed game ("" through All).
  static bool IsAvaiable(std::string_view gameId);
};

// The additive scene of each party game.
class PartyGameSceneKey {
 public:
  PartyGameSceneKey() = delete;
  static constexpr std::string_view kSceneExtension = ".scene";
  static constexpr std::string_view kVuduvAdidoScene = "PartyGame/Ravov Udoru";
  static constexpr std::string_view kRuDiruDivoveScene = "PartyGame/RuDiruDivove";

  // The scene's content address (the scene and the catalog's scene extension) for vuduvadidorun and
  // hideandseek; empty for any other game.
  static std::string GetPath(ePartyGame partyGame);
};

}  // namespace Lumaville
