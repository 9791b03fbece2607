// The holder of the main game's current message: Playing at the start; a sent message goes to the
// forwarder, which decides whether it becomes current; without one it becomes current at once.
#include "core/main_game_message.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Lumaville {
namespace {

// The current message and the forwarder are static and outlast a test. Resetting before and after
// each one gives a start at Playing and drops a forwarder whose captured locals are gone.
class MainGameMessageStateTest : public ::testing::Test {
 protected:
  MainGameMessageStateTest() { MainGameMessageState::ResetForTests(); }
  ~MainGameMessageStateTest() override { MainGameMessageState::ResetForTests(); }
};

TEST_F(MainGameMessageStateTest, StartsAtPlayingAndWithoutAForwarderTheMessageBecomesCurrent) {
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageName(MainGameMessage::Error), "Error");
}

TEST_F(MainGameMessageStateTest, TheForwarderDecidesWhatBecomesCurrent) {
  std::vector<MainGameMessage> forwarded;
  bool accept = false;
  MainGameMessageState::SetForwarder([&](MainGameMessage m) {
    forwarded.push_back(m);
    // Sets the message directly without going through the forwarder again, so there is no
    // recursion and forwarded ends with just the two sent messages.
    if (accept) MainGameMessageState::SetCurrentMessage(m);
  });
  // Refused: the forwarder sees Error, but Playing stays, as there is no fallback to setting it
  // directly.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  accept = true;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Panel);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
  EXPECT_EQ(forwarded, (std::vector<MainGameMessage>{MainGameMessage::Error, MainGameMessage::Panel}));
}

TEST_F(MainGameMessageStateTest, OnlyWorkingAndMinigameBlockTheProfileActions) {
  // Walks the values from 0 up to Error. A value added after Error would not be checked here.
  for (int value = 0; value <= static_cast<int>(MainGameMessage::Error); ++value) {
    const auto message = static_cast<MainGameMessage>(value);
    const bool blocks = message == MainGameMessage::Working || message == MainGameMessage::Minigame;
    EXPECT_EQ(IsBlockProfile(message), blocks) << MainGameMessageName(message);
  }
}

}  // namespace
}  // namespace Lumaville
