// The music of a freshly loaded area over the world's audio content: the zone's clip or the map's,
// the pub's radio, and the two overrides (silence while a video plays, a one-shot name).
#include "world/areas/area_bgm.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "app/radio/radio_controller.hpp"
#include "engine/audio.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/world_town.hpp"

namespace Lumaville {
namespace {

using lv::engine::AudioSource;

class AreaBgmTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Audio");
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SoundManager::RegisterAudioPrefabs();
    sound = SoundManager::Instance();
    AreaData::ResetForTests();
    RadioController::ResetForTests();
    town.SetDoor<WorldDoors>(&worldDoors);  // as the composition root hands them
    WorldTown::Hand(&town);
  }
  void TearDown() override {
    WorldTown::Hand(nullptr);
    AreaData::ResetForTests();
    RadioController::ResetForTests();
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }
  // The clips that play now (a fading-out source no longer counts once it stopped).
  std::vector<std::string> Audible() {
    std::vector<std::string> names;
    for (AudioSource* source : sound->gameObject()->GetComponentsInChildren<AudioSource>()) {
      if (source->isPlaying() && source->clip) names.push_back(source->clip->name);
    }
    return names;
  }
  void Arrive(const std::string& map, const std::string& zone, int channel = 1) {
    AreaData::CurrentMapId = map;
    AreaData::CurrentZoneId = zone;
    AreaData::CurrentChannel = channel;
    bgm.PlayBgmSound();
    Tick(5.0);  // every fade done
  }

  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  Town town{hud, chat};
  SoundManager* sound = nullptr;
  AreaBgm bgm;
};

TEST_F(AreaBgmTest, TheZonesClipElseTheMapsClip) {
  struct Case {
    const char* map;
    const char* zone;
    const char* music;
  };
  const Case cases[] = {
      {"map_town01", "zone_town01", "zone_town01"},
      {"map_town01", "zone_town02", "zone_town02"},
      {"map_town01", "zone_onsen01", "zone_onsen01"},
      {"map_myroom", "zone_myroom02", "zone_myroom02"},
      {"map_myclub", "zone_myclub01", "zone_myclub01"},
      {"map_coupleroom", "zone_coupleroom01", "zone_coupleroom01"},
      // Zones without a clip of their own.
      {"map_town01", "zone_town09", "map_town01"},
      {"map_myroom", "zone_myroom09", "map_myroom"},
      {"map_coupleroom", "zone_coupleroom09", "map_coupleroom"},
  };
  for (const Case& c : cases) {
    Arrive(c.map, c.zone);
    EXPECT_EQ(Audible(), (std::vector<std::string>{c.music})) << c.zone;
  }
}

TEST_F(AreaBgmTest, ThePubStopsTheMusicAndStartsTheRadioOfItsChannel) {
  Arrive("map_town01", "zone_town01");
  Arrive("map_poseidonpub", "zone_poseidonpub01", 2);
  EXPECT_TRUE(Audible().empty());
  EXPECT_EQ(RadioController::Instance().RadioKey(), "map_poseidonpub-2");

  // A world not registered with the client has no radio to start: the pub is silent.
  RadioController::ResetForTests();
  WorldTown::Hand(nullptr);
  Arrive("map_town01", "zone_town01");
  Arrive("map_poseidonpub", "zone_poseidonpub01", 3);
  EXPECT_TRUE(Audible().empty());
  EXPECT_EQ(RadioController::Instance().RadioKey(), "");
}

TEST_F(AreaBgmTest, AVideoBoardSilencesTheAreaUntilTheFlagIsCleared) {
  Arrive("map_town01", "zone_town01");
  bgm.IsOverrideBgm = true;
  Arrive("map_town01", "zone_town01");
  EXPECT_TRUE(Audible().empty());
  bgm.IsOverrideBgm = false;  // the next load clears it first
  Arrive("map_town01", "zone_town01");
  EXPECT_EQ(Audible(), (std::vector<std::string>{"zone_town01"}));
}

TEST_F(AreaBgmTest, AOneShotOverridePlaysOnceAndOneWithoutAClipIsDropped) {
  bgm.SetOverrideBgmOnLoadFinish("title");
  Arrive("map_town01", "zone_town01");
  EXPECT_EQ(Audible(), (std::vector<std::string>{"title"}));
  EXPECT_TRUE(bgm.OverrideBgmOnLoadFinish.empty());
  Arrive("map_town01", "zone_town01");
  EXPECT_EQ(Audible(), (std::vector<std::string>{"zone_town01"}));

  bgm.SetOverrideBgmOnLoadFinish("no_such_clip");
  Arrive("map_town01", "zone_town09");
  EXPECT_EQ(Audible(), (std::vector<std::string>{"map_town01"}));
  EXPECT_TRUE(bgm.OverrideBgmOnLoadFinish.empty());  // not tried again
}

}  // namespace
}  // namespace Lumaville
