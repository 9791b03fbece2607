// The club's shop, warehouse and creation panel against the embedded world: the shop's furniture
// bought into the club's warehouse and paid by the player, the warehouse's subtypes, count and
// capacity, discards by a manager only, warehouse places bought within the bonus limit, the world's
// refusals that change nothing, and the creation panel's name rules, moon check and outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "support/game/purchase_kinds_as_wired.hpp"
#include "world/match/match_fixture.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/paths.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/club/club_create.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_shop.hpp"
#include "social/club/club_warehouse.hpp"
#include "store/confirm_shop.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/player_services.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Drives the club's shop, warehouse, discards and creation panel against an in-process server, so
// that a purchase or a refusal can be checked in the server's records as well as in the client's
// copies. SetUp loads the game data, fixes the clock and stores a funded level 20 player, and only
// after that can a test create its club. Client tasks go through Run, Buy and Load, which drive
// them to their end, while Answer calls a server procedure directly, past the client's own checks.
// The club manager, the game data and the popups are static state shared by the tests, which
// TearDown resets or hides.
class ClubShopWorldTest : public lv::test::MatchFixture {
 protected:
  // The server holds the master data from construction on, so it is in place before SetUp loads
  // the game data.
  ClubShopWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    // The storage hooks and player services are installed before the first awaited load, so
    // nothing is read without them.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ClubManager::ResetForTests();
    // A fixed server time keeps the results independent of the day the tests run.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    // Stored on the server first: the refresh and the wallet reload below can only pick up what is
    // already in the records.
    MakeClubPlayer(session.UserId, 5000);
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    // The client's wallet is read apart from the record.
    Await(PlayerHub::ReloadWallet());
    // Parent of the panels the tests build; destroying it in TearDown removes their objects too.
    root = lv::engine::GameObject::Create("Club");
    root->AddComponent<lv::engine::RectTransform>();
  }
  // The objects go first, while the club and game data they show still exist, and the base
  // teardown comes last. The local capacity bonus is static and is put back to 0, since one test
  // buys ten places.
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(root.Get());
    NavigatorState::HideAlertPopup();
    ClubManager::ResetForTests();
    ClubInventory::SetLocalClubCapacityBonus(0);
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }
  // The shops' handlers as the client registers them.
  lv::test::PurchaseKindsAsWired purchaseKinds;

  // Changes baseLevel within the stored info and keeps its other members, then writes a wallet of
  // 100000 mint (currency01) and the given moon (currency02). This touches the server only; the
  // client sees it after a refresh.
  void MakeClubPlayer(const std::string& userId, std::int64_t moon) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(userId, info);
    records.WriteWallet(userId, json::object{{"currency01", 100000}, {"currency02", moon}});
  }
  // Lets a test send payloads as any session, including ones the client would not build. A reply
  // that is not a JSON object makes as_object throw, which fails the test.
  json::object Answer(const gs::Session& caller, const std::string& procedure, const json::object& payload) {
    return json::parse(server.CallRpc(caller, procedure, json::serialize(payload)).Payload).as_object();
  }
  // False stands both for a task that Drive could not bring to its end and for one that ended with
  // false, so the tests expecting a refusal also check its effect, such as a count or a popup.
  bool Run(lv::engine::Task<bool> task) {
    if (!Drive(task)) return false;
    return task.GetResult();
  }
  // Takes the client's road: the shop's confirm handler makes the purchase, ConfirmShop::Purchase
  // carries it out, and the callback's IsSuccess is the answer. The result is read only once Drive
  // has succeeded.
  bool Buy(const std::string& itemId, std::int32_t amount) {
    ClubShopBuy buy;
    buy.shopId = ClubShop::ShopId();
    lv::engine::Task<PurchaseCallbackParam> purchase = ConfirmShop::Purchase(buy.OnConfirmAmountShopItem(itemId, amount));
    if (!Drive(purchase)) return false;
    return purchase.GetResult().IsSuccess;
  }
  // Counts in the client's copy of the club inventory. A missing inventory counts as 0, so a test
  // that expects 0 from the server calls Load first.
  std::int32_t Held(const std::string& itemId) {
    const std::shared_ptr<ClubInventory>& inventory = club().Inventory;
    return inventory ? inventory->GetItemAmount(itemId) : 0;
  }
  // A failed assertion here leaves only this helper; the calling test goes on and fails at the
  // end.
  void Load() {
    lv::engine::Task<void> load = club().RefreshAllClubData();
    ASSERT_TRUE(Drive(load));
    load.GetResult();
  }
  // The stored wallet, as opposed to PlayerHub::Wallet, which is the client's copy; after a
  // purchase the two have to agree.
  json::object WalletOnServer() { return Server::PlayerRecords(server).Wallet(session.UserId); }
  ClubData<ClubInfo>& club() { return ClubManager::Instance().PlayerClub(); }
  std::string LastPopup() { return NavigatorState::AlertPopup().alertPopupData().message; }

  lv::engine::Ref<lv::engine::GameObject> root;
};

