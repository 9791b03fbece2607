// The presence handling of the current match on its serial queue: join and leave batches, the
// presence table and the count the senders read, the characters and their receivers, the
// notifications, and the clearance when the local player leaves.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_town.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "world/handle_join_leave_match.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/character_pool.hpp"
#include "world/player_character.hpp"
#include "engine/scene_manager.hpp"
#include "world/managers/test_player_templates.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

// The main game's characters, where a character of the listed users takes frames to build.
class SlowCharacters final : public MainGameCharacterManager {
 public:
  // The id goes to the base by copy because it is read again after the await, for the failure
  // check and for built; the name is not needed again, so it is moved.
  Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string userName) override {
    started.push_back(userId);
    // The check looks for the key and ignores the mapped bool, so an entry set to false would
    // still slow that user.
    if (slowUsers.count(userId)) {
      for (int i = 0; i < 3; ++i) co_await lv::engine::NextFrame();
    }
    // The base call comes after the wait, so a slow user has no placed or listed character during
    // those three frames. That gap is what the clearance and handler-reset tests act in.
    PlayerCharacter* character = co_await MainGameCharacterManager::CreateOnlineCharacter(userId, std::move(userName));
    // A set-up that fails after the character was placed and listed.
    if (failingUsers.count(userId)) throw std::runtime_error("the look of " + userId + " failed");
    // Reached when neither the base call nor the failure above threw, so a failing user appears in
    // started but not in built.
    built.push_back(userId);
    co_return character;
  }
  std::map<std::string, bool> slowUsers;
  std::map<std::string, bool> failingUsers;
  // Written on entry, while built is written on success, so comparing the two shows overlap: with
  // anna slow, started reads anna, bo and built reads bo, anna.
  std::vector<std::string> started;
  std::vector<std::string> built;
};

// Joins a real handler to the recording character manager and a real message manager, with the
// local player fixed as "me". The handler is declared after messages and characters, so it is
// destroyed before the two objects it was given pointers to. Scenes and templates are optionals so
// that TearDown can end them at a chosen point.
class HandleJoinLeaveMatchTest : public lv::test::TaskFixture {
 protected:
  HandleJoinLeaveMatchTest() {
    scenes.emplace(loop_);
    templates.emplace();
    NetworkService::ResetFacadeForTests();
    PlayerData::UserId = "me";
    PlayerData::Name = "Me";
    // Gives the same id as PlayerData::UserId above; the two have to agree for the batches to
    // treat "me" as the local player.
    context.localUserId = [] { return std::string("me"); };
    context.isCurrentMatch = [](const std::string&) { return true; };
    messages = std::make_unique<MatchMessageManager>(context);
    // The lambda reads withManager on each call, so a test can take the manager away between two
    // batches without setting the handler up again.
    handler.SetupComponents([this] { return withManager ? &characters : nullptr; }, messages.get());
    // Both subscribers store a copy of the batch, so the tests can check the number of notices as
    // well as what each one carried. They are added before those of a test, which matters where a
    // later subscriber throws.
    handler.OnUserJoin.Add([this](const HandleJoinLeaveMatch::Presences& p) { joinNotices.push_back(p); });
    handler.OnUserLeave.Add([this](const std::vector<std::string>& ids) { leaveNotices.push_back(ids); });
  }
  void TearDown() override {
    // The presence table is static and outlives the handler, so it is emptied here; otherwise the
    // next test would start with this one's player count.
    HandleJoinLeaveMatch::SetPlayerPresences({});
    NetworkService::ResetFacadeForTests();
    PlayerData::ResetForTests();
    // Templates go before scenes, the reverse of how the constructor made them, and both go before
    // the base fixture is torn down.
    templates.reset();
    scenes.reset();
    TaskFixture::TearDown();
  }

