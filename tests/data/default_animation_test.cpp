// The avatar animation table: first entries win, default and current ids, facings, costume-set
// replacements by the worn items and their time window, the pose offsets and the facing mirror.
#include "data/default_animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

using T = AvatarAnimationType;
using S = AvatarAnimationSubtype;
using D = AvatarAnimationDirection;

// Rows are read by name or by number: the row with type 2, subtype 0 and direction 0 is found
// later as Sit, None, Forward. The third row has the same key as the first, so it tests what
// happens to a duplicate. Walk has only a forward row and Run has none, and the tests below depend
// on both gaps.
constexpr const char* kTable = R"({"AvatarAnimations":[
  {"animationTypeData":{"type":"Idle","subtype":"None","direction":"Forward"},"animationId":"idle_front"},
  {"animationTypeData":{"type":"Idle","subtype":"None","direction":"Backward"},"animationId":"idle_back"},
  {"animationTypeData":{"type":"Idle","subtype":"None","direction":"Forward"},"animationId":"idle_front_again"},
  {"animationTypeData":{"type":2,"subtype":0,"direction":0},"animationId":"sit_front"},
  {"animationTypeData":{"type":"Sit","subtype":"Floor","direction":"Forward"},"animationId":"sit_floor_front"},
  {"animationTypeData":{"type":"Sleep","subtype":"None","direction":"Backward"},"animationId":"sleep_back"},
  {"animationTypeData":{"type":"Walk","subtype":"None","direction":"Forward"},"animationId":"walk_front"},
  {"animationTypeData":{"type":"Happy","subtype":"None","direction":"Forward"},"animationId":"happy"}
]})";

// DefaultAnimation is used through static calls, so its table, costume sets and replacements
// outlive a single test. The fixture therefore resets it both before loading and in the
// destructor; without that, a replacement made by one test would still be current in the next.
class DefaultAnimationTest : public LocalDataFixture {
 protected:
  // The order matters: the asset text has to be in place before the load reads it, and the load
  // has to finish before the mapping, which throws on a table that was not loaded. The clock is
  // set before any test body runs, because Set builds its time windows from the current time.
  DefaultAnimationTest() {
    DefaultAnimation::ResetForTests();
    assets_->SetData(DefaultAnimation::AvatarAnimationsKey, kTable);
    EXPECT_TRUE(Run(DefaultAnimation::InitAvatarAnimationDatasAsync()));
    DefaultAnimation::MapAvatarAnimations();
    TimeUtils::SetServerTime(lv::DateTimeOffset::FromUnixTimeSeconds(1'750'000'000));
  }
  ~DefaultAnimationTest() override { DefaultAnimation::ResetForTests(); }

  // A set wearing these items, open around now unless told otherwise.
  static CostumeSetData Set(std::vector<std::pair<ItemSubtype, std::string>> conditions,
                            std::vector<SetAnimationData> animations, double opensIn = -3600, double closesIn = 3600) {
    CostumeSetData set;
    set.set.enabled = true;
    // Both bounds are seconds counted from now, and a negative number lies in the past. The
    // defaults -3600 and 3600 give a window that opened an hour ago and closes in an hour, so the
    // few moments a test takes cannot move it across a bound.
    set.set.startAt = TimeUtils::Now().AddSeconds(opensIn);
    set.set.endAt = TimeUtils::Now().AddSeconds(closesIn);
    // Conditions are keyed by subtype, so a second item for the same subtype would overwrite the
    // first instead of adding an alternative.
    for (auto& [subtype, id] : conditions) set.MapConditions[subtype] = id;
    set.Animations = std::move(animations);
    return set;
  }
  static AvatarData Wearing(std::vector<std::pair<ItemSubtype, std::string>> items) {
    AvatarData avatar;
    // A subtype that is not listed gets no entry at all. That differs from wearing some other item
    // there: the missing entry lets a set apply, the other item blocks it.
    for (auto& [subtype, id] : items) avatar.costumes[subtype] = id;
    return avatar;
  }
};

TEST_F(DefaultAnimationTest, LookupsGiveTheFirstEntryOfAKeyAndEmptyTextsForUnknownOnes) {
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_front");
  EXPECT_EQ(DefaultAnimation::GetBackwardAnimationId(T::Idle, S::None), "idle_back");
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("idle_front_again"), nullptr);  // skipped duplicate
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Sit, S::None), "sit_front");  // numbers read too
  // A missing row gives an empty id, not an error and not the other view: Walk has a forward row,
  // yet its backward lookup stays empty.
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Run, S::None), "");
  EXPECT_EQ(DefaultAnimation::GetBackwardAnimationId(T::Walk, S::None), "");
  // The subtype has to match exactly. Sit with None and Forward is in the table, but a lookup for
  // Pray does not fall back to it.
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation(T::Sit, S::Pray, D::Forward), nullptr);
  EXPECT_EQ(DefaultAnimation::GetAnimationId(AnimationTypeData(T::Sleep, S::None, D::Backward)), "sleep_back");
  // A null entry gives an empty id, so the null result of a failed lookup can be passed straight
  // on.
  EXPECT_EQ(DefaultAnimation::GetCurrentAnimationId(nullptr), "");
  ASSERT_NE(DefaultAnimation::GetAvatarAnimation("happy"), nullptr);
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("happy")->Type(), T::Happy);
}

