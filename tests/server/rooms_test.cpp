// The room layout saves against the world: an own room, a club floor, a marital house and a system
// area, each accepted from whom may save it and read back from the world's storage; the pieces a
// room gains taken from the owner's bag (or the club's warehouse) and the ones it loses given back;
// the caps; the stored protection kept; the build-mode shop's purchase with its layout; every
// refusal leaves the layout, the bag and the wallet as they were.
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/room_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Furniture the build-mode shop sells at 500 apiece. The purchase test relies on that price, so a
// different id here changes its arithmetic too.
constexpr const char* kTable = "fit00001__";
// The filler for the piece caps. It is stocked generously wherever it is used, so that the count
// and not the stock decides the outcome.
constexpr const char* kSeat = "fis00001__";
constexpr const char* kSkyWallpaper = "fiw00002_a3c4f3_";

// The id names the placed instance and the itemId the kind of furniture, so two tables need two
// ids but draw on one bag entry. The position has only x and y; the client's own record also
// writes a magnitude, which the round-trip test covers.
json::object Piece(const std::string& id, const std::string& itemId, int x = 5, int y = 5) {
  return json::object{{"id", id}, {"itemId", itemId}, {"position", json::object{{"x", x}, {"y", y}}},
                      {"rotation", 0}, {"height", 0}};
}

// A room layout as the client sends it: the default room's components and spawn point, then the pieces.
json::object Layout(const std::string& zoneId, const std::vector<json::object>& pieces, bool withSpawn = true) {
  // The list keeps a fixed order, spawn point first and then the pieces as given, so with a spawn
  // point furnitures[1] is the first real piece. The wrong-kind test edits that index.
  json::array list;
  // The spawn point counts as a piece, so a stored layout is one longer than the pieces passed in:
  // two tables give a size of 3. It needs no stock, as a club whose warehouse holds only tables
  // can still save it.
  if (withSpawn) list.push_back(Piece("spawn-0001", "foe00001__", 22, 0));
  for (const json::object& piece : pieces) list.push_back(piece);
  return json::object{{"areaId", zoneId},       {"backgroundId", "fob00001__"}, {"walkingAreaId", "fow00001__"},
                      {"wallId", "fiw00001__"}, {"floorId", "fif00001__"},      {"isProtected", false},
                      {"furnitures", std::move(list)}};
}

// Ids are unique and cells fill rows of 24: piece 25 lands on x 1, y 1. Piece 22 shares the spawn
// point's cell (22, 0), and the 299-piece save is still accepted, so sharing a cell is not what
// gets a layout refused.
std::vector<json::object> Pieces(const std::string& itemId, int count) {
  std::vector<json::object> pieces;
  for (int i = 0; i < count; ++i) pieces.push_back(Piece("piece-" + std::to_string(i), itemId, i % 24, i / 24));
  return pieces;
}

// Two signed-in players and the helpers around them. Setup writes straight to the world's records
// and groups, the saves themselves go through Call, and the results are read back from storage, so
// a reply that merely claims success is not enough to pass.
class RoomProcedures : public WorldFixture {
 protected:
  // The base fixture is built first, so the server exists before either player signs in. When a
  // test body starts, alice's own room is already the one SetUpRoom describes.
  RoomProcedures() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")) {}

