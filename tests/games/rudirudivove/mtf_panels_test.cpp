// RuDiruDivove's panels on the virtual clock: panels open and close through their UI animation
// (a close during the hide's turn-back, a replaced delayed close), the ranking's rows in rank
// order with shared ranks and suffixes, the skill and interaction taps that wait for an answer,
// the round title, pooled announcements, and the reward screen with the rewards before or after
// its opening (the local reward merged once per message, one row per player across both set-ups,
// the reveal on the picked card).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_reward_panel.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/screen_layout_check.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville::test {
namespace {

// The helper gives the record no name, so any name a screen shows must come from elsewhere, such
// as the characterManager entries the fixture ensures. GenerateSkill has to leave a hider at least
// two skills, because the tests index skills[0] and skills[1] of the result.
MTFPlayerRuntimeInfo MtfInfo(const std::string& id, eMTFPlayerRole role, std::int32_t score, std::int32_t rank) {
  MTFPlayerRuntimeInfo info(id);
  info.role = role;
  info.score = score;
  info.rank = rank;
  info.GenerateSkill();
  return info;
}

// A request that ends with the answer (a failure for false).
lv::engine::Task<void> MtfAwaitAnswer(lv::engine::CompletionSource<bool>* answer) {
  // The coroutine stays suspended here until the test sets a result, which is what holds a panel
  // in its waiting state. It keeps only the pointer, so the completion source must outlive the
  // request.
  const bool ok = co_await answer->GetTask();
  if (!ok) throw std::runtime_error("no answer");
}

// Stands for a request with nothing to wait for, the counterpart of MtfAwaitAnswer.
lv::engine::Task<void> MtfDone() { co_return; }

class MTFPanelsTest : public lv::test::EngineFixture {
 protected:
  // The order matters in two places. The PlayerData statics are saved before they are overwritten,
  // and the templates are registered before MTFUIManager::Build, because the screens take their
  // tiles, rows and cards from the registry while they are being built.
  MTFPanelsTest() {
    saveStore.emplace(dataDir.Path());
    ItemUtils::InitValues();
    previousUser = PlayerData::UserId;
    previousName = PlayerData::Name;
    PlayerData::UserId = "me";
    PlayerData::Name = "Mali";
    lv::engine::GameObject* object = lv::engine::GameObject::Create("MTFGameRoot");
    root = object->AddComponent<MTFGameRoot>();
    MTFTemplates::Register();
    ui = MTFUIManager::Build(object->transform(), root);
    ui->Initialize();
    // These ids are the ones the tests pass to MtfInfo, and the names are what the rows are
    // expected to show. Only "me" is ensured with true, matching PlayerData::UserId above.
    root->characterManager.Ensure("me", "Mali", true);
    root->characterManager.Ensure("you", "Yuri", false);
    root->characterManager.Ensure("zed", "Zara", false);
  }
  // PlayerData is static and outlives the fixture, so a later test in the same process would
  // otherwise run as "me". This body runs before the members and the EngineFixture base are
  // destroyed, so the store goes while both the directory and the engine still exist.
  ~MTFPanelsTest() override {
    PlayerData::UserId = previousUser;
    PlayerData::Name = previousName;
    saveStore.reset();
  }

  // Looks at the object's own flag and not at its parents, so a part under an inactive parent can
  // still count as active. A null part counts as inactive.
  static bool Active(const lv::engine::Component* part) { return part != nullptr && part->gameObject()->activeSelf(); }

