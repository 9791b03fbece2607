#include "event/framework/event_menu_panel.hpp"

#include <algorithm>
#include <any>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "event/event_noti.hpp"
#include "event/event_town.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/framework/sub_event_ui.hpp"
#include "event/schedule/event_conditions.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/category_toggle_template.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

namespace event_menu {

using LeftCategory::eDisplayMember;
using LeftCategory::eLeftCategoryType;

std::uint32_t Value(MainEventType e) { return static_cast<std::uint32_t>(e); }
std::uint32_t Value(SubEventType e) { return static_cast<std::uint32_t>(e); }

std::string EventText(const std::string& key) { return LocalizationSystem::GetEventMenuLocalized(key); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The schedule's menu rows with every sub-event under its first main event only and every section
// under its first sub-event only (the menu's maps are keyed by the type alone).
EventMenuPanel::EventDataMap WithoutRepeats(const EventMenuPanel::EventDataMap& rows) {
  EventMenuPanel::EventDataMap kept;
  std::set<SubEventType> seenSubs;
  std::set<SectionEventType> seenSections;
  for (const auto& [main, subs] : rows) {
    EventMenuPanel::SubEventMap keptSubs;
    for (const auto& [sub, sections] : subs) {
      if (!seenSubs.insert(sub).second) {
        lv::engine::Debug::LogWarning("The event menu lists " + lv::EnumToString(sub) + " under " +
                                      lv::EnumToString(main) + " again; the first main event keeps it");
        continue;
      }
      EventMenuPanel::SectionRows keptSections;
      for (const auto& [section, row] : sections) {
        if (!seenSections.insert(section).second) {
          lv::engine::Debug::LogWarning("The event menu lists " + lv::EnumToString(section) + " under " +
                                        lv::EnumToString(sub) + " again; the first sub-event keeps it");
          continue;
        }
        keptSections.Set(section, row);
      }
      if (!keptSections.empty()) keptSubs.Set(sub, std::move(keptSections));
    }
    if (!keptSubs.empty()) kept.Set(main, std::move(keptSubs));
  }
  return kept;
}

lv::engine::GameObject* Box(const std::string& name, lv::engine::Transform* parent) {
  return EventPageTemplates::MakeObject(name, parent);
}

// A category toggle's background before its colours are applied, and the glow over the chosen one.
constexpr lv::engine::Color kToggleStartColor{0.54f, 0.54f, 0.54f, 1};
constexpr lv::engine::Color kToggleCheckColor{1.0f, 0.86f, 0.35f, 0.35f};

// A category toggle takes the column's width and a line of its label's size; a sub-event's toggle,
// which shows under its main event's, is lower.
constexpr lv::engine::Vector2 kCategoryToggleSize{260, 56};
constexpr float kSubToggleHeight = 44;
constexpr float kCategoryLabelSize = 20;

template <class T>
T* ToggleTemplate(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* go = Box(name, parent);
  go->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(kCategoryToggleSize);
  auto* t = go->AddComponent<T>();
  // The background first, so that the check and the label draw over it. Both cover the toggle (the
  // label flows over them) and start in colours of their own: the background takes the category
  // colours when the toggle is set up, the check is a glow over the chosen one.
  lv::engine::GameObject* backgroundObject = Box("Bg", go->transform());
  setting_page::Fill(backgroundObject->GetComponent<lv::engine::RectTransform>());
  auto* background = backgroundObject->AddComponent<lv::engine::ui::Image>();
  background->SetColor(kToggleStartColor);
  lv::engine::GameObject* checkObject = Box("Check", go->transform());
  setting_page::Fill(checkObject->GetComponent<lv::engine::RectTransform>());
  auto* check = checkObject->AddComponent<lv::engine::ui::Image>();
  check->SetColor(kToggleCheckColor);
  check->SetRaycastTarget(false);
  t->toggle = go->AddComponent<lv::engine::ui::Toggle>();
  t->toggle->SetGraphic(check);
  t->label = setting_page::MakeText("Label", go->transform());
  setting_page::Fill(t->label->gameObject()->template GetComponent<lv::engine::RectTransform>(), 8);
  t->label->SetFontSize(kCategoryLabelSize);
  t->label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // The chosen toggle's background takes the active colour, the others the inactive one; the
  // label the other colour, or black or white where that does not read on the background.
  t->revertedColorGraphics.emplace_back(background);
  t->colorAffectedGraphics.emplace_back(t->label.Get());
  t->labelPlate = background;
  // The badge: a red dot in the top right corner.
  lv::engine::GameObject* dot = Box("Noti", go->transform());
  setting_page::Place(dot->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-6, -6}, {22, 22});
  auto* dotImage = dot->AddComponent<lv::engine::ui::Image>();
  dotImage->SetColor(LeftCategory::kBadgeColor);
  dotImage->SetRaycastTarget(false);
  t->notiPoint = dot->AddComponent<NotiPoint>();
  t->notiPoint->SetNotiStatus(false);
  return t;
}

// Where the menu's widgets stand on the 1920 x 1080 screen: a sheet clear of the HUD's bands, the
// counter bar along its top beside the close cross, the category toggles in a column at its left
// below the bar and the sub-event frames at the column's right.
constexpr lv::engine::Vector2 kEventMenuArea{1400, 820};
constexpr float kSheetPadding = 24;
constexpr float kBarHeight = 64;
constexpr float kBelowBar = 16;
constexpr float kColumnWidth = kCategoryToggleSize.x;
constexpr float kColumnGap = 24;
constexpr float kCloseSize = 90;
constexpr float kBodyTop = kEventMenuArea.y / 2 - kSheetPadding - kBarHeight - kBelowBar;
constexpr float kBodyBottom = -kEventMenuArea.y / 2 + kSheetPadding;
constexpr float kColumnLeft = -kEventMenuArea.x / 2 + kSheetPadding;
constexpr float kFramesLeft = kColumnLeft + kColumnWidth + kColumnGap;
constexpr float kFramesRight = kEventMenuArea.x / 2 - kSheetPadding;
constexpr lv::engine::Vector2 kSubEventArea{kFramesRight - kFramesLeft, kBodyTop - kBodyBottom};
constexpr lv::engine::Vector2 kSubEventOffset{(kFramesLeft + kFramesRight) / 2, (kBodyTop + kBodyBottom) / 2};
// The menu draws over the HUD and under the navigator's panels, popups and overlays.
constexpr int kEventMenuSortingOrder = 10;

void BuildEventMenuScene(lv::engine::Scene&) {
  using lv::engine::GameObject;
  GameObject* root = Box(std::string(NodeName(Node::EventMenu)), nullptr);
  // The menu is a scene of its own, outside the navigator's canvas: it is a screen canvas itself.
  auto* canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  canvas->SetSortingOrder(kEventMenuSortingOrder);
  root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  auto* scene = root->AddComponent<EventMenuPanel>();
  // In the camera's space like the navigator's canvas, so that the navigator's popups draw over it.
  scene->canvas = canvas;
  lv::engine::Transform* at = root->transform();
  scene->closeButton = setting_page::MakeButton("Close", at);
  // The close cross in the sheet's top right corner, the counter bar beside it along the top.
  const float barMiddle = kEventMenuArea.y / 2 - kSheetPadding - kBarHeight / 2;
  const float closeLeft = kFramesRight - kCloseSize;
  setting_page::Place(scene->closeButton->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f},
                      {kFramesRight - kCloseSize / 2, barMiddle}, {kCloseSize, kCloseSize});
  GameObject* bar = Box("ItemDisplay", at);
  scene->itemDisplayPanel = bar->AddComponent<ItemDisplayPanel>();
  setting_page::Place(bar->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f},
                      {(kColumnLeft + closeLeft - kColumnGap) / 2, barMiddle},
                      {closeLeft - kColumnGap - kColumnLeft, kBarHeight});

  // The toggles one under the other from the column's top; a chosen main event's sub-event
  // toggles stand under it.
  GameObject* columnObject = Box("Categories", at);
  setting_page::Place(columnObject->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f},
                      {kColumnLeft + kColumnWidth / 2, kSubEventOffset.y}, {kColumnWidth, kSubEventArea.y});
  LeftCategory::LayOutColumn(columnObject->transform());
  auto* column = columnObject->AddComponent<LeftCategory::CategoryButtonsModule>();
  column->categoryHolder = columnObject->transform();
  // The toggle groups show nothing: they stand in a corner at no size, out of the rows.
  for (const char* name : {"SubGroup", "ParentGroup"}) {
    GameObject* group = Box(name, at);
    setting_page::Place(group->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0}, {0, 0});
    auto* toggles = group->AddComponent<lv::engine::ui::ToggleGroup>();
    toggles->SetAllowSwitchOff(true);
    (std::string_view(name) == "SubGroup" ? column->toggleGroupSub : column->toggleGroupParent) = toggles;
  }
  GameObject* templates = Box("Templates", at);
  column->normalCategoryPrototype = ToggleTemplate<LeftCategory::NormalLeftCategoryToggle>("Normal", templates->transform());
  column->subCategoryPrototype = ToggleTemplate<LeftCategory::SubLeftCategoryToggle>("Sub", templates->transform());
  column->subCategoryPrototype->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(
      {kCategoryToggleSize.x, kSubToggleHeight});
  auto* parent = ToggleTemplate<LeftCategory::ParentLeftCategoryToggle>("Parent", templates->transform());
  // The sub-event toggles wait hidden in the parent until it is chosen, then stand beside it.
  lv::engine::GameObject* children = Box("Children", parent->transform());
  children->SetActive(false);
  parent->childrenHolder = children->transform();
  parent->arrowIcon = Box("Arrow", parent->transform());
  column->parentCategoryPrototype = parent;
  templates->SetActive(false);
  scene->categoryButtonsModule = column;

  scene->subEventContainer = Box("SubEvents", at)->transform();
  // The frames take the sheet at the column's right, below the counter bar.
  if (auto* frames = dynamic_cast<lv::engine::RectTransform*>(scene->subEventContainer.Get())) {
    setting_page::Place(frames, {0.5f, 0.5f}, kSubEventOffset, kSubEventArea);
  }

  // Laid out as the navigator lays out its panels: over the screen, on a sheet that covers it, the
  // toggles, tabs and pages made later flowing in rows as they come.
  if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(root->transform())) {
    setting_page::FillUnsizedRoot(rect);
    setting_page::ArrangeUnplaced(rect, {}, kEventMenuArea);
    root->AddComponent<setting_page::ArrangeLater>()->area = kEventMenuArea;
    setting_page::CoverScreen(rect);
    setting_page::NameBlankPictures(rect);
  }
}

}  // namespace event_menu

