// The detective case board and the wonderland collections against the embedded world's event
// achievements: case buttons by claim state and their claim, the required item of a case's quest,
// the selfie pictures with their special reward, the stars with their showcase, and the pages that
// stay unshown without buttons or achievements.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/enum_names.hpp"
#include "core/color_utils.hpp"
#include "data/quest_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/case_file_event.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/progress_event.hpp"
#include "event/pages/server_progress.hpp"
#include "event/pages/wonderland_collections.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/wallet.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "server/player_records.hpp"
#include "server/records.hpp"
#include "services/gameserver/local_server.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui_state/navigator_state.hpp"
#include "tests/event/event_world_fixture.hpp"

namespace Lumaville::Event {
namespace {

namespace json = boost::json;

// Short names for the three claim states, so that a row of expected looks reads at a glance, as in
// {kCan, kNot, kNot}.
constexpr eRewardClaimState kCan = eRewardClaimState::canClaim;
constexpr eRewardClaimState kDone = eRewardClaimState::alreadyClaimed;
constexpr eRewardClaimState kNot = eRewardClaimState::cannotClaim;

// The octopus game's three event achievements stand in for a collection's category.
const std::vector<std::string> kCases = {"ach_evt_octopus_001", "ach_evt_octopus_002", "ach_evt_octopus_003"};

// Each test first puts progress into the world with SetProgress, SetStats or SetPirateScore, which
// also reload the client's managers, and then builds and shows a page. The order matters because a
// page takes its achievements from the managers when it is shown. Progress changed later reaches
// an open page through another ShowEvent.
class EventCollectionPagesTest : public test::EventWorldFixture {
 protected:
  void SetUp() override {
    test::EventWorldFixture::SetUp();
    // The reset comes before the presenter is set, so the counter is installed on a fresh
    // navigator state.
    NavigatorState::ResetForTests();
    // The world may answer a claim before the tap returns (its reply is in before the claim
    // waits for it): the dimming overlay has then been raised and lowered already, so the tests
    // count its raises rather than look at it once.
    NavigatorState::SetAlphaOverlayPresenter([this](bool shown) { overlayRaises += shown ? 1 : 0; });
    LoadGameDatabase();
  }
  // The pages go first, while the managers and the world they were shown from still stand. The
  // presenter's lambda holds `this`, so it is taken out before the fixture dies.
  void TearDown() override {
    for (lv::engine::GameObject* root : roots) lv::engine::Object::DestroyImmediate(root);
    AchievementManager::ResetAllForTests();
    QuestManager::Instance().ResetForTests();
    NavigatorState::SetAlphaOverlayPresenter(nullptr);
    NavigatorState::ResetForTests();
    test::EventWorldFixture::TearDown();
  }
  // The player's achievement stats and claims in the world, then the client's record and the event
  // manager afresh.
  void SetProgress(std::int64_t collected, const std::vector<std::string>& claimed = {}) {
    // The octopus steps used by most tests count this one item stat, so a single number sets how
    // far the whole series has come.
    SetStats(json::object{{"item.mat00001__", collected}}, claimed);
  }
  // Both maps are replaced whole, not merged: a second call in the same test drops the stats and
  // claims of the first. The steps are world record, client record, then event manager, as the
  // manager must start from the new player data.
  void SetStats(json::object stats, const std::vector<std::string>& claimed = {}) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    // ObjectMember gives a reference into `info`, so the edits below land in the record that is
    // written back as a whole.
    json::object& quest = Server::ObjectMember(info, "quest");
    quest["achievementStats"] = std::move(stats);
    json::object finishes;
    // The presence of the id is what marks a claim here; the tests share one fixed time and do not
    // look at it.
    for (const std::string& id : claimed) finishes[id] = "2026-12-30T10:00:00+07:00";
    quest["achievementFinishes"] = std::move(finishes);
    records.Write(session.UserId, info);
    // The client's record is parsed from a fresh read, so it holds what the world stored and not
    // the local copy.
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerData::IsInitialized = true;
    AchievementManager::Event().Reset();
    Await(AchievementManager::Event().Initialize());
  }
  // Shows a page that the test has built and set up. The root is listed for teardown before
  // anything is awaited, and SetData must come before ShowEvent, since it hands over the section
  // and the badge callback. A page's Category has to be set before this call.
  template <class Page>
  Page* Show(Page* page, SectionEventType section) {
    roots.push_back(page->gameObject());
    Await(page->SetData(section, std::nullopt, [this] { ++badgeRefreshes; }, nullptr));
    Await(page->ShowEvent());
    return page;
  }
  // Reads a button's state from what the player sees. The NPC picture decides first, whatever the
  // glow does. Claimable needs both the glow and a button that takes taps; with just one of them
  // the look counts as kNot, and so does a button still in its untouched layout.
  static eRewardClaimState LookOf(const CaseFileButton& button) {
    if (button.npcImage->gameObject()->activeSelf()) return kDone;
    return button.vfxObject->activeSelf() && button.button->interactable() ? kCan : kNot;
  }
  std::vector<eRewardClaimState> Looks(const CaseFileEvent& page) {
    std::vector<eRewardClaimState> looks;
    for (const auto& button : page.caseFileButtons) looks.push_back(LookOf(*button));
    return looks;
  }
  // The community's pirate score, then the server-wide manager afresh.
  void SetPirateScore(std::int64_t score) {
    // The community score belongs to no single player, so it goes into a storage record of the
    // system and not through PlayerRecords. The goals are counted by the server-wide manager,
    // which is reset and loaded again once the record is in place.
    std::vector<lv::services::gameserver::StorageObjectWrite> writes(1);
    writes[0].Collection = "SystemActivities";
    writes[0].Key = "EventAchievementActivity";
    // The timer lies far ahead, so the stored score does not count as expired while the test runs.
    writes[0].Value = json::serialize(json::object{{"resetTimer", "2099-01-01T00:00:00+07:00"},
                                                   {"achievements", json::object{{"fight.pirate_score.sectionevent00048", score}}}});
    writes[0].PermissionRead = lv::services::gameserver::kStoragePublicRead;
    server.AdminWriteStorage("", writes);
    // This also empties the player's own stats and claims, so a goal reached by the community
    // starts out unclaimed. It must run before the server-wide manager starts, because it
    // refreshes the player data.
    SetProgress(0);
    AchievementManager::Server().Reset();
    Await(AchievementManager::Server().Initialize());
  }
  // The counterpart of Show for pages made from a registered template, so
  // EventPageTemplates::RegisterAll must have run. It returns null when there is no such template
  // or its root lacks the component.
  template <class Page>
  Page* FromTemplate(SectionEventType section) {
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(EventPageTemplates::SectionEventFactoryName(section));
    if (root == nullptr) return nullptr;
    // Listed before the component is looked up, so the root is destroyed at teardown even when the
    // page type does not match.
    roots.push_back(root);
    Page* page = root->GetComponent<Page>();
    if (page == nullptr) return nullptr;
    Await(page->SetData(section, std::nullopt, [this] { ++badgeRefreshes; }, nullptr));
    Await(page->ShowEvent());
    return page;
  }
  // Works out the states from the records and the event manager's master data, not from the
  // widgets. A record without master data counts as kNot, which keeps the result as long as the
  // input.
  static std::vector<eRewardClaimState> States(const std::vector<AchievementManager::DataPtr>& datas) {
    std::vector<eRewardClaimState> states;
    for (const AchievementManager::DataPtr& data : datas) {
      const AchievementManager::MasterPtr master = AchievementManager::Event().GetData(data->id);
      states.push_back(master ? AchievementProgress::GetAchievemetClaimState(*data, *master) : kNot);
    }
    return states;
  }
  // A lowered overlay means the claim has ended, whether paid or refused. It also returns true at
  // once if no claim was started, so the callers check the raise count or the outcome as well.
  bool WaitForClaim() {
    return TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
  }