  // Newcomers get a character only once the local one exists, so tests that expect characters call
  // this first. A failed ASSERT here returns from this helper alone; the calling test runs on.
  void MainCharacterPresent() {
    Task<void> made = characters.OnCreateAndInitlocalCharater();
    ASSERT_TRUE(RunUntilCompleted(made));
  }
  bool HasReceiver(const std::string& userId) {
    return messages->Receiver().GetOpCodeClientExecute().HasReceiver(userId);
  }

  std::optional<lv::engine::SceneManager> scenes;
  std::optional<test::TestPlayerTemplates> templates;
  MatchContext context;
  std::unique_ptr<MatchMessageManager> messages;
  SlowCharacters characters;
  bool withManager = true;
  HandleJoinLeaveMatch handler;
  std::vector<HandleJoinLeaveMatch::Presences> joinNotices;
  std::vector<std::vector<std::string>> leaveNotices;
};

// The fixture does not put "me" in the presence table, so a count of 0 shows that the join batch
// skipped the local id. The notice still carries the batch as it was queued, "me" included.
TEST_F(HandleJoinLeaveMatchTest, ABatchOfTheLocalPlayerAloneRecordsNothingAndStillNotifies) {
  MainCharacterPresent();
  handler.EnqueueHandleUsersJoinMatch({{"me", "Me"}});
  Ticks(3);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  ASSERT_EQ(joinNotices.size(), 1u);
  EXPECT_EQ(joinNotices[0], (HandleJoinLeaveMatch::Presences{{"me", "Me"}}));

  // The single notice from the first batch is still in the list, so a size of 1 afterwards means
  // that the empty join added none.
  handler.EnqueueHandleUsersJoinMatch({});
  handler.EnqueueHandleUsersLeaveMatch({});
  Ticks(3);
  EXPECT_EQ(joinNotices.size(), 1u) << "an empty batch raises nothing";
  EXPECT_TRUE(leaveNotices.empty());
}

TEST_F(HandleJoinLeaveMatchTest, NewcomersGetCharactersAndReceiversAndOneNoticeAfterAllAreBuilt) {
  MainCharacterPresent();
  // Join batches skip the local id, so the local entry is recorded by hand; the expected count of
  // 3 is me, anna and bo.
  HandleJoinLeaveMatch::UpdatePlayerPresence("me", "Me");
  characters.slowUsers["anna"] = true;
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}, {"bo", "Bo"}});
  Tick();
  EXPECT_EQ(characters.started, (std::vector<std::string>{"anna", "bo"})) << "started in the batch's order";
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 3) << "recorded before their characters exist";
  EXPECT_EQ(Match::JoinedMatch::PlayerCount, 3);
  EXPECT_TRUE(joinNotices.empty()) << "the notice waits for the slow character";
  Ticks(5);
  // Bo stands second in the batch but finishes first, because anna waits three frames. Building
  // one after the other would give anna, bo.
  EXPECT_EQ(characters.built, (std::vector<std::string>{"bo", "anna"})) << "built together";
  ASSERT_EQ(joinNotices.size(), 1u);
  EXPECT_EQ(joinNotices[0].size(), 2u);
  EXPECT_TRUE(HasReceiver("anna"));
  EXPECT_TRUE(HasReceiver("bo"));
  EXPECT_EQ(characters.GetPlayerCharacter("anna")->CharacterName, "Anna");
}

// Recording a presence and building a character are separate steps: without a local character the
// count rises to 1, yet there is no online character and no receiver.
TEST_F(HandleJoinLeaveMatchTest, WithoutTheLocalCharacterANewcomerIsRecordedButNotBuilt) {
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  Ticks(2);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 1);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  EXPECT_FALSE(HasReceiver("anna"));

  // Takes the other path to the same result: the handler now gets a null manager. The two notices
  // at the end show that both batches still ran to their end.
  withManager = false;
  handler.EnqueueHandleUsersJoinMatch({{"bo", "Bo"}});
  Ticks(2);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 2) << "no character manager: recorded too";
  EXPECT_EQ(joinNotices.size(), 2u);
}