EventMenuPanel::EventMenuPanel() = default;

EventMenuPanel::~EventMenuPanel() { Release(); }

void EventMenuPanel::Initialize() {
  subEventUI = std::make_unique<SubEventUI>(subEventContainer.Get(), [this] { RefreshNotiPoint(); }, itemDisplayPanel.Get());
  datas = event_menu::WithoutRepeats(EventTown::Database().EventDataContainer().GetActiveSectionEventDatas(
      &EventConditionValidator::IsSubEventPassCondition));
  for (const auto& [main, subs] : datas) {
    if (subs.size() > 1) {
      AddMultiEventToggle(main, subs);
    } else {
      AddSingleEventToggle(main, subs);
    }
  }
  if (auto* column = categoryButtonsModule.Get()) column->SetDisplayMode(LeftCategory::eDisplayMember::ExtendOnlyOne);
  SetFocusCategory();
}

void EventMenuPanel::AddMultiEventToggle(MainEventType mainEvent, const SubEventMap& subEvents) {
  auto* column = categoryButtonsModule.Get();
  if (column == nullptr) return;
  const std::uint32_t mainKey = GetKey(event_menu::Value(mainEvent), 1);
  auto* parent = column->AddParentCategoryButton(
      mainKey, event_menu::EventText(lv::EnumToString(mainEvent)),
      [this](bool on, std::uint32_t id, LeftCategory::eLeftCategoryType type) { OnSelectedMainEvent(on, id, type); }, true);
  auto& entries = sectionsByKey[mainKey];
  bool any = false;
  std::uint32_t n = 1;
  for (const auto& [sub, sections] : subEvents) {
    showEventDatas.Set(sub, sections);
    const std::uint32_t subKey = GetKey(event_menu::Value(sub), n);
    auto* toggle = column->AddSubCategoryButton(
        subKey, event_menu::EventText(lv::EnumToString(sub)), mainKey,
        [this](bool on, std::uint32_t id, LeftCategory::eLeftCategoryType type) { OnSelectSubEvent(on, id, type); });
    const bool badge = EventNoti::IsSubEventHasNoti(sub);
    if (toggle != nullptr) toggle->SetNotiStatus(badge);
    any = any || badge;
    std::vector<SectionEventType>& keys = entries[subKey];
    for (const auto& [section, row] : sections) keys.push_back(section);
    ++n;
  }
  if (parent != nullptr) parent->SetNotiStatus(any);
}

