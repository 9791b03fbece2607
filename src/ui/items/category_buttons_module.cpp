/*
 * Builds a column of category toggles from templates and turns each toggle's value changes into
 * colours, folding and one report to the screen. A toggle is copied by Make, stored in the map of
 * its kind, then initialised, which attaches the listener that leads to OnToggleChanged. Sub
 * toggles push their selection colours and badge state up to their parent, while a parent's own
 * toggle only folds or unfolds its children. Parents must be added before their sub toggles.
 * Selecting from code clears the toggles first and then sets the wanted one.
 */
#include "ui/items/category_buttons_module.hpp"

#include <utility>

#include "base/format.hpp"
#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
#include "engine/debug.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville::LeftCategory {

namespace {

// One pair of colours is shared by every toggle. Alpha 0 stands for not loaded yet, so the named
// colour is asked for again on each call until it comes back with some alpha.
lv::engine::Color& SharedColor(bool active) {
  static lv::engine::Color activeColor{0, 0, 0, 0};
  static lv::engine::Color inactiveColor{0, 0, 0, 0};
  lv::engine::Color& color = active ? activeColor : inactiveColor;
  if (color.a == 0) {
    color = active ? InGameColor::InGameColorConst::Active() : InGameColor::InGameColorConst::InActive();
  }
  return color;
}

// A label reads on its plate at this contrast or better.
constexpr float kLabelContrast = 4.5f;

void Paint(const std::vector<lv::engine::Ref<lv::engine::ui::Graphic>>& graphics, lv::engine::Color color) {
  for (const auto& g : graphics) {
    if (lv::engine::ui::Graphic* graphic = g.Get()) graphic->SetColor(color);
  }
}

}  // namespace

lv::engine::Color BaseLeftCategoryToggle::ActiveColor() { return SharedColor(true); }
lv::engine::Color BaseLeftCategoryToggle::InactiveColor() { return SharedColor(false); }

// Stores the identity and callback, then attaches the listener. Call it while no tag is shown,
// because the label size read here is the base from which SetTag and HideTag work. Without a
// toggle only the fields are set, and nothing will be painted or reported.
void BaseLeftCategoryToggle::InitToggle(std::uint32_t id, eLeftCategoryType type, OnToggleChangedCallback callback,
                                        lv::engine::ui::ToggleGroup* group) {
  onToggleValueChanged = std::move(callback);
  categoryType = type;
  categoryId = id;
  if (label) originalLabelSize = label->rectTransform()->sizeDelta();
  lv::engine::ui::Toggle* t = toggle.Get();
  if (t == nullptr) return;
  if (group != nullptr && group != t->group()) t->SetGroup(group);
  // Clears whatever was attached before, so initialising twice doesn't report each change twice.
  t->onValueChanged.RemoveAllListeners();
  // The listener holds a Ref and looks the object up on each call, so a change that arrives after
  // this toggle is destroyed does nothing.
  const lv::engine::Ref<BaseLeftCategoryToggle> self(this);
  t->onValueChanged.AddListener([self](bool on) {
    if (BaseLeftCategoryToggle* b = self.Get()) b->OnToggleChanged(on);
  });
  // Paints the starting state without reporting it. The call is virtual, so a parent runs its own
  // version here.
  ApplyColorRules(t->isOn());
}

void BaseLeftCategoryToggle::OnToggleChanged(bool selected) { ReportChange(selected); }

void BaseLeftCategoryToggle::ReportChange(bool selected) {
  // Drops a value equal to the last one reported. The stored value starts as false, so an off that
  // arrives before any on is not reported either.
  if (selected == isSelectedTemp) return;
  if (onToggleValueChanged) onToggleValueChanged(selected, categoryId, categoryType);
  // Runs after the screen's callback. For a sub toggle with a parent this recolours the parent.
  if (onToggleSharedStatusTo) onToggleSharedStatusTo(selected);
  isSelectedTemp = selected;
}