// The leave is queued while anna's character still needs three frames. If it ran at once it would
// find nothing to despawn, and the join would then leave behind a character for a player who has
// gone.
TEST_F(HandleJoinLeaveMatchTest, ALeaveWaitsForTheJoinBeforeItAndDespawns) {
  MainCharacterPresent();
  characters.slowUsers["anna"] = true;
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  handler.EnqueueHandleUsersLeaveMatch({"anna"});
  Tick();
  EXPECT_TRUE(leaveNotices.empty());
  Ticks(6);
  EXPECT_EQ(characters.built, std::vector<std::string>{"anna"});
  EXPECT_EQ(characters.GetPlayerCharacter("anna"), nullptr) << "spawned, then despawned";
  EXPECT_FALSE(HasReceiver("anna"));
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  ASSERT_EQ(leaveNotices.size(), 1u);
  EXPECT_EQ(leaveNotices[0], std::vector<std::string>{"anna"});
}

TEST_F(HandleJoinLeaveMatchTest, AFailingBatchEndsQuietlyAndTheQueueGoesOn) {
  MainCharacterPresent();
  // This subscriber was added after the fixture's recorder, so anna's batch is noted before the
  // throw. That is why two notices are expected although the first batch failed.
  handler.OnUserJoin.Add([](const HandleJoinLeaveMatch::Presences& p) {
    if (p.count("anna")) throw std::runtime_error("a subscriber failed");
  });
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  handler.EnqueueHandleUsersJoinMatch({{"bo", "Bo"}});
  Ticks(4);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 2) << "what the failed batch recorded stays";
  ASSERT_EQ(joinNotices.size(), 2u) << "the next batch ran";
  EXPECT_NE(characters.GetPlayerCharacter("bo"), nullptr);
}

TEST_F(HandleJoinLeaveMatchTest, TheClearanceTakesEveryoneOutAndLeavesNoCharacter) {
  MainCharacterPresent();
  HandleJoinLeaveMatch::UpdatePlayerPresence("me", "Me");
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}, {"bo", "Bo"}});
  Ticks(3);
  // With the local entry removed first, the table holds anna and bo when the clearance starts, and
  // its one leave notice names just these two.
  HandleJoinLeaveMatch::RemovePlayerPresenceIfExists("me");
  Task<void> cleared = handler.HandlePlayerPresenceClearance();
  ASSERT_TRUE(RunUntilCompleted(cleared));
  cleared.GetResult();
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  EXPECT_EQ(Match::JoinedMatch::PlayerCount, 0);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  EXPECT_FALSE(HasReceiver("anna"));
  ASSERT_EQ(leaveNotices.size(), 1u);
  EXPECT_EQ(leaveNotices[0], (std::vector<std::string>{"anna", "bo"}));
  EXPECT_NE(characters.GetMainCharacter(), nullptr) << "the local character stays";
}

// Uses a handler of its own, sharing the fixture's characters and messages, so that it can be
// destroyed in mid-batch while both of those live on.
TEST_F(HandleJoinLeaveMatchTest, AHandlerThatGoesLeavesItsRunningAndQueuedBatchesInert) {
  MainCharacterPresent();
  characters.slowUsers["anna"] = true;
  auto gone = std::make_unique<HandleJoinLeaveMatch>();
  gone->SetupComponents([this] { return &characters; }, messages.get());
  int notices = 0;
  gone->OnUserJoin.Add([&notices](const HandleJoinLeaveMatch::Presences&) { ++notices; });
  gone->EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  gone->EnqueueHandleUsersLeaveMatch({"anna"});
  Tick();
  // At this point anna's join is waiting on its frames and the leave is queued behind it, so one
  // reset covers a running batch and a waiting one.
  gone.reset();
  Ticks(6);
  EXPECT_EQ(notices, 0);
  EXPECT_FALSE(HasReceiver("anna")) << "the character built after the handler went gets no receiver";
  // The facade's handlers it registered find it gone too.
  Match::JoinedMatch::Data.SetMatchData(lv::services::gameserver::IMatch{"m1", true, "", 0, {}, {}});
  // The event names the same match, m1, as the data set above, so a differing match id cannot be
  // the reason that bo gets no character.
  NetworkService::CallBackReceivedMatchPresence({"m1", {lv::services::gameserver::UserPresence{"bo", "s-bo", "Bo"}}, {}});
  Ticks(2);
  EXPECT_EQ(characters.GetPlayerCharacter("bo"), nullptr);
  // The match data is static, so it is put back to its default for the tests that follow.
  Match::JoinedMatch::Data = Match::JoinMatchData();
}

