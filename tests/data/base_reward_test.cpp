// BaseReward and its helpers: the JSON members (the mailbox flag stays out), equality, the kind
// cache, the detail id and the name of each kind, the claimed-skill notice, the array helpers, and
// the gacha records' feature, ticket and prize orders.
#include "data/base_reward.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward_class_extension.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/reward_type.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// in the namespace of BaseReward. It prints the same three fields that equality compares.
void PrintTo(const BaseReward& reward, std::ostream* out) {
  *out << "{" << reward.rewardClass << ", " << reward.itemId << ", " << reward.amount << "}";
}

namespace {

using lv::test::LogCapture;

// The localization tables, the navigator and the item database are shared by the whole process.
// SetUp resets or fills them and TearDown empties them again, so that one test's data does not
// reach the next.
class BaseRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneNavigator::ResetForTests();
    LocalizationSystem::ResetForTests();
    const LocalizationSystem::Table texts = {
        {"character_data_info_exp", "EXP"}, {"data_char_jobexp", "Job EXP"},
        {"currency01", "Mint"},             {"vip_point", "VIP points"},
        {"noti_get_skill", "Got {0}!"},     {"fame", "Fame"},
    };
    const LocalizationSystem::Table items = {{"cos00001__", "Straw hat"}};
    const LocalizationSystem::Table skills = {{"skill00012_Name", "Fast feet"}};
    // Both languages get the same tables, so the expected names do not depend on which of the two
    // is active.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, texts);
      LocalizationSystem::SetTable(language, LocalizationType::ItemName, items);
      LocalizationSystem::SetTable(language, LocalizationType::SkillEffect, skills);
    }
    ItemDataContainer::ItemDataMap map;
    RawItemData hat;
    hat.itemId = "cos00001__";
    // The master name lacks the two trailing underscores of the item id. A later test uses this
    // shorter text to show that records are not found by name.
    hat.masterItem.name = "cos00001";
    map.Set(hat.itemId, hat);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a database
    // without the hat.
    ASSERT_TRUE(GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(std::move(map)));
  }
  void TearDown() override {
    // The database instance outlives the fixture, so the hat is removed by reading an empty map in
    // its place.
    GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    LocalizationSystem::ResetForTests();
    SceneNavigator::ResetForTests();
  }
};

TEST_F(BaseRewardTest, TheJsonCarriesClassKeyAndAmountOnly) {
  // The input carries members that must be ignored: the mailbox flag, a stored kind, canSeeDetail
  // and an extra one. The amount of 3000000000 is above the 32-bit limit of 2147483647, so it also
  // checks the width of the field.
  const auto read = lv::json::Parse<std::vector<BaseReward>>(
      R"([{"isItemSendToMail": true, "rewardClass": "item", "itemId": "cos00001__", "amount": 3000000000,
           "rewardClassType": 12, "canSeeDetail": false},
          {"itemId": "currency01", "rewardClass": "currency", "amount": 5, "extra": 1}])");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_FALSE(read[0].IsItemSendToMail()) << "the mailbox flag is never read";
  EXPECT_TRUE(read[0].canSeeDetail);
  EXPECT_EQ(read[0].RewardClassType(), RewardType::Item.type) << "the kind comes from the key";
  EXPECT_EQ(read[0].amount, 3000000000);
  EXPECT_EQ(read[1], (BaseReward{"currency", "currency01", 5})) << "any member order, unknown members ignored";

  // The flag, canSeeDetail and the cached kind are all set to something other than their defaults
  // before writing, so that a leak of one of them would show in the text.
  BaseReward mailed{"item", "cos00001__", 2};
  mailed.SetItemSendToMail(true);
  mailed.canSeeDetail = false;
  ASSERT_EQ(mailed.RewardClassType(), RewardType::Item.type);
  const std::string written = lv::json::WriteText(mailed);
  EXPECT_EQ(written, R"({"rewardClass":"item","itemId":"cos00001__","amount":2})");
  const auto back = lv::json::Parse<BaseReward>(written);
  // Equality holds although the flags differ: after the round trip they are back at their
  // defaults, so whoever needs them must set them again after reading.
  EXPECT_TRUE(back.IsEqual(mailed));
  EXPECT_FALSE(back.IsItemSendToMail());
  EXPECT_TRUE(back.canSeeDetail);
  EXPECT_EQ(lv::json::WriteText(back), written);
}

