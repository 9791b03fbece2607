// The presence handling of the current match on its serial queue: join and leave batches, the
// presence table and the count the senders read, the characters and their receivers, the
// notifications, and the clearance when the local player leaves.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "support/task_fixture.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

// The main game's characters, where a character of the listed users takes frames to build.
class SlowCharacters final : public MainGameCharacterManager {
 public:
  Task<std::shared_ptr<PlayerCharacter>> CreateOnlineCharacter(std::string userId, std::string userName) override {
    started.push_back(userId);
    if (slowUsers.count(userId)) {
      for (int i = 0; i < 3; ++i) co_await lv::engine::NextFrame();
    }
    std::shared_ptr<PlayerCharacter> character =
        co_await MainGameCharacterManager::CreateOnlineCharacter(userId, std::move(userName));
    built.push_back(userId);
    co_return character;
  }
  std::map<std::string, bool> slowUsers;
  std::vector<std::string> started;
  std::vector<std::string> built;
};

class HandleJoinLeaveMatchTest : public lv::test::TaskFixture {
 protected:
  HandleJoinLeaveMatchTest() {
    NetworkService::ResetFacadeForTests();
    PlayerData::UserId = "me";
    PlayerData::Name = "Me";
    context.localUserId = [] { return std::string("me"); };
    context.isCurrentMatch = [](const std::string&) { return true; };
    messages = std::make_unique<MatchMessageManager>(context);
    handler.SetupComponents([this] { return withManager ? &characters : nullptr; }, messages.get());
    handler.OnUserJoin.Add([this](const HandleJoinLeaveMatch::Presences& p) { joinNotices.push_back(p); });
    handler.OnUserLeave.Add([this](const std::vector<std::string>& ids) { leaveNotices.push_back(ids); });
  }
  void TearDown() override {
    HandleJoinLeaveMatch::SetPlayerPresences({});
    NetworkService::ResetFacadeForTests();
    PlayerData::ResetForTests();
    TaskFixture::TearDown();
  }

  void MainCharacterPresent() {
    Task<void> made = characters.OnCreateAndInitlocalCharater();
    ASSERT_TRUE(RunUntilCompleted(made));
  }
  bool HasReceiver(const std::string& userId) {
    return messages->Receiver().GetOpCodeClientExecute().HasReceiver(userId);
  }

  MatchContext context;
  std::unique_ptr<MatchMessageManager> messages;
  SlowCharacters characters;
  bool withManager = true;
  HandleJoinLeaveMatch handler;
  std::vector<HandleJoinLeaveMatch::Presences> joinNotices;
  std::vector<std::vector<std::string>> leaveNotices;
};

TEST_F(HandleJoinLeaveMatchTest, ABatchOfTheLocalPlayerAloneRecordsNothingAndStillNotifies) {
  MainCharacterPresent();
  handler.EnqueueHandleUsersJoinMatch({{"me", "Me"}});
  Ticks(3);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 0);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  ASSERT_EQ(joinNotices.size(), 1u);
  EXPECT_EQ(joinNotices[0], (HandleJoinLeaveMatch::Presences{{"me", "Me"}}));

  handler.EnqueueHandleUsersJoinMatch({});
  handler.EnqueueHandleUsersLeaveMatch({});
  Ticks(3);
  EXPECT_EQ(joinNotices.size(), 1u) << "an empty batch raises nothing";
  EXPECT_TRUE(leaveNotices.empty());
}

TEST_F(HandleJoinLeaveMatchTest, NewcomersGetCharactersAndReceiversAndOneNoticeAfterAllAreBuilt) {
  MainCharacterPresent();
  HandleJoinLeaveMatch::UpdatePlayerPresence("me", "Me");
  characters.slowUsers["anna"] = true;
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}, {"bo", "Bo"}});
  Tick();
  EXPECT_EQ(characters.started, (std::vector<std::string>{"anna", "bo"})) << "started in the batch's order";
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 3) << "recorded before their characters exist";
  EXPECT_EQ(Match::JoinedMatch::PlayerCount, 3);
  EXPECT_TRUE(joinNotices.empty()) << "the notice waits for the slow character";
  Ticks(5);
  EXPECT_EQ(characters.built, (std::vector<std::string>{"bo", "anna"})) << "built together";
  ASSERT_EQ(joinNotices.size(), 1u);
  EXPECT_EQ(joinNotices[0].size(), 2u);
  EXPECT_TRUE(HasReceiver("anna"));
  EXPECT_TRUE(HasReceiver("bo"));
  EXPECT_EQ(characters.GetPlayerCharacter("anna")->UserName(), "Anna");
}

TEST_F(HandleJoinLeaveMatchTest, WithoutTheLocalCharacterANewcomerIsRecordedButNotBuilt) {
  handler.EnqueueHandleUsersJoinMatch({{"anna", "Anna"}});
  Ticks(2);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 1);
  EXPECT_TRUE(characters.OnlineCharacters().empty());
  EXPECT_FALSE(HasReceiver("anna"));

  withManager = false;
  handler.EnqueueHandleUsersJoinMatch({{"bo", "Bo"}});
  Ticks(2);
  EXPECT_EQ(HandleJoinLeaveMatch::PlayerCount(), 2) << "no character manager: recorded too";
  EXPECT_EQ(joinNotices.size(), 2u);
}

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

}  // namespace
}  // namespace Lumaville