TEST_F(DefaultAnimationTest, FacingsShareTheirViewsAnimation) {
  struct Case {
    FacingDirection facing;
    const char* id;
  };
  // Four facings share two views, so left and right lead to the same id. The value 7 lies outside
  // the enum and must give an empty id instead of falling into one of the views.
  for (const Case c : {Case{FacingDirection::ForwardRight, "idle_front"}, Case{FacingDirection::ForwardLeft, "idle_front"},
                       Case{FacingDirection::BackwardLeft, "idle_back"}, Case{FacingDirection::BackwardRight, "idle_back"},
                       Case{static_cast<FacingDirection>(7), ""}}) {
    EXPECT_EQ(DefaultAnimation::GetFacingAnimation(c.facing, T::Idle, S::None), c.id) << static_cast<int>(c.facing);
  }
}

TEST(FacingDirectionExtentionTest, InvertMirrorsLeftAndRight) {
  // Within 0 to 3 the mirror swaps 0 with 1 and 2 with 3. Values outside that range give 0, which
  // a plain flip of the lowest bit would not do: it would turn 7 into 6 and -1 into -2.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {7, 0}, {-1, 0}};
  for (auto [from, to] : cases) {
    EXPECT_EQ(FacingDirectionExtention::Invert(static_cast<FacingDirection>(from)), static_cast<FacingDirection>(to)) << from;
  }
}

TEST_F(DefaultAnimationTest, AFullyWornSetReplacesItsEntriesUntilAnItemChanges) {
  DefaultAnimation::SetCostumeSetDatas({Set({{ItemSubtype::hat, "cht00001__"}, {ItemSubtype::upper, "cup00001__"}},
                                            {{"idle_pirate", T::Idle, D::Forward}, {"sit_pirate", T::Sit, D::Forward}})});
  // The stored sets are compared with the avatar in this call, so it has to follow
  // SetCostumeSetDatas. Both conditions match here, and both replacements become current.
  DefaultAnimation::CheckCostumeAnimationSet(Wearing({{ItemSubtype::hat, "cht00001__"}, {ItemSubtype::upper, "cup00001__"}}));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_pirate");
  // A replacement changes only the current id. The default id stays readable beside it, and a
  // lookup by either id reaches the same entry, as the next check shows by comparing the pointers.
  EXPECT_EQ(DefaultAnimation::GetDefaultForwardAnimationId(T::Idle, S::None), "idle_front");
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("idle_pirate"), DefaultAnimation::GetAvatarAnimation("idle_front"));
  // A Sit replacement takes the floor sit, never the chair sit.
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Sit, S::Floor), "sit_pirate");
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Sit, S::None), "sit_front");

  // Only the hat differs while the upper item still matches. One failed condition is enough to
  // withdraw the whole set, so both the idle and the floor sit return to their defaults.
  DefaultAnimation::CheckCostumeAnimationSet(Wearing({{ItemSubtype::hat, "cht00002__"}, {ItemSubtype::upper, "cup00001__"}}));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_front");
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Sit, S::Floor), "sit_floor_front");
  // The withdrawn id must also leave the lookup by id. If it stayed, it would still lead to an
  // entry whose current animation is a different one.
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("idle_pirate"), nullptr);
  EXPECT_NE(DefaultAnimation::GetAvatarAnimation("idle_front"), nullptr);
}

