/*
 * Drives the frame of one sub-event: selecting a section loads its banner, hides the page on
 * screen, finds or creates the section's page and shows it. Pages are made on first selection and
 * kept in sectionEvents, and the template handles stay in baseSectionEventPinAssets until Dispose.
 * The frame or a page can be destroyed during a wait, so the loading steps hold a Ref to the frame
 * and check it before touching members again. Load failures are logged and come back as a null
 * page, which ShowSectionEvent ignores.
 */
#include "event/framework/base_sub_event.hpp"

#include <exception>
#include <string>
#include <utility>

#include "base/exception_text.hpp"
#include "base/json/enum_names.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "services/content/content_system.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::Event {

namespace event_frame {

std::string FailureText(const std::exception_ptr& error) { return lv::DescribeException(error, "unknown failure"); }

// An instance of the template at the address under parent, built by its factory; null when the
// content cannot make it.
lv::engine::Task<lv::engine::GameObject*> InstantiatePage(std::string address, lv::engine::Ref<lv::engine::Transform> parent) {
  auto handle = lv::services::content::ContentSystem::Get().Instantiate(address, parent.Get(), false);
  co_await handle.WhenDone();
  lv::engine::GameObject* instance = handle.Succeeded() ? handle.Result().Get() : nullptr;
  if (instance == nullptr) {
    lv::engine::Debug::LogError("Cannot create the event template " + address + ": " + handle.ErrorText());
    // Only a failed handle is released here. A successful instance passes to the caller, who has
    // to destroy it if it cannot be used.
    handle.Release();
  }
  co_return instance;
}

}  // namespace event_frame

BaseSubEvent::~BaseSubEvent() = default;

lv::engine::Task<void> BaseSubEvent::SetData(SubEventType sub, RefreshCallback refresh, SectionRows rows,
                                             lv::engine::Ref<ItemDisplayPanel> bar) {
  // All members are set before the first page is made, because GetSectionEvent passes the rows,
  // the refresh callback and the counter bar on to it.
  sectionEventTypes = std::move(rows);
  baseSectionEventPinAssets = TemplateGroup();
  subEventType = sub;
  RefreshEventMenuNotiPoint = std::move(refresh);
  itemDisplayPanel = bar;
  std::vector<SectionEventType> keys;
  keys.reserve(sectionEventTypes.size());
  for (const auto& [section, row] : sectionEventTypes) keys.push_back(section);
  co_await InitSectionEventButton(std::move(keys));
}

lv::engine::Task<void> BaseSubEvent::InitSectionEventButton(std::vector<SectionEventType> keys) {
  // With tabs, pages are opened from the tab callback and this task ends without waiting for one.
  // Without tabs the first section's page is awaited here, so the caller's wait covers its
  // loading.
  if (isShowMenuButton && !keys.empty()) {
    MenuButtonController = std::make_unique<TabController>(keys, menuButtonPrefab.Get(), menuButtonContainer.Get());
    MenuButtonController->CreateMenuButtons([this](TabButton* button) { OnTabSelected(button); });
    MenuButtonController->SelectFirst();
    co_return;
  }
  if (keys.empty()) co_return;
  co_await ShowSubEventByType(keys.front());
}

void BaseSubEvent::OnTabSelected(TabButton* button) {
  if (button == nullptr) return;
  // The key is copied out now and the frame is captured as a Ref, because the queued work may run
  // when the button or the frame no longer exists.
  const SectionEventType section = button->Key();
  lv::engine::Ref<BaseSubEvent> self(this);
  EventTown::Overlays().ExecuteWithAlphaOverlayVoid([self, section]() { return RunTabClick(self, section); });
}

lv::engine::Task<void> BaseSubEvent::RunTabClick(lv::engine::Ref<BaseSubEvent> self, SectionEventType section) {
  BaseSubEvent* frame = self.Get();
  if (frame == nullptr) co_return;
  ++frame->pendingTabClicks;
  // The failure is held back so that the click counter goes down on both paths, and is then
  // rethrown to the overlay's task. If the frame has gone, there is no counter left to lower.
  std::exception_ptr error;
  try {
    co_await frame->OnChangeSection(section);
  } catch (...) {
    error = std::current_exception();
  }
  if (BaseSubEvent* still = self.Get()) --still->pendingTabClicks;
  if (error) std::rethrow_exception(error);
}

lv::engine::Task<void> BaseSubEvent::OnChangeSection(SectionEventType section) {
  lv::engine::Ref<BaseSubEvent> self(this);
  // For a page that is already kept, this is the call that changes the banner, as
  // SpawnNewSectionEvent is not reached then.
  co_await SetBannerImage(section);
  if (self.Get() == nullptr) co_return;
  co_await ShowSubEventByType(section);
}

