// The detail sheets opened through the navigator over the world's master data, read as the player
// reads them; the VIP claim against the embedded world, accepted, refused and repeated; the fame
// sheet's claim states; the panel's layout operations.
#include "app/detail/common_detail_panel.hpp"

#include <gtest/gtest.h>

#include "ui/popups/base_popup.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/vip_data_container.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/button.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/ring_bell_panel.hpp"
#include "ui/widgets/noti_point.hpp"
#include "tests/app/detail/detail_fixture.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {
namespace {

using Module = CommonDetailPanel::eDetailModule;

// Adds nothing to the fixture but the suite's name. GoogleTest builds a new fixture object for
// each test, so a test sets its own VIP points, claimed rank and target player before it opens a
// sheet.
class CommonDetailPanelTest : public test::DetailFixture {};

TEST_F(CommonDetailPanelTest, EachSheetShowsItsMasterDataAsThePlayerReadsIt) {
  // 600 points with one tier claimed gives each of the three claim states in one sheet: Bronze is
  // claimed, Silver's 500 points are reached, Gold's 2,000 are not.
  SetVip(600, 1);
  // firstLines is compared only with the start of the sheet, while lineCount covers all of it, so
  // a long sheet needs no full listing. For VIP that is three tiers of three boxes plus two
  // separators, 11 lines.
  struct Case {
    Module module;
    OpenNodeParameters parameters;
    std::string title;
    std::vector<std::string> firstLines;
    std::size_t lineCount;
  };
  const std::vector<Case> cases = {
      {Module::Vip,
       {},
       "VIP",
       {"title: Bronze | 100 Point", "desc: Bonus | Bronze perks", "reward: Rewards | alreadyClaimed", "line",
        "title: Silver | 500 Point", "desc: Bonus | Silver perks", "reward: Rewards | canClaim", "line",
        "title: Gold | 2,000 Point", "desc: Bonus | Gold perks", "reward: Rewards | cannotClaim"},
       11},
      {Module::CareerBonus,
       {},
       "Career bonus",
       {"title: Fisher | Tier 1", "desc: Active bonus | Career 1 active", "desc: Passive bonus | You get head items\n   * Fisher's cap",
        "line"},
       // five released careers (tiers 1 to 4) of three boxes, four lines between them
       19},
      {Module::CoupleLevel,
       {},
       "Couples",
       {"title: Couple level 1 | ", "desc: Bonus | Couple perk 1", "line", "title: Couple level 10 | ",
        "desc: Bonus | Couple perk 2", "line", "title: Couple level 20 | "},
       9},
  };
  for (const Case& c : cases) {
    CommonDetailPanel* panel = Open(c.module, c.parameters);
    // An ASSERT leaves the whole test, not just this case, so the sheets after a failed one are
    // not opened.
    ASSERT_NE(panel, nullptr) << static_cast<int>(c.module);
    EXPECT_FALSE(panel->UseInfiniteLoopMode());
    EXPECT_EQ(panel->popupTitle->GetText(), c.title);
    EXPECT_EQ(panel->contentSize->sizeDelta(), (lv::engine::Vector2{1040, 960})) << "every sheet is Small";
    const std::vector<std::string> lines = Read(*panel);
    EXPECT_EQ(lines.size(), c.lineCount) << c.title;
    // The min keeps the copy inside a sheet with fewer lines than expected. Such a sheet then
    // fails the comparison below instead of reading past the end.
    const std::vector<std::string> first(lines.begin(), lines.begin() + std::min(lines.size(), c.firstLines.size()));
    EXPECT_EQ(first, c.firstLines) << c.title;
    EXPECT_EQ(panel->contentCanvasGroup->alpha(), 1.0f) << c.title << ": shown once laid out";
    // The navigator has one record for this node, so each sheet is closed and given two ticks
    // before the next case opens its own.
    panel->OnClose();
    Ticks(2);
  }
}

TEST_F(CommonDetailPanelTest, TheRecyclingSheetsHoldOneRecordPerStep) {
  CommonDetailPanel* popular = Open(Module::Popular);
  ASSERT_NE(popular, nullptr);
  EXPECT_TRUE(popular->UseInfiniteLoopMode());
  // The record list is a variant whose alternative depends on the module. get_if returns null for
  // a different alternative, so the assertion below also checks the record type. The pointer looks
  // into the panel's own list and is used only before OnClose.
  const auto* steps = std::get_if<std::vector<TitleBoxSubModule::PackedData>>(&popular->InfiniteLoopItemDataList());
  ASSERT_NE(steps, nullptr);
  ASSERT_EQ(steps->size(), 4u);
  EXPECT_EQ(steps->front().title, "Newcomer");
  EXPECT_EQ(steps->front().subTitle, "0 Point");
  EXPECT_EQ(steps->back().title, "Star");
  EXPECT_EQ(steps->back().subTitle, "2,000 Point");
  // In this mode the distance between boxes comes from the recycling grid, not from the vertical
  // layout that the list sheets use.
  EXPECT_EQ(popular->InfiniteGrid()->spacing().y, 30);
  popular->OnClose();
  Ticks(2);

  // The hair gacha's rewards by tier (highest first), then weight (lowest first).
  CommonDetailPanel* rates = Open(Module::GachaRate, {std::string("gacha_hair01"), std::string("cht10001__")});
  ASSERT_NE(rates, nullptr);
  EXPECT_EQ(rates->popupTitle->GetText(), "Star hat") << "the item's name titles the sheet";
  // The rate sheet turns the inner background on and, further down, pads its grid; both belong to
  // the look of this sheet.
  EXPECT_TRUE(rates->innerBg->activeSelf());
  const auto* rows = std::get_if<std::vector<ItemListSubModule::PackedData>>(&rates->InfiniteLoopItemDataList());
  ASSERT_NE(rows, nullptr);
  std::vector<std::string> read;
  // A row that does not skip its amount label would read with " +amount" at the end. None of the
  // expected strings has it, so the comparison also checks the flag on each row.
  for (const auto& row : *rows) read.push_back(row.text1 + " " + row.text2 + (row.skipAmountLabel ? "" : " +amount"));
  // The four rates add up to 100.00%, so the list holds the whole gacha. An order by rate alone
  // would look the same here.
  EXPECT_EQ(read, (std::vector<std::string>{"Star hat 5.00%", "Pink hat 15.00%", "Club badge 30.00%",
                                            "[currency01] 50.00%"}));
  const lv::engine::ui::RectOffset padding = rates->InfiniteGrid()->padding();
  EXPECT_EQ(padding.left, 30);
  EXPECT_EQ(padding.top, 10);
}

TEST_F(CommonDetailPanelTest, AGachaSheetNeedsExactlyAKnownGachaAndAnItem) {
  // One case for each way to fail: a gacha id the data does not know, no item id, and one
  // parameter too many. The last holds two valid ids, so only the count can refuse it.
  const std::vector<OpenNodeParameters> refused = {
      {std::string("gacha_unknown"), std::string("cht10001__")},
      {std::string("gacha_hair01")},
      {std::string("gacha_hair01"), std::string("cht10001__"), std::string("extra")},
  };
  for (const OpenNodeParameters& parameters : refused) {
    CommonDetailPanel* panel = Open(Module::GachaRate, parameters);
    // A refused sheet still opens as a panel. The refusal shows in its content: the record list
    // stays in its empty monostate and the layout gets no boxes.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(panel->InfiniteLoopItemDataList())) << parameters.size();
    EXPECT_EQ(panel->mainLayout->childCount(), 0);
    panel->OnClose();
    Ticks(2);
  }
}

TEST_F(CommonDetailPanelTest, AnotherPlayersVipSheetClaimsNothing) {
  // The same claimed rank with only 600 points makes Bronze claimable in the player's own sheet,
  // so neither points nor rank can be the reason for the refusals below.
  SetVip(5000, 0);
  // Set before Open, because the claim states are read from the sheet as it stands after opening.
  // The fixture's TearDown clears the target again.
  TargetProfileData::SetTargetUserId("someone-else");
  CommonDetailPanel* panel = Open(Module::Vip);
  ASSERT_NE(panel, nullptr);
  for (RewardBoxSubModule* box : RewardBoxes(*panel)) {
    EXPECT_EQ(box->ClaimState(), eRewardClaimState::cannotClaim);
    EXPECT_FALSE(box->claimRewardButton->interactable());
  }
  // With no claimable tier there is nothing to scroll to, so the content stays at its start
  // position.
  EXPECT_EQ(panel->mainLayout->anchoredPosition().y, 0) << "no focus scroll";
}

// The VIP claim through the sheet's buttons against the world: each accepted claim pays the tier
// into the player's record, shows its rewards on the reward notice over the sheet and turns the
// next tier claimable once its points are reached.
TEST_F(CommonDetailPanelTest, TheVipClaimIsAcceptedOnceAndTheNextTierFollows) {
  // The notice is a navigator node too and needs its template before the first claim can show
  // rewards. The display set next is what sends the rewards there; TearDown resets it.
  RewardNotify::RegisterTemplate();
  RewardSetDisplay::SetDisplay(std::make_shared<RewardNotifyDisplay>());
  SetVip(600, 0);
  CommonDetailPanel* panel = Open(Module::Vip);
  ASSERT_NE(panel, nullptr);
  std::vector<RewardBoxSubModule*> boxes = RewardBoxes(*panel);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0]->ClaimState(), eRewardClaimState::canClaim);
  // 600 points would reach Silver as well, but the claimed rank is 0, so only the box at index 0
  // is open. Tiers are claimed strictly one after the other.
  EXPECT_EQ(boxes[1]->ClaimState(), eRewardClaimState::cannotClaim) << "only the tier at the claimed rank";

  ASSERT_TRUE(boxes[0]->claimRewardButton->Click());
  // No tick runs between the two presses, so the first one must block the button itself, before an
  // answer from the server.
  EXPECT_FALSE(boxes[0]->claimRewardButton->Click()) << "a second press cannot reach the claim";
  // The clear overlay covers the screen while the claim runs. Its disappearance is the sign that
  // the answer has been handled and the states below can be read.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  // The claimed rank counts claimed tiers: 1 means the box at index 0 is done and the one at index
  // 1 is next.
  EXPECT_EQ(PlayerData::RewardCount()->VipRank, 1);
  EXPECT_EQ(boxes[0]->ClaimState(), eRewardClaimState::alreadyClaimed);
  EXPECT_TRUE(boxes[0]->claimedLabel->activeSelf());
  EXPECT_EQ(boxes[1]->ClaimState(), eRewardClaimState::canClaim) << "600 points reach Silver's 500";
  // The cast gives null both when no notice is open and when the record holds another type of
  // node, so one assertion covers both.
  auto* notice = dynamic_cast<RewardNotify*>(SceneNavigator::Instance()->Record(Node::RewardNotify).nodeObject);
  ASSERT_NE(notice, nullptr) << "the reward notice opens over the sheet";
  ASSERT_EQ(notice->Entries().size(), 2u) << "the tier's base experience and its item";
  EXPECT_EQ(notice->Entries()[0]->itemId, "base");
  EXPECT_EQ(notice->Entries()[0]->amount, 220) << "Bronze's 200 with the 10% the player's two passive career skills add";
  EXPECT_EQ(notice->Entries()[1]->itemId, "con00001__");
  EXPECT_EQ(notice->Entries()[1]->amount, 5);
  // The notice lies over the sheet and is confirmed first; the next claim then starts from the
  // sheet itself.
  ASSERT_TRUE(notice->confirmButton->Click());
  Ticks(2);
  EXPECT_NE(SceneNavigator::Instance()->Record(Node::CommonDetail).nodeObject, nullptr) << "back on the sheet";

  ASSERT_TRUE(boxes[1]->claimRewardButton->Click());
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_EQ(PlayerData::RewardCount()->VipRank, 2);
  // Rank 2 makes Gold the next tier in order, but 600 points are short of its 2,000. Both
  // conditions are needed for canClaim.
  EXPECT_EQ(boxes[2]->ClaimState(), eRewardClaimState::cannotClaim) << "Gold needs 2,000 points";
  // The checks above read the client's copy. This one reads the world's record, so a rank raised
  // only on the client would fail here. Both at() and as_int64() throw if the member is absent or
  // of another kind.
  const boost::json::object stored = Server::PlayerRecords(server).Read(session.UserId);
  EXPECT_EQ(stored.at("rewardCount").at("vipRank").as_int64(), 2);
}

