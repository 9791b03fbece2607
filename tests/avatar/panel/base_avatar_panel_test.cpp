// The wardrobe panel base: which items a subtype offers to each gender, and how a choice is
// recorded per slot (a new hair style keeps the chosen colour; a repeated choice changes nothing).
#include <gtest/gtest.h>

#include "avatar/panel/base_avatar_panel.hpp"
#include "engine/game_object.hpp"
#include "picker_fixture.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {
namespace {

// The engine fixture is the first base, so it is set up before the item categories, and both are
// in place when the constructor body creates the panel. Teardown runs the other way round.
class BaseAvatarPanelTest : public lv::test::EngineFixture, protected PickerItems {
 protected:
  BaseAvatarPanelTest() { panel_ = lv::engine::GameObject::Create("Wardrobe")->AddComponent<BaseAvatarPanel>(); }

  // A type without a record and a subtype missing within its type both read as "(none)". An id
  // recorded as an empty string would come back as "", so the two outcomes stay distinguishable.
  std::string Recorded(const CategoryData& category) {
    const auto* slot = panel_->equipItemByCategoryDataDict.Find(category.type);
    const std::string* id = slot ? slot->Find(category.subtype) : nullptr;
    return id ? *id : std::string("(none)");
  }

  BaseAvatarPanel* panel_ = nullptr;
};

TEST_F(BaseAvatarPanelTest, ASubtypeOffersItemsOfTheAvatarsGenderAndOfBothAndADeveloperSeesAll) {
  // The female upper garment is there for the subtype filter: it suits the female cases by gender
  // and must still be missing from each list of hats.
  const ItemInstanceList offered = {Owned("cht10001__", Raw("cht10001__", Gender::male)),
                                    Owned("cht20001__", Raw("cht20001__", Gender::female)),
                                    Owned("cht00001__", Raw("cht00001__", Gender::all)),
                                    Owned("csh20001__", Raw("csh20001__", Gender::female))};
  struct Case {
    Gender gender;
    bool developer;
    std::vector<std::string> hats;
  };
  // The third case keeps the female gender and only sets the developer flag. The male hat then
  // appears as well, while the upper garment stays out: the flag lifts the gender filter but not
  // the subtype filter.
  for (const Case& c : {Case{Gender::female, false, {"cht20001__", "cht00001__"}}, Case{Gender::male, false, {"cht10001__", "cht00001__"}},
                        Case{Gender::female, true, {"cht10001__", "cht20001__", "cht00001__"}}}) {
    panel_->startAvatarData.emplace();
    panel_->startAvatarData->info.gender = c.gender;
    PlayerData::PlayerInfo.IsGameMaster = c.developer;
    EXPECT_EQ(Ids(panel_->GetRawItemDataListBySubtypeAndCurrentGender(offered, ItemSubtype::hat)), c.hats)
        << static_cast<int>(c.gender) << " developer " << c.developer;
  }

  // The last case left the developer flag set and the gender female. With the flag cleared the
  // gender filter applies again, which is why the grid below lacks cht10001__.
  PlayerData::PlayerInfo.IsGameMaster = false;
  panel_->itemDictionaryDict[ItemType::costume] = offered;
  panel_->InitEquipData(false);
  panel_->UpdateData(hats, "cht00001__");
  // The id passed here is empty, so the selection checked below can only come from the hat
  // recorded by UpdateData one step earlier. The grid also sorts: cht00001__ was offered after
  // cht20001__ but comes first.
  panel_->ShowItemBySubtype(hats, ItemType::costume, "");
  EXPECT_EQ(Ids(panel_->itemPicker->itemRawDataList), (std::vector<std::string>{"cht00001__", "cht20001__"}));
  EXPECT_EQ(panel_->itemPicker->CurrentSelectItemId(), "cht00001__") << "the recorded item is the grid's selection";
  EXPECT_EQ(panel_->CurrentCategoryData().subtype, ItemSubtype::hat);
}

TEST_F(BaseAvatarPanelTest, ChoicesAreRecordedPerSlotAndANewHairStyleKeepsTheChosenColour) {
  panel_->startAvatarData.emplace();
  // This hat is also the first one chosen further down, where choosing it again must leave the
  // record as it is.
  panel_->startAvatarData->costumes.Set(ItemSubtype::hat, "cht10001__");
  panel_->startAvatarData->costumes.Set(ItemSubtype::upper, "");
  panel_->startAvatarData->appearances.Set(ItemSubtype::hair, "ahr10001_ff0000_");
  panel_->startAvatarData->skin = "shd00001__";
  panel_->InitEquipData(true);
  EXPECT_EQ(Recorded(uppers), "(none)") << "empty ids are not copied";
  EXPECT_EQ(Recorded(CategoryData(ItemCategory::avatar, ItemType::skin, ItemSubtype::head)), "shd00001__");

  // The style id has nothing between its underscores. The colour part of the recorded
  // ahr10001_ff0000_ is carried into that place, which gives ahr10002_ff0000_.
  panel_->EquipItemByItemId("ahr10002__", hair, false);
  EXPECT_EQ(Recorded(hair), "ahr10002_ff0000_");
  panel_->EquipItemByItemId("ahr10002__", hair, false);
  EXPECT_EQ(Recorded(hair), "ahr10002_ff0000_") << "the recorded style's grid id again does nothing";

  panel_->EquipItemByItemId("cht10001__", hats, false);
  EXPECT_EQ(Recorded(hats), "cht10001__");
  panel_->EquipItemByItemId("cht10002__", hats, false);
  EXPECT_EQ(Recorded(hats), "cht10002__");

  // Hair and back hair are separate slots here: the hair slot holds the colour ff0000 at this
  // point, yet the back hair id is recorded without it.
  panel_->EquipItemByItemId("ahb10001__", hairback, false);
  EXPECT_EQ(Recorded(hairback), "ahb10001__") << "a slot with nothing recorded takes the id as it is";

  const CategoryData skin(ItemCategory::avatar, ItemType::skin, ItemSubtype::head);
  panel_->EquipItemByItemId("shd00002__", skin, false);
  EXPECT_EQ(Recorded(skin), "shd00001__") << "a skin item is not tried on here";
}

}  // namespace
}  // namespace Lumaville::test