  // Roots of the pages made by the tests; TearDown destroys them, so a test must not destroy a
  // listed root itself.
  std::vector<lv::engine::GameObject*> roots;
  // Raised by the callback given to SetData. The tests expect 1 after a successful claim and 0
  // after a refused one, so merely showing a page must not call it.
  int badgeRefreshes = 0;
  int overlayRaises = 0;
};

// With 4 items the first step, which asks for 1, is complete. The second asks for 3 but starts
// counting after the first is claimed.
TEST_F(EventCollectionPagesTest, CaseButtonsFollowTheirAchievementsAndAClaimShowsTheNpc) {
  SetProgress(4);
  CaseFileEvent* page = CaseFileEvent::MakePage("cases", kCases);
  // The category is what links the board to its achievements; without it the board would stay
  // unshown, as a later test checks.
  page->Category = AchievementCategory::EventOctopusGame2507;
  Show(page, SectionEventType::sectionevent00044);
  ASSERT_TRUE(page->IsInitSectionEvent());
  EXPECT_EQ(page->GetTooltipType(), TooltipType::sectionevent00044);
  EXPECT_EQ(Looks(*page), (std::vector<eRewardClaimState>{kCan, kNot, kNot}));
  // Only the series' reached step has a record yet: the later cases keep their layout.
  EXPECT_TRUE(page->caseFileButtons[0]->IsInitialized());
  EXPECT_FALSE(page->caseFileButtons[1]->IsInitialized());

  // The count is compared with its value just before the tap, so raises from loading or showing do
  // not matter.
  const int raises = overlayRaises;
  page->caseFileButtons[0]->button->Click();
  EXPECT_EQ(overlayRaises, raises + 1) << "the claim dims the screen";
  ASSERT_TRUE(WaitForClaim());
  // The overlay can go down before the page has redrawn its buttons, so a few ticks pass before
  // the looks are read.
  Ticks(2);
  EXPECT_EQ(LookOf(*page->caseFileButtons[0]), kDone);
  EXPECT_FALSE(page->caseFileButtons[0]->vfxObject->activeSelf());
  EXPECT_EQ(badgeRefreshes, 1);
  // The second case counts beyond the first: 4 - 1 reaches its 3 now the first is claimed.
  EXPECT_EQ(LookOf(*page->caseFileButtons[1]), kCan);
  EXPECT_TRUE(page->caseFileButtons[1]->IsInitialized());
  // The third case has no record until the second is claimed, so it still shows its layout.
  EXPECT_EQ(LookOf(*page->caseFileButtons[2]), kNot);
}

// The sample case board and collections, made from their templates, show the world's detective and
// wonderland achievements: a case opens once its quest is finished and is claimed through the
// world; the pictures and stars open as the planks come.
TEST_F(EventCollectionPagesTest, TheSampleBoardAndCollectionsShowTheDetectiveAndWonderlandAchievements) {
  EventPageTemplates::RegisterAll();
  // Two separate stats feed the two parts of this test: the finished quest opens the first case,
  // and the 2 planks open the first two pictures and stars.
  SetStats(json::object{{"quest.qss0001", 1}, {"item.mat00001__", 2}});
  CaseFileEvent* cases = FromTemplate<CaseFileEvent>(SectionEventType::sectionevent00044);
  ASSERT_NE(cases, nullptr);
  ASSERT_TRUE(cases->IsInitSectionEvent()) << "the detective cases are listed";
  EXPECT_EQ(cases->Category, AchievementCategory::EventDetective2505);
  EXPECT_EQ(Looks(*cases), (std::vector<eRewardClaimState>{kCan, kNot, kNot}));
  // Reads the wallet anew on each call, so the same lambda gives the balance before and after the
  // claim.
  const auto worldMint = [this] { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"); };
  const std::int64_t mint = worldMint();
  cases->caseFileButtons[0]->button->Click();
  ASSERT_TRUE(WaitForClaim());
  Ticks(2);
  EXPECT_EQ(Looks(*cases), (std::vector<eRewardClaimState>{kDone, kNot, kNot}));
  EXPECT_EQ(worldMint(), mint + 100) << "the world paid";
  // The client's wallet is compared with the world's own figure, so a client that added the reward
  // twice or not at all would be caught.
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01), worldMint()) << "the client follows";
  // Read after the claim, as a record read earlier would not hold the new finish.
  const json::object info = Server::PlayerRecords(server).Read(session.UserId);
  EXPECT_TRUE(info.at("quest").as_object().at("achievementFinishes").as_object().contains("ach_evt_case_001"));

