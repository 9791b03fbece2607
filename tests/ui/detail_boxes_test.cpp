// The detail boxes over the world's items: the reward box's icon reuse and pool returns, its claim
// looks and its one-press claim; the item-list box's tier frame; the cell records of each box.
#include "ui/widgets/detail_boxes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "data/item_utils.hpp"
#include "items_fixture.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {
namespace {

// Fills the detail boxes with rewards, items and texts and reads the result from their widgets.
// The reward tests share one box, and a new Init refills it in place, moving icons between the box
// and the pool. Icons and IdleIcons count the two sides of that exchange. The claim tests then
// follow the button from its look in each state to the callback behind it.
class DetailBoxesTest : public test::ItemsFixture {
 protected:
  DetailBoxesTest() {
    box = RewardBoxSubModule::BuildTemplate(canvasRect);
    box->gameObject()->SetActive(true);
  }
  // The amounts run up from 100, so an icon's text tells which reward it shows.
  static std::vector<BaseReward> Rewards(int count) {
    std::vector<BaseReward> rewards;
    for (int i = 0; i < count; ++i) rewards.emplace_back("currency", "currency01", 100 + i);
    return rewards;
  }
  // Counts the children in the row, so an icon given back to the pool has to leave the row as
  // well.
  int Icons() const { return box->rewardParent->childCount(); }
  // The pool keeps its idle copies under the prefab's name.
  int IdleIcons() const { return Pooling::Instance()->IdleCount(box->rewardPrefab->gameObject()->name()); }