TEST_F(CommonDetailPanelTest, ARefusedVipClaimLeavesTheSheetAsItWasAndSaysSo) {
  SetVip(600, 0);
  CommonDetailPanel* panel = Open(Module::Vip);
  ASSERT_NE(panel, nullptr);
  RewardBoxSubModule* bronze = RewardBoxes(*panel).at(0);
  // The world's record no longer reaches Bronze: the server refuses what the sheet offers.
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(session.UserId);
  // Only the world's record changes: 10 points against Bronze's 100. The client keeps its 600, so
  // the open sheet still offers the claim and the refusal has to come from the server.
  Server::ObjectMember(info, "activities")["vipPoint"] = 10;
  records.Write(session.UserId, info);

  ASSERT_TRUE(bronze->claimRewardButton->Click());
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  // The rank must not be raised ahead of the server's answer, or a refused claim would leave the
  // client one tier ahead of the world.
  EXPECT_EQ(PlayerData::RewardCount()->VipRank, 0);
  EXPECT_EQ(bronze->ClaimState(), eRewardClaimState::canClaim);
  EXPECT_TRUE(bronze->claimRewardButton->interactable()) << "the claim can be tried again";
  EXPECT_TRUE(NavigatorState::AlertPopup().IsShowing()) << "the player is told";
}

