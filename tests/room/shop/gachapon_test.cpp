// The store's gachapon and the guarantee screens against the embedded world: the gacha of the
// player's gender, the shuffled copy of its rewards (the master order kept), the cost labels, the
// pool counts before and after pulls paid with moon and with tickets, the reset alert when a pull
// exceeds the pool, the roulette's random ticks (the last cell never, the previous cell when no
// other qualifies) and the won cell; the guarantee list's rows and position, the target's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "server/player_records.hpp"
#include "store/premium/gacha_guarantee.hpp"
#include "store/premium/gachapon_store.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using Store::GachaponStore;

class GachaponTest : public test::MachineWorldFixture {
 protected:
  void TearDown() override {
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  void SetMoonAndTickets(std::int64_t moon, std::int64_t tickets) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = moon;
    records.WriteWallet(session.UserId, wallet);
    HoldItems(json::object{{"con00030__", json::object{{"itemId", "con00030__"}, {"amount", tickets}}}});
    const std::shared_ptr<WalletData>& current = PlayerHub::Wallet().CurrentWalletData;
    auto data = current ? std::make_shared<WalletData>(*current) : std::make_shared<WalletData>();
    (*data)[CurrencyType::currency02] = moon;
    PlayerHub::SetWallet(data);
  }
  // Fills the store as its tab does, with a page for its widgets.
  void Fill(GachaponStore& store) {
    store.panel = lv::engine::GameObject::Create("Gacha");
    store.instantRoulette = true;
    store.OpenPanel(std::string());
  }
  // Confirms the pull and what follows; the store's report once it is back. The world answers on
  // its own thread, so the wait runs in real time with the frames going on, not for a count of
  // frames: a loaded machine takes longer than any such count for the first pull.
  std::string PullAndConfirm(GachaponStore& store, bool ticket, bool ten) {
    store.SetMultiplePull(ten);
    const std::string before = store.lastReport;
    store.AskConfirmPull(ticket);
    EXPECT_TRUE(TickUntilReal([&store, &before] {
      if (NavigatorState::IsPopupShowing()) {
        NavigatorState::ConfirmPopup();
        return false;
      }
      return store.lastReport != before && store.Interactable();
    })) << "the pull ended: "
        << store.lastReport;
    return store.lastReport;
  }
  // The player's activity record (made when the player record has none yet).
  static PlayerActivityInfo& Activity() {
    if (!PlayerData::PlayerInfo.Activity) PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    return *PlayerData::PlayerInfo.Activity;
  }
  std::int32_t PoolLeft(const std::string& gachaId) { return Activity().GetTotalsPoolLeftByPooledGachaId(gachaId); }
  // The moon a pull's report says it won ("Gachapon: won currency02 x20 ...").
  static std::int64_t MoonWon(const std::string& report) {
    const std::string mark = " currency02 x";
    std::int64_t won = 0;
    for (std::size_t at = report.find(mark); at != std::string::npos; at = report.find(mark, at + 1)) {
      won += std::stoll(report.substr(at + mark.size()));
    }
    return won;
  }
};

TEST_F(GachaponTest, PullsPaidWithMoonAndTicketsEmptyThePoolAndTheWorldRefillsIt) {
  SetMoonAndTickets(100000, 20);
  GachaponStore store;
  Fill(store);
  const std::string gachaId = store.gachaIdText();
  const std::int32_t full = PoolLeft(gachaId);

  const std::string one = PullAndConfirm(store, false, false);
  EXPECT_NE(one.find("Gachapon: won"), std::string::npos) << "report: " << one;
  EXPECT_EQ(PoolLeft(gachaId), full - 1);
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"),
            100000 - 150 + MoonWon(one))
      << "the pull's price, and the moon it won";

  PullAndConfirm(store, true, true);
  EXPECT_EQ(PoolLeft(gachaId), full - 11);
  EXPECT_EQ(HeldOnServer("con00030__"), 10);

  // Pull until the pool has fewer left than ten: the pull warns, exceeds it, and the pool refills.
  while (PoolLeft(gachaId) >= 10) PullAndConfirm(store, false, true);
  const std::int32_t left = PoolLeft(gachaId);
  store.SetMultiplePull(true);
  store.AskConfirmPull(false);
  EXPECT_TRUE(store.SkipCheckDepletedPool());
  NavigatorState::CancelPopup();
  Ticks(2);
  EXPECT_FALSE(store.SkipCheckDepletedPool()) << "cancelling the confirmation clears the flag";
  PullAndConfirm(store, false, true);
  EXPECT_EQ(PoolLeft(gachaId), full - (10 - left));
}

TEST_F(GachaponTest, TheStoreShowsTheGendersGachaInAFixedShuffledCopyWithItsCosts) {
  EXPECT_EQ(GachaponStore::GachaIdFor(Gender::male), "iap_male_pool_05");
  EXPECT_EQ(GachaponStore::GachaIdFor(Gender::female), "iap_female_pool_05");
  EXPECT_EQ(GachaponStore::GachaIdFor(Gender::all), "iap_all_pool_05");

  const GachaCostData* gacha = GameDatabase::Instance().GachaDataContainer().FindGacha("iap_male_pool_05");
  ASSERT_NE(gacha, nullptr);
  const std::vector<GachaReward> master = *gacha->Rewards;
  const std::vector<GachaReward> first = GachaponStore::DisplayOrder(master);
  const std::vector<GachaReward> second = GachaponStore::DisplayOrder(master);
  ASSERT_EQ(first.size(), master.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].Reward->itemId, second[i].Reward->itemId);
  EXPECT_EQ(gacha->Rewards->front().Reward->itemId, master.front().Reward->itemId) << "the master order stays";

  GachaponStore store;
  Fill(store);
  ASSERT_TRUE(store.IsFilled());
  EXPECT_EQ(store.GuaranteeRewardItemId(), "cwg00001__") << "the gacha's first guaranteed reward";
  EXPECT_EQ(store.MoonLabel(), "150");
  EXPECT_EQ(store.TicketLabel(), "1");
  store.SetMultiplePull(true);
  EXPECT_EQ(store.MoonLabel(), "1500");
  EXPECT_EQ(store.TicketLabel(), "10");
  EXPECT_EQ(store.GetPullNumber(), 10);
  // Without a pool yet, each cell shows its full stock.
  std::int32_t full = 0;
  for (const GachaReward& reward : master) full += reward.Guarantee;
  EXPECT_EQ(PoolLeft(store.gachaIdText()), full);
}

