/*
 * Runs the full quest screen, which shows either the running quests or the achievements as a
 * column of tabs beside a scrolling list of rows. Opening goes through the same switch as a tap:
 * the mode flips, achievement data is refreshed if needed, the tabs are built, and choosing a tab
 * builds its rows. A claim or a cancelled quest rebuilds the tabs and rows from the managers
 * instead of editing the rows in place. Work that waits holds a Ref to the panel and tests it
 * afterwards, because the screen can close in the meantime. The widgets are made in code by the
 * template builder, which the prefab registry calls.
 */
#include "quest/ui/quest_panel.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/format.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "dialog/npc_dialog_controller.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/core/quest_types.hpp"
#include "quest/quest_manager.hpp"
#include "quest/quest_town.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "store/show_currency.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/category_toggle_template.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using LeftCategory::eLeftCategoryType;

namespace {

// A record read before the first achievement list: a failure is logged and the list is shown from
// what the player holds.
template <class T>
lv::engine::Task<void> RefreshLoggingFailure(lv::engine::Task<T> refresh, std::string what) {
  // The task and the label are taken by value, so the coroutine's own frame holds them across the
  // wait. The await has to be inside the try, since a failed task throws there. Only exceptions
  // derived from std::exception are swallowed; others go on to the caller.
  try {
    // A task of void has no result to bind to a variable, so the two cases need separate code; the
    // constexpr branch keeps the other one from being compiled for that type.
    if constexpr (std::is_void_v<T>) {
      co_await std::move(refresh);
    } else {
      const T ignored = co_await std::move(refresh);
      static_cast<void>(ignored);
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The quest screen's " + what + " refresh failed: " + e.what());
  }
}


// The RectTransform is added before parenting, and false keeps the local values instead of the
// world position. Callers fetch this RectTransform again with GetComponent, so it must be there
// from the start.
GameObject* MakeQuestPanelObject(const std::string& name, lv::engine::Transform* parent) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  return go;
}

// The list's rows on the 1920 x 1080 canvas: the width of the list, each row's height and its
// button at the right.
constexpr float kListLeft = 400;
constexpr float kListTop = 150;
// 1920 - 400 - 40 = 1480: the list runs from its left edge to 40 units short of the canvas's right
// edge. The text, bar and reward positions of a row are derived from this width.
constexpr float kRowWidth = 1920 - kListLeft - 40;
constexpr float kRowHeight = 140;
constexpr float kRowButtonWidth = 240;

// A row of the list under `content`, a plate its width, the list's layout standing it under the
// one before.
GameObject* MakeListRow(const std::string& name, lv::engine::Transform* content) {
  GameObject* row = GameObject::Create(name, content);
  // The list's layout group does not size its children, so the size set here is the one the row
  // keeps and the one the scroll height is summed from.
  row->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({kRowWidth, kRowHeight});
  auto* plate = row->AddComponent<lv::engine::ui::Image>();
  plate->SetSprite("");
  plate->SetColor({0.3f, 0.35f, 0.45f, 0.6f});
  return row;
}

// The position is an offset from the row's top left corner with y pointing up, so a text further
// down has a more negative y: titles use -14 and the line below them -66.
void RowText(const std::string& name, const std::string& shown, GameObject* row, lv::engine::Vector2 at,
             lv::engine::Vector2 size, float fontSize) {
  lv::engine::ui::Text* text = setting_page::MakeText(name, row->transform());
  text->SetText(shown);
  text->SetFontSize(fontSize);
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  setting_page::Place(text->rectTransform(), {0, 1}, at, size);
}

// An achievement's progress: a dark track filled by the share done, the amounts over it.
constexpr lv::engine::Vector2 kProgressBarSize{240, 44};
constexpr lv::engine::Color kProgressTrackColor{0.1f, 0.1f, 0.14f, 1};
constexpr lv::engine::Color kProgressFillColor{0.25f, 0.55f, 0.3f, 1};

// The position is given from the row's left edge at half its height. The bar takes its length from
// the row's progress share, while the text over it prints the raw amounts, so the two come from
// separate fields.
void AddProgressBar(GameObject* row, lv::engine::Vector2 left, const AchievementRow& shown) {
  GameObject* track = MakeQuestPanelObject("Progress", row->transform());
  setting_page::Place(track->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, left, kProgressBarSize);
  auto* trackImage = track->AddComponent<lv::engine::ui::Image>();
  trackImage->SetSprite("");
  trackImage->SetColor(kProgressTrackColor);
  trackImage->SetRaycastTarget(false);
  GameObject* fill = MakeQuestPanelObject("Fill", track->transform());
  // Inset by 3 on each side, so a rim of the dark track stays visible around a full bar.
  setting_page::Fill(fill->GetComponent<lv::engine::RectTransform>(), 3);
  auto* fillImage = fill->AddComponent<lv::engine::ui::Image>();
  fillImage->SetSprite("");
  fillImage->SetType(lv::engine::ui::Image::Type::Filled);
  fillImage->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  // A share outside 0 to 1 is cut to the range: 1.2 fills the bar completely and -0.1 leaves it
  // empty. The amounts below are not cut, so they can read more than the target.
  fillImage->SetFillAmount(std::clamp(shown.progress, 0.0f, 1.0f));
  fillImage->SetColor(kProgressFillColor);
  fillImage->SetRaycastTarget(false);
  lv::engine::ui::Text* amounts = setting_page::MakeText("Amount", track->transform());
  amounts->SetText(lv::Format("{0:n0}/{1:n0}", shown.have, shown.target));
  amounts->SetFontSize(26);
  amounts->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Fill(amounts->rectTransform());
}

// An achievement's rewards: each one's icon with its amount under it, standing from the right.
constexpr lv::engine::Vector2 kRewardCellSize{110, 124};
constexpr float kRewardSpacing = 8;

// The strip's right end is given as a distance from the row's left edge, like the other columns.
// The cells are aligned to that end, so a single reward stands next to the claim button and the
// free room is on the left.
void AddRewards(GameObject* row, lv::engine::Vector2 right, lv::engine::Vector2 size,
                const std::vector<BaseReward>& rewards) {
  GameObject* strip = MakeQuestPanelObject("Rewards", row->transform());
  // The strip is anchored at the row's right edge, so the distance from the left is turned into
  // one from the right: 1200 - 1480 = -280, which leaves room for the 240 wide button and 40 of
  // margin.
  setting_page::Place(strip->GetComponent<lv::engine::RectTransform>(), {1, 0.5f}, {right.x - kRowWidth, right.y},
                      size);
  auto* layout = strip->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  layout->SetChildAlignment(lv::engine::ui::TextAnchor::MiddleRight);
  layout->SetSpacing(kRewardSpacing);
  // With control and expansion off, the layout only positions the cells. Each keeps
  // kRewardCellSize, on which the strip's width was reckoned; expansion would spread them over the
  // strip.
  layout->SetChildControlWidth(false);
  layout->SetChildControlHeight(false);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    GameObject* cell = MakeQuestPanelObject("Reward" + std::to_string(i + 1), strip->transform());
    cell->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(kRewardCellSize);
    auto* item = cell->AddComponent<MiniRewardItem>();
    GameObject* icon = MakeQuestPanelObject("Icon", cell->transform());
    setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, 0}, {84, 84});
    item->iconImage = icon->AddComponent<lv::engine::ui::Image>();
    item->iconImage->SetPreserveAspect(true);
    item->valueText = setting_page::MakeText("Value", cell->transform());
    setting_page::Place(item->valueText->rectTransform(), {0.5f, 0}, {0, 0}, {kRewardCellSize.x, 36});
    item->valueText->SetFontSize(22);
    item->valueText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    // The item gets its icon and amount widgets by assignment, so this call stays after both of
    // them.
    item->Initialize(rewards[i]);
  }
}

