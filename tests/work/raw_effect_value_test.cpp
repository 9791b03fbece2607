// The summed effect values: each skill feeds the first rule whose condition it meets, the rules'
// presence forms (present only, present with the sum, present while the sum is above 0), effect
// members written by name in any case or by number; and the drop slot's report of its position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/event_system.hpp"
#include "support/engine_fixture.hpp"
#include "work/board/drop_item_slot.hpp"
#include "work/skills/raw_effect_value.hpp"

namespace Lumaville::SkillAndEffect {
namespace {

// One skill together with its effect. The system belongs to the skill and the feature, method and
// target to the effect; the rules look at both.
struct Offered {
  std::string skillId;
  float value;
  eValueFormat format;
  eTargetSystem system;
  const char* effect;  // the effect's members as JSON
};

SkillMasterData Skill(const Offered& offered) {
  SkillMasterData skill;
  skill.skillId = offered.skillId;
  skill.value = offered.value;
  skill.valueType = offered.format;
  skill.system = offered.system;
  return skill;
}

// The members go through the JSON reader rather than being assigned, so that names in any case and
// plain numbers are covered too.
EffectMasterData Effect(const char* members) { return lv::json::Parse<EffectMasterData>(members); }

struct Expected {
  RawEffectValueType type;
  bool present;
  float value;
};

TEST(RawEffectValueTest, EachSkillFeedsTheFirstRuleItMeets) {
  using T = RawEffectValueType;
  constexpr auto P = eValueFormat::Point;
  constexpr auto Pc = eValueFormat::Percentage;
  constexpr auto N = eTargetSystem::NonSpecific;
  // The slot cases share this effect, which leaves the skill's system as the one thing that
  // decides between level, VIP and subscription slots.
  const char* kWorkSlot = R"({"feature":"Workboard","method":"Capacity"})";
  struct Case {
    const char* name;
    std::vector<Offered> skills;
    std::vector<Expected> expected;
  };
  // Presence differs by rule: level slots of 1 and -1 sum to 0 and are absent, while a VIP slot of
  // 0 is present. The bot and the fixed ids report 0 although their skills carry 9 and 3. In the
  // stamina case the percentage gives 0.1 and the point skill 2, and the 3 without a format goes
  // to neither. The daily mission cap stays at 2, not 6, because the second skill has no fitting
  // system.
  const std::vector<Case> cases = {
      {"level slots summing to 0 are absent",
       {{"a", 1, P, eTargetSystem::LevelUp, kWorkSlot}, {"b", -1, P, eTargetSystem::LevelUp, kWorkSlot}},
       {{T::LevelWorkSlot, false, 0}}},
      {"a VIP slot of 0 is present", {{"a", 0, P, eTargetSystem::Vip, kWorkSlot}}, {{T::VipWorkSlot, true, 0}}},
      {"a subscription slot", {{"a", 1, P, eTargetSystem::Subscribe, kWorkSlot}}, {{T::SubscribeWorkSlot, true, 1}}},
      {"a work slot of no slot system feeds nothing", {{"a", 1, P, N, kWorkSlot}},
       {{T::LevelWorkSlot, false, 0}, {T::VipWorkSlot, false, 0}}},
      {"the pop cap comes first",
       {{"a", 5, P, eTargetSystem::Vip, R"({"feature":"Workboard","featureId":"PopularVote","method":"Capacity"})"}},
       {{T::PopCap, true, 5}, {T::VipWorkSlot, false, 0}}},
      {"stamina discounts by format",
       {{"a", 0.1f, Pc, N, R"({"feature":"Workboard","target":"Stamina","method":"Discount"})"},
        {"b", 2, P, N, R"({"feature":7,"target":8,"method":10})"},
        {"c", 3, eValueFormat::None, N, R"({"feature":"Workboard","target":"Stamina","method":"Discount"})"}},
       {{T::DiscountPercentStaminaConsumeByWork, true, 0.1f}, {T::DiscountPointStaminaConsumeByWork, true, 2}}},
      {"the auto-bot is present only", {{"a", 9, P, N, R"({"feature":"workboard","method":"autobot"})"}},
       {{T::WorkAutobot, true, 0}}},
      {"the daily mission cap needs a VIP or subscription skill",
       {{"a", 2, P, eTargetSystem::Vip, R"({"feature":"DailyMission","method":"Capacity"})"},
        {"b", 4, P, N, R"({"feature":"DailyMission","method":"Capacity"})"}},
       {{T::DailyMissionCap, true, 2}}},
      {"the fixed ids", {{"skill0185", 3, P, N, "{}"}, {"skill0257", 3, P, N, "{}"}},
       {{T::SubscribeQuest, true, 0}, {T::NoticeOnline, true, 0}}},
      {"the selfie cap and the gift zone",
       {{"a", 4, P, N, R"({"featureId":"SelFi","method":"Capacity"})"}, {"b", 1, P, N, R"({"feature":"Gift","featureId":"Zone"})"}},
       {{T::SelfieCap, true, 4}, {T::GiftZone, true, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sums build up inside the object, so each case needs a new one, and its skills must all be
    // fed before the checks.
    RawEffectValue values;
    for (const Offered& offered : c.skills) values.CaluculateRawEffectValue(Skill(offered), Effect(offered.effect));
    for (const Expected& e : c.expected) {
      EXPECT_EQ(values.HasRawValue(e.type), e.present) << static_cast<int>(e.type);
      EXPECT_FLOAT_EQ(values.GetValue(e.type), e.value) << static_cast<int>(e.type);
    }
  }
  // A type that was never fed is no error: the pointer is null, presence is false and the value
  // reads 0.
  RawEffectValue none;
  EXPECT_EQ(none.GetRawEffectValue(T::PopCap), nullptr);
  EXPECT_FALSE(none.HasRawValue(T::PopCap));
  EXPECT_EQ(none.GetValue(T::PopCap), 0.0f);
}

class DropItemSlotTest : public lv::test::EngineFixture {};

TEST_F(DropItemSlotTest, ADropReportsTheSlotsPositionOnlyOnceInitialised) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Slot");
  object->AddComponent<lv::engine::RectTransform>();
  auto* slot = object->AddComponent<DropItemSlot>();
  lv::engine::ui::PointerEventData event;
  // A drop before Initialize must pass without a crash, since no callback is set yet.
  slot->OnDrop(event);  // never initialised: nothing to call

  std::vector<std::int32_t> drops;
  // The object is switched off first; otherwise the check after Initialize would pass without
  // proving that it activates the widget.
  object->SetActive(false);
  slot->Initialize(3, [&drops](std::int32_t index) { drops.push_back(index); });
  EXPECT_TRUE(object->activeSelf()) << "initialising activates the widget";
  slot->OnDrop(event);
  slot->OnDrop(event);
  // Both drops report index 3, so the callback stays in place after its first use.
  EXPECT_EQ(drops, (std::vector<std::int32_t>{3, 3}));
  slot->Show();
  EXPECT_TRUE(object->activeSelf());
  // The slot's callback refers to the local list of drops, so the object is destroyed here while
  // that list still exists.
  lv::engine::Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lumaville::SkillAndEffect
