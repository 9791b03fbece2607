/*
 * Lets the user pick one of a list of options, and shows the chosen option's text and sprite in a
 * caption. The setters keep value_ an index into options_ (0 when there are none) and refresh the
 * caption after a change. Show readies an inactive template, copies it as the open list, fills it
 * with one item per option and puts a full-canvas blocker beneath it. A tap on an item goes
 * through its toggle's listener to OnSelectItem, which sets the value and then calls Hide; a click
 * on the blocker calls Hide alone. The list, its items and the blocker are held through Ref
 * handles, as each may be destroyed from elsewhere while the dropdown still refers to it.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace lv::engine::ui {

namespace {

// The list's canvas sorts at this order and the blocker's one below it, so the blocker at 29999
// lies under the list at 30000 in the same sorting layer.
constexpr int kListSortingOrder = 30000;

RectTransform* MakeRect(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<RectTransform>();
}

// With the anchors on the parent's corners and a zero size delta, the rectangle has the parent's
// size and follows it when that changes.
void Stretch(RectTransform* r) {
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetSizeDelta({0, 0});
  r->SetAnchoredPosition({0, 0});
}

}  // namespace

// ---- DropdownItem -----------------------------------------------------------------------------

void DropdownItem::RemapReferences(const ReferenceRemap& remap) {
  text_ = remap(text_);
  image_ = remap(image_);
  toggle_ = remap(toggle_);
}

// ---- Dropdown: options and value --------------------------------------------------------------

Dropdown::Dropdown(const Dropdown& other)
    : Cloneable(other),
      options_(other.options_),
      value_(other.value_),
      template_(other.template_),
      captionText_(other.captionText_),
      captionImage_(other.captionImage_),
      itemText_(other.itemText_),
      itemImage_(other.itemImage_) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // A shorter list pulls the value back to its last option: value 4 with 3 new options becomes 2.
  // onValueChanged is not invoked for this.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
  const int clamped = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
  // The comparison is made after clamping: with 3 options and value 2, Set(9, true) clamps to 2
  // and returns without a callback.
  if (clamped == value_) return;
  value_ = clamped;
  // The caption is brought up to date before the callback, so listeners find it showing the new
  // value.
  RefreshShownValue();
  if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
  if (Text* caption = captionText()) caption->SetText(shown ? shown->text : std::string());
  if (Image* image = captionImage()) {
    image->SetSprite(shown ? shown->image : std::string());
    // An option without a sprite switches the image off, so that no empty picture is drawn in its
    // place.
    image->SetEnabled(shown && !shown->image.empty());
  }
}

// ---- Dropdown: the list -----------------------------------------------------------------------

std::vector<DropdownItem*> Dropdown::items() const {
  // Items destroyed meanwhile are left out, so a position in the result need not equal the option
  // index; item->index() gives that.
  std::vector<DropdownItem*> out;
  for (const Ref<DropdownItem>& item : items_) {
    if (DropdownItem* p = item.Get()) out.push_back(p);
  }
  return out;
}

void Dropdown::BuildDefaultTemplate() {
  RectTransform* tmpl = MakeRect("Template", transform());
  tmpl->gameObject()->SetActive(false);
  // Anchored along the dropdown's bottom edge with its pivot at the top, the list hangs below it,
  // as wide as the dropdown and 150 high, overlapping it by 2.
  tmpl->SetAnchorMin({0, 0});
  tmpl->SetAnchorMax({1, 0});
  tmpl->SetPivot({0.5f, 1});
  tmpl->SetAnchoredPosition({0, 2});
  tmpl->SetSizeDelta({0, 150});
  tmpl->gameObject()->AddComponent<Image>();
  RectTransform* viewport = MakeRect("Viewport", tmpl);
  Stretch(viewport);
  viewport->gameObject()->AddComponent<Image>();
  RectTransform* content = MakeRect("Content", viewport);
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 28});
  RectTransform* item = MakeRect("Item", content);
  item->SetAnchorMin({0, 1});
  item->SetAnchorMax({1, 1});
  item->SetPivot({0.5f, 1});
  item->SetSizeDelta({0, 20});
  RectTransform* background = MakeRect("Item Background", item);
  Stretch(background);
  auto* backgroundImage = background->gameObject()->AddComponent<Image>();
  RectTransform* checkmark = MakeRect("Item Checkmark", item);
  checkmark->SetSizeDelta({20, 20});
  auto* checkmarkImage = checkmark->gameObject()->AddComponent<Image>();
  RectTransform* label = MakeRect("Item Label", item);
  Stretch(label);
  auto* labelText = label->gameObject()->AddComponent<Text>();
  auto* toggle = item->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(backgroundImage);
  toggle->SetGraphic(checkmarkImage);
  template_ = tmpl;
  if (!itemText()) itemText_ = labelText;
}

// Can be called before every opening: once a DropdownItem exists below the template, it is found
// and not added again. The searches pass true to include inactive objects, as the template is kept
// switched off.
bool Dropdown::SetupTemplate() {
  if (!templateRect()) BuildDefaultTemplate();
  RectTransform* tmpl = templateRect();
  if (!tmpl->GetComponentInChildren<DropdownItem>(true)) {
    auto* toggle = tmpl->GetComponentInChildren<Toggle>(true);
    if (!toggle) {
      Debug::LogError("Dropdown '" + name() + "': the template has no item (a Toggle below the template).");
      return false;
    }
    auto* item = toggle->gameObject()->AddComponent<DropdownItem>();
    item->SetToggle(toggle);
    item->SetText(itemText());
    item->SetImage(itemImage());
  }
  if (tmpl->gameObject()->activeSelf()) tmpl->gameObject()->SetActive(false);
  return true;
}

GameObject* Dropdown::CreateDropdownList(GameObject* templateObject) {
  // The copy gets the template's own parent, so its anchors resolve against the same rectangle.
  return InstantiateWidget(templateObject, templateObject->transform()->parent());
}

void Dropdown::DestroyDropdownList(GameObject* list) { Object::Destroy(list); }

DropdownItem* Dropdown::CreateItem(DropdownItem* itemTemplate) {
  GameObject* copy = InstantiateWidget(itemTemplate->gameObject(), itemTemplate->transform()->parent());
  return copy ? copy->GetComponent<DropdownItem>() : nullptr;
}

// Nothing to do per item: CreateItem places items beside the item template inside the list, and
// Hide destroys that list after these calls.
void Dropdown::DestroyItem(DropdownItem* item) { (void)item; }

// Reads sortingCanvasLayer_, so Show must have set it first. The image is fully transparent and
// serves to catch clicks that miss the list.
GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas) {
  RectTransform* rect = MakeRect("Blocker", rootCanvas->transform());
  Stretch(rect);
  GameObject* go = rect->gameObject();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(sortingCanvasLayer_);
  canvas->SetSortingOrder(kListSortingOrder - 1);
  go->AddComponent<GraphicRaycaster>();
  auto* image = go->AddComponent<Image>();
  image->SetColor(Color::clear());
  auto* button = go->AddComponent<Button>();
  // The blocker hangs below the root canvas, not the dropdown, so its listener holds a Ref and
  // does nothing once the dropdown is gone.
  Ref<Dropdown> self(this);
  button->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  return go;
}

void Dropdown::DestroyBlocker(GameObject* blocker) { Object::Destroy(blocker); }

// Returns true only when the list was built to the end. Creating and activating objects can run
// other code that destroys this dropdown, hence the checks of self before members are touched
// again.
bool Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || IsExpanded()) return false;
  if (!SetupTemplate()) return false;
  Ref<Dropdown> self(this);
  RectTransform* tmpl = templateRect();
  const Canvas* ownCanvas = nullptr;
  for (const Transform* t = transform(); t && !ownCanvas; t = t->parent()) ownCanvas = t->GetComponent<Canvas>();
  sortingCanvasLayer_ = ownCanvas ? ownCanvas->sortingCanvas()->sortingLayerName() : std::string("Default");

  GameObject* list = CreateDropdownList(tmpl->gameObject());
  if (!self) return false;
  if (!list) {
    Debug::LogError("Dropdown '" + name() + "': the list could not be created.");
    return false;
  }
  list->SetName("Dropdown List");
  // Stored before the list is filled, so that Hide can remove it if no item is found below.
  list_ = list;
  if (!list->GetComponent<Canvas>()) list->AddComponent<Canvas>();
  auto* listCanvas = list->GetComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingLayerName(sortingCanvasLayer_);
  listCanvas->SetSortingOrder(kListSortingOrder);
  if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
  list->SetActive(true);
  if (!self) return false;

  // This is the item inside the new list, not the one in the template, so the changes made to it
  // leave the template as it was.
  DropdownItem* itemTemplate = list->GetComponentInChildren<DropdownItem>(true);
  if (!itemTemplate) {
    Debug::LogError("Dropdown '" + name() + "': the list has no item.");
    Hide();
    return false;
  }
  // Switched on while it is copied, so the items come out active; it is switched off again after
  // the loop.
  itemTemplate->gameObject()->SetActive(true);
  auto* itemRect = itemTemplate->rectTransform();
  const float itemHeight = itemRect ? itemRect->rect().height : 0;
  const Vector2 firstPosition = itemRect ? itemRect->anchoredPosition() : Vector2::zero();
  Ref<DropdownItem> templateRef(itemTemplate);

  items_.clear();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    DropdownItem* t = templateRef.Get();
    if (!self || !t) return false;
    DropdownItem* item = CreateItem(t);
    if (!self) return false;
    if (!item) continue;
    const OptionData& option = options_[i];
    // The index is the option's, not the position in items_, so it stays right when an earlier
    // item could not be created and was skipped.
    item->index_ = static_cast<int>(i);
    item->gameObject()->SetName("Item " + std::to_string(i) + (option.text.empty() ? "" : ": " + option.text));
    if (RectTransform* r = item->rectTransform()) {
      // Rows go downwards from the first position: with a height of 20 and the first at y 0, item
      // 2 lies at y -40.
      r->SetAnchoredPosition({firstPosition.x, firstPosition.y - itemHeight * static_cast<float>(i)});
    }
    if (Text* label = item->text()) label->SetText(option.text);
    if (Image* image = item->image()) {
      image->SetSprite(option.image);
      image->SetEnabled(!option.image.empty());
    }
    if (Toggle* toggle = item->toggle()) {
      // Set without notification, so that marking the current value while building does not count
      // as a choice.
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      Ref<DropdownItem> itemRef(item);
      // The new toggle state is ignored: switching an item on or off both count as choosing it.
      toggle->onValueChanged.AddListener([self, itemRef](bool) {
        Dropdown* d = self.Get();
        DropdownItem* it = itemRef.Get();
        if (d && it) d->OnSelectItem(it);
      });
    }
    items_.emplace_back(item);
  }
  if (DropdownItem* t = templateRef.Get()) {
    t->gameObject()->SetActive(false);
    if (auto* content = dynamic_cast<RectTransform*>(t->transform()->parent())) {
      Vector2 size = content->sizeDelta();
      // Only the height is replaced, to fit every option: 5 options of height 20 give 100.
      size.y = itemHeight * static_cast<float>(options_.size());
      content->SetSizeDelta(size);
    }
  }
  if (!self) return false;

  Canvas* root = nullptr;
  if (ownCanvas) root = const_cast<Canvas*>(ownCanvas)->rootCanvas();
  if (root) {
    GameObject* blocker = CreateBlocker(root);
    if (!self) return false;
    blocker_ = blocker;
  }
  return true;
}

void Dropdown::Hide() {
  for (const Ref<DropdownItem>& item : items_) {
    if (DropdownItem* p = item.Get()) DestroyItem(p);
  }
  items_.clear();
  if (GameObject* list = list_.Get()) {
    // The handle is cleared before the calls below, so a Hide they may trigger finds no list and
    // does not destroy it twice. The blocker is treated the same way.
    list_.Reset();
    list->SetActive(false);
    DestroyDropdownList(list);
  }
  if (GameObject* blocker = blocker_.Get()) {
    blocker_.Reset();
    blocker->SetActive(false);
    DestroyBlocker(blocker);
  }
}

void Dropdown::OnSelectItem(DropdownItem* item) {
  Toggle* toggle = item->toggle();
  // A tap on the selected item switches its toggle off; it stays the selected one.
  if (toggle && !toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
  // Listeners of the value change may destroy the dropdown, so Hide is called only if it still
  // exists.
  Ref<Dropdown> self(this);
  SetValue(item->index());
  if (self) Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Show();
}

void Dropdown::OnDisable() {
  // The blocker is not a child of the dropdown and would stay behind, catching clicks, if the list
  // were not closed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::RemapReferences(const ReferenceRemap& remap) {
  // The open list, its items and the blocker are not remapped, as the copy constructor does not
  // carry them over.
  Selectable::RemapReferences(remap);
  template_ = remap(template_);
  captionText_ = remap(captionText_);
  captionImage_ = remap(captionImage_);
  itemText_ = remap(itemText_);
  itemImage_ = remap(itemImage_);
}

}  // namespace lv::engine::ui
