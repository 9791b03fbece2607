// The daily-mission boards and screens against the embedded world on the server's clock: the
// boards' submission limits (with the daily-mission capacity of the rising-star skill), progress,
// claimable milestones, premium access and badge, a board without milestones and a mission the
// master data lacks; through the screens' records: a card submitted and rebuilt, a reroll paid in
// moon whose card joins the end, milestones claimed with the last one's reset alert, a submit after
// the day changed sending nothing, and the rising-star access bought and swapped to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/source_tree.hpp"
#include "core/time_utils.hpp"
#include "data/daily_mission_data_container.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/wallet.hpp"
#include "quest/dailymission/daily_mission_components.hpp"
#include "quest/dailymission/daily_mission_panel.hpp"
#include "server/player_records.hpp"
#include "support/game/test_texts.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kMissionNoon = 1'798'347'600;

// The helpers write only to the world's records, through Server::PlayerRecords. The client sees
// nothing of it until LoadPlayer copies the records over, which Open does before it goes to a
// screen. A test that holds its own board components and changes records later must call
// LoadPlayer itself.
class DailyMissionTest : public ClientWorldFixture {
 protected:
  // The order matters: the clock is set before the client syncs its time, and the storage hooks
  // are installed before the game data is loaded. The checks are EXPECT because a fatal ASSERT
  // returns from its function, which a constructor does not allow.
  DailyMissionTest() {
    // The resets are kept until the clock passes them: an earlier test's later clock must not stay.
    TimeUtils::ResetForTests();
    // The clock reads shift at each call, so a test moves the world to another day by assigning
    // it. The loop's running time is added in whole seconds, so the time still flows during a
    // test.
    server.SetClock([this] { return kMissionNoon + shift + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    EXPECT_TRUE(Await(Config::SyncServerConfig()));  // appearPerDay 3, submitLimit 5, rerollCost 10
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    DailyMissionPanel::RegisterScene(*scenes);
    HalloweenDailyMissionPanel::RegisterScene(*scenes);
    // The tests compare what is shown with these exact texts, placeholders filled: "Submitted
    // {0}/{1}" reads as "Submitted 0/5". A change here must be made in the expectations too.
    lv::test::UseTexts({{"ok", "OK"},
                        {"cancel", "Cancel"},
                        {"error_network_message", "Network error {0}"},
                        {"title_error_popup", "Error"},
                        {"daily_mission_submit_today", "Submitted {0}/{1}"},
                        {"daily_mission_reroll_confirm", "Change mission"},
                        {"daily_mission_reroll_confirm_desc", "Change for {0} moon?"},
                        {"daily_mission_alert_reset_accumulate_point", "Strip complete"},
                        {"daily_mission_alert_pass_reset_time_desc", "A new day began"},
                        {"menu_daily_mission", "Daily"},
                        {"menu_daily_mission_raising_star", "Rising star"},
                        {"menu_purchase_raising_star", "Rising star {0}"},
                        {"data_buy", "Buy"},
                        {"properties_rewards", "Rewards"},
                        {"currency01", "Mint"},
                        {"daily_mission_points", "mission points"},
                        {"item_locked_specific", "{0} is locked."}});
    PlayerData::IsInitialized = true;
    PlayerServer::Set(std::make_shared<NetworkPlayerServer>());  // the record read again after a purchase
  }
  // These are statics and singletons that outlive the fixture, so what is left in them would reach
  // the next test. They are reset before the base fixture is torn down, and the wallet is replaced
  // by an empty one.
  void TearDown() override {
    lv::test::ResetTexts();
    PlayerServer::ResetForTests();
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    EffectManager::Instance().ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }

  // Reads the whole record, lets the callback edit that copy and writes it back. Calls must not be
  // nested: the outer one would write its older copy over what the inner one saved.
  void Change(const std::function<void(json::object&)>& change) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
  }
  // Here point is what the board has gathered and bar the amount of the last milestone claimed.
  // With 45 and 20, the milestone at 20 counts as claimed and the one at 40 is open. The missions
  // in claimed are those already handed in.
  void SetBoard(const std::string& board, const std::vector<std::string>& ids, std::int64_t point = 0, std::int64_t bar = 0,
                const std::vector<std::string>& claimed = {}) {
    // Taken from shift, so the board's assignment runs until the next reset of the day the test is
    // in at this call. Moving shift afterwards does not extend it.
    const std::int64_t now = kMissionNoon + shift;
    Change([&](json::object& info) {
      json::array missionIds;
      for (const std::string& id : ids) missionIds.emplace_back(id);
      json::array done;
      for (const std::string& id : claimed) done.emplace_back(id);
      // The board's entry is replaced as a whole, so points, bar and claims from an earlier call
      // do not carry over. Other boards keep theirs.
      Server::ObjectMember(Server::ObjectMember(info, "activities"), "dailyMissions")[board] =
          json::object{{"categoryId", board}, {"missionIds", missionIds}, {"claimed", done}, {"point", point},
                       {"rewardBar", bar}, {"assignedUntil", Server::IsoTime(Server::NextDailyReset(now))}};
    });
  }
  // Sets the held amount, it does not add to it. The item's entry is replaced, so an isLocked
  // given earlier is gone unless passed again in extra, which is taken by value because the amount
  // is written into it.
  void Hold(const std::string& itemId, std::int64_t amount, json::object extra = {}) {
    extra["amount"] = amount;
    Change([&](json::object& info) { Server::ObjectMember(info, "items")[itemId] = extra; });
  }
  // The wallet is kept apart from the player record, so Change cannot reach it. One currency is
  // set and the others stay as they were; the tests read currency02 back as Wallet().Moon().
  void Fund(const std::string& currency, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet[currency] = amount;
    records.WriteWallet(session.UserId, wallet);
  }
  // The effect began a minute ago and ends a day from now, so it is running at the test's time
  // with no wait. The client knows of it only after the next LoadPlayer.
  void StartRisingStar() {
    const std::int64_t now = kMissionNoon + shift;
    Change([&](json::object& info) {
      Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")["skl_risingstar"] =
          json::object{{"skillId", "skl_risingstar"}, {"effectStartAt", Server::IsoTime(now - 60)},
                       {"effectEndAt", Server::IsoTime(now + 86400)}};
    });
  }
  // The world's records into the client, the skills refreshed.
  void LoadPlayer() {
    // The record goes through its JSON text into a PlayerInfo, so the client gets a copy of its
    // own and later writes to the world do not show in it. The effects are refreshed last, once
    // the new player data and wallet are in place.
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
    EffectManager::Instance().Refresh();
    LocalSkillAndEffect::InitSelf(std::nullopt, true);
  }
  template <class T>
  T* Open(Node node) {
    // The records are loaded before the navigation, so the screen builds its cards from what the
    // test has just written.
    LoadPlayer();
    SceneNavigator::Instance()->GoTo(node);
    T* panel = nullptr;
    // Finding the panel is not enough, it must have its components too. When the wait runs out the
    // result may be null, which is why callers assert on it before they use it.
    EXPECT_TRUE(TickUntilReal([&] {
      panel = lv::engine::Object::FindObjectOfType<T>();
      return panel != nullptr && panel->Components() != nullptr;
    }));
    return panel;
  }
  // Keeps the order of the cards, which the tests on positions and on the reroll depend on.
  static std::vector<std::string> CardIds(const BaseDailyMissionPanel& panel) {
    std::vector<std::string> ids;
    for (MissionCard* card : panel.Cards()) ids.push_back(card->MissionId());
    return ids;
  }
  // Waits for both the panel's own request and the overlay to end; looking at only one could read
  // the board in the middle of its rebuild.
  bool WaitIdle(BaseDailyMissionPanel* panel) {
    return TickUntilReal([panel] { return !panel->IsBusy() && !NavigatorState::IsClearOverlayShown(); });
  }

  // Seconds added to kMissionNoon. After a change the client's time must be synced again, or the
  // client goes on with the earlier day.
  std::int64_t shift = 0;
};

TEST_F(DailyMissionTest, BoardsCountTheirLimitsProgressAndMilestones) {
  SetBoard("daily_mission", {"dms_g004", "dms_g001", "dms_gone"}, 45, 20);
  SetBoard("daily_mission_halloween", {"dms_h001"});
  Hold("mat00003__", 3);  // dms_g004 asks for two
  Hold("mat00001__", 2);  // dms_g001 asks for three
  LoadPlayer();
  DailyMissionComponents general;
  HalloweenMissionComponents halloween;
  EXPECT_EQ(general.GetMaxSubmitCount(), 5);
  EXPECT_EQ(halloween.GetMaxSubmitCount(), 5);

  std::int32_t required = 0;
  std::int32_t owned = 0;
  bool locked = false;
  // Progress is not capped at full: three held of two asked gives 3 / 2 = 1.5.
  EXPECT_FLOAT_EQ(general.GetProgress("dms_g004", required, owned, locked), 1.5f);
  EXPECT_EQ(required, 2);
  EXPECT_EQ(owned, 3);
  EXPECT_FLOAT_EQ(general.GetProgress("dms_g001", required, owned, locked), 2.0f / 3.0f);
  EXPECT_TRUE(general.CheckSubmitableByMissionId("dms_g004"));
  EXPECT_FALSE(general.CheckSubmitableByMissionId("dms_g001"));
  EXPECT_FLOAT_EQ(general.GetProgress("dms_gone", required, owned, locked), 0.0f) << "a mission the master data lacks";
  // Zero progress and no submission, so a stale mission id left in a player's record does no harm
  // to the board.
  EXPECT_FALSE(general.CheckSubmitableByMissionId("dms_gone"));

  // Milestones at 20, 40 and 60 with 45 gathered and 20 claimed: only the one at 40, at position 1.
  std::map<std::int32_t, std::string> claimable;
  EXPECT_TRUE(general.CheckClaimableMilestoneRewards(claimable));
  // The key is the position in the strip counted from 0, so 1 is the second milestone. The one at
  // 60 is out of reach with 45 points.
  EXPECT_EQ(claimable, (std::map<std::int32_t, std::string>{{1, "dmr_g002"}}));

  // A board the master data has no milestones for: nothing claimable whatever its points.
  EventMissionComponents event("daily_mission_detective");
  EXPECT_EQ(event.GetMilestoneRewards(), nullptr);
  EXPECT_FALSE(event.CheckClaimableMilestoneRewards(claimable));
  // The map still held the entry from the general board, so this also shows that the call empties
  // it when there is nothing to claim.
  EXPECT_TRUE(claimable.empty());
  EXPECT_FALSE(event.HasNoti());
  EXPECT_EQ(event.GetPlayerDailyMissionIds(), nullptr);

  // The rising-star skill: two more submissions on the general and Halloween boards, access to the
  // premium board (which keeps the plain limit), its end as the access's end.
  StartRisingStar();
  LoadPlayer();
  // The same objects as before the skill started now answer 5 + 2 = 7: the limit is worked out at
  // each call, not kept from construction.
  EXPECT_EQ(general.GetMaxSubmitCount(), 7);
  EXPECT_EQ(halloween.GetMaxSubmitCount(), 7);
  // HasAccessToPremiumBoard and PremiumAccessExpireTime are fields that this call brings up to
  // date, so it has to come before they are read.
  general.CheckAccessToPremiumBoard();
  EXPECT_TRUE(general.HasAccessToPremiumBoard);
  EXPECT_NE(general.PremiumAccessExpireTime, lv::DateTimeOffset());
  // The flag alone turns the object to the premium board: both the category and the limit follow
  // it.
  general.IsOnSpecialBoard = true;
  EXPECT_EQ(general.GetMaxSubmitCount(), 5);
  EXPECT_EQ(general.GetCategoryId(), "daily_mission_risingstar");
}

// Runs through three states of one player: no access, access with a premium milestone open, and a
// locked item that the badge and the card judge differently.
TEST_F(DailyMissionTest, TheBadgeAsksTheGeneralBoardAndThePremiumOneOnlyWithAccess) {
  // Nothing to do on the general board; a claimable milestone on the premium board.
  SetBoard("daily_mission", {"dms_g001"}, 10, 0);
  SetBoard("daily_mission_risingstar", {"dms_r001"}, 40, 0);
  LoadPlayer();
  DailyMissionComponents board;
  EXPECT_FALSE(board.EvaluateNotiStatus()) << "without access the premium board is not asked";

  StartRisingStar();
  SetBoard("daily_mission_risingstar", {"dms_r001"}, 40, 0);
  LoadPlayer();
  // Both start as the opposite of what is expected, so the checks below fail if the call leaves
  // either one unwritten.
  bool general = true;
  bool premium = false;
  // One board with something to do is enough for the badge; the two outputs tell which one it was.
  EXPECT_TRUE(board.EvaluateNotiStatus(&general, &premium));
  EXPECT_FALSE(general);
  EXPECT_TRUE(premium);

  // A locked item held in full counts for the badge, but its card cannot be submitted.
  SetBoard("daily_mission_risingstar", {"dms_r001"}, 0, 0);
  SetBoard("daily_mission", {"dms_g001"}, 0, 0);
  // The mission asks for three and three are held, so only the lock stands between the player and
  // a submission.
  Hold("mat00001__", 3, json::object{{"isLocked", true}});
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  // This object is not the panel's own, but both read the same player data, which Open has just
  // loaded again.
  EXPECT_TRUE(board.EvaluateNotiStatus(&general, &premium));
  EXPECT_TRUE(general);
  ASSERT_EQ(panel->Cards().size(), 1u);
  EXPECT_EQ(panel->Cards()[0]->ClaimState(), eRewardClaimState::cannotClaim);
  EXPECT_FALSE(panel->Cards()[0]->IsNotiShown());
  // On the premium board the swap button's badge tells of the general board.
  panel->OnClickSwapBoard();
  // The skill started earlier gives access, so the click swaps at once instead of offering the
  // purchase. The button then names the board it would go back to.
  EXPECT_EQ(panel->Board()->GetCategoryId(), "daily_mission_risingstar");
  EXPECT_TRUE(panel->swapButtonNoti->IsShown());
  EXPECT_EQ(panel->swapButtonText->text(), "Daily");
}

TEST_F(DailyMissionTest, TheBoardShowsItsFirstPositionsAndNoCardForAnUnknownMission) {
  // appearPerDay 3: positions 0 to 2, the empty one and the unknown one make no card.
  SetBoard("daily_mission", {"dms_g001", "", "dms_gone", "dms_g002"});
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_g001"}));
  // One card is enough to keep the notice for an empty board hidden.
  EXPECT_FALSE(panel->uiModule.noItemObject->activeSelf());
  EXPECT_EQ(panel->swapButtonText->text(), "Rising star 50") << "without access the swap button sells it";
  EXPECT_TRUE(panel->premiumBoardPurchaseIcon->activeSelf());
}

TEST_F(DailyMissionTest, ACardsRewardsReadAsAmountsAndNames) {
  // Its currency and its mission points by their names, never their ids.
  SetBoard("daily_mission", {"dms_g001"});
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Cards().size(), 1u);
  const std::string shown = panel->Cards()[0]->rewardText->text();
  // The space in front means something, the amount, has to stand before the name.
  EXPECT_NE(shown.find(" Mint"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" mission points"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("currency01"), std::string::npos) << shown;
  // The name shown is "mission points" without an underscore, so a match here could only be a raw
  // id.
  EXPECT_EQ(shown.find("daily_mission"), std::string::npos) << shown;
}

TEST_F(DailyMissionTest, ACardsRequirementReadsAsItsItemsNameAndCount) {
  // dms_g001 asks for three mat00001__: the card names the item, never its id.
  for (const auto language : {lv::engine::SystemLanguage::English, lv::engine::SystemLanguage::Thai}) {
    // The name is set for both languages, so the test holds whichever of the two is current.
    LocalizationSystem::SetTable(language, LocalizationType::ItemName, {{"mat00001__", "Wood Plank"}});
  }
  SetBoard("daily_mission", {"dms_g001"});
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Cards().size(), 1u);
  MissionCard& card = *panel->Cards()[0];
  EXPECT_EQ(card.progressItem->text(), "Wood Plank 0/3");
  const MissionMasterData* master = GameDatabase::Instance().DailyMissionDataContainer().GetMissionData("dms_g001");
  ASSERT_NE(master, nullptr);
  struct Case {
    const char* name;
    std::int32_t owned;
    bool locked;
    bool claimedToday;
    const char* shown;
  };
  const Case cases[] = {
      {"two of three held", 2, false, false, "Wood Plank 2/3"},
      {"the held ones locked", 3, true, false, "Wood Plank is locked. 3/3"},
      {"handed in today: the whole amount", 0, false, true, "Wood Plank 3/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The card is initialised again with a progress function that stands in for the player's
    // items, so each case is set up without touching the world. The function refers to c, an
    // element of cases, which lives until the test ends.
    card.Initialize(
        *master,
        [&c](std::string_view, std::int32_t& required, std::int32_t& owned, bool& locked) {
          required = 3;
          owned = c.owned;
          locked = c.locked;
          return static_cast<float>(owned) / 3.0f;
        },
        {}, {}, c.claimedToday, true, true);
    // In the last case nothing is held, as the items were handed in, yet the card reads 3/3 and
    // not 0/3.
    EXPECT_EQ(card.progressItem->text(), c.shown);
  }
}

TEST_F(DailyMissionTest, ASubmitGoesThroughTheWorldAndRebuildsTheBoard) {
  SetBoard("daily_mission", {"dms_g004", "dms_g001"}, 10);
  // Exactly what dms_g004 asks for, so the inventory must be at 0 after the submission.
  Hold("mat00003__", 2);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_g004", "dms_g001"}));
  MissionCard* card = panel->FindCard("dms_g004");
  EXPECT_EQ(card->ClaimState(), eRewardClaimState::canClaim);
  EXPECT_TRUE(card->IsNotiShown());
  EXPECT_TRUE(card->CanReroll());
  EXPECT_EQ(panel->FindCard("dms_g001")->ClaimState(), eRewardClaimState::cannotClaim);
  EXPECT_EQ(panel->uiModule.submitPerDayLabel->text(), "Submitted 0/5");
  EXPECT_EQ(panel->uiModule.milestoneRewardProgressText->text(), "10/60");

  card->ClickSubmit();
  ASSERT_TRUE(WaitIdle(panel));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  // Looked up again because the submission rebuilds the board; the card pointer from before it
  // must not be used any more.
  MissionCard* done = panel->FindCard("dms_g004");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->ClaimState(), eRewardClaimState::alreadyClaimed);
  EXPECT_FLOAT_EQ(done->Progress(), 1.0f) << "full once submitted";
  EXPECT_FALSE(done->CanReroll());
  EXPECT_EQ(panel->uiModule.submitPerDayLabel->text(), "Submitted 1/5");
  // The mission brings 20 points: 10 + 20 = 30, out of the last milestone's 60.
  EXPECT_EQ(panel->uiModule.milestoneRewardProgressText->text(), "30/60");
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00003__"), 0);
  // The milestone at 20 is claimable now.
  ASSERT_EQ(panel->MilestoneCells().size(), 3u);
  EXPECT_EQ(panel->MilestoneCells()[0].state, eRewardClaimState::canClaim);
  EXPECT_EQ(panel->MilestoneCells()[0].label, "20");
}