  for (SectionEventType section : {SectionEventType::sectionevent00035, SectionEventType::sectionevent00036}) {
    // Both pages are fetched through the common section type and cast to the collection base, so
    // one loop body can check the stargazing and the selfie page.
    auto* page = dynamic_cast<WonderlandCollectionPage*>(
        lv::engine::PrefabRegistry::Instantiate(EventPageTemplates::SectionEventFactoryName(section))
            ->GetComponent<BaseSectionEvent>());
    ASSERT_NE(page, nullptr) << lv::EnumToString(section);
    EXPECT_EQ(page->Category, AchievementCategory::EventWonderland2503);
    Show(page, section);
    ASSERT_TRUE(page->IsInitSectionEvent()) << lv::EnumToString(section);
    ASSERT_EQ(page->datas.size(), 5u);
    // All five records are there from the start, unlike the octopus series where a step appears
    // once the one before is claimed. With 2 planks two steps are claimable side by side.
    EXPECT_EQ(States(page->datas), (std::vector<eRewardClaimState>{kCan, kCan, kNot, kNot, kNot}))
        << lv::EnumToString(section);
  }
}

TEST_F(EventCollectionPagesTest, AFailedClaimLeavesTheCaseClaimable) {
  SetProgress(4);
  CaseFileEvent* page = CaseFileEvent::MakePage("cases", kCases);
  page->Category = AchievementCategory::EventOctopusGame2507;
  Show(page, SectionEventType::sectionevent00044);
  // The world no longer counts the items: its claim is refused.
  Server::PlayerRecords records(server);
  // The stats are emptied in the world alone. PlayerData and the event manager are left as they
  // were, so the button still offers the claim and the refusal comes from the world.
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "quest")["achievementStats"] = json::object{};
  records.Write(session.UserId, info);
  page->caseFileButtons[0]->button->Click();
  ASSERT_TRUE(WaitForClaim());
  while (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
  // The refused claim must leave no trace on the page: the button can be tapped again and no badge
  // is refreshed.
  EXPECT_EQ(LookOf(*page->caseFileButtons[0]), kCan);
  EXPECT_EQ(badgeRefreshes, 0);
}

