// The paid renames in the world: the player's display name and the club's name, paid by a held
// ticket or by the feature's cost, and every refusal taking nothing and renaming nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Runs paid renames through the world's procedures and checks both sides of the bargain: the name
// that results and what was paid for it. The Player helper builds an account with a chosen balance
// and ticket count, Ask sends the payload as JSON, and the readers fetch the name, wallet and
// tickets from the server afterwards. Refusals are judged by comparing a snapshot from before the
// call with one from after it.
constexpr const char* kTicket = "eis00002__";  // "rename-player"'s ticket in the feature costs

class RenameTest : public test::WorldFixture {
 protected:
  gs::Session Player(const std::string& customId, std::int64_t moon, std::int64_t tickets, bool lockedTicket = false) {
    const gs::Session session = SignIn("player-" + customId);
    world->SetUpAccount(session.UserId);
    gs::AccountUpdate update;
    update.DisplayName = "Somsri";
    // A fresh account still accepts its first display name this way; once it is named, another
    // name is refused, as a later test shows. Each call therefore needs a customId of its own.
    server.UpdateAccount(session, update);
    PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    // With no tickets the entry is left out altogether, not written with amount 0. The items
    // object must already exist, since as_object throws on anything else.
    if (tickets > 0) info["items"].as_object()[kTicket] = json::object{{"amount", tickets}, {"isLocked", lockedTicket}};
    records.Write(session.UserId, info);
    // The wallet is replaced as a whole, so the balance a case starts from is exactly its moon
    // value, whatever the account set-up granted.
    records.WriteWallet(session.UserId, json::object{{"currency01", 1000}, {"currency02", moon}});
    return session;
  }
  test::Reply Ask(const gs::Session& session, const std::string& name, json::object payload) {
    return Call(session, name, json::serialize(payload));
  }
  std::string DisplayName(const gs::Session& session) { return server.AdminGetAccount(session.UserId)->User.DisplayName; }
  std::int64_t Tickets(const gs::Session& session) {
    json::object info = PlayerInfo(session.UserId);
    // A missing entry counts as zero, so the result is the same whether a spent last ticket leaves
    // an entry of 0 or none.
    const json::value* item = info["items"].as_object().if_contains(kTicket);
    return item ? item->as_object().at("amount").as_int64() : 0;
  }
};