TEST_F(DailyMissionTest, ARerollIsPaidInMoonAndItsCardJoinsTheEnd) {
  // Four missions for three places, so the fourth stays out of sight until one in front of it
  // goes.
  SetBoard("daily_mission", {"dms_g001", "dms_g002", "dms_g003", "dms_g004"});
  Fund("currency02", 15);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_g001", "dms_g002", "dms_g003"}));
  // The click only asks; the payment and the request follow when the popup is confirmed.
  panel->FindCard("dms_g002")->ClickReroll();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Change for 10 moon?");
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(WaitIdle(panel));
  const std::vector<std::string> ids = CardIds(*panel);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], "dms_g001");
  // With dms_g002 gone, dms_g003 moves up from the third place to the second, and the third is
  // left for another mission.
  EXPECT_EQ(ids[1], "dms_g003");
  EXPECT_TRUE(ids[2] == "dms_g004" || ids[2] == "dms_g005") << ids[2];
  // 15 held less the reroll's cost of 10.
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 5);

  // Five moon cannot pay another: refused before any request.
  panel->FindCard("dms_g001")->ClickReroll();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // Nothing is expected to happen, so there is no condition to wait for. The ticks give a request
  // sent by mistake the time to change the board or the wallet.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(CardIds(*panel)[0], "dms_g001");
  // Read from the world's wallet and not the client's, so a payment the client had not yet heard
  // of would show.
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"), 5);
}

