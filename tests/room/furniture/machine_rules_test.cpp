// The gachapon's draw outcome by tier and facing, the exchange type, and the event decorations'
// levels from their progress.
#include "room/furniture/machines/machine_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumaville {
namespace {

TEST(GachaponRules, TheTierChoosesTheAnimationAndTheEffectTheFacingItsPlace) {
  struct Case {
    const char* result;
    const char* facing;
    AvatarAnimationType animation;
    const char* effect;
    float x;
  };
  // Text that holds no number, and empty text, end up with the effect and animation of tier 1. The
  // numbers 6 and 0 are read as they stand: no effect name exists for them, so just the underscore
  // and the facing remain, while the animation still follows the size of the number. Cheer begins
  // at tier 4, so 6 cheers and 0 does not.
  const std::vector<Case> cases = {
      {"5", "L", AvatarAnimationType::Cheer, "042_gashapon_machine_05_L", -1.0f},
      {"4", "R", AvatarAnimationType::Cheer, "041_gashapon_machine_04_R", -0.5f},
      {"3", "L", AvatarAnimationType::Sad, "040_gashapon_machine_03_L", -1.0f},
      {"1", "", AvatarAnimationType::Sad, "038_gashapon_machine_01_", -0.5f},
      {"not a number", "L", AvatarAnimationType::Sad, "038_gashapon_machine_01_L", -1.0f},
      {"", "R", AvatarAnimationType::Sad, "038_gashapon_machine_01_R", -0.5f},
      {"6", "L", AvatarAnimationType::Cheer, "_L", -1.0f},
      {"0", "l", AvatarAnimationType::Sad, "_l", -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // The text is read once, and the resulting number feeds both the animation and the effect
    // name.
    const std::int32_t tier = GachaponRules::GetTier(c.result);
    EXPECT_EQ(GachaponRules::GetAnimationType(tier), c.animation);
    EXPECT_EQ(GachaponRules::GetParticleName(tier, c.facing), c.effect);
    // The comparison is exact and case-sensitive: "l" and an empty facing get the x of "R",
    // although the effect name copies the facing unchanged.
    EXPECT_FLOAT_EQ(GachaponRules::GetVfxPosition(c.facing).x, c.x) << "only \"L\" faces left";
  }
  EXPECT_FLOAT_EQ(GachaponRules::GetVfxPosition("L").z, -0.5f);
  EXPECT_FLOAT_EQ(GachaponRules::GetVfxPosition("R").z, 1.0f);
}

TEST(GachaponRules, TheConfirmPictureFollowsTheMachine) {
  EXPECT_EQ(GachaponRules::GetDetailType("foi00071__"), DetailImageType::gacha9000mint);
  EXPECT_EQ(GachaponRules::GetDetailType("foi00069__"), DetailImageType::gacha19moon);
  EXPECT_EQ(GachaponRules::GetDetailType("foi00073__"), DetailImageType::gacha59moon);
  EXPECT_EQ(GachaponRules::GetDetailType("foi00087__"), DetailImageType::gachaChinese);
  EXPECT_EQ(GachaponRules::GetDetailType("foi00104__"), DetailImageType::gachaPegasus);
  EXPECT_EQ(GachaponRules::GetDetailType("foi00105__"), DetailImageType::gachaPanda);
  // An id without a picture of its own gives Unknown instead of falling back to one of the gacha
  // pictures.
  EXPECT_EQ(GachaponRules::GetDetailType("fii00002__"), DetailImageType::Unknown);
  EXPECT_EQ(ParseExchangeType("Mixer"), ExchangeType::Mixer);
  // An unrecognised name is no error; it becomes Default, and so does empty text.
  EXPECT_EQ(ParseExchangeType("Blender"), ExchangeType::Default);
  EXPECT_EQ(ParseExchangeType(""), ExchangeType::Default);
}

TEST(EventDecorLevels, TheGoldenPieGrowsAtItsConditions) {
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(0), "fid00639__");
  // A level begins exactly at its threshold: 199999 still shows the first model, 200000 the
  // second, and 499999 is the last value before the third.
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(199999), "fid00639__");
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(200000), "fid00640__");
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(499999), "fid00640__");
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(500000), "fid00641__");
  EXPECT_EQ(EventDecorLevels::GoldenPieModel(-5), "fid00639__") << "level 1 needs nothing";
}

TEST(EventDecorLevels, ASandPagodaReadsItsGroupsAchievementsAndStaysBelowTheFirst) {
  // Groups count from 1 and take three positions each, so group g starts at 3 * (g - 1): group 2
  // gives 3, 4 and 5.
  EXPECT_EQ(EventDecorLevels::SandPagodaPositions(9, 2), (std::vector<std::size_t>{3, 4, 5}));
  EXPECT_EQ(EventDecorLevels::SandPagodaPositions(9, 1), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(EventDecorLevels::SandPagodaPositions(9, 0), std::nullopt) << "group 0 lies before the list";
  // Group 4 would need positions 9 to 11, but nine entries end at position 8.
  EXPECT_EQ(EventDecorLevels::SandPagodaPositions(9, 4), std::nullopt) << "past the list";
  // Two entries cannot fill even the first group of three, and no partial group is returned.
  EXPECT_EQ(EventDecorLevels::SandPagodaPositions(2, 1), std::nullopt) << "a short list";

  const std::vector<std::int32_t> thresholds{10, 20, 30};
  // Unlike the golden pie, which has a model from the start, progress under the first threshold
  // yields no model at all.
  EXPECT_EQ(EventDecorLevels::LevelModel(9, thresholds, EventDecorLevels::SandPagodaLevels), std::nullopt)
      << "below the first threshold the model stays";
  EXPECT_EQ(EventDecorLevels::LevelModel(10, thresholds, EventDecorLevels::SandPagodaLevels), "fid00624__");
  // The highest threshold reached decides: 29 has passed 20 but not 30, so the second model
  // applies.
  EXPECT_EQ(EventDecorLevels::LevelModel(29, thresholds, EventDecorLevels::SandPagodaLevels), "fid00625__");
  EXPECT_EQ(EventDecorLevels::LevelModel(30, thresholds, EventDecorLevels::SandPagodaLevels), "fid00626__");
}

}  // namespace
}  // namespace Lumaville
