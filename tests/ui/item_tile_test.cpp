// The usable item tile over the world's item master data: one tile bound and re-bound to different
// records (amount, rent countdown, shop price and tags, marks, badge), the countdown across a second
// and after a re-bind, a tap against a hold, and holds on ids that name no item number.
#include "ui/items/usable_item_button.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "items_fixture.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/item_tile.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville {
namespace {

// Holds one hand-wired tile with a shop part, which the tests bind to record after record through
// InitInfiniteScrollView. The layout tests leave it alone and have BuildItemTile fill a fresh tile
// instead.
class ItemTileTest : public test::ItemsFixture {
 protected:
  // Every part is a separate named child, so a check can read one part's state without the others.
  // The shop part is a component on its own child object and is also kept in shop, so tests can
  // drive it without a tile record.
  ItemTileTest() {
    auto* go = Child("Tile", nullptr);
    lv::engine::Transform* t = go->transform();
    tile = go->AddComponent<BaseUsableItemButton>();
    tile->itemButton = ButtonPart("Button", t);
    tile->lockImage = Child("Lock", t);
    tile->favoriteImage = Child("Favorite", t);
    tile->tierBorderImage = ImagePart("TierBorder", t);
    tile->tierBgImage = ImagePart("TierBg", t);
    tile->selectionHighlightObject = Child("Highlight", t);
    tile->notiPoint = Child("Noti", t)->AddComponent<NotiPoint>();
    tile->amountText = TextPart("Amount", t);
    tile->rentTimeText = TextPart("Rent", t);
    tile->itemImage = ImagePart("Icon", t);
    tile->loadingImage = ImagePart("Loading", t);
    tile->iconContainer = Child("IconContainer", t)->transform();
    tile->textScroll.textUI = TextPart("Name", t);
    tile->statustext = Child("Equipped", t);
    auto* shopGo = Child("Shop", t);
    shop = shopGo->AddComponent<ShopComponentUI>();
    shop->overlayObject = Child("Overlay", shopGo->transform());
    shop->requireItemText = TextPart("OverlayText", shopGo->transform());
    shop->priceObject = Child("Price", shopGo->transform());
    shop->priceText = TextPart("PriceText", shopGo->transform());
    shop->currencyImage = ImagePart("Currency", shopGo->transform());
    shop->originalPriceText = TextPart("OriginalText", shopGo->transform());
    // The three tags sit inside the container, so switching the container off hides them whatever
    // their own flags say.
    shop->tagContainer = Child("Tags", shopGo->transform());
    shop->tagHot = Child("Hot", shop->tagContainer->transform());
    shop->tagNew = Child("New", shop->tagContainer->transform());
    shop->tagSale = Child("Sale", shop->tagContainer->transform());
    tile->shopComponentUI = shop;
  }

  // Fills in just the id and the master data. Without an ItemInstance the record is not owned, and
  // without OnSelect the tile cannot be tapped; tests add what they need.
  static UsableItemButtonDataPtr Record(const std::string& itemId) {
    auto data = std::make_shared<UsableItemButtonData>();
    data->ItemId = itemId;
    data->RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
    return data;
  }
  // Makes a new instance on each call, so marking one record locked or rented does not reach
  // another record of the same item.
  static std::shared_ptr<ItemInstance> Owned(const std::string& itemId, int amount) {
    auto owned = std::make_shared<ItemInstance>(itemId);
    owned->amount = amount;
    return owned;
  }
  // Reads the part's own flag and ignores its parents. The tags are checked with activeInHierarchy
  // instead, because their container can hide them.
  static bool Shown(const lv::engine::Ref<lv::engine::GameObject>& part) { return part->activeSelf(); }
  std::string Amount() const { return tile->amountText->text(); }