// Shared by the quest and the achievement rows. The text and reward columns leave kRowButtonWidth
// + 40 free at the right for it, so a change of the width or the offset here has to be matched
// there.
void PlaceRowButton(lv::engine::ui::Button* button) {
  setting_page::Place(button->GetComponent<lv::engine::RectTransform>(), {1, 0.5f}, {-20, 0}, {kRowButtonWidth, 84});
}

// The quest type's text key ("main", "general", ...); "" for a number that is no type.
std::string QuestTypeTextOf(std::uint32_t type) {
  // Types count from 1 and the table from 0: type 1 reads texts[0]. The lower bound also keeps
  // type 0 from wrapping around to a huge index in the unsigned subtraction.
  return type >= 1 && type <= QuestType::texts.size() ? std::string(QuestType::texts[type - 1]) : std::string();
}

// The uid a node parameter names: a number or its text; 0 for anything else.
std::uint32_t UidOf(const std::any& parameter) {
  // The pointer form of any_cast gives null on another type instead of throwing, and it matches
  // the exact type only. A parameter passed as a char pointer or a 64 bit number therefore ends in
  // the final 0.
  if (const auto* uid = std::any_cast<std::uint32_t>(&parameter)) return *uid;
  // A negative number would turn into a large uid when cast, so anything below 1 becomes 0, the
  // value for no quest.
  if (const auto* number = std::any_cast<int>(&parameter)) return *number > 0 ? static_cast<std::uint32_t>(*number) : 0;
  if (const auto* text = std::any_cast<std::string>(&parameter)) {
    try {
      // stoul reads the leading digits and ignores the rest, so "12abc" gives 12. Text without a
      // leading number, or one too large for the type, throws and is turned into 0 below.
      const unsigned long value = std::stoul(*text);
      // unsigned long may be 64 bits wide. Without this bound "4294967297" would be cut down to
      // uid 1 and name another quest.
      return value <= 0xFFFFFFFFul ? static_cast<std::uint32_t>(value) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

// Prepares the state that lasts for one opening, then lets SwitchPanel build the first module. The
// switch has to come last, because it reads the focus, the category and the mode set before it.
void QuestPanel::WhenOpen() {
  // Counted on opening and on closing, so a wait begun in one opening can never match a later one:
  // begun at 1, it finds 2 after the close and 3 after the next opening.
  ++openings_;
  // Stays up until the first rows are built or the module turns out to have no tabs; both ends of
  // the build lower it.
  if (blockPanel) blockPanel->SetActive(true);
  if (categoryModule) categoryModule->SetDisplayMode(LeftCategory::eDisplayMember::ExtendOnlyOne);
  achievementModule_.InitializeModule(&AchievementManager::Instance());
  NavigationNode::WhenOpen();
  // Only a single parameter is read as a quest. With none, with several or with one that is no uid
  // the focus is 0 and the screen opens on the achievements.
  focusQuestIdWhenOpen = initParameters.size() == 1 ? UidOf(initParameters.front()) : 0;
  if (focusQuestIdWhenOpen != 0) {
    // Picks the quest's own tab for the first build. If the quest is unknown the category stays as
    // it was, and the quest module still opens because the focus is not 0.
    if (const auto master = quests_->GetData(focusQuestIdWhenOpen)) SelectedCategory = master->type;
  }
  if (currencyUi) {
    currencyUi->SetMode(Store::ShowCurrency::DisplayMode::Moon);
    // Pairs with the OnDestroy call in WhenClose: the bar object outlives a closing, so it has to
    // be set up again at each opening.
    currencyUi->Init(Store::TopupMode::Replace, nullptr);
    currencyUi->gameObject()->SetActive(true);
  }
  // Opened on a quest: the quest module; without one: the achievements (the switch flips it).
  IsQuestMode = focusQuestIdWhenOpen == 0;
  if (switchButton) {
    // The button lives on between openings. Without clearing it, the second opening would leave
    // two listeners, and one tap would flip the mode twice and end on the same module.
    switchButton->onClick.RemoveAllListeners();
    lv::engine::Ref<QuestPanel> self(this);
    switchButton->onClick.AddListener([self] {
      if (self) self->SwitchPanel();
    });
  }
  // For a focus of 12 the mode stands at false here, flips to true and shows the quests; for a
  // focus of 0 it goes from true to false and shows the achievements.
  SwitchPanel();
}

// The counter goes up first, so a refresh still on its way stops at its next check instead of
// building rows on a closed screen. It also leaves the loading label alone then, which is why the
// label is hidden here.
void QuestPanel::WhenClose() {
  ++openings_;
  IsPanelActive = false;
  if (loadingLabel) loadingLabel->SetActive(false);
  if (currencyUi) currencyUi->OnDestroy();  // lets go of the wallet
  ClearRows();
  NavigationNode::WhenClose();
}

void QuestPanel::SwitchPanel() { SwitchPanelAsync(lv::engine::Ref<QuestPanel>(this)).Forget(); }

// Loads what the achievement list is reckoned from, once: quest mode and an earlier completed
// refresh return at once. It takes a Ref instead of using a member's this, because the panel may
// be destroyed during a wait.
lv::engine::Task<void> QuestPanel::RefreshData(lv::engine::Ref<QuestPanel> self) {
  if (!self || self->IsQuestMode || self->isRefreshAchievementData_) co_return;
  if (self->loadingLabel) self->loadingLabel->SetActive(true);
  const int opening = self->openings_;
  // The three refreshes run one after the other. A failed one is logged by the wrapper and the
  // next still runs. The panel is not touched between them, so one check after the last is enough.
  co_await RefreshLoggingFailure(PlayerHub::RefreshPlayerInfo(true), std::string("player"));
  if (QuestTown::Clubs().PlayerClub().HasClub())
    co_await RefreshLoggingFailure(ClubManager::RefreshMyClub(), std::string("club"));
  if (PlayerData::Marry.IsMarried()) co_await RefreshLoggingFailure(MarriageManager::LoadCoupleRecord(), std::string("couple"));
  if (!self || self->openings_ != opening) co_return;
  // Set after logged failures too, so later switches show the list from the records at hand
  // without asking again. A refresh cut short by a close does not reach this line, so the next
  // opening starts it anew.
  self->isRefreshAchievementData_ = true;
  if (self->loadingLabel) self->loadingLabel->SetActive(false);
}

// Flips the mode at once and builds after the wait. The build reads the mode as it stands then,
// not as it was at the tap, so when two switches overlap, the one that finishes last still builds
// the module chosen last.
lv::engine::Task<void> QuestPanel::SwitchPanelAsync(lv::engine::Ref<QuestPanel> self) {
  if (!self) co_return;
  self->IsQuestMode = !self->IsQuestMode;
  // The switch says at once what it leads to, while the module's data is still on its way.
  self->ShowSwitchLabel();
  const int opening = self->openings_;
  co_await RefreshData(self);
  // Tested again although RefreshData made the same test, because its early return does not tell
  // the caller why it stopped.
  if (!self || self->openings_ != opening) co_return;
  self->BuildShownModule();
}

// The button names the module it leads to and the title names the one shown, so the two keys are
// always opposite.
void QuestPanel::ShowSwitchLabel() {
  if (switchLabel) switchLabel->SetText(LocalizationSystem::GetText(IsQuestMode ? "achievement" : "quest"));
  SetPopupTitleKey(IsQuestMode ? "quest" : "achievement");
}

void QuestPanel::BuildShownModule() {
  ShowSwitchLabel();
  // The switch button's dot tells of the module not shown, as it stands at each switch (a
  // subscription would outlive the screen's dot).
  if (notiCate) {
    notiCate->SetDataNotiPoint(IsQuestMode ? NotiCategory::achievement : NotiCategory::quest, false);
    notiCate->InitNoti();
  }
  CreateCategoryAndItems();
  // Set only once the tabs and rows stand. Until then ActivePanel does not find this screen, so an
  // expiring quest is not handled on a half built one.
  IsPanelActive = true;
}

// Rebuilds the module shown now: the flip here is undone by the one in SwitchPanel, so quest mode
// goes to false and back to true. Calling SwitchPanel alone would change the module.
void QuestPanel::RecreateInstance() {
  IsQuestMode = !IsQuestMode;
  SwitchPanel();
}

void QuestPanel::OnUpdateCurrency() {
  if (currencyUi) currencyUi->ShowLastestPlayerCurrency(false);
}

// Null when the screen is not on the stack, was closed, or is still loading its first module.
// Callers use the result at once and keep a Ref if they have to wait.
QuestPanel* QuestPanel::ActivePanel() {
  // The screen's node on the navigator's stack.
  for (NodeData* data : SceneNavigator::GetNodeStack()) {
    if (data == nullptr || data->node != Node::Quest) continue;
    auto* panel = dynamic_cast<QuestPanel*>(data->nodeObject);
    if (panel != nullptr && panel->IsPanelActive) return panel;
  }
  return nullptr;
}

NpcDialogController* QuestPanel::QuestDialogController() { return DialogManager::Instance().QuestDialogController(); }

// Makes one tab per type and turns the selected one on, which builds its rows through the tab's
// own callback. Achievement types stand under a parent category, quest types directly in the
// column. tabDots_ has to hold one entry per type in the same order.
void QuestPanel::BuildTabs(const std::vector<std::uint32_t>& types, std::uint32_t selected) {
  LeftCategory::CategoryButtonsModule* column = categoryModule.Get();
  const bool withParents = !IsQuestMode;
  lv::engine::Ref<QuestPanel> self(this);
  const auto select = [self](bool on, std::uint32_t id, eLeftCategoryType) {
    // The callback also comes for the tab being turned off; building rows for that one would
    // replace those of the tab just chosen.
    if (!on || !self) return;
    // Only marks that a callback came. The end of BuildTabs compares the count to learn whether
    // turning the tab on has already built the rows.
    ++self->selections_;
    self->SelectType(id);
  };
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::uint32_t type = types[i];
    if (column == nullptr) continue;
    LeftCategory::BaseLeftCategoryToggle* tab = nullptr;
    if (withParents) {
      const std::uint32_t parent = AchievementModulePanel::GetParentCategoryByType(type);
      LeftCategory::ParentLeftCategoryToggle* parentTab = nullptr;
      // Several types can share a parent, so its button is made when the first of them arrives and
      // found again for the others.
      if (!column->TryGetParent(parent, parentTab)) {
        column->AddParentCategoryButton(
            parent, LocalizationSystem::GetText(std::string(AchievementCategory::ToString(parent))), nullptr, false);
      }
      tab = column->AddSubCategoryButton(
          type, LocalizationSystem::GetText(AchievementModulePanel::GetCategoryTextKeyByType(type)), parent, select);
      if (tab != nullptr) {
        if (const auto tag = achievementModule_.CategoryTag(type)) {
          tab->SetTag(LocalizationSystem::GetText(tag->textKey), tag->tagColor, tag->labelColor);
        } else {
          tab->HideTag();
        }
      }
    } else {
      tab = column->AddCategoryButton(type, LocalizationSystem::GetText(QuestTypeTextOf(type)), select, false);
    }
    if (tab != nullptr) tab->SetNotiStatus(tabDots_[i]);
  }
  // Switching the chosen tab on builds its rows; without a column (or when the tab was on
  // already) they are built here.
  const int before = selections_;
  // Sub tabs and plain tabs are turned on by different calls, so the call has to match the kind of
  // button added above.
  if (column != nullptr) {
    if (withParents) {
      column->SetActiveSubToggle(selected);
    } else {
      column->SetActiveToggle(selected);
    }
  }
  // An unchanged count means that no callback built the rows. Without this the list would stay
  // empty and the block panel from the opening would stay up; with an unconditional call the rows
  // would be built twice.
  if (selections_ == before) SelectType(selected);
}

// Drops the rows of both modules, because a mode switch leaves those of the module shown before.
// The lists are emptied along with the objects, so no pointer to a destroyed row is kept.
void QuestPanel::ClearRows() {
  for (Row& row : rows_) {
    // A row has no object when it was built without a content holder, as the data is filled in
    // either way.
    if (row.object != nullptr) lv::engine::Object::Destroy(row.object);
  }
  rows_.clear();
  for (GameObject* object : achievementObjects_) {
    if (object != nullptr) lv::engine::Object::Destroy(object);
  }
  achievementObjects_.clear();
  achievementRows_.clear();
  focusIndex_ = -1;
}

// Rebuilds the whole module from the managers: the types present become tabs, and the last chosen
// type is kept if it is still among them. With types 1, 2 and 3, a kept choice of 2 stays, while a
// choice of 5 falls back to 1.
void QuestPanel::CreateCategoryAndItems() {
  ClearRows();
  tabTypes_.clear();
  tabDots_.clear();
  if (categoryModule) categoryModule->DestroyAll();
  std::uint32_t selected = 0;
  if (!IsQuestMode) {
    achievementModule_.LoadProgressList();
    tabTypes_ = achievementModule_.Types();
    // Filled in the same order as tabTypes_, since BuildTabs reads both with one index.
    for (std::uint32_t type : tabTypes_) tabDots_.push_back(AchievementManager::Instance().HasFinishable(type));
    const bool known =
        std::find(tabTypes_.begin(), tabTypes_.end(), achievementModule_.SelectedCategory) != tabTypes_.end();
    if (!tabTypes_.empty()) selected = known ? achievementModule_.SelectedCategory : tabTypes_.front();
  } else {
    std::vector<std::shared_ptr<QuestMasterData>> masters;
    std::vector<std::shared_ptr<QuestData>> datas;
    quests_->GetActiveQuestsProgress(masters, datas);
    // Puts the tabs in order of type and equal types side by side. Only masters is sorted, so
    // datas, which is not read here, must not be paired with it by index afterwards.
    std::stable_sort(masters.begin(), masters.end(), [](const auto& a, const auto& b) { return a->type < b->type; });
    for (const auto& master : masters) {
      // One tab per type: masters of types 1, 1 and 3 give the tabs 1 and 3. Skipping here also
      // keeps tabDots_ the same length as tabTypes_.
      if (std::find(tabTypes_.begin(), tabTypes_.end(), master->type) != tabTypes_.end()) continue;
      tabTypes_.push_back(master->type);
      tabDots_.push_back(quests_->HasFinishableByType(master->type));
    }
    const bool known = std::find(tabTypes_.begin(), tabTypes_.end(), SelectedCategory) != tabTypes_.end();
    if (!tabTypes_.empty()) selected = known ? SelectedCategory : tabTypes_.front();
  }
  // Without a tab no SelectType call follows, so the empty label and the block panel are set here
  // instead.
  if (tabTypes_.empty()) {
    if (emptyLabel) emptyLabel->SetActive(true);
    if (blockPanel) blockPanel->SetActive(false);
    return;
  }
  BuildTabs(tabTypes_, selected);
}

// Builds the rows of one tab in three steps: gather the data, sort it, then make the objects in
// that order, as the layout stacks them in the order of creation. Returns the number of rows. In
// achievement mode the call is passed on.
int QuestPanel::SelectType(std::uint32_t type) {
  if (!IsQuestMode) return SelectAchievementType(type);
  if (blockPanel) blockPanel->SetActive(true);
  ClearRows();
  SelectedCategory = type;
  QuestManager& quests = *quests_;
  std::vector<std::shared_ptr<QuestMasterData>> masters;
  std::vector<std::shared_ptr<QuestData>> datas;
  if (IsQuestMode) quests.GetActiveQuestsProgress(masters, datas);
  for (const auto& master : masters) {
    if (master->type != type) continue;
    Row row;
    // The number identifies the row for taps, focus and cancelling, while questId is the key for
    // the title and the log.
    row.uid = master->id;
    row.title = LocalizationSystem::GetQuestTitle(master->questId);
    row.log = quests.GetQuestLogDescByHoldingKey(master->questId, master->id);
    // Asked for the NPC that ends the quest, the same one ProcessOpenQuestDialogue goes to, so a
    // row marked Completed offers the hand-in where it can be made.
    row.status = quests.GetQuestStatusIcon(master->npcTalkEnd, master);
    // A status named "Completed" gives "icon_Quest_Completed". The pattern is shared with the
    // tracker's rows, so both need the same set of sprites.
    row.icon = lv::Format(QuestFloatItem::IconNameFormat, std::string(QuestStatusName(row.status)));
    rows_.push_back(std::move(row));
  }
  // Ready to hand in first; rows of one status keep the manager's order.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const Row& a, const Row& b) { return static_cast<int>(a.status) > static_cast<int>(b.status); });
  if (focusQuestIdWhenOpen != 0) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].uid == focusQuestIdWhenOpen) focusIndex_ = static_cast<int>(i);
    }
    // The focus counts for the first build only. Left set, it would mark the quest again at each
    // later choice of its tab. When the quest is not in this tab, focusIndex_ stays at the -1 set
    // by ClearRows.
    focusQuestIdWhenOpen = 0;
  }
  if (content) {
    lv::engine::Ref<QuestPanel> self(this);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      Row& row = rows_[i];
      GameObject* object = MakeListRow("Quest" + std::to_string(row.uid), content.Get());
      GameObject* icon = GameObject::Create("Icon", object->transform());
      icon->AddComponent<lv::engine::RectTransform>();
      icon->AddComponent<lv::engine::ui::Image>()->SetSprite(row.icon);
      setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {20, 0}, {96, 96});
      // 1480 - 136 - 240 - 40 = 1064: the text starts right of the icon and ends at 1200, before
      // the button.
      RowText("Title", row.title, object, {136, -14}, {kRowWidth - 136 - kRowButtonWidth - 40, 50}, 30);
      RowText("Log", row.log, object, {136, -66}, {kRowWidth - 136 - kRowButtonWidth - 40, 60}, 22);
      // A completed quest is handed in at its NPC; any other is cancelled from here.
      lv::engine::ui::Button* button = setting_page::MakeLabelledButton(
          "Button", row.status == QuestStatus::Completed ? "quest_hand_in" : "quest_cancel_button", object->transform(),
          26);
      PlaceRowButton(button);
      // The listener keeps the uid, not a reference to the row, because rows_ is emptied and
      // filled again at each rebuild.
      const std::uint32_t uid = row.uid;
      button->onClick.AddListener([self, uid] {
        if (self) self->OnClickAcceptOrCancel(uid);
      });
      row.object = object;
    }
  }
  const int count = static_cast<int>(rows_.size());
  if (emptyLabel) emptyLabel->SetActive(count < 1);
  if (blockPanel) blockPanel->SetActive(false);
  return count;
}

