// The local internet-radio player on the frame loop: the events of a stream from buffering to
// playing and stopping, the buffering that never ends, the stream that ends by itself, and the
// play-time text.
#include "services/radio/local_radio_player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "support/scene_fixture.hpp"

namespace lv::services::radio {
namespace {

// Subscribes to the shared player and logs its events as text in one list, so a test can check
// their order as well as their presence. The tests step the loop by hand with Ticks and read the
// log between the steps.
class LocalRadioPlayerTest : public lv::test::SceneFixture {
 protected:
  LocalRadioPlayerTest() {
    player = LocalRadioPlayer::SharedInstance();
    // At the default step of 0.1 s this buffer is still filling after two ticks (0.2 s) and full
    // after six (0.6 s); the first test depends on both.
    player->SetBufferSeconds(0.5f);
    connections.push_back(player->OnBufferingProgressUpdate.Add([this](float p) { buffering.push_back(p); }));
    connections.push_back(player->OnAudioStart.Add([this] { events.push_back("audio start"); }));
    connections.push_back(player->OnAudioEnd.Add([this] { events.push_back("audio end"); }));
    connections.push_back(player->OnPlaybackEnd.Add([this] { events.push_back("playback end"); }));
    connections.push_back(player->OnRecordChange.Add([this](std::string r) { events.push_back("record " + r); }));
    connections.push_back(player->OnPlaybackTimeUpdate.Add([this](float s) { lastPlayTime = s; }));
  }
  void Ticks(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Tick(dt);
  }

  LocalRadioPlayer* player = nullptr;
  std::vector<lv::Connection> connections;
  std::vector<float> buffering;
  std::vector<std::string> events;
  // Starts below zero, so a test that expects about 1 s fails if no time update came.
  float lastPlayTime = -1;
};

TEST_F(LocalRadioPlayerTest, AStreamBuffersThenPlaysUntilStopped) {
  EXPECT_EQ(LocalRadioPlayer::SharedInstance(), player) << "one shared player";
  player->SetStation("https://radio.example.test/live");
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsPlayingAudio()) << "buffering first";
  Ticks(2);
  EXPECT_FALSE(player->IsPlayingAudio());
  Ticks(4);
  ASSERT_TRUE(player->IsPlayingAudio());
  ASSERT_FALSE(buffering.empty());
  EXPECT_FLOAT_EQ(buffering.front(), 0.f);
  EXPECT_FLOAT_EQ(buffering.back(), 1.f);
  EXPECT_TRUE(player->Source()->isPlaying()) << "the audio goes through the player's source";
  EXPECT_EQ(events, (std::vector<std::string>{"audio start", "record https://radio.example.test/live"}));
  Ticks(10);
  // Ten ticks add 1.0 s. The tolerance leaves room for one tick more or less, as the audio may
  // have begun at the fifth or the sixth tick.
  EXPECT_NEAR(lastPlayTime, 1.0f, 0.15f);

  player->Play();  // a second play while playing changes nothing
  EXPECT_EQ(player->playCount(), 1);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->Source()->isPlaying());
  // Stop reports the end of the audio first and the end of the playback last.
  EXPECT_EQ(events.back(), "playback end");
  EXPECT_EQ(events[events.size() - 2], "audio end");
}

TEST_F(LocalRadioPlayerTest, WithoutAStationNothingPlays) {
  player->Play();
  Ticks(10);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(events.empty());
}

TEST_F(LocalRadioPlayerTest, StalledBufferingNeverStartsTheAudioAndStopEndsIt) {
  player->SetBufferingStalls(true);
  player->SetStation("https://radio.example.test/stalled");
  player->Play();
  // Five seconds, ten times the set buffer, so audio that merely started late would show here.
  Ticks(50);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsPlayingAudio());
  EXPECT_TRUE(events.empty()) << "no audio start";
  player->Stop();
  EXPECT_EQ(events, (std::vector<std::string>{"playback end"})) << "no audio end without audio";
}

TEST_F(LocalRadioPlayerTest, AnEndedStreamStopsByItself) {
  // Without a buffer the audio begins within the first tick, and the 25 ticks after it (2.5 s)
  // outlast the 2 s stream.
  player->SetBufferSeconds(0);
  player->SetStreamEndsAfter(2.0f);
  player->SetStation("https://radio.example.test/short");
  player->Play();
  Ticks(1);
  ASSERT_TRUE(player->IsPlayingAudio());
  Ticks(25);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(events.back(), "playback end");
  player->SetStreamEndsAfter(std::nullopt);
  player->Play();  // a new play of the same station starts again
  Ticks(2);
  EXPECT_TRUE(player->IsPlayingAudio());
  // A play after the stream's own end counts as a new one, unlike the repeated play of a running
  // stream.
  EXPECT_EQ(player->playCount(), 2);
}

TEST(RadioPlayerText, SecondsReadAsClockTime) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions are cut, not rounded (59.9 gives 0:59). Hours appear from 3600 on and the minutes
  // are then padded: 3725 is 3600 + 2 * 60 + 5, so 1:02:05.
  for (const Case& c : {Case{0, "0:00"}, Case{59.9f, "0:59"}, Case{61, "1:01"}, Case{3600, "1:00:00"},
                        Case{3725, "1:02:05"}, Case{-4, "0:00"}}) {
    EXPECT_EQ(IRadioPlayer::SecondsToHRF(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace lv::services::radio
