/*
 * Converts the duel and confirmation codes between enum values and text through name tables
 * indexed by value. The public functions only pair an enum with its table; Parse and Name do the
 * work.
 */
#include "protocol/duel_codes.hpp"

#include <array>
#include <charconv>

namespace Lumaville {

namespace {

// A name's position is its enum value, so the order must follow the header.
constexpr std::array<std::string_view, 6> kFeatureNames{"unknown", "engage", "marry", "wedding", "rps", "coupleBed"};
constexpr std::array<std::string_view, 4> kRpsStateNames{"none", "selectAnswer", "showAnswer", "battleResult"};
constexpr std::array<std::string_view, 4> kRpsChoiceNames{"none", "rock", "paper", "scissors"};

template <class E, std::size_t N>
std::optional<E> Parse(std::string_view text, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<E>(i);
  }
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must fill the whole text and lie in the table: for FeatureType "4" gives rps, while
  // "4x", "6" and "-1" give nothing.
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && number >= 0 &&
      number < static_cast<int>(N)) {
    return static_cast<E>(number);
  }
  return std::nullopt;
}

template <class E, std::size_t N>
std::string_view Name(E value, const std::array<std::string_view, N>& names) {
  // A negative value becomes a huge index here, so the single upper bound catches it too and
  // yields an empty name.
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view();
}

}  // namespace

std::optional<FeatureType> ParseFeatureType(std::string_view text) { return Parse<FeatureType>(text, kFeatureNames); }
std::optional<RpsStateEnum> ParseRpsState(std::string_view text) { return Parse<RpsStateEnum>(text, kRpsStateNames); }
std::optional<RpsChoice> ParseRpsChoice(std::string_view text) { return Parse<RpsChoice>(text, kRpsChoiceNames); }
std::string_view FeatureTypeName(FeatureType type) { return Name(type, kFeatureNames); }
std::string_view RpsChoiceName(RpsChoice choice) { return Name(choice, kRpsChoiceNames); }

}  // namespace Lumaville
