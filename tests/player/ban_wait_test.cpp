#include <gtest/gtest.h>

#include "core/time_utils.hpp"
#include "player/player_services.hpp"
#include "player/quest_records.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

class HideCounter : public IMessagePopups {
 public:
  void HideAlertPopupUnlessError() override { ++hides; }
  int hides = 0;
};

class BanWaitTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    PlayerServices::ResetForTests();
    PlayerServices::SetPopups(popups_);
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(now_);
  }
  void TearDown() override {
    PlayerServices::ResetForTests();
    TimeUtils::ResetForTests();
    EngineFixture::TearDown();
  }

  const lv::DateTimeOffset now_{2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)};
  // Shared with PlayerServices, so the test can still read the count after handing it over.
  std::shared_ptr<HideCounter> popups_ = std::make_shared<HideCounter>();
};

TEST_F(BanWaitTest, AnEndedBanCompletesAtOnceWithoutHidingAnything) {
  PlayerAccountBanInfo ban;
  ban.BanUntil = now_;
  auto task = ban.WaitUntilBanExpire();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(popups_->hides, 0);
}

TEST_F(BanWaitTest, AnActiveBanCompletesAfterItsRemainingTimeAndHidesTheAlert) {
  PlayerAccountBanInfo ban;
  ban.BanUntil = now_.AddSeconds(2);
  auto task = ban.WaitUntilBanExpire();
  // 1.5 s of a 2 s ban have passed, so the task must still be waiting.
  Ticks(15, 0.1);
  EXPECT_FALSE(task.IsCompleted());
  ASSERT_TRUE(RunUntilCompleted(task, 0.1));
  EXPECT_EQ(popups_->hides, 1);
}

}  // namespace
}  // namespace Lumaville