TEST_F(DefaultAnimationTest, WhichAvatarsASetAppliesTo) {
  struct Case {
    const char* name;
    CostumeSetData set;
    AvatarData avatar;
    bool applies;
  };
  // The cases share one idle replacement, so the current idle id alone tells whether the set was
  // applied.
  const std::vector<SetAnimationData> idle = {{"idle_pirate", T::Idle, D::Forward}};
  // Item ids are compared with case: CHT00001__ does not satisfy cht00001__. The two window cases
  // lie wholly on one side of now, from two hours to one hour ago and from one hour to two hours
  // ahead.
  const std::vector<Case> cases = {
      {"an empty subtype passes", Set({{ItemSubtype::hat, "cht00001__"}, {ItemSubtype::upper, "cup00001__"}}, idle),
       Wearing({{ItemSubtype::hat, "cht00001__"}}), true},
      {"no conditions", Set({}, idle), Wearing({}), true},
      {"another item fails", Set({{ItemSubtype::hat, "cht00001__"}}, idle), Wearing({{ItemSubtype::hat, "CHT00001__"}}), false},
      {"closed window", Set({}, idle, -7200, -3600), Wearing({}), false},
      {"not yet open", Set({}, idle, 3600, 7200), Wearing({}), false},
  };
  // Nothing is reset between the cases. The third case expects idle_front right after the second
  // left idle_pirate current, so each check has to start again from the defaults.
  for (const auto& c : cases) {
    DefaultAnimation::SetCostumeSetDatas({c.set});
    DefaultAnimation::CheckCostumeAnimationSet(c.avatar);
    EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), c.applies ? "idle_pirate" : "idle_front") << c.name;
  }
}

TEST_F(DefaultAnimationTest, TheLaterSetWinsAndEveryReplacementIdGoesWithTheRecomputation) {
  // Both sets have no conditions and apply together, so they compete for the idle entry. The table
  // has no Run row, so the replacement named nothing finds no entry to change.
  DefaultAnimation::SetCostumeSetDatas({Set({}, {{"idle_a", T::Idle, D::Forward}, {"", T::Walk, D::Forward},
                                                 {"nothing", T::Run, D::Forward}}),
                                        Set({}, {{"idle_b", T::Idle, D::Forward}})});
  DefaultAnimation::CheckCostumeAnimationSet(Wearing({}));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_b");
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Walk, S::None), "walk_front");  // an empty id is skipped
  DefaultAnimation::SetCostumeSetDatas({});
  DefaultAnimation::CheckCostumeAnimationSet(Wearing({}));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_front");
  // idle_a was already overtaken by idle_b when the sets were cleared. A cleanup that removed only
  // the current id of an entry would leave idle_a behind, so both are looked up.
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("idle_a"), nullptr);
  EXPECT_EQ(DefaultAnimation::GetAvatarAnimation("idle_b"), nullptr);
}

