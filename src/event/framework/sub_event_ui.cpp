/*
 * Shows the selected sub-event's frame in a container, making a frame on its first selection and
 * keeping it for later ones. A selection hides the current frame, then either shows the kept one
 * or loads the template, creates the frame, gives it its data and shows it. The host may be
 * disposed or destroyed while this work is suspended, so a lifetime token and the disposed flag
 * are checked before the host is used again.
 */
#include "event/framework/sub_event_ui.hpp"

#include <exception>
#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "base/exception_text.hpp"
#include "services/content/content_system.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

namespace sub_event_host {

std::string FailureText(const std::exception_ptr& error) { return lv::DescribeException(error, "unknown failure"); }

}  // namespace sub_event_host

SubEventUI::SubEventUI(lv::engine::Transform* container, RefreshCallback refresh, ItemDisplayPanel* bar)
    : subEventContainer(container), refreshNoti(std::move(refresh)), itemDisplayPanel(bar) {}

SubEventUI::~SubEventUI() = default;

lv::engine::Task<void> SubEventUI::ShowSubEventByType(SubEventType subEventType, SectionRows rows) {
  if (!TryHideCurrentShow(subEventType)) co_return;
  auto cached = subEvents.find(subEventType);
  // The rows are used only when a frame is made; a kept frame is shown again without being given
  // them.
  if (cached != subEvents.end() && cached->second.Get() != nullptr) {
    currentShowSubEvent = cached->second;
    co_await cached->second->ShowEvent();
    co_return;
  }
  const lv::core::LifetimeToken alive = lifetime_.Token();
  BaseSubEvent* spawned = co_await SpawnNewSubEvent(subEventType);
  // The token has to be tested first: when the host is gone, reading disposed would touch a
  // destroyed object. The later checks keep the same order.
  if (!alive || disposed) co_return;
  lv::engine::Ref<BaseSubEvent> frame(spawned);
  if (frame.Get() == nullptr) {
    currentShowSubEvent = nullptr;
    co_return;
  }
  std::exception_ptr error;
  try {
    co_await frame->SetData(subEventType, refreshNoti, std::move(rows), itemDisplayPanel);
  } catch (...) {
    // The error is only noted here, so that the lifetime check runs before its handling touches a
    // member.
    error = std::current_exception();
  }
  if (!alive || disposed) co_return;
  if (error) {
    // A frame that could not take its data is not kept: the next selection makes it again.
    lv::engine::Debug::LogError("The event frame " + lv::EnumToString(subEventType) +
                                " failed to set up: " + sub_event_host::FailureText(error));
    if (BaseSubEvent* broken = frame.Get()) lv::engine::Object::Destroy(broken->gameObject());
    currentShowSubEvent = nullptr;
    co_return;
  }
  if (frame.Get() == nullptr) co_return;
  // Kept only now, so an entry in subEvents stands for a frame whose SetData succeeded.
  subEvents[subEventType] = frame;
  currentShowSubEvent = frame;
  co_await frame->ShowEvent();
}

bool SubEventUI::TryHideCurrentShow(SubEventType subEventType) {
  BaseSubEvent* current = currentShowSubEvent.Get();
  if (current == nullptr) return true;
  // With 44 as the current frame, asking for 44 returns false and changes nothing; asking for 45
  // or 0 hides it and returns true. Hiding does not clear currentShowSubEvent.
  if (static_cast<std::int32_t>(subEventType) != 0 && current->GetSubEventType() == subEventType) return false;
  current->Hide();
  return true;
}

lv::engine::Task<BaseSubEvent*> SubEventUI::SpawnNewSubEvent(SubEventType subEventType) {
  const lv::core::LifetimeToken alive = lifetime_.Token();
  const std::string address = EventPageTemplates::SubEventAddress(subEventType);
  bool found = false;
  std::exception_ptr error;
  try {
    // The menu (and this host with it) may close while the template loads.
    std::function<bool()> stillOpen = [alive] { return static_cast<bool>(alive); };
    found = co_await TemplateGroup::TryLoadSingleAssetAsync(&baseSubEventPinAssets, std::move(stillOpen), address);
  } catch (...) {
    error = std::current_exception();
  }
  if (!alive || disposed) co_return nullptr;
  if (error) {
    lv::engine::Debug::LogError("Cannot load the event template " + address + ": " + sub_event_host::FailureText(error));
    co_return nullptr;
  }
  if (!found) co_return nullptr;
  // An entry in the group may still hold an empty result, so the result itself is awaited and
  // checked before anything is created from the address.
  if (const auto* held = baseSubEventPinAssets.GetOrDefault(address)) {
    auto loaded = co_await held->GetResultOrDefaultAsync();
    if (!alive || disposed) co_return nullptr;
    if (loaded == nullptr) {
      lv::engine::Debug::LogError("The event template " + address + " did not load");
      co_return nullptr;
    }
  }
  auto handle = lv::services::content::ContentSystem::Get().Instantiate(address, subEventContainer.Get(), false);
  co_await handle.WhenDone();
  lv::engine::GameObject* instance = handle.Succeeded() ? handle.Result().Get() : nullptr;
  if (instance == nullptr) {
    lv::engine::Debug::LogError("Cannot create the event template " + address + ": " + handle.ErrorText());
    handle.Release();
    co_return nullptr;
  }
  // The host went away during creation, so nobody will take the new object; it is destroyed here
  // or it would be left without an owner.
  if (!alive || disposed) {
    lv::engine::Object::Destroy(instance);
    co_return nullptr;
  }
  // The frame covers the container, so that its banner, tabs and pages flow from the container's
  // top within its size rather than standing at its middle at their own height.
  if (auto* rect = instance->GetComponent<lv::engine::RectTransform>()) setting_page::Fill(rect);
  auto* frame = instance->GetComponent<BaseSubEvent>();
  if (frame == nullptr) {
    lv::engine::Debug::LogError("The event template " + address + " carries no sub-event frame");
    lv::engine::Object::Destroy(instance);
  }
  co_return frame;
}

// Each kept frame receives the whole map, hidden ones included, so their tabs do not wait for the
// next selection to get their badges.
void SubEventUI::SetSectionButtonNoti(const std::map<SectionEventType, bool>& buttonStatus) {
  for (auto& [sub, frame] : subEvents) {
    BaseSubEvent* made = frame.Get();
    if (made == nullptr || !made->MenuButtonController) continue;
    made->MenuButtonController->SetNotiStatus(buttonStatus);
  }
}

void SubEventUI::Dispose() {
  if (disposed) return;
  // Set before anything is torn down: a second call does nothing, and a selection that resumes
  // later stops at its check. The frames are disposed here but not destroyed.
  disposed = true;
  baseSubEventPinAssets.Dispose();
  for (auto& [sub, frame] : subEvents) {
    if (BaseSubEvent* made = frame.Get()) made->Dispose();
  }
}

}  // namespace Lumaville::Event
