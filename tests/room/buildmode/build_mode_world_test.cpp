// Build mode against the embedded world on the virtual clock: the build-mode shop's order paid and
// saved with the shown layout (and refused with nothing changed), the editor's save followed by
// the EditRoom message that makes the other players in the match reload the room, and the sample
// club's room edited by its leader (saved) and by its plain member (refused before any save is
// sent), with the warehouse taking back only what it can hold.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/game_object.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "room/buildmode/room_editor.hpp"
#include "room/client_room_town.hpp"
#include "room/room_manager.hpp"
#include "server/club_memberships.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/match_requests.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_manager.hpp"
#include "support/game/player_services.hpp"
#include "social/club/sample_club.hpp"
#include "localization/localization_system.hpp"
#include "support/game/purchase_kinds_as_wired.hpp"
#include "ui_state/navigator_state.hpp"
#include "support/game/test_texts.hpp"
#include "store/confirm_shop.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/segment.hpp"
#include "world/travel/travel_fixture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using lv::engine::Task;

constexpr const char* kTable = "fit00001__";  // 500 of currency01 in the build-mode shop

// Each test drives the client's room through the level and then reads the server's own records, so
// an expectation fails if the client only looks right. The helpers below come in such pairs: some
// change the shown layout or the player's record, others read back what the server stored.
class BuildModeWorldTest : public lv::test::TravelFixture {
 protected:
  // The server gets its master data before anything signs in or loads a room, and the clock is
  // pinned so that results don't depend on the day of the run. The save store is opened here, over
  // the folder that the data member has already made.
  BuildModeWorldTest() {
    AreaData::ResetForTests();
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    save.emplace(data.Path());
    lv::test::InstallPlayerServices();
  }
  // The fixture is built anew for each test, but much of the state behind it is static and
  // outlives it, so it is put back by hand. Subscriptions go first because their handlers write
  // into this object, and the base class's own teardown runs last.
  void TearDown() override {
    subscriptions.clear();
    NavigatorState::HideAlertPopup();
    ClubManager::ResetForTests();
    GameDatabase::ResetForTests();
    save.reset();
    TimeUtils::ResetForTests();
    // The refused save leaves this flag true on purpose, so without the reset the next test would
    // start in build mode.
    RoomManager::IsEditing = false;
    AreaData::ResetForTests();
    lv::test::ResetPlayerServices();
    TravelFixture::TearDown();
  }

  // The shops' handlers as the client registers them.
  lv::test::PurchaseKindsAsWired purchaseKinds;
  // The club's warehouse, rights and record through the room's doors, as the client hands them.
  test::ClientRoomTown roomTown;

  RoomManager& Room() { return level->RoomManager; }

