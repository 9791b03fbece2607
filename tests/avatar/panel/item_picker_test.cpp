// The item grid model: the culture order of ids, the shop order, the selection bookkeeping, duplicate
// ids, owned items kept in step with their master records, and the avatar grid's colourless ids.
#include <gtest/gtest.h>

#include "avatar/panel/avatar_item_picker.hpp"
#include "picker_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using ItemPickerTest = PickerFixture;

// The ids cht10001__ and cht10001_0000ff_ first differ at their tenth character, "_" against "0".
// By byte value "0" is the smaller and the coloured id would come first; the order tested here
// puts "_" first.
TEST_F(ItemPickerTest, MasterItemsAreOrderedByTheCultureOrderOfTheirIdsAndStable) {
  BaseItemPicker picker;
  RawItemDataPickerData data;
  data.RawItemlist = Raws({"cht10002__", "cht10001_0000ff_", "cht10001__", "cht00000__"});
  // The twin has the same id as the first entry but is a separate object, added last. Comparing
  // pointers can therefore tell whether the sort kept the two in list order, which comparing ids
  // could not.
  auto twin = Raw("cht10002__");
  data.RawItemlist.push_back(twin);
  data.CategoryData = hats;
  picker.SetPickerData(data);
  EXPECT_EQ(Ids(picker.itemRawDataList),
            (std::vector<std::string>{"cht00000__", "cht10001__", "cht10001_0000ff_", "cht10002__", "cht10002__"}))
      << "\"_\" sorts before digits, unlike bytes";
  EXPECT_NE(picker.itemRawDataList[3], twin) << "equal ids keep their list order";
  EXPECT_EQ(picker.itemRawDataList[4], twin);

  // Both ways of passing items are tried with an empty list, the record and the separate
  // arguments, and both must keep the five items set before.
  picker.SetPickerData(RawItemDataPickerData{});
  EXPECT_EQ(picker.itemRawDataList.size(), 5u) << "an empty list leaves the picker as it was";
  picker.SetPickerData(RawItemList{}, hats, nullptr, true, "", "", "");
  EXPECT_EQ(picker.itemRawDataList.size(), 5u);
}

TEST_F(ItemPickerTest, ShopOrderPutsTheEmptyItemFirstThenNewHotAndSaleKeepingIdOrderWithinEqualTags) {
  // Traced by the tags: 10006 and 10004 are new, and 10006 leads because it is also hot. Of the
  // rest, 10002 and 10005 are hot and keep their id order, 10003 is on sale and 10001 has no tag.
  // The empty item leads although it has no tag either.
  Shop("shop_cos_01", {{"cht10001__", {}},
                       {"cht10002__", {.hot = true}},
                       {"cht10003__", {.sale = true}},
                       {"cht10004__", {.new_ = true}},
                       {"cht10005__", {.hot = true}},
                       {"cht10006__", {.hot = true, .new_ = true}},
                       {"cht00000__", {}}});
  BaseItemPicker picker;
  int reported = 0;
  // The ids are passed in descending order, so the ascending order among equally tagged items has
  // to come from the picker and not from the input.
  picker.SetPickerData(Raws({"cht10006__", "cht10005__", "cht10004__", "cht10003__", "cht10002__", "cht10001__", "cht00000__"}),
                       hats, [&](const UsableItemButtonDataPtr&) { ++reported; }, true, "", "shop_cos_01", "");
  EXPECT_EQ(picker.shopType, ShopType::CostumeShop);
  const auto& buttons = picker.GetShopButtonDatas(true);
  EXPECT_EQ(Ids(buttons), (std::vector<std::string>{"cht00000__", "cht10006__", "cht10004__", "cht10002__", "cht10005__",
                                                    "cht10003__", "cht10001__"}))
      << "New, then Hot within New: the keys are compared in turn";
  ASSERT_TRUE(buttons[1]->ShopTagData.has_value()) << "every entry carries its shop item's tags";
  EXPECT_TRUE(buttons[1]->ShopTagData->hot && buttons[1]->ShopTagData->new_);
  EXPECT_TRUE(buttons[0]->IsShopItem);
  EXPECT_EQ(buttons[0]->shopId, "shop_cos_01");
  EXPECT_EQ(reported, 1) << "selectFirst reports the first entry";
  EXPECT_EQ(picker.CurrentSelectItemId(), "cht00000__") << "the reported entry goes through the selection bookkeeping";

  // A picker given no shop id can still build the shop list; its entries then do not count as shop
  // items.
  BaseItemPicker plain;
  plain.SetPickerData(Raws({"cht10002__", "cht00000__"}), hats, nullptr, true, "", "", "");
  const auto& unsold = plain.GetShopButtonDatas(false);
  EXPECT_EQ(Ids(unsold), (std::vector<std::string>{"cht00000__", "cht10002__"}));
  EXPECT_FALSE(unsold[1]->IsShopItem) << "no shop: no shop records";
}