// The achievements' counterpart of SelectType. The module filters the type's list and keeps its
// own selected category, which is what CreateCategoryAndItems looks at when it picks the tab
// again.
int QuestPanel::SelectAchievementType(std::uint32_t type) {
  if (blockPanel) blockPanel->SetActive(true);
  ClearRows();
  achievementRows_ = achievementModule_.GetFilteredDataListByType(type);
  // Read back from the module after filtering, so the panel's value follows the module's and not
  // the argument.
  SelectedCategory = achievementModule_.SelectedCategory;
  if (content) {
    lv::engine::Ref<QuestPanel> self(this);
    for (const AchievementRow& row : achievementRows_) {
      GameObject* object = MakeListRow("Achievement" + std::to_string(row.uid), content.Get());
      // From the left: the name over the description, the progress bar, the rewards' icons and
      // the claim button at the right end.
      constexpr float kRewardsRight = kRowWidth - kRowButtonWidth - 40;
      // 3 * 110 + 2 * 8 = 346: room for three cells and the gaps between them.
      constexpr float kRewardsWidth = 3 * kRewardCellSize.x + 2 * kRewardSpacing;
      // The columns are reckoned from the right: the rewards end at 1200 and start at 854, a gap
      // of 30 and the bar's 240 put its left edge at 584, and the text gets 584 - 48 = 536. A
      // wider bar or reward cell thus takes its room from the text.
      constexpr float kBarLeft = kRewardsRight - kRewardsWidth - 30 - kProgressBarSize.x;
      constexpr float kTextWidth = kBarLeft - 24 - 24;
      RowText("Title", row.title, object, {24, -14}, {kTextWidth, 50}, 30);
      RowText("Description", row.description, object, {24, -66}, {kTextWidth, 60}, 22);
      AddProgressBar(object, {kBarLeft, 0}, row);
      AddRewards(object, {kRewardsRight, 0}, {kRewardsWidth, kRewardCellSize.y}, row.rewards);
      // The claim is offered once the target is reached; a claimed row says so.
      lv::engine::ui::Button* button = setting_page::MakeLabelledButton(
          "Claim", row.state == eRewardClaimState::alreadyClaimed ? "achievement_claimed" : "achievement_claim",
          object->transform(), 26);
      PlaceRowButton(button);
      // Rows short of the target and claimed ones stay in the list with a button that cannot be
      // pressed.
      button->SetInteractable(row.state == eRewardClaimState::canClaim);
      const std::uint32_t uid = row.uid;
      button->onClick.AddListener([self, uid] {
        if (self) self->ClaimRewardAchievement(uid);
      });
      achievementObjects_.push_back(object);
      achievementModule_.SetCurrentAchievementDataId(row.uid);
    }
  }
  const int count = static_cast<int>(achievementRows_.size());
  if (emptyLabel) emptyLabel->SetActive(count < 1);
  if (blockPanel) blockPanel->SetActive(false);
  return count;
}