// A milestone's tile shows its reward: the tier's colours lie under the tile's button, which
// carries the reward's icon and amount, so that they do not cover them.
TEST_F(DailyMissionTest, AMilestonesTileShowsItsRewardOverItsTierColours) {
  SetBoard("daily_mission", {"dms_g001"}, 10);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->milstoneRewardModule.rewardItems.size(), 3u);
  // A lower sibling index lies beneath a higher one, so both tier images must come before the
  // button. The icon is the button's child and therefore lies over them with it.
  for (const auto& ref : panel->milstoneRewardModule.rewardItems) {
    RewardLoginItem* cell = ref.Get();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->itemButton, nullptr);
    const int button = cell->itemButton->transform()->GetSiblingIndex();
    EXPECT_LT(cell->tierBorderImage->transform()->GetSiblingIndex(), button) << cell->gameObject()->name();
    EXPECT_LT(cell->tierBgImage->transform()->GetSiblingIndex(), button) << cell->gameObject()->name();
    EXPECT_EQ(cell->itemImage->transform()->parent(), cell->itemButton->transform()) << "the icon is on the button";
  }
}

TEST_F(DailyMissionTest, MilestonesAreClaimedAndTheLastOneAlertsTheStripsReset) {
  // 65 points reach all three milestones and the bar at 20 marks the first as claimed, which
  // leaves two claims to make in order.
  SetBoard("daily_mission", {"dms_g001"}, 65, 20);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  std::vector<BaseDailyMissionPanel::MilestoneCell> cells = panel->MilestoneCells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].state, eRewardClaimState::alreadyClaimed);
  EXPECT_EQ(cells[1].state, eRewardClaimState::canClaim);
  EXPECT_EQ(cells[2].state, eRewardClaimState::cannotClaim) << "offered once the one before is claimed";
  // The points would do for 60, but a cell that is not yet offered refuses the tap.
  EXPECT_FALSE(panel->TapMilestone(2));
  // 65 of 60 is more than the whole strip, so the fill stops at 1.
  EXPECT_FLOAT_EQ(panel->MilestoneFill(), 1.0f);
  // The claimable cells are claimed one after another: the first only counts, the strip offers the
  // last, whose claim alerts; its confirm rebuilds the strip.
  ASSERT_TRUE(panel->TapMilestone(1));
  // The cells are asked for anew at each tick, since the cells variable is a copy from before the
  // claim.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->MilestoneCells()[1].state == eRewardClaimState::alreadyClaimed; }));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(panel->MilestoneCells()[2].state, eRewardClaimState::canClaim);
  ASSERT_TRUE(panel->TapMilestone(2));
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().title, "Strip complete");
  // It cannot be closed, only confirmed, because the confirm is what rebuilds the strip.
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // 65 - 60 = 5. That is below the first milestone at 20, so every cell is out of reach again.
  EXPECT_EQ(panel->uiModule.milestoneRewardProgressText->text(), "5/60") << "the points above the last milestone";
  for (const auto& cell : panel->MilestoneCells()) EXPECT_EQ(cell.state, eRewardClaimState::cannotClaim);
  const json::object board = Server::PlayerRecords(server).Read(session.UserId).at("activities").at("dailyMissions").at("daily_mission").as_object();
  // The world has put the bar back to 0 as well, so the next round starts from the first
  // milestone.
  EXPECT_EQ(Server::IntMember(board, "rewardBar"), 0);
}