  lv::test::TempDataDir dataDir;
  // Optional because the store needs the path of dataDir and is released by hand in the
  // destructor. dataDir is declared first, so the directory is destroyed after the store.
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::string previousUser;
  std::string previousName;
  MTFGameRoot* root = nullptr;
  MTFUIManager* ui = nullptr;
};

TEST_F(MTFPanelsTest, APanelShowsAndHidesThroughItsAnimationAndAnOpenDuringTheHideKeepsItOpen) {
  MTFDeadAlertPanel& panel = *ui->deadAlartPanel;
  int closed = 0;
  panel.onClose = [&closed] { ++closed; };
  panel.Open();
  EXPECT_TRUE(Active(&panel));
  EXPECT_EQ(panel.animation->state(), lv::engine::UIAnimation::State::Showing);
  EXPECT_EQ(panel.textAlert->text(), LocalizationSystem::GetMTFLocalized("you_are_dead_label"));
  // The virtual clock runs 60 ticks to the second, so 30 ticks give the animation half a second to
  // finish.
  Ticks(30);
  EXPECT_TRUE(panel.animation->IsShown());

  // The close plays the hide and only then deactivates the panel and calls back.
  panel.Close();
  EXPECT_TRUE(Active(&panel));
  EXPECT_EQ(panel.animation->state(), lv::engine::UIAnimation::State::Hiding);
  EXPECT_FALSE(panel.IsShowing());
  EXPECT_EQ(closed, 0);
  // Opened again mid-hide: the effect turns back and the panel never closes.
  Tick();
  panel.Open();
  Ticks(30);
  EXPECT_TRUE(Active(&panel));
  EXPECT_TRUE(panel.animation->IsShown());
  EXPECT_EQ(closed, 0);

  // This undisturbed close shows that the callback is still bound. A total of 1 and not 2 also
  // proves that the interrupted close was dropped, not merely postponed.
  panel.Close();
  Ticks(30);
  EXPECT_FALSE(Active(&panel));
  EXPECT_EQ(closed, 1);
}

TEST_F(MTFPanelsTest, TheTilesRowsLinesAndCardsComeFromTheirRegisteredTemplates) {
  for (const char* address : {MTFTemplates::kPlayerTile, MTFTemplates::kRankingRow, MTFTemplates::kAnnouncementLine,
                              MTFTemplates::kRewardOwnerRow, MTFTemplates::kRewardRow, MTFTemplates::kRewardCard}) {
    EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(address)) << address;
  }
  // Content that replaces a template shows wherever the screens use it.
  auto marked = [](lv::engine::GameObject* object) {
    // The marker is a direct child of the template's root, where hasMarker looks for it by name,
    // so a part carrying it must have come from the replaced registration.
    lv::engine::GameObject::Create("Marker", object->transform());
    return object;
  };
  // Registering under an address already in use replaces its factory. The owner's cards and the
  // bonus cards share this address, so one replacement has to show up in both.
  lv::engine::PrefabRegistry::Register(MTFTemplates::kRewardCard,
                                       [marked] { return marked(MTFRewardSlot::Build(nullptr, "Card", 0, 1)->gameObject()); });
  lv::engine::PrefabRegistry::Register(MTFTemplates::kPlayerTile,
                                       [marked] { return marked(MTFPlayerDisplaySlot::Build(nullptr)->gameObject()); });
  lv::engine::PrefabRegistry::Register(MTFTemplates::kAnnouncementLine,
                                       [marked] { return marked(MTFAnnouncementSlot::Build(nullptr)->gameObject()); });
  MTFUIManager* other = MTFUIManager::Build(lv::engine::GameObject::Create("Other")->transform(), root);
  // The default templates go back as soon as the second set of screens is built. The assertion
  // below can leave the test early, and by then the registry no longer holds the marked factories.
  MTFTemplates::Register();
  const auto hasMarker = [](const lv::engine::Component* part) {
    return part != nullptr && part->transform()->Find("Marker") != nullptr;
  };
  ASSERT_TRUE(other->rewardView && other->rewardView->ownerRewardDisplay);
  EXPECT_TRUE(hasMarker(other->rewardView->ownerRewardDisplay->rewardSlot.at(0).Get())) << "the owner's cards";
  EXPECT_TRUE(hasMarker(other->rewardView->otherRewardsSlot.at(19)->rewardBonus.Get())) << "the last row's bonus card";
  // The reward row's own template was not replaced, yet its tile carries the marker: nested parts
  // are also taken through the registry when a row is built.
  EXPECT_TRUE(hasMarker(other->rewardView->otherRewardsSlot.at(0)->playerDisplay.Get())) << "a reward row's tile";
  EXPECT_TRUE(hasMarker(other->playerOutPanel->playerSlotPrefab.Get()));
  EXPECT_TRUE(hasMarker(other->playerProfilePanel->displaySlot.Get()));
  EXPECT_TRUE(hasMarker(other->playerRankingPanel->slotPrefab->playerDispaly.Get())) << "the ranking row's tile";
  EXPECT_TRUE(hasMarker(other->announcementPanel->slotPrefab.Get()));
  EXPECT_FALSE(hasMarker(ui->announcementPanel->slotPrefab.Get())) << "the screens made before keep theirs";