TEST_F(BaseRewardTest, IsEqualComparesClassKeyAndAmountOnly) {
  const BaseReward base{"item", "cos00001__", 2};
  BaseReward other = base;
  other.SetItemSendToMail(true);
  other.canSeeDetail = false;
  // Called for its side effect: other now has a cached kind and base has none, which must not
  // affect equality.
  other.RewardClassType();
  EXPECT_TRUE(base.IsEqual(other));
  EXPECT_TRUE(other.IsEqual(base));
  EXPECT_EQ(base, other);
  // The class text is compared with case, so "Item" and "item" are different rewards.
  EXPECT_FALSE(base.IsEqual(BaseReward{"Item", "cos00001__", 2}));
  EXPECT_FALSE(base.IsEqual(BaseReward{"item", "cos00002__", 2}));
  EXPECT_FALSE(base.IsEqual(BaseReward{"item", "cos00001__", 3}));
  EXPECT_TRUE(BaseReward().IsEqual(BaseReward()));
}

// The kind is worked out from itemId at the first call and then kept, even on a const object. A
// result of 0 is not kept, so an unknown key is classified, and logged, at each call.
TEST_F(BaseRewardTest, TheKindIsCachedButAKeyWithoutKindIsClassifiedAgain) {
  LogCapture log;
  const BaseReward known{"exp", "base", 10};
  EXPECT_EQ(known.RewardClassType(), RewardType::BaseXp.type);
  const BaseReward unknown{"exp", "moonlight", 10};
  EXPECT_EQ(unknown.RewardClassType(), 0u);
  EXPECT_EQ(unknown.RewardClassType(), 0u);
  // Two calls give two log lines. The text names the item id, although it speaks of a class.
  EXPECT_EQ(log.Count("Cann't identify this reward class: moonlight"), 2);

  BaseReward changed{"exp", "base", 1};
  EXPECT_EQ(changed.RewardClassType(), RewardType::BaseXp.type);
  // Changing the key does not reset the cache, so the kind stays BaseXp. Set itemId before the
  // kind is first asked for, or use a new object.
  changed.itemId = "job";
  EXPECT_EQ(changed.RewardClassType(), RewardType::BaseXp.type) << "the cached kind stays";
}

TEST_F(BaseRewardTest, RawItemDataIsTheRecordOfExactlyTheKey) {
  ASSERT_NE(BaseReward("item", "cos00001__", 1).RawItemData(), nullptr);
  EXPECT_EQ(BaseReward("item", "cos00001__", 1).RawItemData()->itemId, "cos00001__");
  // This is the master name of the hat and not its key, so there is no record. A missing record
  // gives a null pointer, which callers must test.
  EXPECT_EQ(BaseReward("item", "cos00001", 1).RawItemData(), nullptr);
  EXPECT_EQ(BaseReward("item", "cos00002__", 1).RawItemData(), nullptr);
  EXPECT_EQ(BaseReward("currency", "currency01", 1).RawItemData(), nullptr);
}

// The kind decides which table the name comes from. When that table has no text, the name is the
// lookup key in square brackets.
TEST_F(BaseRewardTest, DetailIdAndNameOfEachKind) {
  LogCapture log;
  struct Case {
    std::string key;
    std::string detailId;
    std::string name;
  };
  // For a skill the lookup key is the skill id with "_Name" added. In x_skill00034_y the id is cut
  // out of the middle, so the detail id is skill00034 and the missing text shows as
  // [skill00034_Name].
  const std::vector<Case> cases = {
      {"cos00001__", "cos00001__", "Straw hat"},
      {"cos00009__", "cos00009__", "[cos00009__]"},
      {"currency01", "currency01", "Mint"},
      {"base", "base", "EXP"},
      {"base-lv-micro", "base-lv-micro", "EXP"},
      {"job", "job", "Job EXP"},
      {"job-lv-micro", "job-lv-micro", "Job EXP"},
      {"skill00012", "skill00012", "Fast feet"},
      {"vip_skill00012", "vip_skill00012", "[vip_skill00012]"},  // a VipPoint: no skill id
      {"skill_", "skill_", "[skill_]"},                          // a Skill without a skill id
      {"x_skill00034_y", "skill00034", "[skill00034_Name]"},
      {"vip_point", "vip_point", "VIP points"},
      {"fame", "fame", "Fame"},
      {"moonlight", "moonlight", "[moonlight]"},
  };
  for (const Case& c : cases) {
    // The class text is the same meaningless "any" in each row, so the results can come only from
    // the key.
    const BaseReward reward{"any", c.key, 1};
    EXPECT_EQ(reward.GetItemIdByType(), c.detailId) << c.key;
    EXPECT_EQ(reward.GetItemName(), c.name) << c.key;
  }
}