void BaseLeftCategoryToggle::ApplyColorRules(bool selected) {
  Paint(colorAffectedGraphics, selected ? InactiveColor() : ActiveColor());
  Paint(revertedColorGraphics, selected ? ActiveColor() : InactiveColor());
  // The plate may itself be among the graphics painted above, so its colour is read only after
  // both lists are done.
  const lv::engine::ui::Graphic* plate = labelPlate.Get();
  if (label && plate != nullptr)
    label->SetColor(ColorUtils::ReadableInk(label->color(), plate->color(), kLabelContrast));
}

void BaseLeftCategoryToggle::SetTag(const std::string& text, lv::engine::Color background, lv::engine::Color labelColor) {
  if (tagLabel) {
    tagLabel->SetText(text);
    tagLabel->SetColor(labelColor);
  }
  if (tagBg) {
    tagBg->SetColor(background);
    tagBg->gameObject()->SetActive(true);
  }
  // Computed from the stored size, not the current one, so repeated calls don't shrink the label
  // further: with the default offset a label 300 wide becomes 180 each time.
  if (label) label->rectTransform()->SetSizeDelta(originalLabelSize + LabelSizeOffset);
}

void BaseLeftCategoryToggle::HideTag() {
  if (tagBg) tagBg->gameObject()->SetActive(false);
  if (label) label->rectTransform()->SetSizeDelta(originalLabelSize);
}

void BaseLeftCategoryToggle::SetInteractable(bool interactable) {
  if (toggle) toggle->SetInteractable(interactable);
}

// Changes only the toggle's value. Painting and reporting are left to the listener attached in
// InitToggle.
void BaseLeftCategoryToggle::SetToggle(bool isOn) {
  if (toggle) toggle->SetIsOn(isOn);
}

void BaseLeftCategoryToggle::SetNotiStatus(bool isNoti) {
  if (notiPoint) notiPoint->SetNotiStatus(isNoti);
}

// Every reference to one of the template's parts has to pass through here, so a new Ref field of
// that sort needs its own line.
void BaseLeftCategoryToggle::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  toggle = remap(toggle);
  label = remap(label);
  for (auto& g : colorAffectedGraphics) g = remap(g);
  for (auto& g : revertedColorGraphics) g = remap(g);
  tagLabel = remap(tagLabel);
  tagBg = remap(tagBg);
  notiPoint = remap(notiPoint);
  labelPlate = remap(labelPlate);
}

// ---- normal

void NormalLeftCategoryToggle::InitToggleWithLabel(std::uint32_t id, const std::string& text,
                                                   OnToggleChangedCallback callback, lv::engine::ui::ToggleGroup* group) {
  if (label) label->SetText(text);
  InitToggle(id, eLeftCategoryType::Normal, std::move(callback), group);
}

void NormalLeftCategoryToggle::OnToggleChanged(bool selected) {
  // Colours come first, so the screen's callback finds the toggle already painted.
  ApplyColorRules(selected);
  ReportChange(selected);
}

// ---- parent

void ParentLeftCategoryToggle::InitToggleWithLabel(std::uint32_t id, const std::string& text,
                                                   OnToggleChangedCallback callback, bool hideChildren,
                                                   lv::engine::ui::ToggleGroup* group) {
  if (label) label->SetText(text);
  toggleHideChildren = hideChildren;
  // Runs before the check graphic is taken over below, so on a first setup ApplyColorRules has no
  // graphic to enable yet.
  InitToggle(id, eLeftCategoryType::Parent, std::move(callback), group);
  // The parent's check graphic follows its children, not its own toggle.
  if (lv::engine::ui::Toggle* t = toggle.Get()) {
    if (lv::engine::ui::Graphic* g = t->graphic()) {
      originalToggleGraphic = g;
      // Once detached, the graphic is no longer driven by the toggle and only ApplyColorRules
      // switches it. On a repeated setup graphic() is null, so the one stored earlier is kept.
      t->SetGraphic(nullptr);
      g->SetEnabled(false);
    }
  }
}

// Adding the same child twice has no effect. The order of adding is the order in which the
// children are listed when unfolded.
void ParentLeftCategoryToggle::AddChild(SubLeftCategoryToggle* child) {
  for (const auto& c : childrenToggle) {
    if (c.Get() == child) return;
  }
  childrenToggle.emplace_back(child);
}

