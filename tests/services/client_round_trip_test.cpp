// The client against the in-process server: sign-in, remote procedures, storage, account, social
// and leaderboard calls arrive with their arguments in place, run off the main thread and continue
// on it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.hpp"
#include "client_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::engine::Task;
using lv::test::ClientTest;

// Awaits one remote procedure and reports the thread the continuation ran on.
Task<std::thread::id> CallAndReportThread(Client* client, Session session) {
  // The session is a by-value parameter, so the coroutine frame keeps its own copy across the
  // suspension. The client is only pointed to and has to outlive the task.
  Rpc answer = co_await client->RpcAsync(session, "where", "{}");
  (void)answer;
  // Read after the co_await has resumed, so the id is that of the thread running the continuation,
  // not of the thread that served the call.
  co_return std::this_thread::get_id();
}

// Each bad row must make the constructor throw lv::ArgumentError, and the text of that error must
// not contain the server key. One good address then shows that the getters give back what was
// passed in.
TEST(ClientConstructionTest, RefusesBadAddressesWithoutShowingTheKey) {
  LocalServer server;
  struct Case {
    const char* scheme;
    const char* host;
    int port;
  };
  // Each row has one faulty part, so an acceptance points at one check. The scheme is compared
  // with its case, which is why "HTTPS" is refused, and the ports 0, 65536 and -1 lie just outside
  // 1 to 65535 or below zero.
  const Case bad[] = {{"ftp", "game.example.test", 443}, {"HTTPS", "game.example.test", 443},
                      {"", "game.example.test", 443},    {"https", "", 443},
                      {"https", "game.example.test", 0}, {"https", "game.example.test", 65536},
                      {"https", "game.example.test", -1}};
  for (const Case& c : bad) {
    try {
      // The constructor is expected to throw, so the next statement runs only when a bad address
      // got through.
      Client client(c.scheme, c.host, c.port, "k3ysecret", server);
      ADD_FAILURE() << c.scheme << "://" << c.host << ":" << c.port << " was accepted";
    } catch (const lv::ArgumentError& e) {
      EXPECT_EQ(std::string(e.what()).find("k3ysecret"), std::string::npos) << e.what();
    }
  }
  // Plain http and a numeric host are accepted too; the checks above are not limited to https
  // names.
  Client ok("http", "127.0.0.1", 7350, "k3ysecret", server);
  EXPECT_EQ(ok.Scheme(), "http");
  EXPECT_EQ(ok.Host(), "127.0.0.1");
  EXPECT_EQ(ok.Port(), 7350);
  EXPECT_EQ(ok.ServerKey(), "k3ysecret");
  // Compares addresses: the client works on the very server it was given, not on a copy, so the
  // server has to outlive it.
  EXPECT_EQ(&ok.Backend(), &server);
  EXPECT_EQ(ok.GlobalRetryConfiguration(), nullptr);
}