TEST_F(ClubShopWorldTest, TheShopBuysFurnitureIntoTheWarehouseAndAManagerDiscardsIt) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  ClubShop shop;
  shop.Build(root->transform());
  shop.Init();
  // The furniture tab only: the shop's consumable and material are not shown.
  ASSERT_FALSE(shop.ShownItems().empty());
  for (const auto& item : shop.ShownItems()) EXPECT_EQ(item->CategoryData().category, ItemCategory::furniture) << item->itemId;
  // Read after the club exists, so that whatever its creation cost stays out of the differences
  // below.
  const std::int64_t mintBefore = json::value_to<std::int64_t>(WalletOnServer().at("currency01"));

  ASSERT_TRUE(Buy("fii00003__", 3));
  EXPECT_EQ(Held("fii00003__"), 3) << "into the club's warehouse";
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("fii00003__"), 0) << "not into the player's bag";
  // Three pieces at 900 mint each take 2700 from the stored wallet, and the client's wallet has to
  // show the same without the test reloading it.
  EXPECT_EQ(json::value_to<std::int64_t>(WalletOnServer().at("currency01")), mintBefore - 3 * 900);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), mintBefore - 3 * 900);
  ASSERT_TRUE(Buy("fii00004__", 1));

  // The warehouse: the subtype's pieces, the count of the whole furniture category.
  ClubWarehouse warehouse;
  warehouse.Build(root->transform());
  warehouse.Init();
  // Counts kinds, not pieces: three of fii00003__ and one of fii00004__ are four pieces but two
  // entries.
  EXPECT_EQ(warehouse.CountedItems(), 2);
  EXPECT_EQ(warehouse.clubWarehourseCap.amountItemText.Get()->text(),
            "2/" + std::to_string(Config::ClubDefaultBagLimit()));
  EXPECT_TRUE(warehouse.clubDiscard.CanDiscard) << "the head may discard";
  bool found = false;
  // Searched rather than compared whole, since the shown list covers one subtype and its order
  // does not matter here.
  for (const auto& instance : warehouse.ShownItems()) found = found || instance->ItemId == "fii00003__";
  ASSERT_TRUE(found);

  // Two of three discarded: the shown subtype is read again.
  ASSERT_TRUE(Run(ClubDiscard::OnConfirmDiscard(warehouse.clubDiscard.AliveToken(), &warehouse.clubDiscard, "fii00003__", 2)));
  EXPECT_EQ(Held("fii00003__"), 1);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  // One piece is left, so a discard of 5 has to be refused outright; cutting it down to the amount
  // held would leave 0 instead of 1.
  EXPECT_FALSE(Run(ClubDiscard::OnConfirmDiscard(warehouse.clubDiscard.AliveToken(), &warehouse.clubDiscard, "fii00003__", 5)))
      << "no more than held";
  EXPECT_EQ(Held("fii00003__"), 1);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << "the overlay comes down after a refusal too";

  // The world's log names the purchase with its item and amount.
  lv::engine::Task<std::vector<ClubActivityLog>> logs = ClubManager::GetClubActivityLogs(club().Id);
  ASSERT_TRUE(Drive(logs));
  bool purchase = false;
  // Other club actions may be logged as well, so the purchase is looked for anywhere in the list.
  for (const ClubActivityLog& log : logs.GetResult()) purchase = purchase || log.action == ClubActivityAction::purchase;
  EXPECT_TRUE(purchase);
}