void EventMenuPanel::AddSingleEventToggle(MainEventType mainEvent, const SubEventMap& subEvents) {
  auto* column = categoryButtonsModule.Get();
  if (column == nullptr || subEvents.empty()) return;
  const auto& [sub, sections] = *subEvents.begin();
  showEventDatas.Set(sub, sections);
  const std::uint32_t mainKey = GetKey(event_menu::Value(mainEvent), 1);
  auto* toggle = column->AddCategoryButton(
      mainKey, event_menu::EventText(lv::EnumToString(mainEvent)),
      [this](bool on, std::uint32_t id, LeftCategory::eLeftCategoryType type) { OnSelectedMainEvent(on, id, type); }, true);
  if (toggle != nullptr) toggle->SetNotiStatus(EventNoti::IsSubEventHasNoti(sub));
  std::vector<SectionEventType>& keys = sectionsByKey[mainKey][0];
  for (const auto& [section, row] : sections) keys.push_back(section);
}

std::optional<std::string> EventMenuPanel::Parameter(std::size_t index) const {
  if (index >= initParameters.size()) return std::nullopt;
  const std::any& value = initParameters[index];
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* chars = std::any_cast<const char*>(&value)) return *chars ? std::optional<std::string>(*chars) : std::nullopt;
  return std::nullopt;
}

