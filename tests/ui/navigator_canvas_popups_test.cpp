// The common popups on the navigator's own canvas, shown through the navigator as the game shows
// them and read in both languages from the world's tables: the places by key, the alert, the
// tooltip, the amount and input popups, the more-info bubble, the toasts, and the detail-image
// popup with the world's picture pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/in_game_color_const.hpp"
#include "data/base_reward.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/sfx_data.hpp"
#include "engine/ui/text.hpp"
#include "popup_fixture.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/popups/notification_popups.hpp"
#include "ui/popups/ui_alert_popup.hpp"
#include "ui/popups/ui_detail_image_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/detail_image.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::SystemLanguage;

// Shows the navigator canvas's popups through SceneNavigator and then reads the canvas's own
// widgets to see what the player would see. The constructor registers the canvas template and
// downloads the gacha detail bundle before a test body runs; each test then raises a popup, clicks
// or ticks, and checks texts, sounds and overlays. Popup state lives in process-wide objects (the
// navigator, NavigatorState, the game database, the colour table), so a test hides what it showed,
// and TearDown puts back the tables that a test may have filled.
class NavigatorCanvasPopupsTest : public test::PopupFixture {
 protected:
  NavigatorCanvasPopupsTest() {
    RegisterNavigatorCanvasTemplate();
    Download("g_GachaDetail");
  }
  void TearDown() override {
    // The colour table and the two database containers outlive a test. Empty maps are read in, so
    // that records such as the grid test's "hair_box" do not stay for a later test that counts on
    // a box without a record.
    InGameColor::InGameColorConst::ResetForTests();
    GameDatabase::Instance().GachaDataContainer().ReadGachasStorageData(GachaDataContainer::GachaMap());
    GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    PopupFixture::TearDown();
  }

  SceneNavigator& Navigator() { return *SceneNavigator::Instance(); }
  NavigatorCanvas& Canvas() { return *Navigator().GetNavigatorCanvas(); }

  // The texts of the visible toasts.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (auto* toast : Canvas().notificationGroup->gameObject()->GetComponentsInChildren<BaseNotificationPopup>()) {
      // A toast that is inactive, itself or through a parent, is skipped, and so is one without a
      // text node, which keeps the dereference below valid.
      if (toast->gameObject()->activeInHierarchy() && toast->notificationText) {
        texts.push_back(toast->notificationText->text());
      }
    }
    return texts;
  }

  // The sprites of the detail popup's pages in the order they stand in their container.
  std::vector<std::string> PageSprites() {
    std::vector<std::string> sprites;
    UiDetailImagePopup& popup = *Canvas().detailImagePopup;
    // The container's children are walked rather than the popup's detailImages list, because the
    // child order is the order the player pages through. Children that are not pages, and pages
    // switched off, do not count.
    for (int i = 0; i < popup.detailImageContainer->childCount(); ++i) {
      GameObject* child = popup.detailImageContainer->GetChild(i)->gameObject();
      auto* page = child->GetComponent<DetailImage>();
      if (page && child->activeSelf()) sprites.push_back(page->fullImage->sprite());
    }
    return sprites;
  }
};

