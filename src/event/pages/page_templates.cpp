// The templates of the sample milestone, pirate-fight, progress and Songkran pages, and the frames
// of their sub-events.
#include <string>

#include "event/fight_pirate_event.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/milestone_event.hpp"
#include "event/pages/progress_event.hpp"
#include "event/pages/songkran_events.hpp"

namespace Lumaville::Event {

namespace {
namespace page_templates {

// A stepped page with its markers made along a bar of this length.
constexpr float kTrackLength = 1000;

// For pages whose T has a markerLength, which the factory sets before handing the object over. The
// name is captured as a bare pointer, so it must outlive the registration; the string literals
// passed below do.
template <class T>
void SteppedPage(SectionEventType section, const char* name) {
  EventPageTemplates::RegisterSectionEvent(section, [name] {
    T* page = MilestoneEvent::MakePage<T>(name);
    page->markerLength = kTrackLength;
    return page->gameObject();
  });
}

// The same factory for milestone pages that need no track length set; the name has the same
// lifetime rule.
template <class T>
void SinglePage(SectionEventType section, const char* name) {
  EventPageTemplates::RegisterSectionEvent(section, [name] { return MilestoneEvent::MakePage<T>(name)->gameObject(); });
}

// T has to derive from ProgressEvent, since MakePage also builds the quest list and the hidden row
// template on it.
template <class T>
void ListPage(SectionEventType section, const char* name) {
  EventPageTemplates::RegisterSectionEvent(section, [name] { return ProgressEvent::MakePage<T>(name)->gameObject(); });
}

// The frame is a plain BaseSubEvent with no page-specific type, so only the key and the name
// differ between calls.
void Frame(SubEventType subEvent, const char* name) {
  EventPageTemplates::RegisterSubEvent(subEvent, [name] {
    return EventPageTemplates::MakeSubEventFrame<BaseSubEvent>(name)->gameObject();
  });
}

}  // namespace page_templates
}  // namespace

// Each line ties a section key to a page type and an object name; key and name carry the same
// number and should be changed together.
void RegisterMilestonePageTemplates() {
  using namespace page_templates;
  SinglePage<ChristmasMilestoneEvent>(SectionEventType::sectionevent00027, "sectionevent00027");
  SteppedPage<GoldenPienEvent>(SectionEventType::sectionevent00047, "sectionevent00047");
  SteppedPage<ChefOfParadiseEvent>(SectionEventType::sectionevent00054, "sectionevent00054");
  SteppedPage<OctopusGameEvent>(SectionEventType::sectionevent00057, "sectionevent00057");
  // These three types register their own templates, so the helpers above play no part in how they
  // are built.
  FightPirateEvent::RegisterTemplate();
  SongKran::SplashwaterEvent::RegisterTemplate();
  SongKran::MonthlyLogin::RegisterTemplate();
  // The splash water's, the community goals' and the reward tracks' sub-events.
  Frame(SubEventType::subevent00001, "subevent00001");
  Frame(SubEventType::subevent00039, "subevent00039");
  Frame(SubEventType::subevent00040, "subevent00040");
}

// A ProgressEvent subclass without a line here gets no template from this function. All of these
// share one layout and differ in what their class overrides, such as the category or the counters.
void RegisterProgressPageTemplates() {
  using namespace page_templates;
  ListPage<SubscribeProgress>(SectionEventType::sectionevent00006, "sectionevent00006");
  ListPage<TreasureHuntProgress>(SectionEventType::sectionevent00050, "sectionevent00050");
  ListPage<WonderlandRefillProgress>(SectionEventType::sectionevent00051, "sectionevent00051");
  ListPage<SongkranProgress>(SectionEventType::sectionevent00052, "sectionevent00052");
  ListPage<GoldenPieRefill>(SectionEventType::sectionevent00053, "sectionevent00053");
  ListPage<SpendMoon>(SectionEventType::sectionevent00055, "sectionevent00055");
  ListPage<Refill0107>(SectionEventType::sectionevent00056, "sectionevent00056");
  // The event quests.
  Frame(SubEventType::subevent00041, "subevent00041");
}

}  // namespace Lumaville::Event
