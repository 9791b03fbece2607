// RewardType: the kind of every key part in table order (overlaps settled by the order), item ids,
// keys without a kind, and the two text tables by kind number.
#include "data/reward_type.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::test::LogCapture;

TEST(RewardTypeTest, EveryKeyGivesTheKindOfTheFirstKeyPartItContains) {
  struct Case {
    std::string key;
    RewardType kind;
  };
  // Where a key holds several parts, the earlier kind in the table wins, not the part that comes
  // first in the key: "job_base" gives BaseXp because "base" (kind 6) is tested before "job" (kind
  // 7). Moving "key_q" ahead of "key_qsm", or "base" ahead of "base-lv-micro", would break the
  // rows marked below.
  const std::vector<Case> cases = {
      {"currency01", RewardType::Currency},
      {"currency07", RewardType::Currency},
      {"key_qsm_0001", RewardType::Career},  // contains "key_q" too
      {"key_q_0001", RewardType::Quest},
      {"base-lv-micro", RewardType::BaseXpPercent},  // contains "base" too
      {"job-lv-micro", RewardType::JobXpPercent},    // contains "job" too
      {"base", RewardType::BaseXp},
      {"base_exp", RewardType::BaseXp},
      {"job", RewardType::JobXp},
      {"jobexp", RewardType::JobXp},
      {"frame_spring01", RewardType::Frame},
      {"fame", RewardType::ClubFame},
      {"club_fame", RewardType::ClubFame},
      {"vip", RewardType::VipPoint},
      {"vip_point", RewardType::VipPoint},
      {"daily_mission", RewardType::DailyMissionPoint},
      {"skill00012", RewardType::Skill},
      {"event_newyear25_01", RewardType::EventPointNewYear2412},
      {"event_valentine2025_01", RewardType::EventPointValentine2502},
      {"sectionevent00044", RewardType::EventPointDetective2505},
      {"cos00001", RewardType::Item},
      {"cos00001__", RewardType::Item},
      {"cos00001_ab12cd_", RewardType::Item},
      // The table order settles keys holding several parts.
      {"currency_vip", RewardType::Currency},
      {"vip_skill01", RewardType::VipPoint},
      {"job_base", RewardType::BaseXp},
      {"frame_job", RewardType::JobXp},
      {"skill_daily_mission", RewardType::DailyMissionPoint},
      {"fur00001_base", RewardType::BaseXp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardType::GetRewardTypeByKey(c.key), c.kind.type) << c.key;
  }
}

TEST(RewardTypeTest, AKeyWithoutAKindIsZeroAndLogged) {
  // "Currency01" and "BASE" show that letter case counts, and "skil1" that a part must be there in
  // full. "cos00001_abc_def" and "co00001__" come close to the item ids accepted above but have
  // another shape.
  const std::vector<std::string> keys = {"", "Currency01", "BASE", "cos00001_abc_def", "co00001__", "moon", "skil1"};
  for (const std::string& key : keys) {
    LogCapture log;
    EXPECT_EQ(RewardType::GetRewardTypeByKey(key), 0u) << key;
    // Exactly one line per key. The check also stops the test before Lines()[0] is read from an
    // empty list.
    ASSERT_EQ(log.Lines().size(), 1u) << key;
    EXPECT_EQ(log.Lines()[0].type, lv::engine::LogType::Error);
    EXPECT_EQ(log.Lines()[0].text, "Cann't identify this reward class: " + key);
  }
}

TEST(RewardTypeTest, TextsByKindNumber) {
  struct Case {
    std::uint32_t number;
    std::string className;
    std::string keyPart;
  };
  // Several kinds share a class name: 6 and 7 are both "exp", 13 and 14 both "event". The class
  // name alone therefore does not lead back to one kind, while the key part does. Numbers outside
  // 1 to 16 give two empty texts.
  const std::vector<Case> cases = {
      {0, "", ""},
      {1, "currency", "currency"},
      {2, "career", "key_qsm"},
      {3, "key_quest", "key_q"},
      {4, "base-lv-micro", "base-lv-micro"},
      {5, "job-lv-micro", "job-lv-micro"},
      {6, "exp", "base"},
      {7, "exp", "job"},
      {8, "unlockable", "frame_"},
      {9, "fame", "fame"},
      {10, "vip", "vip"},
      {11, "daily_mission", "daily_mission"},
      {12, "skill", "skill"},
      {13, "event", "event_newyear25_01"},
      {14, "event", "event_valentine2025_01"},
      {15, "event_point", "sectionevent00044"},
      {16, "item", ""},
      {17, "", ""},
      {4000000000u, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardType{c.number}.ToString(), c.className) << c.number;
    EXPECT_EQ(RewardType{c.number}.GetKeyString(), c.keyPart) << c.number;
  }
  // Total equals the last kind, not one past it, so a loop that runs while kind < Total leaves out
  // Item. The next test relies on this.
  EXPECT_EQ(RewardType::Total, 16u);
  EXPECT_EQ(static_cast<std::uint32_t>(RewardType::Item), RewardType::Total);
}

TEST(RewardTypeTest, EachKeyPartGivesItsOwnKind) {
  // The fifteen tested key parts classify as themselves; the empty sixteenth matches nothing.
  for (std::uint32_t kind = 1; kind < RewardType::Total; ++kind) {
    // This holds for the overlapping parts only through the table order: "key_qsm" contains
    // "key_q" as well, but kind 2 is tested before kind 3.
    EXPECT_EQ(RewardType::GetRewardTypeByKey(RewardType{kind}.GetKeyString()), kind) << kind;
  }
  LogCapture log;
  // Item's key part is the empty text, so it takes the path of the empty key above and gives 0.
  // Item is recognised by the shape of an item id, not by a key part.
  EXPECT_EQ(RewardType::GetRewardTypeByKey(RewardType::Item.GetKeyString()), 0u);
}

}  // namespace
}  // namespace Lumaville
