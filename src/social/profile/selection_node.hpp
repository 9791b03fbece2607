#pragma once
// The profile's small option buttons. A SelectionNode is an icon, a value text, click actions and a
// "selected" mark; it serves the selection popup's grid, the popularity list and the editor's item
// grid. SelectionNodes is a short list of such buttons that slides in and out: the option menu of
// the profile's action buttons. Both are made from content templates; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine
namespace lv::engine::ui {
class Button;
}
namespace Lumaville::Orvenic::Hollowmere::Addressable {
template <class T>
class InstantiateAsset;
}

namespace Lumaville::Profile {

class SelectionNode : public lv::engine::Cloneable<SelectionNode, BaseImageAndTextUi> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> Button;
  lv::engine::Ref<lv::engine::GameObject> selectGraphic;

  // One more click listener (the earlier ones stay); a null action is never called.
  void SetListener(std::function<void()> onSelect);
  // Sets the icon through the base (no sprite keeps the one shown) and always shows the icon.
  void SetIcon(const std::string& sprite) override;
  void SetColorIcon(lv::engine::Color colour);
  void SetSelectGraphic(bool on);
  bool IsSelected() const;

  // The templates "Profile_SelectionNode" (the option menu's) and "Profile_SelectionValueNode"
  // (the popup grid's): an icon, a text, a button and a hidden mark.
  static lv::engine::GameObject* BuildTemplate();

 protected:
  // The parts every node template has, on a node made on a square root of `size`: its button, an
  // icon of `iconSize`, the value text and the hidden selection mark.
  static void AddNodeParts(SelectionNode& node, float size, float iconSize);
};

class SelectionNodes : public lv::engine::Cloneable<SelectionNodes, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr const char* SelectionNodeKey = "Profile_SelectionNode";

  lv::engine::Ref<lv::engine::UIAnimation> selectionAnimate;
  lv::engine::Ref<lv::engine::Transform> nodeContainer;
  std::vector<lv::engine::Ref<SelectionNode>> selectionNodes;

  lv::engine::Task<void> InitializeAsync();
  // A node under the container; a non-empty key sets its text to the general table's text of the
  // key; onSelect is bound as one more listener. Null when the template gave nothing.
  lv::engine::Task<SelectionNode*> CreateNewNode(std::function<void()> onSelect, std::string key);
  lv::engine::Task<SelectionNode*> CreateSelectionNode();
  void ShowNodes();
  void HideNodes();
  void ToggleShowNode();
  bool IsShow() const { return isShow; }
  void Dispose();

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<SelectionNode>;
  std::shared_ptr<Loader> instantiateAsset;
  bool isShow = false;
};

}  // namespace Lumaville::Profile