TEST_F(EventCollectionPagesTest, TheCaseBoardStaysUnshownWithoutButtonsOrAchievements) {
  // Even with nothing collected the first octopus step has a record, so the two unshown boards
  // below are explained by their own setup and not by the progress.
  SetProgress(0);
  CaseFileEvent* empty = CaseFileEvent::MakePage("cases", kCases);  // the sample's empty category
  Show(empty, SectionEventType::sectionevent00044);
  EXPECT_FALSE(empty->IsInitSectionEvent());
  CaseFileEvent* noButtons = CaseFileEvent::MakePage("none", {});
  noButtons->Category = AchievementCategory::EventOctopusGame2507;
  Show(noButtons, SectionEventType::sectionevent00044);
  EXPECT_FALSE(noButtons->IsInitSectionEvent());
  // A button whose quest id has no achievement keeps its layout.
  CaseFileEvent* partial = CaseFileEvent::MakePage("partial", {"ach_evt_octopus_001", "q_unknown"});
  partial->Category = AchievementCategory::EventOctopusGame2507;
  Show(partial, SectionEventType::sectionevent00044);
  EXPECT_TRUE(partial->caseFileButtons[0]->IsInitialized());
  EXPECT_FALSE(partial->caseFileButtons[1]->IsInitialized());
}

