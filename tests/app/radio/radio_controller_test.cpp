// The pub radio on the virtual clock: station labels, the slider's mapping, browsing round the
// list, the load answer's readings, another player's announced station and the music volume.
#include "app/radio/radio_controller.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "app/radio/radio_panel.hpp"
#include "app/radio/radio_visualizer.hpp"
#include "app/setting_manager.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/match_message.hpp"
#include "player/setting_data.hpp"
#include "services/radio/local_radio_player.hpp"
#include "support/game/local_save_store.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {
namespace {

using lv::services::radio::LocalRadioPlayer;

// Drives the RadioController singleton and its LocalRadioPlayer without a match or server, so load
// answers and announcements are handed in as ready-made strings and messages. Both the controller
// and the settings outlive a test, which is why they are reset before and after it. A call such as
// PlaySaveRadio or SetRadioStation only starts a station change, so tests run Settle before they
// look at the playing audio or the play count. The panel's slider mapping and the visualizer's bar
// heights are checked as plain calculations with worked numbers.
class RadioControllerTest : public lv::test::TaskFixture {
 protected:
  RadioControllerTest() {
    scenes.emplace(loop_);
    // The store takes its path from dataDir, which is declared first and therefore exists by now
    // and outlives it.
    saveStore.emplace(dataDir.Path());
    SettingManager::ResetForTests();
    RadioController::ResetForTests();
    radio().PlayRadioOnEnterRoom("");  // fills the list; no match, so nothing is loaded
  }
  // The singletons are reset while the scene manager and save store still stand, and the base
  // fixture goes last because the scene manager was built on its loop_.
  void TearDown() override {
    RadioController::ResetForTests();
    SettingManager::ResetForTests();
    scenes.reset();
    saveStore.reset();
    TaskFixture::TearDown();
  }
  static RadioController& radio() { return RadioController::Instance(); }
  // The cast is unchecked, so the controller must be running with a LocalRadioPlayer. Resetting
  // the controller may replace the player, so fetch it anew instead of keeping the pointer.
  LocalRadioPlayer* player() { return static_cast<LocalRadioPlayer*>(radio().player()); }
  // Lets a station change (stop, 100 ms, play) and the buffering run.
  void Settle() { Ticks(90); }
  // The data is inserted verbatim and must be valid JSON itself: {"value":5} becomes the data
  // object, while null gives a successful answer with nothing in it.
  static std::string Envelope(const std::string& data) {
    return R"({"ok":true,"code":0,"message":"","data":)" + data + "}";
  }

  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::optional<lv::engine::SceneManager> scenes;
};

TEST_F(RadioControllerTest, StationsReadByTheirLabels) {
  // Fatal on purpose: the loop below dereferences the station pointers, and its indices up to 22
  // exist only if the list has 23 entries.
  ASSERT_EQ(radio().GetStationListCount(), 23);
  struct Case {
    int index;
    const char* label;
  };
  for (const Case& c : {Case{0, "Rad Radio 89 FM"}, Case{3, "City Radio Pattaya 90.25 FM"}, Case{9, "Capitol 95.8 FM"},
                        Case{15, "Sunshine Radio 107.75 FM"}, Case{20, "BigFM"}, Case{22, "Ondio"}}) {
    EXPECT_EQ(RadioController::StationLabel(*radio().GetRadioStaionDataByIndex(c.index)), c.label) << c.index;
  }
  EXPECT_EQ(radio().GetRadioStaionDataByIndex(23), nullptr);
  EXPECT_EQ(radio().GetStationName(), "") << "nothing selected yet";
  EXPECT_EQ(radio().SelectStationByStationIndex(22), "Ondio");
  EXPECT_EQ(player()->Station(), "https://radio.lumaville.example/ondio") << "the address without its blanks";
  // 23 is one past the last index, so the call returns no name and must leave the player
  // untouched.
  EXPECT_EQ(radio().SelectStationByStationIndex(23), "");
  EXPECT_EQ(player()->Station(), "https://radio.lumaville.example/ondio") << "past the list the player keeps its station";
  EXPECT_EQ(RadioController::GetRadioKey("map_poseidonpub", 1), "map_poseidonpub-1");
}

TEST_F(RadioControllerTest, TheSliderNamesAStationOfTheList) {
  struct Case {
    float value;
    int index;
  };
  // The expected indices fit value times 23, rounded up, less one, and never below 0: 0.5 gives
  // 11.5, then 12, then 11. The value 1/23 lands on a boundary, which belongs to the lower
  // station, hence 0 and not 1.
  for (const Case& c : {Case{1.0f, 22}, Case{0.5f, 11}, Case{0.f, 0}, Case{1.f / 23, 0}, Case{0.05f, 1},
                        Case{0.999f, 22}}) {
    EXPECT_EQ(RadioPanel::StationIndexOfSlider(c.value, 23), c.index) << c.value;
  }
  EXPECT_EQ(RadioPanel::StationIndexOfSlider(0.7f, 0), 0) << "an empty list";
}

TEST_F(RadioControllerTest, BrowsingGoesRoundTheListWithoutSaving) {
  // Starting on the last station, 22, makes the very next step wrap to 0 and the step back wrap to
  // 22. The saved index staying 0 shows that neither call stores its station.
  RunUntilCompleted(radio().PlayByStationIndex(22, false));
  RunUntilCompleted(radio().NextStation());
  EXPECT_EQ(radio().CurrentStationIndex(), 0);
  RunUntilCompleted(radio().PreviousStation());
  EXPECT_EQ(radio().CurrentStationIndex(), 22);
  EXPECT_EQ(radio().SavedStationIndex(), 0);
  EXPECT_TRUE(radio().IsPlaying());
  Settle();
  EXPECT_TRUE(player()->IsPlayingAudio());

  // Back to the saved station unless it is the one playing.
  radio().PlaySavedStationIndex();
  Settle();
  EXPECT_EQ(radio().CurrentStationIndex(), 0);
  // The index would read 0 whether or not the station was restarted, so the play count is what
  // tells the two apart.
  const int plays = player()->playCount();
  radio().PlaySavedStationIndex();
  Settle();
  EXPECT_EQ(player()->playCount(), plays) << "the saved station already plays";
}

TEST_F(RadioControllerTest, TheLoadAnswerPlaysTheStoredStationUnsaved) {
  struct Case {
    const char* name;
    std::string answer;
    std::optional<int> plays;  // the station that plays, none when nothing new starts
  };
  // An accepted answer without a whole number starts nothing, and 5.0 counts as such because it is
  // parsed as a floating-point value. A refused or unparsable answer falls back to station 0
  // instead.
  const Case cases[] = {
      {"a whole number", Envelope(R"({"key":"map_poseidonpub-1","value":5,"owner":"u","persist":true})"), 5},
      {"a float", Envelope(R"({"key":"map_poseidonpub-1","value":5.0})"), std::nullopt},
      {"nothing stored", Envelope("null"), std::nullopt},
      {"a text", Envelope(R"({"value":"5"})"), std::nullopt},
      {"a refusal", R"({"ok":false,"code":400,"message":"no","data":null})", 0},
      {"not an envelope", "oops", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadioController::ResetForTests();
    radio().PlayRadioOnEnterRoom("");
    Settle();
    // Counted after settling, so that only a play started by the load answer can raise it.
    const int plays = player()->playCount();
    radio().PlaySaveRadio(c.answer);
    Settle();
    // This tests whether a station is expected at all, not its number: station 0 takes this branch
    // too.
    if (c.plays) {
      EXPECT_EQ(player()->playCount(), plays + 1);
      EXPECT_EQ(radio().CurrentStationIndex(), *c.plays);
      EXPECT_TRUE(player()->IsPlayingAudio());
    } else {
      EXPECT_EQ(player()->playCount(), plays) << "nothing plays";
    }
    EXPECT_EQ(radio().SavedStationIndex(), 0) << "a loaded station is not saved here";
  }
  RadioController::ResetForTests();
  radio().PlayRadioOnEnterRoom("");
  radio().PlaySaveRadio(Envelope(R"({"value":5})"));
  Settle();
  EXPECT_EQ(radio().GetStationName(), "Fat 93 FM");
}

TEST_F(RadioControllerTest, AnAnnouncedStationPlaysAndIsKept) {
  MessageStateData message;
  // Only the state name and Value3 are filled in, and the station index travels as text.
  message.data[OperationHashKey::State] = MatchValue::Of(RadioController::kSetRadioStationState);
  message.data[OperationHashKey::Value3] = MatchValue::Of("7");
  radio().SetRadioStation(message);
  Settle();
  EXPECT_EQ(radio().CurrentStationIndex(), 7);
  EXPECT_EQ(radio().SavedStationIndex(), 7);
  // Station 7 was saved just before, so a saved index of 0 proves that the bad text overwrites it
  // and is not merely ignored.
  message.data[OperationHashKey::Value3] = MatchValue::Of("seven");
  radio().SetRadioStation(message);
  Settle();
  EXPECT_EQ(radio().SavedStationIndex(), 0) << "an unreadable index is station 0";
}

TEST_F(RadioControllerTest, TheBarsEaseTowardsTheSpectrum) {
  struct Case {
    float height;
    float sample;
    float next;
  };
  // A step covers three quarters of the way to a target height. Silence aims at 10, so 50 drops by
  // 30 to 20; a sample of 0.2 aims at 100, so 10 rises by 67.5 to 77.5. Samples of 1 and -1 show
  // the result held between 10 and 100.
  for (const Case& c : {Case{10, 0, 10}, Case{10, 0.2f, 77.5f}, Case{50, 0, 20}, Case{90, 1, 100}, Case{40, -1, 10}}) {
    EXPECT_FLOAT_EQ(RadioVisualizer::NextHeight(c.height, c.sample), c.next) << c.height << " " << c.sample;
  }
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Visualizer");
  auto* visualizer = object->AddComponent<RadioVisualizer>();
  EXPECT_EQ(visualizer->radioAudio.Get(), player()->Source()) << "the streaming player's source";
  for (int i = 0; i < 2; ++i) {
    auto* bar = lv::engine::GameObject::Create("Bar", object->transform())->AddComponent<lv::engine::RectTransform>();
    bar->SetSizeDelta(lv::engine::Vector2(4, 10));
    visualizer->radioVisualizerBars.emplace_back(bar);
  }
  // The braces zero the whole array, so only the sample for the second bar is raised and the first
  // must stay at its resting height.
  std::array<float, RadioVisualizer::kSamples> spectrum{};
  spectrum[1] = 0.2f;
  visualizer->Apply(spectrum);
  EXPECT_FLOAT_EQ(visualizer->radioVisualizerBars[0]->sizeDelta().y, 10);
  EXPECT_FLOAT_EQ(visualizer->radioVisualizerBars[1]->sizeDelta().y, 77.5f);
  EXPECT_FLOAT_EQ(visualizer->radioVisualizerBars[1]->sizeDelta().x, 4) << "the width stays";
  // Exactly one tick, because another would ease the bar further: 77.5 loses 50.625 and ends at
  // 26.875.
  Tick();  // headless silence: the bars sink back
  EXPECT_FLOAT_EQ(visualizer->radioVisualizerBars[1]->sizeDelta().y, 77.5f + (10 - 77.5f) * 0.75f);
  lv::engine::Object::DestroyImmediate(object);
}

TEST_F(RadioControllerTest, TheRadioFollowsTheMusicVolume) {
  // The setting counts in ten-thousandths, so 2500 becomes a source volume of 0.25 once
  // SetRadioVolume carries it over.
  SettingManager::Instance().SettingData().bgmVol = 2500;
  radio().SetRadioVolume();
  EXPECT_FLOAT_EQ(player()->Source()->volume(), 0.25f);
}

}  // namespace
}  // namespace Lumaville