  // An address nobody registered gives no part, with its line.
  lv::test::LogCapture log;
  // The log capture is created before the address is removed, so the line written by the failed
  // Take is caught.
  lv::engine::PrefabRegistry::Unregister(MTFTemplates::kRewardCard);
  EXPECT_EQ(mtf_ui::Take<MTFRewardSlot>(MTFTemplates::kRewardCard, nullptr), nullptr);
  EXPECT_TRUE(log.Contains(std::string("no template registered under ") + MTFTemplates::kRewardCard));
  // Puts the card template back, since the Unregister above would otherwise leave its address
  // empty.
  MTFTemplates::Register();
}

TEST_F(MTFPanelsTest, ALaterDelayedCloseReplacesTheEarlierAndACloseDropsIt) {
  MTFMatchRoundPresentPanel& panel = *ui->matchRoundPresentPanel;
  panel.Open();
  // The last argument is a close delay of 1 s, and the SetCloseDelay that follows has to replace
  // it, not run beside it.
  panel.SetTitle(0, 1, 1.0f);
  panel.SetCloseDelay(3.0f);
  Ticks(120);  // 2 s: the first delay would have closed it
  EXPECT_TRUE(panel.IsShowing());
  // 120 + 90 ticks make 3.5 s. The 3 s delay runs out at tick 180, which leaves 30 ticks for the
  // hide animation before the panel must be inactive.
  Ticks(90);  // past 3 s and the hide
  EXPECT_FALSE(Active(&panel));

  // A close and an open again: the dropped delay closes nothing later.
  panel.Open();
  panel.SetCloseDelay(1.0f);
  panel.Close();
  Ticks(30);
  panel.Open();
  // By now 150 ticks, or 2.5 s, have passed since the 1 s delay was set. A timer that survived the
  // close would already have shut the reopened panel.
  Ticks(120);
  EXPECT_TRUE(panel.IsShowing());
}

TEST_F(MTFPanelsTest, TheRoundTitleCountsFromOne) {
  const std::string match = LocalizationSystem::GetMTFLocalized("match");
  const std::string round = LocalizationSystem::GetMTFLocalized("round");
  // Both arguments count from zero and the round comes first, although the title prints the match
  // first: (0, 1) reads as match 2, round 1.
  EXPECT_EQ(MTFRoundTitle(0, 1), match + "2 " + round + "1");
  EXPECT_EQ(MTFRoundTitle(2, 0), match + "1 " + round + "3");
  ui->matchInfoPanel->matchImage = {lv::engine::GameObject::Create("M1"), lv::engine::GameObject::Create("M2")};
  ui->matchInfoPanel->SetDisplay(0, 0);
  EXPECT_TRUE(ui->matchInfoPanel->matchImage[0]->activeSelf());
  EXPECT_FALSE(ui->matchInfoPanel->matchImage[1]->activeSelf());
  // The fraction is not cut off: 11.6 seconds left shows as 12, not 11.
  ui->matchInfoPanel->SetParseCountdown(11.6f);
  EXPECT_EQ(ui->matchInfoPanel->textParseCountdown->text(), "12");
}

