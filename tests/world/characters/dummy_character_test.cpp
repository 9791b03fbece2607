// The posed figure of character furniture: poses and face emotions picked and timed by one random
// number in milliseconds, the front-only turn, the name label, and the routines that stop with it.
#include <gtest/gtest.h>

#include "content/in_game_color_const.hpp"
#include "engine/random.hpp"
#include "engine/ui/text.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/dummy_character.hpp"
#include "world/characters/online_character_control.hpp"

namespace Lumaville::test {
namespace {

class DummyCharacterTest : public CharacterFixture {
 protected:
  // Builds the figure on the shared template, then sets the avatar manager and initialises the
  // avatar by hand before showing it. The ticks let the avatar appear before a test looks at what
  // is playing.
  DummyCharacter* MakeDummy() {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Dummy");
    auto* dummy = CharacterTemplate::Build<DummyCharacter, OnlineCharacterControl>(root, TestBodySkeleton(), TestFaceSkeleton());
    dummy->avatarManager = dummy->Animator()->GetAvatarManager();
    dummy->Animator()->InitAvatarAndCostumeVfx();
    dummy->Animator()->ShowAvatarGraphic();
    Ticks(2);
    return dummy;
  }
};

TEST_F(DummyCharacterTest, EachDrawPicksThePoseByItsParityAndLastsThatManyMilliseconds) {
  lv::engine::Random::InitState(11);
  // A second generator starts from the same state and so predicts each draw. The state is copied
  // before SetPose makes its first draw, and any other draw from the shared generator in between
  // would put the two out of step.
  lv::engine::RandomGenerator expected;
  expected.SetState(lv::engine::Random::GetState());
  DummyCharacter* dummy = MakeDummy();
  dummy->SetPose("wave,dance_front", 100, 400);
  ASSERT_TRUE(dummy->IsPosing());
  for (int round = 0; round < 6; ++round) {
    // One number decides both things. A draw of 236 is even, so it picks wave and lasts 236
    // milliseconds: 21 ticks of 10 milliseconds stay inside it, and the three after them reach
    // 240, where the next draw has been made.
    const int r = expected.Range(100, 400);
    EXPECT_EQ(Playing(dummy), r % 2 == 0 ? "wave" : "dance_front") << "round " << round << ", r " << r;
    // Just before the gap ends the pose is kept; the next draw comes with it.
    Ticks(r / 10 - 2, 0.01);
    EXPECT_EQ(Playing(dummy), r % 2 == 0 ? "wave" : "dance_front");
    Ticks(3, 0.01);
  }
  dummy->ResetPose();
  EXPECT_FALSE(dummy->IsPosing());
  EXPECT_EQ(Playing(dummy), "idle_front");
}

TEST_F(DummyCharacterTest, AZeroGapStillLetsFramesPassAndDisablingStopsBothRoutines) {
  DummyCharacter* dummy = MakeDummy();
  // With a gap of zero nothing but the yielded frame ends a round; without it the ticks below
  // would never return.
  dummy->SetPose("wave", 0, 0);
  dummy->SetEmotion("emo_smile,emo_cry", 0, 1);
  Ticks(5);
  EXPECT_TRUE(dummy->IsPosing()) << "the loop yields a frame each time instead of spinning";
  EXPECT_TRUE(dummy->IsEmoting());
  dummy->gameObject()->SetActive(false);
  Ticks(2);
  EXPECT_FALSE(dummy->IsPosing());
  EXPECT_FALSE(dummy->IsEmoting());
}

TEST_F(DummyCharacterTest, OnlyTheFrontFacingsTurnTheFigure) {
  DummyCharacter* dummy = MakeDummy();
  dummy->Flip(FacingDirection::ForwardLeft);
  EXPECT_FLOAT_EQ(ScaleX(dummy), 1);
  // BackwardRight is the telling case: an ordinary character is mirrored for it, while the figure
  // must keep its scale of 1.
  dummy->Flip(FacingDirection::BackwardLeft);
  dummy->Flip(FacingDirection::BackwardRight);
  EXPECT_FLOAT_EQ(ScaleX(dummy), 1);
  dummy->Flip(FacingDirection::ForwardRight);
  EXPECT_FLOAT_EQ(ScaleX(dummy), -1);
}

TEST_F(DummyCharacterTest, AGameMastersLabelTakesItsColourAndIcon) {
  InGameColor::InGameColorData colours;
  colours.nameColor.GameMaster = lv::engine::Color(1, 0.5f, 0);
  colours.nameColor.Npc = lv::engine::Color(0.2f, 0.2f, 0.2f);
  InGameColor::InGameColorConst::SetInGameColorData(colours);
  DummyCharacter* dummy = MakeDummy();
  dummy->SetNameLabel("Mira", false);
  EXPECT_EQ(dummy->nameText->text(), "Mira");
  EXPECT_EQ(dummy->nameText->color(), colours.nameColor.Npc);
  // The name stays the same, so the changed colour comes from the flag alone.
  dummy->SetNameLabel("Mira", true);
  EXPECT_EQ(dummy->nameText->color(), colours.nameColor.GameMaster);
  InGameColor::InGameColorConst::SetInGameColorData({});
}

TEST(DummyIdsTest, ACommaSplitKeepsEveryIdInOrder) {
  EXPECT_EQ(DummyCharacter::SplitIds("a,b,c"), (std::vector<std::string>{"a", "b", "c"}));
  // Without a comma the whole text is the single id.
  EXPECT_EQ(DummyCharacter::SplitIds("solo"), (std::vector<std::string>{"solo"}));
}

}  // namespace
}  // namespace Lumaville::test
