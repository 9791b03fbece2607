// VuduvAdido's root as the match layer asks it about a refused request: the round's own requests
// show the network error popup only when their envelope says they succeeded; every other request of
// the game, the lobby's among them, shows it (the lobby's alert is not used).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "world/match/match_player_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "net/realtime/match_message.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

class KKRGameRootTest : public lv::test::TaskFixture {
 protected:
  KKRGameRootTest() {
    scenes.emplace(loop_);
    root = lv::engine::GameObject::Create("KKRGameRoot")->AddComponent<KKRGameRoot>();
  }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(root->gameObject());
    KKRGameRoot::Root = nullptr;
    scenes.reset();
    TaskFixture::TearDown();
  }
  bool Allowed(std::int64_t code, const std::string& data) {
    MatchMessageData error;
    error.Opcode = 3000 + code;
    error.Data = data;
    return root->IsAllowShowErrorPopup(error, code);
  }

  std::optional<lv::engine::SceneManager> scenes;
  KKRGameRoot* root = nullptr;
};

TEST_F(KKRGameRootTest, ARefusedLobbyRequestShowsTheNetworkErrorPopupAndOnlyTheRoundsFilteredOnesShowNone) {
  struct Case {
    std::int64_t code;
    const char* data;
    bool popup;
  };
  const char* refused = R"({"ok":false,"code":403,"message":"Ticket_Not_Enough"})";
  const Case cases[] = {
      // The lobby's ready, not ready, edit and start.
      {611, refused, true},
      {612, refused, true},
      {615, refused, true},
      {617, refused, true},
      {617, "no envelope", true},
      // The filtered requests of the round.
      {633, refused, false},
      {635, refused, false},
      {637, refused, false},
      {641, refused, false},
      {618, refused, false},
      {642, refused, false},
      {639, R"({"ok":true})", true},
      {640, "no envelope", false},
      // The developer's requests.
      {691, refused, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Allowed(c.code, c.data), c.popup) << c.code << " " << c.data;
}

TEST_F(KKRGameRootTest, ARefusedStartTakesTheLoadingCoverAway) {
  root->GameManager.OnReceiveGameStarting();
  ASSERT_TRUE(root->GameManager.LoadingCover());
  EXPECT_TRUE(Allowed(617, R"({"ok":false,"code":403,"message":"NotAllPlayersReady"})"));
  EXPECT_FALSE(root->GameManager.LoadingCover());
}

// The developer reply (901) is the round's state as a line of the game's log; a reply that does not
// fit its record adds no line and says why.
TEST_F(KKRGameRootTest, TheDeveloperReplyShowsTheRoundsStateAsALineOfTheLog) {
  root->OnServerResponse(
      901, R"({"ok":true,"code":0,"message":"","data":{"playing":true,"light":false,)"
           R"("solved":true,"players":2,"bag":[{"itemId":"item011","count":1},{"itemId":"item030","count":2}]}})");
  ASSERT_FALSE(root->GameManager.Lines().empty());
  EXPECT_EQ(root->GameManager.Lines().back(),
            "Developer: playing, light off, solved, 2 players, bag: item011 x1, item030 x2");
  const std::size_t lines = root->GameManager.Lines().size();
  lv::test::LogCapture log;
  root->OnServerResponse(901, R"({"ok":true,"code":0,"message":"","data":{"playing":"yes"}})");
  EXPECT_EQ(root->GameManager.Lines().size(), lines);
  EXPECT_TRUE(log.Contains("The round's debug status does not fit"));
}

}  // namespace
}  // namespace Lumaville