// The item is found in two hops: the achievement's condition names a quest, and the quest's
// prototype lists the items. The test supplies its own prototype through the quest manager's
// hooks.
TEST_F(EventCollectionPagesTest, ACaseShowsTheItemItsQuestAsksFor) {
  QuestDataContainer::PrototypeMap prototypes;
  QuestPrototypeData raw;
  raw.questId = "qss0777";
  raw.category = "general";
  raw.repeat = 1;
  raw.duration = -1;
  raw.requirement.emplace();
  // The wide window keeps the quest open on whatever day the test runs.
  raw.requirement->startAt = lv::DateTimeOffset::Parse("2024-01-01T00:00:00+07:00");
  raw.requirement->endAt = lv::DateTimeOffset::Parse("2099-01-01T00:00:00+07:00");
  // Two items with different amounts, so the check can tell which of them ends up on the button.
  raw.requirement->items = {ItemAmount{"mat00002__", 2}, ItemAmount{"mat00003__", 4}};
  prototypes.Set("qss0777", raw);
  // Starts from the hooks in force and replaces two of them, so the others keep working.
  QuestManager::Hooks hooks = QuestManager::Instance().hooks();
  // The lambda holds the shared pointer by value, so the prototypes stay alive for as long as the
  // hook does.
  auto shared = std::make_shared<const QuestDataContainer::PrototypeMap>(prototypes);
  hooks.storageData = [shared] { return shared; };
  // A player who has taken no quest: the three containers exist but are empty, so the quest
  // manager has something to read.
  auto quest = std::make_shared<PlayerQuestInfo>();
  quest->QuestLogs = std::make_shared<std::vector<QuestLog>>();
  quest->QuestKeys = std::make_shared<TextMap<lv::DateTimeOffset>>();
  quest->QuestFinishes = std::make_shared<TextMap<std::shared_ptr<RewardClaimed>>>();
  hooks.playerQuest = [quest] { return quest; };
  QuestManager::Instance().SetHooks(hooks);
  // SetProgress, which sets this flag in other tests, is not called here. The hooks must be in
  // place before Initialize, which reads the quests through them.
  PlayerData::IsInitialized = true;
  Await(QuestManager::Instance().Initialize());

  CaseFileEvent* page = CaseFileEvent::MakePage("cases", {"x"});
  roots.push_back(page->gameObject());
  // The page is not shown: SetRequirement is called on the button directly, so no achievement
  // records are needed.
  CaseFileButton& button = *page->caseFileButtons[0];
  struct Case {
    std::string key;
    bool shown;
  };
  // The known quest with its "quest." prefix shows the item. The same id without the prefix, and a
  // prefixed id with no prototype, must hide it. The shown case runs first, so the next one has to
  // switch the picture off again.
  for (const Case& c : {Case{"quest.qss0777", true}, Case{"qss0777", false}, Case{"quest.qss9999", false}}) {
    AchievementMasterData master;
    auto condition = std::make_shared<AchievementCondition>();
    condition->key = c.key;
    master.questConditions.push_back(condition);
    // Cleared each round; otherwise the "4" from the first case would still stand there in the
    // later ones.
    button.requirementText->SetText("");
    button.SetRequirement(master);
    EXPECT_EQ(button.requirementImage->gameObject()->activeSelf(), c.shown) << c.key;
    if (c.shown) {
      // The last item requirement stays on the button.
      EXPECT_EQ(button.requirementImage->sprite(), "Event[mat00003__]");
      EXPECT_EQ(button.requirementText->text(), "4");
    } else {
      EXPECT_EQ(button.requirementText->text(), "") << c.key;
    }
  }
  // An achievement with no conditions at all must be accepted too and shows no item.
  AchievementMasterData bare;
  button.SetRequirement(bare);
  EXPECT_FALSE(button.requirementImage->gameObject()->activeSelf());
}

