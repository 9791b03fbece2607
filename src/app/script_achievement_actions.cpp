/*
 * Drives the achievement screen from a script line and prints what it shows. UseAchievements opens
 * the quest screen if needed, waits until it is active and out of quest mode, selects a tab, and
 * then either prints the list or claims one achievement and follows the claim to its end. One
 * deadline, set at the start, covers both waits. Since the screen can close between frames, the
 * panel is looked up again after a wait.
 */
#include "app/script_achievement_actions.hpp"

#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/ui/quest_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// Null when there is no navigator, nothing is open, another node is current or the node's object
// is not a QuestPanel. The stack is tested for being empty before the current node is read.
QuestPanel* ShownPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::Quest) return nullptr;
  return dynamic_cast<QuestPanel*>(navigator->Record(Node::Quest).nodeObject);
}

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

// A star marks a tab whose dot is on, as in "Achievement tabs: A*, B (shown)". The bound check
// lets the dot list be shorter than the tab list.
void PrintPanel(const std::function<void(const std::string&)>& print, QuestPanel& panel) {
  std::string tabs = "Achievement tabs:";
  for (std::size_t i = 0; i < panel.TabTypes().size(); ++i) {
    tabs += (i == 0 ? " " : ", ") + AchievementModulePanel::GetCategoryTextKeyByType(panel.TabTypes()[i]);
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
  const auto until = Clock::now() + limit;
  std::optional<std::int32_t> tab;
  std::string claim;
  // Reads pairs after the first word: in "x tab 2 claim a" the pairs start at 1 and 3. A last word
  // without a partner and unknown keys are ignored, and a tab that is not a number counts as none
  // given.
  for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
    if (words[i] == "tab") tab = lv::TryParseInt32(words[i + 1]);
    if (words[i] == "claim") claim = words[i + 1];
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ShownPanel() == nullptr) navigator->GoTo(Node::Quest);
  while (ShownPanel() == nullptr || ShownPanel()->IsQuestMode || !ShownPanel()->IsPanelActive) {
    if (Clock::now() > until) {
      print("No achievement screen within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  QuestPanel* panel = ShownPanel();
  if (tab) {
    // Tabs count from 1, so tab 2 is TabTypes()[1]. Testing for less than 1 first keeps a negative
    // number from becoming a huge index in the cast.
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
  const std::shared_ptr<AchievementMasterData> master = AchievementManager::Instance().GetData(claim);
  if (!master) {
    print("No achievement " + claim);
    co_return;
  }
  const std::uint32_t uid = master->id;
  // The row's own tab, as a player would open it.
  if (!tab && panel->SelectedCategory != master->type) panel->SelectType(master->type);
  bool listed = false;
  // An explicit tab is kept even if the achievement belongs to another one; the claim goes on only
  // if its row is listed.
  for (const AchievementRow& row : panel->AchievementRows()) listed = listed || row.uid == uid;
  if (!listed) {
    print("Achievement " + claim + " is not listed (claimed, or its previous step is not)");
    co_return;
  }
  panel->ClaimRewardAchievement(uid);
  // The claim is decided when the row has left the list or the overlay is off again.
  while (true) {
    // A screen closed during the claim ends the action without a printed line, as the claim can no
    // longer be followed here.
    QuestPanel* now = ShownPanel();
    if (now == nullptr) co_return;
    bool still = false;
    for (const AchievementRow& row : now->AchievementRows()) still = still || row.uid == uid;
    if (!still) break;
    if (now->blockPanel && !now->blockPanel->activeSelf()) break;
    if (Clock::now() > until) {
      print("No answer to the claim of " + claim + " within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  panel = ShownPanel();
  if (panel == nullptr) co_return;
  // The loop only tells that the claim is over; whether it succeeded is read from the manager.
  const bool claimed = AchievementManager::Instance().IsCompleted(claim);
  print(claimed ? "Achievement " + claim + " claimed" : "Achievement " + claim + " refused by the world");
  co_await lv::engine::DelayFrame(2);
  panel = ShownPanel();
  if (panel == nullptr) co_return;
  PrintPanel(print, *panel);
  print(std::string("Achievement badge: ") +
        (NotiPointController::Instance().HasNotificationNow(NotiCategory::achievement) ? "on" : "off"));
  print(TrophiesText());
}

}  // namespace Lumaville