TEST_F(NavigatorCanvasPopupsTest, EveryPlaceByKeyHoldsItsWidgetAndTheChannelPlaceWaitsForItsFeature) {
  NavigatorCanvas& canvas = Canvas();
  struct Place {
    std::string_view key;
    GameObject* object;
  };
  const Place places[] = {
      {NavigatorCanvas::kAlert, canvas.alertPopup->popupObject.Get()},
      {NavigatorCanvas::kToolTip, canvas.toolTipPopup->popupObject.Get()},
      {NavigatorCanvas::kDetailImage, canvas.detailImagePopup->popupObject.Get()},
      {NavigatorCanvas::kSlideValue, canvas.slideValuePopup->popupObject.Get()},
      {NavigatorCanvas::kMoreInfo, canvas.moreInfoPopup->popupObject.Get()},
      {NavigatorCanvas::kInputField, canvas.inputFieldPopup->popupObject.Get()},
  };
  // Each key must lead to the very object its widget shows and hides. If the two differed, code
  // that asks by key would switch a different object from the one the popup itself uses.
  for (const Place& place : places) {
    SCOPED_TRACE(std::string(place.key));
    ASSERT_NE(place.object, nullptr);
    EXPECT_EQ(canvas.GetPopupObjectByKey(place.key), place.object);
    // activeSelf is read rather than activeInHierarchy, so a popup that is hidden merely because a
    // parent is inactive does not pass.
    EXPECT_FALSE(place.object->activeSelf()) << "every popup starts hidden";
    EXPECT_TRUE(place.object->transform()->IsChildOf(canvas.transform()));
  }
  // The remaining three places have no widget here to compare with, so the checks cover that the
  // object exists and starts hidden.
  GameObject* channel = canvas.GetPopupObjectByKey(NavigatorCanvas::kMatchSelect);
  ASSERT_NE(channel, nullptr);
  EXPECT_FALSE(channel->activeSelf());
  GameObject* megaphone = canvas.GetPopupObjectByKey(NavigatorCanvas::kMegaphone);
  ASSERT_NE(megaphone, nullptr) << "the megaphone's place waits for its feature too";
  EXPECT_FALSE(megaphone->activeSelf());
  GameObject* detail = canvas.GetPopupObjectByKey(NavigatorCanvas::kItemDetail);
  ASSERT_NE(detail, nullptr) << "the item detail's place waits for its feature too";
  EXPECT_FALSE(detail->activeSelf());
  // Six places from the table plus the match-select, megaphone and item-detail places make nine. A
  // place added to the canvas or taken from it has to change this number too.
  EXPECT_EQ(canvas.popupObjectDict().size(), 9u);
  ASSERT_NE(canvas.notificationGroup, nullptr);
}

TEST_F(NavigatorCanvasPopupsTest, AnAlertShownByTheNavigatorAsksInEitherLanguageAndItsChoiceHidesIt) {
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    int confirmed = 0;
    // The popup gets finished texts, not keys, so they are looked up inside the loop, after the
    // language has been switched. The cancel callback is null because this test never cancels.
    Navigator().ShowPopup(LocalizationSystem::GetText("title_error_popup"), "Try again?",
                          LocalizationSystem::GetText("ok"), LocalizationSystem::GetText("cancel"),
                          [&confirmed] { ++confirmed; }, nullptr);
    UIAlertPopup& alert = *Canvas().alertPopup;
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_TRUE(Canvas().IsShowPopup());
    EXPECT_EQ(alert.title->text(), l == SystemLanguage::Thai ? "เกิดข้อผิดพลาด" : "Error");
    EXPECT_EQ(alert.confirmText->text(), l == SystemLanguage::Thai ? "ตกลง" : "OK");
    EXPECT_EQ(alert.cancelText->text(), l == SystemLanguage::Thai ? "ยกเลิก" : "Cancel");
    // One click has to do three things: run the confirm callback once, hide the alert, and clear
    // the navigator's record of a showing popup. Without the last, the next pass would start with
    // a popup still counted as open.
    ASSERT_TRUE(alert.confirmButton->Click());
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(alert.IsShowing());
    EXPECT_FALSE(NavigatorState::IsPopupShowing());
  }
  const std::vector<std::string> sounds = PlayedSounds();
  // The recorded sounds cover both passes of the loop, and each pass clicks confirm once, hence
  // two.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SfxData::GetSfxName(SfxEnum::confirm)), 2);
}

TEST_F(NavigatorCanvasPopupsTest, TheNavigatorsTooltipShowsTheWorldsTextAndHidesWithEveryPopup) {
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    SceneNavigator::ShowTooltipPopup(TooltipType::Travel);
    UiToolTipPopup& tooltip = *Canvas().toolTipPopup;
    ASSERT_TRUE(tooltip.IsShowing());
    EXPECT_EQ(tooltip.message->text(), LocalizationSystem::GetTooltip("tooltip006"));
    // The comparison above would also hold if the text were missing, since both sides would then
    // give the same placeholder. This line rules out the key in brackets.
    EXPECT_NE(tooltip.message->text(), "[tooltip006]");
    SceneNavigator::HideAllPopups();
    EXPECT_FALSE(tooltip.IsShowing());
  }
  // Outside the loop the tooltip is closed by its own hide call, where the loop used the one that
  // hides every popup.
  SceneNavigator::ShowTooltipPopup(TooltipType::Bag);
  SceneNavigator::HideTooltipPopup();
  EXPECT_FALSE(Canvas().toolTipPopup->IsShowing());
}