lv::engine::Task<void> BaseSubEvent::ShowSubEventByType(SectionEventType section) {
  // False means the section is already on screen; going on would only show the same page again.
  if (!TryHideCurrentShow(section)) co_return;
  lv::engine::Ref<BaseSubEvent> self(this);
  BaseSectionEvent* page = co_await GetSectionEvent(section);
  if (self.Get() == nullptr) co_return;
  ShowSectionEvent(page);
}

lv::engine::Task<BaseSectionEvent*> BaseSubEvent::GetSectionEvent(SectionEventType section) {
  auto cached = sectionEvents.find(section);
  // An entry whose page has been destroyed counts as missing; the new page overwrites it further
  // down.
  if (cached != sectionEvents.end() && cached->second.Get() != nullptr) co_return cached->second.Get();
  lv::engine::Ref<BaseSubEvent> self(this);
  BaseSectionEvent* spawned = co_await SpawnNewSectionEvent(section);
  if (self.Get() == nullptr) co_return nullptr;
  lv::engine::Ref<BaseSectionEvent> page(spawned);
  if (page.Get() == nullptr) {
    // The previous page is hidden by now. If A was shown and B fails to load, leaving A as the
    // current page would make TryHideCurrentShow refuse a return to A, and A would stay hidden.
    currentShowSectionEvent = nullptr;
    co_return nullptr;
  }
  std::optional<EventData> row;
  if (const EventData* found = sectionEventTypes.Find(section)) row = *found;
  // The exception is kept until the frame is known to be alive, since the clean-up below writes to
  // its members.
  std::exception_ptr error;
  try {
    co_await page->SetData(section, row, RefreshEventMenuNotiPoint, itemDisplayPanel);
  } catch (...) {
    error = std::current_exception();
  }
  if (self.Get() == nullptr) co_return nullptr;
  if (error) {
    // A page that could not take its data is not kept: the next selection makes it again.
    lv::engine::Debug::LogError("The event page " + lv::EnumToString(section) +
                                " failed to set up: " + event_frame::FailureText(error));
    if (BaseSectionEvent* broken = page.Get()) lv::engine::Object::Destroy(broken->gameObject());
    currentShowSectionEvent = nullptr;
    co_return nullptr;
  }
  if (page.Get() == nullptr) co_return nullptr;
  // Stored only after SetData succeeded, so a page found in the map has its data and later
  // selections go straight to showing it.
  sectionEvents[section] = page;
  co_return page.Get();
}

lv::engine::Task<BaseSectionEvent*> BaseSubEvent::SpawnNewSectionEvent(SectionEventType section) {
  lv::engine::Ref<BaseSubEvent> self(this);
  co_await SetBannerImage(section);
  if (self.Get() == nullptr) co_return nullptr;
  const std::string address = EventPageTemplates::SectionEventAddress(section);
  bool found = false;
  std::exception_ptr error;
  try {
    // The frame may go while the page's template loads.
    std::function<bool()> stillOpen = [self] { return self.Get() != nullptr; };
    found = co_await TemplateGroup::TryLoadSingleAssetAsync(&baseSectionEventPinAssets, std::move(stillOpen), address);
  } catch (...) {
    error = std::current_exception();
  }
  if (self.Get() == nullptr) co_return nullptr;
  if (error) {
    lv::engine::Debug::LogError("Cannot load the event template " + address + ": " + event_frame::FailureText(error));
    co_return nullptr;
  }
  if (!found) co_return nullptr;
  // Waits for the pinned template to finish, so a failed load is reported before an instance is
  // attempted. Without an entry in the group the check is skipped, and InstantiatePage reports a
  // failure instead.
  if (const auto* held = baseSectionEventPinAssets.GetOrDefault(address)) {
    auto loaded = co_await held->GetResultOrDefaultAsync();
    if (self.Get() == nullptr) co_return nullptr;
    if (loaded == nullptr) {
      lv::engine::Debug::LogError("The event template " + address + " did not load");
      co_return nullptr;
    }
  }
  lv::engine::GameObject* instance = co_await event_frame::InstantiatePage(address, sectionEventContainer);
  if (instance == nullptr) co_return nullptr;
  // The page covers the frame below its tabs, its widgets flowing within that.
  if (auto* rect = instance->GetComponent<lv::engine::RectTransform>()) setting_page::Fill(rect);
  // With the frame gone nobody else knows this instance, so it has to be destroyed here.
  if (self.Get() == nullptr) {
    lv::engine::Object::Destroy(instance);
    co_return nullptr;
  }
  auto* page = instance->GetComponent<BaseSectionEvent>();
  if (page == nullptr) {
    lv::engine::Debug::LogError("The event template " + address + " carries no section page");
    lv::engine::Object::Destroy(instance);
  }
  co_return page;
}

