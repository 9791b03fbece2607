// The board-game match controller: the search over a table of listings, finding or making the
// match to join, the match's playing mark, and the host as the world's pushes and answers give it
// (a failed answer leaves the wait, a later query cancels the earlier, a query unanswered for ten
// seconds ends false).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/board/board_game_match_controller.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using lv::engine::Task;

// Builds one row of the server's listing. The default handler, "board_game", is the one the search
// accepts; the rows with "party_game" and with an empty handler pass their own in order to be
// refused.
gs::IApiMatch Board(std::string id, std::int32_t size, std::string label, std::string handler = "board_game") {
  return gs::IApiMatch{std::move(id), true, std::move(label), size, std::move(handler)};
}
// Writes the metadata as a JSON object and isPlaying as a bare true or false. The type goes in
// unescaped, so it must hold no quotes or backslashes.
std::string Label(const std::string& type, bool playing = false) {
  return R"({"gameId":"boardgame","metadata":{"GameType":")" + type + R"("},"isPlaying":)" + (playing ? "true" : "false") + "}";
}

TEST(BoardGameSearch, TakesTheFirstOpenMatchOfTheTypeWithRoomInTheListingsOrder) {
  const std::string text = Label("SpyfallTextMode");
  // An empty `found` means that no listing fits: the search then gives back a match whose id is
  // empty.
  struct Case {
    const char* what;
    std::vector<gs::IApiMatch> matches;
    BoardGameType type;
    std::string found;
  };
  // Room goes by the size: 0 and 7 pass, 8 is refused. A listing that does not fit is skipped and
  // the search goes on, as "bare" before "fit" shows.
  const Case cases[] = {
      {"nothing listed", {}, BoardGameType::SpyfallTextMode, ""},
      {"a full match before one of three", {Board("full", 8, text), Board("three", 3, text)}, BoardGameType::SpyfallTextMode, "three"},
      {"seven players is still open", {Board("seven", 7, text)}, BoardGameType::SpyfallTextMode, "seven"},
      {"an empty match", {Board("empty", 0, text)}, BoardGameType::SpyfallTextMode, "empty"},
      {"the only match is playing", {Board("busy", 2, Label("SpyfallTextMode", true))}, BoardGameType::SpyfallTextMode, ""},
      {"another type", {Board("text", 2, text)}, BoardGameType::SpyfallVoiceMode, ""},
      {"a label without gameId, then a fit",
       {Board("bare", 1, R"({"metadata":{"GameType":"SpyfallTextMode"},"isPlaying":false})"), Board("fit", 1, text)},
       BoardGameType::SpyfallTextMode, "fit"},
      {"another handler", {Board("party", 1, text, "party_game"), Board("relayed", 1, text, "")}, BoardGameType::SpyfallTextMode, ""},
      {"metadata as JSON text",
       {Board("nested", 1, R"({"gameId":"boardgame","metadata":"{\"GameType\":\"SpyfallVoiceMode\"}","isPlaying":false})")},
       BoardGameType::SpyfallVoiceMode, "nested"},
      {"a label that is not JSON, or lacks isPlaying",
       {Board("broken", 1, "{oops"), Board("noflag", 1, R"({"gameId":"boardgame","metadata":{"GameType":"SpyfallTextMode"}})")},
       BoardGameType::SpyfallTextMode, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardGameMatchController::FindAvailableMatch(gs::IApiMatchList{c.matches}, c.type).id, c.found) << c.what;
  }
  EXPECT_EQ(BoardGameMatchController::SceneKey(BoardGameType::SpyfallVoiceMode), "BoardGame/SpyfallVoiceMode");
  // "b" is listed with an unreadable label and "c" is not listed at all; both read as not playing.
  // The search treats the same label the other way, as a reason to pass the match over.
  const gs::IApiMatchList status{{Board("a", 2, Label("SpyfallTextMode", true)), Board("b", 2, "{oops")}};
  EXPECT_TRUE(BoardGameMatchController::IsMatchPlaying(status, "a"));
  EXPECT_FALSE(BoardGameMatchController::IsMatchPlaying(status, "b"));
  EXPECT_FALSE(BoardGameMatchController::IsMatchPlaying(status, "c"));
}

// This and the next two answer for the server and end without waiting on anything. The argument is
// taken by value, so the coroutine's frame holds its own copy even if the fixture's field changes
// while the task is pending.
Task<std::optional<gs::IApiMatchList>> Listing(std::optional<gs::IApiMatchList> list) { co_return list; }
Task<std::optional<std::string>> Created(std::optional<std::string> id) { co_return id; }
// True says only that the request went out. The host itself arrives separately, through
// OnServerResponse or OnServerPush.
Task<bool> Sent() { co_return true; }

class BoardGameMatchControllerTest : public lv::test::TaskFixture {
 protected:
  // The lambdas capture the fixture and read its fields when they are called, so a test can change
  // `listing` or `createdId` between two calls on one controller. The controller must not outlive
  // the fixture.
  BoardGameMatchController MakeController() {
    BoardGameMatchController::Ports ports;
    ports.listMatches = [this](std::int32_t, std::int32_t) { return Listing(listing); };
    ports.createMatch = [this](BoardGameType type) {
      ++creations;
      createdType = type;
      return Created(createdId);
    };
    ports.setTargetMatch = [this](const std::string& id) { target = id; };
    ports.sendRequest = [this](std::int64_t code) {
      requests.push_back(code);
      return Sent();
    };
    ports.localUserId = [] { return std::string("me"); };
    return BoardGameMatchController(std::move(ports));
  }
  // Both answers start out as nullopt, a failed call, so a test sets just the ones it needs to
  // succeed.
  std::optional<gs::IApiMatchList> listing;
  std::optional<std::string> createdId;
  int creations = 0;
  BoardGameType createdType = BoardGameType::None;
  std::string target;
  std::vector<std::int64_t> requests;
};

TEST_F(BoardGameMatchControllerTest, AFoundMatchIsJoinedAndNoneFoundIsMadeOrFails) {
  BoardGameMatchController controller = MakeController();
  listing = gs::IApiMatchList{{Board("open", 3, Label("SpyfallVoiceMode"))}};
  Task<bool> found = controller.CheckAndPrepareMatch(BoardGameType::SpyfallVoiceMode);
  ASSERT_TRUE(RunUntilCompleted(found));
  EXPECT_TRUE(found.GetResult());
  EXPECT_EQ(target, "open");
  EXPECT_EQ(creations, 0);

  listing = std::nullopt;  // a failed listing counts as none
  createdId = "made";
  Task<bool> made = controller.CheckAndPrepareMatch(BoardGameType::SpyfallTextMode);
  ASSERT_TRUE(RunUntilCompleted(made));
  EXPECT_TRUE(made.GetResult());
  EXPECT_EQ(controller.MatchId(), "made");
  EXPECT_EQ(createdType, BoardGameType::SpyfallTextMode);

  // Emptied so that the last check means something: a target left from the earlier steps would
  // hide whether the failed creation set one.
  target.clear();
  // The call itself succeeds here but brings an empty id, which counts as a failure. It also drops
  // the "made" that MatchId held until now.
  createdId = "";
  Task<bool> failed = controller.CreateSelftMatch(BoardGameType::SpyfallTextMode);
  ASSERT_TRUE(RunUntilCompleted(failed));
  EXPECT_FALSE(failed.GetResult());
  EXPECT_EQ(controller.MatchId(), "");
  EXPECT_EQ(target, "");
}

TEST_F(BoardGameMatchControllerTest, TheHostComesFromPushesAndSuccessfulAnswersOnly) {
  BoardGameMatchController controller = MakeController();
  Task<bool> wait = controller.UpdateHost();
  // The request is recorded before any tick, so UpdateHost sends it at once and only then waits.
  EXPECT_EQ(requests, std::vector<std::int64_t>{606});
  // Three answers that must not end the wait: a refusal, although its data names a host; text that
  // does not parse; and a success that belongs to another request code, 601 instead of 606.
  controller.OnServerResponse(606, R"({"ok":false,"code":7,"message":"no","data":"other"})");
  controller.OnServerResponse(606, "not json");
  controller.OnServerResponse(601, R"({"ok":true,"code":0,"message":"","data":"other"})");
  // Gives the waiting task a frame in which it would end if one of those answers had released it.
  Tick();
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_EQ(controller.HostId(), "");
  controller.OnServerPush(605, "me", "");
  ASSERT_TRUE(RunUntilCompleted(wait));
  EXPECT_TRUE(wait.GetResult());
  EXPECT_TRUE(controller.IsHost());
  // A push with nobody waiting still moves the host.
  controller.OnServerPush(605, "other", "");
  EXPECT_EQ(controller.HostId(), "other");
  EXPECT_FALSE(controller.IsHost());
  // Nobody waits for this answer either, yet it moves the host from "other" back to "me".
  controller.OnServerResponse(606, R"({"ok":true,"code":0,"message":"","data":"me"})");
  EXPECT_TRUE(controller.IsHost());
  controller.Clear();
  EXPECT_EQ(controller.HostId(), "");
  EXPECT_EQ(controller.MatchId(), "");
  EXPECT_FALSE(controller.IsHost());
}

TEST_F(BoardGameMatchControllerTest, ASecondQueryCancelsTheFirstAndAnUnansweredOneEndsAfterTenSeconds) {
  BoardGameMatchController controller = MakeController();
  Task<bool> first = controller.UpdateHost();
  Task<bool> second = controller.UpdateHost();
  // A cancelled task counts as completed, so the run ends here, and IsCanceled tells the two
  // apart.
  ASSERT_TRUE(RunUntilCompleted(first));
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_FALSE(second.IsCompleted());
  // Nine seconds' worth of ticks at 60 a second, short of the limit. The run after it carries the
  // query over the ten seconds, where it ends with false and is not cancelled.
  Ticks(9 * 60);
  EXPECT_FALSE(second.IsCompleted());
  ASSERT_TRUE(RunUntilCompleted(second));
  EXPECT_FALSE(second.GetResult());
  EXPECT_EQ(controller.HostId(), "");
  // An answer after the time limit still names the host.
  controller.OnServerPush(605, "other", "");
  EXPECT_EQ(controller.HostId(), "other");
}

}  // namespace
}  // namespace Lumaville