TEST_F(CommonDetailPanelTest, ARepeatedVipClaimIsRefusedAndTheTierStaysClaimed) {
  SetVip(600, 0);
  CommonDetailPanel* panel = Open(Module::Vip);
  ASSERT_NE(panel, nullptr);
  // The claim below is a static call that takes the module as a shared pointer, so the test needs
  // the concrete type. The cast shares ownership with the panel.
  auto module = std::dynamic_pointer_cast<VipDetailModule>(panel->Module());
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(RewardBoxes(*panel).at(0)->claimRewardButton->Click());
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  // Read after the first claim has finished, so its payment is already in the number and a
  // difference later could only come from the repeated one.
  const std::int64_t moons = WorldMoons();
  // The same tier asked again (as from a second client's stale sheet).
  VipDetailModule::ClaimAsync(module, "vip001", 0).Forget();
  // Forget starts the claim without waiting for its result, so the overlay is again what tells the
  // test that it has ended.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  // The repeat carries rank 0 while the record is at 1. It must neither raise the rank to 2 nor
  // put the box back to claimable.
  EXPECT_EQ(PlayerData::RewardCount()->VipRank, 1);
  EXPECT_EQ(WorldMoons(), moons);
  EXPECT_EQ(RewardBoxes(*panel).at(0)->ClaimState(), eRewardClaimState::alreadyClaimed);
}

