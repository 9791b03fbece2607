// The world's accounts: another player's account with its wallet, the accounts of a list of ids,
// the play session's start with the caller's own club and marriage only, and the sample world.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "server/player_names.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world_rules.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

class AccountsTest : public WorldFixture {
 protected:
  // Both accounts exist before a test body runs. Mali mostly acts as the caller or the club owner,
  // and Niran as the other player.
  AccountsTest() {
    mali = SignIn("custom-mali");
    niran = SignIn("custom-niran");
  }

  // A club group of the owner, with its summary as metadata.
  std::string MakeClub(const gs::Session& owner, const std::string& name) {
    const gs::Group group = WorldGroup(server, kClubKind, owner.UserId, name);
    // The summary is plain JSON text on the group. The play session's start reads clubLevel back
    // out of it, so the 3 here is the 3 expected there.
    server.AdminSetGroupMetadata(group.Id, R"({"clubLevel":3,"memberCount":1})");
    return group.Id;
  }

  gs::Session mali;
  gs::Session niran;
};

TEST_F(AccountsTest, AnAccountIsTheUserRecordWithItsMetadataTextAndTheWalletText) {
  // Mali asks for Niran's account, so the reply shows what one player may read of another.
  const Reply reply = Call(mali, "get_account", R"({"targetId":")" + niran.UserId + R"("})");
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::object& bulk = reply.data.as_object();
  const json::object& user = bulk.at("user").as_object();
  EXPECT_EQ(user.at("id").as_string(), niran.UserId);
  // The metadata travels as the stored JSON text, not as a nested object, and so does the wallet
  // below. A client has to parse both a second time.
  EXPECT_EQ(user.at("metadata").as_string(), server.AdminGetAccount(niran.UserId)->User.Metadata);
  // The creation time is an object with a seconds member, not a bare number.
  EXPECT_TRUE(user.at("create_time").as_object().at("seconds").as_int64() > 0);
  EXPECT_EQ(bulk.at("wallet").as_string(), server.AdminGetAccount(niran.UserId)->Wallet);
}

TEST_F(AccountsTest, TheAccountsOfAListAreThoseThatExistInTheOrderAsked) {
  // Niran is asked for before Mali, the reverse of their sign-in order, so a reply sorted by
  // creation would fail. The unknown id in the middle must drop out without failing the request or
  // leaving a gap.
  const Reply reply = Call(mali, "get_accounts",
                           R"({"targetIds":[")" + niran.UserId + R"(","nobody",")" + mali.UserId + R"("]})");
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::array& list = reply.data.as_array();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("user").at("id").as_string(), niran.UserId);
  EXPECT_EQ(list[1].at("user").at("id").as_string(), mali.UserId);
}

TEST_F(AccountsTest, APlaySessionStartsWithThePlayerRecordAndTheCallersOwnClub) {
  const std::string club = MakeClub(mali, "Club:Jasmine");
  // The club is accepted because Mali owns it. A null marryId counts as no marriage and is not
  // refused.
  const Reply reply = Call(mali, "trigger_game_start", R"({"clubId":")" + club + R"(","marryId":null})");
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::object& data = reply.data.as_object();
  EXPECT_EQ(data.at("playerInfo").as_object(), PlayerInfo(mali.UserId));
  EXPECT_TRUE(data.at("rewardSet").as_object().empty());
  // clubInfo joins two sources: the level comes from the group's metadata, the name from the group
  // itself.
  EXPECT_EQ(data.at("clubInfo").at("clubLevel").as_int64(), 3);
  EXPECT_EQ(data.at("clubInfo").at("name").as_string(), "Club:Jasmine");

  const Reply noClub = Call(niran, "trigger_game_start", R"({"clubId":null,"marryId":null})");
  ASSERT_TRUE(noClub.ok) << noClub.message;
  // Without a club the key is left out altogether, not sent as null.
  EXPECT_FALSE(noClub.data.as_object().contains("clubInfo"));
}