void EventMenuPanel::SetFocusCategory() {
  auto* column = categoryButtonsModule.Get();
  if (column == nullptr) return;
  if (const auto text = Parameter(0)) {
    if (const auto main = lv::TryParseEnum<MainEventType>(event_menu::Lower(*text))) {
      const std::uint32_t key = GetKey(event_menu::Value(*main), 1);
      if (TrySetFocusSubcategory(key, *main)) return;
      column->CleanAndSetMainToggle(key);
      return;
    }
  }
  const std::optional<std::uint32_t> first = GetFirstKey();
  if (!first) return;  // nothing listed: no toggle and no selection
  // A main event with several sub-events starts on its first sub toggle: its parent toggle turns
  // it on.
  column->CleanAndSetMainToggle(GetKey(event_menu::Value(datas.begin()->first), 1));
}

std::optional<std::uint32_t> EventMenuPanel::GetFirstKey() const {
  if (datas.empty()) return std::nullopt;
  const auto& [main, subs] = *datas.begin();
  if (subs.size() < 2) return GetKey(event_menu::Value(main), 1);
  return GetKey(event_menu::Value(subs.begin()->first), 1);
}

bool EventMenuPanel::TrySetFocusSubcategory(std::uint32_t key, MainEventType mainEvent) {
  if (initParameters.empty()) return false;
  auto entry = sectionsByKey.find(key);
  if (entry == sectionsByKey.end() || entry->second.size() <= 1) return false;
  const auto text = Parameter(1);
  if (!text) return false;
  const auto sub = lv::TryParseEnum<SubEventType>(event_menu::Lower(*text));
  if (!sub) return false;
  const SubEventMap* subs = datas.Find(mainEvent);
  if (subs == nullptr) return false;
  std::uint32_t n = 1;
  for (const auto& [listed, sections] : *subs) {
    if (listed == *sub) {
      if (auto* column = categoryButtonsModule.Get()) column->SetActiveSubToggle(GetKey(event_menu::Value(listed), n));
      return true;
    }
    ++n;
  }
  return false;
}