TEST_F(EventCollectionPagesTest, SelfiePicturesAndTheSpecialReward) {
  // The first step claimed, the second not reached (2 - 1 of its 3): the picture of the first and
  // the second as the special reward, a silhouette that takes no tap.
  SetProgress(2, {"ach_evt_octopus_001"});
  // Two ordinary pictures plus the special reward, fewer places than the series has steps, so the
  // last listed step goes to the special button and not to a picture.
  WonderlandSelfie* page = MakeWonderlandSelfie("selfie", 2);
  page->Category = AchievementCategory::EventOctopusGame2507;
  Show(page, SectionEventType::sectionevent00036);
  ASSERT_TRUE(page->IsInitSectionEvent());
  ASSERT_EQ(page->datas.size(), 2u);
  EXPECT_EQ(page->GetTooltipType(), TooltipType::sectionevent00036);
  // These references are used again after the second ShowEvent, which fills the same buttons anew.
  EventSefieButton& first = *page->rewardButtons[0];
  EventSefieButton& second = *page->rewardButtons[1];
  EventSefieButton& special = *page->specialRewardButton;
  EXPECT_EQ(first.itemImage->sprite(), "Event[teaitem01]");
  // The tint tells the states apart: red at 1 leaves the picture in its colours, red at 0 blackens
  // it.
  EXPECT_EQ(first.itemImage->color().r, 1.0f) << "claimed: in colour";
  EXPECT_FALSE(first.button->interactable());
  EXPECT_FALSE(first.vfxObject->activeSelf());
  EXPECT_EQ(second.itemImage->sprite(), "") << "no achievement for the second picture";
  ASSERT_TRUE(special.ShownReward().has_value());
  EXPECT_EQ(special.ShownReward()->amount, 160) << "the second step's reward";
  EXPECT_EQ(special.itemImage->color().r, 0.0f) << "a reward not reached is a silhouette";
  EXPECT_FALSE(special.button->interactable());

  // Two steps claimed and the third complete: both pictures in colour, the special reward glows
  // and is claimed by a tap.
  SetProgress(10, {"ach_evt_octopus_001", "ach_evt_octopus_002"});
  // ShowEvent alone is enough here, since the section and the callback from the first SetData
  // still hold.
  Await(page->ShowEvent());
  ASSERT_EQ(page->datas.size(), 3u);
  EXPECT_EQ(second.itemImage->sprite(), "Event[teaitem02]");
  EXPECT_EQ(second.itemImage->color().r, 1.0f);
  EXPECT_EQ(special.ShownReward()->itemId, "currency02");
  EXPECT_TRUE(special.button->interactable());
  EXPECT_TRUE(special.vfxObject->activeSelf());
  const int raises = overlayRaises;
  special.button->Click();
  EXPECT_EQ(overlayRaises, raises + 1) << "the claim dims the screen";
  ASSERT_TRUE(WaitForClaim());
  Ticks(2);
  EXPECT_FALSE(special.button->interactable());
  EXPECT_FALSE(special.vfxObject->activeSelf());
  EXPECT_EQ(badgeRefreshes, 1);
}

