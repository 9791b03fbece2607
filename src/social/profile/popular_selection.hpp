#pragma once
// The popularity popup of the profile's badge: four tabs, the player's popularity steps and the
// fame ranks of the player's room, club and marital house, each entry with its name, the points it
// needs and its icon. Only an entry the local player has reached on the own profile can be
// confirmed; the popup reports the marked entry's icon key, and the badge component saves it. It
// sends nothing itself and never closes itself: the opener disposes and releases it. Made from a
// content template; main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/profile/selection_node.hpp"
#include "ui/items/sub_menu_buttons.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine
namespace lv::engine::ui {
class Button;
class ScrollRect;
class Text;
}  // namespace lv::engine::ui
namespace Lumaville::Orvenic::Hollowmere::Addressable {
template <class T>
class InstantiateAsset;
}

namespace Lumaville::Profile {

class PopularNode;

class PopularSubMenuButton : public lv::engine::Cloneable<PopularSubMenuButton, BaseSubMenuButton> {
 public:
  enum class PopularType : std::int32_t { None = 0, Player = 1, House = 2, Club = 3, Marital = 4 };

  PopularType Type = PopularType::None;
};

class PopularSelection : public lv::engine::ui::UIBehaviour, public lv::core::WithLifetime {
 public:
  using PopularType = PopularSubMenuButton::PopularType;
  static constexpr const char* PopularNodeKey = "Profile_PopularNode";

  struct PopularNodeData {
    std::string nameText;
    std::string pointText;
    std::string iconKey;
    bool isActive = false;
  };

  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  std::vector<lv::engine::Ref<PopularSubMenuButton>> subMenuButtons;
  lv::engine::Ref<lv::engine::UIAnimation> uiAnimatedElement;  // optional
  lv::engine::Ref<PopularSubMenuButton> currentSelectButton;
  std::map<PopularType, std::vector<PopularNodeData>> popularDatas;
  std::string currentId;
  lv::engine::Ref<PopularNode> currentSelectNode;
  bool isInitialize = false;

  // Completes once the first tab is shown.
  lv::engine::Task<void> Initialize(std::string currentId, std::function<void(std::string)> onSelect,
                                    std::function<void()> onCancel);
  // The four lists: the popularity steps, then the fame ranks of the room, the club and the house.
  lv::engine::Task<void> InitDatas();
  lv::engine::Task<void> ShowSelect(PopularSubMenuButton* button);
  void OnSelectNode(PopularNode* node);
  // The nodes of the tab shown, in order.
  const std::vector<lv::engine::Ref<PopularNode>>& Nodes() const { return nodes_; }
  void Dispose();

  // "{0:N0} Points".
  static std::string PointText(double point);
  // The popup "Profile_PopularSelection" and its node "Profile_PopularNode" (composition root).
  static void RegisterTemplates();

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<PopularNode>;
  void ClearNode();

  std::shared_ptr<Loader> instantiateAsset;
  std::vector<lv::engine::Ref<PopularNode>> nodes_;

 protected:
  void OnDestroy() override;
};

class PopularNode : public lv::engine::Cloneable<PopularNode, SelectionNode> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> pointText;
  PopularSelection::PopularNodeData PopularNodeData;

  void Initialize(PopularSelection::PopularNodeData data, std::function<void(PopularNode*)> onSelect);
};

}  // namespace Lumaville::Profile