// Asks the manager to mark the achievement as rewarded and leaves the rows alone until the answer
// comes. An unknown uid or a row that cannot be claimed is ignored, whatever the button allowed.
void QuestPanel::ClaimRewardAchievement(std::uint32_t uid) {
  const auto row = std::find_if(achievementRows_.begin(), achievementRows_.end(),
                                [uid](const AchievementRow& r) { return r.uid == uid; });
  if (row == achievementRows_.end() || row->state != eRewardClaimState::canClaim) return;
  // Raised for the length of the request. A failure lowers it in the callback; after a success the
  // rebuild does.
  if (blockPanel) blockPanel->SetActive(true);
  lv::engine::Ref<QuestPanel> self(this);
  AchievementManager::Instance().RequestSetStatus(uid, QuestStatus::Rewarded, [self, uid](bool success) {
    QuestPanel* panel = self.Get();
    if (panel == nullptr) return;
    if (!success) {
      if (panel->blockPanel) panel->blockPanel->SetActive(false);
      return;
    }
    panel->achievementModule_.TryRemoveData(uid);
    // The tabs are rebuilt along with the rows, because the claim can change the dot of its tab.
    // If the player has switched to the quests meanwhile, their list is left as it is.
    if (!panel->IsQuestMode) panel->CreateCategoryAndItems();
  });
}