// Turns the arrow, moves the children and then reports, so the callback sees the finished layout.
// It doesn't repaint: after setup a parent's colours come from its sub toggles.
void ParentLeftCategoryToggle::OnToggleChanged(bool selected) {
  if (arrowIcon) {
    // Scaling by -1 on both x and y equals a half turn of a flat icon: a corner at (1, 2) goes to
    // (-1, -2).
    const float s = selected ? 1.0f : -1.0f;
    arrowIcon->transform()->SetLocalScale({s, s, s});
    arrowIcon->SetActive(!childrenToggle.empty() && toggleHideChildren);
  }
  ApplyChildrenVisibility(selected);
  ReportChange(selected);
}

// Folds by moving objects, not by switching them off: unfolded children sit beside the parent,
// folded ones under childrenHolder. A sub toggle is created in the column itself and stays there
// until the next call of this method, so call SetDisplayMode or change the parent's value after
// adding children.
void ParentLeftCategoryToggle::ApplyChildrenVisibility(bool selected) {
  if (!toggleHideChildren || childrenToggle.empty() || !childrenHolder) return;
  lv::engine::Transform* own = transform()->parent();
  for (std::size_t i = 0; i < childrenToggle.size(); ++i) {
    SubLeftCategoryToggle* child = childrenToggle[i].Get();
    if (child == nullptr) continue;
    if (selected && own != nullptr) {
      child->transform()->SetParent(own, false);
      // The parent's index is read again for each child because moving a sibling can shift it. A
      // parent at index 2 with three children gives them 3, 4 and 5.
      child->transform()->SetSiblingIndex(transform()->GetSiblingIndex() + 1 + static_cast<int>(i));
    } else {
      child->transform()->SetParent(childrenHolder.Get(), false);
    }
  }
}

void ParentLeftCategoryToggle::ApplyColorRules(bool selected) {
  BaseLeftCategoryToggle::ApplyColorRules(selected);
  // The check graphic is shown while the last sub toggle to report was selected, whatever the
  // parent's own toggle says.
  if (lv::engine::ui::Graphic* g = originalToggleGraphic.Get()) g->SetEnabled(selected);
}

// Turning the badge on is immediate, but turning it off is refused while some child still shows
// one. With badges on two children, clearing the first leaves the parent's on and clearing the
// second removes it.
void ParentLeftCategoryToggle::SetNotiStatus(bool isNoti) {
  if (isNoti && IsNotiShown()) return;
  bool shown = isNoti;
  std::string decidedBy;
  if (!shown) {
    for (const auto& c : childrenToggle) {
      if (SubLeftCategoryToggle* child = c.Get(); child != nullptr && child->IsNotiShown()) {
        shown = true;
        decidedBy = child->gameObject()->name();
        break;
      }
    }
  }
  if (!decidedBy.empty()) lv::engine::Debug::Log(decidedBy + " keeps its parent's badge");
  // Logs the value asked for, which differs from the one applied when a child keeps the badge on.
  lv::engine::Debug::Log(lv::Format("{0} SetNotiStatus {1}", gameObject()->name(), isNoti ? "True" : "False"));
  BaseLeftCategoryToggle::SetNotiStatus(shown);
}

void ParentLeftCategoryToggle::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseLeftCategoryToggle::RemapReferences(remap);
  childrenHolder = remap(childrenHolder);
  arrowIcon = remap.Map(arrowIcon.Get());
}

// ---- sub

void SubLeftCategoryToggle::InitToggleWithLabel(std::uint32_t id, const std::string& text,
                                                OnToggleChangedCallback callback, lv::engine::ui::ToggleGroup* group,
                                                ParentLeftCategoryToggle* parent) {
  if (label) label->SetText(text);
  InitToggle(id, eLeftCategoryType::Sub, std::move(callback), group);
  // Without a parent the toggle works alone: its selection and badge are passed to nobody.
  if (parent == nullptr) return;
  parent->AddChild(this);
  parentToggle = parent;
  const lv::engine::Ref<ParentLeftCategoryToggle> p(parent);
  // Passes only the colours on. The parent's own toggle value, and with it the folding, is left
  // alone.
  onToggleSharedStatusTo = [p](bool selected) {
    if (ParentLeftCategoryToggle* owner = p.Get()) owner->ApplyColorRules(selected);
  };
}

