/*
 * Assembles the settings panel and runs its tabbed menu. RegisterPage fills one shared table of
 * builders; BuildTemplate runs them and passes the results to SetPage, which keeps them in pages_.
 * On opening, WhenOpen leads to InitMenuButton, which fills menuButtonDict from pages_. From then
 * on OnClickMenuSetting switches pages using that map and currentSettingPanelType_. Pages must
 * therefore be registered before the template is built, or given by SetPage before the menu is.
 */
#include "app/settings/setting_panel.hpp"

#include "core/slot_list.hpp"

#include <string>

#include "base/json/enum_names.hpp"

#include <string>
#include <utility>

#include "app/settings/setting_menu_button.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui_animation.hpp"
#include "player/game_data.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::RectTransform;

// Call this before the menu is built: a page given later gets no button, and replacing a page
// destroys its old controller, to which menuButtonDict keeps a plain pointer. For Unknown nothing
// is stored and the passed controller is destroyed on return. A null panel is accepted.
void SettingPanel::SetPage(SettingPanelType type, GameObject* panel, std::unique_ptr<BaseSettingComponent> controller) {
  if (type == SettingPanelType::Unknown) return;
  if (panel != nullptr && panel->activeSelf()) panel->SetActive(false);
  pages_[type] = Page{lv::engine::Ref<GameObject>(panel), std::move(controller)};
}

// Gives null for a type without a page. The pointer leads into pages_, so a later SetPage for the
// same type changes what it shows.
const SettingPanel::Page* SettingPanel::GetPage(SettingPanelType type) const {
  auto it = pages_.find(type);
  return it == pages_.end() ? nullptr : &it->second;
}

void SettingPanel::WhenOpen() {
  if (lv::engine::UIAnimation* animation = uiAnimation.Get()) {
    // The callback holds a reference that can be tested rather than a bare this, so a completion
    // arriving after the panel is gone does nothing.
    const lv::engine::Ref<SettingPanel> self(this);
    // Subscribed before Show, so that even an animation completing at once is heard.
    showComplete_ = animation->onShowComplete.Add([self] {
      if (SettingPanel* panel = self.Get()) panel->InitMenuButton();
    });
    NavigationNode::WhenOpen();
    animation->Show();
  } else {
    NavigationNode::WhenOpen();
    InitMenuButton();
  }
  GameData::SaveOnlinePlayedTime(true).Forget();
}

void SettingPanel::InitMenuButton() {
  // The show animation completes again after a hide and show; the menu is built once.
  if (menuBuilt_) return;
  // Set before the work starts, so a run that ends early for want of a template is not repeated
  // either.
  menuBuilt_ = true;
  showComplete_.Disconnect();
  SettingMenuButton* prefab = settingMenuButtonPrefab.Get();
  if (prefab == nullptr) {
    Debug::LogError("[SettingPanel] The panel has no menu button template; the menu stays empty");
    return;
  }
  const lv::engine::Ref<SettingPanel> self(this);
  // Walks the fixed menu order rather than pages_, so a page whose type is not in
  // kSettingMenuPages gets no button.
  for (SettingPanelType type : kSettingMenuPages) {
    auto page = pages_.find(type);
    if (page == pages_.end() || page->second.controller == nullptr) continue;
    BaseSettingComponent* controller = page->second.controller.get();
    // The controller is initialised before its button exists, so this has happened even when
    // making the button fails below.
    controller->Initialize();
    GameObject* made = lv::engine::ui::InstantiateWidget(prefab->gameObject(), menuButtonContainer.Get());
    SettingMenuButton* button = made ? made->GetComponent<SettingMenuButton>() : nullptr;
    if (button == nullptr) {
      Debug::LogError("[SettingPanel] The menu button of " + std::string(SettingPanelTypeName(type)) +
                      " could not be made");
      // A copy that lacks the SettingMenuButton component is removed, or it would stay in the tab
      // row as a dead entry.
      if (made) lv::engine::Object::Destroy(made);
      continue;
    }
    button->Init(
        [self](MenuButton* clicked) {
          if (SettingPanel* panel = self.Get()) panel->OnClickMenuSetting(clicked);
        },
        type);
    // The controller is only borrowed here; pages_ owns it.
    menuButtonDict[type] = SettingPanelStructure{button, page->second.panel, controller};
  }
  // The first page of the menu (NoticeA once every page exists).
  if (menuButtonDict.empty()) return;
  // The map is sorted by type value, so begin() is the lowest type that got a button. If NoticeA
  // has none, NoticeB is taken, and so on.
  SettingMenuButton* first = menuButtonDict.begin()->second.menuButton;
  first->Select();
  // Takes the same path as a tap. The current type is still Unknown, so the check for an already
  // shown page lets it through and there is no old page to hide.
  OnClickMenuSetting(first);
}