TEST_F(GachaponTest, TheRoulettesTicksAndTheWonCell) {
  GachaponStore store;
  Fill(store);
  const std::int32_t n = static_cast<std::int32_t>(store.RewardItems().size());
  ASSERT_GE(n, 3);
  std::vector<std::string> all;
  for (const GachaReward& reward : store.GachaDataList()) all.push_back(reward.Reward->itemId);
  for (int i = 0; i < 200; ++i) {
    const std::int32_t cell = store.ChooseRandomCell(all, 0);
    EXPECT_GE(cell, 1);
    EXPECT_LT(cell, n - 1) << "the last cell is never a random tick's";
  }
  // Only the previous cell's item is a candidate: the previous cell lights again.
  const std::vector<std::string> only{store.GachaDataList()[1].Reward->itemId};
  EXPECT_EQ(store.ChooseRandomCell(only, 1), 1);
  EXPECT_EQ(store.ChooseRandomCell({}, -1), -1);
  EXPECT_EQ(store.CellOf(store.GachaDataList()[2].Reward->itemId), 2);
  EXPECT_EQ(store.CellOf("nothing"), -1);

  // The reset alert: none while the pool holds something and the pull did not exceed it.
  auto pools = std::make_shared<TextMap<TextMap<std::int32_t>>>();
  EXPECT_TRUE(store.ShouldAlertCounterReset(pools));
  TextMap<std::int32_t> pool;
  pool.Set("cwg00001__", 1);
  pools->Set(store.gachaIdText(), pool);
  EXPECT_FALSE(store.ShouldAlertCounterReset(pools));
  // Notices go for item rewards of tier above 3 only.
  const std::vector<BaseReward> won{BaseReward("item", "cwg00001__", 1), BaseReward("item", "con00001__", 3)};
  EXPECT_EQ(store.NoticeItems(won), (std::vector<std::string>{"cwg00001__"}));
}

TEST_F(GachaponTest, TheGuaranteeListMarksThePassedRowsAndTheTargetShowsWhatIsLeft) {
  // club_gasha_01 guarantees its 1st and 3rd rewards (10 and 20 pulls).
  struct Case {
    std::string target;
    std::int32_t index;
    std::vector<bool> marked;
    std::optional<float> y;
  };
  const std::vector<Case> cases = {
      {"fii00002__", 0, {false, false}, -210.0f},
      {"eis00002__", 1, {true, false}, 0.0f},
      {"con00003__", -1, {false, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto counters = std::make_shared<TextMap<GachaMachineCount>>();
    counters->Set("club_gasha_01", GachaMachineCount{c.target, 3});
    Activity().GachaMachine = counters;
    auto* detail = lv::engine::GameObject::Create("Detail")->AddComponent<Store::GuaranteeDetail>();
    detail->Init("club_gasha_01", GameDatabase::Instance().GachaDataContainer());
    detail->WhenOpen();
    ASSERT_EQ(detail->Details().size(), 2u);
    EXPECT_EQ(detail->CurrentGuaranteeIndex(), c.index);
    for (std::size_t i = 0; i < c.marked.size(); ++i) EXPECT_EQ(detail->GuaranteeItems()[i].Checked(), c.marked[i]) << i;
    EXPECT_EQ(detail->ContentPosition(), c.y);
  }
  EXPECT_EQ(Store::GuaranteeDetail::ContentY(2), 210.0f);

  auto counters = std::make_shared<TextMap<GachaMachineCount>>();
  counters->Set("club_gasha_01", GachaMachineCount{"eis00002__", 12});
  Activity().GachaMachine = counters;
  std::int32_t pulls = -1;
  EXPECT_EQ(Activity().GetActiveGachaGuaranteeId("club_gasha_01", pulls), "eis00002__");
  EXPECT_EQ(pulls, 12);
  counters->Set("club_gasha_01", GachaMachineCount{"con00003__", 12});
  EXPECT_EQ(Activity().GetActiveGachaGuaranteeId("club_gasha_01", pulls), "fii00002__")
      << "a target the gacha does not guarantee falls back to its first";
  EXPECT_EQ(pulls, 0);
  Activity().GachaMachine = nullptr;

  const auto [waiting, left] = Store::GuaranteeTargetNotice::Texts(50, 30);
  EXPECT_EQ(waiting, LocalizationSystem::GetText("gacha_guarantee_count_to_complete_1"));
  EXPECT_EQ(left, LocalizationSystem::GetTextFormat("gacha_guarantee_count_to_complete_2", 20));
  EXPECT_EQ(Store::GuaranteeTargetNotice::Texts(50, 50).first, LocalizationSystem::GetText("gacha_guarantee_completing"));
  EXPECT_TRUE(Store::GuaranteeTargetNotice::Texts(50, 60).second.empty());
}

}  // namespace
}  // namespace Lumaville