TEST_F(MTFPanelsTest, PlacesTakeTheirSuffixByTheWholeNumber) {
  // Only 1, 2 and 3 have a suffix of their own. 21 is looked up as a whole number, so its last
  // digit does not give it "st".
  const std::map<std::int32_t, std::string> places = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                      {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21th"}};
  for (const auto& [place, text] : places) EXPECT_EQ(MTFPlaceText(place), text) << place;
}

TEST_F(MTFPanelsTest, TheRankingListsRowsByRankEqualScoresShareARankAndMarksStayWithTheirPlayer) {
  // Built while the panel is closed (the roles come before the hide phase opens it).
  MTFPlayerRankingPanel& ranking = *ui->playerRankingPanel;
  // The records are deliberately out of rank order (3, 1, 2), so the expected order you, zed, me
  // can only come from sorting by rank and not from the order of the list.
  std::vector<MTFPlayerRuntimeInfo> infos = {MtfInfo("me", eMTFPlayerRole::RoleHider, 5, 3),
                                             MtfInfo("you", eMTFPlayerRole::RoleSeeker, 20, 1),
                                             MtfInfo("zed", eMTFPlayerRole::RoleHider, 10, 2)};
  auto build = ranking.GeneratePlayersDisplaySlotGroup(infos, false);
  ASSERT_TRUE(RunUntilCompleted(build));
  EXPECT_EQ(ranking.RowOrder(), (std::vector<std::string>{"you", "zed", "me"}));
  EXPECT_EQ(ranking.m_createdSlots.at("you")->textRank->text(), "1st");
  EXPECT_EQ(ranking.m_createdSlots.at("me")->textRank->text(), "3rd");
  ranking.Open();
  const std::map<std::string, std::string> names = {{"me", "Mali"}, {"you", "Yuri"}, {"zed", "Zara"}};
  for (const auto& [id, name] : names) {
    const MTFPlayerRankingSlot& row = *ranking.m_createdSlots.at(id);
    EXPECT_EQ(row.playerDispaly->textName->text(), name);
    EXPECT_EQ(row.playerDispaly->playerId(), id);
    EXPECT_TRUE(row.playerDispaly->isShowAsAlive()) << id;
    // The tile sits two levels below its row. Checking the ancestor for each player proves that
    // every row has its own tile and that none is shared or left under another row.
    EXPECT_EQ(row.playerDispaly->transform()->parent()->parent(), row.transform()) << "the row's own tile";
  }

  // Scores change: "me" ties "you" for first; the rows follow the ranks the world gave.
  infos[0].score = 20;
  infos[0].rank = 1;
  infos[2].rank = 3;
  // The rows are updated one at a time, so the order has to hold up while some rows still show old
  // ranks. The tie uses up second place: the ranks become 1, 1 and 3.
  for (const MTFPlayerRuntimeInfo& info : infos) ranking.UpdatePlayerSlotDisplay(info);
  // Only the last row is checked, because "me" and "you" share rank 1 and the test fixes no order
  // between them.
  EXPECT_EQ(ranking.RowOrder().back(), "zed");
  EXPECT_EQ(ranking.m_createdSlots.at("me")->textRank->text(), "1st");
  EXPECT_EQ(ranking.m_createdSlots.at("you")->textRank->text(), "1st");

  // A used skill loses its mark; a found player is stamped once; a leaver keeps the mark.
  infos[0].skills[1]->isReady = false;
  ranking.UpdatePlayerSlotDisplay(infos[0]);
  EXPECT_TRUE(ranking.m_createdSlots.at("me")->skillSlots[0]->usableMask->activeSelf());
  EXPECT_FALSE(ranking.m_createdSlots.at("me")->skillSlots[1]->usableMask->activeSelf());
  ranking.MarkPlayerDead("zed");
  // The repeated call is the point of the check: a row already marked dead must not be stamped
  // again, so stampCount stays 1.
  ranking.MarkPlayerDead("zed");
  EXPECT_EQ(ranking.m_createdSlots.at("zed")->playerDispaly->stampCount, 1);
  // "nobody" has no row, and an unknown id in the list must be skipped without disturbing the mark
  // for "you".
  ranking.MarkPlayerDisconcected({"you", "nobody"});
  infos[1].isDisconnected = true;
  // A refresh from a record that says disconnected must leave the mark standing.
  ranking.UpdatePlayerSlotDisplay(infos[1]);
  EXPECT_TRUE(ranking.m_createdSlots.at("you")->playerDispaly->disconnectedMark->activeSelf());

  // A second listing reuses the rows; clearing gives them back to the pool.
  auto again = ranking.GeneratePlayersDisplaySlotGroup(infos, true);
  ASSERT_TRUE(RunUntilCompleted(again));
  EXPECT_EQ(ranking.m_createdSlots.size(), 3u);
  ranking.ClearPlayerDisplaySlotGroup();
  EXPECT_TRUE(ranking.m_createdSlots.empty());
}

TEST_F(MTFPanelsTest, ShowingTheRankingTwiceSlidesOnce) {
  MTFPlayerRankingPanel& ranking = *ui->playerRankingPanel;
  // The count is cumulative and building the screens may already have moved it, so the test
  // compares against a baseline.
  const std::int32_t before = ranking.slideCount();
  ranking.HideView();
  ranking.ShowView();
  ranking.ShowView();
  // The hide is one slide and the first show another. The second show finds the ranking already
  // out and adds none.
  EXPECT_EQ(ranking.slideCount(), before + 2);
  EXPECT_TRUE(ranking.isShowing());
  EXPECT_FALSE(Active(ranking.showButton.Get()));
  EXPECT_TRUE(Active(ranking.hideButton.Get()));
}

TEST_F(MTFPanelsTest, ThePlayerOutListShowsHidersOnlyAndMarksTheFound) {
  MTFPlayerOutPanel& out = *ui->playerOutPanel;
  std::vector<MTFPlayerRuntimeInfo> infos = {MtfInfo("me", eMTFPlayerRole::RoleHider, 0, 1),
                                             MtfInfo("you", eMTFPlayerRole::RoleSeeker, 0, 1),
                                             MtfInfo("zed", eMTFPlayerRole::RoleHider, 0, 1)};
  auto build = out.GeneraetePlayerSlot(infos);
  ASSERT_TRUE(RunUntilCompleted(build));
  EXPECT_FALSE(out.playerSlots.contains("you"));
  // The map holds the alive state last seen for each listed player, and the seeker has no entry in
  // it.
  EXPECT_EQ(out.tempPlayerAliveInfos, (std::map<std::string, bool>{{"me", true}, {"zed", true}}));
  // The change is made on the character and not in infos, so Open must read the alive state again
  // from the character manager to notice it.
  root->characterManager.Get("zed")->alive = false;
  out.Open(infos);
  EXPECT_FALSE(out.tempPlayerAliveInfos.at("zed"));
  EXPECT_TRUE(out.playerSlots.at("zed")->deadField->activeSelf());
  // "me" becomes a seeker: the tile hides.
  infos[0].role = eMTFPlayerRole::RoleSeeker;
  out.UpdateSlotStateDisplay(infos[0]);
  // The tile is only deactivated. Its entry stays in playerSlots, which is why at("me") still
  // finds it.
  EXPECT_FALSE(Active(out.playerSlots.at("me").Get()));
  out.ClearPlayerSlots();
  EXPECT_TRUE(out.playerSlots.empty());
}

TEST_F(MTFPanelsTest, TheProfileShowsScoreAndRankAndClearsToTheStart) {
  MTFPlayerProfilePanel& profile = *ui->playerProfilePanel;
  profile.SetDisplay(MtfInfo("me", eMTFPlayerRole::RoleHider, 7, 2));
  EXPECT_EQ(profile.textScore->text(), "7");
  EXPECT_EQ(profile.textRank->text(), "#2");
  EXPECT_EQ(profile.displaySlot->playerId(), "me");
  EXPECT_TRUE(profile.displaySlot->selfHighlightEffect->activeSelf());
  profile.Clear();
  EXPECT_EQ(profile.textScore->text(), "0");
  // The cleared rank is first place, not zero, as ranks count from one.
  EXPECT_EQ(profile.textRank->text(), "#1");
  EXPECT_TRUE(profile.displaySlot->playerId().empty());
}

TEST_F(MTFPanelsTest, SkillAndInteractionTapsWaitForTheirAnswerAndAreUsableAgainWhateverItsEnd) {
  MTFCharacterSkillControlPanel& skills = *ui->characterSkillControlPanel;
  MTFPlayerRuntimeInfo me = MtfInfo("me", eMTFPlayerRole::RoleHider, 0, 1);
  for (const lv::engine::Ref<MTFSkillControlSlot>& slot : skills.skillControlSlots) {
    // The lambda holds me by reference, so the later MarkUsedSkill reaches the slots without
    // binding them again.
    slot->isReady = [&me](const std::string& id) { return me.IsSkillReady(id); };
  }
  lv::engine::CompletionSource<bool> answer;
  int requests = 0;
  skills.requestUseSkill = [&](std::string) -> lv::engine::Task<void> {
    ++requests;
    return MtfAwaitAnswer(&answer);
  };
  skills.Open();
  skills.SetDisplay(me);
  skills.skillControlSlots[0]->useButton->onClick.Invoke();
  EXPECT_TRUE(skills.IsWaiting());
  EXPECT_FALSE(skills.graphicRaycaster->enabled());
  // This trigger skips the button, so the disabled raycaster cannot be what stops it. The panel
  // itself has to refuse a second request while one is pending, even from another slot.
  skills.skillControlSlots[1]->OnTrigger();
  EXPECT_EQ(requests, 1);
  // False makes MtfAwaitAnswer throw, so this covers the failing end of a request: the waiting
  // state and the raycaster must recover from an exception too.
  answer.TrySetResult(false);
  Tick();
  EXPECT_FALSE(skills.IsWaiting());
  EXPECT_TRUE(skills.graphicRaycaster->enabled());

  // A used skill shows "0", loses its icon, and stays unusable however it is asked.
  me.MarkUsedSkill(me.skills[0]->id);
  skills.UpdateDisplay(me);
  MTFSkillControlSlot& used = *skills.skillControlSlots[0];
  EXPECT_EQ(used.textCount->text(), "0");
  EXPECT_FALSE(used.imageIcon->gameObject()->activeSelf());
  // Asking for an interactable button does not override readiness: the slot still consults
  // isReady, which is now false for this skill.
  used.SetInterctable(true);
  EXPECT_FALSE(used.useButton->interactable());
  EXPECT_TRUE(skills.skillControlSlots[1]->useButton->interactable());

  // Two taps within a second ask once; the button comes back when the request ends.
  MTFCharacterInteractionPanel& interact = *ui->characterInteractionPanel;
  int actions = 0;
  interact.isActionTriggerable = [] { return true; };
  interact.requestTriggerAction = [&actions] {
    ++actions;
    return MtfDone();
  };
  interact.Open(eMTFPlayerRole::RoleHider);
  interact.interactButton->onClick.Invoke();
  Tick();
  interact.interactButton->onClick.Invoke();
  EXPECT_EQ(actions, 1);
  // The button is usable again although the second tap was ignored, so that tap was turned away by
  // the time window and not by a disabled button.
  EXPECT_TRUE(interact.interactButton->interactable());
  // With the earlier tick this makes 71 ticks, about 1.18 s since the first tap, so the one-second
  // window is over.
  Ticks(70);
  interact.InteractTrigger();
  EXPECT_EQ(actions, 2);
}

TEST_F(MTFPanelsTest, AnnouncementLinesExpireAfterTheirLifetimeAndGoBackToThePool) {
  MTFAnnouncementPanel& lines = *ui->announcementPanel;
  lines.Push("one", 3);
  Ticks(60);
  lines.Push("two", 3);
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"one", "two"}));
  // "one" is now 182 ticks old, about 3.03 s, while "two" has lived 122 ticks, about 2.03 s, and
  // must stay.
  Ticks(122);  // "one" past 3 s
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"two"}));
  lines.Push("three", 3);  // reuses the line "one" gave back
  // Clearing removes the lines at once, whatever is left of their lifetimes.
  lines.ClearAll();
  EXPECT_TRUE(lines.Lines().empty());
}

