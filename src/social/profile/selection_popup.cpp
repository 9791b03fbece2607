/*
 * Runs a popup in which the player picks values, and hands the picks back through callbacks.
 * SelectionPopup wires its buttons, creates the component that fits the data's Type and
 * initialises it with the same shared data; on confirm it asks that component for the chosen keys
 * and passes them to OnConfirm. SelectionValue shows the values of one key as a grid of nodes,
 * while SelectionSnap shows a scrolling wheel per key. Initialisation is asynchronous, so the
 * components test after a wait that they still exist before they touch their members.
 */
#include "social/profile/selection_popup.hpp"

#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "content/pin_asset.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "core/scroll_snap.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/selection_node.hpp"
#include "ui/widgets/rect_of.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::Profile {

namespace {

template <class T>
using TemplateLoader = Orvenic::Hollowmere::Addressable::InstantiateAsset<T>;

// The loader of a template address; a failed lookup faults the caller's initialisation.
template <class T>
lv::engine::Task<std::shared_ptr<TemplateLoader<T>>> ResolveTemplate(std::string address) {
  // The address is a parameter by value, so it lives in the coroutine's frame through the wait and
  // is still there for the error text.
  std::shared_ptr<TemplateLoader<T>> loader = co_await TemplateLoader<T>::LoadLocationAsync(address);
  if (!loader || !loader->IsValid()) {
    // An invalid loader never reaches the caller, so it has to be disposed here before the throw.
    if (loader) loader->Dispose();
    throw std::runtime_error("The template " + address + " does not resolve");
  }
  co_return loader;
}

// Turns a null instance into an exception that names the template, which ends the initialisation
// at that point. Callers test their own Ref first, so a component destroyed during the wait ends
// quietly instead of throwing.
template <class T>
T* Required(T* instance, const char* address) {
  if (instance == nullptr) throw std::runtime_error(std::string("The template ") + address + " made nothing");
  return instance;
}

lv::engine::ui::Button* MakeButton(const char* name, lv::engine::Transform* parent) {
  auto* object = CreateUiPart(name, parent, 160, 60);
  return object->AddComponent<lv::engine::ui::Button>();
}

// Builds the popup's object tree and stores its parts in the fields that Initialize reads later.
// The container is left empty: the component chosen by the data's Type is created under it.
lv::engine::GameObject* BuildPopupTemplate() {
  auto* root = CreateUiPart("SelectionPopup", nullptr, 900, 700);
  auto* popup = root->AddComponent<SelectionPopup>();
  auto* header = CreateUiPart("Header", root->transform(), 800, 60);
  popup->headerText = header->AddComponent<lv::engine::ui::Text>();
  popup->confirmButton = MakeButton("Confirm", root->transform());
  popup->cancelButton = MakeButton("Cancel", root->transform());
  popup->closeButton = MakeButton("Close", root->transform());
  auto* container = CreateUiPart("Container", root->transform(), 800, 500);
  popup->container = container->transform();
  return root;
}

lv::engine::GameObject* BuildValueTemplate() {
  auto* root = CreateUiPart("SelectionValue", nullptr, 800, 500);
  auto* value = root->AddComponent<SelectionValue>();
  value->scrollRect = root->AddComponent<lv::engine::ui::ScrollRect>();
  auto* content = CreateUiPart("Content", root->transform(), 800, 500);
  lv::engine::RectTransform* contentRect = setting_page::RectOf(content);
  // Anchors and pivot all sit at the top left corner, so content that becomes taller grows
  // downwards and its first row stays at the top of the view.
  contentRect->SetAnchorMin({0, 1});
  contentRect->SetAnchorMax({0, 1});
  contentRect->SetPivot({0, 1});
  value->scrollRect->SetContent(contentRect);
  value->scrollRect->SetHorizontal(false);
  value->gridLayoutGroup = content->AddComponent<lv::engine::ui::GridLayoutGroup>();
  value->selectionNodeContainer = content->transform();
  return root;
}

lv::engine::GameObject* BuildSnapTemplate() {
  auto* root = CreateUiPart("SelectionSnap", nullptr, 800, 300);
  auto* snap = root->AddComponent<SelectionSnap>();
  auto* row = root->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  // At their built width of 240, three wheels with two gaps take 3 * 240 + 2 * 10 = 740 of the 800
  // available.
  row->SetSpacing(10);
  snap->scrollContainer = root->transform();
  return root;
}

// One wheel: a scroll view one cell wide over a column of cells, each one value tall.
lv::engine::GameObject* BuildScrollSnapTemplate() {
  auto* root = CreateUiPart("SelectionScrollSnap", nullptr, 240, 80);
  auto* view = root->AddComponent<lv::engine::ui::ScrollRect>();
  auto* group = root->AddComponent<lv::engine::ui::CanvasGroup>();
  auto* content = CreateUiPart("Content", root->transform(), 240, 80);
  lv::engine::RectTransform* contentRect = setting_page::RectOf(content);
  contentRect->SetAnchorMin({0, 1});
  contentRect->SetAnchorMax({0, 1});
  contentRect->SetPivot({0, 1});
  auto* grid = content->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // Only a starting size: InitializeNodes replaces it with the wheel's size once the layout is
  // known.
  grid->SetCellSize({240, 80});
  grid->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  // A single column puts each value on a row of its own, which is what lets a wheel's index serve
  // as an index into the key's values.
  grid->SetConstraintCount(1);
  view->SetContent(contentRect);
  view->SetHorizontal(false);
  view->SetVertical(true);
  auto* snap = root->AddComponent<ScrollSnapVertical>();
  snap->scrollRect = view;
  snap->canvasGroup = group;
  snap->triggerPercent = 20;
  snap->triggerAcceleration = 1.5f;
  return root;
}

lv::engine::GameObject* BuildSnapNodeTemplate() {
  auto* root = CreateUiPart("SelectionSnapNode", nullptr, 240, 80);
  root->AddComponent<lv::engine::ui::LayoutElement>();
  root->AddComponent<lv::engine::ui::Text>();
  return root;
}

}  // namespace