void BaseSubEvent::ShowSectionEvent(BaseSectionEvent* page) {
  if (page == nullptr) return;
  SetTootip(page->GetTooltipType());
  SetTimeRemain(page);
  // Recorded before ShowEvent starts, because that task is not awaited: a selection arriving while
  // the page is still setting up then finds the right page to hide.
  currentShowSectionEvent = page;
  page->ShowEvent().Forget();
}

void BaseSubEvent::SetTootip(TooltipType tooltipType) {
  if (ToolTipButton* button = toolTipButton.Get()) button->SetTooltipType(tooltipType);
}

void BaseSubEvent::SetTimeRemain(BaseSectionEvent* page) {
  lv::engine::ui::Text* text = timeRemainText.Get();
  // A missing text hides the whole line as well, since there would be nothing to write the time
  // into.
  if (page == nullptr || text == nullptr) {
    if (lv::engine::GameObject* line = timeRemainObject.Get()) line->SetActive(false);
    return;
  }
  if (lv::engine::GameObject* line = timeRemainObject.Get()) line->SetActive(true);
  text->SetText(page->GetimeRemain());
}

// Returns whether the caller should go on and show the section. Section value 0 never counts as
// already shown, so asking for it hides the current page and returns true. The hidden page remains
// the current one until ShowSectionEvent or a failed load replaces it.
bool BaseSubEvent::TryHideCurrentShow(SectionEventType section) {
  BaseSectionEvent* current = currentShowSectionEvent.Get();
  if (current == nullptr) return true;
  if (static_cast<std::int32_t>(section) != 0 && current->GetSectionEventType() == section) return false;
  current->Hide();
  return true;
}

lv::engine::Task<void> BaseSubEvent::SetBannerImage(SectionEventType section) {
  lv::engine::ui::Image* banner = subEventBannerImage.Get();
  if (banner == nullptr) co_return;
  // The old banner goes before the new one is requested, so a section whose banner is missing or
  // fails shows none rather than the previous section's.
  ClearBannerPinAsset();
  const std::string address = EventPageTemplates::BannerAddress(section);
  lv::engine::Ref<BaseSubEvent> self(this);
  std::shared_ptr<const lv::services::content::Sprite> sprite;
  std::exception_ptr error;
  try {
    pinAsset = BannerPin::LoadAssetAsync(address);
    // A local copy, because another selection can dispose and reset pinAsset while this call is
    // waiting.
    BannerPin held = *pinAsset;
    sprite = co_await held.GetResultOrDefaultAsync();
  } catch (...) {
    error = std::current_exception();
  }
  if (self.Get() == nullptr) co_return;
  if (error) {
    lv::engine::Debug::LogError("Cannot load the event banner " + address + ": " + event_frame::FailureText(error));
    co_return;
  }
  lv::engine::ui::Image* image = subEventBannerImage.Get();
  if (image == nullptr) co_return;
  if (sprite == nullptr) {
    lv::engine::Debug::LogWarning("No event banner at " + address);
    co_return;
  }
  image->SetSprite(sprite->name());
  image->SetEnabled(true);
}

void BaseSubEvent::ClearBannerPinAsset() {
  // The sprite is taken off the image before its pin is disposed, so the image does not go on
  // naming an asset that has been let go.
  if (lv::engine::ui::Image* banner = subEventBannerImage.Get()) banner->SetSprite(std::string());
  if (pinAsset) pinAsset->Dispose();
  pinAsset.reset();
}

void BaseSubEvent::Show() { gameObject()->SetActive(true); }

void BaseSubEvent::Hide() { gameObject()->SetActive(false); }

lv::engine::Task<void> BaseSubEvent::ShowEvent() {
  if (sectionEventTypes.empty()) {
    if (ItemDisplayPanel* bar = itemDisplayPanel.Get()) bar->Hide();
  }
  // The counter bar is shared across the event menu, so a frame coming back has to put its current
  // page's counters in again. The page's own ShowEvent is not run here.
  if (BaseSectionEvent* current = currentShowSectionEvent.Get()) current->RefreshItemDisplay().Forget();
  Show();
  isInitSubEvent = true;
  co_return;
}

void BaseSubEvent::Dispose() {
  // A second call does nothing, so the handles and pages are released once.
  if (disposed) return;
  disposed = true;
  baseSectionEventPinAssets.Dispose();
  // The pages are told to release what they loaded but are not destroyed here. References to pages
  // that are already gone are passed over.
  for (auto& [section, page] : sectionEvents) {
    if (BaseSectionEvent* made = page.Get()) made->Dispose();
  }
  if (subEventBannerImage.Get() != nullptr || pinAsset) ClearBannerPinAsset();
}

}  // namespace Lumaville::Event