// The showcase displays the first star that can be claimed, and falls back to the last one when
// all are claimed.
TEST_F(EventCollectionPagesTest, TheStarShowcaseFollowsTheFirstClaimableStar) {
  // As fractions this gold is about 0.98 red and 0.47 blue. Blue is therefore the channel that
  // tells it clearly from white, and the unreached star is checked on it.
  const lv::engine::Color gold = ColorUtils::GetRGBColor("#FAE579");
  // 4 collected: claimable, not reached, not reached: the first star is in the showcase.
  SetProgress(4);
  WonderlandStargazing* page = MakeWonderlandStargazing("stars", 3);
  page->Category = AchievementCategory::EventOctopusGame2507;
  Show(page, SectionEventType::sectionevent00035);
  ASSERT_TRUE(page->IsInitSectionEvent());
  ASSERT_TRUE(page->ShownAchievement());
  EXPECT_EQ(page->ShownAchievement()->questId, "ach_evt_octopus_001");
  // The page keeps the star's real state here, while the showcase item itself is set to claimed so
  // that it offers no tap. The claim goes through the star's own button.
  EXPECT_EQ(page->currentShowClaimState, kCan);
  EXPECT_EQ(page->stargazingButtons[0]->starImage->color().r, gold.r);
  EXPECT_EQ(page->stargazingButtons[1]->starImage->color().b, 1.0f) << "white while not reached";
  EXPECT_EQ(page->eventQuestItem->ClaimState(), kDone) << "the showcase claims nothing";

  // Claiming the first star moves the showcase: the second (reached now) is claimable at once.
  page->stargazingButtons[0]->button->Click();
  ASSERT_TRUE(WaitForClaim());
  Ticks(2);
  // After the claim 4 - 1 = 3 items count for the second star, which is just what it asks for.
  EXPECT_EQ(page->ShownAchievement()->questId, "ach_evt_octopus_002");
  EXPECT_TRUE(page->stargazingButtons[1]->button->interactable());

  // All claimed: the last star.
  SetProgress(10, kCases);
  Await(page->ShowEvent());
  EXPECT_EQ(page->ShownAchievement()->questId, "ach_evt_octopus_003");
  EXPECT_EQ(page->currentShowClaimState, kDone);
}

TEST_F(EventCollectionPagesTest, TheWonderlandLoginAndPlayTimePagesCountMintAndMoon) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("WonderlandPages");
  roots.push_back(root);
  auto* login = root->AddComponent<WonderlandLoginReward>();
  auto* online = root->AddComponent<WonderlandOnlineReward>();
  // The components were just added and no data was set, so the counters must be available before a
  // page is shown.
  for (const std::vector<std::any>& counters : {login->DisplayObjects(), online->DisplayObjects()}) {
    ASSERT_EQ(counters.size(), 2u);
    // any_cast throws if the entry holds another type, so this checks the type as well as the
    // currency and its place in the row.
    EXPECT_EQ(std::any_cast<CurrencyType>(counters[0]), CurrencyType::currency01);
    EXPECT_EQ(std::any_cast<CurrencyType>(counters[1]), CurrencyType::currency02);
  }
}

TEST_F(EventCollectionPagesTest, TheDetectiveRefillListIsEmptyWithItsCounters) {
  DetectiveRefillProgress* page = ProgressEvent::MakePage<DetectiveRefillProgress>("refill");
  roots.push_back(page->gameObject());
  // A default category matches no achievements, which is why the list stays empty below even with
  // 4 items collected.
  EXPECT_EQ(page->Category(), AchievementCategory{});
  const std::vector<std::any> counters = page->DisplayObjects();
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(std::any_cast<CurrencyType>(counters[0]), CurrencyType::currency01);
  EXPECT_EQ(std::any_cast<CurrencyType>(counters[1]), CurrencyType::currency02);
  SetProgress(4);
  // Both callbacks are null here, so the page has to get through its showing without them.
  Await(page->SetData(SectionEventType::sectionevent00045, std::nullopt, nullptr, nullptr));
  Await(page->ShowEvent());
  EXPECT_TRUE(page->Rows().empty());
}