  // An ASSERT here returns from the helper alone; the calling test records the failure but goes on
  // running.
  void LoadOwnRoom() {
    Task<void> load = level->LoadSegmentAsync("zone_myroom01", session.UserId, 1, "");
    ASSERT_TRUE(Drive(load));
    load.GetResult();
    ASSERT_TRUE(Room().ShownRoomData());
  }
  // The whole wallet is read, one amount is changed and the whole is written back, so other
  // currencies keep their values. Only the server's record is touched, which lets a test check
  // that the client's wallet follows after a purchase.
  void SetMint(std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = amount;
    records.WriteWallet(session.UserId, wallet);
  }
  std::int64_t ServerMint() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency01").as_int64(); }
  // A player without an items map, or without this item in it, counts as holding 0. An entry that
  // exists must have an amount, since at() throws on a missing key.
  std::int64_t ServerHeld(const std::string& itemId) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* items = info.if_contains("items");
    const json::value* entry = items && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
    return entry && entry->is_object() ? entry->as_object().at("amount").as_int64() : 0;
  }
  // Reads past the client with the server's admin call. A room never saved gives an empty string,
  // which StoredPieces must test for because an empty text is not valid JSON.
  std::string StoredRoom() {
    const std::vector<gs::StorageObject> objects =
        server.AdminReadStorage({gs::StorageObjectId{"Metadata", "MyroomAreas", session.UserId, ""}});
    return objects.empty() ? std::string() : objects.front().Value;
  }
  std::size_t StoredPieces(const std::string& itemId) {
    const std::string text = StoredRoom();
    if (text.empty()) return 0;
    std::size_t count = 0;
    const json::value stored = json::parse(text);
    for (const json::value& piece : stored.at("zone_myroom01").at("furnitures").as_array()) {
      if (piece.at("itemId").as_string() == itemId) ++count;
    }
    return count;
  }
  // Puts the piece straight into the shown layout without going through the editor, so nothing is
  // taken from its item list and nothing is booked in furniturePlaceDict. Give each piece its own
  // id, as the tests do.
  void AddShownPiece(const std::string& id, const std::string& itemId, int x, int y) {
    auto piece = std::make_shared<FurnitureInstanceData>();
    piece->id = id;
    piece->itemId = itemId;
    piece->position = CellPosition{x, y};
    Room().ShownRoomData()->Furnitures.push_back(std::move(piece));
  }
  // The checks are EXPECT because gtest's fatal assertions can't be used in a function that
  // returns a value.
  PurchaseCallbackParam Buy(PurchaseItemData::ItemCounts items) {
    Task<PurchaseCallbackParam> purchase = ConfirmShop::PurchaseFurnitureItem("shop_fur_00", std::move(items), &Room());
    EXPECT_TRUE(Drive(purchase));
    return purchase.GetResult();
  }
  // A second player in the same room match, whose socket records what it hears.
  void JoinWithAPeer() {
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::nakamaService().LoadAccoutAsync()));
    OtherPlayer& peer = AddOtherPlayer("peer");
    peerSocket = peer.socket;
    // The peer listens before it joins, so it can't miss a message sent right after the join. The
    // handler captures this, so the connection is kept in subscriptions and ends with the fixture.
    subscriptions.emplace_back(peerSocket->ReceivedMatchState().Add([this](const gs::IMatchState& e) { heard.push_back(e); }));
    const std::string matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(matchId)));
    Await(peerSocket->JoinMatchAsync(matchId));
    Match::JoinedMatch::PlayerCount = 2;
    Ticks(5, 0.02);
  }
  // Build mode as the room manager enters it, without the navigator opening a panel.
  void EnterBuildMode() {
    Room().SetEditSegmentType(SegmentType::MyRoom);
    RoomManager::IsEditing = true;
  }
  // Returns a count, not a yes or no, so that a test can tell one reload message from several.
  // Tests clear heard just before the save, leaving out what the join brought.
  int EditRoomsHeard() {
    int count = 0;
    for (const gs::IMatchState& state : heard) {
      if (MatchOpCode::CodeOf(state.OpCode) == static_cast<std::int64_t>(MatchOperationCode::EditRoom)) ++count;
    }
    return count;
  }

  // The sample club's first floor, shown to the sample account signed in, with build mode open on
  // it and the editor's warehouse list loaded.
  RoomEditor* OpenSampleClubRoom(const std::string& account) {
    // The order matters: game data and the sample club must exist before the club's id can be
    // looked up, and the sign-in and the visited club must be set before the segment loads, since
    // the area is asked for by that club's id.
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    Server::SeedSamplePair(*world);
    clubId = lv::test::SampleClubId(server);
    EXPECT_FALSE(clubId.empty());
    session = lv::test::SignInAsSample(server, account);
    AreaData::LastVisitedClubId = clubId;
    ClubManager::Instance().SetVisitingClub(clubId, nullptr);
    // A club's room belongs to the system owner, not to a player; the club's id with the area tag
    // tells it from other clubs' rooms. StoredClubPieces reads the saved layout back under that
    // same tag.
    Task<void> load = level->LoadSegmentAsync("zone_myclub01", std::string(AreaConfig::SystemOwnerId), 1,
                                              clubId + std::string(ClubManager::ClubAreaTag));
    EXPECT_TRUE(Drive(load));
    load.GetResult();
    EXPECT_TRUE(Room().ShownRoomData());
    editorRoot = RoomEditor::BuildTemplate();
    RoomEditor* editor = editorRoot->GetComponent<RoomEditor>();
    Room().SetEditSegmentType(SegmentType::MyClub);
    RoomManager::IsEditing = true;
    GridObject* origin = nullptr;
    editor->Initialize(&Room(), origin);
    lv::engine::Ref<RoomEditor> shown(editor);
    // The wait also ends if the editor is destroyed meanwhile, as the Ref then tests false. The
    // next check tells that ending from a loaded list.
    EXPECT_TRUE(Until([&shown] { return !shown || shown->IsInitData(); }));
    EXPECT_TRUE(shown && shown->IsInitData()) << "the warehouse list loads";
    return editor;
  }
  json::array StoredClubPieces() {
    const std::vector<gs::StorageObject> objects = server.AdminReadStorage(
        {gs::StorageObjectId{"ClubMetadata", clubId + std::string(ClubManager::ClubAreaTag), "", ""}});
    if (objects.empty()) return {};
    return json::parse(objects.front().Value).at("zone_myclub01").at("furnitures").as_array();
  }
  // Looks through the recorded calls for the club's save by part of its name. The test forgets
  // earlier records first, so only calls made by the save under test count.
  bool ClubSaveSent() {
    for (const std::string& procedure : Procedures()) {
      if (procedure.find("set_my_club_area") != std::string::npos) return true;
    }
    return false;
  }

  // Declared before save, so the folder exists when the store opens on it and is removed only
  // after the store is gone.
  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  std::string clubId;
  lv::engine::Ref<lv::engine::GameObject> editorRoot;
  std::shared_ptr<gs::ISocket> peerSocket;
  std::vector<gs::IMatchState> heard;
  // Declared after heard, so that even plain destruction drops the handlers before the list they
  // append to.
  std::vector<lv::ScopedConnection> subscriptions;
};

