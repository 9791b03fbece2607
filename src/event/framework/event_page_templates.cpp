/*
 * Turns event types into template addresses and registry names, and builds the common frame that
 * sub-events share. A template's address is made from its registry name plus the extension, so the
 * two stay in step. The frame is filled in one pass that creates child objects under its root and
 * writes them into the frame's fields; it ends up with empty containers and a hidden tab template,
 * and no page or tab of its own.
 */
#include "event/framework/event_page_templates.hpp"

#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/base_sub_event.hpp"
#include "ui/items/category_toggle_template.hpp"
#include "ui/items/dynamic_menu_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::Event {

namespace event_templates {
constexpr const char* kSubEventFolder = "SubEvent/";
constexpr const char* kSectionEventFolder = "SectionEvent/";
constexpr const char* kBannerFolder = "EventBanner/";
constexpr const char* kPrefabExtension = ".prefab";
}  // namespace event_templates

std::string EventPageTemplates::SubEventFactoryName(SubEventType subEventType) {
  return std::string(event_templates::kSubEventFolder) + lv::EnumToString(subEventType);
}

std::string EventPageTemplates::SectionEventFactoryName(SectionEventType sectionEventType) {
  return std::string(event_templates::kSectionEventFolder) + lv::EnumToString(sectionEventType);
}

std::string EventPageTemplates::SubEventAddress(SubEventType subEventType) {
  return SubEventFactoryName(subEventType) + event_templates::kPrefabExtension;
}

std::string EventPageTemplates::SectionEventAddress(SectionEventType sectionEventType) {
  return SectionEventFactoryName(sectionEventType) + event_templates::kPrefabExtension;
}

// Banners are pictures and not factories, so this path has its own ending and no registry name
// goes with it.
std::string EventPageTemplates::BannerAddress(SectionEventType sectionEventType) {
  return std::string(event_templates::kBannerFolder) + lv::EnumToString(sectionEventType) + "_banner.png";
}

void EventPageTemplates::RegisterSubEvent(SubEventType subEventType, Factory factory) {
  lv::engine::PrefabRegistry::Register(SubEventFactoryName(subEventType), std::move(factory));
}

void EventPageTemplates::RegisterSectionEvent(SectionEventType sectionEventType, Factory factory) {
  lv::engine::PrefabRegistry::Register(SectionEventFactoryName(sectionEventType), std::move(factory));
}

// A null parent makes a root, as the frame and page factories do; false keeps the rectangle's
// local placement when it is parented.
lv::engine::GameObject* EventPageTemplates::MakeObject(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  return go;
}

