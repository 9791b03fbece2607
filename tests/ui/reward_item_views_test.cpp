// The small reward views and the reward list cells over the world's items: items, currencies and
// experience, the rate text, the zero amount that hides, holds that open the detail and lifts that
// hide the bubble, and the login day's claim looks.
#include "ui/items/reward_item_views.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items_fixture.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {
namespace {

// Feeds rewards to the small views and to the login cell, then reads back the texts, sprites and
// active flags they set. Views are built by hand from fixture parts, because no prefab wires them.
// Long presses are simulated by pointer events with ticks in between, and the recorded navigator
// features collect the item ids whose detail was asked for. Several tests reuse one view for
// reward after reward, so anything left over from the previous content shows up as a failure.
class RewardItemViewsTest : public test::ItemsFixture {
 protected:
  RewardItemViewsTest() { SceneNavigator::Instance(); }
  // Fits any view type that has iconImage and valueText. The rate label is not wired here, so a
  // test that reads changeText adds that part itself before applying a reward.
  template <class T>
  T* View(const std::string& name) {
    auto* go = Child(name, nullptr);
    auto* view = go->AddComponent<T>();
    view->iconImage = ImagePart("Icon", go->transform());
    view->valueText = TextPart("Value", go->transform());
    return view;
  }
  // Wires the parts by hand as children of the cell's own object. A part newly used by the cell
  // has to be added here too, or its pointer is left unwired in these tests.
  RewardLoginItem* LoginCell() {
    auto* go = Child("Day", nullptr);
    lv::engine::Transform* t = go->transform();
    auto* cell = go->AddComponent<RewardLoginItem>();
    cell->itemButton = ButtonPart("Button", t);
    cell->tierBorderImage = ImagePart("TierBorder", t);
    cell->tierBgImage = ImagePart("TierBg", t);
    cell->amountText = TextPart("Amount", t);
    cell->itemImage = ImagePart("Icon", t);
    cell->loadingImage = ImagePart("Loading", t);
    cell->textScroll.textUI = TextPart("Name", t);
    cell->notiPoint = Child("Noti", t)->AddComponent<NotiPoint>();
    cell->claimedPanel = Child("Claimed", t);
    cell->canbeClaimedVfx = Child("Vfx", t);
    cell->canbeClaimedHighlight = Child("Highlight", t);
    cell->dayNumberText = TextPart("DayNumber", t);
    return cell;
  }
  // Presses, lets the given number of ticks pass, then releases. The helper adds no
  // HoldButtonBehaviour, so the component has to come from the view. A failed ASSERT in here
  // leaves just the helper; the calling test goes on.
  void Hold(lv::engine::Component* view, int ticks) {
    lv::engine::ui::PointerEventData pointer;
    auto* hold = view->GetComponent<HoldButtonBehaviour>();
    ASSERT_NE(hold, nullptr);
    hold->OnPointerDown(pointer);
    Ticks(ticks);
    hold->OnPointerUp(pointer);
  }