  // A read, change and write of the whole player record that bypasses the procedures. The change
  // receives the record by reference and edits it in place; nothing is stored until it returns.
  template <class Change>
  void EditRecord(const gs::Session& player, Change change) {
    json::object info = PlayerInfo(player.UserId);
    change(info);
    PlayerRecords(server).Write(player.UserId, info);
  }
  // Sets the amount and does not add to it: giving 2 to a player who holds 1 leaves 2.
  void Give(const gs::Session& player, const std::string& itemId, std::int64_t amount) {
    EditRecord(player, [&](json::object& info) { ObjectMember(ObjectMember(info, "items"), itemId)["amount"] = amount; });
  }
  // Returns 0 alike for a record without items, an item never held and an entry whose amount has
  // fallen to 0. Tests that need to see the zeroed entry itself look in the reply.
  std::int64_t Held(const gs::Session& player, const std::string& itemId) {
    const json::object info = PlayerInfo(player.UserId);
    const json::value* items = info.if_contains("items");
    const json::value* item = items ? items->as_object().if_contains(itemId) : nullptr;
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  // The rank lives in the player record, not in the session, so a session opened earlier gains the
  // right on its next call. The system-area test relies on this when it repeats one payload before
  // and after.
  void MakeGameMaster(const gs::Session& player) {
    EditRecord(player, [](json::object& info) { info["isGameMaster"] = true; });
  }
  // The stored document (zone id -> layout) as a client reads it; empty when there is none.
  json::object Stored(const std::string& collection, const std::string& key, const std::string& ownerId) {
    // The read goes through bob's ordinary session, not an admin call, so each check on alice's
    // room also proves that another player can read it. An empty ownerId addresses documents that
    // belong to no player, such as club, couple and system layouts.
    const std::vector<gs::StorageObject> objects = server.ReadStorageObjects(bob, {gs::StorageObjectId{collection, key, ownerId, ""}});
    return objects.empty() ? json::object() : json::parse(objects.front().Value).as_object();
  }
  json::object StoredRoom(const gs::Session& owner) { return Stored("Metadata", "MyroomAreas", owner.UserId); }
  // The own room an account's set-up writes: the default room, its spawn point and two plots.
  static json::object SetUpRoom() {
    // The expected document is compared with ==, which ignores the order of object members but not
    // that of array elements. The spawn point therefore has to come first here, followed by the
    // plots.
    json::array pieces{json::object{{"id", "00000000-0000-0000-0000-000000000001"}, {"itemId", "foe00001__"},
                                    {"position", json::object{{"x", 22}, {"y", 0}}}, {"rotation", 0}, {"height", 0}}};
    // The plots stand at (8, 12) and (10, 12), in the order of kOwnRoomPlots; swapping them would
    // break the comparison.
    for (const auto& [id, x] : {std::pair{kOwnRoomPlots[0], 8}, std::pair{kOwnRoomPlots[1], 10}}) {
      pieces.push_back(json::object{{"id", id}, {"itemId", "fip00002__"}, {"position", json::object{{"x", x}, {"y", 12}}},
                                    {"rotation", 0}, {"height", 0}});
    }
    return json::object{{"zone_myroom01", json::object{{"areaId", "zone_myroom01"}, {"backgroundId", "fob00001__"},
                                                      {"walkingAreaId", "fow00001__"}, {"wallId", "fiw00001__"},
                                                      {"floorId", "fif00001__"}, {"isProtected", false},
                                                      {"furnitures", std::move(pieces)}}}};
  }
  // The roomId is the user id of the room's owner, which may differ from the caller. That is how
  // the tests aim a save at somebody else's room.
  static std::string RoomPayload(const json::object& layout, const std::string& roomId) {
    return json::serialize(json::object{{"areaInfo", layout}, {"roomId", roomId}});
  }
  // Serves the club and the marital house alike, since both procedures take the target as a
  // groupId. Only the procedure called tells the two apart.
  static std::string GroupPayload(const json::object& layout, const std::string& groupId) {
    return json::serialize(json::object{{"areaInfo", layout}, {"groupId", groupId}});
  }
  // Taken before and after a refused call and compared as text. It covers both players whoever
  // owns the room, so a charge made to the wrong one would show as well.
  std::string RoomState(const gs::Session& owner) {
    return Snapshot({alice.UserId, bob.UserId}) + json::serialize(StoredRoom(owner));
  }
  // A club led by alice, bob a plain member, its warehouse holding the given pieces.
  std::string MakeClub(const json::object& warehouse) {
    const gs::Group club = WorldGroup(server, kClubKind, alice.UserId, "Club:Harbour", {bob.UserId});
    // The warehouse is the "items" object inside the group's metadata, in the same shape as a
    // player's bag: item id, then an object with its amount. Writing the metadata here stocks the
    // club without going through any procedure.
    server.AdminSetGroupMetadata(club.Id, json::serialize(json::object{{"clubLevel", 1}, {"items", warehouse}}));
    return club.Id;
  }
  // Reads the metadata afresh through alice's own group list, so it finds only clubs she belongs
  // to. An unknown id gives an empty object, on which a later at("items") throws and fails the
  // test.
  json::object ClubSummary(const std::string& groupId) {
    for (const gs::UserGroup& entry : server.ListUserGroups(alice, alice.UserId, std::nullopt, 100, "").UserGroups) {
      if (entry.Group.Id == groupId) return json::parse(entry.Group.Metadata).as_object();
    }
    return {};
  }
  // Alice is the one who founds the couple and bob the other partner. The house test saves as bob,
  // which shows the right is not the founder's alone.
  std::string MakeCouple() {
    const gs::Group couple = WorldGroup(server, kCoupleKind, alice.UserId, "Couple:Alice and Bob", {bob.UserId}, false);
    return couple.Id;
  }

  // Members are initialised in the order declared here, whatever the constructor's list says, so
  // alice signs in before bob.
  gs::Session alice;
  gs::Session bob;
};

TEST_F(RoomProcedures, AnOwnRoomSaveTakesTheNewPiecesFromTheBagAndIsReadBackByVisitors) {
  Give(alice, kTable, 2);
  const Reply reply = Call(alice, "set_my_room_area",
                           RoomPayload(Layout("zone_myroom01", {Piece("t-1", kTable), Piece("t-2", kTable, 7, 7)}), alice.UserId));
  // An ASSERT and not an EXPECT, because the lines below reach into reply.data, which a refused
  // call need not fill.
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Held(alice, kTable), 0);
  const json::object& data = reply.data.as_object();
  // Three pieces: the spawn point and two tables. The set-up room's two plots were not sent and
  // are gone, so a save replaces the floor's list instead of merging into it.
  EXPECT_EQ(data.at("areaInfo").at("furnitures").as_array().size(), 3u);
  // finalItems holds the amount left after the save, here 2 - 2 = 0, not the change. The purchase
  // reply's walletChangeSet, by contrast, holds a difference.
  EXPECT_EQ(data.at("rewardSet").at("finalItems").at(kTable).at("amount").as_int64(), 0);
  EXPECT_EQ(data.at("playerInfo").at("items").at(kTable).at("amount").as_int64(), 0);

