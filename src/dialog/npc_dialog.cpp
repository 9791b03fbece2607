/*
 * Draws one step of an NPC conversation in a box at the bottom of the screen and reports the
 * player's answer through a callback. Setup replaces the name, the rows and the callback; a row
 * tap or the next button then records a selection and hands it to OnCloseDialog, which runs the
 * callback, and that may call Setup again for the next step. The interaction flag gates taps and
 * the next button, but not the cancel path, which runs OnCloseButtonClick and goes back.
 * BuildTemplate creates the object tree in code and fills the references the other methods work
 * on.
 */
#include "dialog/npc_dialog.hpp"

#include <algorithm>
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
#include "engine/ui/image.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

void NpcDialog::SetActiveCloseButton(bool active) {
  closeActive_ = active;
  if (closeButton) closeButton->SetInteractable(active);
}

// Changes the flag alone: the buttons look the same, and TapRow and PressNext refuse while it is
// false.
void NpcDialog::SetInteractionEnabled(bool enabled) { interactable_ = enabled; }

void NpcDialog::ClearContentChild() {
  if (!content) return;
  // The rows are gathered before the first Destroy, so the index loop does not depend on whether
  // Destroy shortens the child list at once.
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
    FitBox(rows.size(), tappable);
    for (std::size_t i = 0; i < rows.size(); ++i) AddRow(static_cast<int>(i), rows.size(), rows[i], tappable);
  }
  // Rows that take taps are the answer themselves, so the next button is enabled just for rows
  // that are read.
  if (nextButton) nextButton->SetInteractable(!tappable);
  tutorialShown_.clear();
  if (rows.size() >= 2) {
    if (npcId == Mining_Npc) tutorialShown_ = "Mining Minigame System";
    if (npcId == Bird_Npc) tutorialShown_ = "Bird Minigame System";
    if (npcId == Bug_Npc) tutorialShown_ = "Insect Minigame System";
  }
  ++setupCount_;
}

namespace {

// The dialog box across the bottom of the screen: the speaker's name on its top edge, the close
// cross in its top right corner, the rows down its left and the next button at its lower right.
constexpr float kBoxInset = 40;
constexpr float kBoxHeight = 400;
constexpr float kBoxPadding = 28;
constexpr float kNextWidth = 200;
constexpr float kNextHeight = 80;
constexpr float kCloseSize = 72;
// The rows' column: one message fills it; a menu's answers stand one under the other.
constexpr float kRowsTop = -96;
// 400 - 96 - 28 = 276 units between the name and the lower padding.
constexpr float kRowsHeight = kBoxHeight + kRowsTop - kBoxPadding;
constexpr float kRowGap = 10;
constexpr float kRowHeight = 64;
constexpr float kIconSize = 48;
// A long menu stands in two columns.
constexpr std::size_t kRowsInOneColumn = 4;
constexpr float kColumnGap = 16;

// Four answers stay in one column, five go to two; rows that are only read stay in one, however
// many they are.
std::size_t ColumnsOf(std::size_t count, bool tappable) { return tappable && count > kRowsInOneColumn ? 2 : 1; }

}  // namespace

// Grows the box upwards, since its pivot is on the bottom edge. Nine answers make 2 columns of 5
// lines: 5 * 74 = 370 is more than the usual 276, so the box becomes 96 + 370 + 28 = 494 high.
// Three answers need 222 and keep the usual 400. The content must be set, as it is used here
// without a test.
void NpcDialog::FitBox(std::size_t count, bool tappable) {
  auto* box = dynamic_cast<lv::engine::RectTransform*>(content->parent());
  if (box == nullptr) return;
  const std::size_t columns = ColumnsOf(count, tappable);
  const std::size_t lines = (count + columns - 1) / columns;
  const float rowsHeight = std::max(kRowsHeight, static_cast<float>(lines) * (kRowHeight + kRowGap));
  box->SetSizeDelta({box->sizeDelta().x, -kRowsTop + rowsHeight + kBoxPadding});
  if (auto* rows = dynamic_cast<lv::engine::RectTransform*>(content.Get())) {
    rows->SetSizeDelta({rows->sizeDelta().x, rowsHeight});
  }
}