TEST_F(ClubShopWorldTest, TheWorldRefusesBadPurchasesAndChangesNothing) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  const std::string id = club().Id;
  OtherPlayer& outsider = AddOtherPlayer("outsider");
  // The outsider gets the same level and funds as the club's head, so not belonging to the club is
  // the reason left for a refusal.
  MakeClubPlayer(outsider.session.UserId, 5000);
  // Taken after the club is created, so the comparison at the end covers the refused purchases
  // alone.
  const json::object before = WalletOnServer();
  // One refused request: who sends it, what is sent, and a name that is printed when the row
  // fails. The caller is a pointer, so its session has to outlive the table.
  struct Case {
    std::string what;
    const gs::Session* caller;
    json::object payload;
  };
  const std::string shop = ClubShop::ShopId();
  auto line = [](const std::string& itemId, std::int64_t amount) {
    return json::array{json::object{{"itemId", itemId}, {"amount", amount}}};
  };
  // Each row breaks one rule of an otherwise valid purchase. In the last row both lines keep to
  // the limit of 99 and it is the sum that is too high: 99 of fii00003__ alone take 89100 mint of
  // the 100000 the player started with, before the second line is added.
  const Case cases[] = {
      {"a foreign club", &outsider.session, {{"groupId", id}, {"shopId", shop}, {"items", line("fii00003__", 1)}}},
      {"another shop", &session, {{"groupId", id}, {"shopId", "shop_general_00001"}, {"items", line("fii00003__", 1)}}},
      {"an unknown item", &session, {{"groupId", id}, {"shopId", shop}, {"items", line("fii99999__", 1)}}},
      {"no amount", &session, {{"groupId", id}, {"shopId", shop}, {"items", line("fii00003__", 0)}}},
      {"above 99", &session, {{"groupId", id}, {"shopId", shop}, {"items", line("fii00003__", 100)}}},
      {"beyond the wallet", &session,
       {{"groupId", id},
        {"shopId", shop},
        {"items", json::array{json::object{{"itemId", "fii00003__"}, {"amount", 99}},
                              json::object{{"itemId", "fii00004__"}, {"amount", 99}}}}}},
  };
  for (const Case& c : cases) {
    const json::object answer = Answer(*c.caller, "club_purchase", c.payload);
    EXPECT_FALSE(answer.at("ok").as_bool()) << c.what;
  }
  EXPECT_EQ(WalletOnServer(), before);
  // Reloaded first, so that the 0 below reflects the server's warehouse and not a client copy that
  // was simply never updated.
  Load();
  EXPECT_EQ(Held("fii00003__"), 0);
}

TEST_F(ClubShopWorldTest, TheWarehouseBuysPlacesWithinTheBonusLimitForMoonItCanPay) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  ClubWarehouseCap cap;
  const std::int32_t limit = Config::ClubBagBonusLimit();
  // Makes sure that the ten places bought below fit within the limit.
  ASSERT_GT(limit, 50);
  // The offer is the smaller of 200 and what is left of the limit. With a limit of 150, for
  // example, it would be 150 now and 140 after ten places are bought.
  EXPECT_EQ(cap.OfferedMaximum(), std::min(200, limit)) << "nothing bought yet";

  // Ten places for ten times the place's price in moon.
  const std::int64_t moonBefore = PlayerHub::Wallet().Moon();
  // The task returns no outcome, so success is read from the bonus and the wallet afterwards.
  lv::engine::Task<void> bought = cap.OnConfirmAddCap(10);
  ASSERT_TRUE(Drive(bought));
  EXPECT_EQ(cap.BagCapBonus(), 10);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), moonBefore - 10 * Config::ClubBagIncreaseCost());
  EXPECT_EQ(cap.OfferedMaximum(), std::min(200, limit - 10));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());

  // A wallet that cannot pay: the wallet's alert, no request.
  MakeClubPlayer(session.UserId, 1);
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  lv::engine::Task<void> poor = cap.OnConfirmAddCap(10);
  ASSERT_TRUE(Drive(poor));
  EXPECT_EQ(cap.BagCapBonus(), 10);
}

