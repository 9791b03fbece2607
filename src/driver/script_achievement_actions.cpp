/*
 * Drives the quest screen's achievement module and single event pages from the words of a script
 * line, and prints what a player would see there. Both entry points are coroutines that turn the
 * script's limit into one deadline on the steady clock and poll frame by frame for the result. A
 * panel or page may go away during a wait, so it is looked up or checked again before it is read.
 * Claims go through the panel's own call or the cell's button, and the rows are printed afresh
 * once the wait for the answer is over.
 */
#include "driver/script_achievement_actions.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/fight_pirate_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/milestone_event.hpp"
#include "event/pages/progress_event.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/ui/quest_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// Looks the panel up afresh, so null covers no navigator, an empty stack, another screen in front
// and a quest node whose object is no QuestPanel. The stack is tested before GetCurrentNode asks
// for its node. Don't keep the result across a co_await.
QuestPanel* ShownPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::Quest) return nullptr;
  return dynamic_cast<QuestPanel*>(navigator->Record(Node::Quest).nodeObject);
}

// Claimable and claimed return at once; cannotClaim leaves the switch and shares the last line
// with any value outside the enum, so every input has a text.
const char* StateText(eRewardClaimState state) {
  switch (state) {
    case eRewardClaimState::canClaim:
      return "can claim";
    case eRewardClaimState::alreadyClaimed:
      return "claimed";
    case eRewardClaimState::cannotClaim:
      break;
  }
  return "not reached";
}

// Prints one line for the tabs and then one for each row. A row with 3 of 10 done ends in "3/10
// not reached".
void PrintPanel(const std::function<void(const std::string&)>& print, QuestPanel& panel) {
  std::string tabs = "Achievement tabs:";
  for (std::size_t i = 0; i < panel.TabTypes().size(); ++i) {
    tabs += (i == 0 ? " " : ", ") + AchievementModulePanel::GetCategoryTextKeyByType(panel.TabTypes()[i]);
    // The dots are a separate list matched to the tabs by index; the size test covers a list
    // shorter than the tabs.
    if (i < panel.TabDots().size() && panel.TabDots()[i]) tabs += "*";
    if (panel.TabTypes()[i] == panel.SelectedCategory) tabs += " (shown)";
  }
  if (panel.TabTypes().empty()) tabs += " none";
  print(tabs);
  for (const AchievementRow& row : panel.AchievementRows()) {
    print("Achievement " + row.achievementId + " \"" + row.title + "\" " + std::to_string(row.have) + "/" +
          std::to_string(row.target) + " " + StateText(row.state));
  }
}

std::string TrophiesText() {
  std::string text = "Trophies:";
  const std::vector<TrophyData> trophies = PlayerSocial::Trophy().GetMyTrophies(false);
  for (const TrophyData& trophy : trophies) text += " " + trophy.id;
  if (trophies.empty()) text += " none";
  return text;
}

}  // namespace