TEST_F(NavigatorCanvasPopupsTest, TheAmountPopupKeepsATypedAmountInBoundsAndNamesTheRentInEitherLanguage) {
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    std::vector<std::int32_t> confirmed;
    UISlideValuePopupData data;
    data.title = LocalizationSystem::GetText("ok");
    data.confirm = LocalizationSystem::GetText("ok");
    data.cancel = LocalizationSystem::GetText("cancel");
    data.minValue = 1;
    data.maxValue = 5;
    // The price and the rent days are per piece, and the popup multiplies both by the amount: five
    // pieces give 5 x 1200 = 6,000 and 5 x 7 = 35 days.
    data.price = 1200;
    data.rentDayDuration = 7;
    data.currencyId = "currency01";
    data.onConfirm = [&confirmed](std::int32_t amount) { confirmed.push_back(amount); };
    Navigator().ShowSlideValuePopup(data);
    UISlideValuePopup& popup = *Canvas().slideValuePopup;
    ASSERT_TRUE(popup.IsShowing());
    popup.amountInputText->Select();
    // The field is emptied without a change event, so that "99" is typed into an empty field
    // instead of being added to the amount already there. 99 is above maxValue, and the amount
    // comes out as 5.
    popup.amountInputText->SetTextWithoutNotify("");
    popup.amountInputText->Type("99");
    EXPECT_EQ(popup.Amount(), 5) << "past the bound";
    EXPECT_EQ(popup.priceText->text(), "6,000");
    EXPECT_EQ(popup.rentTimeText->text(), l == SystemLanguage::Thai ? "35 วัน" : "35 d");
    ASSERT_TRUE(popup.confirmButton->Click());
    // The whole list is compared, so the callback must have run exactly once, and with the bounded
    // amount rather than the typed 99.
    EXPECT_EQ(confirmed, std::vector<std::int32_t>{5});
    EXPECT_FALSE(popup.IsShowing());
  }
  // The remaining fields keep their defaults here, because this part only checks that the
  // navigator's own hide call closes the popup without a choice.
  UISlideValuePopupData again;
  again.maxValue = 3;
  again.onConfirm = [](std::int32_t) {};
  Navigator().ShowSlideValuePopup(again);
  SceneNavigator::HideSlideValuePopup();
  EXPECT_FALSE(Canvas().slideValuePopup->IsShowing());
}

TEST_F(NavigatorCanvasPopupsTest, TheInputPopupReturnsWhatThePlayerTypedAndTheBubbleStandsBesideItsTarget) {
  std::vector<std::string> entered;
  UIInputFieldPopupData data;
  data.titleText = LocalizationSystem::GetText("ok");
  data.confirmText = LocalizationSystem::GetText("ok");
  data.textLimit = 8;
  data.onConfirm = [&entered](std::string text) { entered.push_back(std::move(text)); };
  Navigator().ShowInputFieldPopup(data);
  UIInputFieldPopup& input = *Canvas().inputFieldPopup;
  ASSERT_TRUE(input.IsShowing());
  // The text is cut at textLimit: the first 8 characters of "Lumaville town" are "Lumavill", and
  // that is what the callback receives.
  input.inputField->Type("Lumaville town");
  ASSERT_TRUE(input.confirmButton->Click());
  EXPECT_EQ(entered, std::vector<std::string>{"Lumavill"});
  EXPECT_FALSE(input.IsShowing());
  // The same data is shown a second time and hidden without confirming, which also shows that the
  // popup can be opened again after a confirm.
  Navigator().ShowInputFieldPopup(data);
  SceneNavigator::HideInputFieldPopup();
  EXPECT_FALSE(input.IsShowing());

  // The bubble needs a target to stand by, so a bare 100 by 100 rectangle is put on the canvas's
  // content for it.
  auto* target = PopupParts::Rect("Target", Canvas().Content(), {100, 100});
  SceneNavigator::ShowMoreInfoPopup("Mint", "The first currency", UIMoreInfoPopup::Pivot::CenterScreen, target);
  UIMoreInfoPopup& info = *Canvas().moreInfoPopup;
  ASSERT_TRUE(info.IsShowing());
  EXPECT_EQ(info.title->text(), "Mint");
  EXPECT_EQ(info.message->text(), "The first currency");
  SceneNavigator::HideMoreInfoPopup();
  EXPECT_FALSE(info.IsShowing());
}

