// LocalServer's state file: a saved world comes back whole in a new server, saved sessions stay
// valid, and a damaged file is refused without touching the running state.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "local_server_fixture.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// Saves LocalServer worlds to a JSON file, loads them into other servers and compares what comes
// back through ordinary client and admin calls. Every test gets its own fixture, with an empty
// temporary directory and a path in it for the world file, so nothing carries over between tests.
// ReadText and WriteText go to the file directly, which lets a test inspect the saved text or
// damage it. Servers made inside a test are put on the fixture's clock before they sign in or
// load, so the sessions passed between them are judged at the same time.
class StateFileTest : public LocalServerTest {
 protected:
  StateFileTest() {
    // The process id and the test name keep test runs going on in parallel out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("lv_state_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can be reused, so a directory left by an aborted run is cleared first; the test
    // that counts directory entries depends on this.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "world.json";
  }
  ~StateFileTest() override { std::filesystem::remove_all(dir); }

  void WriteText(const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a server opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  std::string ReadText() {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir, file;
};

TEST_F(StateFileTest, SavedWorldComesBackWholeInANewServer) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  auto bob = SignIn("firebase-uid-bob", "Bob");
  server.LinkDevice(ann, "device-0000000001");
  server.UpdateAccount(ann, {.DisplayName = "Annie", .Timezone = "Asia/Bangkok"});
  server.AdminSetWallet(ann.UserId, R"({"Gold":7})");
  auto version = server
                     .WriteStorageObjects(ann, {{.Collection = "game",
                                                 .Key = "game",
                                                 .Value = R"({"level":3})",
                                                 .PermissionRead = 2}})[0]
                     .Version;
  server.AdminWriteStorage(
      "", {{.Collection = "Static", .Key = "cfg", .Value = "{}", .PermissionRead = 2}});
  // Both sides have to add each other for the state to be Friend, which is what the reloaded list
  // is checked for.
  server.AddFriends(ann, {bob.UserId}, {});
  server.AddFriends(bob, {ann.UserId}, {});
  // A closed group leaves bob's join as a request, so the reload has a member state other than
  // plain membership to restore.
  auto club = server.CreateGroup(ann, {.Name = "Club:Anglers", .Open = false});
  server.JoinGroup(bob, club.Id);
  const Group kept = AdminCreateGroup(server, bob.UserId, {.Name = "Club:Kept"}, {}, "club");
  server.CreateLeaderboard("weekly", LeaderboardSortOrder::Descending,
                           LeaderboardOperator::Increment);
  server.WriteLeaderboardRecord(bob, "weekly", 12, 1, "");
  // This is a second session for bob's existing account. Logging it out leaves the first one
  // usable for the calls made as bob after the reload.
  auto loggedOut = SignIn("firebase-uid-bob");
  server.SessionLogout(loggedOut);
  server.SaveToFile(file);
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // The file holds the signing key: only its owner may read it.
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  LocalServer reloaded;
  reloaded.SetClock([this] { return now; });
  ASSERT_TRUE(reloaded.LoadFromFile(file));
  // Sessions saved by the client are still good, and logged-out ones still are not.
  auto account = reloaded.GetAccount(ann);
  EXPECT_EQ(account.User.DisplayName, "Annie");
  EXPECT_EQ(account.User.Timezone, "Asia/Bangkok");
  EXPECT_EQ(account.Wallet, R"({"Gold":7})");
  EXPECT_EQ(account.DeviceIds, std::vector<std::string>{"device-0000000001"});
  EXPECT_THROW(reloaded.GetAccount(loggedOut), ApiResponseException);
  // Signing in by device has to reach ann's account, which shows that the link works and is not
  // merely listed in DeviceIds.
  EXPECT_EQ(reloaded.AuthenticateDevice("device-0000000001", std::nullopt, false, {}).UserId,
            ann.UserId);
  // The custom id is new but the username is taken: ann's display name changed to Annie, while her
  // username is still Ann.
  EXPECT_THROW(reloaded.AuthenticateCustom("firebase-uid-new", "Ann", true, {}),
               ApiResponseException);

  auto objects =
      reloaded.ReadStorageObjects(bob, {{"game", "game", ann.UserId}, {"Static", "cfg", ""}});
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].Value, R"({"level":3})");
  EXPECT_EQ(objects[0].Version, version);
  auto friends = reloaded.ListFriends(ann, std::nullopt, 0, "").Friends;
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].State, FriendState::Friend);
  auto members = reloaded.ListGroupUsers(ann, club.Id, std::nullopt, 0, "").GroupUsers;
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1].State, GroupUserState::JoinRequest);
  EXPECT_THROW(reloaded.CreateGroup(bob, {.Name = "Club:Anglers"}), ApiResponseException);
  EXPECT_EQ(AdminGetGroup(reloaded, kept.Id)->Kind, "club") << "the kind is kept with the group";
  EXPECT_EQ(AdminGetGroup(reloaded, club.Id)->Kind, "");
  // The stored 12 plus 3 gives 15, so both the record and the board's Increment operator came
  // back.
  EXPECT_EQ(reloaded.WriteLeaderboardRecord(bob, "weekly", 3, 0, "").Score, 15);

  // Saving the reloaded world gives the same document.
  auto first = ReadText();
  // The write to reloaded just above is not in the file, as that server was never told to save.
  // The text is read into first before again overwrites the same file.
  LocalServer again;
  again.SetClock([this] { return now; });
  again.LoadFromFile(file);
  again.SaveToFile(file);
  EXPECT_EQ(ReadText(), first);
}

TEST_F(StateFileTest, MissingFileIsNotAnError) {
  EXPECT_FALSE(server.LoadFromFile(dir / "none.json"));
}