TEST_F(BuildModeWorldTest, TheShopsOrderIsPaidAndSavedWithTheShownLayoutOrRefusedWithNothingChanged) {
  LoadOwnRoom();
  AddShownPiece("preview-1", kTable, 5, 5);
  AddShownPiece("preview-2", kTable, 7, 5);
  struct Case {
    const char* name;
    std::int64_t mint;
    bool success;
    std::int64_t mintAfter;
    std::int64_t held;
    std::size_t storedTables;
  };
  // Two tables at 500 cost 1000. A wallet of 999 is one short and must stay at 999 with nothing
  // stored; 1200 pays and leaves 200. The refused order runs first, while the stored room still
  // has no tables.
  const Case cases[] = {
      {"a wallet short of the price", 999, false, 999, 0, 0},
      {"a wallet that pays", 1200, true, 200, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMint(c.mint);
    const PurchaseCallbackParam result = Buy({{kTable, 2}});
    EXPECT_EQ(result.IsSuccess, c.success);
    EXPECT_EQ(ServerMint(), c.mintAfter);
    EXPECT_EQ(ServerHeld(kTable), c.held) << "bought pieces are placed, not kept in the bag";
    EXPECT_EQ(StoredPieces(kTable), c.storedTables);
  }
  // The server's layout is now the room's current and last saved one, and the wallet followed.
  ASSERT_TRUE(Room().CurrentRoomData());
  std::size_t tables = 0;
  for (const auto& piece : Room().PreviousRoomData()->Furnitures) tables += piece->itemId == kTable ? 1 : 0;
  EXPECT_EQ(tables, 2u);
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01), 200);
}

TEST_F(BuildModeWorldTest, AnOrderWithoutARoomFailsAndSendsNothing) {
  // Clears what the fixture's own setup sent, so that an empty list afterwards speaks for the
  // purchase alone.
  server.ClearRequestLog();
  Task<PurchaseCallbackParam> purchase = ConfirmShop::PurchaseFurnitureItem("shop_fur_00", {{kTable, 1}}, nullptr);
  ASSERT_TRUE(Drive(purchase));
  EXPECT_FALSE(purchase.GetResult().IsSuccess);
  EXPECT_TRUE(Procedures().empty());
}

