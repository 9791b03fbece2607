// Who the world signs in: a custom id only with the id token of the identity user it names (the
// sample pair with none only on a developer's world), no device id; and the identity's files a
// world that has players cannot lose in silence: its token key and its store.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/file_io.hpp"
#include "server/local_world.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

namespace gs = lv::services::gameserver;

// The gRPC code a call failed with (-1: it did not fail as an API error).
template <class F>
int FailureCode(F&& call) {
  try {
    call();
  } catch (const gs::ApiResponseException& e) {
    return e.GrpcStatusCode();
  }
  return -1;
}

constexpr int kUnauthenticated = static_cast<int>(gs::GrpcCode::Unauthenticated);

class WorldSignInTest : public ::testing::Test {
 protected:
  WorldSignInTest() { settings.folder = dataDir.Path() / "world"; }

  std::filesystem::path IdentityFile(const char* name) const { return settings.folder / "identity" / name; }

  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
};

TEST_F(WorldSignInTest, ACustomIdSignsInOnlyWithTheIdTokenOfItsIdentityUser) {
  LocalWorld world(settings);
  gs::LocalServer& server = world.Server();
  // The sample club's leader is known to every player of the town; without its credential nobody
  // is it.
  const std::optional<std::string> leader = server.AdminFindUserByCustomId("sample-player-somchai");
  ASSERT_TRUE(leader.has_value());
  EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom("sample-player-somchai", std::nullopt, false, {}); }),
            kUnauthenticated);

  const std::string guest = world.Identity().ServeSignInAnonymously().user.userId;
  const std::string other = world.Identity().ServeSignInAnonymously().user.userId;
  const std::string token = world.Identity().ServeIdToken(guest);
  for (const std::string& wrong : {std::string(), world.Identity().ServeIdToken(other), token + "x"}) {
    EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom(guest, std::nullopt, true, {}, wrong); }), kUnauthenticated);
  }
  EXPECT_FALSE(server.AdminFindUserByCustomId(guest).has_value()) << "a refused sign-in makes no account";
  const gs::Session session = server.AuthenticateCustom(guest, std::nullopt, true, {}, token);
  EXPECT_TRUE(session.Created);
  EXPECT_EQ(server.AuthenticateCustom(guest, std::nullopt, false, {}, world.Identity().ServeIdToken(guest)).UserId,
            session.UserId);
  EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom(guest, std::nullopt, false, {}); }), kUnauthenticated);

  // A link takes only an id its caller proves; a device id neither signs in nor is linked.
  EXPECT_EQ(FailureCode([&] { server.LinkCustom(session, other, token); }), kUnauthenticated);
  server.LinkCustom(session, other, world.Identity().ServeIdToken(other));
  EXPECT_EQ(server.AdminFindUserByCustomId(other), session.UserId);
  EXPECT_EQ(FailureCode([&] { server.LinkDevice(session, "device-of-a-guest-01"); }), kUnauthenticated);
  EXPECT_EQ(FailureCode([&] { server.AuthenticateDevice("device-of-a-guest-01", std::nullopt, true, {}); }),
            kUnauthenticated);

  // A disabled identity user's token proves nothing.
  const std::string later = world.Identity().ServeIdToken(other);
  world.Identity().SetUserDisabled(other, true);
  EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom(other, std::nullopt, false, {}, later); }), kUnauthenticated);
}

TEST_F(WorldSignInTest, TheSamplePairSignsInByItsIdsOnlyOnADevelopersWorld) {
  settings.sampleSignIn = true;
  LocalWorld world(settings);
  gs::LocalServer& server = world.Server();
  const gs::Session leader = server.AuthenticateCustom("sample-player-somchai", std::nullopt, false, {});
  EXPECT_EQ(leader.UserId, server.AdminFindUserByCustomId("sample-player-somchai"));
  EXPECT_NO_THROW(server.AuthenticateCustom("sample-player-malee", std::nullopt, false, {}));
  // The switch opens the pair's ids, not custom ids at large.
  EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom("sample-player-kittipong", std::nullopt, false, {}); }),
            kUnauthenticated);
  EXPECT_EQ(FailureCode([&] { server.AuthenticateCustom("sample-player-nobody", std::nullopt, true, {}); }),
            kUnauthenticated);
}

TEST_F(WorldSignInTest, ALostOrCutTokenKeyStopsAWorldThatHasPlayersUnlessANewWorldIsAsked) {
  const std::filesystem::path key = IdentityFile("token-key");
  std::string first;
  {
    LocalWorld world(settings);  // the first start makes the key
    first = lv::engine::File::ReadAllText(key);
    EXPECT_EQ(first.size(), 64u);
  }
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: the file is gone
  };
  const Case cases[] = {{"removed", std::nullopt}, {"cut short", first.substr(0, 40)}, {"emptied", std::string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(key);
    if (c.content) lv::engine::File::WriteAllText(key, *c.content);
    try {
      LocalWorld world(settings);
      ADD_FAILURE() << "the world started with its key " << c.what;
    } catch (const gs::StateFileError& e) {
      EXPECT_NE(std::string(e.what()).find(key.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(std::filesystem::exists(key), c.content.has_value()) << "nothing is made in its place";
    if (c.content) {
      EXPECT_EQ(lv::engine::File::ReadAllText(key), *c.content) << "left as it was";
    }
  }
  // The players' tokens keep the key: a restart with it is a start like any other.
  lv::engine::File::WriteAllText(key, first);
  { LocalWorld world(settings); }
  EXPECT_EQ(lv::engine::File::ReadAllText(key), first);

  lv::engine::File::WriteAllText(key, first.substr(0, 40));
  settings.newWorld = true;
  LocalWorld world(settings);
  const std::string made = lv::engine::File::ReadAllText(key);
  EXPECT_EQ(made.size(), 64u);
  EXPECT_NE(made, first);
  ASSERT_EQ(world.MovedAside().size(), 1u);
  EXPECT_EQ(world.MovedAside().front().filename().string().rfind("token-key.damaged-", 0), 0u)
      << world.MovedAside().front();
  EXPECT_EQ(lv::engine::File::ReadAllText(world.MovedAside().front()), first.substr(0, 40));
}

TEST_F(WorldSignInTest, ADamagedIdentityStoreStopsTheWorldByNameUnlessANewWorldIsAsked) {
  std::string guest;
  {
    LocalWorld world(settings);
    guest = world.Identity().ServeSignInAnonymously().user.userId;
  }
  const std::filesystem::path store = IdentityFile("users.db");
  for (const std::filesystem::path& side : lv::services::identity::LocalIdentityService::StoreFiles(store)) {
    std::filesystem::remove(side);
  }
  const std::string damaged(4096, 'x');
  lv::engine::File::WriteAllText(store, damaged);
  try {
    LocalWorld world(settings);
    ADD_FAILURE() << "the damaged identity store was taken";
  } catch (const gs::StateFileError& e) {
    EXPECT_NE(std::string(e.what()).find(store.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(lv::engine::File::ReadAllText(store), damaged) << "left as it was";

  settings.newWorld = true;
  LocalWorld world(settings);
  ASSERT_EQ(world.MovedAside().size(), 1u);
  EXPECT_EQ(world.MovedAside().front().filename().string().rfind("users.db.damaged-", 0), 0u) << world.MovedAside().front();
  EXPECT_EQ(lv::engine::File::ReadAllText(world.MovedAside().front()), damaged);
  EXPECT_FALSE(world.Identity().FindUser(guest).has_value()) << "the identity starts afresh";
}

}  // namespace
}  // namespace Lumaville::Server::test
