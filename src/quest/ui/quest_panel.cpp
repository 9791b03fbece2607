#include "quest/ui/quest_panel.hpp"

#include <algorithm>
#include <any>
#include <utility>

#include "base/format.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/core/quest_types.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;

namespace {

// The uid a node parameter names: a number or its text; 0 for anything else.
std::uint32_t UidOf(const std::any& parameter) {
  if (const auto* uid = std::any_cast<std::uint32_t>(&parameter)) return *uid;
  if (const auto* number = std::any_cast<int>(&parameter)) return *number > 0 ? static_cast<std::uint32_t>(*number) : 0;
  if (const auto* text = std::any_cast<std::string>(&parameter)) {
    try {
      const unsigned long value = std::stoul(*text);
      return value <= 0xFFFFFFFFul ? static_cast<std::uint32_t>(value) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

void QuestPanel::WhenOpen() {
  achievementModule_.InitializeModule(&AchievementManager::Instance());
  NavigationNode::WhenOpen();
  focusQuestIdWhenOpen = initParameters.size() == 1 ? UidOf(initParameters.front()) : 0;
  if (focusQuestIdWhenOpen != 0) {
    if (const auto master = QuestManager::Instance().GetData(focusQuestIdWhenOpen)) SelectedCategory = master->type;
  }
  // Opened on a quest: the quest module; without one: the achievements (the switch flips it).
  IsQuestMode = focusQuestIdWhenOpen == 0;
  if (switchButton) {
    switchButton->onClick.RemoveAllListeners();
    lv::engine::Ref<QuestPanel> self(this);
    switchButton->onClick.AddListener([self] {
      if (self) self->SwitchPanel();
    });
  }
  SwitchPanel();
}

void QuestPanel::WhenClose() {
  IsPanelActive = false;
  ClearRows();
  NavigationNode::WhenClose();
}

void QuestPanel::SwitchPanel() {
  IsQuestMode = !IsQuestMode;
  if (switchLabel) switchLabel->SetText(LocalizationSystem::GetText(IsQuestMode ? "achievement" : "quest"));
  SetPopupTitleKey(IsQuestMode ? "quest" : "achievement");
  CreateCategoryAndItems();
  IsPanelActive = true;
}

void QuestPanel::ClearRows() {
  for (Row& row : rows_) {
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

void QuestPanel::CreateCategoryAndItems() {
  ClearRows();
  tabTypes_.clear();
  tabDots_.clear();
  if (tabs) {
    std::vector<GameObject*> old;
    for (int i = 0; i < tabs->childCount(); ++i) old.push_back(tabs->GetChild(i)->gameObject());
    for (GameObject* tab : old) lv::engine::Object::Destroy(tab);
  }
  if (!IsQuestMode) {
    achievementModule_.LoadProgressList();
    const std::vector<std::uint32_t> types = achievementModule_.Types();
    if (types.empty()) {
      if (emptyLabel) emptyLabel->SetActive(true);
      if (blockPanel) blockPanel->SetActive(false);
      return;
    }
    for (std::uint32_t type : types) {
      tabTypes_.push_back(type);
      tabDots_.push_back(AchievementManager::Instance().HasFinishable(type));
      if (tabs) {
        lv::engine::ui::Button* tab = setting_page::MakeButton("Tab" + std::to_string(type), tabs.Get());
        setting_page::MakeText("Label", tab->transform())
            ->SetText(LocalizationSystem::GetText(AchievementModulePanel::GetCategoryTextKeyByType(type)));
        lv::engine::Ref<QuestPanel> self(this);
        tab->onClick.AddListener([self, type] {
          if (self) self->SelectType(type);
        });
      }
    }
    const bool known = std::find(types.begin(), types.end(), achievementModule_.SelectedCategory) != types.end();
    SelectType(known ? achievementModule_.SelectedCategory : types.front());
    return;
  }
  std::vector<std::shared_ptr<QuestMasterData>> masters;
  std::vector<std::shared_ptr<QuestData>> datas;
  QuestManager::Instance().GetActiveQuestsProgress(masters, datas);
  if (masters.empty()) {
    if (emptyLabel) emptyLabel->SetActive(true);
    if (blockPanel) blockPanel->SetActive(false);
    return;
  }
  std::stable_sort(masters.begin(), masters.end(), [](const auto& a, const auto& b) { return a->type < b->type; });
  for (const auto& master : masters) {
    if (std::find(tabTypes_.begin(), tabTypes_.end(), master->type) != tabTypes_.end()) continue;
    tabTypes_.push_back(master->type);
    tabDots_.push_back(QuestManager::Instance().HasFinishableByType(master->type));
    if (tabs) {
      lv::engine::ui::Button* tab = setting_page::MakeButton("Tab" + std::to_string(master->type), tabs.Get());
      lv::engine::Ref<QuestPanel> self(this);
      const std::uint32_t type = master->type;
      tab->onClick.AddListener([self, type] {
        if (self) self->SelectType(type);
      });
    }
  }
  const bool known = std::find(tabTypes_.begin(), tabTypes_.end(), SelectedCategory) != tabTypes_.end();
  SelectType(known ? SelectedCategory : tabTypes_.front());
}

int QuestPanel::SelectType(std::uint32_t type) {
  if (!IsQuestMode) return SelectAchievementType(type);
  if (blockPanel) blockPanel->SetActive(true);
  ClearRows();
  SelectedCategory = type;
  QuestManager& quests = QuestManager::Instance();
  std::vector<std::shared_ptr<QuestMasterData>> masters;
  std::vector<std::shared_ptr<QuestData>> datas;
  if (IsQuestMode) quests.GetActiveQuestsProgress(masters, datas);
  for (const auto& master : masters) {
    if (master->type != type) continue;
    Row row;
    row.uid = master->id;
    row.title = LocalizationSystem::GetQuestTitle(master->questId);
    row.log = quests.GetQuestLogDescByHoldingKey(master->questId, master->id);
    row.status = quests.GetQuestStatusIcon(master->npcTalkEnd, master);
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
    focusQuestIdWhenOpen = 0;
  }
  if (content) {
    lv::engine::Ref<QuestPanel> self(this);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      Row& row = rows_[i];
      GameObject* object = setting_page::MakePage("Quest" + std::to_string(row.uid), content.Get());
      setting_page::MakeText("Title", object->transform())->SetText(row.title);
      setting_page::MakeText("Log", object->transform())->SetText(row.log);
      GameObject* icon = GameObject::Create("Icon", object->transform());
      icon->AddComponent<lv::engine::RectTransform>();
      icon->AddComponent<lv::engine::ui::Image>()->SetSprite(row.icon);
      lv::engine::ui::Button* button = setting_page::MakeButton("Button", object->transform());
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

int QuestPanel::SelectAchievementType(std::uint32_t type) {
  if (blockPanel) blockPanel->SetActive(true);
  ClearRows();
  achievementRows_ = achievementModule_.GetFilteredDataListByType(type);
  SelectedCategory = achievementModule_.SelectedCategory;
  if (content) {
    lv::engine::Ref<QuestPanel> self(this);
    for (const AchievementRow& row : achievementRows_) {
      GameObject* object = setting_page::MakePage("Achievement" + std::to_string(row.uid), content.Get());
      setting_page::MakeText("Title", object->transform())->SetText(row.title);
      setting_page::MakeText("Description", object->transform())->SetText(row.description);
      setting_page::MakeText("Amount", object->transform())
          ->SetText(std::to_string(row.have) + "/" + std::to_string(row.target));
      lv::engine::ui::Button* button = setting_page::MakeButton("Claim", object->transform());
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

void QuestPanel::ClaimRewardAchievement(std::uint32_t uid) {
  const auto row = std::find_if(achievementRows_.begin(), achievementRows_.end(),
                                [uid](const AchievementRow& r) { return r.uid == uid; });
  if (row == achievementRows_.end() || row->state != eRewardClaimState::canClaim) return;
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
    if (!panel->IsQuestMode) panel->CreateCategoryAndItems();
  });
}

void QuestPanel::OnClickAcceptOrCancel(std::uint32_t uid) {
  const auto row = std::find_if(rows_.begin(), rows_.end(), [uid](const Row& r) { return r.uid == uid; });
  if (row == rows_.end()) return;
  if (row->status == QuestStatus::Completed) {
    // Handed in at its NPC: the panel makes way for the world.
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    return;
  }
  AskConfirmCancelQuest(uid);
}

void QuestPanel::AskConfirmCancelQuest(std::uint32_t uid) {
  IsCancelingPopup = true;
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("quest_cancel_title");
  data.message = LocalizationSystem::GetText("quest_cancel_desc");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<QuestPanel> self(this);
  data.OnConfirm = [self, uid] {
    NavigatorState::HideAlertPopup();
    if (self) CancelQuestViaPanel(self, uid).Forget();
  };
  data.OnCancel = [self] {
    NavigatorState::HideAlertPopup();
    if (self) self->IsCancelingPopup = false;
  };
  data.OnClose = data.OnCancel;
  NavigatorState::ShowAlertPopup(std::move(data));
}

lv::engine::Task<void> QuestPanel::CancelQuestViaPanel(lv::engine::Ref<QuestPanel> self, std::uint32_t uid) {
  if (self && self->blockPanel) self->blockPanel->SetActive(true);
  const bool cancelled = co_await QuestManager::Instance().CancelQuest(uid);
  QuestPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->IsCancelingPopup = false;
  if (!cancelled) {
    if (panel->blockPanel) panel->blockPanel->SetActive(false);
    co_return;
  }
  const bool listed = std::any_of(panel->rows_.begin(), panel->rows_.end(), [uid](const Row& r) { return r.uid == uid; });
  if (!listed) {
    lv::engine::Debug::LogError("Remove item failed!");
    if (panel->blockPanel) panel->blockPanel->SetActive(false);
    co_return;
  }
  panel->CreateCategoryAndItems();
}

GameObject* QuestPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Quest)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<QuestPanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->switchButton = setting_page::MakeButton("SwitchButton", at);
  panel->switchLabel = setting_page::MakeText("Label", panel->switchButton->transform());
  panel->tabs = setting_page::MakePage("Tabs", at)->transform();
  panel->content = setting_page::MakePage("Content", at)->transform();
  panel->emptyLabel = setting_page::MakePage("EmptyLabel", at);
  panel->emptyLabel->SetActive(false);
  panel->blockPanel = setting_page::MakePage("BlockPanel", at);
  panel->blockPanel->SetActive(false);
  panel->closeButton = setting_page::MakeButton("Close", at);
  return root;
}

void QuestPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Quest), &QuestPanel::BuildTemplate);
}

}  // namespace Lumaville