  // The item details the long presses ask for.
  lv::test::RecordedNavigatorFeatures features;
};

TEST_F(RewardItemViewsTest, TheMiniViewShowsItemsCurrenciesAndExperience) {
  struct Case {
    BaseReward reward;
    std::string value;
    std::string icon;  // empty: the content has none
  };
  // The amount is shortened for currencies: 1500 becomes "1.5K". A currency's sprite is built from
  // its id, but experience uses "icon_cur_exp" although its id is "base".
  const std::vector<Case> cases = {
      {BaseReward("item", "fiw00001__", 2), "2", "fiw00001__"},
      {BaseReward("currency", "currency01", 1500), "1.5K", "icon_cur_currency01"},
      {BaseReward("exp", "base", 40), "40", "icon_cur_exp"},
  };
  MiniRewardItem* view = View<MiniRewardItem>("Mini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward.itemId);
    view->Initialize(c.reward);
    EXPECT_EQ(view->ItemId(), c.reward.itemId);
    EXPECT_EQ(view->valueText->text(), c.value);
    EXPECT_EQ(view->iconImage->sprite(), c.icon) << "a view shown again never keeps the last icon";
  }
  view->Initialize(BaseReward("item", "fiw00001__", 2), true);
  // A marker text that no reward would produce. Had the next call written its amount, "9" would
  // stand here instead.
  view->valueText->SetText("kept");
  view->Initialize(BaseReward("item", "fiw00001__", 9), true);
  EXPECT_EQ(view->valueText->text(), "kept") << "skipAmountLabel leaves the text alone";

  view->CreateItemIcon(nullptr, "");
  EXPECT_TRUE(view->iconImage->sprite().empty()) << "no record and no sprite empties the icon";
}

TEST_F(RewardItemViewsTest, AHoldOpensTheDetailAndDisablingDisposesUnlessToldOtherwise) {
  MiniRewardItem* view = View<MiniRewardItem>("Mini");
  view->Initialize(BaseReward("item", "fiw00001__", 1));
  // The threshold of a long press lies between the two holds, 10 ticks and 35.
  Hold(view, 10);
  EXPECT_TRUE(features.itemDetails.empty()) << "a short press opens nothing";
  Hold(view, 35);
  // Comparing the whole list also proves that the long press asked for the detail once, not
  // repeatedly while held.
  EXPECT_EQ(features.itemDetails, std::vector<std::string>{"fiw00001__"});

  // Deactivating the object is what triggers the disposal; no call to the view is needed.
  view->gameObject()->SetActive(false);
  EXPECT_TRUE(view->ItemId().empty());
  EXPECT_TRUE(view->valueText->text().empty());
  view->gameObject()->SetActive(true);
  // The last argument turns the disposal off, so id and amount outlive the deactivation below.
  view->Initialize(BaseReward("item", "fiw00001__", 3), false, false);
  view->gameObject()->SetActive(false);
  EXPECT_EQ(view->ItemId(), "fiw00001__") << "a view told to keep its content keeps it while hidden";
  EXPECT_EQ(view->valueText->text(), "3");
}

TEST_F(RewardItemViewsTest, WorkAndPlainRewardsShowValueAndRate) {
  WorkRewardItem* work = View<WorkRewardItem>("Work");
  work->changeText = TextPart("Rate", work->transform());
  // 2500000 is shortened to "2.5M", and the rate is a fraction shown as a percentage: 0.5 gives
  // "50%".
  work->ApplyCurrencyRewardData("currency02", 2500000, 0.5f);
  EXPECT_EQ(work->valueText->text(), "2.5M");
  EXPECT_EQ(work->changeText->text(), "50%");
  EXPECT_EQ(work->iconImage->sprite(), "icon_cur_currency02");
  work->ApplyItemRewardData("mat00001__", 3, -1);
  EXPECT_EQ(work->valueText->text(), "3");
  EXPECT_EQ(work->changeText->text(), "50%") << "-1 keeps the rate";
  // 0.125 times 100 is 12.5, so the rate text keeps a needed decimal, while a whole percentage
  // shows none.
  work->SetRate(0.125f);
  EXPECT_EQ(work->changeText->text(), "12.5%");
  // The view showed a currency first and an item after it; the hold has to open the item applied
  // last.
  Hold(work, 35);
  EXPECT_EQ(features.itemDetails, std::vector<std::string>{"mat00001__"});

  UIRewardItem* plain = View<UIRewardItem>("Plain");
  plain->changeText = TextPart("Rate", plain->transform());
  // Experience stays unshortened in this view: 1200 reads "1200", not "1.2K".
  plain->ApplyExpRewardData("exp", 1200, 1);
  EXPECT_EQ(plain->valueText->text(), "1200");
  EXPECT_EQ(plain->changeText->text(), "100%");
  EXPECT_TRUE(plain->gameObject()->activeSelf());
  plain->ApplyCurrencyRewardData("currency01", 0, 1);
  EXPECT_FALSE(plain->gameObject()->activeSelf()) << "an amount of 0 hides the view";
}

TEST_F(RewardItemViewsTest, TheListCellShowsItemsAndOtherKindsAndSkipsWhatItCannotShow) {
  RewardLoginItem* cell = LoginCell();
  int finished = 0;
  const auto done = [&finished] { ++finished; };
  // Kept in a variable because the same record is passed twice: the first Init shows it and
  // reports back, the second finds it already shown.
  auto item = std::make_shared<const BaseReward>("item", "con00001__", 3);
  cell->Init(item, 1, done);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(cell->dayNumberText->text(), "1");
  EXPECT_EQ(cell->amountText->text(), "3");
  EXPECT_EQ(cell->textScroll.textUI->text(), LocalizationSystem::GetItemName("con00001__"));
  EXPECT_FALSE(cell->itemButton->interactable()) << "a reward cell is not a selection";
  cell->Init(item, 2, done);
  EXPECT_EQ(finished, 1) << "the record already shown calls nothing";

  // For a rentable item the amount is a time in seconds: 7200 is two hours, shown as "02:00:00".
  auto rented = std::make_shared<const BaseReward>("item", "csh10002__", 7200);
  cell->Init(rented, 3, done);
  EXPECT_EQ(cell->amountText->text(), "02:00:00") << "a rentable item counts its rent down";

  auto exp = std::make_shared<const BaseReward>("exp", "base", 40);
  cell->Init(exp, 4, done);
  EXPECT_EQ(cell->textScroll.textUI->text(), LocalizationSystem::GetText("character_data_info_exp"));
  EXPECT_EQ(cell->amountText->text(), "40");
  // The list cell writes the currency amount out with a separator, "1,500", where the mini view
  // shortens the same amount to "1.5K".
  auto coins = std::make_shared<const BaseReward>("currency", "currency01", 1500);
  cell->Init(coins, 5, done);
  EXPECT_EQ(cell->itemImage->sprite(), "icon_cur_currency01");
  EXPECT_EQ(cell->amountText->text(), "1,500");
  // Four callbacks for five calls: item, rented item, experience and currency. The repeated item
  // added none.
  EXPECT_EQ(finished, 4);

  lv::test::LogCapture log;
  // An id without a raw item is logged, the cell hides itself and the callback is not run. Code
  // that waits for one callback per cell must allow for this.
  cell->Init(std::make_shared<const BaseReward>("item", "zzz00001__", 1), 6, done);
  EXPECT_TRUE(log.Contains("Cannot find raw item of zzz00001__"));
  EXPECT_FALSE(cell->gameObject()->activeSelf());
  EXPECT_EQ(finished, 4);
}

TEST_F(RewardItemViewsTest, TheLoginDayShowsItsClaimState) {
  RewardLoginItem* cell = LoginCell();
  // A null callback is accepted when nobody waits for the cell.
  cell->Init(std::make_shared<const BaseReward>("currency", "currency01", 100), 1, nullptr);
  cell->SetClaimStatus(eRewardClaimState::canClaim, false, true);
  EXPECT_TRUE(cell->canbeClaimedVfx->activeSelf());
  EXPECT_TRUE(cell->canbeClaimedHighlight->activeSelf());
  EXPECT_FALSE(cell->claimedPanel->activeSelf());
  EXPECT_TRUE(cell->itemButton->interactable());
  EXPECT_TRUE(cell->notiPoint->IsShown());
  cell->SetClaimStatus(eRewardClaimState::alreadyClaimed, true, false);
  EXPECT_TRUE(cell->claimedPanel->activeSelf());
  EXPECT_FALSE(cell->canbeClaimedVfx->activeSelf());
  EXPECT_FALSE(cell->itemButton->interactable());
  // Read before any tick: the claimed scale is set at once by SetClaimStatus, and the ticks below
  // bring it back to 1.
  EXPECT_FLOAT_EQ(cell->transform()->localScale().x, RewardLoginItem::kClaimedScale);
  Ticks(60);
  EXPECT_FLOAT_EQ(cell->transform()->localScale().x, 1.0f) << "the stamp settles and the pulse is gone";
  // The same cell goes from claimed to not claimable, so the claimed panel of the previous state
  // has to be taken down again.
  cell->SetClaimStatus(eRewardClaimState::cannotClaim, false, false);
  EXPECT_FALSE(cell->claimedPanel->activeSelf());
  EXPECT_FALSE(cell->itemButton->interactable());
}

}  // namespace
}  // namespace Lumaville