TEST_F(CommonDetailPanelTest, TheFirstClaimableTierIsScrolledToTheTop) {
  // Claimed rank 1 puts the focus on Silver. 5,000 points reach Gold too, but Gold has to wait for
  // Silver and must not draw the scroll.
  SetVip(5000, 1);
  CommonDetailPanel* panel = Open(Module::Vip);
  ASSERT_NE(panel, nullptr);
  // Silver is claimable: claimable index 4, below Bronze's title, description, reward box and line.
  float expected = 0;
  auto* layout = panel->MainVerticalLayout();
  // Each of the four children above Silver adds its height and one spacing: three gaps lie between
  // them and the fourth lies between the line and Silver's title.
  for (int i = 0; i < 4; ++i) {
    expected += layout->spacing() +
                dynamic_cast<lv::engine::RectTransform*>(panel->mainLayout->GetChild(i))->rect().height;
  }
  // If the layout had not run, heights of zero could make the expected and the real offset agree
  // at nothing. A positive sum rules that out.
  EXPECT_GT(expected, 0);
  // The top padding is added once, after the loop, because it comes before the first child only.
  EXPECT_FLOAT_EQ(panel->mainLayout->anchoredPosition().y, expected + static_cast<float>(layout->padding().top));
}

TEST_F(CommonDetailPanelTest, FameStepsAreClaimableOnlyInTheOwnHouseInRankOrder) {
  // One claimed step in the player's record holds for all three cases; only the house's owner and
  // its points change between them.
  EditRecord([](boost::json::object& info) { Server::ObjectMember(info, "rewardCount")["complimentPlayerRank"] = 1; });
  struct Case {
    const char* name;
    bool own;
    float points;
    std::vector<eRewardClaimState> states;
  };
  using S = eRewardClaimState;
  // In the own room a step below the claimed rank reads as claimed whatever the points, the step
  // at the rank needs its points, and later steps wait. With rank 1, 150 points open the second
  // step and 50 do not. In another player's room even the claimed step reads cannotClaim.
  const Case cases[] = {
      {"another player's room", false, 5000, {S::cannotClaim, S::cannotClaim, S::cannotClaim}},
      {"the own room with 150 points", true, 150, {S::alreadyClaimed, S::canClaim, S::cannotClaim}},
      {"a claimed step above the points", true, 50, {S::alreadyClaimed, S::cannotClaim, S::cannotClaim}},
  };
  for (const Case& c : cases) {
    auto info = std::make_shared<RingBell::RoomInfo>(c.own ? session.UserId : "someone-else", c.points);
    // A parameter is found again by its exact type, so the pointer is converted to the base class
    // here, before it is packed.
    CommonDetailPanel* panel = Open(Module::RingBell, {std::shared_ptr<const BaseRingBellInfo>(info)});
    ASSERT_NE(panel, nullptr) << c.name;
    std::vector<S> states;
    for (RewardBoxSubModule* box : RewardBoxes(*panel)) states.push_back(box->ClaimState());
    EXPECT_EQ(states, c.states) << c.name;
    // The first step starts at 0 points, and its title is the same for each owner; only the claim
    // states differ.
    EXPECT_EQ(Read(*panel).front(), "title: player_fame_rank_0 | 0 Points") << c.name;
    panel->OnClose();
    Ticks(2);
  }
}