  BaseUsableItemButton* tile = nullptr;
  ShopComponentUI* shop = nullptr;
};

// The contrast of two colours as the eye sees it: 1 for the same, 21 for black on white.
double Contrast(lv::engine::Color a, lv::engine::Color b) {
  // The weights add up to 1, so white gives 1 and black 0. With 0.05 added to both, white against
  // black is 1.05 / 0.05 = 21.
  const auto light = [](lv::engine::Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
  const double x = light(a) + 0.05;
  const double y = light(b) + 0.05;
  // Puts the lighter colour on top, so the order of the arguments does not matter and the result
  // is at least 1.
  return x > y ? x / y : y / x;
}

// The figures of a laid-out tile (the owned amount, the rent's time left) stand out of every
// tier's background, the lightest (white) too: light figures in a dark border.
TEST_F(ItemTileTest, ALaidOutTilesFiguresReadOnEveryTiersColours) {
  auto* laid = Child("Laid", nullptr)->AddComponent<BaseUsableItemButton>();
  BuildItemTile(*laid, 150);
  for (const lv::engine::ui::Text* figures : {laid->amountText.Get(), laid->rentTimeText.Get()}) {
    ASSERT_NE(figures, nullptr);
    SCOPED_TRACE(figures->gameObject()->name());
    EXPECT_GE(figures->outlineWidth(), 2.0f);
    for (std::int32_t tier = 0; tier <= 6; ++tier) {
      const lv::engine::Color back = ItemUtils::GetItemTierColor(tier).second;
      // Either the figures or their border may stand out of the background. On a white tier light
      // figures have a contrast near 1 and the dark border carries them, which works only because
      // the next check makes figures and border differ from each other.
      const double seen = std::max(Contrast(figures->color(), back), Contrast(figures->outlineColor(), back));
      EXPECT_GE(seen, 4.5) << "tier " << tier;
      EXPECT_GE(Contrast(figures->color(), figures->outlineColor()), 4.5) << "the figures stand out of their border";
    }
  }
}

TEST_F(ItemTileTest, OneTileReboundToDifferentRecordsShowsOnlyTheLatest) {
  // The rows below fill this by position, so the order of the seven flags at the end matters:
  // three tags, then lock, favourite, equipped and badge.
  struct Case {
    std::string name;
    UsableItemButtonDataPtr data;
    bool amountShown;
    std::string amount;
    bool rentShown;
    std::string price;  // empty: the price group is hidden
    bool hot, isNew, sale, locked, favorite, equipped, badge;
  };
  // This record is bound first and again last. The second time it must look the same, with no
  // price, tag or rent time left over from the shop rows between.
  auto ownedHat = Record("cht10001__");
  ownedHat->ItemInstance = Owned("cht10001__", 3);
  ownedHat->ItemInstance->isLocked = true;
  ownedHat->IsEquip = true;

  // An owned item with amount 0 keeps its amount label switched on but empty, unlike a shop item,
  // whose label is switched off.
  auto none = Record("con00001__");
  none->ItemInstance = Owned("con00001__", 0);
  none->ItemInstance->isFavorite = true;
  none->IsNoti = true;

  ShopItemData entry;
  entry.itemId = "csh10002__";
  entry.tag = ShopTagData{true, false, true};
  // The entry carries just an id and tags, so the expected price of 450 and the seven days of rent
  // come from the item's master data. That is why RawItemData is set here as well.
  auto rentable = std::make_shared<UsableItemButtonData>(entry, "", true, "shop_cloth", ShopType::None);
  rentable->ItemId = "csh10002__";
  rentable->RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("csh10002__");

  ShopItemData plain;
  plain.itemId = "fii00002__";
  auto moonPriced = std::make_shared<UsableItemButtonData>(plain, "", true);
  moonPriced->ItemId = "fii00002__";
  moonPriced->RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("fii00002__");

  // The shop flag is on but there is no entry. The tile must still count as a shop item and hide
  // the amount, yet have no price to show.
  auto shopWithoutEntry = std::make_shared<UsableItemButtonData>(std::nullopt, "", true);
  shopWithoutEntry->ItemId = "fit00001__";
  shopWithoutEntry->RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("fit00001__");

  const std::vector<Case> cases = {
      {"owned, locked, equipped", ownedHat, true, "3", false, "", false, false, false, true, false, true, false},
      {"shop rentable with tags", rentable, false, "", true, "450", true, false, true, false, false, false, false},
      {"none left, favourite, badge", none, true, "", false, "", false, false, false, false, true, false, true},
      {"shop in the second currency", moonPriced, false, "", false, "60", false, false, false, false, false, false,
       false},
      {"shop item without an entry", shopWithoutEntry, false, "", false, "", false, false, false, false, false, false,
       false},
      {"owned again", ownedHat, true, "3", false, "", false, false, false, true, false, true, false},
  };
  // The order of the rows is part of the test: each bind has to undo what the row before it
  // switched on, since all of them share one tile.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test here, because the tier check further down reads through this pointer.
    ASSERT_NE(c.data->RawItemData, nullptr) << "the world has the item " << c.data->ItemId;
    tile->InitInfiniteScrollView(c.data);
    EXPECT_EQ(tile->amountText->gameObject()->activeSelf(), c.amountShown);
    // The text is compared only while it is shown; a hidden label may still hold the text of an
    // earlier record.
    if (c.amountShown) {
      EXPECT_EQ(Amount(), c.amount);
    }
    EXPECT_EQ(tile->rentTimeText->gameObject()->activeSelf(), c.rentShown);
    if (c.rentShown) {
      EXPECT_EQ(tile->rentTimeText->text(), TimeUtils::GetDurationText(lv::TimeSpan::FromDays(7), false));
    }
    EXPECT_EQ(Shown(shop->priceObject), !c.price.empty());
    if (!c.price.empty()) {
      EXPECT_EQ(shop->priceText->text(), c.price);
    }
    EXPECT_TRUE(shop->originalPriceText->text().empty()) << "without a discount the price is the master price";
    // A tag shows when it and its container are on.
    EXPECT_EQ(shop->tagHot->activeInHierarchy(), c.hot);
    EXPECT_EQ(shop->tagNew->activeInHierarchy(), c.isNew);
    EXPECT_EQ(shop->tagSale->activeInHierarchy(), c.sale);
    EXPECT_FALSE(Shown(shop->overlayObject));
    EXPECT_EQ(Shown(tile->lockImage), c.locked);
    EXPECT_EQ(Shown(tile->favoriteImage), c.favorite);
    EXPECT_EQ(Shown(tile->statustext), c.equipped);
    EXPECT_EQ(tile->notiPoint->IsShown(), c.badge);
    EXPECT_EQ(tile->textScroll.textUI->text(), LocalizationSystem::GetItemName(c.data->ItemId));
    EXPECT_NE(tile->textScroll.textUI->text().front(), '[') << "the world names its items";
    const auto tier = ItemUtils::GetItemTierColor(c.data->RawItemData->masterItem.tier);
    EXPECT_EQ(tile->tierBorderImage->color(), tier.first);
    EXPECT_EQ(tile->tierBgImage->color(), tier.second);
    // Fails only when an icon is set and the loading picture is still on. An icon that has not
    // arrived yet may keep the loading picture.
    EXPECT_FALSE(tile->itemImage->sprite().empty() && tile->loadingImage->enabled())
        << "the loading picture goes once the icon is set";
    EXPECT_FALSE(tile->itemButton->interactable()) << "a record without OnSelect is not tappable";
  }
}

TEST_F(ItemTileTest, TheShopPartStrikesOnlyAHigherMoonMasterPriceAndAReusedPartFollowsItsNewTags) {
  struct Case {
    const char* name;
    CurrencyType sell;
    std::int64_t price;
    CostData master;
    bool struck;
  };
  // The first row is the one that strikes: currency02 on both sides and 60 below 80. Each later
  // row breaks one condition: the price equals the master price, both sides are currency01, or
  // just the master's currency differs.
  const std::vector<Case> cases = {
      {"moon below the master price", CurrencyType::currency02, 60, {80, CurrencyType::currency02}, true},
      {"moon at the master price", CurrencyType::currency02, 80, {80, CurrencyType::currency02}, false},
      {"mint below the master price", CurrencyType::currency01, 60, {80, CurrencyType::currency01}, false},
      {"sold in another currency than the master price", CurrencyType::currency02, 60, {80, CurrencyType::currency01}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop->SetPrice(c.sell, c.price);
    EXPECT_EQ(shop->priceText->text(), LongExtension::ToCurrencyFormat(c.price));
    // The part is reused from row to row, so after the first row has written its struck price, the
    // others must clear it and not merely skip it.
    shop->SetOriginalPrice(c.sell, c.price, c.master);
    EXPECT_EQ(shop->originalPriceText->text(), c.struck ? LongExtension::ToCurrencyFormat(c.master.amount) : std::string());
  }

  // A part that showed a Sale tag hides it for a row without one; hidden with the price, its
  // container comes back with the next tags.
  shop->SetTag(ShopTagData{.hot = false, .new_ = false, .sale = true});
  EXPECT_TRUE(shop->tagSale->activeInHierarchy());
  shop->SetTag(ShopTagData{.hot = true, .new_ = false, .sale = false});
  EXPECT_FALSE(shop->tagSale->activeInHierarchy());
  EXPECT_TRUE(shop->tagHot->activeInHierarchy());
  shop->HidePriceAndTag();
  EXPECT_FALSE(shop->tagHot->activeInHierarchy());
  EXPECT_FALSE(shop->priceObject->activeSelf());
  // The container was switched off together with the price, so SetTag has to switch it on again;
  // setting the tag's own flag would not be enough to show it.
  shop->SetTag(ShopTagData{.hot = true, .new_ = false, .sale = false});
  EXPECT_TRUE(shop->tagHot->activeInHierarchy());

  // Without tile data the overlay asks the bag: no condition passes; one the player lacks is named.
  shop->SetOverlayObject("", nullptr);
  EXPECT_FALSE(shop->overlayObject->activeSelf());
  // With no tile data the answer depends on what the player owns. The test player has no
  // con00001__, so the overlay appears with that item's name.
  shop->SetOverlayObject("con00001__", nullptr);
  EXPECT_TRUE(shop->overlayObject->activeSelf());
  EXPECT_EQ(shop->requireItemText->text(), LocalizationSystem::GetItemName("con00001__"));
  shop->SetCustomOverlay("craft first");
  EXPECT_EQ(shop->requireItemText->text(), "craft first");
  shop->HideShopUI();
  EXPECT_FALSE(shop->overlayObject->activeSelf());
}

TEST_F(ItemTileTest, TheWorldsIconsShowAndAMissingOneFallsBackToTheNoItemPicture) {
  auto wallpaper = Record("fiw00001__");
  wallpaper->ItemInstance = Owned("fiw00001__", 1);
  tile->InitInfiniteScrollView(wallpaper);
  EXPECT_EQ(tile->itemImage->sprite(), "fiw00001__");
  EXPECT_FALSE(tile->loadingImage->enabled());
  auto unknownIcon = Record("mat00003__");
  unknownIcon->ItemInstance = Owned("mat00003__", 2);
  tile->InitInfiniteScrollView(unknownIcon);
  // Only rules out the earlier icon and leaves the fallback picture's name open.
  EXPECT_NE(tile->itemImage->sprite(), "fiw00001__") << "a re-bound tile never keeps the last item's icon";
  EXPECT_FALSE(tile->loadingImage->enabled());
}

TEST_F(ItemTileTest, ARecordWithNeitherItemNorOwnedItemChangesNothing) {
  auto owned = Record("cht10001__");
  owned->ItemInstance = Owned("cht10001__", 4);
  tile->InitInfiniteScrollView(owned);
  // Has an id but neither master data nor an owned item, so the bind must return before it touches
  // any part. The amount of 4 from the record before is the proof.
  auto empty = std::make_shared<UsableItemButtonData>();
  empty->ItemId = "zzz99999__";
  tile->InitInfiniteScrollView(empty);
  EXPECT_EQ(Amount(), "4");
}

TEST_F(ItemTileTest, TheRentCountdownTicksEverySecondAndStopsWhenTheTileIsReboundOrTheEndIsReached) {
  auto rented = Record("csh10002__");
  rented->ItemInstance = Owned("csh10002__", 0);
  rented->ItemInstance->rentSeconds = 604800;
  // 3 hours, 2 minutes and 5 seconds from now, written out at once by the bind as 03:02:05. The
  // amount of 0 plays no part, because a rented item uses the amount label for its time left.
  rented->ItemInstance->rentEndAt = TimeUtils::Now() + lv::TimeSpan::FromSeconds(3 * 3600 + 2 * 60 + 5);
  tile->InitInfiniteScrollView(rented);
  EXPECT_TRUE(tile->IsCountingDown());
  EXPECT_EQ(Amount(), "03:02:05");
  Ticks(70);  // a little over a second
  EXPECT_EQ(Amount(), "03:02:04");

  auto days = Record("csh10002__");
  days->ItemInstance = Owned("csh10002__", 0);
  // 50 hours are 2 days and 2 hours. From this length on the label gives whole days and drops the
  // rest.
  days->ItemInstance->rentEndAt = TimeUtils::Now() + lv::TimeSpan::FromHours(50);
  tile->InitInfiniteScrollView(days);
  EXPECT_EQ(Amount(), "2 " + LocalizationSystem::GetText("timeUnit_day"));

  auto owned = Record("cht10001__");
  owned->ItemInstance = Owned("cht10001__", 5);
  tile->InitInfiniteScrollView(owned);
  EXPECT_FALSE(tile->IsCountingDown());
  // More than two seconds, so a countdown left running from the record before would have written
  // over the 5 by now.
  Ticks(130);
  EXPECT_EQ(Amount(), "5") << "the old countdown no longer writes into the re-bound tile";

  auto ending = Record("csh10002__");
  ending->ItemInstance = Owned("csh10002__", 0);
  ending->ItemInstance->rentEndAt = TimeUtils::Now() + lv::TimeSpan::FromSeconds(1);
  tile->InitInfiniteScrollView(ending);
  EXPECT_EQ(Amount(), "00:00:01");
  // Runs well past the end of the rent. The countdown stops without writing a zero or a negative
  // time.
  Ticks(200);
  EXPECT_EQ(Amount(), "00:00:01") << "at the end the text keeps its last value";
}

TEST_F(ItemTileTest, ATapSelectsAndReportsAndClearsTheBadgeWhileAHoldOpensTheDetail) {
  lv::test::RecordedNavigatorFeatures features;
  // A reference, not a copy, so it sees the details opened later in the test.
  const std::vector<std::string>& shown = features.itemDetails;
  SceneNavigator::Instance();
  int reported = 0;
  std::string checked;
  auto data = Record("cht10001__");
  data->ItemInstance = Owned("cht10001__", 1);
  data->IsUpdateSelectGrahic = true;
  data->IsNoti = true;
  data->IsUpdateNoti = true;
  // The callback is stored in the record itself. Capturing the shared pointer there would make the
  // record own itself and never be freed, so it captures a raw one.
  UsableItemButtonData* raw = data.get();
  // Adds 1 for the expected record and 100 for another, so a total of 1 proves both a single call
  // and the right record.
  data->OnSelect = [&reported, raw](const UsableItemButtonDataPtr& d) { reported += d.get() == raw ? 1 : 100; };
  data->OnCheckSelect = [&checked](const std::string& id, BaseUsableItemButton*) { checked = id; };
  tile->InitInfiniteScrollView(data);
  // Nothing has been clicked yet, so OnCheckSelect is called by the bind itself.
  EXPECT_EQ(checked, "cht10001__");
  EXPECT_TRUE(tile->itemButton->interactable());
  EXPECT_TRUE(tile->notiPoint->IsShown());

  lv::engine::ui::PointerEventData pointer;
  // The fixture adds no such component, so the tile brings its own.
  auto* hold = tile->GetComponent<HoldButtonBehaviour>();
  ASSERT_NE(hold, nullptr);
  hold->OnPointerDown(pointer);
  // 10 ticks are short enough for a tap, while the 35 used further down count as a hold. The press
  // and the click are separate calls here, so a tap needs both.
  Ticks(10);
  hold->OnPointerUp(pointer);
  tile->itemButton->Click();
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(tile->IsSelected());
  EXPECT_TRUE(Shown(tile->selectionHighlightObject));
  EXPECT_FALSE(tile->notiPoint->IsShown());
  EXPECT_FALSE(data->IsNoti) << "the badge stays cleared when the record is bound again";
  EXPECT_TRUE(shown.empty()) << "a tap opens no detail";

  hold->OnPointerDown(pointer);
  Ticks(35);
  hold->OnPointerUp(pointer);
  EXPECT_EQ(shown, std::vector<std::string>{"cht10001__"});

  // Binds the very record that was tapped. The highlight belongs to the tile and is reset, while
  // the badge stays off because the tap cleared IsNoti in the record.
  tile->InitInfiniteScrollView(data);
  EXPECT_FALSE(tile->IsSelected()) << "binding deselects";
  EXPECT_FALSE(Shown(tile->selectionHighlightObject));
  EXPECT_FALSE(tile->notiPoint->IsShown());
}

TEST_F(ItemTileTest, AHoldOnAnIdWithoutAnItemNumberLogsAndOpensNothing) {
  lv::test::RecordedNavigatorFeatures features;
  const std::vector<std::string>& shown = features.itemDetails;
  SceneNavigator::Instance();
  struct Case {
    std::string itemId;
    int number;
  };
  // The number is read from the digits right after the three-letter prefix, so cht12 gives 12
  // without the underscores. Letters in that place give 0, as in currency01, where "rency01"
  // follows. Ids too short to hold a number give 0 too, so 0 stands for "no item number" as well
  // as for 00000.
  const std::vector<Case> cases = {{"cht10001__", 10001}, {"shd00000__", 0}, {"cht", 0},     {"ch", 0},
                                   {"chtab12c__", 0},     {"cht12", 12},     {"currency01", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(ItemNumberOf(c.itemId), c.number) << c.itemId;

  lv::engine::ui::PointerEventData pointer;
  auto* hold = tile->GetComponent<HoldButtonBehaviour>();
  for (const std::string id : {"shd00000__", "chtab12c__", "x"}) {
    SCOPED_TRACE(id);
    auto data = std::make_shared<UsableItemButtonData>();
    data->ItemId = id;
    data->ItemInstance = Owned(id, 1);
    tile->InitInfiniteScrollView(data);
    // Made after the bind and anew for each id, so only a message from this hold can satisfy the
    // check.
    lv::test::LogCapture log;
    hold->OnPointerDown(pointer);
    Ticks(35);
    hold->OnPointerUp(pointer);
    EXPECT_TRUE(log.Contains("not showing equipment item with "));
  }
  EXPECT_TRUE(shown.empty());
}

// The box of a tile's part, in the tile's own units.
struct PartBox {
  float left, bottom, right, top;
  // Allows half a unit of intrusion, so parts that merely touch do not count as overlapping. A box
  // ending at 100 and one starting at 99.6 are clear of each other, since 99.6 is not below 99.5.
  bool Overlaps(const PartBox& other) const {
    return left < other.right - 0.5f && other.left < right - 0.5f && bottom < other.top - 0.5f &&
           other.bottom < top - 0.5f;
  }
};

PartBox BoxOf(const lv::engine::Component* part) {
  const auto* rect = part->GetComponent<lv::engine::RectTransform>();
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
  // Corner 0 is the bottom left and corner 2 the top right, which matches the order of PartBox's
  // fields.
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// The price a shop's tile asks lies inside the tile, clear of the item's picture and its name, at
// each size of tile the shops lay out.
TEST_F(ItemTileTest, AShopTilesPriceStandsClearOfItsPictureAndName) {
  for (const float size : {140.0f, 150.0f, 180.0f}) {
    SCOPED_TRACE(size);
    auto* laid = Child("Laid", nullptr)->AddComponent<BaseUsableItemButton>();
    BuildItemTile(*laid, size);
    // The shop part is added to a tile that is already laid out, so the boxes are measured after
    // this call, when picture, name and price have their final places.
    ShopComponentUI* part = BuildItemTileShopPart(*laid);
    ASSERT_NE(part, nullptr);
    const PartBox price = BoxOf(part->priceObject->transform());
    const PartBox tileBox = BoxOf(laid);
    EXPECT_TRUE(price.left >= tileBox.left && price.right <= tileBox.right && price.bottom >= tileBox.bottom &&
                price.top <= tileBox.top);
    EXPECT_FALSE(price.Overlaps(BoxOf(laid->itemImage.Get()))) << "the price lies on the picture";
    EXPECT_FALSE(price.Overlaps(BoxOf(laid->textScroll.textUI.Get()))) << "the price lies on the name";
    // Keeps the overlap checks from being met by squeezing the picture away: on a tile of 140 it
    // must stay taller than 49, on one of 180 taller than 63.
    EXPECT_GT(BoxOf(laid->itemImage.Get()).top - BoxOf(laid->itemImage.Get()).bottom, size * 0.35f)
        << "the picture shrank to nothing";
  }
}

TEST_F(ItemTileTest, TheShopConditionNamesTheItemToOwnFirst) {
  // The shop flag is left out here and below, so the condition decides: an empty one gives an
  // ordinary item that passes, a named one gives a shop item.
  auto free = std::make_shared<UsableItemButtonData>(std::nullopt, "");
  EXPECT_FALSE(free->IsShopItem);
  EXPECT_TRUE(free->IsPassShopCondition());
  auto unknown = std::make_shared<UsableItemButtonData>(std::nullopt, "zzz00001__");
  EXPECT_TRUE(unknown->IsShopItem);
  EXPECT_FALSE(unknown->IsPassShopCondition());

  ShopItemData entry;
  entry.itemId = "fit00001__";
  auto gated = std::make_shared<UsableItemButtonData>(entry, "eis00001__", true);
  gated->ItemId = "fit00001__";
  gated->RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("fit00001__");
  tile->InitInfiniteScrollView(gated);
  EXPECT_TRUE(Shown(shop->overlayObject));
  // The overlay names the item that must be owned first, not the one on sale, and the price stays
  // filled in beneath it.
  EXPECT_EQ(shop->requireItemText->text(), LocalizationSystem::GetItemName("eis00001__"));
  EXPECT_EQ(shop->priceText->text(), "500");
}

}  // namespace
}  // namespace Lumaville