// A community page over the pirate fight's shared goals (the sample pages name no category).
class PirateCommunityProgress : public BaseServerProgress {
 public:
  // The base page picks its goals by this category, so the override is all that is needed to fill
  // it.
  AchievementCategory GetAchievementCategory() const override { return AchievementCategory::EventFightpirate250604; }
};

// With a score of 1,250 out of 5,000 the bar stands at 1250 / 5000 = 0.25, which completes the
// first step and not the second.
TEST_F(EventCollectionPagesTest, ACommunityNodeShowsItsBarAndItsStepsAlongIt) {
  SetPirateScore(1250);
  auto* page = BaseServerProgress::MakePage<PirateCommunityProgress, ParadeProgressNode>("community");
  roots.push_back(page->gameObject());
  Await(page->SetData(SectionEventType::sectionevent00038, std::nullopt, [this] { ++badgeRefreshes; }, nullptr));
  Await(page->ShowEvent());
  // The page may finish setting up some ticks after ShowEvent returns, so the test waits for it
  // before it touches the nodes.
  ASSERT_TRUE(TickUntilReal([page] { return page->IsInitSectionEvent(); }));
  ASSERT_EQ(page->progressNodes.size(), 1u) << "the five steps count one stat";
  // The reference is used until the end of the test, which works because a claim updates the node
  // in place.
  BaseServerProgressNode& node = *page->progressNodes[0];
  EXPECT_EQ(node.progressNumText->text(), "1,250/5,000");
  EXPECT_FLOAT_EQ(node.slideProgressImage->fillAmount(), 0.25f);
  ASSERT_EQ(node.Cells().size(), 5u);
  auto* first = dynamic_cast<lv::engine::RectTransform*>(node.Cells()[0]->transform());
  ASSERT_NE(first, nullptr);
  // The first cell is centred at 0.2 of the bar and is 0.15 wide, so its anchors lie at 0.125 and
  // 0.275. The small tolerance absorbs float rounding.
  EXPECT_NEAR(first->anchorMin().x, 0.2f - 0.075f, 1e-5);
  EXPECT_NEAR(first->anchorMax().x, 0.2f + 0.075f, 1e-5);
  EXPECT_EQ(node.Cells()[0]->ClaimStatus(), kCan);
  EXPECT_EQ(node.Cells()[1]->ClaimStatus(), kNot);
  EXPECT_FALSE(node.blockPanel->activeSelf()) << "no release date for these ids";
  EXPECT_TRUE(node.pinAsset.empty()) << "no icon for these ids";

  ASSERT_TRUE(node.Cells()[0]->itemButton->Click());
  // Waits for the cell itself to turn claimed, as that is the result the test is after, and not
  // for the overlay.
  ASSERT_TRUE(TickUntilReal([&node] { return node.Cells()[0]->ClaimStatus() == kDone; }));
  EXPECT_EQ(badgeRefreshes, 1);
  EXPECT_EQ(page->progressNodes.size(), 1u) << "the nodes are not rebuilt";
}

TEST_F(EventCollectionPagesTest, TheSamplePagodaPageNamesNoCategoryAndStaysEmpty) {
  // The same score as in the test before, so there are goals to show and the page stays empty just
  // because it names no category.
  SetPirateScore(1250);
  auto* page = BaseServerProgress::MakePage<DecorateSandPagodas, PagodasProgressNode>("pagodas");
  roots.push_back(page->gameObject());
  EXPECT_EQ(page->GetTooltipType(), TooltipType::sectionevent00038);
  Await(page->SetData(SectionEventType::sectionevent00038, std::nullopt, nullptr, nullptr));
  Await(page->ShowEvent());
  // Setup may take a few ticks, so some pass before the page is checked; otherwise it could look
  // empty merely because it was read too early.
  Ticks(5);
  EXPECT_FALSE(page->IsInitSectionEvent());
  EXPECT_TRUE(page->progressNodes.empty());
}

}  // namespace
}  // namespace Lumaville::Event
