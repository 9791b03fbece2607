// The item records: subtype helpers, categories made without data, the master record with its
// lazily parsed function, and a prototype read from the master-data JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/item/category_data.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "data/item/master_item_data.hpp"
#include "data/item/raw_item_data.hpp"

namespace Lumaville::test {
namespace {

// The ranges are not in one piece: 12 is skin between appearance 11 and costume 13, and 50 is
// appearance between the unknown 49 and 51. Many rows sit at the edge of a range, where a wrong
// bound would show.
TEST(ItemSubtypeExtension, ToItemType) {
  struct Case {
    // A plain number, so that values outside the enum such as -1 and 1000 can be cast in; they
    // must come out as unknown.
    std::int32_t subtype;
    ItemType type;
  };
  const std::vector<Case> cases = {
      {0, ItemType::skin},        {12, ItemType::skin},       {1, ItemType::appearance}, {7, ItemType::appearance},
      {11, ItemType::appearance}, {50, ItemType::appearance}, {13, ItemType::costume},   {29, ItemType::costume},
      {30, ItemType::indoor},     {39, ItemType::indoor},     {40, ItemType::consume},   {41, ItemType::consume},
      {42, ItemType::material},   {43, ItemType::chat},       {46, ItemType::chat},      {47, ItemType::item},
      {48, ItemType::item},       {49, ItemType::unknown},    {51, ItemType::unknown},   {52, ItemType::unknown},
      {57, ItemType::unknown},    {-1, ItemType::unknown},    {1000, ItemType::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtype);
    EXPECT_EQ(ItemSubtypeExtension::ToItemType(static_cast<ItemSubtype>(c.subtype)), c.type);
  }
}

// The sprite icon depends on both arguments: upper has one under furniture but not under avatar,
// while hat, toolR and flag have one even there.
TEST(ItemSubtypeExtension, IconsHairAndFurniture) {
  struct Case {
    ItemSubtype subtype;
    ItemCategory category;
    bool sprite;
  };
  const std::vector<Case> cases = {
      {ItemSubtype::hat, ItemCategory::avatar, true},      {ItemSubtype::upper, ItemCategory::avatar, false},
      {ItemSubtype::upper, ItemCategory::furniture, true}, {ItemSubtype::toolR, ItemCategory::avatar, true},
      {ItemSubtype::flag, ItemCategory::avatar, true},     {ItemSubtype::hair, ItemCategory::avatar, false},
      {ItemSubtype::head, ItemCategory::unknown, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ItemSubtypeName(c.subtype));
    EXPECT_EQ(ItemSubtypeExtension::IsUseSpriteIcon(c.subtype, c.category), c.sprite);
    // This overload takes category and subtype from the data. The type is costume in each row and
    // makes no difference to the answer.
    EXPECT_EQ(ItemSubtypeExtension::IsUseSpriteIcon(CategoryData(c.category, ItemType::costume, c.subtype)), c.sprite);
  }
  EXPECT_TRUE(ItemSubtypeExtension::IsHair(ItemSubtype::hairback));
  EXPECT_FALSE(ItemSubtypeExtension::IsHair(ItemSubtype::hat));
  EXPECT_TRUE(ItemSubtypeExtension::IsSkipActionFurniture(ItemSubtype::plant));
  EXPECT_FALSE(ItemSubtypeExtension::IsSkipActionFurniture(ItemSubtype::seat));
}

// A default category is unknown only in its category: type and subtype start as skin and head, so
// those two cannot tell whether data was read.
TEST(CategoryData, MadeWithoutDataAndRead) {
  const CategoryData empty;
  EXPECT_EQ(empty.category, ItemCategory::unknown);
  EXPECT_EQ(empty.type, ItemType::skin);
  EXPECT_EQ(empty.subtype, ItemSubtype::head);
  EXPECT_TRUE(empty.categoryId.empty());
  EXPECT_FALSE(empty.bag.has_value());
  EXPECT_FALSE(empty.furniture.has_value());

  // Inside a section that is present, a missing flag keeps its default: tradable stays false here.
  const CategoryData read = lv::json::Parse<CategoryData>(
      R"({"categoryId":"fis","category":"furniture","type":"indoor","subtype":"seat","bag":{"stackable":true},"furniture":{"under":true}})");
  EXPECT_EQ(read.categoryId, "fis");
  EXPECT_EQ(read.category, ItemCategory::furniture);
  EXPECT_EQ(read.subtype, ItemSubtype::seat);
  ASSERT_TRUE(read.bag.has_value());
  EXPECT_TRUE(read.bag->stackable);
  EXPECT_FALSE(read.bag->tradable);
  EXPECT_TRUE(read.furniture->under);
}

// ItemFunction() parses functionId on the first call and keeps the result in the item, so a later
// change of functionId has no effect on it.
TEST(MasterItemData, FunctionIsParsedOnceAndKept) {
  // Enums are read by name or by number: career is given as "car_0003" and source1 as 5, which is
  // source005.
  MasterItemData item = lv::json::Parse<MasterItemData>(
      R"({"buy":{"amount":250,"currency":"currency01"},"functionId":"interact-bed-2","gender":"female",)"
      R"("career":"car_0003","source1":5,"personality":{"social":3},"furniture":{"sizeWidth":2,"sizeLong":1}})");
  EXPECT_EQ(item.buy.amount, 250);
  EXPECT_EQ(item.buy.CurrencyId(), "currency01");
  EXPECT_EQ(item.gender, Gender::female);
  EXPECT_EQ(item.career, CareerType::car_0003);
  EXPECT_EQ(item.source1, SourceItemType::source005);
  EXPECT_EQ(item.personality.social, 3);
  EXPECT_EQ(item.furniture.sizeWidth, 2);

  const Function::ItemFunction& first = item.ItemFunction();
  EXPECT_EQ(first.SubItemFunction, Function::SubItemFunction::bed);
  // The same address shows that the second call returns the stored object, not a fresh parse that
  // happens to be equal.
  EXPECT_EQ(&item.ItemFunction(), &first);
  item.functionId = "warp";
  EXPECT_EQ(item.ItemFunction().SubItemFunction, Function::SubItemFunction::bed);

  // The lazy parse works on a const item too. Without a functionId it gives what an empty text
  // gives: unknown and no value list.
  const MasterItemData none;
  EXPECT_EQ(none.ItemFunction().MainItemFunction, Function::MainItemFunction::unknown);
  EXPECT_FALSE(none.ItemFunction().Values.has_value());
  // A currency number without a name is written as its digits.
  const CostData odd{0, static_cast<CurrencyType>(12)};
  EXPECT_EQ(odd.CurrencyId(), "12");

  // The gender is written by name; the function cache is not part of the JSON.
  const std::string text = lv::json::WriteText(item);
  EXPECT_NE(text.find(R"("gender":"female")"), std::string::npos);
  EXPECT_EQ(text.find("itemFunction"), std::string::npos);
}

// ItemName() reads through to the name of the nested master item.
TEST(RawItemData, ReadsAPrototype) {
  const RawItemData item = lv::json::Parse<RawItemData>(
      R"({"itemId":"cht10001__","masterItemId":"cht10001","colorId":"","patternId":"","indexFlag":true,)"
      R"("masterItem":{"categoryId":"cht","name":"Straw Hat","tier":1}})");
  EXPECT_EQ(item.itemId, "cht10001__");
  EXPECT_TRUE(item.indexFlag);
  EXPECT_EQ(item.ItemName(), "Straw Hat");
  EXPECT_EQ(item.masterItem.tier, 1);
  // An enum name that does not exist fails the whole read instead of leaving a default gender.
  EXPECT_THROW(lv::json::Parse<RawItemData>(R"({"masterItem":{"gender":"nobody"}})"), lv::json::JsonError);
}

}  // namespace
}  // namespace Lumaville::test
