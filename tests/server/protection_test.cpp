// The house protection service against the world: a week of protection bought for a floor of the
// own room or the marital house, extended from the current end while it runs; every refusal leaves
// the floors and the wallet as they were.
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/procedures/room_documents.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// The fixture writes the starting state straight into the world: licences, two floors of alice's
// room, a marital house keyed by the couple's group id, and a club. The tests then buy through
// Call with "area_purchase_protect" and compare the reply with the stored floors and the wallet.
// They share the fixture's clock and sign alice in again after moving it. The table of refusals
// compares State() from before and after each call, and its rows share one world, so what a row
// changes stays for the next unless the loop puts it back.
constexpr const char* kLicence = "eis00096__";
constexpr std::int64_t kWeek = 604'800;

// The floor carries no "protectedEndAt", so a first purchase has no earlier end to build on and
// counts from the clock.
json::object Floor(const std::string& zoneId) {
  return json::object{{"areaId", zoneId}, {"wallId", "fiw00001__"}, {"floorId", "fif00001__"},
                      {"isProtected", false}, {"furnitures", json::array()}};
}

class ProtectionProcedure : public WorldFixture {
 public:  // the table of refusals sets the fixture up through its rows
  // Alice and carol get a licence, bob none. Carol's matters in the refusals: as she holds one,
  // her rows test whose house it is and not a missing licence.
  ProtectionProcedure() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")), carol(SignIn("carol-0000001")) {
    Give(alice, kLicence, 1);
    Give(carol, kLicence, 1);
    WriteFloors("Metadata", "MyroomAreas", alice.UserId,
                json::object{{"zone_myroom01", Floor("zone_myroom01")}, {"zone_myroom02", Floor("zone_myroom02")}});
    // The group's id is part of the key of the marital floors, so the group has to exist before
    // they are written. Those floors have an empty owner, while the room's floors belong to alice.
    couple = WorldGroup(server, kCoupleKind, alice.UserId, "Couple:Alice and Bob", {bob.UserId}, false).Id;
    WriteFloors("MarryMetadata", couple + ":MarryArea", "", json::object{{"zone_coupleroom01", Floor("zone_coupleroom01")}});
    club = WorldGroup(server, kClubKind, alice.UserId, "Club:Harbour").Id;
  }

  // Sets the amount and does not add to it, so an amount of 0 takes the item away.
  void Give(const gs::Session& player, const std::string& itemId, std::int64_t amount) {
    json::object info = PlayerInfo(player.UserId);
    ObjectMember(ObjectMember(info, "items"), itemId)["amount"] = amount;
    PlayerRecords(server).Write(player.UserId, info);
  }
  void SetWallet(const gs::Session& player, std::int64_t currency01, std::int64_t currency02) {
    json::object wallet = Wallet(player.UserId);
    wallet["currency01"] = currency01;
    wallet["currency02"] = currency02;
    PlayerRecords(server).WriteWallet(player.UserId, wallet);
  }
  void WriteFloors(const std::string& collection, const std::string& key, const std::string& owner, const json::object& floors) {
    Lumaville::Server::WritePublicDocument(server, {collection, key, owner}, floors);
  }
  // A document that is not stored comes back as an empty object. State() can therefore serialise
  // it, while RoomFloor() throws on the missing zone.
  json::object Floors(const std::string& collection, const std::string& key, const std::string& owner) {
    const auto objects = server.AdminReadStorage({gs::StorageObjectId{collection, key, owner, ""}});
    return objects.empty() ? json::object() : json::parse(objects.front().Value).as_object();
  }
  // Returns a copy, because the document it is taken from is a temporary that ends with this call.
  json::object RoomFloor(const std::string& zoneId) { return Floors("Metadata", "MyroomAreas", alice.UserId).at(zoneId).as_object(); }
  static std::string Payload(const std::string& roomId, const std::string& zoneId) {
    return json::serialize(json::object{{"roomId", roomId}, {"zoneId", zoneId}});
  }
  // Joins the players' records and both floor documents into one text, so a single comparison
  // notices a change to any of them.
  std::string State() {
    return Snapshot({alice.UserId, bob.UserId, carol.UserId}) + json::serialize(Floors("Metadata", "MyroomAreas", alice.UserId)) +
           json::serialize(Floors("MarryMetadata", couple + ":MarryArea", ""));
  }

  // Lets the lambdas of the refusal table reach the server through a plain ProtectionProcedure
  // reference.
  gs::LocalServer& World() { return server; }

  gs::Session alice;
  gs::Session bob;
  gs::Session carol;
  std::string couple;
  std::string club;
};