TEST_F(DailyMissionTest, AStripWithoutMilestonesOrWithALargestAmountOfZeroShowsAnEmptyFill) {
  SetBoard("daily_mission_halloween", {"dms_h001"}, 30);
  // The Halloween board without milestones, then with milestones of 0 points.
  auto& container = GameDatabase::Instance().DailyMissionDataContainer();
  const std::string missions = R"("prototypes":{"dms_h001":{"id":"dms_h001","cost":{"rewardClass":"item","itemId":"mat00001__","amount":2},"categoryId":"daily_mission_halloween"}})";
  // The only milestone belongs to the general board, as its itemId tells, so the Halloween strip
  // finds none. The mission is given along with it because the board's card still needs its master
  // data.
  ASSERT_TRUE(container.ReadStorageData(lv::json::Parse<RawDailyMissionsStorage>(
      "{" + missions + R"(,"reward":{"m":{"rewardId":"m","assert":{"rewardClass":"daily_mission","itemId":"daily_mission","amount":5}}}})")));
  HalloweenDailyMissionPanel* panel = Open<HalloweenDailyMissionPanel>(Node::HalloweenDailyMission);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsStripShown());
  EXPECT_EQ(panel->uiModule.milestoneStrip->text(), "");
  EXPECT_FLOAT_EQ(panel->MilestoneFill(), 0.0f);
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_h001"}));

  ASSERT_TRUE(container.ReadStorageData(lv::json::Parse<RawDailyMissionsStorage>(
      "{" + missions + R"(,"reward":{"z":{"rewardId":"z","assert":{"rewardClass":"daily_mission","itemId":"daily_mission_halloween","amount":0}}}})")));
  // The panel is already open and was built from the earlier data, so the strip and then the texts
  // and fill are made again by hand.
  panel->CreateRewardMilestone();
  panel->SetOtherDisplay();
  EXPECT_TRUE(panel->IsStripShown());
  EXPECT_EQ(panel->maxProgressPoint, 0);
  // The fill is points over the largest amount, here 30 over 0. It has to show as empty and not as
  // the result of a division by zero.
  EXPECT_FLOAT_EQ(panel->MilestoneFill(), 0.0f);
  EXPECT_EQ(panel->uiModule.milestoneRewardProgressText->text(), "30/0");
}