  const json::object stored = StoredRoom(alice);
  ASSERT_TRUE(stored.contains("zone_myroom01"));
  EXPECT_EQ(stored.at("zone_myroom01").at("furnitures").as_array().size(), 3u);

  // A second save that drops one table gives it back; the second floor is a separate entry.
  const Reply second = Call(alice, "set_my_room_area", RoomPayload(Layout("zone_myroom01", {Piece("t-1", kTable)}), alice.UserId));
  ASSERT_TRUE(second.ok) << second.message;
  // Only the difference between the stored and the sent layout moves: two tables stored, one sent,
  // so the bag goes from 0 to 1. Charging the whole layout again would have refused this save, as
  // the bag was empty.
  EXPECT_EQ(Held(alice, kTable), 1);
  // The first save of this floor carries the default wallpaper, floor and spawn point, none of
  // which alice was given, and is accepted all the same.
  const Reply upstairs = Call(alice, "set_my_room_area", RoomPayload(Layout("zone_myroom02", {}), alice.UserId));
  ASSERT_TRUE(upstairs.ok) << upstairs.message;
  EXPECT_EQ(StoredRoom(alice).size(), 2u) << "one entry per floor";
}

TEST_F(RoomProcedures, SwappingTheWallpaperTakesTheNewOneAndGivesTheOldBack) {
  Give(alice, kSkyWallpaper, 1);
  json::object layout = Layout("zone_myroom01", {});
  // Room components such as the wallpaper are paid for from the bag just like furniture, although
  // they sit in a member of their own and not in the furnitures list.
  layout["wallId"] = kSkyWallpaper;
  const Reply reply = Call(alice, "set_my_room_area", RoomPayload(layout, alice.UserId));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Held(alice, kSkyWallpaper), 0);
  // Alice was never given this item; the 1 comes solely from taking the default off the wall.
  EXPECT_EQ(Held(alice, "fiw00001__"), 1) << "the default wallpaper goes to the bag";
}

TEST_F(RoomProcedures, ASaveKeepsTheStoredProtectionWhateverThePayloadSays) {
  // The stored side of the conflict: protected, with an end time. The payload below claims the
  // opposite on both members, so whichever side wins is plain to see.
  json::object paid = Layout("zone_myroom01", {});
  paid["isProtected"] = true;
  paid["protectedEndAt"] = "2027-01-03T12:00:00+07:00";
  // The world's own write of a paid protection.
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = "Metadata";
  writes[0].Key = "MyroomAreas";
  // The write replaces the whole document, so the room from the account's set-up is gone and this
  // floor is the only entry.
  writes[0].Value = json::serialize(json::object{{"zone_myroom01", paid}});
  // Public read is needed by the test itself, since Stored reads through bob's session. Denying
  // writes keeps clients from changing the document except through the procedures.
  writes[0].PermissionRead = gs::kStoragePublicRead;
  writes[0].PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage(alice.UserId, writes);

  json::object sent = Layout("zone_myroom01", {});
  sent["isProtected"] = false;
  sent["protectedEndAt"] = "0001-01-01T00:00:00+00:00";
  const Reply reply = Call(alice, "set_my_room_area", RoomPayload(sent, alice.UserId));
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::object stored = StoredRoom(alice).at("zone_myroom01").as_object();
  EXPECT_TRUE(stored.at("isProtected").as_bool());
  // The end time is compared as text, offset included, so a save has to carry the stored string
  // over unchanged; rewriting it as the same instant in another zone would fail.
  EXPECT_EQ(stored.at("protectedEndAt").as_string(), "2027-01-03T12:00:00+07:00");
  // The reply has to show the stored protection as well, or the client would go on displaying the
  // values it sent.
  EXPECT_TRUE(reply.data.at("areaInfo").at("isProtected").as_bool());
}

