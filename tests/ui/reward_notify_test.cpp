// The reward notice panel opened through the navigator over the world's items: the list a reward
// set gives against the wallet, the celebration effect of the open parameter, the follow-up that
// runs once in both modes, the job level-up 2.5 s after the close, and the tier effects.
#include "ui/widgets/reward_notify.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/prefab_registry.hpp"
#include "items_fixture.hpp"
#include "player/player_hub.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {
namespace {

class RewardNotifyTest : public test::ItemsFixture {
 protected:
  RewardNotifyTest() {
    RegisterNavigatorCanvasTemplate();
    RewardNotify::RegisterTemplate();
    PlayerHub::ResetForTests();
    PlayerHub::InitWallet(R"({"currency01": 1000, "currency02": 50})");
    levelUps = RewardSetDisplay::OnJobLevelUp().Add([this] { ++jobLevelUps; });
    // The main scene under the panel, so that going back closes the panel and reopens the scene.
    Scenes().RegisterScene("MainGame", [](lv::engine::Scene&) {});
    auto load = Scenes().LoadScene("MainGame");
    EXPECT_TRUE(Wait([&load] { return load->isDone(); }));
    EXPECT_NE(SceneNavigator::Instance(), nullptr);
  }
  ~RewardNotifyTest() override {
    RewardSetDisplay::ResetDisplayForTests();
    PlayerHub::ResetForTests();
    lv::engine::PrefabRegistry::ClearForTests();
  }
  static std::shared_ptr<RewardSetData> Set(const std::string& json) {
    return std::make_shared<RewardSetData>(lv::json::Parse<RewardSetData>(json));
  }
  RewardNotify* Open(OpenNodeParameters parameters) {
    SceneNavigator::Instance()->GoTo(Node::RewardNotify, nullptr, false, true, std::move(parameters));
    return dynamic_cast<RewardNotify*>(SceneNavigator::Instance()->Record(Node::RewardNotify).nodeObject);
  }
  static std::vector<std::string> Read(const RewardNotify& panel) {
    std::vector<std::string> lines;
    for (const auto& entry : panel.Entries()) {
      lines.push_back(entry->rewardClass + " " + entry->itemId + " " + std::to_string(entry->amount) +
                      (entry->canSeeDetail ? "" : " (no detail)"));
    }
    return lines;
  }

  int jobLevelUps = 0;
  lv::ScopedConnection levelUps;
};

TEST_F(RewardNotifyTest, TheListShowsExperienceCurrencyGainsAndItemsInOrder) {
  const auto set = Set(R"({"baseExp": 40, "jobExp": 15,
      "updatedWallet": {"currency01": 900, "currency02": 80, "currency03": 5},
      "items": {"eis00001__": {"amount": 2}, "cht10001__": {"amount": 0, "rentSeconds": 86400},
                "ecs00001__": {"amount": 0, "rentSeconds": 0}}})");
  struct Case {
    bool allowDetail;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {true, {"exp base 40", "exp job 15", "currency currency02 30", "currency currency03 5", "item eis00001__ 2",
              "item cht10001__ 86400"}},
      {false, {"exp base 40 (no detail)", "exp job 15 (no detail)", "currency currency02 30 (no detail)",
               "currency currency03 5 (no detail)", "item eis00001__ 2 (no detail)", "item cht10001__ 86400 (no detail)"}},
  };
  for (const Case& c : cases) {
    RewardNotify* panel = Open({});
    ASSERT_NE(panel, nullptr);
    panel->SetData(*set, c.allowDetail);
    // The lower mint balance gives no entry; the item of neither amount nor rent neither.
    EXPECT_EQ(Read(*panel), c.lines);
    SceneNavigator::Instance()->Back();
    Ticks(2);
  }
}

TEST_F(RewardNotifyTest, TheOpenParameterDecidesTheCelebrationEffect) {
  struct Case {
    OpenNodeParameters parameters;
    bool before;
    bool shown;
  };
  const Case cases[] = {
      {{std::string("true")}, false, true}, {{true}, false, true},          {{std::string("TRUE")}, false, true},
      {{std::string("yes")}, true, false},  {{false}, true, false},         {{}, true, true},
      {{true, true}, false, false},         {{1}, true, false},
  };
  for (const Case& c : cases) {
    RewardNotify* panel = Open({});
    ASSERT_NE(panel, nullptr);
    panel->effect->SetActive(c.before);
    panel->initParameters = c.parameters;
    panel->InitParameters();
    EXPECT_EQ(panel->effect->activeSelf(), c.shown) << c.parameters.size();
    SceneNavigator::Instance()->Back();
    Ticks(2);
  }
}

// The follow-up work runs once: in manual mode on the confirm button, and the close afterwards
// does not apply it again; otherwise the confirm button closes the panel, which runs it.
TEST_F(RewardNotifyTest, TheFollowUpRunsOnceInBothModes) {
  for (bool manual : {false, true}) {
    RewardNotify* panel = Open({});
    ASSERT_NE(panel, nullptr);
    panel->manualMode = manual;
    int applied = 0;
    panel->AppendOnConfirm([&applied] { ++applied; });
    ASSERT_TRUE(panel->confirmButton->Click());
    EXPECT_EQ(applied, 1) << manual;
    Ticks(2);
    EXPECT_EQ(SceneNavigator::GetNodeStack().size(), manual ? 2u : 1u) << "manual mode keeps the panel";
    if (manual) {
      SceneNavigator::Instance()->Back();
      Ticks(2);
    }
    EXPECT_EQ(applied, 1) << manual << ": closing does not run it again";
  }
}

TEST_F(RewardNotifyTest, AJobLevelUpPlaysTwoAndAHalfSecondsAfterTheFollowUp) {
  RewardSetDisplay::SetDisplay(std::make_shared<RewardNotifyDisplay>());
  int confirmed = 0;
  RewardSetDisplay::ShowRewardPopup(Set(R"({"jobExp": 200, "isJobLevelUp": true, "updatedWallet": {"currency02": 90}})"),
                                    [&confirmed] { ++confirmed; }, false, true, false);
  auto* panel = dynamic_cast<RewardNotify*>(SceneNavigator::Instance()->Record(Node::RewardNotify).nodeObject);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Read(*panel), (std::vector<std::string>{"exp job 200", "currency currency02 40"}))
      << "the gain against the wallet before the totals went in";
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 90) << "the totals go into the wallet";
  EXPECT_EQ(confirmed, 0);
  ASSERT_TRUE(panel->confirmButton->Click());
  Tick();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(jobLevelUps, 0);
  Ticks(60 * 2);
  EXPECT_EQ(jobLevelUps, 0) << "not before 2.5 s";
  Ticks(60);
  EXPECT_EQ(jobLevelUps, 1);
}

TEST_F(RewardNotifyTest, TheHighestTierOfTheRewardsShowsItsEffect) {
  const lv::engine::Ref<RewardNotify> panel(Open({}));
  ASSERT_TRUE(panel);
  // eis00001__ is of tier 2; an id that is no item counts as tier 0.
  panel->ShowEffectByFinalRewards({BaseReward("item", "eis00001__", 1), BaseReward("item", "nothing00__", 1)});
  for (int i = 0; i < RewardNotify::TierCount; ++i) {
    EXPECT_EQ(panel->tierEffects[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
  }
  SceneNavigator::Instance()->Back();
  Ticks(2);
  EXPECT_FALSE(panel && panel->tierEffects[2] && panel->tierEffects[2]->activeSelf()) << "closing resets the tiers";
}

}  // namespace
}  // namespace Lumaville