TEST_F(DefaultAnimationTest, PoseOffsetsFollowKindAndVariantInAnyView) {
  AnimationModelOffset offset;
  // The id only serves to find the pose. The entry belongs to the backward view, yet the offsets
  // filled in cover the forward facings as well.
  ASSERT_TRUE(AnimationModelOffset::TryGetOffset("sleep_back", offset));
  EXPECT_EQ(offset.BackwardLeft, lv::engine::Vector3(1.2f, 1, -1.5f));
  EXPECT_EQ(offset.Of(FacingDirection::ForwardRight), lv::engine::Vector3(0.6f, 0.4f, 0));
  ASSERT_TRUE(AnimationModelOffset::TryGetOffset("sit_front", offset));
  EXPECT_EQ(offset.ForwardLeft, lv::engine::Vector3(0, -0.75f, -0.4f));
  EXPECT_FALSE(AnimationModelOffset::TryGetOffset("sit_floor_front", offset));  // no offsets for a floor sit
  // The same variable still held the chair values from the lookup before. A failed lookup has to
  // clear it to zero, or a caller ignoring the result would shift a floor sit by -0.75.
  EXPECT_EQ(offset.ForwardLeft, lv::engine::Vector3());
  EXPECT_FALSE(AnimationModelOffset::TryGetOffset("unknown", offset));
}

TEST_F(DefaultAnimationTest, CostumeSetsComeFromTheEnabledItemSetsWithTheirConditions) {
  ItemDataContainer items;
  // The categories have to be read before the sets are turned into conditions, because they give
  // the subtype: cht00001__ belongs to category cht and so becomes the hat condition.
  items.ReadCategoryDataStorageData(lv::json::Parse<ItemDataContainer::CategoryDataMap>(
      R"({"cht":{"categoryId":"cht","subtype":"hat"},"cup":{"categoryId":"cup","subtype":"upper"}})"));
  items.ReadItemSetDataStorageData(lv::json::Parse<ItemDataContainer::ItemSetDataMap>(R"({
    "off":{"id":"off","enabled":false,"itemIds":["cht00001__"]},
    "pirate":{"id":"pirate","enabled":true,"startAt":"2020-01-01T00:00:00Z","endAt":"2099-01-01T00:00:00Z",
              "itemIds":["cht00001__","cup00001__","zz","xyz00001__"],
              "animations":[{"Id":"idle_pirate","Type":"Idle","Direction":"Forward"},
                            {"id":"sit_pirate","type":2,"direction":0}, 5, {"id":"bad","type":"Flying"}]}})"));
  // The disabled set is left out, which leaves one. Its window from 2020 to 2099 contains the time
  // set by the fixture, so it can also be applied at the end of the test.
  DefaultAnimation::InitCostumeSetDataAysnc(&items);
  ASSERT_EQ(DefaultAnimation::CostumeSetDatas().size(), 1u);
  const CostumeSetData& set = DefaultAnimation::CostumeSetDatas()[0];
  EXPECT_EQ(set.MapConditions.size(), 2u);  // ids without a known category are dropped
  EXPECT_EQ(*set.MapConditions.Find(ItemSubtype::upper), "cup00001__");
  // Two of the four entries remain: the number 5 is no object, and Flying is no animation type.
  // The first entry spells its keys with capitals and is still read.
  ASSERT_EQ(set.Animations.size(), 2u);  // entries that do not read are skipped
  EXPECT_EQ(set.Animations[1].Id, "sit_pirate");
  // The entry names no subtype. It is derived from the type, and Sit gives Floor.
  EXPECT_EQ(set.Animations[1].GetAvatarAnimationSubtype(), S::Floor);
  DefaultAnimation::CheckCostumeAnimationSet(Wearing({{ItemSubtype::hat, "cht00001__"}}));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "idle_pirate");
}

TEST(DefaultAnimationStartTest, MappingATableThatNeverLoadedFails) {
  // This test has no fixture, so it clears the shared state itself; a table loaded by an earlier
  // test would otherwise let the mapping succeed.
  DefaultAnimation::ResetForTests();
  EXPECT_THROW(DefaultAnimation::MapAvatarAnimations(), std::logic_error);
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, S::None), "");
}

}  // namespace
}  // namespace Lumaville::test
