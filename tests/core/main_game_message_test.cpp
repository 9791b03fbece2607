// The holder of the main game's current message: repeats are dropped, the subscribers see each
// change.
#include "core/main_game_message.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Lumaville {
namespace {

TEST(MainGameMessageStateTest, ChangesReachTheSubscribersOnce) {
  MainGameMessageState::ResetForTests();
  std::vector<MainGameMessage> forwarded;
  const lv::ScopedConnection subscription =
      MainGameMessageState::OnMessageChanged().Add([&forwarded](MainGameMessage m) { forwarded.push_back(m); });
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(forwarded, (std::vector<MainGameMessage>{MainGameMessage::Playing, MainGameMessage::Error}));
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageName(MainGameMessage::Error), "Error");
  MainGameMessageState::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