TEST_F(DailyMissionTest, ASubmitAfterTheDayChangedSendsNothingAndRestarts) {
  // Assigned while shift is still 0, so this board runs out at the midnight that the test then
  // passes.
  SetBoard("daily_mission", {"dms_g004"});
  Hold("mat00003__", 2);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  shift = 12 * 3600 + 60;  // 00:01 of the next day (+07:00)
  // Without this sync the client would still take it for noon of the day before and send the
  // submission.
  Await(NetworkService::SyncServerTime());
  panel->FindCard("dms_g004")->ClickSubmit();
  // The popup is there straight after the click, with no tick between: the day is checked before
  // anything is sent.
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "A new day began");
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  EXPECT_FALSE(panel->IsBusy()) << "nothing sent";
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Read(session.UserId).at("items").at("mat00003__").as_object(), "amount"), 2);
  // The reroll asks the same.
  NavigatorState::HideAlertPopup();
  // Called directly, so the question about the price is skipped and the day check is the only
  // thing that can raise a popup.
  Await(BaseDailyMissionPanel::RequestReroll(lv::engine::Ref<BaseDailyMissionPanel>(panel), "dms_g004", "dms_g004"));
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "A new day began");
}

TEST_F(DailyMissionTest, TheRisingStarAccessIsBoughtAndTheBoardSwapsToIt) {
  SetBoard("daily_mission", {"dms_g001"});
  // 70 less the access's price of 50 leaves the 20 checked below.
  Fund("currency02", 70);
  DailyMissionPanel* panel = Open<DailyMissionPanel>(Node::DailyMission);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->premiumPurchaseCost, 50);
  EXPECT_FALSE(panel->Board()->HasAccessToPremiumBoard);
  // The same button that swaps boards sells the access while the player has none.
  panel->swapButton->onClick.Invoke();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().title, "Buy");
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // No second click is made: once the purchase is through, the panel goes to the premium board by
  // itself.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->Board()->IsOnSpecialBoard; }));
  EXPECT_TRUE(panel->Board()->HasAccessToPremiumBoard);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 20);
  EXPECT_EQ(panel->titlePopup->text(), "Rising star");
  EXPECT_EQ(panel->Cards().size(), 3u) << "the rising-star board the world assigned";
  // rfind with position 0 matches only at the start, so this checks the prefix of the rising-star
  // missions.
  for (MissionCard* card : panel->Cards()) EXPECT_EQ(card->MissionId().rfind("dms_r", 0), 0u) << card->MissionId();
  EXPECT_FALSE(panel->premiumBoardPurchaseIcon->activeSelf());
  EXPECT_EQ(panel->swapButtonText->text(), "Daily");
  EXPECT_NE(panel->uiModule.expireDateLabel->text(), "");
}

