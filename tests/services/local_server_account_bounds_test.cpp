// LocalServer's account updates within bounds: each text field up to its byte limit, a refused
// update changing nothing; the game's account rule asked about a client's own update and not about
// the server side's.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "local_server_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// Checks UpdateAccount and AdminUpdateAccount on the fixture's server, first for the byte limits
// and then for which of the two asks the account rule. A FieldCase row joins a field's limit and
// its name in the error text with one lambda that writes it into an AccountUpdate and one that
// reads it from a User, so a single loop can run the same steps on differently named members.
// Reading the account back after a refusal shows that the stored values stayed.
struct FieldCase {
  const char* field;
  std::size_t limit;
  std::function<void(AccountUpdate&, const std::string&)> set;
  std::function<std::string(const User&)> get;
};

TEST_F(LocalServerTest, EachAccountFieldIsKeptWithinItsByteBound) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  // The first column is compared with the server's message: "Lang tag" must be refused as "Lang
  // tag invalid".
  const FieldCase cases[] = {
      {"Display name", 255, [](AccountUpdate& u, const std::string& v) { u.DisplayName = v; },
       [](const User& u) { return u.DisplayName; }},
      {"Avatar URL", 512, [](AccountUpdate& u, const std::string& v) { u.AvatarUrl = v; },
       [](const User& u) { return u.AvatarUrl; }},
      {"Lang tag", 18, [](AccountUpdate& u, const std::string& v) { u.LangTag = v; },
       [](const User& u) { return u.LangTag; }},
      {"Location", 255, [](AccountUpdate& u, const std::string& v) { u.Location = v; },
       [](const User& u) { return u.Location; }},
      {"Timezone", 255, [](AccountUpdate& u, const std::string& v) { u.Timezone = v; },
       [](const User& u) { return u.Timezone; }},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.field);
    AccountUpdate atLimit;
    // The limit is inclusive: a value of exactly this many bytes is stored whole.
    c.set(atLimit, std::string(c.limit, 'a'));
    server.UpdateAccount(ann, atLimit);
    EXPECT_EQ(c.get(server.GetAccount(ann).User), std::string(c.limit, 'a'));

    // One byte too many and far too many are both refused. They use 'b' where the stored value is
    // all 'a', so even a shortened write would show.
    for (const std::string& refused : {std::string(c.limit + 1, 'b'), std::string(100'000, 'b')}) {
      AccountUpdate update;
      update.Username = "Annie";  // a refused field takes the whole update back
      c.set(update, refused);
      ExpectApiError([&] { server.UpdateAccount(ann, update); }, GrpcCode::InvalidArgument,
                     std::string(c.field) + " invalid");
      EXPECT_EQ(c.get(server.GetAccount(ann).User), std::string(c.limit, 'a'));
      EXPECT_EQ(server.GetAccount(ann).User.Username, "Ann");
    }
  }
  // A bound counts bytes: 85 Thai characters are 255 bytes, 86 are too many.
  std::string thai;
  // These three bytes are one character in UTF-8, so 86 of them make 258 bytes.
  for (int i = 0; i < 86; ++i) thai += "\xE0\xB8\xA1";
  ExpectApiError([&] { server.UpdateAccount(ann, {.DisplayName = thai}); }, GrpcCode::InvalidArgument,
                 "Display name invalid");
  // Dropping the first three bytes removes one whole character and leaves 85 * 3 = 255 bytes,
  // exactly the limit.
  server.UpdateAccount(ann, {.DisplayName = thai.substr(3)});
  EXPECT_EQ(server.GetAccount(ann).User.DisplayName, thai.substr(3));
}

TEST_F(LocalServerTest, TheGamesAccountRuleJudgesAClientsOwnUpdateButNotTheServerSides) {
  auto ann = SignIn("firebase-uid-ann", "Ann");
  auto bob = SignIn("firebase-uid-bob", "Bob");
  // Stays empty until the rule runs, which tells "not asked" apart from "asked about an account
  // with empty fields".
  std::optional<User> asked;
  // The rule returns the error text for a refusal and an empty string to accept. DisplayName is
  // tested before it is read because an update may leave it unset.
  server.SetAccountUpdateRule([&](const User& account, const AccountUpdate& update) -> std::string {
    asked = account;
    return update.DisplayName && *update.DisplayName == "Refused" ? "Display name invalid: not this one" : "";
  });
  server.UpdateAccount(ann, {.DisplayName = "Annie"});
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->Id, ann.UserId);
  EXPECT_EQ(asked->DisplayName, "") << "the rule sees the account as it was before the update";

  // Location would be fine by itself; that it stays empty below shows the rule's refusal drops the
  // whole update.
  ExpectApiError([&] { server.UpdateAccount(ann, {.DisplayName = "Refused", .Location = "Town"}); },
                 GrpcCode::InvalidArgument, "Display name invalid: not this one");
  EXPECT_EQ(server.GetAccount(ann).User.DisplayName, "Annie");
  EXPECT_EQ(server.GetAccount(ann).User.Location, "");

  // The server side writes past the rule, within the bounds, and names stay unique.
  asked.reset();
  server.AdminUpdateAccount(ann.UserId, {.DisplayName = "Refused"});
  EXPECT_FALSE(asked.has_value());
  EXPECT_EQ(server.GetAccount(ann).User.DisplayName, "Refused");
  // Bob's sign-in already took this username, and the server side is held to that as well.
  ExpectApiError([&] { server.AdminUpdateAccount(ann.UserId, {.Username = "Bob"}); }, GrpcCode::AlreadyExists,
                 "name is already in use");
  ExpectApiError([&] { server.AdminUpdateAccount(ann.UserId, {.DisplayName = std::string(256, 'a')}); },
                 GrpcCode::InvalidArgument, "Display name invalid");
  EXPECT_EQ(server.GetAccount(ann).User.DisplayName, "Refused");
  EXPECT_EQ(server.GetAccount(bob).User.Username, "Bob");

  // Without a rule every well-formed update is taken.
  server.SetAccountUpdateRule(nullptr);
  // Ann already has this display name, so unlike usernames, display names may repeat.
  server.UpdateAccount(bob, {.DisplayName = "Refused"});
  EXPECT_EQ(server.GetAccount(bob).User.DisplayName, "Refused");
}

}  // namespace