TEST_F(ItemPickerTest, SelectingTracksOneSelectedItemAfterTheCallersCallback) {
  BaseItemPicker picker;
  std::vector<std::string> seenSelected;
  // The callback notes what the picker holds as selected at the moment of the call. This makes the
  // order of steps visible: the noted id is still the previous one, because the bookkeeping runs
  // after the callback.
  picker.SetPickerData(Raws({"cht10001__", "cht10002__", "cht10003__"}), hats,
                       [&](const UsableItemButtonDataPtr&) { seenSelected.push_back(picker.CurrentSelectItemId()); }, true,
                       "", "", "");
  auto buttons = picker.GetButtonData(false);
  ASSERT_EQ(buttons.size(), 3u);
  ASSERT_TRUE(picker.selectStatusDict.has_value());
  // The lambda holds the button list by reference and looks the states up in the picker by item
  // id. It can thus be used again after the list is fetched anew below. A button without an entry
  // makes at() throw.
  const auto state = [&] {
    std::vector<bool> v;
    for (const auto& b : buttons) v.push_back(picker.selectStatusDict->at(b->ItemId));
    return v;
  };
  EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));

  // Calling OnSelect with the button's own record stands in for a tap. The three taps note "",
  // cht10002__ and cht10002__: the repeated tap still reaches the callback although it changes no
  // state.
  buttons[1]->OnSelect(buttons[1]);
  EXPECT_EQ(state(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(picker.CurrentSelectItemId(), "cht10002__");
  buttons[1]->OnSelect(buttons[1]);
  EXPECT_EQ(state(), (std::vector<bool>{false, true, false})) << "the same item again changes nothing";
  buttons[2]->OnSelect(buttons[2]);
  EXPECT_EQ(state(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(seenSelected, (std::vector<std::string>{"", "cht10002__", "cht10002__"})) << "the caller is told first";

  // The buttons drawn again read the stored selection.
  buttons = picker.GetButtonData(false);
  EXPECT_EQ(state(), (std::vector<bool>{false, false, true}));

  // A new pass without a callback clears the selection and keeps the last callback.
  picker.SetPickerData(Raws({"cht10004__"}), hats, nullptr, true, "", "", "");
  EXPECT_EQ(picker.CurrentSelectItemId(), "");
  EXPECT_FALSE(picker.selectStatusDict.has_value());
  // Passing true selects the first entry while the buttons are built. That recreates the status
  // dictionary cleared by the new pass and brings the callback count from three to four.
  auto next = picker.GetButtonData(true);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(picker.CurrentSelectItemId(), "cht10004__");
  EXPECT_EQ(seenSelected.size(), 4u) << "the kept callback reports the first entry";

  picker.DeselectData("cht10004__");
  picker.RemoveSelectData("cht10004__");
}

TEST_F(ItemPickerTest, WithoutSelectionTrackingTheCallbackIsCalledAsItIs) {
  BaseItemPicker picker;
  int calls = 0;
  // The false after the callback turns tracking off: no status dictionary is created, and a tap
  // reaches the callback without being recorded as a selection.
  picker.SetPickerData(Raws({"cht10001__"}), hats, [&](const UsableItemButtonDataPtr&) { ++calls; }, false, "", "", "");
  auto buttons = picker.GetButtonData(false);
  EXPECT_FALSE(picker.selectStatusDict.has_value());
  buttons[0]->OnSelect(buttons[0]);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(picker.CurrentSelectItemId(), "") << "nothing is tracked";
  EXPECT_FALSE(buttons[0]->IsUpdateSelectGrahic);
}

// Three buttons share two dictionary entries. The second cht10001__ finds its key taken, gets an
// empty key instead, and that empty key must not end up in the dictionary itself.
TEST_F(ItemPickerTest, ADuplicateIdIsLoggedAndGetsAnEmptyKey) {
  lv::test::LogCapture log;
  BaseItemPicker picker;
  picker.SetPickerData(Raws({"cht10001__", "cht10001__", "cht10002__"}), hats, [](const UsableItemButtonDataPtr&) {}, true,
                       "", "", "");
  const auto& buttons = picker.GetButtonData(false);
  EXPECT_EQ(buttons.size(), 3u) << "the duplicate still has its button";
  // The count is taken before the direct calls below, since the first of those offers another key
  // that is already present.
  EXPECT_EQ(log.Count("!!!Cannot add same key to dict: cht10001__. Please check with database."), 1);
  EXPECT_EQ(picker.selectStatusDict->size(), 2u);
  EXPECT_FALSE(picker.selectStatusDict->contains(""));
  // Called directly, the method returns the key it added, or an empty string when the id was there
  // already: cht10002__ is refused and cht10003__ accepted.
  EXPECT_EQ(picker.AddItemKeyToSelectStatusDictionary("cht10002__"), "");
  EXPECT_EQ(picker.AddItemKeyToSelectStatusDictionary("cht10003__"), "cht10003__");
}

TEST_F(ItemPickerTest, ButtonRecordsCarryCategoryEquipAndNewMarks) {
  BaseItemPicker picker;
  RawItemDataPickerData data;
  // No category is set in the record, and the two items belong to different ones. The picker has
  // to derive each from the item, which works because the fixture registered the codes cht and
  // csh.
  data.RawItemlist = Raws({"csh10001__", "cht10001__"});
  data.NotiItemIdList = {"cht10001__"};
  data.notiCategory = NotiCategory::bag;
  data.IsUpdateNoti = false;
  data.OnItemSelect = [](const UsableItemButtonDataPtr&) {};
  picker.SetPickerData(data);
  // The equipped id is set before GetButtonData because the equip mark is written into the button
  // records there.
  picker.currentEquipItemId = "csh10001__";
  const auto& buttons = picker.GetButtonData(false);
  ASSERT_EQ(Ids(buttons), (std::vector<std::string>{"cht10001__", "csh10001__"}));
  ASSERT_TRUE(buttons[1]->CategoryData.has_value()) << "a missing category is looked up from the id";
  EXPECT_EQ(buttons[1]->CategoryData->subtype, ItemSubtype::upper);
  EXPECT_TRUE(buttons[1]->IsEquip);
  EXPECT_FALSE(buttons[0]->IsEquip);
  EXPECT_TRUE(buttons[0]->IsNoti);
  EXPECT_FALSE(buttons[1]->IsNoti);
  EXPECT_EQ(buttons[0]->NotiCategory, static_cast<int>(NotiCategory::bag));
  EXPECT_FALSE(buttons[0]->IsUpdateNoti);
  EXPECT_TRUE(buttons[0]->OnCheckSelect != nullptr);
}

TEST_F(ItemPickerTest, OwnedItemsStayInStepWithTheirMasterRecords) {
  lv::test::LogCapture log;
  // The owned items are passed as red, unknown, plain, blue and must come out as plain, 0000ff,
  // ff0000. The item without a master record drops out, so four owned items leave three entries in
  // both lists.
  auto red = Owned("ahr10001_ff0000_", Raw("ahr10001_ff0000_"));
  auto blue = Owned("ahr10001_0000ff_", Raw("ahr10001_0000ff_"));
  auto plain = Owned("ahr10001__", Raw("ahr10001__"));
  auto unknown = Owned("ahr10009__", nullptr);
  BaseItemPicker picker;
  ItemInstancePickerData data;
  data.ItemInstanceList = {red, unknown, plain, blue};
  data.EquipItemId = "ahr10001__";
  data.CategoryData = hair;
  picker.SetPickerData(data);
  ASSERT_TRUE(picker.itemInstanceList.has_value());
  EXPECT_EQ(*picker.itemInstanceList, (ItemInstanceList{plain, blue, red}));
  ASSERT_EQ(picker.itemRawDataList.size(), 3u);
  // Pointers are compared, not ids: entry i of the master list must be the very record that owned
  // item i refers to. Sorting or filtering only one of the two lists would break this pairing.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(picker.itemRawDataList[i], (*picker.itemInstanceList)[i]->RawItemData()) << i;
  EXPECT_TRUE(log.Contains("ahr10009__")) << "an item without a master record is left out with a warning";
  const auto& buttons = picker.GetButtonData(false);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[2]->ItemInstance, red);
  EXPECT_TRUE(buttons[0]->IsEquip);
  EXPECT_FALSE(buttons[1]->IsEquip);

  picker.SetPickerData(RawItemList{Raw("ahr10002__")}, hair, nullptr, true, "", "", "");
  EXPECT_FALSE(picker.itemInstanceList.has_value()) << "master items drop the owned list";
}

TEST_F(ItemPickerTest, TheAvatarGridSelectsColourlessIdsOfSkinAndAppearanceOnly) {
  struct Case {
    CategoryData category;
    const char* given;
    const char* stored;
  };
  const CategoryData skin{ItemCategory::avatar, ItemType::skin, ItemSubtype::head};
  // For hair and skin the part between the underscores is dropped, so ahr10001_ff0000_ is stored
  // as ahr10001__, the id the grid shows. A costume keeps its colour part, because there the
  // coloured id is itself the grid entry.
  for (const Case& c : {Case{hair, "ahr10001_ff0000_", "ahr10001__"}, Case{skin, "shd00001_fff6ed_", "shd00001__"},
                        Case{hats, "cht20002_ff6699_", "cht20002_ff6699_"}}) {
    AvatarItemPicker picker;
    // All three grid ids are passed in each case, so the loop below also proves that the two
    // entries not chosen stay unselected.
    picker.SetPickerData(Raws({"ahr10001__", "shd00001__", "cht20002_ff6699_"}), c.category, [](const UsableItemButtonDataPtr&) {},
                         true, c.given, "", "");
    EXPECT_EQ(picker.CurrentSelectItemId(), c.stored) << c.given;
    const auto& buttons = picker.GetButtonData(false);
    for (const auto& b : buttons) EXPECT_EQ(picker.selectStatusDict->at(b->ItemId), b->ItemId == c.stored) << b->ItemId;
    picker.SetCurrentSelectItemId(std::string());
    EXPECT_EQ(picker.CurrentSelectItemId(), c.stored) << "an empty id changes nothing";
  }
  // The id can also arrive inside the picker record instead of as an argument, and it must lose
  // its colour on that path too.
  AvatarItemPicker viaRecord;
  RawItemDataPickerData data;
  data.RawItemlist = Raws({"ahr10001__"});
  data.CategoryData = hair;
  data.OnItemSelect = [](const UsableItemButtonDataPtr&) {};
  data.currentSelectItemId = "ahr10001_123456_";
  viaRecord.SetPickerData(data);
  EXPECT_EQ(viaRecord.CurrentSelectItemId(), "ahr10001__");
}

TEST_F(ItemPickerTest, EmptyIdsAreThoseWithFiveZerosAfterTheCode) {
  // The zeros are counted after the three-letter code, and the trailing underscores are not
  // needed. cht10000__ fails on its first digit, cht0000 has only four zeros, and an empty string
  // must simply give false.
  for (auto [id, empty] : {std::pair{"cht00000__", true}, std::pair{"cht00000", true}, std::pair{"cht10000__", false},
                           std::pair{"cht0000", false}, std::pair{"", false}}) {
    EXPECT_EQ(BaseItemPicker::IsEmptyId(id), empty) << id;
  }
}

}  // namespace
}  // namespace Lumaville::test
