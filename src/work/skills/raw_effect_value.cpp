/*
 * Folds a list of active skill ids into one number and one presence flag per kind of value. The
 * constructor resolves the ids to records, sums the shop kinds over the whole list, then passes
 * each pair to CaluculateRawEffectValue, which applies the first matching rule of kValueRules. One
 * skill can therefore feed several shop discounts but at most one rule of the table. GetValue and
 * HasRawValue then read the result, with 0 and false for a kind that has no entry.
 */
#include "work/skills/raw_effect_value.hpp"

#include <utility>

#include "protocol/item_enums.hpp"
#include "data/skill_effect_data_container.hpp"
#include "player/player_records.hpp"

namespace Lumaville::SkillAndEffect {

namespace {

// Shared by the three work-slot rules, which differ only in the skill's system; a capacity skill
// of another system matches none of them.
bool IsWorkCapacity(const SkillMasterData&, const EffectMasterData& e) {
  return e.feature == eEffectFeature::Workboard && e.method == eEffectMethod::Capacity;
}
// Shared by the percent and point rules, which the skill's value format tells apart, so fractions
// and whole points are never added together.
bool IsWorkStaminaDiscount(const SkillMasterData&, const EffectMasterData& e) {
  return e.feature == eEffectFeature::Workboard && e.target == eEffectTarget::Stamina && e.method == eEffectMethod::Discount;
}

// How a rule that accepts a skill changes its value.
enum class RuleAdds { Present, PresentAndValue, ValuePresentAbove0 };

// One per-skill rule: the value it fills, its condition, how it adds. The rules hold no state.
struct ValueRule {
  RawEffectValueType type;
  // A plain function pointer, so the lambdas in the table must capture nothing.
  bool (*condition)(const SkillMasterData&, const EffectMasterData&);
  RuleAdds adds;
};

// The order matters, as a skill stops at the first rule that accepts it. A new broad rule placed
// early takes skills away from those below it; the two rules by skill id at the end are reached
// only by skills that no earlier rule accepted.
constexpr ValueRule kValueRules[] = {
    {RawEffectValueType::PopCap, [](const SkillMasterData&, const EffectMasterData& e) { return e.featureId == eEffectSubFeature::PopularVote; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SelfieCap,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.featureId == eEffectSubFeature::SelFi && e.method == eEffectMethod::Capacity; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::WorkAutobot,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.feature == eEffectFeature::Workboard && e.method == eEffectMethod::AutoBot; },
     RuleAdds::Present},
    {RawEffectValueType::DiscountPercentStaminaConsumeByWork,
     [](const SkillMasterData& s, const EffectMasterData& e) {
       return IsWorkStaminaDiscount(s, e) && s.valueType == eValueFormat::Percentage;
     },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::DiscountPointStaminaConsumeByWork,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkStaminaDiscount(s, e) && s.valueType == eValueFormat::Point; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::LevelWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::LevelUp; },
     RuleAdds::ValuePresentAbove0},
    {RawEffectValueType::SubscribeWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::Subscribe; },
     RuleAdds::ValuePresentAbove0},
    {RawEffectValueType::VipWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::Vip; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::DailyMissionCap,
     [](const SkillMasterData& s, const EffectMasterData& e) {
       // Both systems add to one cap, so a Vip skill of 2 and a Subscribe skill of 3 give 5,
       // whereas work slots are kept apart by system.
       return e.feature == eEffectFeature::DailyMission && e.method == eEffectMethod::Capacity &&
              (s.system == eTargetSystem::Vip || s.system == eTargetSystem::Subscribe);
     },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::GiftZone,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.feature == eEffectFeature::Gift && e.featureId == eEffectSubFeature::Zone; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SubscribeQuest, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0185"; },
     RuleAdds::Present},
    {RawEffectValueType::NoticeOnline, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0257"; },
     RuleAdds::Present},
};

// A shop discount kind: the value it fills, the shop it serves and the currency it discounts.
struct ShopDiscountKind {
  // Each kind has its own entry in values_, and one effect may count for several kinds.
  RawEffectValueType type;
  ShopType shop;
  CurrencyType currency;
};

// For example, a discount of 0.1 for All aimed at Currency01 and one of 0.05 for Costume with the
// same target give 0.15 for costumes, 0.1 for appearance, 0.1 for general and 0 for DiscountMoon.
constexpr ShopDiscountKind kShopDiscountKinds[] = {
    {RawEffectValueType::DiscountAppearance, ShopType::AppearanceShop, CurrencyType::currency01},
    {RawEffectValueType::DiscountCostume, ShopType::CostumeShop, CurrencyType::currency01},
    {RawEffectValueType::DiscountGeneral, ShopType::Default, CurrencyType::currency01},
    {RawEffectValueType::DiscountMoon, ShopType::None, CurrencyType::currency02},
};