// Switches pages. With NoticeA shown and Display tapped, the NoticeA page is hidden and its button
// deselected, then Display becomes current, its button is selected, its page shown and its
// controller refreshed.
void SettingPanel::OnClickMenuSetting(MenuButton* menuButton) {
  auto* button = dynamic_cast<SettingMenuButton*>(menuButton);
  if (button == nullptr) return;
  const SettingPanelType type = button->SettingPanelType();
  if (type == currentSettingPanelType_) return;
  // The target is looked up before anything is hidden, so a type without a menu entry leaves the
  // current page as it is.
  auto next = menuButtonDict.find(type);
  if (next == menuButtonDict.end()) return;
  if (currentSettingPanelType_ != SettingPanelType::Unknown) {
    if (auto shown = menuButtonDict.find(currentSettingPanelType_); shown != menuButtonDict.end()) {
      if (GameObject* page = shown->second.panel.Get()) page->SetActive(false);
      if (shown->second.menuButton) shown->second.menuButton->Deselect();
    }
  }
  currentSettingPanelType_ = type;
  SettingPanelStructure& entry = next->second;
  entry.menuButton->Select();
  if (GameObject* page = entry.panel.Get()) page->SetActive(true);
  // The refresh runs at each switch, after the page object is active, while Initialize runs once
  // per menu.
  if (entry.settingComponent) entry.settingComponent->RefreshPanel();
}

// Ends the subscription for a panel destroyed before its show animation completed.
void SettingPanel::OnDestroy() { showComplete_.Disconnect(); }

namespace {

// The table is created on first use, so registering works whatever order the program's static
// objects are initialised in.
std::map<SettingPanelType, SettingPanel::PageBuilder>& PageBuilders() {
  static std::map<SettingPanelType, SettingPanel::PageBuilder> builders;
  return builders;
}

// Layout sizes in canvas units. The tab width comes to (1560 - 80 - 56) / 8 = 178, and eight tabs
// with seven gaps fill the 1480 between the margins. A ninth page needs the 7 and the 8 changed
// along with kSettingMenuPages.
constexpr float kSheetWidth = 1560;
constexpr float kSheetHeight = 900;
constexpr float kMargin = 40;
constexpr float kTabHeight = 70;
constexpr float kTabSpacing = 8;
// Eight tabs across the sheet.
constexpr float kTabWidth = (kSheetWidth - 2 * kMargin - 7 * kTabSpacing) / 8;

RectTransform* Box(const std::string& name, lv::engine::Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A menu button: its image and button, and a label whose text follows the localized key.
SettingMenuButton* BuildMenuButtonTemplate(lv::engine::Transform* parent) {
  // InitMenuButton copies this object once per page, so the parts assigned at the end must all
  // belong to it or its children.
  RectTransform* rect = Box("SettingMenuButton", parent);
  rect->SetSizeDelta({kTabWidth, kTabHeight});
  GameObject* object = rect->gameObject();
  auto* image = object->AddComponent<lv::engine::ui::Image>();
  auto* clickable = object->AddComponent<lv::engine::ui::Button>();
  clickable->SetTargetGraphic(image);
  // The label fills its button, centred, large enough to read on the tab's colour.
  RectTransform* labelRect = Box("Label", rect);
  // Anchors at opposite corners with a zero size delta make the label exactly as large as the
  // button, whatever size that has.
  labelRect->SetAnchorMin({0, 0});
  labelRect->SetAnchorMax({1, 1});
  labelRect->SetSizeDelta({0, 0});
  GameObject* label = labelRect->gameObject();
  auto* text = label->AddComponent<lv::engine::ui::Text>();
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  text->SetFontSize(24);
  auto* labelTarget = label->AddComponent<TextLabel>();
  auto* localized = label->AddComponent<LocalizedTextUI>();
  localized->SetTextMesh(labelTarget);
  auto* button = object->AddComponent<SettingMenuButton>();
  button->buttonRect = rect;
  button->button = clickable;
  button->buttonImage = image;
  button->menuText = text;
  button->localizedText = localized;
  // The template itself stays hidden; only its copies are meant to be seen.
  object->SetActive(false);
  return button;
}

}  // namespace

// The panel on the 1920 x 1080 canvas: a sheet in the middle with the title at its top left and the
// close cross in its corner, the pages' tabs in a row under the title and the page shown below them.
GameObject* SettingPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Setting)));
  auto* rootRect = root->AddComponent<RectTransform>();
  // Stretches the root over its whole parent, while the popup inside keeps a fixed size around the
  // centre.
  rootRect->SetAnchorMin({0, 0});
  rootRect->SetAnchorMax({1, 1});
  rootRect->SetSizeDelta({0, 0});
  auto* panel = root->AddComponent<SettingPanel>();
  panel->uiAnimation = root->AddComponent<lv::engine::UIAnimation>();
  RectTransform* popup = Box("Popup", rootRect);
  setting_page::Place(popup, {0.5f, 0.5f}, {0, 0}, {kSheetWidth, kSheetHeight});
  popup->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(setting_page::kSheetColor);
  panel->popup = popup;
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "game_setting_title", popup, 44);
  setting_page::Place(title->rectTransform(), {0, 1}, {kMargin, -24}, {900, 70});
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  GameObject* close = Box("Close", popup)->gameObject();
  close->AddComponent<lv::engine::ui::Image>();
  panel->closeButton = close->AddComponent<lv::engine::ui::Button>();
  setting_page::Place(close->GetComponent<RectTransform>(), {1, 1}, {-24, -20}, {80, 80});
  RectTransform* menu = Box("Menu", popup);
  setting_page::Place(menu, {0, 1}, {kMargin, -120}, {kSheetWidth - 2 * kMargin, kTabHeight});
  auto* tabs = menu->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  tabs->SetSpacing(kTabSpacing);
  // Expansion and size control are off in both directions, so the tabs keep the 178 x 70 set on
  // the template.
  tabs->SetChildForceExpandWidth(false);
  tabs->SetChildForceExpandHeight(false);
  tabs->SetChildControlWidth(false);
  tabs->SetChildControlHeight(false);
  panel->menuButtonContainer = menu;
  // Placed under the popup, not under the menu, so the template does not take part in the tab
  // row's layout.
  panel->settingMenuButtonPrefab = BuildMenuButtonTemplate(popup);
  RectTransform* pages = Box("Pages", popup);
  // Offsets downward are negative: -120 - 70 - 48 = -238. The page area is then 900 - 238 - 40 =
  // 622 high, ending one margin above the sheet's bottom edge.
  constexpr float kPagesTop = -120 - kTabHeight - 48;
  setting_page::Place(pages, {0, 1}, {kMargin, kPagesTop}, {kSheetWidth - 2 * kMargin, kSheetHeight + kPagesTop - kMargin});
  for (const auto& [type, builder] : PageBuilders()) {
    Page page = builder(pages);
    // The page is stretched over the page area here, so a builder need not size its own object. A
    // builder may return no object.
    if (GameObject* object = page.panel.Get()) setting_page::Fill(object->GetComponent<RectTransform>());
    panel->SetPage(type, page.panel.Get(), std::move(page.controller));
  }
  return root;
}

