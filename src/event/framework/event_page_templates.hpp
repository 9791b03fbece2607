#pragma once
// The addresses of the event page templates and their registration: a sub-event frame is the
// template "SubEvent/<sub-event name>.prefab", a section page "SectionEvent/<section name>.prefab",
// a section's banner the picture "EventBanner/<section name>_banner.png". Each template is a factory
// in the engine's template registry under its address without the extension (the content's prefab
// entry names it); the factory builds the page's objects with its page behaviour on the root.
// FrameParts and MakeSubEventFrame build the common frame (tabs, banner, tooltip, time left, page
// container) that most sub-events use.
#include <functional>
#include <string>

#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville::Event {

class BaseSubEvent;
class BaseSectionEvent;

// The parts of the common frame of a sub-event (EventPageTemplates::FrameParts). It is defined
// outside the class so that its member initializers are known where MakeSubEventFrame's default
// argument needs them.
struct SubEventFrameParts {
  bool showMenuButton = true;
  bool banner = true;
  bool tooltip = true;
  bool timeRemain = true;
};

struct EventPageTemplates {
  using Factory = std::function<lv::engine::GameObject*()>;

  // "SubEvent/subevent00044.prefab" and the others, by member name.
  static std::string SubEventAddress(SubEventType subEventType);
  static std::string SectionEventAddress(SectionEventType sectionEventType);
  static std::string BannerAddress(SectionEventType sectionEventType);
  // The factory names (the addresses without ".prefab").
  static std::string SubEventFactoryName(SubEventType subEventType);
  static std::string SectionEventFactoryName(SectionEventType sectionEventType);

  static void RegisterSubEvent(SubEventType subEventType, Factory factory);
  static void RegisterSectionEvent(SectionEventType sectionEventType, Factory factory);

  // What the common frame has.
  using FrameParts = SubEventFrameParts;
  // A frame root "subeventNNNNN" carrying a new T (a BaseSubEvent) with its tab container and tab
  // template, page container and the parts asked for; the caller may add more under the root.
  template <class T = BaseSubEvent>
  static T* MakeSubEventFrame(const std::string& name, FrameParts parts = {});
  // A page root carrying a new T (a BaseSectionEvent), inactive until shown.
  template <class T>
  static T* MakeSectionPage(const std::string& name);
  // A child object with a rectangle under parent (the pages' widgets hang on these).
  static lv::engine::GameObject* MakeObject(const std::string& name, lv::engine::Transform* parent);

  // The frame and page factories of the sample events (the event folder's pages).
  static void RegisterAll();

 private:
  static void FillSubEventFrame(BaseSubEvent* frame, FrameParts parts);
};

}  // namespace Lumaville::Event

#include "engine/game_object.hpp"

namespace Lumaville::Event {

template <class T>
T* EventPageTemplates::MakeSubEventFrame(const std::string& name, FrameParts parts) {
  lv::engine::GameObject* root = MakeObject(name, nullptr);
  T* frame = root->AddComponent<T>();
  FillSubEventFrame(frame, parts);
  return frame;
}

template <class T>
T* EventPageTemplates::MakeSectionPage(const std::string& name) {
  lv::engine::GameObject* root = MakeObject(name, nullptr);
  return root->AddComponent<T>();
}

}  // namespace Lumaville::Event