TEST_F(AccountsTest, RefusedRequestsChangeNothing) {
  const std::string malisClub = MakeClub(mali, "Club:Jasmine");
  // A join request to a closed club is not membership.
  const std::string closedClub = WorldGroup(server, kClubKind, mali.UserId, "Club:Closed", {}, false).Id;
  // Niran is the caller in the cases below, so this open request is what the case of a club only
  // asked to join runs into.
  gs::JoinGroupAs(server, niran.UserId, closedClub);
  // Taken after the clubs and the join request are set up, so a difference at the end can come
  // only from the refused calls.
  const std::string before = Snapshot({mali.UserId, niran.UserId});
  struct Case {
    const char* what;
    std::string name;
    std::string payload;
    ReplyCode code;
  };
  // An id that is missing, empty or of the wrong type is a bad request, and an unknown account is
  // not found. An unknown club answers the same as a foreign one, so the reply does not tell
  // whether the club exists.
  const std::vector<Case> cases = {
      {"an empty target", "get_account", R"({"targetId":""})", ReplyCode::BadRequest},
      {"no target", "get_account", "{}", ReplyCode::BadRequest},
      {"an unknown target", "get_account", R"({"targetId":"nobody"})", ReplyCode::NotFound},
      {"a list that is not one", "get_accounts", R"({"targetIds":"x"})", ReplyCode::BadRequest},
      {"a foreign club", "trigger_game_start", R"({"clubId":")" + malisClub + R"("})", ReplyCode::Forbidden},
      {"a club only asked to join", "trigger_game_start", R"({"clubId":")" + closedClub + R"("})", ReplyCode::Forbidden},
      {"an unknown club", "trigger_game_start", R"({"clubId":"nope"})", ReplyCode::Forbidden},
      {"a foreign marriage", "trigger_game_start", R"({"marryId":"marry-1"})", ReplyCode::Forbidden},
      {"a payload that is not an object", "trigger_game_start", "[]", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    // Niran belongs to neither of Mali's clubs and has no marriage, which is what makes those ids
    // foreign.
    const Reply reply = Call(niran, c.name, c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(c.code)) << c.what;
    // A refusal carries no data, not even an empty object.
    EXPECT_TRUE(reply.data.is_null()) << c.what;
  }
  EXPECT_EQ(Snapshot({mali.UserId, niran.UserId}), before);
}

TEST_F(AccountsTest, TheSampleWorldIsMadeOnceWithTwoFriendsAndTheirClub) {
  // Seeding runs twice on purpose: the second run has to recognise the first one's accounts and
  // club, or the counts below would double.
  SeedSampleWorld(*world);
  SeedSampleWorld(*world);
  const auto somchai = server.AdminFindUserByCustomId("sample-player-somchai");
  const auto malee = server.AdminFindUserByCustomId("sample-player-malee");
  ASSERT_TRUE(somchai && malee);
  EXPECT_EQ(server.AdminGetAccount(*somchai)->User.DisplayName, "Somchai");
  EXPECT_TRUE(PlayerRecords(server).Find(*malee).has_value()) << "the sample players are set up as new accounts";

  const gs::Session reader = SignIn("custom-reader");
  gs::GroupQuery query;
  // The percent sign is a wildcard, so the query finds groups whose name starts with the prefix.
  query.Name = "Club:%";
  const gs::GroupList clubs = server.ListGroups(reader, query);
  ASSERT_EQ(clubs.Groups.size(), 1u);
  // The member count in the metadata is a stored number, separate from the real member list. The
  // list is fetched below to show that the two agree.
  EXPECT_EQ(json::parse(clubs.Groups[0].Metadata).at("memberCount").as_int64(), 2);
  const gs::GroupUserList members = server.ListGroupUsers(reader, clubs.Groups[0].Id, std::nullopt, 10, "");
  EXPECT_EQ(members.GroupUsers.size(), 2u);
}

TEST_F(AccountsTest, TheSamplePlayersAreAMarriedCoupleWithTheirLooks) {
  SeedSampleWorld(*world);
  const auto somchai = server.AdminFindUserByCustomId("sample-player-somchai");
  const auto malee = server.AdminFindUserByCustomId("sample-player-malee");
  ASSERT_TRUE(somchai && malee);
  PlayerRecords records(server);
  const json::object his = records.Read(*somchai);
  const json::object hers = records.Read(*malee);
  // Copied into a string of its own because it serves twice more: as the value both records must
  // share and as the id of the couple's group.
  const std::string marryUid(his.at("marry").at("marryUid").as_string());
  EXPECT_EQ(hers.at("marry").at("marryUid").as_string(), marryUid);
  // The two records point at each other by account id, so a change to the marriage has to touch
  // both of them.
  EXPECT_EQ(his.at("marry").at("partnerUid").as_string(), *malee);
  EXPECT_EQ(hers.at("marry").at("partnerUid").as_string(), *somchai);
  EXPECT_EQ(his.at("avatar").at("info").at("gender").as_string(), "male");
  EXPECT_EQ(hers.at("avatar").at("appearances").at("hair").as_string(), "ahr20001__");

  // Other players read the looks, the names and the marriage from the accounts.
  const gs::Account account = *server.AdminGetAccount(*malee);
  EXPECT_EQ(account.User.DisplayName, "Malee");
  const json::value metadata = json::parse(account.User.Metadata);
  // The looks and the marriage exist twice, in the player record and in the account's metadata. A
  // change made to the record alone would leave other players reading the old values.
  EXPECT_EQ(metadata.at("avatar").at("info").at("gender").as_string(), "female");
  EXPECT_EQ(metadata.at("marry").at("marryUid").as_string(), marryUid);

  // The couple's group holds the two, and it is no club.
  const gs::Session reader = SignIn("custom-reader");
  // The marriage id is itself a group id, so the members of the marriage are listed like those of
  // a club.
  const gs::GroupUserList couple = server.ListGroupUsers(reader, marryUid, std::nullopt, 10, "");
  EXPECT_EQ(couple.GroupUsers.size(), 2u);
  gs::GroupQuery clubs;
  clubs.Name = "Club:%";
  // Still one: the couple's group must not carry the club prefix, or it would turn up in club
  // searches.
  EXPECT_EQ(server.ListGroups(reader, clubs).Groups.size(), 1u);
}

TEST_F(AccountsTest, FollowListsPageTheRelationBothWays) {
  const gs::Session third = SignIn("custom-third");
  // Mali follows Niran and then the third player, and the third follows Niran. The order of this
  // list is the order the pages below come in.
  SetFollowings(*world, mali.UserId, {niran.UserId, third.UserId});
  SetFollowings(*world, third.UserId, {niran.UserId});
  // Offset 1 skips Niran, so the page holds the third player alone while count still gives the
  // whole relation, 2.
  const Reply followings = Call(mali, "list_followings", R"({"offset":1,"limit":10,"sourceId":")" + mali.UserId + R"("})");
  ASSERT_TRUE(followings.ok) << followings.message;
  EXPECT_EQ(followings.data.at("count").as_int64(), 2);
  EXPECT_EQ(followings.data.at("followings"), (json::array{json::string(third.UserId)}));

  const Reply followers = Call(mali, "list_followers", R"({"offset":0,"limit":100,"destinationId":")" + niran.UserId + R"("})");
  ASSERT_TRUE(followers.ok) << followers.message;
  // Nobody stored this list directly: Niran's two followers follow from what Mali and the third
  // player were given above.
  EXPECT_EQ(followers.data.at("count").as_int64(), 2);
  // Offset and limit may be left out, and an account that follows nobody gets an empty list, not a
  // refusal.
  const Reply none = Call(niran, "list_followings", R"({"sourceId":")" + niran.UserId + R"("})");
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(none.data.at("followings").as_array().empty());

  // An account that does not exist is refused, unlike the existing account with an empty list just
  // above.
  for (const char* payload : {R"({"sourceId":""})", R"({"sourceId":"nobody"})", "[]"}) {
    EXPECT_FALSE(Call(mali, "list_followings", payload).ok) << payload;
  }
  EXPECT_FALSE(Call(mali, "list_followers", R"({"destinationId":"nobody"})").ok);
}

TEST_F(AccountsTest, ANameIsTakenOnlyWhenTheGamesRuleAcceptsItAndNoOtherAccountHoldsIt) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {
      {"Mali2026", true},
      {"abcd", false},        // four letters
      {"ab cde", false},      // a space
      {"มะลิมะลิ", false},      // letters outside a-z
      {"mali_1", false},      // an underscore
      {"Niran", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name Niran goes to Niran's own account and the others to Mali's, so by the end each
    // account holds one accepted name.
    const gs::Session& who = std::string(c.name) == "Niran" ? niran : mali;
    // Read afresh for each case: once Mali2026 is accepted, it is the name the later refusals must
    // leave in place.
    const std::string before = server.GetAccount(who).User.Username;
    gs::AccountUpdate update;
    update.Username = c.name;
    bool refused = false;
    // The update reports a refusal by throwing, so the exception is turned into a flag that can be
    // compared with the case.
    try {
      server.UpdateAccount(who, update);
    } catch (const std::exception&) {
      refused = true;
    }
    EXPECT_EQ(refused, !c.taken);
    EXPECT_EQ(server.GetAccount(who).User.Username, c.taken ? std::string(c.name) : before);
  }
  // A name another account holds stays with it.
  gs::AccountUpdate taken;
  taken.Username = "Mali2026";
  // The name itself is valid, as Mali's update showed. What refuses it here is that Mali's account
  // already holds it.
  EXPECT_ANY_THROW(server.UpdateAccount(niran, taken));
  EXPECT_EQ(server.GetAccount(niran).User.Username, "Niran");
  // Four letters are still too short, so five is the shortest user name.
  EXPECT_EQ(UsernameRefusal("abcd"), "Name has to be longer than 4 letters");
  // Five characters pass the length check, which leaves the exclamation mark as the reason.
  EXPECT_EQ(UsernameRefusal("abcd!"), "Name has to be a-z,0-9");
  // Length is counted in UTF-16 units and checked before the letters: three emoji of two units
  // make 6, so the answer is about the alphabet, not the length.
  EXPECT_EQ(UsernameRefusal("😀😀😀"), "Name has to be a-z,0-9") << "six UTF-16 units: long enough";
  EXPECT_EQ(UsernameRefusal("Abc12"), "");
}

TEST_F(AccountsTest, ACharacterIsNamedOnceByItsAccountUpdateAndAfterThatOnlyByTheRename) {
  // Reads the name as Niran through the procedure, so the checks cover what another player is
  // shown and not just the stored record.
  auto shown = [&](const gs::Session& who) {
    const Reply reply = Call(niran, "get_account", R"({"targetId":")" + who.UserId + R"("})");
    return std::string(reply.data.at("user").at("display_name").as_string());
  };
  // Character creation names the account: the user name and the display name become the name.
  gs::AccountUpdate naming;
  naming.Username = "Mali2026";
  naming.DisplayName = "Mali2026";
  server.UpdateAccount(mali, naming);
  EXPECT_EQ(shown(mali), "Mali2026");
  // The same naming again (a retried request) changes nothing and is not refused.
  EXPECT_NO_THROW(server.UpdateAccount(mali, naming));
  // The names are left unset in this update, which is different from setting them: an unset field
  // is no attempt to rename.
  gs::AccountUpdate other;
  other.AvatarUrl = "avatar://mali";
  EXPECT_NO_THROW(server.UpdateAccount(mali, other)) << "the other fields stay the player's";
  // ... with no control or text-direction character in what other players read of them.
  for (const std::string& text : {std::string("Bang\nkok"), std::string("\xE2\x80\xAE" "kokgnaB"),
                                  std::string("\xE2\x81\xA6" "x"), std::string("a\xC2\x85" "b")}) {
    // Location and language go in separate updates, so a refusal of one cannot hide that the other
    // was let through.
    gs::AccountUpdate location;
    location.Location = text;
    EXPECT_ANY_THROW(server.UpdateAccount(mali, location));
    gs::AccountUpdate language;
    language.LangTag = text;
    EXPECT_ANY_THROW(server.UpdateAccount(mali, language));
  }
  EXPECT_EQ(server.GetAccount(mali).User.Location, "");
  // The avatar address accepted earlier is still there, so the refused updates did not reset the
  // fields they left out.
  EXPECT_EQ(server.GetAccount(mali).User.AvatarUrl, "avatar://mali");

  // Once named, neither name changes by the account update, for nothing: that is the paid rename.
  for (const auto& [field, text] : {std::pair<const char*, std::string>{"display name", "Malee2027"},
                                    {"user name", "Malee2027"},
                                    {"an empty display name", ""}}) {
    // The cases try each name alone. The last one sets the display name to an empty text, which
    // counts as a change and not as a field left out.
    SCOPED_TRACE(field);
    gs::AccountUpdate update;
    (std::string(field) == "user name" ? update.Username : update.DisplayName) = text;
    EXPECT_ANY_THROW(server.UpdateAccount(mali, update));
    // Both names are compared after each try, since a refused update must not alter the one it did
    // not mention either.
    EXPECT_EQ(shown(mali), "Mali2026");
    EXPECT_EQ(server.GetAccount(mali).User.Username, "Mali2026");
  }

  // The first naming keeps the rename's rules: no text the name box would not take.
  std::string thai16;
  // Each of these letters takes three bytes, so the text is 16 characters but 48 bytes long. A
  // limit counted in bytes would refuse it.
  for (int i = 0; i < 16; ++i) thai16 += "\xE0\xB8\xA1";
  // The literal with the control character is split because a hex escape takes in all hex digits
  // that follow it, and the a of the next part would become one of them.
  const std::pair<const char*, std::string> refused[] = {
      {"a long text", std::string(100'000, 'a')},
      {"one letter past the bound", std::string(17, 'a')},
      {"a right-to-left override", "\xE2\x80\xAE" "Admin"},
      {"a control character", "Nir\x01" "an"},
      {"a space", "Niran Suk"},
      {"a prohibited word", "TheAdmin"},
      {"three letters", "Nir"},
  };
  for (const auto& [name, text] : refused) {
    SCOPED_TRACE(name);
    gs::AccountUpdate update;
    // The display name is set without a user name, so the refusal must come from the display
    // name's own rules.
    update.DisplayName = text;
    EXPECT_ANY_THROW(server.UpdateAccount(niran, update));
    // Niran has to stay unnamed after each case. Had one text been accepted, the later ones would
    // be refused merely because the account was already named.
    EXPECT_EQ(shown(niran), "");
  }
  gs::AccountUpdate thai;
  thai.DisplayName = thai16;
  // The user name's alphabet refused Thai letters above, but the display name takes them, and it
  // can be set without a user name.
  server.UpdateAccount(niran, thai);
  EXPECT_EQ(shown(niran), thai16) << "sixteen Thai characters: \"system_\" and the name fit a chat room";
}

TEST_F(AccountsTest, TheNameRulesBoundEveryNameAtSixteenCharacters) {
  EXPECT_EQ(NameRefusal("Kanokwan"), "");
  // The bound is inclusive: 16 characters pass and 17 do not.
  EXPECT_EQ(NameRefusal(std::string(16, 'k')), "");
  EXPECT_EQ(NameRefusal(std::string(17, 'k')), "The name is too long");
  // Three letters are too few here, while a user name needs five.
  EXPECT_EQ(NameRefusal("Kan"), "The name is too short");
  EXPECT_EQ(NameRefusal("Kanok wan"), "The name holds a character that is not allowed");
  EXPECT_EQ(NameRefusal("\xE2\x80\xAE" "Kanok"), "The name holds a character that is not allowed");
  // The prohibited word is found inside a longer name, not only when it is the whole name.
  EXPECT_EQ(NameRefusal("TheAdmin"), "The name holds a prohibited word");
  EXPECT_EQ(UsernameRefusal(std::string(16, 'k')), "");
  EXPECT_EQ(UsernameRefusal(std::string(17, 'k')), "Name has to be at most 16 letters");
  // "system_" and the longest name stay within the chat's 64-byte room names, Thai included.
  std::string thai;
  for (std::size_t i = 0; i < kNameLimit; ++i) thai += "\xE0\xB8\xA1";
  EXPECT_EQ(NameRefusal(thai), "");
  // The prefix takes 7 bytes and sixteen letters of three bytes take 48, together 55 of the 64.
  // Raising kNameLimit to 20 would give 67 and break the room names.
  EXPECT_LE(std::string("system_").size() + thai.size(), 64u);
}

}  // namespace
}  // namespace Lumaville::Server::test