// The failure is thrown after the base has placed and listed anna's character, so the handler has
// something to undo. Bo shares her batch to show that one failure does not stop the others from
// being built.
TEST_F(HandleJoinLeaveMatchTest, ANewcomerWhoseSetUpFailsIsLoggedAndLeavesNoHalfBuiltCharacter) {
  MainCharacterPresent();
  lv::test::LogCapture logs;
  characters.failingUsers["anna"] = true;
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}, {"bo", "Bo"}});
  handler.EnqueueHandleUsersJoinMatch({{"cy", "Cy"}});
  Ticks(6);
  EXPECT_TRUE(logs.Contains("The character of player anna who joined could not be set up: the look of anna failed"));
  EXPECT_EQ(characters.GetPlayerCharacter("anna"), nullptr) << "the half-built character is removed";
  EXPECT_FALSE(HasReceiver("anna"));
  EXPECT_EQ(characters.ParentChildren().size(), 3u) << "the local character, bo and cy";
  EXPECT_NE(characters.GetPlayerCharacter("bo"), nullptr) << "the other newcomer of the batch is built";
  EXPECT_TRUE(HasReceiver("bo"));
  ASSERT_EQ(joinNotices.size(), 1u) << "the failed batch raises nothing; the next one does";
  EXPECT_EQ(joinNotices[0], (HandleJoinLeaveMatch::Presences{{"cy", "Cy"}}));
  // This 3 is anna, bo and cy, since "me" was never recorded here; the 3 placed characters above
  // are the local one, bo and cy.
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 3) << "the presences recorded stay";
}

// Two batches are pending when the local player leaves: anna's, already building, and bo's, not
// started. Neither may leave a character, receiver, presence or notice behind.
TEST_F(HandleJoinLeaveMatchTest, AJoinBatchOfAMatchTheClientHasLeftDoesNothingMore) {
  MainCharacterPresent();
  HandleJoinLeaveMatch::UpdatePlayerPresence("me", "Me");
  characters.slowUsers["anna"] = true;
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  handler.EnqueueHandleUsersJoinMatch({{"bo", "Bo"}});  // queued behind, not started
  Tick();
  ASSERT_EQ(characters.started, std::vector<std::string>{"anna"});
  // The local player leaves while anna's character is still being built.
  HandleJoinLeaveMatch::RemovePlayerPresenceIfExists("me");
  Task<void> cleared = handler.HandlePlayerPresenceClearance();
  ASSERT_TRUE(RunUntilCompleted(cleared));
  cleared.GetResult();
  // Eight ticks outlast the three frames that anna waits, so her build really ends after the
  // departure and its result has to be removed, as the built list confirms.
  Ticks(8);
  EXPECT_EQ(characters.built, std::vector<std::string>{"anna"});
  EXPECT_EQ(characters.GetPlayerCharacter("anna"), nullptr) << "what the late batch made is removed";
  EXPECT_FALSE(HasReceiver("anna"));
  EXPECT_EQ(characters.started, std::vector<std::string>{"anna"}) << "the batch queued behind does nothing";
  EXPECT_EQ(characters.GetPlayerCharacter("bo"), nullptr);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  EXPECT_TRUE(joinNotices.empty());
  EXPECT_EQ(characters.ParentChildren().size(), 1u) << "only the local character is placed";

  // The next match's batches run as before.
  handler.EnqueueHandleUsersJoinMatch({{"cy", "Cy"}});
  Ticks(3);
  EXPECT_NE(characters.GetPlayerCharacter("cy"), nullptr);
  EXPECT_EQ(joinNotices.size(), 1u);
}