// The notice looks at the cached kind and does not work it out itself. Without an earlier call to
// RewardClassType a skill reward shows nothing and reports no error.
TEST_F(BaseRewardTest, TheClaimedSkillNoticeNeedsACachedSkillKind) {
  const BaseReward skill{"skill", "skill00012", 1};
  skill.ShowClaimSkillNoti();
  EXPECT_TRUE(NavigatorState::Notices().empty()) << "the kind was not determined yet";

  // This call fills the cache, and the same reward that was silent before now produces its notice.
  ASSERT_EQ(skill.RewardClassType(), RewardType::Skill.type);
  skill.ShowClaimSkillNoti();
  ASSERT_EQ(NavigatorState::Notices().size(), 1u);
  const NavigatorNotice& notice = NavigatorState::Notices()[0];
  // The skill's name replaces {0} in the text "Got {0}!".
  EXPECT_EQ(notice.text, "Got Fast feet!");
  EXPECT_FALSE(notice.isReward);
  EXPECT_TRUE(notice.sendChatSystem);
  EXPECT_TRUE(notice.canStackRepeat);

  const BaseReward exp{"exp", "base", 1};
  exp.RewardClassType();
  exp.ShowClaimSkillNoti();
  // The kind of this reward is cached as well, but it is not a skill, so the count stays at one.
  EXPECT_EQ(NavigatorState::Notices().size(), 1u);
}

TEST_F(BaseRewardTest, SkillIdsAreFoundOnlyInSkillRewards) {
  // Starts with a leftover text to show that the output is overwritten in both outcomes: by the id
  // on success and by an empty text on failure.
  std::string skillId = "stale";
  EXPECT_TRUE(BaseRewardClassExtension::TryGetSkillId(BaseReward{"skill", "career_skill0042", 1}, skillId));
  EXPECT_EQ(skillId, "skill0042");
  // "skillful" contains the word but no digits after it, so there is no id to take.
  EXPECT_FALSE(BaseRewardClassExtension::TryGetSkillId(BaseReward{"skill", "skillful", 1}, skillId));
  EXPECT_EQ(skillId, "");
  skillId = "stale";
  EXPECT_FALSE(BaseRewardClassExtension::TryGetSkillId(BaseReward{"skill", "vip_skill0042", 1}, skillId))
      << "a VipPoint key";
  EXPECT_EQ(skillId, "");
}

TEST_F(BaseRewardTest, FilterHiddenRewardKeepsWhatThePlayerSees) {
  LogCapture log;
  // The quest, career, fame and daily mission rewards here are hidden from the player, and a list
  // made up of them gives an empty result.
  const std::vector<BaseReward> hidden = {{"quest", "key_q_1", 1},
                                          {"career", "key_qsm_1", 1},
                                          {"fame", "fame", 5},
                                          {"daily_mission", "daily_mission", 3}};
  EXPECT_TRUE(BaseRewardClassExtension::FilterHiddenReward(hidden).empty());

  std::vector<BaseReward> mixed = {{"item", "cos00001__", 1}, {"quest", "key_q_1", 1}, {"x", "moonlight", 2},
                                   {"exp", "base", 4},         {"fame", "fame", 5}};
  const std::vector<BaseReward> shown = BaseRewardClassExtension::FilterHiddenReward(mixed);
  // The moonlight reward stays although its kind is unknown: only recognised hidden kinds are
  // removed. The remaining rewards keep their order.
  EXPECT_EQ(shown, (std::vector<BaseReward>{{"item", "cos00001__", 1}, {"x", "moonlight", 2}, {"exp", "base", 4}}));
  EXPECT_EQ(mixed.size(), 5u) << "a new array; the input is kept";
  EXPECT_TRUE(BaseRewardClassExtension::FilterHiddenReward({}).empty());
}

// An entry without rewards is skipped, so positions in the result do not match those of the input:
// day3 is third in the input but its reward is second in the result.
TEST_F(BaseRewardTest, ToBaseRewardsTakesTheFirstRewardOfEachEntry) {
  // A null argument counts as an empty list.
  EXPECT_TRUE(BaseRewardClassExtension::ToBaseRewards(nullptr).empty());
  std::vector<RewardDataContainer::RewardEntry> entries(3);
  entries[0].rewardId = "day1";
  // Only the currency is expected in the result; the hat, as the second reward of the same entry,
  // is left out.
  entries[0].rewards = {{"currency", "currency01", 100}, {"item", "cos00001__", 1}};
  entries[1].rewardId = "day2";
  entries[2].rewardId = "day3";
  entries[2].rewards = {{"exp", "base", 50}};
  LogCapture log;
  EXPECT_EQ(BaseRewardClassExtension::ToBaseRewards(entries),
            (std::vector<BaseReward>{{"currency", "currency01", 100}, {"exp", "base", 50}}));
  EXPECT_TRUE(log.Contains("day2")) << "an entry without rewards is reported, not read past its end";
}