// The row's status as last built decides between handing in and cancelling, matching the label on
// its button.
void QuestPanel::OnClickAcceptOrCancel(std::uint32_t uid) {
  const auto row = std::find_if(rows_.begin(), rows_.end(), [uid](const Row& r) { return r.uid == uid; });
  if (row == rows_.end()) return;
  if (row->status == QuestStatus::Completed) {
    // Handed in at its NPC: the panel makes way for the conversation there.
    std::shared_ptr<QuestMasterData> master = quests_->GetData(uid);
    // The quest and the dialog manager are fetched before Back, which closes this screen. The
    // hand-in after it works from these two and the town's services and reads nothing of the
    // panel.
    DialogManager& dialogs = quests_->dialogManager();
    if (SceneNavigator* navigator = QuestTown::Navigator()) navigator->Back();
    ProcessOpenQuestDialogue(master, dialogs);
    return;
  }
  AskConfirmCancelQuest(uid);
}

// Opens the NPC's conversation for a completed quest. A missing quest, NPC or navigator ends it
// before a controller is made, so the dialog manager's current one is then left in place.
void QuestPanel::ProcessOpenQuestDialogue(const std::shared_ptr<QuestMasterData>& master, DialogManager& dialogs) {
  if (!master) return;
  std::shared_ptr<const NpcData> npc = QuestTown::Database().NpcDataContainer().GetNpcDataById(master->npcTalkEnd);
  if (!npc) {
    lv::engine::Debug::LogError("Quest " + master->questId + ": no NPC " + master->npcTalkEnd + " to hand it in");
    return;
  }
  SceneNavigator* navigator = QuestTown::Navigator();
  if (navigator == nullptr) return;
  // The previous conversation of the screen is over by now; a new controller takes this one.
  NpcDialogController* controller = &dialogs.NewQuestDialogController();
  // The controller is prepared before the navigation; the callback below runs once the dialog
  // screen exists and joins the two.
  controller->Init(npc, master->id);
  navigator->GoToNode(
      Node::NpcDialog,
      [npc, master, controller, dialogs = &dialogs](NavigationNode* node) {
        auto* panel = dynamic_cast<NpcDialog*>(node);
        // A later hand-in replaced the controller before this one's screen opened: nothing to show.
        if (panel == nullptr || dialogs->QuestDialogController() != controller) return;
        const DialogQuest quest{master->id, master->questId, master->npcTalkList};
        controller->ShowDialog(npc, panel, &quest, NpcDialogController::DialogueState::Sequence);
      },
      false, true);
}