TEST_F(CommonDetailPanelTest, TheFameFramesRedDotIsReadAgainWhenTheFameSheetCloses) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("HouseFrameButton");
  // The button is put together by hand: its own click target and a child object for the red dot.
  // Both fields are set before Initialize, which decides whether the dot shows.
  auto* frame = object->AddComponent<HouseFrameButton>();
  frame->button = object->AddComponent<lv::engine::ui::Button>();
  lv::engine::GameObject* dot = lv::engine::GameObject::Create("NotiPoint", object->transform());
  frame->notiPoint = dot->AddComponent<NotiPoint>();
  // The own room at 1000 points: every step reached, not all claimed.
  auto info = std::make_shared<RingBell::RoomInfo>(session.UserId, 1000);
  frame->Initialize(info);
  ASSERT_TRUE(info->HasUnClaimReward());
  EXPECT_TRUE(frame->notiPoint->IsShown());

  ASSERT_TRUE(frame->button->Click());
  // A reference to the navigator's record, not a copy of its node pointer: the sheet may open some
  // ticks after the click, and the wait below reads the pointer anew each time.
  NodeData& sheet = SceneNavigator::Instance()->Record(Node::CommonDetail);
  ASSERT_TRUE(TickUntilReal([&sheet] {
    auto* opened = dynamic_cast<CommonDetailPanel*>(sheet.nodeObject);
    // A panel alone is not enough: a module must be set as well, which shows that the sheet's
    // content has been made.
    return opened && opened->Module();
  }));
  // The claims on the sheet bring the claimed steps up to the reached one.
  ASSERT_TRUE(PlayerData::RewardCount());
  // The rank is written straight into the client's record, in place of real claims. Nothing tells
  // the frame about it, so the dot stays until the close makes it read again.
  PlayerData::RewardCount()->ComplimentPlayerRank = 2;
  EXPECT_TRUE(frame->notiPoint->IsShown()) << "read again only when the sheet closes";
  dynamic_cast<CommonDetailPanel*>(sheet.nodeObject)->OnClose();
  Ticks(2);
  EXPECT_FALSE(frame->notiPoint->IsShown());
}

