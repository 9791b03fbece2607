#include "dialog/npc_dialog.hpp"

#include <utility>

#include "data/character_spine_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

void NpcDialog::SetActiveCloseButton(bool active) {
  closeActive_ = active;
  if (closeButton) closeButton->SetInteractable(active);
}

void NpcDialog::SetInteractionEnabled(bool enabled) { interactable_ = enabled; }

void NpcDialog::ClearContentChild() {
  if (!content) return;
  std::vector<lv::engine::GameObject*> rows;
  for (int i = 0; i < content->childCount(); ++i) rows.push_back(content->GetChild(i)->gameObject());
  for (lv::engine::GameObject* row : rows) lv::engine::Object::Destroy(row);
}

void NpcDialog::Setup(const std::string& name, const std::string& message, const std::string& npcId, bool tappable,
                      std::function<void(int)> callback) {
  NpcDialogItem row;
  row.message = message;
  Setup(name, std::vector<NpcDialogItem>{row}, npcId, tappable, std::move(callback));
}

void NpcDialog::Setup(const std::string& name, const std::vector<NpcDialogItem>& rows, const std::string& npcId,
                      bool tappable, std::function<void(int)> callback) {
  shownName_ = name;
  if (dialogName) dialogName->SetText(name);
  callback_ = std::move(callback);
  selectIndex_ = -1;
  ClearContentChild();
  rows_ = rows;
  tappable_ = tappable;
  if (content) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      lv::engine::ui::Text* text = setting_page::MakeText("Row" + std::to_string(i), content.Get());
      text->SetText(rows[i].message);
      const lv::engine::Color& color = rows[i].color;
      if (color.r != 0 || color.g != 0 || color.b != 0 || color.a != 0) text->SetColor(color);
    }
  }
  if (nextButton) nextButton->SetInteractable(!tappable);
  tutorialShown_.clear();
  if (rows.size() >= 2) {
    if (npcId == Mining_Npc) tutorialShown_ = "Mining Minigame System";
    if (npcId == Bird_Npc) tutorialShown_ = "Bird Minigame System";
    if (npcId == Bug_Npc) tutorialShown_ = "Insect Minigame System";
  }
  ++setupCount_;
}

void NpcDialog::SetAvatarAnimation(const std::string& npcId) {
  portraitNpcId_ = npcId;
  portraitSprite_.clear();
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skinId;
  const auto finished = [](std::string_view questId) {
    return DialogManager::Instance().IsQuestFinished(std::string(questId));
  };
  const bool hasAvatar =
      DialogTown::Database().NpcDataContainer().TryGetCharacterAvatarData(npcId, avatar, spine, skinId, finished);
  if (!hasAvatar) portraitSprite_ = "npc/" + skinId + ".png";
}

void NpcDialog::HideAvatar() {
  portraitNpcId_.clear();
  portraitSprite_.clear();
}

void NpcDialog::OnCloseDialog() {
  if (callback_) {
    // The callback may set the next rows (a new callback) or close the panel.
    auto callback = callback_;
    callback(selectIndex_);
    return;
  }
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->Back();
}

void NpcDialog::OnCancelDialog() {
  if (OnCloseButtonClick) {
    auto action = OnCloseButtonClick;
    action();
  }
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->Back();
}

bool NpcDialog::TapRow(int index) {
  if (!interactable_ || !tappable_ || index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return false;
  selectIndex_ = index;
  OnCloseDialog();
  return true;
}

bool NpcDialog::PressNext() {
  if (!interactable_ || tappable_) return false;
  selectIndex_ = -1;
  OnCloseDialog();
  return true;
}

void NpcDialog::WhenOpen() {
  NavigationNode::WhenOpenSilent();
  if (nextButton) {
    lv::engine::Ref<NpcDialog> self(this);
    nextButton->onClick.RemoveAllListeners();
    nextButton->onClick.AddListener([self] {
      if (self) self->PressNext();
    });
  }
}

void NpcDialog::WhenClose() {
  DialogManager::Instance().CloseDialog();
  OnCloseButtonClick = nullptr;
  callback_ = nullptr;
  HideAvatar();
  NavigationNode::WhenClose();
}

lv::engine::GameObject* NpcDialog::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::NpcDialog)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<NpcDialog>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->dialogName = setting_page::MakeText("Name", at);
  GameObject* rows = GameObject::Create("Content", at);
  rows->AddComponent<lv::engine::RectTransform>();
  panel->content = rows->transform();
  panel->nextButton = setting_page::MakeButton("Next", at);
  panel->closeButton = setting_page::MakeButton("Close", at);
  return root;
}

void NpcDialog::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::NpcDialog), &NpcDialog::BuildTemplate);
}

}  // namespace Lumaville