lv::engine::Task<void> UseAchievements(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                       std::chrono::seconds limit) {
  // One deadline covers the whole action: time spent opening the screen is taken from the wait for
  // the claim's answer.
  const auto until = Clock::now() + limit;
  std::optional<std::int32_t> tab;
  std::string claim;
  // Options are read as pairs after the action's word. For "achievement tab 2 claim X" i is 1 and
  // then 3; a last key without a value is not looked at. A tab value that is no number leaves tab
  // empty, as if none were given.
  for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
    if (words[i] == "tab") tab = lv::TryParseInt32(words[i + 1]);
    if (words[i] == "claim") claim = words[i + 1];
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ShownPanel() == nullptr) navigator->GoTo(Node::Quest);
  // The quest screen can be up while it still shows quests or is not active yet, so all three
  // conditions have to clear before the panel is used.
  while (ShownPanel() == nullptr || ShownPanel()->IsQuestMode || !ShownPanel()->IsPanelActive) {
    if (Clock::now() > until) {
      print("No achievement screen within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  QuestPanel* panel = ShownPanel();
  if (tab) {
    // The lower bound comes first, because a negative number cast to size_t would turn huge. With
    // three tabs, 1 to 3 pass and become the indexes 0 to 2.
    if (*tab < 1 || static_cast<std::size_t>(*tab) > panel->TabTypes().size()) {
      print("No achievement tab " + std::to_string(*tab));
      co_return;
    }
    panel->SelectType(panel->TabTypes()[static_cast<std::size_t>(*tab - 1)]);
  }
  if (claim.empty()) {
    PrintPanel(print, *panel);
    co_return;
  }
  // The script names the achievement by its text id, while the rows and the claim go by the
  // numeric id of its master data.
  const std::shared_ptr<AchievementMasterData> master = AchievementManager::Instance().GetData(claim);
  if (!master) {
    print("No achievement " + claim);
    co_return;
  }
  const std::uint32_t uid = master->id;
  // The row's own tab, as a player would open it.
  if (!tab && panel->SelectedCategory != master->type) panel->SelectType(master->type);
  bool listed = false;
  // Read after the tab is chosen, as the rows are those of the selected tab. An explicit tab stays
  // selected, so a claim that belongs to another tab ends here.
  for (const AchievementRow& row : panel->AchievementRows()) listed = listed || row.uid == uid;
  if (!listed) {
    print("Achievement " + claim + " is not listed (claimed, or its previous step is not)");
    co_return;
  }
  panel->ClaimRewardAchievement(uid);
  // The claim is decided when the row has left the list or the overlay is off again.
  while (true) {
    // Fetched again on every pass, since frames go by in between; when the screen has been left,
    // the action ends without a message.
    QuestPanel* now = ShownPanel();
    if (now == nullptr) co_return;
    bool still = false;
    for (const AchievementRow& row : now->AchievementRows()) still = still || row.uid == uid;
    if (!still) break;
    // An overlay that is off while the row is still listed ends the wait too. How the loop ended
    // does not settle the outcome; IsCompleted does, below.
    if (now->blockPanel && !now->blockPanel->activeSelf()) break;
    if (Clock::now() > until) {
      print("No answer to the claim of " + claim + " within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  panel = ShownPanel();
  if (panel == nullptr) co_return;
  const bool claimed = AchievementManager::Instance().IsCompleted(claim);
  print(claimed ? "Achievement " + claim + " claimed" : "Achievement " + claim + " refused by the world");
  // Two more frames go by before the rows, the badge and the trophies are read, and the panel is
  // looked up again after them.
  co_await lv::engine::DelayFrame(2);
  panel = ShownPanel();
  if (panel == nullptr) co_return;
  PrintPanel(print, *panel);
  print(std::string("Achievement badge: ") +
        (NotiPointController::Instance().HasNotificationNow(NotiCategory::achievement) ? "on" : "off"));
  print(TrophiesText());
}

namespace {
namespace event_page_script {

using Clock = std::chrono::steady_clock;

// Two decimals, so 0.5 gives "0.50". snprintf stays within the 16 bytes and would cut a longer
// number to 15 characters.
std::string Fill(float value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
  return text;
}

// The page's dynamic type picks the printout: a track with its bar and steps, a list with its
// rows, or just the section's name. Images and texts are tested before they are read, so a page
// without one prints a shorter line.
void PrintPage(const std::function<void(const std::string&)>& print, Event::BaseSectionEvent& page) {
  const std::string name = lv::EnumToString(page.GetSectionEventType());
  if (auto* track = dynamic_cast<Event::MilestoneEvent*>(&page)) {
    std::string line = "Event page " + name + ":";
    if (auto* pirate = dynamic_cast<FightPirateEvent*>(track)) {
      line += pirate->scheduleImageObject && pirate->scheduleImageObject->activeSelf() ? " outside the fighting hours,"
                                                                                       : " fighting hours,";
      if (pirate->successImageObject && pirate->successImageObject->activeSelf()) line += " success,";
    }
    if (track->milestoneRewardFillImage) line += " bar " + Fill(track->milestoneRewardFillImage->fillAmount());
    if (track->milestoneRewardProgressText) line += " \"" + track->milestoneRewardProgressText->text() + "\"";
    print(line);
    const SubEventAchievementRewardPanel& board = track->achievementRewardModule;
    if (board.achievementData.empty()) print("No steps");
    // Step data and cells are paired by index up to the shorter list. A missing cell is skipped
    // but keeps its number, so the printed step N is the N that "claim" takes.
    for (std::size_t i = 0; i < board.achievementData.size() && i < board.rewardItems.size(); ++i) {
      const RewardLoginItem* cell = board.rewardItems[i].Get();
      if (cell == nullptr) continue;
      const std::string label = cell->textScroll.textUI ? cell->textScroll.textUI->text() : std::string();
      print("Step " + std::to_string(i + 1) + " " + board.achievementData[i].questId + " \"" + label + "\" " +
            StateText(cell->ClaimStatus()));
    }
    return;
  }
  if (auto* list = dynamic_cast<Event::ProgressEvent*>(&page)) {
    print("Event page " + name + ": " + std::to_string(list->Rows().size()) + " rows" +
          (page.GetimeRemain().empty() ? std::string() : ", " + page.GetimeRemain() + " left"));
    // Rows are numbered from 1 in the order that Tap indexes, so a printed number can be given to
    // "claim" as it is.
    int index = 0;
    for (Event::EventQuestItem* row : list->Rows()) {
      std::string amounts;
      for (const auto& entry : row->ProgressEntries()) amounts += " " + std::to_string(entry.have) + "/" + std::to_string(entry.target);
      const std::string period = row->descriptionText ? row->descriptionText->text() : std::string();
      print("Row " + std::to_string(++index) + " \"" + (row->titleText ? row->titleText->text() : std::string()) + "\"" +
            (period.empty() ? std::string() : " (" + period + ")") + amounts + " " + StateText(row->ClaimState()));
    }
    return;
  }
  print("Event page " + name);
}

// Takes an index from 0 and passes on whether the button took the click. False also covers an
// index out of range, a missing cell or button, and a page of neither kind.
bool Tap(Event::BaseSectionEvent& page, int index) {
  if (auto* track = dynamic_cast<Event::MilestoneEvent*>(&page)) {
    const SubEventAchievementRewardPanel& board = track->achievementRewardModule;
    if (index < 0 || static_cast<std::size_t>(index) >= board.rewardItems.size()) return false;
    RewardLoginItem* cell = board.rewardItems[static_cast<std::size_t>(index)].Get();
    return cell != nullptr && cell->itemButton && cell->itemButton->Click();
  }
  if (auto* list = dynamic_cast<Event::ProgressEvent*>(&page)) {
    const std::vector<Event::EventQuestItem*> rows = list->Rows();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return false;
    return rows[static_cast<std::size_t>(index)]->claimButton && rows[static_cast<std::size_t>(index)]->claimButton->Click();
  }
  return false;
}

}  // namespace event_page_script
}  // namespace

lv::engine::Task<void> UseEventPage(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                    std::chrono::seconds limit) {
  using namespace event_page_script;
  const auto until = Clock::now() + limit;
  std::optional<SectionEventType> section;
  if (words.size() >= 2) {
    section = lv::TryParseEnum<SectionEventType>(words[1]);
    if (!section) {
      // A number is tried only when the word is no member name, and the cast does not check that a
      // member has that value.
      if (const std::optional<std::int32_t> number = lv::TryParseInt32(words[1])) section = static_cast<SectionEventType>(*number);
    }
  }
  std::optional<std::int32_t> claim;
  if (words.size() == 4 && words[2] == "claim") claim = lv::TryParseInt32(words[3]);
  // Three words never pass, since claim is read only from exactly four. "eventpage 48 claim 0"
  // ends here as well, because cells count from 1.
  if (!section || (words.size() > 2 && (!claim || *claim < 1))) {
    print("eventpage SECTION [claim N]");
    co_return;
  }
  co_await AchievementManager::Event().Initialize();
  co_await AchievementManager::Server().Initialize();
  co_await AchievementManager::Server().RefeshData();
  const std::string factory = Event::EventPageTemplates::SectionEventFactoryName(*section);
  if (!lv::engine::PrefabRegistry::Contains(factory)) {
    print("No page template " + factory);
    co_return;
  }
  lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(factory);
  Event::BaseSectionEvent* made = root != nullptr ? root->GetComponent<Event::BaseSectionEvent>() : nullptr;
  if (made == nullptr) {
    print("The page " + factory + " did not build");
    // The instance exists although it has no page component, so it has to be destroyed before
    // leaving.
    if (root != nullptr) lv::engine::Object::Destroy(root);
    co_return;
  }
  // These references can tell after a wait whether the objects still exist, which the raw pointers
  // made and root cannot.
  lv::engine::Ref<Event::BaseSectionEvent> page(made);
  lv::engine::Ref<lv::engine::GameObject> object(root);
  // The counter is shared with the callback handed to the page, so the callback still has a valid
  // counter if it runs after this action has ended.
  auto refreshed = std::make_shared<int>(0);
  std::function<void()> refresh = [refreshed] { ++*refreshed; };
  std::optional<EventData> row = GameDatabase::Instance().EventDataContainer().GetEventData(*section);
  co_await made->SetData(*section, std::move(row), std::move(refresh), lv::engine::Ref<ItemDisplayPanel>());
  if (page.Get() != nullptr) co_await page->ShowEvent();
  if (page.Get() == nullptr) co_return;
  PrintPage(print, *page);
  if (claim) {
    if (!Tap(*page, *claim - 1)) {
      print("Nothing to claim at " + std::to_string(*claim));
    } else {
      const int* count = refreshed.get();
      // The claim's answer, its reward popup closed; a refusal refreshes nothing.
      while (Clock::now() < until && *count == 0) {
        if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
        co_await lv::engine::NextFrame();
        // A list page stops waiting once no overlay is shown, tested after a frame has passed. On
        // a track only the callback or the deadline ends the loop, so a refusal there uses up the
        // rest of the limit.
        if (!NavigatorState::IsAlphaOverlayShown() && dynamic_cast<Event::ProgressEvent*>(page.Get()) != nullptr) break;
      }
      // Thirty more frames close popups that come up late, before the page is read again.
      for (int i = 0; i < 30; ++i) {
        if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
        co_await lv::engine::NextFrame();
      }
      if (page.Get() == nullptr) co_return;
      // For a list the wait may have ended on the overlay alone, which does not tell the outcome;
      // the rows printed next show it by their claim states.
      if (dynamic_cast<Event::ProgressEvent*>(page.Get()) != nullptr) {
        print("The claim ended");
      } else {
        print(*count > 0 ? "Claimed; the event badges refreshed" : "The claim was refused");
      }
      PrintPage(print, *page);
    }
  }
  if (lv::engine::GameObject* shown = object.Get()) lv::engine::Object::Destroy(shown);
}

}  // namespace Lumaville