TEST_F(BaseRewardTest, ApplyBuffAmountAddsTheBonusOfExpRewardsInPlace) {
  // One reward for each path: plain base and job experience, a percent kind, an item, and an
  // amount just below the 64-bit limit.
  std::vector<BaseReward> rewards = {{"exp", "base", 100},
                                     {"exp", "job", 40},
                                     {"exp", "base-lv-micro", 250000},
                                     {"item", "cos00001__", 2},
                                     {"exp", "base", std::numeric_limits<std::int64_t>::max() - 1}};
  std::vector<std::pair<RewardType, std::int64_t>> asked;
  // Records each question it is asked, so the test can check which rewards were offered for a
  // bonus as well as the sums.
  auto bonus = [&](RewardType kind, std::int64_t amount) -> std::int64_t {
    asked.emplace_back(kind, amount);
    return kind == RewardType::BaseXp ? 10 : 3;
  };
  std::vector<BaseReward>& same = BaseRewardClassExtension::ApplyBuffAmount(rewards, bonus);
  // Compares addresses: the result is the caller's own vector, changed in place. Calling it twice
  // would add the bonus twice.
  EXPECT_EQ(&same, &rewards);
  EXPECT_EQ(rewards[0].amount, 110);
  EXPECT_EQ(rewards[1].amount, 43);
  EXPECT_EQ(rewards[2].amount, 250000) << "percent kinds take no buff";
  EXPECT_EQ(rewards[3].amount, 2);
  // Adding 10 to the maximum less 1 would overflow a signed 64-bit integer, so the sum stops at
  // the maximum.
  EXPECT_EQ(rewards[4].amount, std::numeric_limits<std::int64_t>::max()) << "held at the limit, not wrapped";
  // Five rewards lead to three questions: two for base and one for job experience. The percent
  // kind and the item are passed over without asking.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], (std::pair<RewardType, std::int64_t>{RewardType::BaseXp, 100}));
  EXPECT_EQ(asked[1], (std::pair<RewardType, std::int64_t>{RewardType::JobXp, 40}));

  std::vector<BaseReward> empty;
  EXPECT_TRUE(BaseRewardClassExtension::ApplyBuffAmount(empty, bonus).empty());
  // Without a bonus function the amounts stay as they are, so the first is still 110 from the
  // earlier call.
  EXPECT_EQ(BaseRewardClassExtension::ApplyBuffAmount(rewards, nullptr)[0].amount, 110);
}

TEST(GachaCostDataTest, FeatureTicketAndOrders) {
  struct Case {
    std::string feature;
    std::optional<GachaFeature> parsed;
  };
  // Only the exact names are accepted. Other case, a trailing space, an empty text or a number in
  // text form gives no value, which is distinct from the valid feature "unknown".
  const std::vector<Case> cases = {
      {"unknown", GachaFeature::unknown},
      {"gacha_box", GachaFeature::gacha_box},
      {"gacha_club", GachaFeature::gacha_club},
      {"gacha_appearance", GachaFeature::gacha_appearance},
      {"gacha_machine", GachaFeature::gacha_machine},
      {"Gacha_Box", std::nullopt},
      {"", std::nullopt},
      {"1", std::nullopt},
      {"gacha_box ", std::nullopt},
  };
  for (const Case& c : cases) {
    GachaCostData data;
    data.Feature = c.feature;
    EXPECT_EQ(data.GachaFeature(), c.parsed) << c.feature;
  }

  auto gacha = lv::json::Parse<GachaCostData>(
      R"({"gachaId":"g1","gachaFeature":"gacha_club","costCurrency":2,"costAmount":30,"ticketItemId":"",
          "ticketAmount":1,"rewards":[{"reward":{"rewardClass":"item","itemId":"cos00001__","amount":1},"tier":3},
          {"tier":2,"order":9},{"tier":1,"weight":0.5}]})");
  // The ticket id decides: it is empty here, so there is no ticket although ticketAmount is 1.
  EXPECT_FALSE(gacha.HasTicket());
  EXPECT_EQ(gacha.GachaFeature(), GachaFeature::gacha_club);
  ASSERT_TRUE(gacha.Rewards);
  // The second line has "order":9 in the JSON, and it too must read as 0.
  for (const GachaReward& line : *gacha.Rewards) EXPECT_EQ(line.Order, 0) << "not read from the JSON";
  // Gives each prize its position in the list, here 0, 1 and 2. Until this is called, prizes read
  // from JSON all have order 0.
  gacha.AssignOrders();
  ASSERT_EQ(gacha.Rewards->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*gacha.Rewards)[i].Order, static_cast<std::int32_t>(i));
  // Searching for "rder" finds the member whether it is written with a capital or a small first
  // letter.
  EXPECT_EQ(lv::json::WriteText((*gacha.Rewards)[0]).find("rder"), std::string::npos) << "nor written";

  gacha.TicketItemId = "tkt00001__";
  EXPECT_TRUE(gacha.HasTicket());
  GachaCostData none;
  // With no prize list there is nothing to number, and the call must not create an empty list in
  // its place.
  none.AssignOrders();
  EXPECT_FALSE(none.Rewards.has_value());
}

}  // namespace
}  // namespace Lumaville