// Follows one player's data through the client. The results of earlier steps, such as the session,
// the user id and the first write's version, are the expected values of later ones, so the order
// of the steps matters.
TEST_F(ClientTest, SignInRemoteProcedureAndStorageRoundTrip) {
  auto auth = client.AuthenticateCustomAsync("custom-id-round-trip", std::string("Ann"));
  ASSERT_TRUE(Drive(auth));
  const Session session = auth.GetResult();
  EXPECT_TRUE(session.Created);
  EXPECT_EQ(session.Username, "Ann");
  EXPECT_FALSE(session.AuthToken.empty());

  // The handler parses the payload before putting it in the answer, so it comes back as a nested
  // object and not as an escaped string. The expected text further down relies on "uid" being
  // added before "payload".
  server.RegisterRpc("add_popular", [](const RpcContext& ctx, const std::string& payload) {
    boost::json::object answer;
    answer["uid"] = ctx.userId;
    answer["payload"] = boost::json::parse(payload);
    return boost::json::serialize(answer);
  });
  auto rpc = client.RpcAsync(session, "add_popular", R"({"targetId":"u2"})");
  ASSERT_TRUE(Drive(rpc));
  const Rpc answer = rpc.GetResult();
  EXPECT_EQ(answer.Id, "add_popular");
  EXPECT_EQ(answer.Payload, R"({"uid":")" + session.UserId + R"(","payload":{"targetId":"u2"}})");

  // Two objects that differ in who may read them: "game" is public and "notes" is for its owner.
  // The listings below depend on that difference, giving 2 objects to the owner and 1 to the other
  // player.
  std::vector<StorageObjectWrite> writes(2);
  writes[0] = {"game", "game", R"({"played":10})", "", kStoragePublicRead, kStorageOwnerWrite};
  writes[1] = {"game", "notes", R"({"n":1})", "", kStorageOwnerRead, kStorageOwnerWrite};
  auto write = client.WriteStorageObjectsAsync(session, writes);
  ASSERT_TRUE(Drive(write));
  const auto acks = write.GetResult();
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0].Key, "game");
  EXPECT_EQ(acks[0].UserId, session.UserId);
  EXPECT_FALSE(acks[0].Version.empty());

  // Asks for one object that exists and one that does not. The missing one is left out of the
  // answer and is no error, so two ids give one object.
  std::vector<StorageObjectId> ids{{"game", "game", session.UserId, ""},
                                   {"game", "missing", session.UserId, ""}};
  auto read = client.ReadStorageObjectsAsync(session, ids);
  ASSERT_TRUE(Drive(read));
  const auto objects = read.GetResult();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].Value, R"({"played":10})");
  // The version read back equals the one acknowledged by the write, so a caller can keep the
  // acknowledgement's version without reading again.
  EXPECT_EQ(objects[0].Version, acks[0].Version);
  EXPECT_EQ(objects[0].PermissionRead, kStoragePublicRead);

  // The owner's own listing includes the private object, hence two entries here against one for
  // the other player.
  auto own = client.ListUsersStorageObjectsAsync(session, "game", session.UserId, 10);
  ASSERT_TRUE(Drive(own));
  const auto ownList = own.GetResult();
  ASSERT_EQ(ownList.Objects.size(), 2u);
  EXPECT_EQ(ownList.Objects[0].Key, "game");
  EXPECT_EQ(ownList.Objects[1].Key, "notes");

  // Another player sees only the public object, through either listing.
  auto other = client.AuthenticateCustomAsync("custom-id-other-player");
  ASSERT_TRUE(Drive(other));
  const Session bob = other.GetResult();
  auto theirs = client.ListUsersStorageObjectsAsync(bob, "game", session.UserId, 10);
  ASSERT_TRUE(Drive(theirs));
  ASSERT_EQ(theirs.GetResult().Objects.size(), 1u);
  auto everyone = client.ListStorageObjectsAsync(bob, "game", 10);
  ASSERT_TRUE(Drive(everyone));
  const auto publicList = everyone.GetResult();
  ASSERT_EQ(publicList.Objects.size(), 1u);
  EXPECT_EQ(publicList.Objects[0].UserId, session.UserId);

  std::vector<StorageObjectId> doomed{{"game", "notes", "", ""}};
  auto remove = client.DeleteStorageObjectsAsync(session, doomed);
  ASSERT_TRUE(Drive(remove));
  remove.GetResult();
  // Asks the server directly instead of through the client. It adds nothing to the ReadStorage
  // log, which is expected below to hold just the one client read.
  EXPECT_EQ(server.AdminReadStorage({{"game", "notes", session.UserId, ""}}).size(), 0u);

  // The server saw every call once, as the signed-in player.
  for (auto op : {operation::WriteStorage, operation::ReadStorage, operation::DeleteStorage}) {
    auto log = server.RequestLog(op);
    // An ASSERT, because the next line indexes the first entry of the log.
    ASSERT_EQ(log.size(), 1u) << op;
    EXPECT_EQ(log[0].userId, session.UserId);
  }
  // Two sign-ins were made in this test, the owner's and the other player's.
  EXPECT_EQ(server.RequestCount(operation::AuthenticateCustom), 2);
}