TEST_F(CommonDetailPanelTest, PaddingGrowsWithEachCallAndTheConfirmButtonMovesTheContent) {
  CommonDetailPanel* panel = Open(Module::CareerBonus);
  ASSERT_NE(panel, nullptr);
  // Arguments are left, right, top, bottom. Two equal calls end at 10, 12, 14 and 16, twice each
  // value, so a call adds to the padding and does not replace it. Code that calls this on a reused
  // panel has to count on that.
  panel->SetPaddingOffset(5, 6, 7, 8);
  panel->SetPaddingOffset(5, 6, 7, 8);
  const lv::engine::ui::RectOffset padding = panel->MainVerticalLayout()->padding();
  EXPECT_EQ(padding.left, 10);
  EXPECT_EQ(padding.right, 12);
  EXPECT_EQ(padding.top, 14);
  EXPECT_EQ(padding.bottom, 16);
  lv::engine::RectTransform* view = panel->contentScroll->rectTransform();
  // The scroll view's lower edge is at 70 without a confirm button. Showing one raises it by 100
  // to 170, which makes room below the list, and hiding it must return exactly to 70.
  EXPECT_EQ(view->offsetMin().y, 70);
  int confirmed = 0;
  panel->SetConfirmButtonActive("Buy", "30", "", [&confirmed] { ++confirmed; });
  EXPECT_EQ(view->offsetMin().y, 170);
  EXPECT_TRUE(panel->confirmButton->gameObject()->activeSelf());
  panel->HideConfirmButton();
  EXPECT_EQ(view->offsetMin().y, 70);
  EXPECT_FALSE(panel->confirmButton->gameObject()->activeSelf());
}

TEST_F(CommonDetailPanelTest, TheVipRewardBoxesShowTheActiveExperienceBonusAndTheTiersKeepTheirs) {
  VipDataContainer& vips = GameDatabase::Instance().VipDataContainer();
  auto tiers = vips.VipTierDatas();
  // Checked before the first tier is written to below.
  ASSERT_TRUE(tiers && !tiers->empty());
  (*tiers)[0].rewards = {BaseReward("exp", "base", 55), BaseReward("exp", "job", 10),
                         BaseReward("currency", "currency01", 40)};
  vips.SetVipTierDatas(tiers);
  // An experience bonus of 5% in force: 55 gains 2 (2.75 cut), job experience and coins gain none.
  auto activity = PlayerData::Activities() ? PlayerData::Activities() : std::make_shared<PlayerActivityInfo>();
  // The skill map is replaced by a new one, so skl_career1p is the only skill in it.
  activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
  (*activity->ActiveSkills)["skl_career1p"] = SkillRecieveLog{"skl_career1p", TimeUtils::Now(), {}};
  PlayerData::PlayerInfo.Activity = activity;
  // Refresh comes after the activity is in place, since the manager's list of active effects is
  // brought up to date by this call. The next line makes sure no other bonus enters the numbers.
  EffectManager::Instance().Refresh();
  ASSERT_EQ(EffectManager::Instance().ActiveList(), std::vector<std::string>{"skl_career1p"});

  // The second opening shows whether the bonus was added to a copy. Had the first written 57 into
  // the master data, the second would add 5% of 57, cut to 2, and show 59.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "first opening" : "opened again");
    CommonDetailPanel* panel = Open(Module::Vip);
    ASSERT_NE(panel, nullptr);
    RewardBoxSubModule* bronze = RewardBoxes(*panel).at(0);
    ASSERT_EQ(bronze->rewardItems.size(), 3u);
    EXPECT_EQ(bronze->rewardItems[0]->valueText->text(), "57");
    EXPECT_EQ(bronze->rewardItems[1]->valueText->text(), "10");
    EXPECT_EQ(bronze->rewardItems[2]->valueText->text(), "40");
    EXPECT_EQ(vips.VipTierDatas()->at(0).rewards.at(0).amount, 55) << "the master record keeps its amount";
    panel->OnClose();
    Ticks(2);
  }
  // The player data and the effect manager are global, so the skill is taken out and the manager
  // refreshed before the test ends.
  PlayerData::PlayerInfo.Activity->ActiveSkills.reset();
  EffectManager::Instance().Refresh();
}