// A frame over its container: along its top the banner, the time left and the tooltip in the
// corner, the pages' tabs in a row across the frame under them; the page shown below them over
// the rest of the frame.
void EventPageTemplates::FillSubEventFrame(BaseSubEvent* frame, FrameParts parts) {
  namespace ui = lv::engine::ui;
  // The header height is also the banner's side and sets the left edge of the time text, so
  // changing it moves those along with the tabs and the pages.
  constexpr float kHeader = 96;
  constexpr float kTimeWidth = 300;
  constexpr float kTabsGap = 8;
  constexpr float kTabsHeight = 80;
  const auto rectOf = [](lv::engine::GameObject* object) { return object->GetComponent<lv::engine::RectTransform>(); };
  lv::engine::Transform* at = frame->transform();
  // The flag is handed on and used for the page offset below; the tab row and its template are
  // built either way, so menuButtonContainer and menuButtonPrefab are set without tabs too.
  frame->isShowMenuButton = parts.showMenuButton;
  if (parts.banner) {
    lv::engine::GameObject* object = MakeObject("Banner", at);
    setting_page::Place(rectOf(object), {0, 1}, {0, 0}, {kHeader, kHeader});
    auto* banner = object->AddComponent<ui::Image>();
    banner->SetEnabled(false);
    frame->subEventBannerImage = banner;
  }
  if (parts.timeRemain) {
    lv::engine::GameObject* line = MakeObject("TimeRemain", at);
    // Starts at x = 96 + 16 = 112, right of the banner, and keeps that place when the frame has no
    // banner.
    setting_page::Place(rectOf(line), {0, 1}, {kHeader + 16, -20}, {kTimeWidth, 56});
    frame->timeRemainObject = line;
    frame->timeRemainText = setting_page::MakeText("Text", line->transform());
    setting_page::Fill(frame->timeRemainText->rectTransform());
    frame->timeRemainText->SetFontSize(26);
    frame->timeRemainText->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  if (parts.tooltip) {
    lv::engine::GameObject* tip = MakeObject("Tooltip", at);
    setting_page::Place(rectOf(tip), {1, 1}, {0, -12}, {72, 72});
    tip->AddComponent<ui::Button>();
    frame->toolTipButton = tip->AddComponent<ToolTipButton>();
  }
  lv::engine::GameObject* tabs = MakeObject("Tabs", at);
  auto* tabsRect = rectOf(tabs);
  // The row's top lies 96 + 8 = 104 below the frame's top, so with its height of 80 it ends at
  // 184.
  setting_page::Place(tabsRect, {0, 1}, {0, -(kHeader + kTabsGap)}, {0, kTabsHeight});
  // The row reaches across the frame.
  tabsRect->SetAnchorMax({1, 1});
  // With the anchors at both sides the size is relative to the parent's width, so 0 means the full
  // width.
  tabsRect->SetSizeDelta({0, kTabsHeight});
  auto* row = tabs->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(12);
  // The group only places the tabs: with expansion and size control off, each keeps its own 170 x
  // 80.
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  frame->menuButtonContainer = tabs->transform();
  lv::engine::GameObject* templates = MakeObject("Templates", at);
  lv::engine::GameObject* tab = MakeObject("Tab", templates->transform());
  rectOf(tab)->SetSizeDelta({170, 80});
  auto* button = tab->AddComponent<BaseMenuButton>();
  button->ButtonRect = tab->GetComponent<lv::engine::RectTransform>();
  button->Button = tab->AddComponent<ui::Button>();
  button->ButtonImage = tab->AddComponent<ui::Image>();
  // A tab starts in the look of one not chosen; the chosen one turns white, its dark label read on
  // either colour.
  button->ButtonImage->SetColor(InGameColor::InGameColorConst::Active());
  button->MenuText = setting_page::MakeText("Label", tab->transform());
  setting_page::Fill(button->MenuText->rectTransform(), 6);
  button->MenuText->SetColor(MenuButton::LabelColor);
  button->MenuText->SetFontSize(22);
  button->MenuText->SetAlignment(ui::TextAnchor::MiddleCenter);
  // The badge: a red dot on the top right corner, most of it outside the tab, so that it keeps off
  // a label of two lines.
  lv::engine::GameObject* dot = MakeObject("Noti", tab->transform());
  setting_page::Place(rectOf(dot), {1, 1}, {9, 9}, {22, 22});
  auto* dotImage = dot->AddComponent<ui::Image>();
  dotImage->SetColor(LeftCategory::kBadgeColor);
  dotImage->SetRaycastTarget(false);
  auto* noti = dot->AddComponent<NotiPoint>();
  noti->SetNotiStatus(false);
  button->NotiPoint = noti;
  // Hiding the holder and not the tab leaves the tab's own active flag on, so a copy made under
  // the visible row needs no switching on.
  templates->SetActive(false);
  frame->menuButtonPrefab = button;
  lv::engine::GameObject* sections = MakeObject("Sections", at);
  auto* sectionsRect = rectOf(sections);
  setting_page::Fill(sectionsRect);
  // Below the header, and below the tabs' row when the frame shows one.
  const float top = kHeader + 16 + (parts.showMenuButton ? kTabsGap + kTabsHeight : 0);
  // With tabs, top is 96 + 16 + 8 + 80 = 200, which leaves 16 under the row; without them it is
  // 112. The filled rectangle is made shorter by top and moved down by half of it: in a frame 800
  // high it is 600 high with its centre 100 lower, so its bottom edge stays on the frame's.
  sectionsRect->SetSizeDelta({0, -top});
  sectionsRect->SetAnchoredPosition({0, -top / 2});
  frame->sectionEventContainer = sections->transform();
}

}  // namespace Lumaville::Event