void QuestPanel::AskConfirmCancelQuest(std::uint32_t uid) {
  // Tells ExpireQuestOnPanel that a confirmation is open and has to be closed first. It is cleared
  // by a refusal, by an expiry or when the cancel request returns.
  IsCancelingPopup = true;
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("quest_cancel_title");
  data.message = LocalizationSystem::GetText("quest_cancel_desc");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<QuestPanel> self(this);
  data.OnConfirm = [self, uid] {
    // Done before the panel is tested, so the popup goes away even when the panel behind it is
    // gone.
    NavigatorState::HideAlertPopup();
    if (!self) return;
    std::function<void()> removal = [self, uid] {
      QuestPanel* panel = self.Get();
      if (panel == nullptr) return;
      // The request takes time and rows_ holds the chosen tab only, so the row may no longer be
      // listed. In that case nothing is rebuilt and only the block panel is lowered.
      const bool listed =
          std::any_of(panel->rows_.begin(), panel->rows_.end(), [uid](const Row& r) { return r.uid == uid; });
      if (!listed) {
        lv::engine::Debug::LogError("Remove item failed!");
        if (panel->blockPanel) panel->blockPanel->SetActive(false);
        return;
      }
      panel->CreateCategoryAndItems();
    };
    CancelQuestViaPanel(self, uid, std::move(removal)).Forget();
  };
  data.OnCancel = [self] {
    NavigatorState::HideAlertPopup();
    if (self) self->IsCancelingPopup = false;
  };
  // Closing the popup without a choice counts as a refusal; otherwise the cancelling flag would
  // stay set.
  data.OnClose = data.OnCancel;
  NavigatorState::ShowAlertPopup(std::move(data));
}