TEST_F(CommonDetailPanelTest, AProductSheetShowsEveryKindOfRewardAndItsConfirmBuysOnce) {
  struct Case {
    const char* name;
    std::vector<BaseReward> rewards;
    std::vector<std::string> amounts;
  };
  // The starter pack's consumable has no icon in the content: its cell shows the amount without one.
  const std::vector<Case> cases = {
      {"moon only", {BaseReward("currency", "currency02", 60)}, {"60"}},
      {"moon and an item", {BaseReward("currency", "currency02", 60), BaseReward("item", "con00003__", 1)}, {"60", "1"}},
      {"an item with its icon", {BaseReward("item", "con00001__", 2)}, {"2"}},
      {"no rewards", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted per case. The confirm callback refers to this local, and the sheet is confirmed and
    // closed before the loop's body ends.
    int confirmed = 0;
    ProductDetailData product{"Starter pack", "A first pack", "", "Once per account", c.rewards, "THB 35.00", ""};
    // Named as a std::function because std::any keeps the exact type it is given: a bare lambda
    // would be stored under its own type and could not be read back as std::function<void()>.
    std::function<void()> confirm = [&confirmed] { ++confirmed; };
    CommonDetailPanel* panel = Open(Module::Product, {std::any(product), std::any(confirm)});
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Module(), nullptr) << "the sheet is built";
    EXPECT_EQ(panel->popupTitle->GetText(), "Starter pack");
    const std::vector<std::string> lines = Read(*panel);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "desc: Starter pack | A first pack");
    const std::vector<RewardBoxSubModule*> boxes = RewardBoxes(*panel);
    // A product without rewards gets no reward box at all, not an empty one, and the sheet still
    // opens with its description and price.
    if (c.rewards.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      std::vector<std::string> amounts;
      // One cell for each reward in the given order. The text comes from the amount, so a cell
      // without an icon still counts here.
      for (const auto& icon : boxes[0]->rewardItems) amounts.push_back(icon->valueText->text());
      EXPECT_EQ(amounts, c.amounts);
    }
    EXPECT_EQ(panel->confirmLabel1->text(), "THB 35.00");
    ASSERT_TRUE(panel->confirmButton->gameObject()->activeSelf());
    ASSERT_TRUE(panel->confirmButton->Click());
    Ticks(2);
    EXPECT_EQ(confirmed, 1);
    SceneNavigator* navigator = SceneNavigator::Instance();
    // Closing may leave nothing on the stack or another node on top. The empty check comes first,
    // so the current node is asked for only when there is one.
    EXPECT_TRUE(navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::CommonDetail)
        << "the confirm closes the sheet";
  }
}

// A pack bought for moon shows its price by the moon's icon, not by the currency's name, and its
// contents without a claim button: they are bought, not claimed, here.
TEST_F(CommonDetailPanelTest, AGameCurrencyPackShowsItsPriceByTheCurrencysIconAndNoClaimButton) {
  const std::vector<BaseReward> mint = {BaseReward("currency", "currency01", 1000)};
  // The last two fields are price and currency. Here the price is a bare number with a currency
  // id, while the store products above carry a finished text and an empty currency.
  ProductDetailData product{"Welcome Pack", "For a new player", "", "1/1 left", mint, "60", "currency02"};
  std::function<void()> confirm = [] {};
  CommonDetailPanel* panel = Open(Module::Product, {std::any(product), std::any(confirm)});
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->Module(), nullptr);
  EXPECT_EQ(panel->confirmLabel1->text(), "60");
  ASSERT_NE(panel->confirmUnitIcon, nullptr);
  // The expected sprite comes from the same lookup the popups use, so the test does not fix a
  // picture name. It may be empty, and then the icon's object has to be hidden.
  const std::string moon = PopupParts::CurrencyIconName("currency02");
  EXPECT_NE(panel->confirmUnitIcon->sprite(), "currency02") << "a currency's name is no picture";
  EXPECT_EQ(panel->confirmUnitIcon->sprite(), moon);
  EXPECT_EQ(panel->confirmUnitIcon->gameObject()->activeSelf(), !moon.empty());
  EXPECT_FALSE(panel->confirmLabel2->gameObject()->activeSelf()) << "no second line to show";
  const std::vector<RewardBoxSubModule*> boxes = RewardBoxes(*panel);
  ASSERT_EQ(boxes.size(), 1u);
  // The claim button is still part of the box; the sheet only hides it. Code that looks it up
  // therefore finds an object and not null.
  ASSERT_NE(boxes[0]->claimRewardButton.Get(), nullptr);
  EXPECT_FALSE(boxes[0]->claimRewardButton->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Lumaville
