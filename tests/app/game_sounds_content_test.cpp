// The embedded world's content has a sound for every music and effect the client plays: the
// effect table's, the areas' music, the games' and screens' own names and the cutscenes'. Each
// decodes as the windowed client plays it (SDL2_mixer on SDL's dummy driver) and lasts as long as
// its clip says.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "avatar/creation/create_character_save.hpp"
#include "content/pin_asset.hpp"
#include "data/records/arcade_records.hpp"
#include "data/sfx_data.hpp"
#include "data/source_tree.hpp"
#include "engine/audio/sdl_audio_output.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/rudirudivove/mtf_sound_environment.hpp"
#include "games/vuduvadido/kkr_effects.hpp"
#include "mail/server_notification_receiver.hpp"
#include "services/content/assets.hpp"
#include "services/content/local_content_host.hpp"
#include "social/profile/splash_water.hpp"
#include "support/content_fixture.hpp"
#include "ui/effects/spawn_particle_on_click.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {
namespace {

namespace content = lv::services::content;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;

// Reads the whole file before parsing. A file that cannot be opened leaves the text empty, and
// parse throws on that instead of returning an empty value.
boost::json::value ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str());
}

// The music an area plays: its zone's (every zone the world's areas name).
std::set<std::string> AreaMusic() {
  // Zones shared by several maps or lists collapse into one entry, so each piece of music is
  // checked once.
  std::set<std::string> names;
  const boost::json::value areas = ReadJson(test::ResourcesFolder().parent_path() / "server/areas.json");
  // The at calls throw when a list is absent, so a changed layout of the areas file stops the test
  // instead of quietly shortening the set.
  for (const char* list : {"roomZones", "clubZones", "maritalZones"}) {
    for (const auto& zone : areas.at(list).as_array()) names.emplace(zone.as_string());
  }
  for (const auto& map : areas.at("maps").as_array()) {
    for (const auto& zone : map.at("zones").as_array()) names.emplace(zone.as_string());
  }
  return names;
}

// The effects the cutscenes' markers play, from the content's cutscene records.
void AddMarkerSounds(const boost::json::value& value, std::set<std::string>& names) {
  // Walks the whole value depth first and collects the string at "clip" inside any object stored
  // under "sound": {"sound": {"clip": "bell"}} adds bell, while {"sound": "bell"} adds nothing.
  // The search goes on below a match, so nested markers are found as well. Numbers, strings and
  // nulls end the recursion.
  if (value.is_object()) {
    const auto& o = value.as_object();
    if (const auto* sound = o.if_contains("sound"); sound && sound->is_object()) {
      if (const auto* clip = sound->as_object().if_contains("clip"); clip && clip->is_string())
        names.emplace(clip->as_string());
    }
    for (const auto& entry : o) AddMarkerSounds(entry.value(), names);
  } else if (value.is_array()) {
    for (const auto& v : value.as_array()) AddMarkerSounds(v, names);
  }
}

class GameSoundsContentTest : public lv::test::ContentFixture {
 protected:
  void SetUp() override {
    // SDL reads the variable when its audio starts, so it must be set before the output is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    BringUpCatalog();
    std::string error;
    output = lv::engine::SdlAudioOutput::Open({}, &error);
    ASSERT_TRUE(output) << error;
  }
  void TearDown() override {
    // The output is released before the base fixture takes down what it set up.
    output.reset();
    ContentFixture::TearDown();
  }
  // Builds the address from folder, name and clip extension, and ticks until the load is done. The
  // returned shared pointer keeps the clip usable after the pin is disposed. An asset that did not
  // load gives null, which the caller reports under the clip's name.
  std::shared_ptr<lv::engine::AudioClip> Load(std::string_view folder, const std::string& name) {
    const std::string address =
        "Assets/QvResources/" + std::string(folder) + name + std::string(SoundManager::ClipExtension);
    auto pin = addressable::PinAsset<content::AudioClipAsset>::LoadAssetAsync(address);
    auto result = pin.GetResultOrDefaultAsync();
    EXPECT_TRUE(WaitTask(result));
    auto asset = result.GetResult();
    pin.Dispose();
    return asset ? asset->clip() : nullptr;
  }
  std::shared_ptr<lv::engine::SdlAudioOutput> output;
};

TEST_F(GameSoundsContentTest, EveryPlayedNameHasASoundThatPlaysForItsLength) {
  std::set<std::string> effects{std::string(SpawnParticleOnClick::ClickSound),
                                std::string(Profile::SplashWater::SfxSplashWaterName), std::string(kSplashWaterSound),
                                std::string(CreateCharacter::CreateCharacterSave::kConfirmSound),
                                "click2walk"};  // the walk's click on the floor
  // Casting each index to the enum relies on its values running from 0 to Count - 1 without gaps.
  for (std::int32_t i = 0; i < SfxData::Count; ++i) effects.insert(SfxData::GetSfxName(static_cast<SfxEnum>(i)));
  {
    std::ifstream in(content::LocalContentHost::DefaultFolder() / "bundles/cutscene.bundle");
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    // The overload with an error code is used here so that a broken or missing bundle ends the
    // test with a message of its own instead of an exception.
    const boost::json::value bundle = boost::json::parse(text.str(), error);
    ASSERT_FALSE(error) << "the cutscene bundle is not JSON";
    AddMarkerSounds(bundle, effects);
  }
  std::set<std::string> music = AreaMusic();
  // Checked before the names from code are added, as those would hide an areas file that yielded
  // almost nothing.
  ASSERT_GT(music.size(), 5u);
  music.insert({std::string(SpyfallAudioPlayer::Music), KKRAudioPlayer::kLobbyBgm, KKRAudioPlayer::kPlayingBgm,
                std::string(MTFSoundManager::kLobbyMusic), std::string(MTFSoundManager::kGameMusic)});
  // Each arcade game names its music in its table record, so a game added to the table is covered
  // without a change here.
  for (const auto& [id, game] : ArcadeGameTable::Games()) music.insert(game.bgmName);
  effects.erase("");
  music.erase("");

  // Effects and music live in different folders but must meet the same conditions. A name present
  // in both sets is loaded twice, once from each folder.
  for (const auto& [folder, names] :
       {std::pair{SoundManager::SfxClipFolder, effects}, std::pair{SoundManager::BgmClipFolder, music}}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(folder) + name);
      const auto clip = Load(folder, name);
      // The two null checks end the whole test at the first bad name, because the lines below
      // dereference the clip and its sound. The later expectations let the loop continue, so one
      // run can report several names.
      ASSERT_NE(clip, nullptr) << "the content has no clip";
      ASSERT_NE(clip->sound, nullptr) << "the clip has no sound";
      const float seconds = output->SoundSeconds(*clip);
      EXPECT_GT(seconds, 0.1f) << "its sound does not decode";
      // The decoded length is compared with the length the clip declares: for a clip of 2 seconds,
      // anything from 1.95 to 2.05 is accepted.
      EXPECT_NEAR(seconds, clip->length(), 0.05f) << "its sound lasts another length than its clip";
      // Small: a few seconds of one channel at a low rate.
      EXPECT_EQ(clip->channels(), 1);
      EXPECT_LE(clip->frequency(), 22050);
      EXPECT_LT(clip->sound->size(), 24u * 1024u);
    }
  }
}

}  // namespace
}  // namespace Lumaville