TEST_F(StateFileTest, DamagedFileIsRefusedAndTheStateKept) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  server.SaveToFile(file);
  auto good = boost::json::parse(ReadText()).as_object();

  // Each variant changes a fresh copy of the good document, so it carries one kind of damage and
  // the cases don't add up.
  auto variant = [&](auto change) {
    auto copy = good;
    change(copy);
    return boost::json::serialize(copy);
  };
  const std::string damaged[] = {
      "",
      "{not json",
      "[]",
      variant([](boost::json::object& o) { o["format"] = 99; }),
      variant([](boost::json::object& o) { o.erase("accounts"); }),
      variant([](boost::json::object& o) {
        // The wallet is still a string holding valid JSON, but an array where an object is
        // expected.
        o["accounts"].as_array()[0].as_object()["wallet"] = "[1]";
      }),
      variant([](boost::json::object& o) {
        // This is a copy, not a reference, so the first account keeps its id and the clash is in
        // the name and custom id alone.
        auto a = o["accounts"].as_array()[0];
        a.as_object()["id"] = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
        o["accounts"].as_array().push_back(a);  // same name and custom id twice
      }),
      variant([](boost::json::object& o) {
        // The row is complete in form, but its user_id belongs to no account in the file.
        o["friends"].as_array().push_back(
            boost::json::object{{"user_id", "1b4e28ba-2fa1-11d2-883f-0016d3cca427"},
                                {"other_id", "x"},
                                {"state", 0},
                                {"update_time", 0},
                                {"seq", 1}});
      }),
      variant([](boost::json::object& o) { o["secret"] = "zz"; }),
  };
  for (auto& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    WriteText(text);
    EXPECT_THROW(server.LoadFromFile(file), StateFileError);
    // The same server goes through all the cases, so state lost in one refused load would show
    // here, as would a session that stopped working.
    EXPECT_EQ(server.GetAccount(ann).User.Username, "Ann");
  }
}

TEST_F(StateFileTest, AutoSaveWritesTheChanges) {
  server.SetAutoSave(file);
  auto ann = SignIn("firebase-uid-ann", "Ann");
  server.WriteStorageObjects(ann,
                             {{.Collection = "game", .Key = "game", .Value = R"({"level":9})"}});
  server.FlushAutoSave();
  LocalServer next;
  next.SetClock([this] { return now; });
  ASSERT_TRUE(next.LoadFromFile(file));
  EXPECT_EQ(next.ReadStorageObjects(ann, {{"game", "game", ann.UserId}})[0].Value,
            R"({"level":9})");

  // A save that cannot be written is logged; the change itself stands.
  server.SetAutoSave(dir / "missing-dir" / "world.json");
  EXPECT_NO_THROW(server.UpdateAccount(ann, {.DisplayName = "A"}));
  EXPECT_EQ(server.GetAccount(ann).User.DisplayName, "A");
  // The same unwritable path that autosave tolerates makes an explicit save throw, so the caller
  // learns of it.
  EXPECT_THROW(server.SaveToFile(dir / "missing-dir" / "world.json"), StateFileError);
}

TEST_F(StateFileTest, AutoSaveWritesWhatIsPendingWhenFlushedStoppedOrEnded) {
  LocalServerSettings slow;
  // With an hour's delay the timer can't fire during the test, so a level that appears in the file
  // was put there by the flush, the stop or the server's end.
  slow.autoSaveDelay = std::chrono::hours(1);
  // The stored value is itself a JSON string inside the document, so its quotes are escaped and
  // the text to look for is level\":1, backslash included.
  const auto level = [this](int n) {
    return ReadText().find(R"(level\":)" + std::to_string(n)) != std::string::npos;
  };
  {
    LocalServer saving(slow);
    saving.SetClock([this] { return now; });
    saving.SetAutoSave(file);
    ASSERT_TRUE(std::filesystem::exists(file));
    auto ann = saving.AuthenticateCustom("firebase-uid-ann", std::nullopt, true, {});
    const auto write = [&](int n) {
      saving.WriteStorageObjects(
          ann, {{.Collection = "game", .Key = "game", .Value = "{\"level\":" + std::to_string(n) + "}"}});
    };
    write(1);
    EXPECT_FALSE(level(1));  // within the delay
    saving.FlushAutoSave();
    EXPECT_TRUE(level(1));
    write(2);
    // Turning autosave off writes the pending level 2 first, with no flush call.
    saving.SetAutoSave(std::nullopt);
    EXPECT_TRUE(level(2));
    saving.SetAutoSave(file, false);
    write(3);
    EXPECT_FALSE(level(3));
  }
  // The block's end destroyed the server, and its destructor wrote the pending level 3.
  EXPECT_TRUE(level(3));
}

TEST_F(StateFileTest, ConfiguredSigningKeyIsNeverWrittenToTheFile) {
  LocalServer keyed({.tokenSecret = "configured-signing-key"});
  keyed.SetClock([this] { return now; });
  auto s = keyed.AuthenticateCustom("firebase-uid-ann", std::nullopt, true, {});
  keyed.SaveToFile(file);
  // The search is for the field's name, the one the damaged-file test overwrites, so a file with
  // that field fails whatever its value.
  EXPECT_EQ(ReadText().find("secret"), std::string::npos);
  LocalServer sameKey({.tokenSecret = "configured-signing-key"});
  sameKey.SetClock([this] { return now; });
  sameKey.LoadFromFile(file);
  // The session was signed by another server and the file carries no key, so it is accepted
  // because both servers were configured with the same one.
  EXPECT_NO_THROW(sameKey.GetAccount(s));
}

}  // namespace