// Walks one account through update, device link, refresh and logout. The logout comes after the
// steps that need a live session, since the old session is refused from then on.
TEST_F(ClientTest, AccountCallsAndLogout) {
  auto auth = client.AuthenticateCustomAsync("custom-id-account", std::string("Ann"));
  ASSERT_TRUE(Drive(auth));
  const Session session = auth.GetResult();

  // The arguments given as nullopt leave their fields alone: the username is still "Ann"
  // afterwards, while the display name and the language tag change.
  auto update = client.UpdateAccountAsync(session, std::nullopt, std::string("Annie"), std::nullopt,
                                          std::string("th"));
  ASSERT_TRUE(Drive(update));
  update.GetResult();
  auto account = client.GetAccountAsync(session);
  ASSERT_TRUE(Drive(account));
  const Account a = account.GetResult();
  EXPECT_EQ(a.User.Username, "Ann");
  EXPECT_EQ(a.User.DisplayName, "Annie");
  EXPECT_EQ(a.User.LangTag, "th");
  EXPECT_EQ(a.CustomId, "custom-id-account");

  auto link = client.LinkDeviceAsync(session, "device-id-00001");
  ASSERT_TRUE(Drive(link));
  link.GetResult();
  // The last argument forbids creating an account, so this sign-in can succeed only if the link
  // above was stored.
  auto device = client.AuthenticateDeviceAsync("device-id-00001", std::nullopt, false);
  ASSERT_TRUE(Drive(device));
  EXPECT_EQ(device.GetResult().UserId, session.UserId);

  auto refreshed = client.SessionRefreshAsync(session);
  ASSERT_TRUE(Drive(refreshed));
  EXPECT_EQ(refreshed.GetResult().UserId, session.UserId);

  auto logout = client.SessionLogoutAsync(session);
  ASSERT_TRUE(Drive(logout));
  logout.GetResult();
  // Reuses the logged-out session with three retries allowed. The count checked below is 2, the
  // read before the logout and this one; with retries it would have climbed to 5.
  auto after = client.GetAccountAsync(session, MakeRetryConfiguration(10, 3));
  ASSERT_TRUE(Drive(after));
  auto error = FailureOf<ApiResponseException>(after);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GrpcStatusCode(), static_cast<int>(GrpcCode::Unauthenticated));
  EXPECT_EQ(server.RequestCount(operation::GetAccount), 2);  // an API error is not retried

  // An unknown id without create fails with the server's not-found error.
  auto unknown = client.AuthenticateCustomAsync("custom-id-nobody", std::nullopt, false);
  ASSERT_TRUE(Drive(unknown));
  auto notFound = FailureOf<ApiResponseException>(unknown);
  ASSERT_TRUE(notFound);
  EXPECT_EQ(notFound->StatusCode(), 404);
}