// ---- BaseSelectionComponent

lv::engine::Task<void> BaseSelectionComponent::Initialize(std::shared_ptr<SelectionPopupData>) { co_return; }

// ---- SelectionPopup

lv::engine::Task<void> SelectionPopup::Initialize(std::shared_ptr<SelectionPopupData> data) {
  // Kept for OnConfirm, which runs long after this call has returned.
  selectionPopupData = data;
  if (lv::engine::ui::Text* header = headerText.Get()) header->SetText(LocalizationSystem::GetProfileLocalized(data->Headerkey));
  const lv::engine::Ref<SelectionPopup> self(this);
  // The listeners are added before the first wait, so the buttons already work while the component
  // is still loading.
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) {
    confirm->onClick.AddListener([self] {
      if (SelectionPopup* popup = self.Get()) popup->OnConfirm();
    });
  }
  for (lv::engine::ui::Button* button : {cancelButton.Get(), closeButton.Get()}) {
    if (button == nullptr) continue;
    // Captures the shared data and not the popup, so the callback needs no check that the popup
    // still exists.
    button->onClick.AddListener([data] {
      if (data->OnCancel) data->OnCancel();
    });
  }
  const char* address = nullptr;
  switch (data->Type) {
    case BaseSelectionComponent::SelectionType::Value:
      address = ProfileSelectionValuePath;
      break;
    case BaseSelectionComponent::SelectionType::Snap:
      address = ProfileSelectionSnapPath;
      break;
  }
  // A Type outside the two cases leaves the popup with its header and buttons but no component,
  // and OnConfirm then acts as a cancel.
  if (address == nullptr) co_return;
  std::shared_ptr<TemplateLoader<BaseSelectionComponent>> loader = co_await ResolveTemplate<BaseSelectionComponent>(address);
  // The loader is not yet stored in the popup, so nothing else would dispose it. From the
  // assignment below on, that is the job of Dispose.
  if (!self.Get()) {
    loader->Dispose();
    co_return;
  }
  instantiateAsset = loader;
  BaseSelectionComponent* component = co_await loader->InstantiateAsync(container.Get());
  if (!self.Get()) co_return;
  // Stored before its Initialize is awaited, so that Dispose and OnConfirm can reach the component
  // while it is still being filled.
  selectionComponent = Required(component, address);
  co_await component->Initialize(data);
}