// The missions' titles and descriptions in each language read as a player's words: an item they
// name is named by its name, never by its id.
TEST(DailyMissionTexts, NoMissionTextNamesAnItemByItsId) {
  // A file that is missing fails the check and then the parse too, since empty text is not valid
  // JSON and the parser throws.
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    return json::parse(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  };
  const json::object items = read(MasterdataBundle::SourceTreeFolder() / "Static" / "ItemPrototypes.json").as_object();
  // With no items the loops below would compare nothing and the test would pass; the check on each
  // language's rows guards the same way.
  ASSERT_FALSE(items.empty());
  for (const char* language : {"English", "Thai"}) {
    const json::value rows =
        read(SourceTree::Path("assets/localization") / (std::string(language) + "DailyMissionLocalizationData.json"));
    ASSERT_FALSE(rows.as_array().empty()) << language;
    for (const auto& row : rows.as_array()) {
      const std::string content(row.at("content").as_string());
      for (const auto& [itemId, item] : items) {
        // The id is looked for anywhere in the text, so one inside a longer word or between
        // brackets is caught as well. The message gives the language, the key and the text to
        // correct.
        EXPECT_EQ(content.find(std::string(itemId)), std::string::npos)
            << language << " " << std::string(row.at("key").as_string()) << ": \"" << content << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace Lumaville::test