TEST_F(NavigatorCanvasPopupsTest, ToastsOfTheNavigatorAndOfTheCanvasShowOnTheCanvasInEitherLanguage) {
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    Canvas();
    Navigator().ShowFeatureNotRelease();
    const std::string text = LocalizationSystem::GetText("feature_not_released");
    EXPECT_EQ(text, l == SystemLanguage::Thai ? "ฟีเจอร์นี้จะเปิดให้เล่นเร็ว ๆ นี้" : "This feature is coming soon!");
    EXPECT_EQ(Toasts(), std::vector<std::string>{text});
    // The text is raised again while the first toast is still up, so the label gains a count and
    // the list keeps its single entry.
    Canvas().ShowNotification(text, false, true);
    EXPECT_EQ(Toasts(), std::vector<std::string>{text + " x2"}) << "a repeat merges with the visible toast";
    // Two and a half seconds is longer than a toast stays up, so the pass for the next language
    // starts on an empty canvas.
    Tick(2.5);
    EXPECT_TRUE(Toasts().empty());
  }
}

TEST_F(NavigatorCanvasPopupsTest, TheDetailPopupPagesThroughTheWorldsPicturesUnderTheClearOverlay) {
  std::vector<std::string> events;
  // The callback notes whether the popup still holds pages at the moment it runs. "closed,
  // released" therefore proves an order: the pages are let go first and onClose is called
  // afterwards.
  const auto onClose = [this, &events] {
    events.push_back(Canvas().detailImagePopup->detailImages.empty() ? "closed, released" : "closed, held");
  };
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha59moon, "", onClose);
  UiDetailImagePopup& popup = *Canvas().detailImagePopup;
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "no taps while the pages load";
  // Pages load over several frames, so the test ticks until the popup shows. The clear overlay
  // blocks input from the call until then and must be gone by the time the popup is up.
  ASSERT_TRUE(TickUntil([&popup] { return popup.IsShowing(); }));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_EQ(PageSprites(), (std::vector<std::string>{"gacha59moon3", "gacha59moon2", "gacha59moon1"}))
      << "each page goes before the earlier ones";
  EXPECT_TRUE(popup.scrollRect->enabled());
  EXPECT_FALSE(popup.gridLayoutGroup->enabled()) << "the pages keep their places";
  // The page objects are remembered as a set, because the second opening may hand the same ones
  // back in another order.
  std::set<DetailImage*> pages;
  for (const auto& page : popup.detailImages) pages.insert(page.Get());

  ASSERT_TRUE(popup.closeButton->Click());
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_EQ(events, std::vector<std::string>{"closed, released"});
  // Closing also drops the pinned title images and switches the grid layout, which was off while
  // the pages were shown, back on for the next opening.
  EXPECT_EQ(popup.titleImagePinAssetGroup->Count(), 0u);
  EXPECT_TRUE(popup.gridLayoutGroup->enabled());
  const std::vector<std::string> sounds = PlayedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), SfxData::GetSfxName(SfxEnum::cancel)), sounds.end());
  SceneNavigator::HideAllPopups();
  EXPECT_EQ(events.size(), 1u) << "a closed popup closes nothing again";

  // Opened again: the pictures load again onto the pooled pages.
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha59moon, "", nullptr);
  ASSERT_TRUE(TickUntil([&popup] { return popup.IsShowing(); }));
  std::set<DetailImage*> again;
  for (const auto& page : popup.detailImages) again.insert(page.Get());
  // The same three objects come back, so reopening takes pages from the pool instead of creating
  // more.
  EXPECT_EQ(again, pages);
  EXPECT_EQ(PageSprites().size(), 3u);

  // One picture: one page without a scroll; shown again in place, the pages are replaced.
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha19moon, "", nullptr);
  // The popup is still up from the call before, so IsShowing would be true at once and prove
  // nothing. The overlay going away is what marks the new pages as loaded.
  ASSERT_TRUE(TickUntil([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_EQ(PageSprites(), std::vector<std::string>{"gacha19moon1"});
  EXPECT_FALSE(popup.scrollRect->enabled());
  // Closed before its pages have loaded: none of them shows later.
  SceneNavigator::HideDetailImagePopup();
  int closes = 0;
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha59moon, "", [&closes] { ++closes; });
  // No frame passes between showing and hiding, so the close comes while the load is still under
  // way. onClose must run even so, and only once.
  SceneNavigator::HideDetailImagePopup();
  EXPECT_EQ(closes, 1);
  ASSERT_TRUE(TickUntil([] { return !NavigatorState::IsClearOverlayShown(); }));
  // Ten more frames after the overlay has gone give a late load the chance to show a page, which
  // it must not do.
  Ticks(10);
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_TRUE(popup.detailImages.empty());
  EXPECT_TRUE(PageSprites().empty());
  // A type without pictures shows the popup with no page.
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha9000mint, "", nullptr);
  ASSERT_TRUE(TickUntil([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_TRUE(popup.IsShowing());
  EXPECT_TRUE(popup.detailImages.empty());
  SceneNavigator::HideDetailImagePopup();
  EXPECT_FALSE(popup.IsShowing());
}

TEST_F(NavigatorCanvasPopupsTest, AHairGachaShowsOneScrollingPageOnItsColourUnderItsTitle) {
  // The colour table is loaded before the popup opens, and the expected background is read from it
  // rather than written here. The check against clear makes sure that a real colour is compared
  // below.
  auto colours = InGameColor::InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(colours));
  const lv::engine::Color background = InGameColor::InGameColorConst::GetBgColorByDetailType(DetailImageType::gachaHairBoyB1);
  ASSERT_NE(background, lv::engine::Color::clear());
  SceneNavigator::ShowDetailPopup(DetailImageType::gachaHairBoyB1, "no_such_box", nullptr);
  UiDetailImagePopup& popup = *Canvas().detailImagePopup;
  // A hair page has more to wait for than a picture page: the popup must be up, and both the clear
  // and the alpha overlay must be gone, before its contents are read.
  ASSERT_TRUE(TickUntil([&popup] {
    return popup.IsShowing() && !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown();
  }));
  ASSERT_EQ(popup.detailImages.size(), 1u);
  DetailImage& page = *popup.detailImages.front();
  // A hair page is built from a coloured background, a title and a grid of icons, so the full-size
  // image used by the picture pages stays off.
  EXPECT_FALSE(page.fullImage->gameObject()->activeSelf());
  EXPECT_TRUE(page.bgContentImage->gameObject()->activeSelf());
  EXPECT_EQ(page.bgContentImage->color(), background);
  EXPECT_TRUE(page.titleImage->gameObject()->activeSelf());
  EXPECT_EQ(page.titleImage->sprite(), "gachaHairBoyB1Title");
  EXPECT_TRUE(page.itemImageNodes.empty()) << "a box without a record leaves the grid empty";
  EXPECT_FALSE(popup.scrollRect->enabled()) << "one page";
  SceneNavigator::HideDetailImagePopup();
  // The page is read after the popup has let it go, which works because it returns to the pool and
  // is not destroyed. Its title must be hidden and unpinned, or it would turn up on the next popup
  // that takes this page.
  EXPECT_FALSE(page.titleImage->gameObject()->activeSelf());
  EXPECT_FALSE(page.titleImagePinAsset.has_value());
}

TEST_F(NavigatorCanvasPopupsTest, APanelsOpenAndItsCloseButtonPlayTheirSoundsThroughTheSoundManager) {
  Canvas();
  auto* panelObject = PopupParts::Rect("Panel", Canvas().Content())->gameObject();
  auto* panel = panelObject->AddComponent<NavigationNode>();
  panel->WhenOpen();
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{SfxData::GetSfxName(SfxEnum::openMenu)});
  panel->OnClose();
  const std::vector<std::string> sounds = PlayedSounds();
  // Only the cancel sound is counted, so the opening sound recorded earlier does not matter.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SfxData::GetSfxName(SfxEnum::cancel)), 1);
}

// A hair box of four rewards: two items priced in the second currency, two in the first (one of
// them without an icon in the type's atlas), and a currency reward without an item.
TEST_F(NavigatorCanvasPopupsTest, TheGridListsTheBoxsIconsBySecondCurrencyFirstThenByDescendingId) {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  // The first three letters of an item id are its category key, so "chr00001__" belongs to "chr".
  // Both keys are set to the same kind of item, which leaves currency and id to decide the order.
  items.SetCategory("chr", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat));
  items.SetCategory("cht", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat));
  ItemDataContainer::ItemDataMap map;
  const std::pair<const char*, CurrencyType> priced[] = {{"chr00001__", CurrencyType::currency01},
                                                         {"chr00009__", CurrencyType::currency01},
                                                         {"chr00002__", CurrencyType::currency02},
                                                         {"cht00001__", CurrencyType::currency02}};
  GachaCostData box;
  box.Id = "hair_box";
  // Rewards is optional and starts without a list, so one is created before anything is pushed
  // through it.
  box.Rewards.emplace();
  for (const auto& [id, currency] : priced) {
    RawItemData item;
    item.itemId = id;
    item.masterItem.categoryId = std::string(id).substr(0, 3);
    item.masterItem.buy.currency = currency;
    map.Set(item.itemId, item);
    GachaReward reward;
    reward.Reward = BaseReward("item", id, 1);
    box.Rewards->push_back(reward);
  }
  GachaReward money;
  money.Reward = BaseReward("currency", "currency01", 200);
  box.Rewards->push_back(money);
  ASSERT_TRUE(items.ReadItemDataStorageData(std::move(map)));
  // The items priced in currency02 come first, by descending id: "cht00001__" before "chr00002__",
  // as 't' sorts after 'r'. Then come those in currency01, "chr00009__" before "chr00001__". The
  // currency reward has no item and adds nothing.
  EXPECT_EQ(DetailImage::OrderedItemIds(box),
            (std::vector<std::string>{"cht00001__", "chr00002__", "chr00009__", "chr00001__"}));
  GachaDataContainer::GachaMap gachas;
  // The box is stored under its own id, the name that ShowDetailPopup is given below.
  gachas.Set(box.Id, box);
  ASSERT_TRUE(GameDatabase::Instance().GachaDataContainer().ReadGachasStorageData(std::move(gachas)));
  auto colours = InGameColor::InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(colours));

  // The second opening runs on what the first one left behind. Icons not cleared from a reused
  // page would show up as more than three nodes.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    SceneNavigator::ShowDetailPopup(DetailImageType::gachaHairBoyB1, "hair_box", nullptr);
    UiDetailImagePopup& popup = *Canvas().detailImagePopup;
    ASSERT_TRUE(TickUntil([&popup] {
      return popup.IsShowing() && !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown();
    }));
    ASSERT_EQ(popup.detailImages.size(), 1u);
    std::vector<std::string> icons;
    for (const auto& icon : popup.detailImages.front()->itemImageNodes) icons.push_back(icon->sprite());
    // "chr00009__" is in the ordered ids but has no icon, so three of the four items appear and
    // the others keep their order.
    EXPECT_EQ(icons, (std::vector<std::string>{"gachaHairBoyB1[cht00001__]", "gachaHairBoyB1[chr00002__]",
                                               "gachaHairBoyB1[chr00001__]"}))
        << "an id without an icon in the atlas is left out";
    SceneNavigator::HideDetailImagePopup();
    EXPECT_TRUE(popup.detailImages.empty());
  }
}

}  // namespace
}  // namespace Lumaville