TEST_F(ProtectionProcedure, AWeekOfProtectionIsBoughtAndExtendedFromTheCurrentEnd) {
  const std::int64_t before = IntMember(Wallet(alice.UserId), "currency01");
  const Reply first = Call(alice, "area_purchase_protect", Payload(alice.UserId, "zone_myroom02"));
  ASSERT_TRUE(first.ok) << first.message;
  const json::object& area = first.data.at("areaInfo").as_object();
  EXPECT_EQ(area.at("areaId").as_string(), "zone_myroom02");
  EXPECT_TRUE(area.at("isProtected").as_bool());
  EXPECT_EQ(ParseTime(area, "protectedEndAt"), kNoon + kWeek);
  EXPECT_EQ(ParseTime(RoomFloor("zone_myroom02"), "protectedEndAt"), kNoon + kWeek) << "the stored floor carries the end";
  EXPECT_FALSE(RoomFloor("zone_myroom01").at("isProtected").as_bool()) << "only the bought floor";
  const json::object& rewardSet = first.data.at("rewardSet").as_object();
  // The change set holds the signed difference, -300, while the updated wallet holds the resulting
  // balance.
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency01"), -300);
  EXPECT_EQ(IntMember(rewardSet.at("updatedWallet").as_object(), "currency01"), before - 300);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), before - 300);
  EXPECT_TRUE(first.data.at("playerInfo").is_object());

  // Bought again a day later, while it still runs: the week is added to the current end.
  clock += 86'400;
  alice = SignIn("alice-000001");  // a new session on the later day
  const Reply second = Call(alice, "area_purchase_protect", Payload(alice.UserId, "zone_myroom02"));
  ASSERT_TRUE(second.ok) << second.message;
  // The first end was 604,800 seconds after noon and the clock stands at 86,400. Adding to the end
  // gives 1,209,600; counting from now would give only 691,200.
  EXPECT_EQ(ParseTime(second.data.at("areaInfo").as_object(), "protectedEndAt"), kNoon + 2 * kWeek);

  // Bought after it ended: a week from now.
  clock = kNoon + 3 * kWeek;
  alice = SignIn("alice-000001");
  // The single licence from the constructor serves all three purchases, so a purchase requires it
  // without using it up.
  const Reply third = Call(alice, "area_purchase_protect", Payload(alice.UserId, "zone_myroom02"));
  ASSERT_TRUE(third.ok) << third.message;
  // Protection ended two weeks after noon and the clock is at three, so the new end is at four
  // weeks. Adding to the old end would give three, which is already now.
  EXPECT_EQ(ParseTime(third.data.at("areaInfo").as_object(), "protectedEndAt"), clock + kWeek);
}

TEST_F(ProtectionProcedure, EitherOfTheCoupleProtectsTheMaritalHouseAtItsOwnPrice) {
  Give(bob, kLicence, 2);
  const std::int64_t before = IntMember(Wallet(bob.UserId), "currency02");
  // The room id of a marital house is the couple's group id. Bob is a member of that group but not
  // the player it was created for.
  const Reply reply = Call(bob, "area_purchase_protect", Payload(couple, "zone_coupleroom01"));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(IntMember(Wallet(bob.UserId), "currency02"), before - 10);
  const json::object stored = Floors("MarryMetadata", couple + ":MarryArea", "").at("zone_coupleroom01").as_object();
  EXPECT_EQ(ParseTime(stored, "protectedEndAt"), kNoon + kWeek);
}

TEST_F(ProtectionProcedure, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Left empty when the row needs no preparation.
    std::function<void(ProtectionProcedure&)> setUp;
    std::function<std::string(ProtectionProcedure&)> payload;
    // A pointer to the fixture's member and not a session, so the table can name the caller
    // without copying it.
    const gs::Session ProtectionProcedure::*caller;
    ReplyCode code;
  };
  const std::vector<Case> cases = {
      {"another player's room", {}, [](auto& t) { return Payload(t.alice.UserId, "zone_myroom01"); },
       &ProtectionProcedure::carol, ReplyCode::Forbidden},
      {"a marital house of another couple", {}, [](auto& t) { return Payload(t.couple, "zone_coupleroom01"); },
       &ProtectionProcedure::carol, ReplyCode::Forbidden},
      {"a club is no house", {}, [](auto& t) { return Payload(t.club, "zone_myclub01"); },
       &ProtectionProcedure::alice, ReplyCode::Forbidden},
      {"a floor that is not stored", {}, [](auto& t) { return Payload(t.alice.UserId, "zone_myroom03"); },
       &ProtectionProcedure::alice, ReplyCode::NotFound},
      {"without the licence", [](auto& t) { t.Give(t.alice, kLicence, 0); },
       [](auto& t) { return Payload(t.alice.UserId, "zone_myroom01"); }, &ProtectionProcedure::alice, ReplyCode::Forbidden},
      {"too little money", [](auto& t) { t.SetWallet(t.alice, 299, 0); },
       [](auto& t) { return Payload(t.alice.UserId, "zone_myroom01"); }, &ProtectionProcedure::alice, ReplyCode::NotEnough},
      {"a floor without a price",
       [](auto& t) {
         // Nothing puts this price back, so a row added after this one would find no price for a
         // room floor. The row that follows fails on its payload and does not need it.
         json::object costs = SystemObject(t.World(), "Static", "TicketFeatures");
         costs.at("features").as_object().erase("protect-myroom");
         std::vector<gs::StorageObjectWrite> writes(1);
         writes[0].Collection = "Static";
         writes[0].Key = "TicketFeatures";
         // The whole document is written back, so the prices of the other features stay.
         writes[0].Value = json::serialize(costs);
         writes[0].PermissionRead = gs::kStoragePublicRead;
         writes[0].PermissionWrite = gs::kStorageNoWrite;
         t.World().AdminWriteStorage("", writes);
       },
       [](auto& t) { return Payload(t.alice.UserId, "zone_myroom01"); }, &ProtectionProcedure::alice, ReplyCode::NotFound},
      {"no zone", {}, [](auto& t) { return json::serialize(json::object{{"roomId", t.alice.UserId}}); },
       &ProtectionProcedure::alice, ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setUp) c.setUp(*this);
    // Taken after the row's own preparation, otherwise a wallet set to 299 would itself count as a
    // change.
    const std::string before = State();
    const Reply reply = Call(this->*c.caller, "area_purchase_protect", c.payload(*this));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(c.code)) << reply.message;
    EXPECT_EQ(State(), before);
    // Back to a buyer who could pay, for the next row.
    Give(alice, kLicence, 1);
    // Covers both prices, 300 of currency01 and 10 of currency02, so a wallet emptied by one row
    // cannot decide the next.
    SetWallet(alice, 1000, 20);
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
