// LocalServer and text that is not UTF-8: every entry refuses it with an invalid-argument error
// naming the field, so the state file it auto-saves after each accepted change always reads back;
// a file written with such text by an older server still loads.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <boost/json.hpp>

#include "local_server_fixture.hpp"
#include "services/gameserver/realtime.hpp"
#include "support/notification_sink.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// 0xC3 announces a two-byte sequence, so the next byte would have to lie in 0x80 to 0xBF; 0x28 is
// a plain "(". The string is five bytes long, and only the 0xC3 is malformed.
const std::string kBad = "Ann\xC3\x28";  // a lead byte followed by no continuation

// Gives each test its own state file with auto-save already on, so every change made through
// `server` is aimed at `file` from the first sign-in.
class ServerTextTest : public LocalServerTest {
 protected:
  ServerTextTest() {
    // Process id plus test name keeps test processes running in parallel out of each other's
    // folder. The test name can be read here because gtest constructs the fixture while that test
    // is current.
    dir = std::filesystem::temp_directory_path() /
          ("lv_text_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that died before its destructor may have left a folder of
    // the same name; a stale world.json must not be what a test reads.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "world.json";
    server.SetAutoSave(file);
  }
  ~ServerTextTest() override { std::filesystem::remove_all(dir); }

  // The auto-saved file loads into a fresh server.
  void ExpectFileReadsBack() {
    // Flushing first makes the check cover the latest change rather than an earlier save. Only an
    // exception fails the check; tests that need the loaded content assert on the result of
    // LoadFromFile themselves.
    server.FlushAutoSave();
    LocalServer next;
    EXPECT_NO_THROW(next.LoadFromFile(file));
  }

  std::filesystem::path dir, file;
};

// One refused call: `entry` labels it in failure output and `message` is the expected error text.
// `call` gets the signed-in session and an existing group's id, which many cases ignore.
struct BadTextCase {
  const char* entry;
  std::function<void(LocalServer&, const Session& ann, const std::string& groupId)> call;
  const char* message;
};

TEST_F(ServerTextTest, EveryEntryRefusesTextThatIsNotUtf8) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  // The group and the leaderboard exist beforehand so that the rename and metadata cases name real
  // targets and the bad text is the only thing wrong with them.
  auto club = server.CreateGroup(ann, {.Name = "Club"});
  server.CreateLeaderboard("weekly", LeaderboardSortOrder::Descending,
                           LeaderboardOperator::Best);
  // Besides kBad, some cases use other malformed forms: a byte that never occurs in UTF-8, a lone
  // continuation byte, an overlong form, and ED A0 80, which would decode to the surrogate U+D800.
  const BadTextCase cases[] = {
      {"new account's username",
       [](LocalServer& s, const Session&, const std::string&) {
         s.AuthenticateCustom("firebase-uid-bob", kBad, true, {});
       },
       "Username invalid, must be valid UTF-8."},
      {"custom id",
       [](LocalServer& s, const Session&, const std::string&) {
         // The hyphen after \xFF also ends the hex escape; a "b" directly behind it would be read
         // as another hex digit.
         s.AuthenticateCustom("firebase-\xFF-bob", std::nullopt, true, {});
       },
       "Custom ID invalid, must be valid UTF-8."},
      {"device id", [](LocalServer& s, const Session& a, const std::string&) { s.LinkDevice(a, "device-00000\x80"); },
       "Device ID invalid, must be valid UTF-8."},
      {"username update",
       [](LocalServer& s, const Session& a, const std::string&) { s.UpdateAccount(a, {.Username = kBad}); },
       "Username invalid, must be valid UTF-8."},
      {"display name",
       [](LocalServer& s, const Session& a, const std::string&) { s.UpdateAccount(a, {.DisplayName = kBad}); },
       "Display name invalid, must be valid UTF-8."},
      {"avatar url",
       [](LocalServer& s, const Session& a, const std::string&) {
         // C0 AF is an overlong encoding: its payload bits give 0x2F, the "/" that must be written
         // as one byte.
         s.UpdateAccount(a, {.AvatarUrl = "https://a/\xC0\xAF"});
       },
       "Avatar URL invalid, must be valid UTF-8."},
      {"time zone (a surrogate)",
       [](LocalServer& s, const Session& a, const std::string&) { s.UpdateAccount(a, {.Timezone = "\xED\xA0\x80"}); },
       "Timezone invalid, must be valid UTF-8."},
      {"group name", [](LocalServer& s, const Session& a, const std::string&) { s.CreateGroup(a, {.Name = kBad}); },
       "Group name invalid, must be valid UTF-8."},
      {"group description",
       [](LocalServer& s, const Session& a, const std::string&) {
         s.CreateGroup(a, {.Name = "Other", .Description = kBad});
       },
       "Description invalid, must be valid UTF-8."},
      {"group rename",
       [](LocalServer& s, const Session& a, const std::string& g) { s.UpdateGroup(a, g, {.Name = kBad}); },
       "Group name invalid, must be valid UTF-8."},
      {"storage key",
       [](LocalServer& s, const Session& a, const std::string&) {
         s.WriteStorageObjects(a, {{.Collection = "game", .Key = kBad, .Value = "{}"}});
       },
       "Key invalid, must be valid UTF-8."},
      {"storage value",
       [](LocalServer& s, const Session& a, const std::string&) {
         // The bad bytes sit inside a JSON string, yet the expected error is the one about UTF-8.
         s.WriteStorageObjects(a, {{.Collection = "game", .Key = "k", .Value = "{\"n\":\"" + kBad + "\"}"}});
       },
       "Value invalid, must be valid UTF-8."},
      {"server-side storage collection",
       [](LocalServer& s, const Session&, const std::string&) {
         s.AdminWriteStorage("", {{.Collection = kBad, .Key = "k", .Value = "{}"}});
       },
       "Collection invalid, must be valid UTF-8."},
      {"leaderboard metadata",
       [](LocalServer& s, const Session& a, const std::string&) {
         s.WriteLeaderboardRecord(a, "weekly", 1, 0, "{\"t\":\"" + kBad + "\"}");
       },
       "Metadata invalid, must be valid UTF-8."},
      {"new leaderboard",
       [](LocalServer& s, const Session&, const std::string&) {
         s.CreateLeaderboard(kBad, LeaderboardSortOrder::Descending, LeaderboardOperator::Best);
       },
       "Leaderboard ID invalid, must be valid UTF-8."},
      {"remote procedure payload",
       [](LocalServer& s, const Session& a, const std::string&) { s.CallRpc(a, "echo", kBad); },
       "Payload invalid, must be valid UTF-8."},
      {"session vars",
       [](LocalServer& s, const Session&, const std::string&) {
         s.AuthenticateCustom("firebase-uid-cat", std::nullopt, true, {{"lang", kBad}});
       },
       "Session vars invalid, must be valid UTF-8."},
      {"socket language",
       [](LocalServer& s, const Session& a, const std::string&) {
         s.SocketConnect(a, true, kBad, std::make_shared<lv::test::DiscardingSink>());
       },
       "Lang tag invalid, must be valid UTF-8."},
      {"notification subject",
       [](LocalServer& s, const Session& a, const std::string&) {
         s.SendNotification(a.UserId, kBad, "{}", 1, "", true);
       },
       "Subject invalid, must be valid UTF-8."},
  };
  // The cases above only store lambdas, so registering "echo" here is early enough: nothing is
  // called before the loop.
  server.RegisterRpc("echo", [](const RpcContext&, const std::string& p) { return p; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ExpectApiError([&] { c.call(server, ann, club.Id); }, GrpcCode::InvalidArgument, c.message);
    // Checking after each case, not once at the end, ties an unreadable file to the entry that
    // caused it.
    ExpectFileReadsBack();
  }
  // Nothing was changed by the refused calls.
  auto account = server.GetAccount(ann);
  // These values would differ if a refused update had been applied before its error; the lookup
  // shows that the refused username left no account behind under that custom id.
  EXPECT_EQ(account.User.Username, "Ann");
  EXPECT_EQ(account.User.DisplayName, "");
  EXPECT_FALSE(server.AdminFindUserByCustomId("firebase-uid-bob").has_value());
}

// The last name is built with an explicit length of 10 (3 + 1 + 6) because construction from a
// bare literal would stop at the NUL and test only "nul".
TEST_F(ServerTextTest, FileReadsBackAfterEveryAcceptedWrite) {
  // Text a player may really type: Thai, emoji, quotes, escapes and control characters.
  const std::string names[] = {"สมชาย", "🐟 fisher", "quote\" back\\slash", "tab\tnew\nline",
                               std::string("nul\0inside", 10)};
  auto ann = SignIn("firebase-uid-ann", "Ann");
  ExpectFileReadsBack();
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    server.UpdateAccount(ann, {.DisplayName = name, .Location = name});
    ExpectFileReadsBack();
    server.CreateGroup(ann, {.Name = "g " + name, .Description = name});
    ExpectFileReadsBack();
    // Serializing through Boost.JSON escapes the quotes, backslashes and control characters in the
    // name; pasting them into a literal would give a malformed value.
    server.WriteStorageObjects(ann, {{.Collection = "game",
                                      .Key = "k " + name,
                                      .Value = boost::json::serialize(
                                          boost::json::object{{"n", name}})}});
    ExpectFileReadsBack();
  }
  LocalServer next;
  // Both servers then share the fixture's `now` when a session issued by the first is used on the
  // second.
  next.SetClock([this] { return now; });
  ASSERT_TRUE(next.LoadFromFile(file));
  // The display name is overwritten on each pass, so the last one, with the embedded NUL, must
  // survive.
  EXPECT_EQ(next.GetAccount(ann).User.DisplayName, names[4]);
}