void SubLeftCategoryToggle::OnToggleChanged(bool selected) {
  ApplyColorRules(selected);
  ReportChange(selected);
}

void SubLeftCategoryToggle::SetNotiStatus(bool isNoti) {
  // The own badge is set first because the parent, when asked to clear, looks at its children's
  // badges and must find the new state here.
  BaseLeftCategoryToggle::SetNotiStatus(isNoti);
  if (ParentLeftCategoryToggle* parent = parentToggle.Get()) parent->SetNotiStatus(isNoti);
}

// ---- the column

template <class T>
T* CategoryButtonsModule::Make(const lv::engine::Ref<T>& prototype, const std::string& name) {
  // Copies the template's whole object into categoryHolder and returns the wanted component of the
  // copy, or null if there is no template or no such component. The copy isn't initialised yet;
  // the caller does that after storing it.
  T* source = prototype.Get();
  if (source == nullptr) return nullptr;
  lv::engine::GameObject* made = lv::engine::ui::InstantiateWidget(source->gameObject(), categoryHolder.Get());
  T* toggleCopy = made ? made->GetComponent<T>() : nullptr;
  if (toggleCopy == nullptr) return nullptr;
  // Switched on explicitly, so the template itself can stay inactive in the scene.
  made->SetActive(true);
  made->SetName(name);
  return toggleCopy;
}

ParentLeftCategoryToggle* CategoryButtonsModule::AddParentCategoryButton(std::uint32_t id, const std::string& text,
                                                                         OnToggleChangedCallback onSelectCategory,
                                                                         bool isMainCategory) {
  // The first toggle with an id stays: a repeat makes nothing and returns null, so callers must
  // check the result.
  if (parentCategoryButtonsDict.count(id) > 0) {
    lv::engine::Debug::LogError(
        lv::Format("Already has category of {0}:: replace existing category button object...", std::to_string(id)));
    return nullptr;
  }
  ParentLeftCategoryToggle* parent = Make(parentCategoryPrototype, "parentItem " + std::to_string(id));
  if (parent == nullptr) return nullptr;
  parentCategoryButtonsDict[id] = parent;
  if (isMainCategory) AddMainCategory(id, parent);
  // The display mode is read here for folding and for the group, so set it before adding parents.
  // AlwaysShowAll gives no folding and no group, Free gives folding without a group, and
  // ExtendOnlyOne gives both.
  parent->InitToggleWithLabel(id, text, std::move(onSelectCategory), memberDisplayMode != eDisplayMember::AlwaysShowAll,
                              memberDisplayMode == eDisplayMember::ExtendOnlyOne ? toggleGroupParent.Get() : nullptr);
  parent->SetInteractable(memberDisplayMode != eDisplayMember::AlwaysShowAll);
  return parent;
}

NormalLeftCategoryToggle* CategoryButtonsModule::AddCategoryButton(std::uint32_t id, const std::string& text,
                                                                   OnToggleChangedCallback onSelectCategory,
                                                                   bool isMainCategory) {
  if (categoryButtonsDict.count(id) > 0) {
    lv::engine::Debug::LogError(
        lv::Format("Already has category of {0}:: replace existing category button object...", std::to_string(id)));
    return nullptr;
  }
  NormalLeftCategoryToggle* normal = Make(normalCategoryPrototype, "parentItem " + std::to_string(id));
  if (normal == nullptr) return nullptr;
  categoryButtonsDict[id] = normal;
  if (isMainCategory) AddMainCategory(id, normal);
  // Normal toggles join the same group as sub toggles, so both kinds take part in one selection.
  normal->InitToggleWithLabel(id, text, std::move(onSelectCategory), toggleGroupSub.Get());
  return normal;
}