TEST_F(RenameTest, APlayerIsRenamedForATicketFirstElseForTheCost) {
  struct Case {
    const char* name;
    std::int64_t moon;
    std::int64_t tickets;
    std::int64_t moonAfter;
    std::int64_t ticketsAfter;
  };
  // A ticket is spent before moon: 500 moon and 2 tickets end as 500 and 1. Without a ticket the
  // price is 100 moon, so 500 becomes 400.
  const Case cases[] = {
      {"a ticket, no moon", 0, 1, 0, 0},
      {"a ticket and moon: the ticket", 500, 2, 500, 1},
      {"no ticket: the cost in moon", 500, 0, 400, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The running number gives each case a new account, since a renamed one would refuse the
    // helper's "Somsri".
    const gs::Session player = Player("p" + std::to_string(n++), c.moon, c.tickets);
    const test::Reply reply = Ask(player, "rename", {{"name", "Kanokwan"}});
    ASSERT_TRUE(reply.ok) << c.name << ": " << reply.message;
    EXPECT_EQ(DisplayName(player), "Kanokwan") << c.name;
    EXPECT_EQ(Wallet(player.UserId)["currency02"].as_int64(), c.moonAfter) << c.name;
    EXPECT_EQ(Tickets(player), c.ticketsAfter) << c.name;
    // The answer carries the record and the reward set the client merges.
    const json::object& data = reply.data.as_object();
    EXPECT_TRUE(data.at("playerInfo").is_object()) << c.name;
    EXPECT_EQ(data.at("rewardSet").at("updatedWallet").at("currency02").as_int64(), c.moonAfter) << c.name;
    // Items are checked only where a ticket was spent. Using the last one must still list it, with
    // amount 0, so that the client can lower its own count.
    if (c.tickets > 0) {
      EXPECT_EQ(data.at("rewardSet").at("finalItems").at(kTicket).at("amount").as_int64(), c.ticketsAfter) << c.name;
    }
  }
}

TEST_F(RenameTest, ARefusedPlayerRenameTakesNothingAndRenamesNothing) {
  struct Case {
    const char* name;
    std::string newName;
    std::int64_t moon;
    std::int64_t tickets;
    bool locked;
    ReplyCode code;
  };
  // The refused names come with an unlocked ticket and 500 moon, so payment cannot be the cause.
  // The 99 moon is one short of the price of 100. With a locked ticket the 500 moon would cover
  // the price, yet the rename is refused and does not fall back to moon.
  const Case cases[] = {
      {"three characters", "Kan", 500, 1, false, ReplyCode::BadRequest},
      {"a space", "Kan wan", 500, 1, false, ReplyCode::BadRequest},
      {"a sign", "Kanok!", 500, 1, false, ReplyCode::BadRequest},
      {"a prohibited word", "TheAdmin", 500, 1, false, ReplyCode::BadRequest},
      {"one character past sixteen", "Kanokwanchaiwongs", 500, 1, false, ReplyCode::BadRequest},
      {"a name of 100,000 characters", std::string(100'000, 'k'), 500, 1, false, ReplyCode::BadRequest},
      {"a right-to-left override", "\u202eKanokwan", 500, 1, false, ReplyCode::BadRequest},
      {"the current name", "Somsri", 500, 1, false, ReplyCode::BadRequest},
      {"too little moon, no ticket", "Kanokwan", 99, 0, false, ReplyCode::NotEnough},
      {"a locked ticket blocks even with moon", "Kanokwan", 500, 1, true, ReplyCode::Forbidden},
  };
  int n = 0;
  for (const Case& c : cases) {
    const gs::Session player = Player("r" + std::to_string(n++), c.moon, c.tickets, c.locked);
    const std::string before = Snapshot({player.UserId});
    const test::Reply reply = Ask(player, "rename", {{"name", c.newName}});
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name << ": " << reply.message;
    EXPECT_EQ(Snapshot({player.UserId}), before) << c.name;
    // The name is read from the account itself, as a check separate from the snapshot.
    EXPECT_EQ(DisplayName(player), "Somsri") << c.name;
  }
  // Thai letters count as characters, sixteen at most as the Latin ones.
  const gs::Session thai = Player("thai", 500, 0);
  EXPECT_TRUE(Ask(thai, "rename", {{"name", "\u0e01\u0e19\u0e01\u0e27"}}).ok);
  std::string thai16;
  // Each of these letters takes three bytes in UTF-8, so the name is 48 bytes long but 16
  // characters; a limit counted in bytes would wrongly refuse it.
  for (int i = 0; i < 16; ++i) thai16 += "\u0e01";
  const gs::Session longest = Player("longest", 500, 0);
  EXPECT_TRUE(Ask(longest, "rename", {{"name", thai16}}).ok);
  EXPECT_EQ(DisplayName(longest), thai16);
  // The first rename left 400 moon, enough for another, so the seventeenth character is what gets
  // this one refused.
  EXPECT_FALSE(Ask(longest, "rename", {{"name", thai16 + "\u0e01"}}).ok);
}

TEST_F(RenameTest, TheRenameIsTheOnlyWayToANewDisplayNameOnceTheCharacterIsNamed) {
  const gs::Session player = Player("named", 500, 0);
  // The account update the client names a new character with no longer renames it, for nothing.
  gs::AccountUpdate update;
  update.DisplayName = "Kanokwan";
  // The direct update costs nothing, so accepting it would let a player get around the price.
  EXPECT_ANY_THROW(server.UpdateAccount(player, update));
  EXPECT_EQ(DisplayName(player), "Somsri");
  EXPECT_EQ(Wallet(player.UserId)["currency02"].as_int64(), 500);
  // The paid rename does it, for its price.
  const test::Reply reply = Ask(player, "rename", {{"name", "Kanokwan"}});
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(DisplayName(player), "Kanokwan");
  EXPECT_EQ(Wallet(player.UserId)["currency02"].as_int64(), 400);
  // The client's own update naming the same name again is accepted (nothing changes).
  EXPECT_NO_THROW(server.UpdateAccount(player, update));
}

TEST_F(RenameTest, AClubIsRenamedByItsLeaderToAFreeName) {
  const gs::Session head = Player("head", 5000, 0);
  const gs::Session member = Player("member", 5000, 0);
  const gs::Session other = Player("other", 5000, 0);
  // Returns the new club's id, or an empty string after a refusal. It uses EXPECT because a fatal
  // ASSERT cannot stand in a lambda that returns a value.
  auto create = [&](const gs::Session& leader, const char* name) {
    const test::Reply reply = Ask(leader, "club_create", {{"name", name}, {"description", ""}});
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok ? std::string(reply.data.as_object().at("groupId").as_string()) : std::string();
  };
  const std::string lotus = create(head, "Lotus");
  create(other, "Orchid");
  // Membership takes two steps, the request and the leader's approval; both must succeed, or the
  // first refusal below would test an outsider instead of a member.
  ASSERT_TRUE(Ask(member, "club_request", {{"groupId", lotus}}).ok);
  ASSERT_TRUE(Ask(head, "club_approve", {{"groupId", lotus}, {"approveIds", json::array{member.UserId}}}).ok);

  struct Refused {
    const char* name;
    const gs::Session* caller;
    const char* newName;
    ReplyCode code;
  };
  // Each case breaks one rule. "Orchid" is taken because the other leader's club was created
  // above, "Bua" has three characters and "JasmineGardenClub" has seventeen.
  const Refused refusals[] = {
      {"a member without the right", &member, "Jasmine", ReplyCode::Forbidden},
      {"another club's name", &head, "Orchid", ReplyCode::AlreadyDone},
      {"the current name", &head, "Lotus", ReplyCode::BadRequest},
      {"a short name", &head, "Bua", ReplyCode::BadRequest},
      {"a name past sixteen", &head, "JasmineGardenClub", ReplyCode::BadRequest},
      {"another's club", &other, "Jasmine", ReplyCode::Forbidden},
  };
  for (const Refused& r : refusals) {
    const std::string before = Snapshot({head.UserId, member.UserId, other.UserId});
    const test::Reply reply = Ask(*r.caller, "club_rename", {{"name", r.newName}, {"groupId", lotus}});
    EXPECT_FALSE(reply.ok) << r.name;
    EXPECT_EQ(reply.code, static_cast<int>(r.code)) << r.name << ": " << reply.message;
    EXPECT_EQ(Snapshot({head.UserId, member.UserId, other.UserId}), before) << r.name;
  }
  // Read only now, after the club was paid for and the refusals ran, so the difference below is
  // the rename's price of 300 alone.
  const std::int64_t moon = Wallet(head.UserId)["currency02"].as_int64();
  const test::Reply renamed = Ask(head, "club_rename", {{"name", "Jasmine"}, {"groupId", lotus}});
  ASSERT_TRUE(renamed.ok) << renamed.message;
  EXPECT_EQ(Wallet(head.UserId)["currency02"].as_int64(), moon - 300);
  // The name is kept in two places, plain in the club's metadata and with the "Club:" mark on the
  // group, and a rename has to change both.
  EXPECT_EQ(StoredObject(server, "ClubMetadata", lotus + ":ClubInfo", "")["name"].as_string(), "Jasmine");
  // Stays false if the group is not listed as well as if it has another name, so either failure is
  // caught.
  bool found = false;
  for (const gs::UserGroup& entry : server.AdminListUserGroups(head.UserId).UserGroups) {
    if (entry.Group.Id == lotus) found = entry.Group.Name == "Club:Jasmine";
  }
  EXPECT_TRUE(found) << "the club's group carries the new name";
  EXPECT_TRUE(renamed.data.as_object().at("playerInfo").is_object());
}

}  // namespace
}  // namespace Lumaville::Server
