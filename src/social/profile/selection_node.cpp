/*
 * Fills and drives the small option buttons, and keeps the list that creates them from one content
 * template. InitializeAsync has to finish before CreateNewNode can give anything but null, since
 * the loader it stores is what CreateSelectionNode checks. Both InitializeAsync and CreateNewNode
 * hold a Ref to the list and test it after their wait, because the list may be destroyed in
 * between. Dispose ends the cycle for the nodes and the loader.
 */
#include "social/profile/selection_node.hpp"

#include <utility>

#include "content/pin_asset.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::Profile {

void SelectionNode::SetListener(std::function<void()> onSelect) {
  lv::engine::ui::Button* button = Button.Get();
  if (button == nullptr) return;
  button->onClick.AddListener([onSelect = std::move(onSelect)] {
    if (onSelect) onSelect();
  });
}

void SelectionNode::SetIcon(const std::string& sprite) {
  BaseImageAndTextUi::SetIcon(sprite);
  if (lv::engine::ui::Image* icon = iconImage.Get()) icon->SetEnabled(true);
}

void SelectionNode::SetColorIcon(lv::engine::Color colour) {
  if (lv::engine::ui::Image* icon = iconImage.Get()) {
    icon->SetColor(colour);
    icon->SetEnabled(true);
  }
}

void SelectionNode::SetSelectGraphic(bool on) {
  if (lv::engine::GameObject* mark = selectGraphic.Get()) mark->SetActive(on);
}

// The mark's own active flag is the only record of the selection, so a node without a mark reads
// as not selected even after SetSelectGraphic(true).
bool SelectionNode::IsSelected() const {
  const lv::engine::GameObject* mark = selectGraphic.Get();
  return mark != nullptr && mark->activeSelf();
}

void SelectionNode::AddNodeParts(SelectionNode& node, float size, float iconSize) {
  lv::engine::GameObject* root = node.gameObject();
  node.Button = root->AddComponent<lv::engine::ui::Button>();
  node.iconImage = CreateUiPart("Icon", root->transform(), iconSize, iconSize)->AddComponent<lv::engine::ui::Image>();
  node.valueText = CreateUiPart("Value", root->transform(), size, 32)->AddComponent<lv::engine::ui::Text>();
  auto* mark = CreateUiPart("Selected", root->transform(), size, size);
  mark->AddComponent<lv::engine::ui::Image>();
  // Starts hidden, so that IsSelected is false for a fresh node.
  mark->SetActive(false);
  node.selectGraphic = mark;
}

lv::engine::GameObject* SelectionNode::BuildTemplate() {
  auto* root = CreateUiPart("SelectionNode", nullptr, 120, 120);
  AddNodeParts(*root->AddComponent<SelectionNode>(), 120, 80);
  return root;
}

// ---- SelectionNodes

lv::engine::Task<void> SelectionNodes::InitializeAsync() {
  selectionNodes.clear();
  const lv::engine::Ref<SelectionNodes> self(this);
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(SelectionNodeKey);
  if (!self.Get()) co_return;
  instantiateAsset = std::move(loader);
}

lv::engine::Task<SelectionNode*> SelectionNodes::CreateSelectionNode() {
  if (!instantiateAsset || !instantiateAsset->IsValid()) co_return nullptr;
  // The local copy keeps the loader alive through the wait, even if Dispose resets the member
  // meanwhile.
  std::shared_ptr<Loader> loader = instantiateAsset;
  SelectionNode* node = co_await loader->InstantiateAsync(nodeContainer.Get());
  co_return node;
}

lv::engine::Task<SelectionNode*> SelectionNodes::CreateNewNode(std::function<void()> onSelect, std::string key) {
  const lv::engine::Ref<SelectionNodes> self(this);
  SelectionNode* node = co_await CreateSelectionNode();
  // Tested before the list is touched: with the owner gone, selectionNodes no longer exists.
  if (!self.Get() || node == nullptr) co_return nullptr;
  if (!key.empty()) node->SetValue(LocalizationSystem::GetText(key));
  node->SetListener(std::move(onSelect));
  selectionNodes.emplace_back(node);
  co_return node;
}

void SelectionNodes::ShowNodes() {
  if (lv::engine::UIAnimation* animation = selectionAnimate.Get()) animation->Show();
  // Set even when there is no animation, so ToggleShowNode keeps alternating.
  isShow = true;
}

void SelectionNodes::HideNodes() {
  if (lv::engine::UIAnimation* animation = selectionAnimate.Get()) animation->Hide();
  isShow = false;
}

void SelectionNodes::ToggleShowNode() {
  if (isShow) {
    HideNodes();
  } else {
    ShowNodes();
  }
}

void SelectionNodes::Dispose() {
  for (const lv::engine::Ref<SelectionNode>& ref : selectionNodes) {
    if (SelectionNode* node = ref.Get()) node->Dispose();
  }
  selectionNodes.clear();
  if (instantiateAsset) instantiateAsset->Dispose();
  // With the loader gone, CreateSelectionNode returns null until InitializeAsync has run again.
  instantiateAsset.reset();
}

}  // namespace Lumaville::Profile