// Needs no club: CanDiscard is set by hand, and the same amount and item are passed both times, so
// the flag alone decides whether the button shows.
TEST_F(ClubShopWorldTest, APlainMemberSeesNoDiscardButton) {
  ClubDiscard discard;
  lv::engine::ui::Text* label = nullptr;
  discard.discardItemButton = PopupParts::PushButton("Discard", root->transform(), &label);
  discard.CanDiscard = false;
  discard.SetDiscardButton(3, "fii00003__");
  EXPECT_FALSE(discard.discardItemButton.Get()->gameObject()->activeSelf());
  discard.CanDiscard = true;
  discard.SetDiscardButton(3, "fii00003__");
  EXPECT_TRUE(discard.discardItemButton.Get()->gameObject()->activeSelf());
}

TEST_F(ClubShopWorldTest, TheCreationPanelTakesAValidNameTheCostAndReportsTheOutcome) {
  // The open sound reads the settings of the local save store.
  const std::filesystem::path saveDir = lv::engine::DataDirectory() / "club_create_save";
  std::filesystem::create_directories(saveDir);
  lv::test::ScopedLocalSaveStore save(saveDir);
  lv::engine::GameObject* object = ClubCreate::BuildTemplate();
  // Placed under root so that TearDown destroys the panel along with it; false keeps the
  // template's local layout.
  object->transform()->SetParent(root->transform(), false);
  auto* panel = object->GetComponent<ClubCreate>();
  panel->WhenOpen();
  lv::engine::ui::InputField* field = panel->clubNameInput.nameInputText.Get();
  ASSERT_NE(field, nullptr);
  // The expected text is built from the configured cost, so the check follows a change of that
  // cost.
  EXPECT_EQ(panel->costLabel.Get()->text(),
            LocalizationSystem::GetTextFormat("club_create_notice", std::to_string(Config::ClubCreationCost())));

  // What the field keeps as it is typed.
  struct Typed {
    std::string typed;
    std::string kept;
  };
  // The field cuts the text at the first character it does not accept instead of dropping that
  // character: "ab#cd" becomes "ab", not "abcd", and a space ends the name too. Thai letters are
  // accepted.
  for (const Typed& t : {Typed{"Lotus Garden", "Lotus"}, Typed{"ab#cd", "ab"}, Typed{"ชมรม ดี", "ชมรม"}}) {
    field->SetText(t.typed);
    EXPECT_EQ(field->text(), t.kept) << t.typed;
  }

  // Refused before any request: empty, three characters; four pass the length check.
  struct Refused {
    std::string name;
    std::string key;
  };
  for (const Refused& r : {Refused{"", "create_name_empty_popup"}, Refused{"abc", "create_name_short_popup"}}) {
    field->SetText(r.name);
    EXPECT_FALSE(Run(ClubCreate::CreateClub(panel->AliveToken(), panel))) << r.name;
    EXPECT_EQ(LastPopup(), LocalizationSystem::GetText(r.key)) << r.name;
    // Hidden between the rows, so the next message read belongs to the next refusal.
    NavigatorState::HideAlertPopup();
  }
  EXPECT_FALSE(club().HasClub());

  // Created: the panel is asked to close, then the success alert that only its confirm closes.
  field->SetText("Lily");
  EXPECT_TRUE(Run(ClubCreate::CreateClub(panel->AliveToken(), panel)));
  EXPECT_TRUE(club().HasClub());
  EXPECT_EQ(LastPopup(), LocalizationSystem::GetText("club_create_success"));
  EXPECT_FALSE(NavigatorState::AlertPopup().IsCloseVisible());
  EXPECT_TRUE(NavigatorState::AlertPopup().IsConfirmVisible());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  NavigatorState::HideAlertPopup();

  // A creation the world refuses (the player is in a club now): the panel keeps the typed name and
  // the clear overlay the refused request left comes down.
  field->SetText("Lotus");
  EXPECT_FALSE(Run(ClubCreate::CreateClub(panel->AliveToken(), panel)));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "the overlay the refused request left is taken down";
  EXPECT_EQ(field->text(), "Lotus");
  // The refused name must not replace that of the club the player already has.
  EXPECT_EQ(club().Name, "Lily");
}

}  // namespace
}  // namespace Lumaville