// An effect aimed at a currency counts only for that currency; any other target for every one.
bool PassesCurrencyRule(CurrencyType currency, eEffectTarget target) {
  // Targets other than the two currencies reach the last line, so such a discount counts for the
  // currency01 kinds and the currency02 kind alike.
  if (target == eEffectTarget::Currency01) return currency == CurrencyType::currency01;
  if (target == eEffectTarget::Currency02) return currency == CurrencyType::currency02;
  return true;
}

}  // namespace

RawEffectValue::RawEffectValue(const std::vector<std::string>& activeList, const SkillEffectDataContainer& data,
                               const PlayerInfo& player) {
  // The skills and effects of the active ids; ids without either are skipped.
  std::vector<std::pair<const SkillMasterData*, const EffectMasterData*>> active;
  // An id listed twice is counted twice in the sums. The list keeps pointers into the master data
  // and lives only as long as this constructor.
  for (const std::string& id : activeList) {
    const SkillMasterData* skill = data.GetSkillData(id);
    const EffectMasterData* effect = skill ? data.GetEffectData(skill->effectId) : nullptr;
    if (effect != nullptr) active.emplace_back(skill, effect);
  }
  const auto sumOf = [&active](auto&& counts) {
    // The flag follows the total, not the number of matches: a matching skill of value 0 still
    // leaves the kind absent.
    float sum = 0.0f;
    for (const auto& [skill, effect] : active) {
      if (counts(*effect)) sum += skill->value;
    }
    return RawEffectValueData{sum > 0.0f, sum};
  };
  // The list-wide values, in their order: the stamina cap, the four shop discounts, the sell bonus.
  values_[RawEffectValueType::StaminaCap] = RawEffectValueData{true, static_cast<float>(player.Stamina.Bonus)};
  for (const ShopDiscountKind& kind : kShopDiscountKinds) {
    // Writes an entry for each kind even when nothing matches, then as 0 and absent.
    values_[kind.type] = sumOf([&kind](const EffectMasterData& e) {
      return e.feature == eEffectFeature::Shop && e.method == eEffectMethod::Discount &&
             PassesCurrencyRule(kind.currency, e.target) && IsSameShopType(kind.shop, e.featureId);
    });
  }
  values_[RawEffectValueType::SellBonusAll] = sumOf([](const EffectMasterData& e) {
    return e.feature == eEffectFeature::Shop && e.method == eEffectMethod::Overcharge;
  });
  // None of the table's kinds is written above, so the two passes do not mix. A rule added for one
  // of the kinds above would add to its sum.
  for (const auto& [skill, effect] : active) CaluculateRawEffectValue(*skill, *effect);
}

bool RawEffectValue::IsSameShopType(ShopType shopType, eEffectSubFeature featureId) {
  // Tested first, because an effect for All fits each kind, including Default and None, which
  // match nothing else.
  if (featureId == eEffectSubFeature::All) return true;
  if (shopType == ShopType::AppearanceShop) return featureId == eEffectSubFeature::Appearance;
  if (shopType == ShopType::CostumeShop) return featureId == eEffectSubFeature::Costume;
  return false;
}

void RawEffectValue::CaluculateRawEffectValue(const SkillMasterData& skill, const EffectMasterData& effect) {
  for (const ValueRule& rule : kValueRules) {
    if (!rule.condition(skill, effect)) continue;
    // Creates the entry at its first match; later skills of the same kind add to it.
    RawEffectValueData& data = values_[rule.type];
    switch (rule.adds) {
      case RuleAdds::Present:
        // The number is left alone, so GetValue stays 0 for these kinds and callers have to ask
        // HasRawValue.
        data.HasRawValue = true;
        break;
      case RuleAdds::PresentAndValue:
        // Present from the first match on, even if the values add up to 0.
        data.HasRawValue = true;
        data.RawValue += skill.value;
        break;
      case RuleAdds::ValuePresentAbove0:
        data.RawValue += skill.value;
        // Worked out again after each skill from the running sum: values 2 and -2 end as 0 and
        // absent, where PresentAndValue would stay present.
        data.HasRawValue = data.RawValue > 0.0f;
        break;
    }
    // Ends at the first match, which keeps one skill from being counted under two rules.
    return;
  }
}

const RawEffectValue::RawEffectValueData* RawEffectValue::GetRawEffectValue(RawEffectValueType type) const {
  // Uses find because operator[] would insert an entry and cannot be called on a const map. Null
  // means that no skill touched the kind.
  const auto it = values_.find(type);
  return it == values_.end() ? nullptr : &it->second;
}

bool RawEffectValue::HasRawValue(RawEffectValueType type) const {
  const RawEffectValueData* data = GetRawEffectValue(type);
  return data != nullptr && data->HasRawValue;
}

float RawEffectValue::GetValue(RawEffectValueType type) const {
  const RawEffectValueData* data = GetRawEffectValue(type);
  // Returns the sum whatever the flag says, so a total of 0 or below is passed on as it is.
  return data ? data->RawValue : 0.0f;
}

}  // namespace Lumaville::SkillAndEffect
