#pragma once
// The profile's generic value popup. SelectionPopup shows a header and one selection component:
// SelectionValue, a grid of icon buttons of which one is chosen, or SelectionSnap, one vertical
// snapping wheel per key, each turned to a value. The field that opens it fills a
// SelectionPopupData and gets back, on confirm, the chosen value under each key. The popup never
// closes itself: the caller's confirm and cancel actions remove and dispose it. Everything is made
// from content templates, one instance awaited after another; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine::ui {
class Button;
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace lv::engine::ui
namespace Lumaville {
class ScrollSnapVertical;
}
namespace Lumaville::Orvenic::Hollowmere::Addressable {
template <class T>
class InstantiateAsset;
}

namespace Lumaville::Profile {

class SelectionNode;
struct SelectionPopupData;

// Key -> value, in the order the keys were first set (the wheels follow it).
using SelectionKeys = lv::OrderedMap<std::string, std::string>;
using SelectionValues = lv::OrderedMap<std::string, std::vector<std::string>>;
using SelectionLocalize = lv::OrderedMap<std::string, bool>;

class BaseSelectionComponent : public lv::engine::ui::UIBehaviour {
 public:
  enum class SelectionType : std::int32_t { Value = 0, Snap = 1 };

  std::shared_ptr<SelectionKeys> CurrentSelectKeys = std::make_shared<SelectionKeys>();

  virtual void Dispose() {}
  virtual lv::engine::Task<void> Initialize(std::shared_ptr<SelectionPopupData> data);
  virtual std::shared_ptr<SelectionKeys> GetCurrentSelectKeys() { return CurrentSelectKeys; }

 protected:
  BaseSelectionComponent() = default;
  BaseSelectionComponent(const BaseSelectionComponent&) = default;
};

// The caller's record. The dictionaries are the caller's: value mode writes the tapped value into
// CurrentSelectKeys itself.
struct SelectionPopupData {
  BaseSelectionComponent::SelectionType Type = BaseSelectionComponent::SelectionType::Value;
  std::shared_ptr<SelectionValues> Values;
  std::shared_ptr<SelectionKeys> CurrentSelectKeys;
  std::string Headerkey;
  std::string IconFormat;
  std::function<void(std::shared_ptr<SelectionKeys>)> OnConfirm;
  std::function<void()> OnCancel;
  std::int32_t Row = 2;
  std::int32_t Col = 5;
  std::int32_t Padding = 10;
  std::int32_t Space = 10;
  std::shared_ptr<SelectionLocalize> IsSetLocalizeValues;
};

class SelectionPopup : public lv::engine::Cloneable<SelectionPopup, lv::engine::ui::UIBehaviour> {
 public:
  using SelectionPopupData = ::Lumaville::Profile::SelectionPopupData;
  static constexpr const char* ProfileSelectionValuePath = "Profile_SelectionValue";
  static constexpr const char* ProfileSelectionSnapPath = "Profile_SelectionSnap";

  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::Transform> container;
  lv::engine::Ref<BaseSelectionComponent> selectionComponent;
  std::shared_ptr<SelectionPopupData> selectionPopupData;

  // Completes when the component is built and filled; a template that does not resolve or an
  // instance that comes out empty faults it, the popup left as far as it was built.
  lv::engine::Task<void> Initialize(std::shared_ptr<SelectionPopupData> data);
  // Without a component the record's cancel; else its confirm with the component's values.
  void OnConfirm();
  void Dispose();

  // The templates of the popup, its two components, their nodes and the wheel (composition root).
  static void RegisterTemplates();

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<BaseSelectionComponent>;
  std::shared_ptr<Loader> instantiateAsset;
};

class SelectionValue : public lv::engine::Cloneable<SelectionValue, BaseSelectionComponent> {
 public:
  static constexpr const char* SelectionNodeKey = "Profile_SelectionValueNode";

  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> gridLayoutGroup;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<lv::engine::Transform> selectionNodeContainer;
  lv::engine::Ref<SelectionNode> currentSelected;
  std::string key;

  lv::engine::Task<void> Initialize(std::shared_ptr<SelectionPopupData> data) override;
  void OnSelectNode(SelectionNode* node, const std::string& value);
  void SetGridSize(const SelectionPopupData& data);
  void Dispose() override;
  // The nodes made, in order.
  const std::vector<lv::engine::Ref<SelectionNode>>& Nodes() const { return nodes; }

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<SelectionNode>;
  std::shared_ptr<Loader> instantiateAsset;
  std::vector<lv::engine::Ref<SelectionNode>> nodes;
};

class SelectionSnap : public lv::engine::Cloneable<SelectionSnap, BaseSelectionComponent> {
 public:
  static constexpr const char* SelectionSnapNodeKey = "Profile_SelectionSnapNode";
  static constexpr const char* SelectionScrollSnapKey = "Profile_SelectionScrollSnap";

  lv::engine::Ref<lv::engine::Transform> scrollContainer;
  lv::OrderedMap<std::string, lv::engine::Ref<ScrollSnapVertical>> scrolls;
  std::map<std::string, std::vector<lv::engine::Ref<lv::engine::ui::Text>>> nodes;
  std::shared_ptr<SelectionPopupData> selectionPopupData;

  lv::engine::Task<void> Initialize(std::shared_ptr<SelectionPopupData> data) override;
  lv::engine::Task<void> InitializeNodes();
  static std::int32_t GetCurrentSelectIndex(const std::vector<std::string>& values, const std::string& value);
  // A new dictionary: each wheel's key with the value in view.
  std::shared_ptr<SelectionKeys> GetCurrentSelectKeys() override;
  void Dispose() override;

 private:
  using ScrollLoader = Orvenic::Hollowmere::Addressable::InstantiateAsset<ScrollSnapVertical>;
  using NodeLoader = Orvenic::Hollowmere::Addressable::InstantiateAsset<lv::engine::ui::Text>;
  std::shared_ptr<ScrollLoader> instantiateScroll;
  std::shared_ptr<NodeLoader> instantiateNode;
};

}  // namespace Lumaville::Profile
