#pragma once
// QuestPanel: the quest screen (node Quest). Opened with a quest uid (the HUD tracker's row) it
// shows the quest module: a tab per quest type of the running quests, the selected type's rows
// (title, log, the icon at the hand-in NPC), those ready to hand in first; the focused quest's type
// is selected. A running quest's row asks before cancelling it; the world's answer removes the row.
// Opened without a parameter it shows the achievement module: a tab per achievement type of the
// player's active achievements (AchievementModulePanel), each row with its amounts and, once
// reached, a claim that the world decides; a claimed row leaves and the series' next step follows.
// A tab's red dot asks the manager of the module shown. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "quest/ui/achievement_module_panel.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class NotiPoint;
class DialogManager;
class NpcDialogController;
class QuestManager;
class QuestMasterData;
enum class QuestStatus : std::int32_t;
namespace LeftCategory {
class CategoryButtonsModule;
}
namespace Store {
class ShowCurrency;
}

class QuestPanel : public NavigationNode {
 public:
  // One row of the selected tab.
  struct Row {
    std::uint32_t uid = 0;
    std::string title;
    std::string log;
    std::string icon;  // "icon_Quest_<status>" at the hand-in NPC
    QuestStatus status{};
    lv::engine::GameObject* object = nullptr;
  };

  lv::engine::Ref<lv::engine::ui::Button> switchButton;
  lv::engine::Ref<lv::engine::ui::Text> switchLabel;
  lv::engine::Ref<lv::engine::GameObject> emptyLabel;
  lv::engine::Ref<lv::engine::GameObject> blockPanel;
  // Shown while the player's data is read again before the panel's first achievement list.
  lv::engine::Ref<lv::engine::GameObject> loadingLabel;
  lv::engine::Ref<lv::engine::Transform> tabs;
  lv::engine::Ref<lv::engine::Transform> content;
  // The left column of tabs (a parent tab per achievement category, a sub tab per type; a normal
  // tab per quest type), the moon bar and the switch button's red dot.
  lv::engine::Ref<LeftCategory::CategoryButtonsModule> categoryModule;
  lv::engine::Ref<Store::ShowCurrency> currencyUi;
  lv::engine::Ref<NotiPoint> notiCate;

  bool IsQuestMode = false;
  bool IsCancelingPopup = false;
  bool IsPanelActive = false;
  std::uint32_t focusQuestIdWhenOpen = 0;
  std::uint32_t SelectedCategory = 0;

  void WhenOpen() override;
  void WhenClose() override;

  // Flips to the other module and builds it (started, not awaited): the first achievement list of
  // a panel waits for RefreshData.
  void SwitchPanel();
  // The player's record, the club's and the couple's read again once per panel before its first
  // achievement list, the loading label shown meanwhile; nothing in quest mode. Failures are logged.
  static lv::engine::Task<void> RefreshData(lv::engine::Ref<QuestPanel> self);
  bool IsRefreshAchievementData() const { return isRefreshAchievementData_; }
  // The tabs of the running quests' types and the selected one's rows.
  void CreateCategoryAndItems();
  // The rows of a type: the quest's panel status highest first, equal ones in the manager's order.
  int SelectType(std::uint32_t type);
  // An achievement row's claim: through the world; on success the list is loaded and built again.
  void ClaimRewardAchievement(std::uint32_t uid);
  // A row's button: the cancel confirmation of a quest not ready to hand in; a quest ready to hand
  // in closes the screen and opens its hand-in NPC's conversation on it.
  void OnClickAcceptOrCancel(std::uint32_t uid);
  void AskConfirmCancelQuest(std::uint32_t uid);
  // The conversation about the quest with the NPC that takes it in (node NpcDialog, additive).
  static void ProcessOpenQuestDialogue(const std::shared_ptr<QuestMasterData>& master, DialogManager& dialogs);
  // The controller of the last conversation opened from the screen (none before one).
  static NpcDialogController* QuestDialogController();
  // The quest ran out while the screen is shown: a cancel confirmation on screen goes, the world
  // cancels the quest and the module shown is built again before `notice` runs.
  static void ExpireQuestOnPanel(std::uint32_t uid, std::function<void()> notice);
  // The panel opened last while it is shown (IsPanelActive), else none.
  static QuestPanel* ActivePanel();
  // The module shown, loaded and built again in place.
  void RecreateInstance();
  // The wallet drawn again on the bar without its change effect.
  void OnUpdateCurrency();

  const std::vector<Row>& Rows() const { return rows_; }
  const std::vector<std::uint32_t>& TabTypes() const { return tabTypes_; }
  // The red dot of each tab (in TabTypes' order).
  const std::vector<bool>& TabDots() const { return tabDots_; }
  // The achievement module's rows of the selected tab.
  const std::vector<AchievementRow>& AchievementRows() const { return achievementRows_; }
  AchievementModulePanel& AchievementModule() { return achievementModule_; }
  // The row the panel was opened on (its index; -1 for none).
  int FocusIndex() const { return focusIndex_; }

  // The screen's objects, showing the quests of `quests`.
  static lv::engine::GameObject* BuildTemplate(QuestManager& quests);
  // The screen's template (composition root), its panels handed the quest manager.
  static void RegisterTemplate(QuestManager& quests);

 private:
  QuestManager* quests_ = nullptr;
  static lv::engine::Task<void> CancelQuestViaPanel(lv::engine::Ref<QuestPanel> self, std::uint32_t uid,
                                                    std::function<void()> itemRemovingProcess);
  static lv::engine::Task<void> SwitchPanelAsync(lv::engine::Ref<QuestPanel> self);
  // The title and the switch's label for the module shown.
  void ShowSwitchLabel();
  // The module shown: its labels, the switch's dot, its tabs and rows.
  void BuildShownModule();
  void ClearRows();
  // The tabs of the column for the types; selects `selected` (its rows built through the tab).
  void BuildTabs(const std::vector<std::uint32_t>& types, std::uint32_t selected);

  int SelectAchievementType(std::uint32_t type);

  std::vector<Row> rows_;
  std::vector<AchievementRow> achievementRows_;
  std::vector<lv::engine::GameObject*> achievementObjects_;
  std::vector<std::uint32_t> tabTypes_;
  std::vector<bool> tabDots_;
  AchievementModulePanel achievementModule_;
  int focusIndex_ = -1;
  int selections_ = 0;
  bool isRefreshAchievementData_ = false;
  // Counts the opens and closes: a switch that resumes in another one stops.
  int openings_ = 0;
};

}  // namespace Lumaville