// Removes an expired quest while the screen is shown, then runs the notice. Without an active
// panel it returns at once and the notice is not run, so that case is left to the caller.
void QuestPanel::ExpireQuestOnPanel(std::uint32_t uid, std::function<void()> notice) {
  QuestPanel* panel = ActivePanel();
  if (panel == nullptr) return;
  if (panel->IsCancelingPopup) {
    // The confirmation of a cancel goes first; the expiry decides.
    NavigatorState::HideAlertPopup();
    panel->IsCancelingPopup = false;
  }
  lv::engine::Ref<QuestPanel> self(panel);
  std::function<void()> removal = [self, notice = std::move(notice)] {
    // The module shown is rebuilt whole instead of looking for the row, as the quest may belong to
    // another tab or the achievements may be shown.
    if (QuestPanel* shown = self.Get()) shown->RecreateInstance();
    if (notice) notice();
  };
  CancelQuestViaPanel(self, uid, std::move(removal)).Forget();
}

// The common path of a player's cancel and an expiry; only the work after a success differs and is
// passed in. That work has to lower the block panel, which both callers do by rebuilding the list.
// It is skipped when the panel is gone or the cancel failed.
lv::engine::Task<void> QuestPanel::CancelQuestViaPanel(lv::engine::Ref<QuestPanel> self, std::uint32_t uid,
                                                       std::function<void()> itemRemovingProcess) {
  if (self && self->blockPanel) self->blockPanel->SetActive(true);
  const bool cancelled = co_await QuestManager::Instance().CancelQuest(uid);
  // Fetched again after the wait, since the panel may have been destroyed while the request ran.
  QuestPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->IsCancelingPopup = false;
  if (!cancelled) {
    if (panel->blockPanel) panel->blockPanel->SetActive(false);
    co_return;
  }
  if (itemRemovingProcess) itemRemovingProcess();
}

