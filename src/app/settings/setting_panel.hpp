#pragma once
// SettingPanel: the settings panel, a node of the navigator (Node::Setting). Once its show
// animation completes it builds the menu: every page that has a controller is initialised, in menu
// order, and gets a button made from the button template; then the first page (NoticeA) is shown
// with its button selected. One page shows at a time; tapping the button of the page shown changes
// nothing. A fresh panel is made for every opening, so the menu is built once per opening.
#include <map>
#include <memory>

#include "app/settings/base_setting_component.hpp"
#include "app/settings/setting_panel_type.hpp"
#include "base/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

class SlotList;

class MenuButton;
class SettingMenuButton;

struct SettingPanelStructure {
  SettingMenuButton* menuButton = nullptr;
  lv::engine::Ref<lv::engine::GameObject> panel;
  BaseSettingComponent* settingComponent = nullptr;
};

class SettingPanel : public NavigationNode {
 public:
  // The page object and controller of one page of the template.
  struct Page {
    lv::engine::Ref<lv::engine::GameObject> panel;
    std::unique_ptr<BaseSettingComponent> controller;
  };

  std::map<SettingPanelType, SettingPanelStructure> menuButtonDict;
  lv::engine::Ref<lv::engine::UIAnimation> uiAnimation;
  lv::engine::Ref<SettingMenuButton> settingMenuButtonPrefab;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;

  // Gives the template a page: its object (hidden at once) and its controller. A page without a
  // controller has no button.
  void SetPage(SettingPanelType type, lv::engine::GameObject* panel, std::unique_ptr<BaseSettingComponent> controller);
  const Page* GetPage(SettingPanelType type) const;

  // Makes one page of the template under its page container: the page's object and controller.
  using PageBuilder = Page (*)(lv::engine::Transform* pages);
  // The template gives every registered page to the panel it builds (main thread, at start-up).
  static void RegisterPage(SettingPanelType type, PageBuilder builder);
  static bool HasRegisteredPage(SettingPanelType type);
  static void ClearRegisteredPages();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // The builder of a page controller T with `static GameObject* Build(T&, Transform*)`.
  template <class T>
  static Page BuildPage(lv::engine::Transform* pages) {
    auto controller = std::make_unique<T>();
    lv::engine::GameObject* object = T::Build(*controller, pages);
    return Page{lv::engine::Ref<lv::engine::GameObject>(object), std::move(controller)};
  }

  SettingPanelType currentSettingPanelType() const { return currentSettingPanelType_; }

  // InitMenuButton once the show animation completes (at once without one), the base opening,
  // then the played time is saved without waiting.
  void WhenOpen() override;
  void InitMenuButton();
  void OnClickMenuSetting(MenuButton* menuButton);

  // The panel's template: the show animation, the close cross, the menu container, the hidden
  // button template and the registered pages; more pages are given with SetPage.
  static lv::engine::GameObject* BuildTemplate();
  // BuildTemplate under the navigator's panel address of Node::Setting (the engine's prefab
  // registry).
  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  std::map<SettingPanelType, Page> pages_;
  SettingPanelType currentSettingPanelType_ = SettingPanelType::Unknown;
  lv::Connection showComplete_;
  bool menuBuilt_ = false;
};

}  // namespace Lumaville