TEST_F(RoomProcedures, OwnRoomSavesTheRulesRefuseChangeNothing) {
  Give(alice, kTable, 1);
  // A hundred seats cover the over-the-cap layout in full, which leaves the count of 101 as its
  // only ground for refusal.
  Give(alice, kSeat, 100);
  std::vector<json::object> tooMany = Pieces(kSeat, 100);  // with the spawn point: 101 pieces
  json::object noZone = Layout("", {});
  // The caller is a pointer because one case is sent by bob; both sessions are fixture members and
  // outlive the table.
  struct Case {
    const char* name;
    const gs::Session* caller;
    std::string payload;
    ReplyCode code;
  };
  // The codes split in two. Forbidden answers a readable layout that breaks a rule on ownership,
  // stock or count; BadRequest answers a payload that does not describe a furniture layout for a
  // zone.
  const Case refusals[] = {
      {"a piece the owner lacks", &alice, RoomPayload(Layout("zone_myroom01", {Piece("t-1", kTable), Piece("t-2", kTable)}), alice.UserId),
       ReplyCode::Forbidden},
      {"over the cap", &alice, RoomPayload(Layout("zone_myroom01", tooMany), alice.UserId), ReplyCode::Forbidden},
      {"another player's room", &bob, RoomPayload(Layout("zone_myroom01", {}), alice.UserId), ReplyCode::Forbidden},
      {"an item that is no furniture", &alice, RoomPayload(Layout("zone_myroom01", {Piece("c-1", "con00001__")}), alice.UserId),
       ReplyCode::BadRequest},
      {"no zone", &alice, RoomPayload(noZone, alice.UserId), ReplyCode::BadRequest},
      {"no layout", &alice, json::serialize(json::object{{"roomId", alice.UserId}}), ReplyCode::BadRequest},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a refusal that did change something is reported under its own
    // name and does not spoil the cases after it.
    const std::string before = RoomState(alice);
    const Reply reply = Call(*c.caller, "set_my_room_area", c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << reply.message;
    EXPECT_EQ(RoomState(alice), before);
  }
  EXPECT_EQ(StoredRoom(alice), SetUpRoom()) << "the document is still the one the set-up wrote";
}

TEST_F(RoomProcedures, AGameMasterSavesAnotherPlayersRoomWithoutABag) {
  MakeGameMaster(bob);
  // Neither player holds a table, so the save can succeed only if the stock check is skipped for a
  // game master.
  const Reply reply = Call(bob, "set_my_room_area", RoomPayload(Layout("zone_myroom01", Pieces(kTable, 3)), alice.UserId));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(StoredRoom(alice).at("zone_myroom01").at("furnitures").as_array().size(), 4u);
  // Both bags are checked: the pieces are charged neither to the room's owner nor to the game
  // master who placed them.
  EXPECT_EQ(Held(alice, kTable), 0);
  EXPECT_EQ(Held(bob, kTable), 0);
}

TEST_F(RoomProcedures, AClubFloorIsSavedFromTheWarehouseByARoleThatMay) {
  const std::string club = MakeClub(json::object{{kTable, json::object{{"amount", 1}}}});
  // The layout has no pieces beyond the spawn point, so stock cannot be the reason for this
  // refusal; bob's role in the club is.
  const Reply refused = Call(bob, "set_my_club_area", GroupPayload(Layout("zone_myclub01", {}), club));
  EXPECT_FALSE(refused.ok) << "a plain member may not arrange the room";
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  const Reply stranger = Call(alice, "set_my_club_area", GroupPayload(Layout("zone_myclub01", {}), "no-such-club"));
  EXPECT_FALSE(stranger.ok);
  const Reply lacking = Call(alice, "set_my_club_area", GroupPayload(Layout("zone_myclub01", Pieces(kTable, 2)), club));
  EXPECT_FALSE(lacking.ok) << "the warehouse holds one table";
  // The club has no layout document until a save succeeds, so an empty result proves that none of
  // the three refusals wrote one.
  EXPECT_TRUE(Stored("ClubMetadata", club + ":ClubArea", "").empty());

  const Reply reply = Call(alice, "set_my_club_area", GroupPayload(Layout("zone_myclub01", Pieces(kTable, 1)), club));
  ASSERT_TRUE(reply.ok) << reply.message;
  // The piece came out of the group's metadata: 1 - 1 = 0. The entry stays with a zero amount,
  // which is why at() finds it.
  EXPECT_EQ(ClubSummary(club).at("items").at(kTable).at("amount").as_int64(), 0);
  EXPECT_EQ(reply.data.at("clubRewardSet").at("items").at(kTable).at("amount").as_int64(), 0);
  EXPECT_EQ(reply.data.at("clubInfo").at("name").as_string(), "Club:Harbour");
  EXPECT_EQ(Stored("ClubMetadata", club + ":ClubArea", "").at("zone_myclub01").at("furnitures").as_array().size(), 2u);
}

TEST_F(RoomProcedures, TheClubsFirstFloorHolds300PiecesAndTheOthers100) {
  // The cases share this club, and seats placed by one stay placed for the next, so the stock has
  // to last through all four.
  const std::string club = MakeClub(json::object{{kSeat, json::object{{"amount", 400}}}});
  struct Case {
    const char* zone;
    int pieces;  // besides the spawn point
    bool ok;
  };
  // Follow the stock: 299 seats leave 101, so asking for 300 needs just one more and fails on the
  // cap alone. The second floor's 99 leave 2, and again 100 needs one more. Reordering the cases
  // or lowering the 400 could let a shortage hide the cap.
  const Case cases[] = {{"zone_myclub01", 299, true}, {"zone_myclub01", 300, false}, {"zone_myclub02", 99, true},
                        {"zone_myclub02", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.pieces));
    const Reply reply = Call(alice, "set_my_club_area", GroupPayload(Layout(c.zone, Pieces(kSeat, c.pieces)), club));
    EXPECT_EQ(reply.ok, c.ok) << reply.message;
  }
}