void NpcDialog::AddRow(int index, std::size_t count, const NpcDialogItem& item, bool tappable) {
  using lv::engine::GameObject;
  GameObject* row = setting_page::MakePage("Row" + std::to_string(index), content.Get());
  auto* rect = row->GetComponent<lv::engine::RectTransform>();
  const bool message = count == 1 && !tappable;
  const float height = message ? kRowsHeight : kRowHeight;
  // Down the first column, then down the second.
  const std::size_t columns = ColumnsOf(count, tappable);
  const std::size_t lines = (count + columns - 1) / columns;
  const auto column = static_cast<float>(static_cast<std::size_t>(index) / lines);
  const auto line = static_cast<float>(static_cast<std::size_t>(index) % lines);
  const float share = 1.f / static_cast<float>(columns);
  const float gap = columns > 1 ? kColumnGap / 2 : 0;
  rect->SetAnchorMin({column * share, 1});
  rect->SetAnchorMax({(column + 1) * share, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -line * (kRowHeight + kRowGap)});
  // With stretched anchors the size is relative to the column: in a two-column menu each row is 16
  // narrower than its half and centred in it, which leaves 8 on both sides and 16 between the
  // columns.
  rect->SetSizeDelta({-2 * gap, height});
  // The row's button: an answer's tile, or clear under a message that is only read.
  auto* tile = row->AddComponent<lv::engine::ui::Image>();
  tile->SetColor(tappable ? lv::engine::Color{0.99f, 0.93f, 0.78f, 1} : lv::engine::Color{0, 0, 0, 0});
  tile->SetRaycastTarget(tappable);
  if (tappable) {
    auto* button = row->AddComponent<lv::engine::ui::Button>();
    button->SetTargetGraphic(tile);
    // The listener holds a Ref and tests it, so a click after the panel is gone does nothing.
    lv::engine::Ref<NpcDialog> self(this);
    button->onClick.AddListener([self, index] {
      if (self) self->TapRow(index);
    });
  }
  float textLeft = tappable ? 20 : 0;
  if (!item.sprite.empty()) {
    auto* icon = setting_page::MakePage("Icon", row->transform())->AddComponent<lv::engine::ui::Image>();
    icon->SetSprite(item.sprite);
    icon->SetRaycastTarget(false);
    setting_page::Place(icon->rectTransform(), {0, 0.5f}, {textLeft, 0}, {kIconSize, kIconSize});
    textLeft += kIconSize + 12;
  }
  lv::engine::ui::Text* text = setting_page::MakeText("Label", row->transform());
  text->SetText(item.message);
  text->SetFontSize(message ? 34 : 30);
  text->SetAlignment(message ? lv::engine::ui::TextAnchor::UpperLeft : lv::engine::ui::TextAnchor::MiddleLeft);
  text->SetColor({0.2f, 0.16f, 0.12f, 1});
  // All zeros keeps the dark brown set above; a colour code the controller cannot parse arrives
  // here as zeros too.
  const lv::engine::Color& color = item.color;
  if (color.r != 0 || color.g != 0 || color.b != 0 || color.a != 0) text->SetColor(color);
  auto* textRect = text->rectTransform();
  textRect->SetAnchorMin({0, 0});
  textRect->SetAnchorMax({1, 1});
  textRect->SetPivot({0.5f, 0.5f});
  textRect->SetOffsetMin({textLeft, 0});
  textRect->SetOffsetMax({tappable ? -20.f : 0.f, 0});
}

// Finds out whether the NPC has an avatar and keeps just its id and, without an avatar, the path
// of a still picture. The lookup fills skinId and is handed a test for finished quests.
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
    // Run from a copy, because the controller's Dispose clears OnCloseButtonClick while the
    // function is still running.
    auto action = OnCloseButtonClick;
    action();
  }
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->Back();
}

bool NpcDialog::TapRow(int index) {
  // The index is checked against rows_, the copy made in Setup, so a tap past the end of the
  // current list is refused.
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
    // Without this, a panel opened twice would answer one press of the next button twice.
    nextButton->onClick.RemoveAllListeners();
    nextButton->onClick.AddListener([self] {
      if (self) self->PressNext();
    });
  }
}

// Ends the conversation first, then drops both callbacks, which lead back to the controller, so a
// closed panel holds neither of them.
void NpcDialog::WhenClose() {
  DialogManager::Instance().CloseDialog();
  OnCloseButtonClick = nullptr;
  callback_ = nullptr;
  HideAvatar();
  NavigationNode::WhenClose();
}

// Builds the panel without rows; Setup adds those. The content has to stay a direct child of the
// box, since FitBox resizes the content's parent.
lv::engine::GameObject* NpcDialog::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::NpcDialog)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<NpcDialog>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  // The box across the bottom, a light sheet that takes no taps.
  GameObject* box = setting_page::MakePage("Box", at);
  auto* boxRect = box->GetComponent<lv::engine::RectTransform>();
  boxRect->SetAnchorMin({0, 0});
  boxRect->SetAnchorMax({1, 0});
  boxRect->SetPivot({0.5f, 0});
  boxRect->SetAnchoredPosition({0, kBoxInset});
  boxRect->SetSizeDelta({-2 * kBoxInset, kBoxHeight});
  auto* sheet = box->AddComponent<lv::engine::ui::Image>();
  sheet->SetColor({0.98f, 0.96f, 0.91f, 0.96f});
  sheet->SetRaycastTarget(false);
  lv::engine::Transform* inBox = box->transform();
  panel->dialogName = setting_page::MakeText("Name", inBox);
  setting_page::Place(panel->dialogName->rectTransform(), {0, 1}, {kBoxPadding, -20}, {720, 60});
  panel->dialogName->SetFontSize(40);
  panel->dialogName->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  panel->dialogName->SetColor({0.55f, 0.3f, 0.08f, 1});
  GameObject* rows = GameObject::Create("Content", inBox);
  auto* rowsRect = rows->AddComponent<lv::engine::RectTransform>();
  rowsRect->SetAnchorMin({0, 1});
  rowsRect->SetAnchorMax({1, 1});
  rowsRect->SetPivot({0, 1});
  rowsRect->SetAnchoredPosition({kBoxPadding, kRowsTop});
  // Leaves 284 of the box's width free: the padding left of the rows, between rows and next
  // button, and right of the button (3 * 28), plus the button's own 200.
  rowsRect->SetSizeDelta({-(3 * kBoxPadding + kNextWidth), kRowsHeight});
  panel->content = rows->transform();
  panel->nextButton = setting_page::MakeLabelledButton("Next", "Next_Label", inBox, 32);
  setting_page::Place(panel->nextButton->GetComponent<lv::engine::RectTransform>(), {1, 0}, {-kBoxPadding, kBoxPadding},
                      {kNextWidth, kNextHeight});
  panel->closeButton = setting_page::MakeButton("Close", inBox);
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-16, -16},
                      {kCloseSize, kCloseSize});
  return root;
}

void NpcDialog::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::NpcDialog), &NpcDialog::BuildTemplate);
}

}  // namespace Lumaville
