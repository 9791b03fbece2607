// The client's town: the main scene hands it its level, match module and characters while it runs,
// so a feature finds the scene's own even where another was built after it; the process's clubs,
// local store, notification dots and effects handed to the features stay theirs across a test's
// reset.
#include "app/client_town.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "app/main_scene/module_controller.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/local_save_manager.hpp"
#include "room/room_town.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "town/town.hpp"
#include "work/effect_manager.hpp"
#include "work/work_town.hpp"
#include "world/level/level_controller.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/world_town.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {
namespace {

class ClientTownTest : public ::testing::Test {
 protected:
  ClientTownTest() { HandClientTown(); }
  ~ClientTownTest() override { TakeBackClientTown(); }
};

TEST_F(ClientTownTest, TheFeaturesFindTheMainScenesOwnObjectsUntilItGoes) {
  auto modules = std::make_unique<ModuleController>();
  // Built after the scene's: the last built, which a look-up of the process would find.
  LevelController otherLevel{&RoomManager::MakeLevelRoom};
  MainGameCharacterManager otherCharacters;
  EXPECT_EQ(RoomTown::Level(), &modules->LevelController());
  EXPECT_EQ(WorldTown::Characters(), &modules->CharacterManager());
  EXPECT_EQ(MarriageTown::Level(), &modules->LevelController()) << "every feature holds the same town";

  modules.reset();
  EXPECT_EQ(RoomTown::Level(), &otherLevel) << "the scene took its own back when it went";
  EXPECT_EQ(WorldTown::Characters(), &otherCharacters);
}

TEST_F(ClientTownTest, AMatchModuleHandedLaterReplacesNoneOfTheOtherObjects) {
  LevelController level{&RoomManager::MakeLevelRoom};
  MainGameMatchManager match;
  HandClientScene({.level = &level});
  HandClientScene({.match = &match});
  MainGameMatchManager later;
  EXPECT_EQ(RoomTown::Level(), &level);
  EXPECT_EQ(RoomTown::Match(), &match);

  // A scene that is no longer the town's takes back nothing of the one that is.
  LevelController stale{&RoomManager::MakeLevelRoom};
  TakeBackClientScene({.level = &stale});
  EXPECT_EQ(RoomTown::Level(), &level);
  TakeBackClientScene({.level = &level, .match = &match});
  EXPECT_EQ(RoomTown::Match(), &later);
}

TEST_F(ClientTownTest, TheClubsAndLocalStoreHandedAtRegistrationAreTheProcesssOwnAfterAReset) {
  ClubManager::Instance().SetVisitingClub("club-1", nullptr);
  ClubManager& handed = RoomTown::Clubs();
  ClubManager::ResetForTests();
  LocalSaveManager::ResetForTests();
  EXPECT_EQ(&handed, &ClubManager::Instance());
  EXPECT_TRUE(RoomTown::Clubs().VisitingClubId().empty()) << "the handed reference reaches the fresh manager";
  EXPECT_EQ(&RoomTown::LocalSave(), &LocalSaveManager::Instance());
  EXPECT_EQ(RoomTown::HeldClubs(), &ClubManager::Instance());

  TakeBackClientTown();
  EXPECT_EQ(RoomTown::HeldClubs(), nullptr);
  EXPECT_EQ(RoomTown::HeldLocalSave(), nullptr);
  HandClientTown();
}

TEST_F(ClientTownTest, TheNotificationDotsAndEffectsHandedAtRegistrationAreTheProcesssOwnAfterAReset) {
  NotiPointController& handed = MailTown::NotiPoints();
  EXPECT_EQ(&handed, &NotiPointController::Instance());
  EXPECT_EQ(&RoomTown::NotiPoints(), &handed) << "every feature holds the same dots";
  handed.SetStatusByCategory(NotiCategory::mail, true, true);
  NotiPointController::ResetForTests();
  EXPECT_EQ(MailTown::HeldNotiPoints(), &NotiPointController::Instance());
  EXPECT_FALSE(MailTown::NotiPoints().HasStoredStatus(NotiCategory::mail))
      << "the handed reference reaches the fresh dots";

  EXPECT_EQ(&WorkTown::Effects(), &EffectManager::Instance());
  EXPECT_EQ(RoomTown::HeldEffects(), &EffectManager::Instance());

  TakeBackClientTown();
  EXPECT_EQ(MailTown::HeldNotiPoints(), nullptr);
  EXPECT_EQ(WorkTown::HeldEffects(), nullptr);
  EXPECT_EQ(&MailTown::NotiPoints(), &NotiPointController::Instance())
      << "a feature built alone reads the process's own";
  EXPECT_EQ(&WorkTown::Effects(), &EffectManager::Instance());
  HandClientTown();
}

}  // namespace
}  // namespace Lumaville