// Makes the parts and ties them to the panel's fields first, then places most of them from the
// title on. The panel keeps a plain pointer to the quest manager, so the manager has to outlive
// it.
GameObject* QuestPanel::BuildTemplate(QuestManager& quests) {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Quest)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<QuestPanel>();
  panel->quests_ = &quests;
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->switchButton = setting_page::MakeButton("SwitchButton", at);
  panel->switchLabel = setting_page::MakeText("Label", panel->switchButton->transform());
  panel->tabs = setting_page::MakePage("Tabs", at)->transform();
  auto* column = panel->tabs->gameObject()->AddComponent<LeftCategory::CategoryButtonsModule>();
  column->categoryHolder = panel->tabs;
  column->toggleGroupSub = MakeQuestPanelObject("SubGroup", at)->AddComponent<lv::engine::ui::ToggleGroup>();
  // Lets the group stand with no tab on, for the sub tabs here and the parents below.
  column->toggleGroupSub->SetAllowSwitchOff(true);
  column->toggleGroupParent = MakeQuestPanelObject("ParentGroup", at)->AddComponent<lv::engine::ui::ToggleGroup>();
  column->toggleGroupParent->SetAllowSwitchOff(true);
  GameObject* templates = MakeQuestPanelObject("Templates", at);
  column->normalCategoryPrototype =
      LeftCategory::MakeToggleTemplate<LeftCategory::NormalLeftCategoryToggle>("Normal", templates->transform(), true);
  column->subCategoryPrototype =
      LeftCategory::MakeToggleTemplate<LeftCategory::SubLeftCategoryToggle>("Sub", templates->transform(), true);
  auto* parent =
      LeftCategory::MakeToggleTemplate<LeftCategory::ParentLeftCategoryToggle>("Parent", templates->transform(), true);
  // The achievements' categories head their types' tabs.
  LeftCategory::MakeHead(*parent);
  // A folded parent keeps its sub tabs out of sight.
  parent->childrenHolder = MakeQuestPanelObject("Children", parent->transform())->transform();
  parent->childrenHolder->gameObject()->SetActive(false);
  parent->arrowIcon = MakeQuestPanelObject("Arrow", parent->transform());
  column->parentCategoryPrototype = parent;
  // The three prototypes are only copied from; under an inactive parent they do not show up as
  // tabs themselves.
  templates->SetActive(false);
  panel->categoryModule = column;
  panel->currencyUi = Store::ShowCurrency::BuildBar(at);
  // The switch's badge: a red dot in its top right corner.
  GameObject* switchDot = MakeQuestPanelObject("Noti", panel->switchButton->transform());
  auto* switchDotImage = switchDot->AddComponent<lv::engine::ui::Image>();
  switchDotImage->SetSprite("");
  switchDotImage->SetColor(LeftCategory::kBadgeColor);
  // The dot lies over the switch button's corner and must not take the taps meant for it.
  switchDotImage->SetRaycastTarget(false);
  panel->notiCate = switchDot->AddComponent<NotiPoint>();
  panel->notiCate->SetNotiStatus(false);
  // The rows stand one under the other in a view at the right of the tabs that scrolls down.
  GameObject* list = MakeQuestPanelObject("List", at);
  auto* listRect = list->GetComponent<lv::engine::RectTransform>();
  // The view is 1080 - 150 - 40 = 890 high, the same as the tab column beside it.
  setting_page::Place(listRect, {0, 1}, {kListLeft, -kListTop}, {kRowWidth, 1080 - kListTop - 40});
  auto* scroll = list->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  list->AddComponent<lv::engine::ui::RectMask2D>();
  panel->content = setting_page::MakePage("Content", list->transform())->transform();
  auto* contentRect = panel->content->gameObject()->GetComponent<lv::engine::RectTransform>();
  setting_page::Place(contentRect, {0, 1}, {0, 0}, {kRowWidth, 1080 - kListTop - 40});
  auto* rows = panel->content->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  rows->SetChildAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  rows->SetSpacing(12);
  // The rows keep their own 1480 by 140, and the group only stacks them with gaps of 12.
  rows->SetChildControlWidth(false);
  rows->SetChildControlHeight(false);
  rows->SetChildForceExpandWidth(false);
  rows->SetChildForceExpandHeight(false);
  auto* fit = panel->content->gameObject()->AddComponent<lv::engine::ui::ContentSizeFitter>();
  // The content grows with its rows: five need 5 * 140 + 4 * 12 = 748 and fit the 890 high view,
  // six need 900 and scroll. With a fixed height the scroll view would not know of the rows beyond
  // it.
  fit->SetVerticalFit(lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  // The list object is both the viewport and the holder of the mask, so rows scrolled outside its
  // rectangle are clipped.
  scroll->SetViewport(listRect);
  scroll->SetContent(contentRect);
  panel->emptyLabel = setting_page::MakePage("EmptyLabel", at);
  setting_page::Place(panel->emptyLabel->GetComponent<lv::engine::RectTransform>(), {0, 1},
                      {kListLeft, -kListTop - 200}, {kRowWidth, 80});
  lv::engine::ui::Text* empty =
      setting_page::MakeKeyText("Label", "quest_list_empty", panel->emptyLabel->transform(), 32);
  setting_page::Fill(empty->rectTransform());
  empty->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  panel->emptyLabel->SetActive(false);
  panel->blockPanel = setting_page::MakePage("BlockPanel", at);
  panel->blockPanel->SetActive(false);
  panel->loadingLabel = setting_page::MakePage("LoadingLabel", at);
  setting_page::MakeText("Label", panel->loadingLabel->transform())->SetText(LocalizationSystem::GetText("loading"));
  panel->loadingLabel->SetActive(false);
  panel->closeButton = setting_page::MakeButton("Close", at);
  // The screen's title at the top left over the tabs, the switch to the other module beside it over
  // the list, the currencies and the close button at the top right, the tabs in a column at the
  // left.
  lv::engine::ui::Text* title = setting_page::MakeText("Title", at);
  title->SetFontSize(44);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  setting_page::Place(title->rectTransform(), {0, 1}, {40, -30}, {LeftCategory::kTabWidth, 90});
  panel->popupTitle = ITextTarget::Find(title->gameObject());
  setting_page::Place(panel->switchButton->GetComponent<lv::engine::RectTransform>(), {0, 1}, {kListLeft, -30},
                      {320, 90});
  setting_page::Fill(panel->switchLabel->rectTransform(), 8);
  panel->switchLabel->SetFontSize(32);
  panel->switchLabel->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(panel->notiCate->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-4, -4}, {24, 24});
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -30}, {90, 90});
  setting_page::Place(panel->tabs->gameObject()->GetComponent<lv::engine::RectTransform>(), {0, 1}, {40, -kListTop},
                      {LeftCategory::kTabWidth, 1080 - kListTop - 40});
  LeftCategory::LayOutColumn(panel->tabs.Get());
  if (Store::ShowCurrency* currency = panel->currencyUi.Get()) {
    setting_page::Place(currency->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-160, -40}, {540, 70});
    // The counters side by side from the bar's right end, the moon's last; each keeps its own
    // layout (the icon, the amount beside it, the moon's top-up at its end).
    float right = 0;
    const std::pair<lv::engine::GameObject*, lv::engine::ui::Text*> counters[] = {
        {currency->moonObject.Get(), currency->moonText.Get()}, {currency->mintObject.Get(), currency->mintText.Get()}};
    for (const auto& [counter, amount] : counters) {
      // A counter the bar was built without takes no room, so the next one moves up to its place.
      if (counter == nullptr || amount == nullptr) continue;
      auto* counterRect = counter->GetComponent<lv::engine::RectTransform>();
      const lv::engine::Vector2 size = counterRect->sizeDelta();
      setting_page::Place(counterRect, {1, 0.5f}, {right, 0}, size);
      amount->SetFontSize(28);
      // Each counter starts where the one before ended, with a gap of 24: after a 200 wide counter
      // at 0 the next one stands at -224.
      right -= size.x + 24;
    }
  }
  setting_page::Fill(panel->blockPanel->GetComponent<lv::engine::RectTransform>());
  // Takes the same place as the empty label, in the list's area, 200 below its top.
  setting_page::Place(panel->loadingLabel->GetComponent<lv::engine::RectTransform>(), {0, 1},
                      {kListLeft, -kListTop - 200}, {kRowWidth, 80});
  return root;
}

void QuestPanel::RegisterTemplate(QuestManager& quests) {
  // The builder holds the manager by reference and runs whenever the registry needs the screen, so
  // the manager has to live as long as this registration is used.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Quest), [&quests] { return BuildTemplate(quests); });
}

}  // namespace Lumaville