bool EventMenuPanel::IsSelectedParent(MainEventType mainEvent) const {
  const SubEventMap* subs = datas.Find(mainEvent);
  return subs != nullptr && subs->size() > 1;
}

void EventMenuPanel::OnSelectedMainEvent(bool isSelected, std::uint32_t categoryId, LeftCategory::eLeftCategoryType) {
  if (!isSelected) return;
  currentSelectMainEvent = static_cast<MainEventType>(categoryId % kToggleStep);
  currentSelectSubEvent = SubEventType{};
  if (!IsSelectedParent(currentSelectMainEvent)) ShowSubEvent();
}

void EventMenuPanel::OnSelectSubEvent(bool isSelected, std::uint32_t categoryId, LeftCategory::eLeftCategoryType) {
  if (!isSelected) return;
  currentSelectSubEvent = static_cast<SubEventType>(categoryId % kToggleStep);
  ShowSubEvent();
}

void EventMenuPanel::ShowSubEvent() {
  if (static_cast<std::int32_t>(currentSelectSubEvent) == 0) {
    const SubEventMap* subs = datas.Find(currentSelectMainEvent);
    if (subs == nullptr || subs->empty()) return;
    currentSelectSubEvent = subs->begin()->first;
  }
  SetupSubEvent();
}

void EventMenuPanel::SetupSubEvent() {
  if (!subEventUI) return;
  const SubEventType sub = currentSelectSubEvent;
  SectionRows rows;
  if (const SectionRows* found = showEventDatas.Find(sub)) rows = *found;
  SubEventUI* host = subEventUI.get();
  lv::engine::Ref<EventMenuPanel> self(this);
  EventTown::Overlays().ExecuteWithAlphaOverlayVoid([self, host, sub, rows]() -> lv::engine::Task<void> {
    if (self.Get() == nullptr) return lv::engine::CompletedTask();
    return host->ShowSubEventByType(sub, rows);
  });
}

void EventMenuPanel::RefreshNotiPoint() {
  std::map<SectionEventType, bool> status;
  auto* column = categoryButtonsModule.Get();
  for (const auto& [mainKey, entries] : sectionsByKey) {
    bool anyMain = false;
    for (const auto& [subKey, sections] : entries) {
      bool anySub = false;
      for (const SectionEventType section : sections) {
        const bool badge = EventNoti::HasNotiBySectionEvent(section);
        status[section] = badge;
        anySub = anySub || badge;
      }
      anyMain = anyMain || anySub;
      LeftCategory::SubLeftCategoryToggle* sub = nullptr;
      if (subKey != 0 && column != nullptr && column->TryGetSub(subKey, sub) && sub != nullptr) sub->SetNotiStatus(anySub);
    }
    LeftCategory::BaseLeftCategoryToggle* main = nullptr;
    if (column != nullptr && column->TryGetMain(mainKey, main) && main != nullptr) main->SetNotiStatus(anyMain);
  }
  if (subEventUI) subEventUI->SetSectionButtonNoti(status);
}

void EventMenuPanel::Release() {
  if (released) return;
  released = true;
  if (ItemDisplayPanel* bar = itemDisplayPanel.Get()) bar->Dispose();
  if (subEventUI) subEventUI->Dispose();
}

void EventMenuPanel::OnDestroy() {
  Release();
}

void EventMenuPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::EventMenu)), &event_menu::BuildEventMenuScene);
}

}  // namespace Lumaville::Event