// ---- the reward screen

class MTFRewardPanelTest : public MTFPanelsTest {
 protected:
  // The root owns the panel and the fixture keeps only a plain pointer, valid while
  // root->rewardPanel is not replaced. The fixed seed makes the random card choices repeatable.
  // The records are not in rank order, and tests address them by index: 0 is "zed", 1 is "me", 2
  // is "you".
  MTFRewardPanelTest() {
    root->rewardPanel = std::make_unique<MTFRewardPanel>(*root);
    panel = root->rewardPanel.get();
    panel->Seed(7);
    infos = {MtfInfo("zed", eMTFPlayerRole::RoleHider, 10, 2), MtfInfo("me", eMTFPlayerRole::RoleHider, 30, 1),
             MtfInfo("you", eMTFPlayerRole::RoleSeeker, 5, 3)};
  }

  // One won item and three leftovers fill a player's four cards. Ids end in the player's id, so a
  // card showing someone else's reward is noticed at once. Only rank 1 carries a bonus item.
  static MTFPlayerReward Reward(const std::string& id, std::int32_t rank, std::int64_t coins) {
    MTFPlayerReward reward;
    reward.userId = id;
    reward.rank = rank;
    reward.finalRewardCount = 1;
    reward.item = {"won_" + id, 2};
    reward.leftOverItems = {{"a_" + id, 1}, {"b_" + id, 1}, {"c_" + id, 1}};
    if (rank == 1) reward.bonusItem = MTFItem{"box_" + id, 3};
    reward.rewardSet = boost::json::object{{"walletChangeSet", boost::json::object{{"currency01", coins}}}};
    return reward;
  }
  MTFEndGameRewardMessage Rewards(bool withYou) const {
    MTFEndGameRewardMessage message;
    message.players = {Reward("me", 1, 150), Reward("zed", 2, 90)};
    if (withYou) message.players.push_back(Reward("you", 3, 40));
    return message;
  }
  // What the manager does on push 680.
  void Push680(const MTFEndGameRewardMessage& message) {
    panel->SetRewardPlayer(message);
    panel->SetupPlayerSlotDisplay(infos);
  }
  // Counts lines that contain the text, not occurrences within a line. TakeLines hands over the
  // lines gathered so far, so a call also uses them up for the next one.
  std::size_t Count(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : root->TakeLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  MTFRewardView& view() { return *ui->rewardView; }

  MTFRewardPanel* panel = nullptr;
  std::vector<MTFPlayerRuntimeInfo> infos;
};

TEST_F(MTFRewardPanelTest, TheLocalRewardIsMergedOnceWhetherTheRewardsComeBeforeOrAfterTheOpening) {
  for (const bool rewardsFirst : {true, false}) {
    SCOPED_TRACE(rewardsFirst ? "680 before 671 4" : "680 after 671 4");
    // Throws away lines left from the previous pass, so the count below speaks for this order
    // only.
    root->TakeLines();
    // Both passes use the same panel and its counter keeps growing, so each compares with its own
    // starting value. Either way the rows are set up twice, and exactly one merge must come of it.
    const std::uint64_t before = panel->mergedRewards();
    if (rewardsFirst) Push680(Rewards(true));
    panel->Open();
    panel->SetupPlayerSlotDisplay(infos);
    if (!rewardsFirst) Push680(Rewards(true));
    EXPECT_EQ(panel->mergedRewards(), before + 1);
    EXPECT_EQ(Count("your reward: won_me"), 1u);
    EXPECT_TRUE(panel->isSetReward());
    EXPECT_EQ(view().ownerRewardDisplay->textCoin->text(), "+150");
    panel->Close();
  }
}

// The result stands over the whole screen on its opaque sheet: nothing of the field, the chat or
// the menu under it shows through, and what it shows stands on the sheet.
TEST_F(MTFRewardPanelTest, TheResultCoversTheScreenOnItsOpaqueSheet) {
  panel->Open();
  panel->SetupPlayerSlotDisplay(infos);
  Push680(Rewards(true));
  Ticks(3);
  ASSERT_TRUE(view().gameObject()->activeInHierarchy());
  // Each fault is reported as its own failure, so one run lists them all.
  for (const std::string& fault : test::CoverFaults(view().gameObject(), 0)) ADD_FAILURE() << fault;
}

TEST_F(MTFRewardPanelTest, EachPlayerKeepsOneRowAcrossBothSetUpsAndAPlayerWithoutARewardLosesIt) {
  panel->Open();
  panel->SetupPlayerSlotDisplay(infos);
  EXPECT_EQ(panel->Rows(), (std::vector<std::string>{"me", "zed", "you"}));
  // Remembers the row's index in the view, which is separate from its place in Rows(). This index
  // must survive the second set-up.
  const std::size_t zedRow = *panel->RowOf("zed");
  EXPECT_EQ(view().otherRewardsSlot[zedRow]->textNumber->text(), "2nd");
  EXPECT_EQ(view().otherRewardsSlot[zedRow]->textScore->text(), "Score : 10");

  // The rewards leave "you" out and "zed" leaves: the others keep their rows.
  infos[0].isDisconnected = false;
  infos.push_back(MtfInfo("new", eMTFPlayerRole::RoleHider, 1, 4));
  MTFEndGameRewardMessage message = Rewards(false);
  // The message now holds ranks 1, 2 and 4, with "you" missing, so the second set-up has one row
  // to hide and one to add.
  message.players.push_back(Reward("new", 4, 0));
  Push680(message);
  EXPECT_EQ(*panel->RowOf("zed"), zedRow);
  EXPECT_EQ(view().otherRewardsSlot[zedRow]->playerDisplay->playerId(), "zed");
  EXPECT_FALSE(view().otherRewardsSlot[*panel->RowOf("you")]->graphic->activeSelf());
  // "you" still has a row according to RowOf, but Rows() lists only the rows on show.
  EXPECT_EQ(panel->Rows(), (std::vector<std::string>{"me", "zed", "new"}));
  // The new player took a free row, not one held by another.
  EXPECT_NE(*panel->RowOf("new"), *panel->RowOf("you"));

  // A disconnected player gets no row at all.
  panel->Close();
  infos[2].isDisconnected = true;
  panel->Open();
  panel->SetupPlayerSlotDisplay(infos);
  EXPECT_FALSE(panel->RowOf("you").has_value());
}

TEST_F(MTFRewardPanelTest, ThePickedCardShowsTheRewardInThePickAreaAndTheOwnRowOnceTheRewardsCame) {
  panel->Open();
  // Cards are numbered from one while rewardSlot counts from zero, so picking card 2 selects
  // rewardSlot[1]. A second pick is refused, and the first one stands.
  ASSERT_TRUE(panel->Pick(2));
  EXPECT_FALSE(panel->Pick(3));
  EXPECT_TRUE(view().ownerRewardDisplay->rewardSlot[1]->selected);
  // The countdown ends without the rewards: the reveal waits.
  Ticks(11 * 60);
  // The panel's countdown is fed by hand: 660 steps of 1/60 s make 11 s, one more than the 10 s
  // countdown.
  for (std::size_t i = 0; i < 11 * 60; ++i) panel->Update(1.0f / 60);
  EXPECT_FALSE(panel->revealed());
  Push680(Rewards(true));
  panel->Update(1.0f / 60);
  ASSERT_TRUE(panel->revealed());
  const MTFRewardPlayerSlot& owner = *view().ownerRewardDisplay;
  EXPECT_EQ(owner.rewardSlot[1]->itemId, "won_me");
  // The leftovers fill the cards that were not picked, in order: a_me on card 1, b_me on card 3,
  // c_me on card 4. Those cards are also drawn smaller, at 0.8.
  EXPECT_EQ(owner.rewardSlot[0]->itemId, "a_me");
  EXPECT_EQ(owner.rewardSlot[0]->transform()->localScale().x, 0.8f);
  EXPECT_TRUE(owner.rewardBonus->gameObject()->activeSelf());
  const MTFRewardPlayerSlot& own = *view().otherRewardsSlot[*panel->RowOf("me")];
  EXPECT_EQ(own.pickedIndex, 2);
  EXPECT_EQ(own.rewardSlot[1]->itemId, "won_me");
  // Another player's row shows that player's reward on some card; no bonus below rank 1.
  const MTFRewardPlayerSlot& zed = *view().otherRewardsSlot[*panel->RowOf("zed")];
  // The card for another player is chosen by the panel, so the test reads pickedIndex and takes
  // one off for the zero-based slot instead of expecting a fixed card.
  EXPECT_EQ(zed.rewardSlot[static_cast<std::size_t>(zed.pickedIndex - 1)]->itemId, "won_zed");
  EXPECT_FALSE(zed.rewardBonus->gameObject()->activeSelf());
  EXPECT_EQ(Count("card 2: won_me, card 1: a_me, card 3: b_me, card 4: c_me"), 1u);
}

TEST_F(MTFRewardPanelTest, WithoutAPickTheTimeRunsOutOnARandomCard) {
  // The rewards are in before the panel opens, so nothing but the countdown holds back the reveal.
  Push680(Rewards(true));
  panel->Open();
  panel->SetupPlayerSlotDisplay(infos);
  std::string pick = LocalizationSystem::GetMTFLocalized("select_reward_title");
  // Fills the placeholder with the full countdown of 10 s. A text without a placeholder is
  // compared as it is.
  if (const std::size_t at = pick.find("{0}"); at != std::string::npos) pick.replace(at, 3, "10");
  EXPECT_EQ(view().rewardStateText->text(), pick);
  // 602 steps come to just over 10 s. The two extra steps cover the rounding error of adding 1/60
  // as a float many times.
  for (std::size_t i = 0; i < 10 * 60 + 2; ++i) panel->Update(1.0f / 60);
  ASSERT_TRUE(panel->Picked().has_value());
  ASSERT_TRUE(panel->revealed());
  const MTFRewardPlayerSlot& owner = *view().ownerRewardDisplay;
  EXPECT_EQ(owner.rewardSlot[static_cast<std::size_t>(*panel->Picked() - 1)]->itemId, "won_me");
  std::size_t small = 0;
  for (const auto& card : owner.rewardSlot) small += card->transform()->localScale().x < 1 ? 1 : 0;
  // Of the four cards only the picked one keeps its full size, so three are small.
  EXPECT_EQ(small, 3u);
}

}  // namespace
}  // namespace Lumaville::test