TEST_F(RoomProcedures, AMaritalHouseIsSavedByEitherOfTheCouple) {
  const std::string couple = MakeCouple();
  // The table goes to bob only, so the save also shows that a marital house is furnished from the
  // bag of the partner who saves.
  Give(bob, kTable, 1);
  const Reply reply = Call(bob, "set_marry_area", GroupPayload(Layout("zone_coupleroom01", Pieces(kTable, 1)), couple));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Held(bob, kTable), 0);
  EXPECT_EQ(Stored("MarryMetadata", couple + ":MarryArea", "").at("zone_coupleroom01").at("furnitures").as_array().size(), 2u);

  const gs::Session carol = SignIn("carol-000001");
  const Reply stranger = Call(carol, "set_marry_area", GroupPayload(Layout("zone_coupleroom01", {}), couple));
  EXPECT_FALSE(stranger.ok);
  EXPECT_EQ(stranger.code, static_cast<int>(ReplyCode::Forbidden));
  // Alice leads this club, so she is no stranger to the group; what rules it out is its kind.
  const std::string club = MakeClub(json::object());
  const Reply aClub = Call(alice, "set_marry_area", GroupPayload(Layout("zone_coupleroom01", {}), club));
  EXPECT_FALSE(aClub.ok) << "a club is no couple";
}

TEST_F(RoomProcedures, OnlyAGameMasterSavesASystemArea) {
  // Built without a spawn point, so the stored size is exactly the two tables. Alice holds neither
  // of them, and the later success shows that a system area takes nothing from a bag.
  const std::string payload = json::serialize(json::object{{"areaInfo", Layout("zone_town01", Pieces(kTable, 2), false)}});
  const Reply refused = Call(alice, "set_system_area", payload);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_FALSE(Stored("Configs", "SystemAreas", "").contains("zone_town01"));

  MakeGameMaster(alice);
  // The same payload and session as the refused call; the game master flag is the only thing that
  // changed in between.
  const Reply reply = Call(alice, "set_system_area", payload);
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(reply.data.at("areaId").as_string(), "zone_town01") << "the bare layout";
  EXPECT_EQ(Stored("Configs", "SystemAreas", "").at("zone_town01").at("furnitures").as_array().size(), 2u);
}

