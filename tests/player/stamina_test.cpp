/*
 * Drives the stamina model with records and a virtual clock, and checks the amounts, updates and
 * full notices that come out. The fixture pins the server time to noon, Make builds the model and
 * hooks its events to recorders, a test passes a record to Init, and Seconds then lets time run.
 * Intervals, clock and recorders all belong to the fixture, and Make has to run before a record
 * goes in or time passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/time_utils.hpp"
#include "data/skill_effect_records.hpp"
#include "player/player_data_updater.hpp"
#include "player/setting_store.hpp"
#include "player/stamina.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// What the stamina model told the local notices.
struct RecordedNotices {
  std::vector<std::int32_t> scheduled;
  int cancels = 0;
};

class StaminaTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    SceneNavigator::ResetForTests();
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(now_);
    // The full notice follows the player's settings, which live in the local save store.
    saveStore_.emplace(dataDir.Path());
  }
  // The model goes first, because its callbacks point into this fixture and its notice follows
  // settings kept in the save store. The base fixture is torn down last.
  void TearDown() override {
    stamina_.reset();
    saveStore_.reset();
    SceneNavigator::ResetForTests();
    TimeUtils::ResetForTests();
    EngineFixture::TearDown();
  }

  Stamina& Make(Stamina::Intervals intervals) {
    intervals_ = intervals;
    // The model gets a function, not a copy of the intervals, so it reads whatever intervals_
    // holds at the moment of the call.
    stamina_ = std::make_unique<Stamina>([this] { return intervals_; });
    stamina_->OnStaminaFullNoticeDue += [this](std::int32_t seconds) { notices_->scheduled.push_back(seconds); };
    stamina_->OnStaminaFullNoticeCancelled += [this] { ++notices_->cancels; };
    stamina_->OnUpdate += [this](std::int32_t amount, std::int32_t) { updates_.push_back(amount); };
    return *stamina_;
  }
  static PlayerStaminInfo Info(std::int32_t amount, std::int32_t capacity, lv::DateTimeOffset updatedAt) {
    PlayerStaminInfo info;
    info.Stamina = amount;
    info.Capacity = capacity;
    info.UpdatedAt = updatedAt;
    return info;
  }
  // Advances the virtual clock by whole seconds, one second a tick.
  void Seconds(int count) { Ticks(count, 1.0); }

  const lv::DateTimeOffset now_{2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)};
  Stamina::Intervals intervals_;
  std::shared_ptr<RecordedNotices> notices_ = std::make_shared<RecordedNotices>();
  std::unique_ptr<Stamina> stamina_;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore_;
  std::vector<std::int32_t> updates_;
};

TEST_F(StaminaTest, RegeneratesOnThePointsMissedThenOnePointPerIntervalOnTheVirtualClock) {
  Stamina& stamina = Make({lv::TimeSpan::FromMinutes(5), {}, {}, {}});
  // 16 minutes at 5 a point give three points, 10 + 3 = 13, and the odd minute counts toward the
  // next one, which is therefore 4 minutes away.
  stamina.Init(Info(10, 50, now_.AddMinutes(-16)));
  EXPECT_EQ(stamina.CurrentStaminaAmount, 13) << "three whole intervals passed";
  ASSERT_EQ(notices_->scheduled.size(), 1u);
  // In all 184 minutes, or 11040 seconds: 13 goes to 14 after 4 minutes, and 14 to 50 takes 36
  // intervals.
  EXPECT_EQ(notices_->scheduled[0], (4 + 5 * 36) * 60) << "4 minutes to the next point, 36 more points";

  Seconds(4 * 60 - 2);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 13);
  Seconds(4);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 14) << "the first tick after the remainder of the interval";
  Seconds(5 * 60);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 15);
  // One update comes from Init and one from each point gained, none from the ticks between.
  EXPECT_EQ(updates_, (std::vector<std::int32_t>{13, 14, 15}));
}

TEST_F(StaminaTest, StopsAtCapacityAndAnAmountAboveCapacityIsClampedAndTheNoticeCancelled) {
  Stamina& stamina = Make({lv::TimeSpan::FromSeconds(10), {}, {}, {}});
  stamina.Init(Info(48, 50, now_));
  Seconds(25);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 50);
  Seconds(30);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 50);
  EXPECT_TRUE(notices_->scheduled.empty()) << "full within a minute: no notice";

  updates_.clear();
  stamina.Init(Info(70, 60, now_));
  EXPECT_EQ(stamina.CurrentStaminaAmount, 60);
  EXPECT_EQ(updates_, std::vector<std::int32_t>{60});
  EXPECT_EQ(notices_->cancels, 1);
}

TEST_F(StaminaTest, AZeroIntervalNeitherDividesByZeroNorSpins) {
  lv::test::LogCapture log;
  // Empty braces leave all intervals zero, so a division of the 16 minutes by the interval has to
  // be avoided, and so does a loop adding points until the time is used up.
  Stamina& stamina = Make({});
  stamina.Init(Info(10, 50, now_.AddMinutes(-16)));
  EXPECT_EQ(stamina.CurrentStaminaAmount, 10);
  EXPECT_EQ(updates_, std::vector<std::int32_t>{10}) << "the bar still shows the amount";
  EXPECT_TRUE(notices_->scheduled.empty());
  EXPECT_TRUE(log.Contains("stamina regeneration interval is not set"));
  Seconds(120);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 10);
  EXPECT_EQ(updates_.size(), 1u);

  // Bonus regeneration with no interval stops at once as well.
  stamina.SetOnsenInterval(false);
  stamina.StartSimulateStaminaRegenOnsenBonus();
  stamina.StartSimulateStaminaRegenBedBonus();
  Seconds(10);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 10);
}

TEST_F(StaminaTest, BonusPointsAddUpOneBonusAtATimeAndSurviveANewRecord) {
  Stamina& stamina = Make({lv::TimeSpan::FromHours(1), lv::TimeSpan::FromSeconds(10), lv::TimeSpan::FromSeconds(5),
                           lv::TimeSpan::FromSeconds(20)});
  // The base interval is an hour, so the 42 seconds of this test bring no ordinary point and every
  // gain is a bonus.
  stamina.Init(Info(10, 50, now_));
  stamina.SetOnsenInterval(false);
  stamina.StartSimulateStaminaRegenOnsenBonus();
  // SetOnsenInterval(false) selects the 10-second interval: two points in 21 seconds, where the
  // 5-second one would give four.
  Seconds(21);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 12);
  EXPECT_EQ(stamina.CollectiveStaminaRegenBonus(), 2);

  // A bed replaces the onsen: one point every 20 s from now, none from the onsen.
  stamina.StartSimulateStaminaRegenBedBonus();
  Seconds(19);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 12);
  Seconds(2);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 13);

  // The server's record does not know the bath's points yet: they are added on top.
  stamina.EndSimulateStaminaRegenBonus();
  stamina.Init(Info(10, 50, TimeUtils::Now()));
  EXPECT_EQ(stamina.CurrentStaminaAmount, 13);
  stamina.ResetCollectiveStaminaRegenBonus();
  stamina.Init(Info(10, 50, TimeUtils::Now()));
  EXPECT_EQ(stamina.CurrentStaminaAmount, 10);
}

TEST_F(StaminaTest, TheCapacityIsTheRecordsPlusTheStaminaCapOfTheSkills) {
  Data::PlayerWorkHooks hooks;
  // Effects other than the cap answer 100, so reading a wrong one would show up as 150 instead of
  // 50 + 7 = 57.
  hooks.effectValueInt = [](SkillAndEffect::RawEffectValueType type) {
    return type == SkillAndEffect::RawEffectValueType::StaminaCap ? 7 : 100;
  };
  Data::PlayerDataUpdater::SetWorkHooks(hooks);
  Stamina& stamina = Make({lv::TimeSpan::FromMinutes(5), {}, {}, {}});
  stamina.Init(Info(55, 50, now_));
  EXPECT_EQ(stamina.StaminaCapacity, 57);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 55) << "the amount is the record's";
  // The hooks are static: clearing them shows that Init works the capacity out again, and keeps
  // the 7 out of later tests.
  Data::PlayerDataUpdater::SetWorkHooks({});
  stamina.Init(Info(10, 50, now_));
  EXPECT_EQ(stamina.StaminaCapacity, 50);
}

TEST_F(StaminaTest, ApplyAndConsumeStayWithinTheRecordsCapacity) {
  Stamina& stamina = Make({});
  stamina.Init(Info(3, 55, now_));
  EXPECT_EQ(stamina.StaminaCapacity, 55);
  stamina.ApplyStamina(-5);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 0);
  stamina.ApplyStamina(1000);
  EXPECT_EQ(stamina.CurrentStaminaAmount, 55);
  EXPECT_TRUE(stamina.CheckCanConsumeStamina(55, true));
  // The second argument decides whether a refusal also raises a notice: false leaves the list
  // empty, true adds one.
  EXPECT_FALSE(stamina.CheckCanConsumeStamina(56, false));
  EXPECT_TRUE(NavigatorState::Notices().empty());
  EXPECT_FALSE(stamina.CheckCanConsumeStamina(56, true));
  ASSERT_EQ(NavigatorState::Notices().size(), 1u);
  const NavigatorNotice& notice = NavigatorState::Notices().front();
  EXPECT_EQ(notice.text, LocalizationSystem::GetText("data_stamina_error"));
  EXPECT_TRUE(notice.sendChatSystem);
  EXPECT_TRUE(notice.canStackRepeat);
}

TEST_F(StaminaTest, NoNoticeWhenFullIsUnderAMinuteAway) {
  Stamina& stamina = Make({lv::TimeSpan::FromMinutes(5), {}, {}, {}});
  stamina.CurrentStaminaAmount = 49;
  stamina.StaminaCapacity = 50;
  // The argument is the time to the next point in milliseconds. At 49 of 50 that point is the
  // last, so 30000 gives 30 seconds and no notice, while exactly 60 seconds is enough.
  stamina.SendNotiStamina(30000);
  EXPECT_TRUE(notices_->scheduled.empty());
  stamina.SendNotiStamina(60000);
  EXPECT_EQ(notices_->scheduled, std::vector<std::int32_t>{60});
}

TEST_F(StaminaTest, TheFullNoticeFollowsTheStaminaFullSetting) {
  Stamina& stamina = Make({lv::TimeSpan::FromMinutes(5), {}, {}, {}});
  // Switched off before Init, since Init itself schedules the notice.
  SettingStore::Data().staminaFull = false;
  stamina.Init(Info(10, 50, now_));
  EXPECT_TRUE(notices_->scheduled.empty()) << "the player switched the stamina notice off";
  stamina.SendNotiStamina(60000);
  EXPECT_TRUE(notices_->scheduled.empty());

  SettingStore::Data().staminaFull = true;
  stamina.SendNotiStamina(60000);
  // 60 seconds to reach 11, then 39 intervals of 300 seconds to reach 50: 11760 seconds.
  EXPECT_EQ(notices_->scheduled, std::vector<std::int32_t>{60 + 5 * 60 * 39});
}

}  // namespace
}  // namespace Lumaville