SubLeftCategoryToggle* CategoryButtonsModule::AddSubCategoryButton(std::uint32_t id, const std::string& text,
                                                                   std::uint32_t parentCategory,
                                                                   OnToggleChangedCallback onSelectCategory) {
  ParentLeftCategoryToggle* parent = nullptr;
  // The parent is looked up before anything is copied, so an unknown parent id leaves no stray
  // object behind.
  if (!TryGetParent(parentCategory, parent)) {
    lv::engine::Debug::LogError(lv::Format("Cannot find parent category of {0}", std::to_string(parentCategory)));
    return nullptr;
  }
  SubLeftCategoryToggle* sub = Make(subCategoryPrototype, "cateItem " + std::to_string(id));
  if (sub == nullptr) return nullptr;
  // Unlike the other two kinds, a repeated id is only a warning here: the new toggle takes over
  // the entry and later lookups return it.
  if (subCategoryButtonsDict.count(id) > 0) {
    lv::engine::Debug::LogWarning(
        lv::Format("Already has category of {0}:: replace existing category button object...", std::to_string(id)));
  }
  subCategoryButtonsDict[id] = sub;
  sub->InitToggleWithLabel(id, text, std::move(onSelectCategory), toggleGroupSub.Get(), parent);
  return sub;
}

void CategoryButtonsModule::AddMainCategory(std::uint32_t id, BaseLeftCategoryToggle* toggle) {
  // Parents and normal toggles share this map, so a parent and a normal toggle that are both main
  // categories need different ids. The first one registered stays.
  if (mainCategoryButtons.count(id) > 0) {
    lv::engine::Debug::LogError(lv::Format(
        "Already has category of {0}:: replace existing main category button object...", std::to_string(id)));
    return;
  }
  mainCategoryButtons[id] = toggle;
}

void CategoryButtonsModule::SetDisplayMode(eDisplayMember mode) {
  memberDisplayMode = mode;
  for (const auto& [id, ref] : parentCategoryButtonsDict) {
    ParentLeftCategoryToggle* parent = ref.Get();
    if (parent == nullptr) continue;
    // Folds or unfolds by the value the parent's toggle has now, without changing it or reporting
    // anything.
    parent->ApplyChildrenVisibility(parent->Toggle() && parent->Toggle()->isOn());
    parent->SetInteractable(mode != eDisplayMember::AlwaysShowAll);
  }
}

template <class T>
static bool Find(const std::map<std::uint32_t, lv::engine::Ref<T>>& map, std::uint32_t id, T*& out) {
  const auto it = map.find(id);
  // An id whose toggle has been destroyed counts as missing. The out pointer is always written,
  // and is null whenever the result is false.
  out = it == map.end() ? nullptr : it->second.Get();
  return out != nullptr;
}

bool CategoryButtonsModule::TryGetParent(std::uint32_t id, ParentLeftCategoryToggle*& toggle) const {
  return Find(parentCategoryButtonsDict, id, toggle);
}
bool CategoryButtonsModule::TryGet(std::uint32_t id, NormalLeftCategoryToggle*& toggle) const {
  return Find(categoryButtonsDict, id, toggle);
}
bool CategoryButtonsModule::TryGetSub(std::uint32_t id, SubLeftCategoryToggle*& toggle) const {
  return Find(subCategoryButtonsDict, id, toggle);
}
bool CategoryButtonsModule::TryGetMain(std::uint32_t id, BaseLeftCategoryToggle*& toggle) const {
  return Find(mainCategoryButtons, id, toggle);
}

// Covers all three kinds: normal and sub toggles through their common group, parents one by one,
// since they are in a group only under ExtendOnlyOne.
void CategoryButtonsModule::ClearAllToggleValue() {
  if (lv::engine::ui::ToggleGroup* group = toggleGroupSub.Get()) {
    for (lv::engine::ui::Toggle* t : group->registeredToggles()) t->SetIsOn(false);
  }
  for (const auto& [id, ref] : parentCategoryButtonsDict) {
    if (ParentLeftCategoryToggle* parent = ref.Get()) parent->SetToggle(false);
  }
}