TEST_F(RoomProcedures, TheBuildModeShopChargesTheOrderAddsItAndSavesTheLayoutInOneStep) {
  json::object wallet = Wallet(alice.UserId);
  wallet["currency01"] = 1200;
  PlayerRecords(server).WriteWallet(alice.UserId, wallet);
  // Orders a number of tables together with a layout that places all of them, so the save works
  // only if the goods count as owned before the layout is checked.
  auto order = [](int tables) {
    // The trailing null stands for an empty slot in the order. The two-table order succeeds with
    // it, so such entries have to be passed over and not refused.
    json::array items{json::object{{"itemId", kTable}, {"amount", tables}}, nullptr};
    return json::serialize(json::object{{"shopId", "shop_fur_00"},
                                        {"items", std::move(items)},
                                        {"areaInfo", Layout("zone_myroom01", Pieces(kTable, tables))}});
  };
  // 500 mints a table: three are more than the wallet holds.
  const std::string before = RoomState(alice);
  const Reply unpaid = Call(alice, "purchase_and_update_area", order(3));
  EXPECT_FALSE(unpaid.ok);
  EXPECT_EQ(unpaid.code, static_cast<int>(ReplyCode::NotEnough));
  // The layout in the refused order was valid in itself, so an unchanged state shows that a failed
  // payment stops the save as well.
  EXPECT_EQ(RoomState(alice), before);

  const Reply reply = Call(alice, "purchase_and_update_area", order(2));
  ASSERT_TRUE(reply.ok) << reply.message;
  // Two tables cost 2 * 500 = 1000, and 1200 - 1000 leaves 200.
  EXPECT_EQ(Wallet(alice.UserId).at("currency01").as_int64(), 200);
  EXPECT_EQ(reply.data.at("rewardSet").at("walletChangeSet").at("currency01").as_int64(), -1000);
  // The bag ends where it began: two bought, two placed. A count of 2 would mean the layout was
  // saved without being paid for from the bag.
  EXPECT_EQ(Held(alice, kTable), 0) << "bought and placed";
  EXPECT_EQ(StoredRoom(alice).at("zone_myroom01").at("furnitures").as_array().size(), 3u);
  EXPECT_EQ(reply.data.at("areaInfo").at("furnitures").as_array().size(), 3u);

  const std::string other = json::serialize(json::object{
      {"shopId", "shop_fur_00001"}, {"items", json::array{json::object{{"itemId", kTable}, {"amount", 1}}}},
      {"areaInfo", Layout("zone_myroom01", {})}});
  EXPECT_FALSE(Call(alice, "purchase_and_update_area", other).ok) << "only the build-mode shop";
}

TEST_F(RoomProcedures, TheTownAndTheHotSpringAreSeededWithTheirFunctionFurniture) {
  SeedSampleWorld(*world);
  const json::object system = Stored("Configs", "SystemAreas", "");
  const json::object items = Stored("Static", "ItemPrototypes", "");
  // Maps a zone's pieces to the functionId of their item prototypes, keeping the order and any
  // repeats, so the comparisons below fix the sequence as well as the set.
  auto functionsOf = [&](const char* zone) {
    std::vector<std::string> functions;
    for (const json::value& piece : system.at(zone).at("furnitures").as_array()) {
      const std::string itemId(piece.at("itemId").as_string());
      EXPECT_TRUE(items.contains(itemId)) << itemId;
      // The EXPECT above only records an unknown item; this check keeps at() from throwing, so the
      // remaining pieces are still examined.
      if (items.contains(itemId)) {
        functions.emplace_back(items.at(itemId).at("masterItem").at("functionId").as_string());
      }
    }
    return functions;
  };
  EXPECT_EQ(functionsOf("zone_town01"),
            (std::vector<std::string>{"interact-graphicboard-board_town_01", "interact-graphicboard-board_town_02",
                                      "npc-npc001-gift,relation,club_create", "spawn-4", "minigame-mining_02", "minigame-fishing_01-3",
                                      "top-rank_level", "warp-zone_onsen01-1", "christmastree", "npc-npc002-fusion_shop",
                                      "interact-arcade-ard00001", "interact-arcade-ard00002", "interact-arcade-ard00003",
                                      "interact-arcade-ard00004", "interact-arcade-ard00005", "interact-arcade-ard00006",
                                      "interact-exchangemachine-Mixer-exchange_mixer01", "eventfurniture-pirateship", "minigame-fightpirate_01",
                                      "minigame-farming-plot_01_system", "minigame-farming-sweep_leaves_01",
                                      "minigame-selfie_01-2", "minigame-selfie_01-2", "minigame-selfie_01-2",
                                      "npc-npc_0003-marry_regis,marry_divorce", "npc-npc_0047-wedding_hold,wedding_attend",
                                      "minigame-bird_01-1", "minigame-insect_01-1", "minigame-sea_fishing_01-1",
                                      "minigame-stargazing_01-1"}));
  EXPECT_EQ(functionsOf("zone_onsen01"), (std::vector<std::string>{"onsen", "warp-zone_town01-4"}));
  EXPECT_EQ(functionsOf("zone_church02"), (std::vector<std::string>{"npc-npc_0049-wedding_ceremony"}));
  // at() throws for an unknown zone, so these two lines also require the zones to be seeded,
  // merely without furniture.
  EXPECT_TRUE(system.at("zone_church03").at("furnitures").as_array().empty());
  EXPECT_TRUE(system.at("zone_town02").at("furnitures").as_array().empty());
  // A game master's save of the seeded town is accepted as it stands: every piece is furniture.
  MakeGameMaster(alice);
  // Sends the stored layout back exactly as it was read, so the seeds have to meet the same rules
  // as a layout that comes from a client.
  const std::string payload = json::serialize(json::object{{"areaInfo", system.at("zone_town01")}});
  const Reply saved = Call(alice, "set_system_area", payload);
  ASSERT_TRUE(saved.ok) << saved.message;
  // Matches the 30 functions listed above, so the save neither dropped nor added a piece.
  EXPECT_EQ(Stored("Configs", "SystemAreas", "").at("zone_town01").at("furnitures").as_array().size(), 30u);
}

