// AvatarData and AvatarDataV2: the conversion between the stored and the working form, the slot
// indexer and its invalid subtypes, enumeration order, value equality and hash, JSON equality.
#include "data/records/avatar_data.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "base/json/json.hpp"
#include "core/operation_errors.hpp"

namespace Lumaville::test {
namespace {

// A stored record with deliberate strays: a hair entry among the costumes and an upper entry among
// the appearances. The key "3" names its subtype by number.
AvatarData Sample() {
  return lv::json::Parse<AvatarData>(R"({
    "costumes": {"hat": "cht10001__", "upper": "csh10002__", "hair": "ahr10009__"},
    "info": {"gender": "male"},
    "appearances": {"hair": "ahr10001__", "3": "aey10001__", "upper": "csh19999__"},
    "skin": "shd00001_fff6ed_"
  })");
}

TEST(AvatarData, FromANewRecordHasOnlyTheEmptySkin) {
  const AvatarDataV2 v2 = AvatarDataV2::From(AvatarData());
  EXPECT_EQ(v2.Gender, Gender::all);
  ASSERT_TRUE(v2.Skin.has_value());
  EXPECT_EQ(*v2.Skin, "");
  // The 27 absent slots are all of the 28 except the skin. The stored form holds the skin as plain
  // text, so an unset one arrives as an empty text and not as absent.
  int absent = 0;
  for (const auto& pair : v2.Pairs()) absent += pair.ItemId.has_value() ? 0 : 1;
  EXPECT_EQ(absent, 27);
}

// For each slot only one of the two maps is consulted. An entry in the wrong map neither replaces
// the right one nor fills a gap.
TEST(AvatarData, ConversionTakesEachSlotOnlyFromItsOwnMap) {
  const AvatarDataV2 v2 = AvatarDataV2::From(Sample());
  EXPECT_EQ(v2.Gender, Gender::male);
  EXPECT_EQ(v2.Skin, "shd00001_fff6ed_");
  EXPECT_EQ(v2.Hat, "cht10001__");
  EXPECT_EQ(v2.Upper, "csh10002__");  // the costume, not the stray appearance entry
  EXPECT_EQ(v2.Hair, "ahr10001__");   // the appearance, not the stray costume entry
  EXPECT_EQ(v2.Eyes, "aey10001__");   // a subtype number as a member name
  EXPECT_FALSE(v2.Lower.has_value());
}

TEST(AvatarDataV2, IndexerAndInvalidSubtypes) {
  AvatarDataV2 v2;
  // The indexer returns a reference to the named member, so writing through it changes Wing
  // directly.
  v2[ItemSubtype::wing] = "cwg10001__";
  EXPECT_EQ(v2.Wing, "cwg10001__");
  AvatarDataV2::Slot value;
  EXPECT_TRUE(v2.TryGetItemIdBySubtype(ItemSubtype::wing, value));
  EXPECT_EQ(value, "cwg10001__");

  struct Case {
    ItemSubtype subtype;
    const char* message;
  };
  // neck and eyewhite are named subtypes without a slot here. 99 has no name, so its message shows
  // the number.
  for (const Case& c :
       {Case{ItemSubtype::neck, "Invalid Subtype neck"}, Case{ItemSubtype::eyewhite, "Invalid Subtype eyewhite"},
        Case{static_cast<ItemSubtype>(99), "Invalid Subtype 99"}}) {
    SCOPED_TRACE(c.message);
    // Written out by hand because EXPECT_THROW would check the type of the error but not its text.
    try {
      (void)v2[c.subtype];
      ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // Filled beforehand to show that a failed read clears the output and does not leave the old
    // value in it.
    value = "x";
    EXPECT_FALSE(v2.TryGetItemIdBySubtype(c.subtype, value));
    EXPECT_FALSE(value.has_value());
    // The copy proves that a refused write changes no slot at all.
    const AvatarDataV2 before = v2;
    EXPECT_FALSE(v2.TrySetItemIdBySubtype(c.subtype, "cht10001__"));
    EXPECT_EQ(v2, before);
  }
}

TEST(AvatarDataV2, EnumerationOrder) {
  const auto pairs = AvatarDataV2::From(Sample()).Pairs();
  ASSERT_EQ(pairs.size(), 28u);
  // The skin comes first and is reported under the subtype head, although the member is called
  // Skin.
  EXPECT_EQ(pairs.front(), AvatarDataV2::DataPair(ItemSubtype::head, std::string("shd00001_fff6ed_")));
  // These positions fix the sequence: wing at 5, spirit at 13, eyeshadow last. A slot inserted
  // earlier would shift them.
  EXPECT_EQ(pairs[5].Subtype, ItemSubtype::wing);
  EXPECT_EQ(pairs[13].Subtype, ItemSubtype::spirit);
  EXPECT_EQ(pairs.back().Subtype, ItemSubtype::eyeshadow);
  // Count gives the number of slots, not of filled ones, so a new record gives the same figure.
  EXPECT_EQ(AvatarDataV2().Count(), AvatarDataV2::ItemCount);
}

TEST(AvatarDataV2, ValueEqualityAndHash) {
  const AvatarDataV2 a = AvatarDataV2::From(Sample());
  AvatarDataV2 b = AvatarDataV2::From(Sample());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_TRUE(a.Equals(&a));
  EXPECT_FALSE(a.Equals(nullptr));
  // The set needs the hash and the equality to agree: b is found through a only because equal
  // records have equal hashes.
  std::unordered_set<AvatarDataV2> cache{a};
  EXPECT_EQ(cache.count(b), 1u);

  b.Shoes = "cse10001__";
  EXPECT_NE(a, b);
  // An empty text is not an absent slot.
  AvatarDataV2 empty;
  AvatarDataV2 blank;
  blank.Bag = "";
  EXPECT_NE(empty, blank);
  AvatarDataV2 female;
  // The gender is not among the enumerated pairs but still takes part in equality.
  female.Gender = Gender::female;
  EXPECT_NE(empty, female);
}

// Equality of the stored form goes by its JSON, in which map entries keep the order they were set
// in. Two records that dress the avatar alike can therefore compare as different.
TEST(AvatarData, JsonEqualityCloneClearAndLookups) {
  AvatarData a;
  a.costumes.Set(ItemSubtype::hat, "cht10001__");
  a.costumes.Set(ItemSubtype::upper, "csh10002__");
  AvatarData b;
  b.costumes.Set(ItemSubtype::upper, "csh10002__");
  b.costumes.Set(ItemSubtype::hat, "cht10001__");
  EXPECT_FALSE(a.Equals(&b));  // same entries, other order
  EXPECT_FALSE(a.Equals(nullptr));
  AvatarData c = a.Clone();
  EXPECT_TRUE(a.Equals(&c));
  // The clone owns its maps: changing the hat in c must not reach a.
  c.costumes.Set(ItemSubtype::hat, "cht10009__");
  EXPECT_EQ(*a.costumes.Find(ItemSubtype::hat), "cht10001__");

  // The gender is written by name, the map keys by subtype names.
  EXPECT_EQ(
      lv::json::WriteText(a),
      R"({"costumes":{"hat":"cht10001__","upper":"csh10002__"},"info":{"gender":"all"},"appearances":{},"skin":""})");

  AvatarData sample = Sample();
  EXPECT_TRUE(sample.IsEquipped("cht10001__"));
  EXPECT_TRUE(sample.IsEquipped("ahr10001__"));
  EXPECT_FALSE(sample.IsEquipped("shd00001_fff6ed_"));  // the skin is not looked at
  EXPECT_EQ(GetItemIdByCategoryData(sample, CategoryData(ItemCategory::avatar, ItemType::skin, ItemSubtype::head)),
            "shd00001_fff6ed_");
  EXPECT_EQ(
      GetItemIdByCategoryData(sample, CategoryData(ItemCategory::avatar, ItemType::appearance, ItemSubtype::hair)),
      "ahr10001__");
  // The item type chooses the map and the subtype is then looked up as it is, so this returns the
  // stray hair entry that the conversion to AvatarDataV2 ignores.
  EXPECT_EQ(GetItemIdByCategoryData(sample, CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hair)),
            "ahr10009__");
  EXPECT_FALSE(
      GetItemIdByCategoryData(sample, CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::shoes)));
  // The type and subtype would match the skin, but the category is not avatar, so there is no
  // result.
  EXPECT_FALSE(
      GetItemIdByCategoryData(sample, CategoryData(ItemCategory::furniture, ItemType::skin, ItemSubtype::head)));

  sample.Clear();
  // A cleared record equals a newly made one. The temporary lives until the end of the full
  // expression, so the raw pointer is valid during the call.
  EXPECT_TRUE(sample.Equals(std::make_unique<AvatarData>().get()));
}

}  // namespace
}  // namespace Lumaville::test
