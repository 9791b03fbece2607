#pragma once
// What the client and the world share of the player-to-player confirmations and the
// rock-paper-scissors duel: the feature and confirmation kinds, the duel's picks and states, the
// names they travel as, and the times the world keeps a challenge and a held pick.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumaville {

enum class FeatureType : std::int32_t { unknown = 0, engage = 1, marry = 2, wedding = 3, rps = 4, coupleBed = 5 };
enum class ConfirmationType : std::int32_t {
  unknown = 0,
  SendInvitation = 1,
  SendConfirmation = 2,
  CoupleActivity = 3,
  CancelInvitation = 4,
};
enum class RpsStateEnum : std::int32_t { none = 0, selectAnswer = 1, showAnswer = 2, battleResult = 3 };
enum class RpsChoice : std::int32_t { none = 0, rock = 1, paper = 2, scissors = 3 };

// A member by its exact name or its number; nothing for anything else.
std::optional<FeatureType> ParseFeatureType(std::string_view text);
std::optional<RpsStateEnum> ParseRpsState(std::string_view text);
std::optional<RpsChoice> ParseRpsChoice(std::string_view text);
std::string_view FeatureTypeName(FeatureType type);
std::string_view RpsChoiceName(RpsChoice choice);

namespace duel {

// How long the world passes on the acceptance of a challenge (the rows of both players run as long).
inline constexpr std::int64_t kChallengeMs = 30000;
// How long the world holds one player's pick for the partner's.
inline constexpr std::int64_t kHeldPickMs = 12000;

}  // namespace duel

}  // namespace Lumaville