TEST_F(ServerTextTest, FileWrittenWithBadTextStillLoads) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  // A plain ASCII marker appears in the file unescaped, so it can be found and swapped byte for
  // byte. If it were absent, `find` would give npos and `replace` would throw std::out_of_range.
  server.UpdateAccount(ann, {.DisplayName = "PLACEHOLDER"});
  // Auto-save goes off before the file is edited, so that `server` does not write over the edit.
  server.SetAutoSave(std::nullopt);
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // What an older server wrote for a display name of raw bytes.
  text.replace(text.find("PLACEHOLDER"), 11, kBad);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  LocalServer next;
  next.SetClock([this] { return now; });
  ASSERT_TRUE(next.LoadFromFile(file));
  // Loading replaces just the malformed byte: 0xC3 becomes U+FFFD (EF BF BD), while the "(" after
  // it is kept.
  EXPECT_EQ(next.GetAccount(ann).User.DisplayName, "Ann\xEF\xBF\xBD(");
}

TEST_F(ServerTextTest, FolderAtTheStatePathIsReportedAsAFolder) {
  auto folder = dir / "world-folder";
  std::filesystem::create_directories(folder);
  LocalServer next;
  try {
    next.LoadFromFile(folder);
    ADD_FAILURE() << "a folder loaded";
  } catch (const StateFileError& e) {
    // The path itself contains "folder", so the search is for the longer phrase, which the path
    // alone cannot satisfy.
    EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
  }
}

}  // namespace