TEST_F(BuildModeWorldTest, TheEditorsSaveIsStoredLeavesBuildModeAndTellsThePeersToReload) {
  LoadOwnRoom();
  JoinWithAPeer();
  // Gives the player one table on the server, since the save is refused for a piece the player
  // doesn't hold, as the next test shows. The amount is set in a local copy and reaches the server
  // only with Write.
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(Server::ObjectMember(info, "items"), kTable)["amount"] = 1;
  records.Write(session.UserId, info);

  lv::engine::GameObject* root = RoomEditor::BuildTemplate();
  RoomEditor* editor = root->GetComponent<RoomEditor>();
  EnterBuildMode();
  GridObject* origin = nullptr;
  editor->Initialize(&Room(), origin);
  AddShownPiece("placed", kTable, 4, 6);
  heard.clear();

  // This task hides the fixture's member of the same name for the rest of the test.
  Task<void> save = RoomEditor::SaveAndExit(lv::engine::Ref<RoomEditor>(editor));
  ASSERT_TRUE(Drive(save));
  save.GetResult();
  // The save's end doesn't mean that the peer has its message yet, so the test waits for the first
  // one before counting.
  ASSERT_TRUE(Until([this] { return EditRoomsHeard() > 0; })) << "the peer hears EditRoom";
  EXPECT_EQ(EditRoomsHeard(), 1);
  EXPECT_EQ(StoredPieces(kTable), 1u);
  EXPECT_FALSE(RoomManager::IsEditing);
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(BuildModeWorldTest, ARefusedSaveKeepsTheEditorOpenAndSendsNoEditRoom) {
  LoadOwnRoom();
  JoinWithAPeer();
  lv::engine::GameObject* root = RoomEditor::BuildTemplate();
  RoomEditor* editor = root->GetComponent<RoomEditor>();
  EnterBuildMode();
  GridObject* origin = nullptr;
  editor->Initialize(&Room(), origin);
  AddShownPiece("not-held", kTable, 4, 6);  // the player holds no table
  heard.clear();

  Task<void> save = RoomEditor::SaveAndExit(lv::engine::Ref<RoomEditor>(editor));
  ASSERT_TRUE(Drive(save));
  save.GetResult();
  // A message that must not come can't be waited for, so ten further steps give a stray one time
  // to arrive before the count is checked.
  Ticks(10, 0.05);
  EXPECT_EQ(EditRoomsHeard(), 0);
  EXPECT_TRUE(RoomManager::IsEditing) << "the editor stays open";
  EXPECT_TRUE(editor->confirmButton->gameObject()->activeSelf()) << "the confirm button is back";
  EXPECT_EQ(StoredPieces(kTable), 0u);
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(BuildModeWorldTest, TheClubsLeaderSavesTheClubRoomAndAPlainMemberIsRefusedBeforeAnySaveIsSent) {
  lv::test::UseTexts({{"club_permission_build", "Only the club's leader and admins arrange the room"}});
  struct Case {
    const char* account;
    bool saved;
  };
  // The member goes first and must leave the stored room as it was; the leader then adds one piece
  // to it. Each pass opens its own editor and takes its own storedBefore.
  const Case cases[] = {{lv::test::kSampleClubMember, false}, {lv::test::kSampleClubLeader, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    RoomEditor* editor = OpenSampleClubRoom(c.account);
    const std::size_t storedBefore = StoredClubPieces().size();
    AddShownPiece("club-new", "fid00001__", 10, 10);
    ForgetRecords();

    Task<void> saving = RoomEditor::SaveAndExit(lv::engine::Ref<RoomEditor>(editor));
    ASSERT_TRUE(Drive(saving));
    saving.GetResult();
    Ticks(5, 0.05);
    // For the member this shows that the client itself refused: no save call went out, so the
    // unchanged room isn't merely the server's answer.
    EXPECT_EQ(ClubSaveSent(), c.saved);
    EXPECT_EQ(StoredClubPieces().size(), storedBefore + (c.saved ? 1 : 0));
    EXPECT_EQ(RoomManager::IsEditing, !c.saved);
    if (!c.saved) {
      ASSERT_TRUE(NavigatorState::IsPopupShowing());
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
                "Only the club's leader and admins arrange the room");
      EXPECT_EQ(Room().ShownRoomData()->Furnitures.size(), storedBefore + 1) << "the editor keeps its changes";
      // Leaving the editor puts the room back as last saved.
      NavigatorState::HideAlertPopup();
      editor->ManualCloseRoomEditor();
      // Closing isn't finished when the call returns, so the test waits for build mode to end
      // before it looks at the restored layout.
      ASSERT_TRUE(Until([] { return !RoomManager::IsEditing; }));
      EXPECT_EQ(Room().ShownRoomData()->Furnitures.size(), storedBefore);
    }
    lv::engine::Object::DestroyImmediate(editorRoot.Get());
  }
  lv::test::ResetTexts();
}

TEST_F(BuildModeWorldTest, TheClubsWarehouseListsItsItemsAndTakesBackOnlyWhatItCanHold) {
  RoomEditor* editor = OpenSampleClubRoom(lv::test::kSampleClubLeader);
  std::map<std::string, std::int32_t> listed;
  for (const auto& entry : editor->book.inventoryItemInstanceList) listed[entry->ItemId] = entry->amount;
  const std::map<std::string, std::int32_t> seeded{{"fit00001__", 2}, {"fid00001__", 3}, {"fip00001__", 2}};
  EXPECT_EQ(listed, seeded);
  EXPECT_TRUE(editor->RemoveFurniture("fid00001__", false, false)) << "an item the warehouse holds goes back";
  // The book holds the net change by item: placing adds one, taking back subtracts one. A piece
  // already in the saved room starts from 0, so giving it back leaves -1.
  EXPECT_EQ(editor->book.furniturePlaceDict.at("fid00001__"), -1);
  lv::engine::Object::DestroyImmediate(editorRoot.Get());
}

TEST_F(BuildModeWorldTest, AFullClubWarehouseRefusesAPieceOfAnItemItDoesNotHold) {
  lv::test::UseTexts({{"furniture", "Furniture"}, {"noti_cap_max", "The {0} storage is full"}});
  RoomEditor* editor = OpenSampleClubRoom(lv::test::kSampleClubLeader);
  // A hundred decor items of the world's kind, all in the warehouse: its furniture bag is full.
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  // The container is handed a complete set of items, so the new ones are added to a copy of the
  // world's; otherwise fit00001__ would be unknown further down.
  ItemDataContainer::ItemDataMap all = *items.ItemDataDict();
  const RawItemData decor = *items.GetItemDataByItemId("fid00001__");
  json::object warehouse;
  for (int i = 0; i < 100; ++i) {
    RawItemData copy = decor;
    // Zeros pad the number to five characters with its leading 1: 7 gives fid10007__ and 42 gives
    // fid10042__, the id used at the end. The padding holds for numbers below 100. The master id
    // is the first eight characters, such as fid10042.
    copy.itemId = "fid1" + std::string(i < 10 ? "000" : "00") + std::to_string(i) + "__";
    copy.masterItemId = copy.itemId.substr(0, 8);
    all.Set(copy.itemId, copy);
    warehouse[copy.itemId] = json::object{{"amount", 1}};
  }
  items.ReadItemDataStorageData(all);
  // The world keeps the warehouse in the club's summary and its record, which the client reads.
  server.AdminSetGroupMetadata(clubId, json::serialize(json::object{{"items", warehouse}}));
  Server::WriteClubWarehouse(server, clubId, warehouse);
  // Drops the entries loaded when the editor opened, so that the count of 100 comes from the
  // reload alone.
  editor->book.inventoryItemInstanceList.clear();
  Task<void> reload = RoomEditor::SetInventoryData(lv::engine::Ref<RoomEditor>(editor));
  ASSERT_TRUE(Drive(reload));
  reload.GetResult();
  ASSERT_EQ(editor->book.inventoryItemInstanceList.size(), 100u);

  // The new warehouse no longer lists this table, so it would need an entry of its own and is
  // refused. The piece of fid10042__ below is accepted in the same full warehouse because its
  // entry is already there.
  EXPECT_FALSE(editor->RemoveFurniture("fit00001__", false, false)) << "not held, and no room for it";
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The Furniture storage is full");
  EXPECT_EQ(editor->book.furniturePlaceDict.count("fit00001__"), 0u) << "the piece stays in the room";
  NavigatorState::HideAlertPopup();
  EXPECT_TRUE(editor->RemoveFurniture("fid10042__", false, false)) << "an item it holds still goes back";
  lv::engine::Object::DestroyImmediate(editorRoot.Get());
  lv::test::ResetTexts();
}

}  // namespace
}  // namespace Lumaville
