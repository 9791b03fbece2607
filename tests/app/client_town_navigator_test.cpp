// The navigator, its pools, the overlays' door and the sound manager as the features reach them
// through their holds: the ones the composition root made and handed, the process's own before
// then, and never one a test's reset has destroyed.
#include <gtest/gtest.h>

#include "app/client_town.hpp"
#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "room/room_town.hpp"
#include "social/profile/profile_town.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Checks which objects the features reach through the client's town, by comparing the address a
// feature's hold gives with the one the process itself reports. A test hands the town, then makes
// the navigator or sound manager, destroys it or takes the town back, and reads again through one
// or more features. GetExitInstance serves as the witness because it answers null after a reset,
// so asking it does not bring back what was destroyed.
class ClientTownNavigatorTest : public navigator_test::NavigatorFixture {
 protected:
  // The town goes back before the base fixture's teardown, so no hold is left on the client's
  // objects while that runs. Two tests have taken it back by then, so TakeBackClientTown has to
  // bear a second call in a row.
  void TearDown() override {
    TakeBackClientTown();
    NavigatorFixture::TearDown();
  }
};

TEST_F(ClientTownNavigatorTest, FeaturesOpenThroughTheNavigatorAndPoolsTheSplashMade) {
  HandClientTown();
  SceneNavigator& made = MakeClientNavigator();
  EXPECT_EQ(&made, SceneNavigator::GetExitInstance()) << "the one navigator of the process";
  EXPECT_EQ(RoomTown::Navigator(), &made);
  EXPECT_EQ(ProfileTown::Navigator(), &made);
  Pooling* pools = Pooling::GetExitInstance();
  ASSERT_NE(pools, nullptr) << "the pools are made with the navigator";
  EXPECT_EQ(RoomTown::Pools(), pools);
  EXPECT_EQ(&MakeClientNavigator(), &made) << "a restart's splash keeps the navigator it made";
  EXPECT_EQ(Pooling::GetExitInstance(), pools);
}

TEST_F(ClientTownNavigatorTest, ANavigatorDestroyedByAResetIsNeverTheOneAFeatureReads) {
  HandClientTown();
  MakeClientNavigator();
  SceneNavigator::ResetForTests();
  ASSERT_EQ(SceneNavigator::GetExitInstance(), nullptr) << "the reset destroyed it";
  // The read comes before the next look at GetExitInstance: the process had no navigator a line
  // ago, so the one found there afterwards is the one this read brought about.
  SceneNavigator* read = RoomTown::Navigator();
  ASSERT_NE(read, nullptr) << "the process's own stands in";
  EXPECT_EQ(read, SceneNavigator::GetExitInstance());
  // A destroyed navigator read through the hold would be freed memory here.
  EXPECT_TRUE(read->IsStackEmpty());
}

TEST_F(ClientTownNavigatorTest, BeforeTheSplashAFeatureReadsTheProcesssOwnNavigator) {
  HandClientTown();
  SceneNavigator* read = StoreTown::Navigator();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read, SceneNavigator::GetExitInstance());
  TakeBackClientTown();
  EXPECT_EQ(StoreTown::Navigator(), read) << "a feature built alone reads the same navigator";
}

TEST_F(ClientTownNavigatorTest, FeaturesPlayThroughTheSoundManagerTheSplashMade) {
  HandClientTown();
  SoundManager& made = MakeClientSound();
  EXPECT_EQ(&made, SoundManager::GetExitInstance()) << "the one sound manager of the process";
  EXPECT_EQ(RoomTown::Sound(), &made);
  EXPECT_EQ(VuduvAdidoTown::Sound(), &made);
  EXPECT_EQ(&MakeClientSound(), &made) << "a restart's splash keeps the sound manager it made";
  TakeBackClientTown();
  EXPECT_EQ(StoreTown::Sound(), &made) << "a feature built alone plays through the same one";
}

TEST_F(ClientTownNavigatorTest, ASoundManagerDestroyedByAResetIsNeverTheOneAFeatureReads) {
  HandClientTown();
  SoundManager& made = MakeClientSound();
  // The whole game object goes at once, so made dangles from here on and is not used again. Its
  // address is not compared with the fresh manager's either, since new memory may land at the same
  // place.
  lv::engine::Object::DestroyImmediate(made.gameObject());
  ASSERT_EQ(SoundManager::GetExitInstance(), nullptr) << "the reset destroyed it";
  SoundManager* read = RoomTown::Sound();
  ASSERT_NE(read, nullptr) << "a fresh one is made at the read";
  EXPECT_TRUE(read->IsAlive());
  EXPECT_EQ(read, SoundManager::GetExitInstance());
  EXPECT_EQ(ProfileTown::Sound(), read) << "every feature reads the same fresh one";
  // The destroyed one read through the hold would be freed memory here.
  EXPECT_EQ(read->CurrentBgm(), nullptr);
}

TEST_F(ClientTownNavigatorTest, TheOverlaysDoorRaisesAndLowersTheNavigatorsOverlays) {
  HandClientTown();
  OverlayUITaskExecute& door = StoreTown::Overlays();
  EXPECT_EQ(&door, &OverlayUITaskExecute::Instance()) << "the door the town was handed";
  // Show and hide are member functions called on the door, while shown is a plain function of
  // NavigatorState. The loop thus raises an overlay through one class and sees the result in the
  // other, which a door that merely kept its own flag would fail.
  struct Overlay {
    const char* name;
    void (OverlayUITaskExecute::*show)();
    void (OverlayUITaskExecute::*hide)();
    bool (*shown)();
  };
  const Overlay overlays[] = {
      {"clear", &OverlayUITaskExecute::ShowClearOverlay, &OverlayUITaskExecute::HideClearOverlay,
       &NavigatorState::IsClearOverlayShown},
      {"alpha", &OverlayUITaskExecute::ShowAlphaOverlay, &OverlayUITaskExecute::HideAlphaOverlay,
       &NavigatorState::IsAlphaOverlayShown},
  };
  for (const Overlay& overlay : overlays) {
    SCOPED_TRACE(overlay.name);
    (door.*overlay.show)();
    EXPECT_TRUE(overlay.shown());
    (door.*overlay.hide)();
    EXPECT_FALSE(overlay.shown());
  }
  door.ShowClearOverlay();
  EXPECT_TRUE(door.IsClearOverlayShown());
  door.HideClearOverlay();
  EXPECT_FALSE(door.IsClearOverlayShown());
}

}  // namespace
}  // namespace Lumaville