TEST_F(HandleJoinLeaveMatchTest, ALeaveBatchAlsoTakesTheLocalPlayersEntryAndAJoinAndLeaveInOneEventSpawnThenDespawn) {
  MainCharacterPresent();
  HandleJoinLeaveMatch::UpdatePlayerPresence("me", "Me");
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  // One leave batch mixes a player still to be built by the queued join, the local player, and an
  // id that never joined. The unknown id does no harm, and the notice repeats the batch
  // unfiltered.
  handler.EnqueueHandleUsersLeaveMatch({"anna", "me", "nobody"});
  Ticks(4);
  EXPECT_EQ(characters.built, std::vector<std::string>{"anna"});
  EXPECT_EQ(characters.GetPlayerCharacter("anna"), nullptr);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0) << "a leave batch does not skip the local id";
  EXPECT_EQ(CharacterPools::IdleCount("PlayerV2"), 1) << "the local character went back to its own pool";
  ASSERT_EQ(leaveNotices.size(), 1u);
  EXPECT_EQ(leaveNotices[0], (std::vector<std::string>{"anna", "me", "nobody"}));
}

// The marital house's editing mark goes with its editor when that player leaves; another
// player's leave leaves it.
TEST_F(HandleJoinLeaveMatchTest, TheMaritalHousesEditorLeavingClearsItsMarkAndAnotherLeavingDoesNot) {
  HandClientTown();  // the mark is the marriage's, reached through the world's doors
  MainCharacterPresent();
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}, {"bert", "Bert"}});
  Ticks(3);
  RoomEditorInfo& editor = MaritalHouseManager::Instance().EditorInfo();
  editor.SetInfo(true, "anna");
  // Bert goes first, while anna holds the mark, so the check has to compare ids; clearing on any
  // leave would fail here.
  handler.EnqueueHandleUsersLeaveMatch({"bert"});
  Ticks(3);
  EXPECT_TRUE(editor.IsEditing());
  EXPECT_EQ(editor.UserId(), "anna");
  handler.EnqueueHandleUsersLeaveMatch({"anna"});
  Ticks(3);
  EXPECT_FALSE(editor.IsEditing());
  EXPECT_EQ(editor.UserId(), "");
  TakeBackClientTown();
}

// The club room's editing mark goes with its editor only while a club room is visited.
TEST_F(HandleJoinLeaveMatchTest, TheClubRoomsEditorLeavingClearsItsMarkOnlyWhileAClubRoomIsVisited) {
  HandClientTown();  // the mark is the club's, reached through the world's doors
  MainCharacterPresent();
  RoomEditorInfo& editor = ClubManager::Instance().EditorInfo();
  // The pass without a club must come first: the visit set in the second pass is not undone inside
  // the loop. Anna joins and takes the mark again in both passes, because her leave ended the
  // previous one.
  for (const bool visiting : {false, true}) {
    SCOPED_TRACE(visiting ? "in a club room" : "no club room visited");
    if (visiting) ClubManager::Instance().SetVisitingClub("club-1", nullptr);
    handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
    Ticks(3);
    editor.SetInfo(true, "anna");
    handler.EnqueueHandleUsersLeaveMatch({"anna"});
    Ticks(3);
    EXPECT_EQ(editor.IsEditing(), !visiting);
  }
  TakeBackClientTown();
  // The visited club is kept in a shared instance, so it is cleared to keep later tests out of a
  // club room.
  ClubManager::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