TEST_F(ClientTest, SocialAndLeaderboardCallsReachTheServer) {
  const Session ann = SignIn("custom-id-social-1");
  // Bob signs in on the server itself, so there is no task to drive for him.
  const Session bob = server.AuthenticateCustom("custom-id-social-2", std::string("Bob"), true, {});

  // Names Bob twice, by id and by username, and still expects one user: a player matched both ways
  // is listed once.
  auto users = client.GetUsersAsync(ann, {bob.UserId}, {"Bob"});
  ASSERT_TRUE(Drive(users));
  ASSERT_EQ(users.GetResult().size(), 1u);

  auto invite = client.AddFriendsAsync(ann, {}, {"Bob"});
  ASSERT_TRUE(Drive(invite));
  invite.GetResult();
  // The filter is seen from Ann's side: she sent the invitation, so Bob stands in her list as
  // InviteSent.
  auto sent = client.ListFriendsAsync(ann, FriendState::InviteSent, 10);
  ASSERT_TRUE(Drive(sent));
  const auto friends = sent.GetResult().Friends;
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].User.Id, bob.UserId);

  GroupCreate club;
  club.Name = "Club:Onsen";
  club.Open = true;
  auto created = client.CreateGroupAsync(ann, club);
  ASSERT_TRUE(Drive(created));
  const Group group = created.GetResult();
  // Bob joins while the group is still open; the update that follows closes it.
  auto join = client.JoinGroupAsync(bob, group.Id);
  ASSERT_TRUE(Drive(join));
  join.GetResult();
  // nullopt keeps the group's name, false closes it and the last argument sets the description.
  // The listing below checks all three.
  auto renamed = client.UpdateGroupAsync(ann, group.Id, std::nullopt, false, std::string("hot"));
  ASSERT_TRUE(Drive(renamed));
  renamed.GetResult();
  // The "%" stands for any ending, so the prefix "Club:" finds "Club:Onsen".
  auto found = client.ListGroupsAsync(bob, "Club:%", 10);
  ASSERT_TRUE(Drive(found));
  const auto groups = found.GetResult().Groups;
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Name, "Club:Onsen");
  EXPECT_EQ(groups[0].Description, "hot");
  EXPECT_FALSE(groups[0].Open);
  // Two players belong to the group, but filtering by Member gives one: its creator is not listed
  // in that state.
  auto members = client.ListGroupUsersAsync(bob, group.Id, GroupUserState::Member, 10);
  ASSERT_TRUE(Drive(members));
  ASSERT_EQ(members.GetResult().GroupUsers.size(), 1u);
  auto mine = client.ListUserGroupsAsync(bob, bob.UserId);
  ASSERT_TRUE(Drive(mine));
  ASSERT_EQ(mine.GetResult().UserGroups.size(), 1u);

  // The leaderboard is set up on the server before the first score is written to it.
  ASSERT_TRUE(server.CreateLeaderboard("tour0001"));
  auto scored = client.WriteLeaderboardRecordAsync(ann, "tour0001", 120, 3);
  ASSERT_TRUE(Drive(scored));
  EXPECT_EQ(scored.GetResult().Score, 120);
  // Bob reads the board and names Ann as an owner, so her one record comes back twice: among the
  // ranked records and again in OwnerRecords.
  auto board = client.ListLeaderboardRecordsAsync(bob, "tour0001", {ann.UserId}, 10);
  ASSERT_TRUE(Drive(board));
  const auto records = board.GetResult();
  ASSERT_EQ(records.Records.size(), 1u);
  EXPECT_EQ(records.Records[0].Subscore, 3);
  ASSERT_EQ(records.OwnerRecords.size(), 1u);
  auto around = client.ListLeaderboardRecordsAroundOwnerAsync(bob, "tour0001", ann.UserId, 5);
  ASSERT_TRUE(Drive(around));
  EXPECT_EQ(around.GetResult().Records.size(), 1u);
}

TEST_F(ClientTest, BackendCallsRunOnAWorkerAndContinueOnTheMainThread) {
  const Session session = SignIn("custom-id-threads");
  // Atomic because the handler writes it on a worker while the test reads it on the main thread.
  std::atomic<bool> onWorker{false};
  const std::thread::id mainThread = std::this_thread::get_id();
  // The handler holds a reference to the local flag, so the call has to finish before the test
  // returns. The main thread's id is copied into it for the comparison.
  server.RegisterRpc("where", [&onWorker, mainThread](const RpcContext&, const std::string&) {
    onWorker = std::this_thread::get_id() != mainThread;
    return std::string("{}");
  });
  auto task = CallAndReportThread(&client, session);
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult(), mainThread);
  EXPECT_TRUE(onWorker);
}

}  // namespace