// Registering a type again replaces its builder. Unknown and a null builder are ignored, so
// BuildTemplate can call what it finds in the table without a check.
void SettingPanel::RegisterPage(SettingPanelType type, PageBuilder builder) {
  if (type == SettingPanelType::Unknown || builder == nullptr) return;
  PageBuilders()[type] = builder;
}

bool SettingPanel::HasRegisteredPage(SettingPanelType type) { return PageBuilders().count(type) != 0; }

void SettingPanel::ClearRegisteredPages() { PageBuilders().clear(); }

// Hands over the function, not a finished object: the template holds the pages registered at the
// time BuildTemplate runs.
void SettingPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Setting), &SettingPanel::BuildTemplate);
}

void SettingPanel::AddSlots(SlotList& list) {
  // Local to this function and distinct from SettingPanel::Page; it pairs a type with the class
  // name used in the hint text.
  struct Page {
    SettingPanelType type;
    const char* name;
  };
  static constexpr Page kPages[] = {
      {SettingPanelType::NoticeA, "SettingNoticeGroupA"}, {SettingPanelType::NoticeB, "SettingNoticeGroupB"},
      {SettingPanelType::Display, "SettingDisplay"},      {SettingPanelType::SFX, "SettingSFX"},
      {SettingPanelType::Systems, "SettingSystems"},      {SettingPanelType::Notification, "SettingNotification"},
      {SettingPanelType::Account, "SettingAccount"},      {SettingPanelType::RedeemCode, "SettingRedeemCode"},
  };
  for (const Page& page : kPages) {
    // Copied so that the two callbacks hold their own value after the loop ends.
    const SettingPanelType type = page.type;
    // The first callback tells whether the page's builder is registered, the second removes that
    // one builder and leaves the others.
    list.Add("`SettingPanel` page `" + std::string(lv::EnumName(type)) + "`", "app",
             "`SettingPanel::RegisterPage(..., &SettingPanel::BuildPage<" + std::string(page.name) + ">);`",
             [type] { return HasRegisteredPage(type); }, [type] { PageBuilders().erase(type); });
  }
}

}  // namespace Lumaville