void SelectionPopup::OnConfirm() {
  if (!selectionPopupData) return;
  BaseSelectionComponent* component = selectionComponent.Get();
  // Without a component there is nothing to read a choice from: it may still be loading, may have
  // failed to load or may be gone. Confirming then counts as cancelling, so the owner of the popup
  // still gets an answer.
  if (component == nullptr) {
    if (selectionPopupData->OnCancel) selectionPopupData->OnCancel();
    return;
  }
  if (selectionPopupData->OnConfirm) selectionPopupData->OnConfirm(component->GetCurrentSelectKeys());
}

// Disposes the component, which holds loaders of its own, before the loader that made it. Both
// members are emptied, so a second call does nothing.
void SelectionPopup::Dispose() {
  if (BaseSelectionComponent* component = selectionComponent.Get()) component->Dispose();
  selectionComponent = nullptr;
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

// Ties the addresses that the initialisers resolve to the functions that build their templates. A
// new component type needs an entry here as well as a case in the switch of
// SelectionPopup::Initialize.
void SelectionPopup::RegisterTemplates() {
  using lv::engine::PrefabRegistry;
  PrefabRegistry::Register("Profile_SelectionPopup", &BuildPopupTemplate);
  PrefabRegistry::Register(ProfileSelectionValuePath, &BuildValueTemplate);
  PrefabRegistry::Register(ProfileSelectionSnapPath, &BuildSnapTemplate);
  PrefabRegistry::Register(SelectionValue::SelectionNodeKey, &SelectionNode::BuildTemplate);
  PrefabRegistry::Register(SelectionNodes::SelectionNodeKey, &SelectionNode::BuildTemplate);
  PrefabRegistry::Register(SelectionSnap::SelectionScrollSnapKey, &BuildScrollSnapTemplate);
  PrefabRegistry::Register(SelectionSnap::SelectionSnapNodeKey, &BuildSnapNodeTemplate);
}

// ---- SelectionValue

void SelectionValue::SetGridSize(const SelectionPopupData& data) {
  // Rows, columns, padding and spacing are fitted to the visible view, not to the content. If a
  // part is missing, the grid keeps the settings of its template.
  lv::engine::ui::ScrollRect* view = scrollRect.Get();
  if (view == nullptr || gridLayoutGroup.Get() == nullptr) return;
  lv::engine::RectTransform* viewRect = view->viewRect();
  if (viewRect == nullptr) return;
  UILayoutGroupUtils::SetGridSize(gridLayoutGroup.Get(), data.Row, data.Col, data.Padding, data.Space, viewRect->rect());
}

lv::engine::Task<void> SelectionValue::Initialize(std::shared_ptr<SelectionPopupData> data) {
  SetGridSize(*data);
  const lv::engine::Ref<SelectionValue> self(this);
  std::shared_ptr<TemplateLoader<SelectionNode>> loader = co_await ResolveTemplate<SelectionNode>(SelectionNodeKey);
  if (!self.Get()) {
    loader->Dispose();
    co_return;
  }
  instantiateAsset = loader;
  if (!data->Values || data->Values->empty()) co_return;
  const auto first = data->Values->begin();
  // This component handles one key: the first entry of Values supplies both the key and the list,
  // and further entries are not shown.
  key = first->first;
  // The loop below and OnSelectNode dereference CurrentSelectKeys without a test, so it must
  // already point to an object when the data brings none.
  if (data->CurrentSelectKeys) CurrentSelectKeys = data->CurrentSelectKeys;
  // Takes the flag of the table's first entry without comparing its key; a missing or empty table
  // means the values are shown as they are.
  const bool localize =
      data->IsSetLocalizeValues && !data->IsSetLocalizeValues->empty() && data->IsSetLocalizeValues->begin()->second;
  // A copy, because the loop waits between its steps and the shared data could change meanwhile,
  // which would invalidate the iteration.
  const std::vector<std::string> shown = first->second;
  for (const std::string& value : shown) {
    SelectionNode* node = co_await loader->InstantiateAsync(selectionNodeContainer.Get());
    if (!self.Get()) co_return;
    Required(node, SelectionNodeKey);
    // The raw pointer may dangle after the sprite wait below; this Ref is what tells whether the
    // node still exists.
    const lv::engine::Ref<SelectionNode> kept(node);
    nodes.push_back(kept);
    node->SetValue(localize ? LocalizationSystem::GetText(value) : value);
    if (!data->IconFormat.empty()) {
      // The raw value fills the format, not the localized text, so icon names do not depend on the
      // language.
      const std::string spriteName = lv::Format(data->IconFormat, value);
      SpriteFromAtlasLoader::Sprite sprite = co_await SpriteLoader::SpriteAtlasManager().LoadSpriteByAtlasGroupAsync(
          SpriteAtlasGroup::Profile, spriteName, SpriteFromAtlasLoader::LoadSpriteType::Panel);
      if (!self.Get() || !kept.Get()) co_return;
      node->SetIcon(sprite ? sprite->name() : std::string());
    }
    // The listener outlives this coroutine, so it copies the value and holds Refs instead of
    // pointers. It is added after the icon has loaded, so a node cannot be chosen before that.
    node->SetListener([self, kept, value] {
      if (SelectionValue* owner = self.Get()) owner->OnSelectNode(kept.Get(), value);
    });
    // Looked up anew for each node: if the player taps another node while later ones load, the
    // earlier value no longer matches and does not take the mark back. With duplicate values such
    // as a, b, a and a current a, both a nodes match and the last one ends up marked.
    const std::string* current = CurrentSelectKeys->Find(key);
    if (current != nullptr && *current == value) OnSelectNode(node, value);
  }
}

// Moves the mark and records the value under the component's key. The old mark is cleared before
// the new one is set, because both can be the same node: a second tap on it must leave it marked.
void SelectionValue::OnSelectNode(SelectionNode* node, const std::string& value) {
  if (SelectionNode* previous = currentSelected.Get()) previous->SetSelectGraphic(false);
  if (node != nullptr) node->SetSelectGraphic(true);
  CurrentSelectKeys->Set(key, value);
  currentSelected = node;
}

void SelectionValue::Dispose() {
  nodes.clear();
  currentSelected = nullptr;
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

// ---- SelectionSnap

lv::engine::Task<void> SelectionSnap::Initialize(std::shared_ptr<SelectionPopupData> data) {
  selectionPopupData = data;
  const lv::engine::Ref<SelectionSnap> self(this);
  std::shared_ptr<TemplateLoader<ScrollSnapVertical>> scrollLoader =
      co_await ResolveTemplate<ScrollSnapVertical>(SelectionScrollSnapKey);
  if (!self.Get()) {
    scrollLoader->Dispose();
    co_return;
  }
  // Stored before the second template is awaited, so that Dispose covers it during that wait. This
  // is why the check after that wait disposes only nodeLoader.
  instantiateScroll = scrollLoader;
  std::shared_ptr<TemplateLoader<lv::engine::ui::Text>> nodeLoader =
      co_await ResolveTemplate<lv::engine::ui::Text>(SelectionSnapNodeKey);
  if (!self.Get()) {
    nodeLoader->Dispose();
    co_return;
  }
  instantiateNode = nodeLoader;
  scrolls.Clear();
  nodes.clear();
  if (data->Values) {
    // The keys are copied first, so that no iterator into the shared data is held while the wheels
    // are being created.
    std::vector<std::string> keys;
    for (const auto& entry : *data->Values) keys.push_back(entry.first);
    for (const std::string& key : keys) {
      ScrollSnapVertical* scroll = co_await scrollLoader->InstantiateAsync(scrollContainer.Get());
      if (!self.Get()) co_return;
      scrolls.Set(key, lv::engine::Ref<ScrollSnapVertical>(Required(scroll, SelectionScrollSnapKey)));
      nodes[key].clear();
    }
  }
  // Filling starts only when all wheels exist, so the layout rebuild that measures a wheel already
  // sees the complete row.
  co_await InitializeNodes();
}

// Fills the wheels with their text cells and moves each to its current value. It goes by the
// entries of CurrentSelectKeys: a key found only in Values keeps an empty wheel, and a key without
// values or without a wheel is skipped.
lv::engine::Task<void> SelectionSnap::InitializeNodes() {
  const std::shared_ptr<SelectionPopupData> data = selectionPopupData;
  if (!data || !data->CurrentSelectKeys || !data->Values) co_return;
  const lv::engine::Ref<SelectionSnap> self(this);
  // Copied by value, as are the lists inside the loop, because the waits below give other code the
  // chance to change the shared data.
  const SelectionKeys current = *data->CurrentSelectKeys;
  for (const auto& entry : current) {
    const std::string key = entry.first;
    const std::string currentValue = entry.second;
    const std::vector<std::string>* found = data->Values->Find(key);
    const lv::engine::Ref<ScrollSnapVertical>* scrollRef = scrolls.Find(key);
    if (found == nullptr || scrollRef == nullptr || scrollRef->Get() == nullptr) continue;
    const std::vector<std::string> values = *found;
    const lv::engine::Ref<ScrollSnapVertical> scroll = *scrollRef;
    const bool* localizeEntry = data->IsSetLocalizeValues ? data->IsSetLocalizeValues->Find(key) : nullptr;
    const bool localize = localizeEntry != nullptr && *localizeEntry;
    for (const std::string& value : values) {
      std::shared_ptr<TemplateLoader<lv::engine::ui::Text>> loader = instantiateNode;
      lv::engine::ui::Text* cell = co_await loader->InstantiateAsync(scroll->Content());
      if (!self.Get() || !scroll.Get()) co_return;
      Required(cell, SelectionSnapNodeKey);
      cell->SetText(localize ? LocalizationSystem::GetProfileLocalized(value, false) : value);
      nodes[key].emplace_back(cell);
    }
    // The wheel's view is known once the layouts are rebuilt; the cells take its size before the
    // scroller reads its pitch, so that it pages by exactly one value.
    UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(gameObject());
    if (lv::engine::RectTransform* content = scroll->Content()) {
      if (auto* grid = content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()) {
        const lv::engine::Rect rect = scroll->rectTransform()->rect();
        grid->SetCellSize({rect.width, rect.height});
      }
    }
    // Comes last for each wheel, when its cells exist and have their final size.
    scroll->RefreshData(GetCurrentSelectIndex(values, currentValue));
  }
}

std::int32_t SelectionSnap::GetCurrentSelectIndex(const std::vector<std::string>& values, const std::string& value) {
  return ListExtension::IndexOf(values, value);
}

// Reads the choice from where the wheels stand now and returns it in a new object, leaving the
// keys in the data untouched. Without data or values the result is empty, not null.
std::shared_ptr<SelectionKeys> SelectionSnap::GetCurrentSelectKeys() {
  auto chosen = std::make_shared<SelectionKeys>();
  if (!selectionPopupData || !selectionPopupData->Values) return chosen;
  for (const auto& [key, ref] : scrolls) {
    const ScrollSnapVertical* scroll = ref.Get();
    const std::vector<std::string>* values = selectionPopupData->Values->Find(key);
    if (scroll == nullptr || values == nullptr) continue;
    const int index = scroll->CurrentIndex();
    // A position without a value is left out, so the result can hold fewer keys than there are
    // wheels. With three values, index 2 gives the third, while -1 or 3 drops the key.
    if (index < 0 || static_cast<std::size_t>(index) >= values->size()) continue;
    chosen->Set(key, (*values)[static_cast<std::size_t>(index)]);
  }
  return chosen;
}

void SelectionSnap::Dispose() {
  scrolls.Clear();
  nodes.clear();
  // Either loader can still be null when the component is disposed during Initialize, hence the
  // separate tests.
  if (instantiateNode) instantiateNode->Dispose();
  instantiateNode.reset();
  if (instantiateScroll) instantiateScroll->Dispose();
  instantiateScroll.reset();
}

}  // namespace Lumaville::Profile
