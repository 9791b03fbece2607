/*
 * Turns texts and progress numbers from the machines into display choices, using only the
 * arguments and constant tables. For a gachapon, the result text becomes a tier, which then
 * selects the animation and the effect name. For the decorations, positions pick a group's
 * achievements and LevelModel compares progress with their thresholds.
 */
#include "room/furniture/machines/machine_rules.hpp"

#include <charconv>

namespace Lumaville {

DetailImageType GachaponRules::GetDetailType(std::string_view machineItemId) {
  if (machineItemId == "foi00068__" || machineItemId == "foi00071__") return DetailImageType::gacha9000mint;
  if (machineItemId == "foi00069__" || machineItemId == "foi00072__") return DetailImageType::gacha19moon;
  if (machineItemId == "foi00070__" || machineItemId == "foi00073__") return DetailImageType::gacha59moon;
  if (machineItemId == "foi00087__") return DetailImageType::gachaChinese;
  if (machineItemId == "foi00104__") return DetailImageType::gachaPegasus;
  if (machineItemId == "foi00105__") return DetailImageType::gachaPanda;
  return DetailImageType::Unknown;
}

// The tier is not limited to 1-5: "3" gives 3 and "0" stays 0, while "3x" or an empty text gives
// 1. GetParticleTier does the range check.
std::int32_t GachaponRules::GetTier(std::string_view resultText) {
  std::int32_t tier = 0;
  const char* end = resultText.data() + resultText.size();
  const auto [last, error] = std::from_chars(resultText.data(), end, tier);
  if (error != std::errc() || last != end || resultText.empty()) return 1;
  return tier;
}

std::string GachaponRules::GetParticleTier(std::int32_t tier) {
  static constexpr const char* kEffects[5] = {"038_gashapon_machine_01", "039_gashapon_machine_02",
                                              "040_gashapon_machine_03", "041_gashapon_machine_04",
                                              "042_gashapon_machine_05"};
  // Keeps the index within 0-4, since tier 5 reads kEffects[4].
  if (tier < 1 || tier > 5) return std::string();
  return kEffects[tier - 1];
}

std::string GachaponRules::GetParticleName(std::int32_t tier, std::string_view faceDirection) {
  return GetParticleTier(tier) + "_" + std::string(faceDirection);
}

lv::engine::Vector3 GachaponRules::GetVfxPosition(std::string_view faceDirection) {
  // Anything other than exactly "L" counts as right, an unset facing included.
  return faceDirection == "L" ? leftVfxPos : rightVfxPos;
}

AvatarAnimationType GachaponRules::GetAnimationType(std::int32_t tier) {
  return tier < 4 ? AvatarAnimationType::Sad : AvatarAnimationType::Cheer;
}

// The match is exact and case-sensitive, so "mixer" gives Default.
ExchangeType ParseExchangeType(std::string_view text) {
  return text == "Mixer" || text == "1" ? ExchangeType::Mixer : ExchangeType::Default;
}

std::optional<std::string> EventDecorLevels::LevelModel(std::int32_t progress, const std::vector<std::int32_t>& thresholds,
                                                        const char* const (&levels)[3]) {
  std::optional<std::string> model;
  for (std::size_t i = 0; i < thresholds.size() && i < 3; ++i) {
    // Stops at the first threshold not reached, so thresholds must be in ascending order. A
    // progress equal to a threshold reaches it: with 0, 200000 and 500000, 200000 gives the second
    // level.
    if (progress < thresholds[i]) break;
    model = levels[i];
  }
  return model;
}

std::string EventDecorLevels::GoldenPieModel(std::int32_t progress) {
  const std::vector<std::int32_t> conditions(std::begin(GoldenPieConditions), std::end(GoldenPieConditions));
  // The fallback matters for a negative progress, which is below the first threshold of 0 and
  // still gets the first model.
  return LevelModel(progress, conditions, GoldenPieLevels).value_or(GoldenPieLevels[0]);
}

std::optional<std::vector<std::size_t>> EventDecorLevels::SandPagodaPositions(std::size_t count, std::int32_t group) {
  // Must come before the cast below: group 0 would turn -1 into a huge unsigned number.
  if (group < 1) return std::nullopt;
  const std::size_t first = (count / SandPagodaGroupCount) * static_cast<std::size_t>(group - 1);
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < static_cast<std::size_t>(SandPagodaGroupCount); ++i) {
    // A group is returned whole or not at all. With nine entries, group 4 starts at 9, outside the
    // list, and gives none, as does an empty list.
    if (first + i >= count) return std::nullopt;
    positions.push_back(first + i);
  }
  return positions;
}

}  // namespace Lumaville