TEST_F(RoomProcedures, TheSeedsGiveThePublicZonesAndTheSampleHousesTheirLayouts) {
  SeedSampleWorld(*world);
  const json::object system = Stored("Configs", "SystemAreas", "");
  for (const char* zone : {"zone_town01", "zone_town02", "zone_onsen01"}) {
    SCOPED_TRACE(zone);
    ASSERT_TRUE(system.contains(zone));
    EXPECT_EQ(system.at(zone).at("wallId").as_string(), "fiw00000__");
  }
  // Both totals count floors, the zone entries inside each document, and not the documents. A
  // sample club with two furnished floors would count as 2.
  std::size_t clubFloors = 0;
  std::size_t houses = 0;
  // The layouts; the club's and the couple's shared records sit beside them.
  for (const gs::StorageObject& object : server.AdminListStorage("ClubMetadata", "", 100, "").Objects) {
    // The suffix test matters because other records share the collection; adding up their members
    // would inflate the total.
    if (object.Key.ends_with(":ClubArea")) clubFloors += json::parse(object.Value).as_object().size();
  }
  for (const gs::StorageObject& object : server.AdminListStorage("MarryMetadata", "", 100, "").Objects) {
    if (object.Key.ends_with(":MarryArea")) houses += json::parse(object.Value).as_object().size();
  }
  EXPECT_EQ(clubFloors, 1u);
  EXPECT_EQ(houses, 1u);
  EXPECT_TRUE(server.AdminListStorage("Metadata", alice.UserId, 100, "").Objects.size() >= 1u);
  // Seeding runs after alice signed in and has to leave her room alone.
  EXPECT_EQ(StoredRoom(alice), SetUpRoom()) << "a new player's own room: the default room with its two plots";
}

TEST_F(RoomProcedures, TheLayoutTheClientWritesIsSavedAndReadBackAsTheSameRecord) {
  Give(alice, kTable, 1);
  RoomDataPayload payload;
  // The record's constructor places the spawn point itself, so the table pushed below becomes the
  // second entry and is read back at index 1.
  payload.areaInfo = RoomData("zone_myroom01", false, "spawn-0001");
  auto table = std::make_shared<FurnitureInstanceData>();
  table->id = "t-1";
  table->itemId = kTable;
  // Unequal coordinates and a rotation other than 0 make swapped axes or a dropped member visible,
  // which default values would hide.
  table->position = CellPosition{3, 4};
  table->rotation = 2;
  payload.areaInfo.Furnitures.push_back(table);
  payload.roomId = alice.UserId;
  const Reply reply = Call(alice, "set_my_room_area", lv::json::WriteText(payload));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Held(alice, kTable), 0);

  // Parsing the stored floor back into the protocol's type checks both directions: what the client
  // writes is accepted, and what the world stores is readable as the same record.
  const RoomData stored = lv::json::Read<RoomData>(StoredRoom(alice).at("zone_myroom01"));
  EXPECT_EQ(stored.AreaId, "zone_myroom01");
  EXPECT_EQ(stored.WallId, std::string(RoomData::defaultMyRoomWallItemId));
  ASSERT_EQ(stored.Furnitures.size(), 2u);
  EXPECT_EQ(stored.Furnitures[1]->itemId, kTable);
  EXPECT_EQ(stored.Furnitures[1]->position, (CellPosition{3, 4}));
  EXPECT_EQ(stored.Furnitures[1]->rotation, 2);
  EXPECT_EQ(StoredRoom(alice).at("zone_myroom01").at("furnitures").at(1).at("position").as_object().size(), 3u)
      << "the cell is stored as the client wrote it, with its magnitude";

  // An own room without a room id is the caller's.
  RoomDataPayload upstairs;
  upstairs.areaInfo = RoomData("zone_myroom02", false, "spawn-0002");
  // The roomId is left as the record's default, and the next line finds the floor in alice's
  // document.
  ASSERT_TRUE(Call(alice, "set_my_room_area", lv::json::WriteText(upstairs)).ok);
  EXPECT_TRUE(StoredRoom(alice).contains("zone_myroom02"));
}

