#include "event/framework/event_page_templates.hpp"

#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/base_sub_event.hpp"
#include "ui/items/dynamic_menu_button.hpp"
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

std::string EventPageTemplates::BannerAddress(SectionEventType sectionEventType) {
  return std::string(event_templates::kBannerFolder) + lv::EnumToString(sectionEventType) + "_banner.png";
}

void EventPageTemplates::RegisterSubEvent(SubEventType subEventType, Factory factory) {
  lv::engine::PrefabRegistry::Register(SubEventFactoryName(subEventType), std::move(factory));
}

void EventPageTemplates::RegisterSectionEvent(SectionEventType sectionEventType, Factory factory) {
  lv::engine::PrefabRegistry::Register(SectionEventFactoryName(sectionEventType), std::move(factory));
}

lv::engine::GameObject* EventPageTemplates::MakeObject(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  return go;
}

void EventPageTemplates::FillSubEventFrame(BaseSubEvent* frame, FrameParts parts) {
  lv::engine::Transform* at = frame->transform();
  frame->isShowMenuButton = parts.showMenuButton;
  if (parts.banner) {
    auto* banner = MakeObject("Banner", at)->AddComponent<lv::engine::ui::Image>();
    banner->SetEnabled(false);
    frame->subEventBannerImage = banner;
  }
  if (parts.timeRemain) {
    lv::engine::GameObject* line = MakeObject("TimeRemain", at);
    frame->timeRemainObject = line;
    frame->timeRemainText = setting_page::MakeText("Text", line->transform());
  }
  if (parts.tooltip) {
    lv::engine::GameObject* tip = MakeObject("Tooltip", at);
    tip->AddComponent<lv::engine::ui::Button>();
    frame->toolTipButton = tip->AddComponent<ToolTipButton>();
  }
  frame->menuButtonContainer = MakeObject("Tabs", at)->transform();
  lv::engine::GameObject* templates = MakeObject("Templates", at);
  lv::engine::GameObject* tab = MakeObject("Tab", templates->transform());
  auto* button = tab->AddComponent<BaseMenuButton>();
  button->ButtonRect = tab->GetComponent<lv::engine::RectTransform>();
  button->Button = tab->AddComponent<lv::engine::ui::Button>();
  button->ButtonImage = tab->AddComponent<lv::engine::ui::Image>();
  button->MenuText = setting_page::MakeText("Label", tab->transform());
  auto* noti = MakeObject("Noti", tab->transform())->AddComponent<NotiPoint>();
  noti->SetNotiStatus(false);
  button->NotiPoint = noti;
  templates->SetActive(false);
  frame->menuButtonPrefab = button;
  frame->sectionEventContainer = MakeObject("Sections", at)->transform();
}

}  // namespace Lumaville::Event