  RewardBoxSubModule* box = nullptr;
};

TEST_F(DetailBoxesTest, ARefilledRewardBoxKeepsWhatItNeedsAndReturnsTheRest) {
  const std::vector<BaseReward> five = Rewards(5);
  box->Init("Rewards", &five, eRewardClaimState::canClaim, nullptr);
  EXPECT_EQ(Icons(), 5);
  ASSERT_EQ(box->rewardItems.size(), 5u);
  MiniRewardItem* first = box->rewardItems[0].Get();
  EXPECT_EQ(box->rewardItems[0]->valueText->text(), "100");
  EXPECT_NE(first->iconImage.Get(), box->rewardPrefab->iconImage.Get()) << "a copy shows in its own icon";

  const std::vector<BaseReward> two = Rewards(2);
  // Five icons shrink to two, which leaves three idle. The refill with four below keeps those two
  // and takes two from the pool, so 3 - 2 = 1 stays idle.
  box->Init(&two, eRewardClaimState::canClaim, nullptr);
  EXPECT_EQ(Icons(), 2);
  EXPECT_EQ(IdleIcons(), 3) << "three went back to the pool";
  EXPECT_EQ(box->rewardItems[0].Get(), first) << "the first icon is reused";
  EXPECT_EQ(box->rewardHeader->text(), "Rewards") << "the form without a title keeps the header";

  const std::vector<BaseReward> four = Rewards(4);
  box->Init(&four, eRewardClaimState::canClaim, nullptr);
  EXPECT_EQ(Icons(), 4);
  EXPECT_EQ(IdleIcons(), 1) << "two came from the pool";

  // Dispose has to clear both the row and the list, or the list would still point at icons that
  // now belong to the pool.
  box->Dispose();
  EXPECT_EQ(Icons(), 0);
  EXPECT_TRUE(box->rewardItems.empty());
}

TEST_F(DetailBoxesTest, ABoxWithoutRewardsHidesItsRowAndKeepsItsClaim) {
  int claims = 0;
  const std::vector<BaseReward> one = Rewards(1);
  box->Init(&one, eRewardClaimState::canClaim, [&claims] { ++claims; });
  // Without rewards the call hides the row and goes no further: the new state and the empty
  // callback passed with it are not taken over.
  box->Init(nullptr, eRewardClaimState::alreadyClaimed, nullptr);
  EXPECT_FALSE(box->rewardLayout->gameObject()->activeSelf());
  EXPECT_EQ(box->ClaimState(), eRewardClaimState::canClaim);
  EXPECT_TRUE(box->claimRewardButton->Click());
  EXPECT_EQ(claims, 1) << "the earlier listener stays";
}

TEST_F(DetailBoxesTest, TheClaimLooksFollowTheState) {
  struct Case {
    eRewardClaimState state;
    bool showClaimedLabel;
    bool buttonShown;
    bool buttonInteractable;
    bool claimedLook;
  };
  using S = eRewardClaimState;
  // The last two cases differ only in the label setting. With it off, a claimed box shows neither
  // a button nor the claimed look.
  const Case cases[] = {
      {S::canClaim, true, true, true, false},
      {S::cannotClaim, true, true, false, false},
      {S::alreadyClaimed, true, false, false, true},
      {S::alreadyClaimed, false, false, false, false},
  };
  const std::vector<BaseReward> one = Rewards(1);
  for (const Case& c : cases) {
    // Each case starts from the same state, so the looks of the case before cannot carry over. The
    // callback does nothing but must be there, since a box without one hides its button.
    box->Init(&one, S::cannotClaim, [] {});
    // Set before the state, so that SetClaimState already draws with this choice.
    box->SetShouldShowClaimedLabel(c.showClaimedLabel);
    box->SetClaimState(c.state);
    const std::string name = std::string(lv::EnumName(c.state)) + (c.showClaimedLabel ? "" : " without the label");
    EXPECT_EQ(box->claimRewardButton->gameObject()->activeSelf(), c.buttonShown) << name;
    if (c.buttonShown) {
      EXPECT_EQ(box->claimRewardButton->interactable(), c.buttonInteractable) << name;
    }
    EXPECT_EQ(box->claimedLabel->activeSelf(), c.claimedLook) << name;
    EXPECT_EQ(box->claimedAlphaGroup->enabled(), c.claimedLook) << name;
  }
  // Rewards not claimed from the box (a pack's contents) show no claim button in any state.
  for (S state : {S::canClaim, S::cannotClaim}) {
    box->Init(&one, state, nullptr);
    EXPECT_FALSE(box->claimRewardButton->gameObject()->activeSelf()) << lv::EnumName(state) << " without a claim";
  }
  box->Dispose();
  // The last case of the table switched the label off, so it can show here only if the setting was
  // restored.
  box->SetClaimState(S::alreadyClaimed);
  EXPECT_TRUE(box->claimedLabel->activeSelf()) << "Dispose shows the claimed label again";
}

TEST_F(DetailBoxesTest, AClaimPressReachesTheCallbackOnce) {
  bool interactableInCallback = true;
  int claims = 0;
  const std::vector<BaseReward> one = Rewards(1);
  // The button is switched off first and the callback runs second, so a further press is refused
  // even while the claim is still being handled.
  box->Init(&one, eRewardClaimState::canClaim, [&] {
    ++claims;
    interactableInCallback = box->claimRewardButton->interactable();
  });
  EXPECT_TRUE(box->claimRewardButton->Click());
  EXPECT_FALSE(box->claimRewardButton->Click());
  EXPECT_EQ(claims, 1);
  EXPECT_FALSE(interactableInCallback) << "the button is off before the callback runs";
}

TEST_F(DetailBoxesTest, ABuffShowsOnTheIconsWhileTheRecordsKeepTheirAmounts) {
  const std::vector<BaseReward> exp = {BaseReward("exp", "base", 40)};
  // The function returns the extra amount and not the total: 40 / 2 = 20 is added to 40, and the
  // icon shows 60. The record itself must stay at 40.
  box->Init(&exp, eRewardClaimState::canClaim, nullptr, true,
            [](RewardType, std::int64_t amount) { return amount / 2; });
  EXPECT_EQ(box->rewardItems.at(0)->valueText->text(), "60");
  EXPECT_EQ(exp[0].amount, 40);
}

TEST_F(DetailBoxesTest, TheItemListBoxKeepsATierFrameExceptForSkills) {
  ItemListSubModule* row = ItemListSubModule::BuildTemplate(canvasRect);
  row->gameObject()->SetActive(true);
  row->Initialize(BaseReward("item", "eis00001__", 1), "Crafting Licence", "5.00%", true);
  EXPECT_TRUE(row->IsKeepImageBorder());
  EXPECT_TRUE(row->tierBorderImage->gameObject()->activeSelf());
  EXPECT_TRUE(row->iconMask->enabled());
  EXPECT_EQ(row->tierBorderImage->color(), ItemUtils::GetItemTierColor(2).first) << "the item's tier 2";
  EXPECT_EQ(row->titleLabel2->text(), "5.00%");

  // The same row is filled again, so the frame and mask of the item before have to be taken away.
  row->Initialize(BaseReward("skill", "skill001", 1), "A skill", "", true);
  EXPECT_FALSE(row->IsKeepImageBorder());
  EXPECT_FALSE(row->tierBorderImage->gameObject()->activeSelf());
  EXPECT_FALSE(row->iconMask->enabled());

  int clicks = 0;
  int holds = 0;
  row->SetOnClick([&clicks] { ++clicks; });
  row->SetOnHold([&holds] { ++holds; });
  lv::engine::ui::PointerEventData pointer;
  row->OnPointerDown(pointer);
  // Holding for 40 ticks is long enough to count as a hold. The single press gives one click and
  // one hold.
  Ticks(40);
  row->OnPointerUp(pointer);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(holds, 1) << "the hold runs its own action, not the item detail";
}

TEST_F(DetailBoxesTest, EachBoxFillsFromItsCellRecord) {
  TitleBoxSubModule* title = TitleBoxSubModule::BuildTemplate(canvasRect);
  // The cast fills the box through the same interface a scrolling list uses for its cells.
  static_cast<IInfiniteScrollCell<TitleBoxSubModule::PackedData>*>(title)->InitInfiniteScrollView(
      TitleBoxSubModule::GetInfiniteLoopItem("UI[icon_vip]", "Gold", "2,000 Point"));
  EXPECT_EQ(title->titleIcon->sprite(), "UI[icon_vip]");
  EXPECT_EQ(title->titleLabel2->text(), "2,000 Point");

  DescriptionBoxSubModule* description = DescriptionBoxSubModule::BuildTemplate(canvasRect);
  description->InitInfiniteScrollView(DescriptionBoxSubModule::GetInfiniteLoopItem("Bonus", "More coins"));
  EXPECT_EQ(description->descHeader->text(), "Bonus");
  EXPECT_EQ(description->descLabel->text(), "More coins");

  LabelBoxSubModule* label = LabelBoxSubModule::BuildTemplate(canvasRect);
  label->InitInfiniteScrollView(LabelBoxSubModule::GetInfiniteLoopItem("Hello"));
  EXPECT_EQ(label->label->text(), "Hello");

  int claims = 0;
  // The reward list is a temporary that is gone after this statement, so the record must hold the
  // rewards itself.
  const auto record = RewardBoxSubModule::GetInfiniteLoopItem("Rewards", Rewards(3), eRewardClaimState::canClaim,
                                                              [&claims] { ++claims; });
  // The interface type selects the record form that carries a title, which is why the header is
  // filled too.
  static_cast<IInfiniteScrollCell<RewardBoxSubModule::PackedDataWithTitle>*>(box)->InitInfiniteScrollView(record);
  EXPECT_EQ(box->rewardHeader->text(), "Rewards");
  EXPECT_EQ(Icons(), 3);
  EXPECT_TRUE(box->claimRewardButton->Click());
  EXPECT_EQ(claims, 1);
}

}  // namespace
}  // namespace Lumaville