TEST_F(RoomProcedures, ASaveWithAMemberOfTheWrongKindIsRefusedWithItsName) {
  // Alice owns the table, and the club and the couple are real, so the wrong kind of one member is
  // what each case has to be refused for.
  Give(alice, kTable, 1);
  const std::string club = MakeClub(json::object{{kTable, json::object{{"amount", 1}}}});
  const std::string couple = MakeCouple();
  json::object layout = Layout("zone_myroom01", {Piece("t-1", kTable)});
  // Works on a copy, so each case starts from the valid layout and differs in a single member.
  auto with = [&layout](const char* member, json::value value) {
    json::object changed = layout;
    changed[member] = std::move(value);
    return changed;
  };
  json::object badPiece = layout;
  // Index 1 is the table, as the spawn point takes index 0; the expected path furnitures[1] counts
  // the same way.
  badPiece["furnitures"].as_array()[1].as_object()["rotation"] = "left";
  json::object badCell = layout;
  badCell["furnitures"].as_array()[1].as_object()["position"] = json::object{{"x", "far"}, {"y", 1}};
  struct Case {
    const char* procedure;
    std::string payload;
    const char* member;
  };
  // The expected names are full paths from the payload's root, with list positions in brackets, so
  // a message that names only the last member would fail. Alice is no game master, yet the
  // system-area case expects BadRequest and not Forbidden, so the kinds are checked before the
  // caller's rank.
  const std::vector<Case> cases = {
      {"set_my_room_area", RoomPayload(with("areaId", 7), alice.UserId), "areaInfo.areaId"},
      {"set_my_room_area", RoomPayload(with("furnitures", "none"), alice.UserId), "areaInfo.furnitures"},
      {"set_my_room_area", RoomPayload(badPiece, alice.UserId), "areaInfo.furnitures[1].rotation"},
      {"set_my_room_area", RoomPayload(badCell, alice.UserId), "areaInfo.furnitures[1].position.x"},
      {"set_my_room_area", RoomPayload(with("isProtected", "yes"), alice.UserId), "areaInfo.isProtected"},
      {"set_my_room_area", RoomPayload(with("protectedEndAt", 5), alice.UserId), "areaInfo.protectedEndAt"},
      {"set_my_room_area", json::serialize(json::object{{"areaInfo", layout}, {"roomId", 12}}), "roomId"},
      {"set_my_room_area", json::serialize(json::object{{"areaInfo", json::array{}}}), "areaInfo"},
      {"set_my_club_area", json::serialize(json::object{{"areaInfo", layout}, {"groupId", json::array{club}}}), "groupId"},
      {"set_marry_area", json::serialize(json::object{{"areaInfo", with("wallId", false)}, {"groupId", couple}}),
       "areaInfo.wallId"},
      {"set_system_area", json::serialize(json::object{{"areaInfo", with("floorId", 1.5)}}), "areaInfo.floorId"},
  };
  // The club's metadata is added because RoomState covers only the players, and a club save draws
  // on the warehouse.
  const std::string before = RoomState(alice) + json::serialize(ClubSummary(club));
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(RoomState(alice) + json::serialize(ClubSummary(club)), before);
  // Beyond being unchanged across the loop, the room is still the one from the set-up, so the
  // preparation above did not touch it either.
  EXPECT_EQ(StoredRoom(alice), SetUpRoom());
}

}  // namespace
}  // namespace Lumaville::Server::test