// Leaves the parents' values as they are, so unfolded sections stay open while the selection
// inside them is cleared.
void CategoryButtonsModule::ClearSubToggleValues() {
  if (lv::engine::ui::ToggleGroup* group = toggleGroupSub.Get()) {
    for (lv::engine::ui::Toggle* t : group->registeredToggles()) t->SetIsOn(false);
  }
}

bool CategoryButtonsModule::TrySetActiveParentToggle(std::uint32_t id) {
  ParentLeftCategoryToggle* parent = nullptr;
  if (!TryGetParent(id, parent)) return false;
  parent->SetToggle(true);
  return true;
}

bool CategoryButtonsModule::TrySetActiveToggle(std::uint32_t id) {
  NormalLeftCategoryToggle* normal = nullptr;
  if (!TryGet(id, normal)) return false;
  normal->SetToggle(true);
  return true;
}

bool CategoryButtonsModule::TrySetActiveSubToggle(std::uint32_t id) {
  SubLeftCategoryToggle* sub = nullptr;
  if (!TryGetSub(id, sub)) return false;
  // The parent goes on first, so its children are unfolded before the sub toggle is selected.
  if (ParentLeftCategoryToggle* parent = sub->ParentToggle()) parent->SetToggle(true);
  sub->SetToggle(true);
  return true;
}

void CategoryButtonsModule::SetActiveParentToggle(std::uint32_t id) {
  ClearAllToggleValue();
  TrySetActiveParentToggle(id);
}

// Clearing comes before the lookup, so an unknown id leaves nothing selected. The TrySet methods
// change nothing in that case and return false.
void CategoryButtonsModule::SetActiveToggle(std::uint32_t id) {
  ClearAllToggleValue();
  TrySetActiveToggle(id);
}

void CategoryButtonsModule::SetActiveSubToggle(std::uint32_t id) {
  ClearAllToggleValue();
  TrySetActiveSubToggle(id);
}

void CategoryButtonsModule::SetActiveAnyToggle(std::uint32_t id) {
  ClearAllToggleValue();
  // The kinds are tried in a fixed order and the first match wins: if id 5 is both a parent and a
  // normal category, the parent is selected.
  if (TrySetActiveParentToggle(id)) return;
  if (TrySetActiveToggle(id)) return;
  TrySetActiveSubToggle(id);
}

void CategoryButtonsModule::CleanAndSetMainToggle(std::uint32_t id) {
  ClearAllToggleValue();
  BaseLeftCategoryToggle* main = nullptr;
  if (!TryGetMain(id, main)) return;
  main->SetToggle(true);
  // A main category can be of either kind. Turning on a parent only unfolds it, so its first child
  // is selected as well to give the screen a real choice.
  if (auto* parent = dynamic_cast<ParentLeftCategoryToggle*>(main); parent != nullptr && !parent->Children().empty()) {
    if (SubLeftCategoryToggle* first = parent->Children().front().Get()) first->SetToggle(true);
  }
}

void CategoryButtonsModule::DestroyAll() {
  for (const auto& [id, ref] : parentCategoryButtonsDict) {
    if (auto* t = ref.Get()) lv::engine::Object::Destroy(t->gameObject());
  }
  for (const auto& [id, ref] : subCategoryButtonsDict) {
    if (auto* t = ref.Get()) lv::engine::Object::Destroy(t->gameObject());
  }
  for (const auto& [id, ref] : categoryButtonsDict) {
    if (auto* t = ref.Get()) lv::engine::Object::Destroy(t->gameObject());
  }
  parentCategoryButtonsDict.clear();
  subCategoryButtonsDict.clear();
  categoryButtonsDict.clear();
  // These entries point to toggles of the other maps, so they are dropped without a Destroy of
  // their own. A toggle that the caller registered directly through AddMainCategory isn't
  // destroyed here.
  mainCategoryButtons.clear();
}

}  // namespace Lumaville::LeftCategory
