/*
 * Drives RewardSetDisplay with parsed server answers and checks the effects in three places: the
 * navigator's notices, the level-up events and the wallet. The full answer kAnswer is shown once
 * directly and once through the popup, with six notices expected each time. The remaining tests
 * cover two questions asked of a set: whether it deserves a popup, and whether an item was sent to
 * the mailbox.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "player_fixture.hpp"

namespace Lumaville {
namespace {

class RewardDisplayTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Each listed key resolves to itself in angle brackets, so an expected notice shows which key
    // was looked up. zzz09999__ has a text too, so its missing notice can't be blamed on a missing
    // text.
    lv::test::UseTexts(lv::test::MarkedTexts({"character_data_info_exp", "data_char_jobexp", "character_data_info_sta",
                                              "cos00001__", "csm00001__", "fur00001__", "zzz09999__", "in_mailbox",
                                              "currency01", "currency02", "currency03"},
                                             "<", ">"));
    SceneNavigator::ResetForTests();
    // Adding 1 and 10 keeps the two events apart in one total: 11 means each fired once, while 2
    // or 20 would mean one fired twice.
    baseLevelUp = RewardSetDisplay::OnBaseLevelUp().Add([this] { ++levelUps; });
    jobLevelUp = RewardSetDisplay::OnJobLevelUp().Add([this] { levelUps += 10; });
    PlayerHub::InitWallet(R"({"currency01":100,"currency02":20,"currency03":5})");
  }
  void TearDown() override {
    SceneNavigator::ResetForTests();
    PlayerFixture::TearDown();
  }

  // The texts of the navigator's reward notices, in order.
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const NavigatorNotice& notice : NavigatorState::Notices()) {
      EXPECT_TRUE(notice.isReward);
      shown.push_back(notice.text);
    }
    return shown;
  }

  lv::ScopedConnection baseLevelUp;
  lv::ScopedConnection jobLevelUp;
  int levelUps = 0;  // 1 a base level-up, 10 a career level-up
};

// A server answer carrying a reward set.
constexpr std::string_view kAnswer = R"({
  "playerInfo": {},
  "rewardSet": {
    "baseExp": 120, "jobExp": 15, "rewardStamina": 3, "isBaseLevelUp": true, "isJobLevelUp": true,
    "items": {"cos00001__": {"amount": 2}, "zzz09999__": {"amount": 1}, "fur00001__": {"amount": -1},
              "csm00001__": {"amount": 0, "rentSeconds": 86400}},
    "isSendToMail": true,
    "finalItems": {"cos00001__": {"amount": 2}},
    "updatedWallet": {"currency01": 1600, "currency02": 15},
    "walletChangeSet": {"currency01": 1500, "currency02": -5}
  }
})";

TEST_F(RewardDisplayTest, ASetFromAnAnswerIsShownInOrderAndItsTotalsReachTheWallet) {
  const CommonResponse answer = Parse<CommonResponse>(kAnswer);
  ASSERT_TRUE(answer.IsRewardSetDataValid());
  RewardSetDisplay::ShowRewardFromData(*answer.RewardSetData);

  // csm00001__ has amount 0, so its 86,400 rent seconds are shown as one day; it's absent from
  // finalItems, hence the mailbox note that cos00001__ lacks. The currency line uses the change of
  // 1,500, while the wallet takes the total of 1,600.
  const std::vector<std::string> expected = {
      "<character_data_info_exp> x 120",
      "<data_char_jobexp> x 15",
      "<character_data_info_sta> x 3",
      "<cos00001__> x 2",
      "<csm00001__> x " + TimeUtils::GetDurationText(lv::TimeSpan::FromDays(1)) + "<in_mailbox>",
      "<currency01> x 1,500",
  };
  EXPECT_EQ(levelUps, 11) << "both level-ups";
  EXPECT_EQ(Shown(), expected) << "unknown and negative items are skipped; a lowered currency shows nothing";
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 1600);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 15) << "a lower total is still written";
  EXPECT_EQ(PlayerHub::Wallet().Stardust(), 5) << "a currency the answer does not name keeps its amount";
}

TEST_F(RewardDisplayTest, ThePopupClosesAtOnceWithTheNoticesThenTheConfirmation) {
  auto set = Parse<CommonResponse>(kAnswer).RewardSetData;
  int confirmed = 0;
  std::size_t shownAtConfirm = 0;
  RewardSetDisplay::ShowRewardPopup(set, [&] {
    // The count is taken inside the callback, so 6 proves the notices were posted before the
    // confirmation ran.
    ++confirmed;
    shownAtConfirm = NavigatorState::Notices().size();
  });
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(shownAtConfirm, 6u);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 1600);
  RewardSetDisplay::ShowRewardPopup(nullptr, [&] { ++confirmed; });
  EXPECT_EQ(confirmed, 1) << "no set: nothing";
}

TEST_F(RewardDisplayTest, WhetherASetIsWorthAPopup) {
  struct Case {
    const char* name;
    const char* set;
    bool display;
  };
  // Negative wallet changes don't count, but a positive one among them does. The last case has
  // amount 0 and gets no popup, although a rental does produce a notice when a set is shown.
  const Case cases[] = {
      {"nothing", "{}", false},
      {"base exp", R"({"baseExp": 1})", true},
      {"job exp", R"({"jobExp": 1})", true},
      {"only a paid draw", R"({"walletChangeSet": {"currency02": -30}})", false},
      {"a positive change", R"({"walletChangeSet": {"currency02": -30, "currency01": 5}})", true},
      {"an item", R"({"items": {"cos00001__": {"amount": 1}}})", true},
      {"only a rented item", R"({"items": {"cos00001__": {"amount": 0, "rentSeconds": 60}}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RewardSetDisplay::ShouldDisplayPopup(Parse<RewardSetData>(c.set)), c.display);
  }
}

TEST_F(RewardDisplayTest, MailboxNoteFollowsTheFinalItems) {
  // Both items are in the set but finalItems names just cos00001__, so cos00002__ is the mailed
  // one. The copy below differs in the flag alone: with IsSendToMail off, an item missing from
  // finalItems isn't reported as mailed.
  const auto set = Parse<RewardSetData>(
      R"({"isSendToMail": true, "finalItems": {"cos00001__": {"amount": 1}},
          "items": {"cos00001__": {"amount": 1}, "cos00002__": {"amount": 1}}})");
  EXPECT_FALSE(RewardSetDisplay::IsItemSendToMail(set, "cos00001__"));
  EXPECT_TRUE(RewardSetDisplay::IsItemSendToMail(set, "cos00002__"));
  RewardSetData noMail = set;
  noMail.IsSendToMail = false;
  EXPECT_FALSE(RewardSetDisplay::IsItemSendToMail(noMail, "cos00002__"));
}

}  // namespace
}  // namespace Lumaville
