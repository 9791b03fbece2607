#pragma once
// RawEffectValue: the local player's summed effect values, made at each refresh of the local
// player's skills from the active skills: the stamina cap, the shop discounts and the sell bonus
// over the whole list (the one place the discounts are summed; the prices read them here), and
// the values each active skill feeds (the first rule whose condition the skill meets takes it).
// Made fresh at every refresh and never changed afterwards. Main thread.
#include <map>
#include <string>
#include <vector>

#include "data/skill_effect_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {
struct PlayerInfo;
class SkillEffectDataContainer;
}  // namespace Lumaville

namespace Lumaville::SkillAndEffect {

class RawEffectValue {
 public:
  struct RawEffectValueData {
    bool HasRawValue = false;
    float RawValue = 0.0f;
  };

  RawEffectValue() = default;
  // Runs the list-wide rules over the active skill ids (ids without skill or effect record are
  // skipped), each putting its value in this order: the stamina cap (the player's stamina bonus),
  // the appearance, costume, general and moon shop discounts and the sell bonus (sums, present
  // above 0); then offers every active skill to the per-skill rules.
  RawEffectValue(const std::vector<std::string>& activeList, const SkillEffectDataContainer& data, const PlayerInfo& player);

  // Offers one skill to the per-skill rules in their order; the first that accepts it adds it.
  void CaluculateRawEffectValue(const SkillMasterData& skill, const EffectMasterData& effect);

  // The shop rule of the discounts: an effect for "All" shops, or the appearance or costume shop's
  // own feature id.
  static bool IsSameShopType(ShopType shopType, eEffectSubFeature featureId);

  const RawEffectValueData* GetRawEffectValue(RawEffectValueType type) const;
  bool HasRawValue(RawEffectValueType type) const;
  float GetValue(RawEffectValueType type) const;
  const std::map<RawEffectValueType, RawEffectValueData>& RawEffectValues() const { return values_; }

 private:
  std::map<RawEffectValueType, RawEffectValueData> values_;
};

}  // namespace Lumaville::SkillAndEffect
