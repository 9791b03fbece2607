#pragma once
// The badges' state: which ids of each badge category the player has already seen (NotiPointData,
// kept in the local save under "notiPoint", shared with the trophy list), who follows a category's
// status (NotiPointEvent), and the controller that answers a badge's question by a status a feature
// stored or by the category's evaluator (NotiPointCategory) and pushes status changes to the dots.
// One controller per run (PlayerData.NotiPointController). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "base/json/ordered_map.hpp"
#include "core/singleton.hpp"
#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class NotiPointCategory;

class NotiPointData {
 public:
  static constexpr std::string_view NotiDataLocalSaveKey = "notiPoint";

  // Reads what is saved (nothing saved, or a value that does not read: nothing seen).
  void SetNotiLocalData();
  // The seen ids of the category (empty when none are saved). Read from the store each time, so
  // ids the trophy list saved itself are seen too.
  std::vector<std::string> GetNotiSaveData(NotiCategory category) const;
  // The seen-ids rule: nothing current gives false; nothing saved gives hasNotiOnNullOrEmpty, and
  // without it saves every current id as seen; otherwise the saved ids no longer current are pruned
  // and the answer is whether a current id is unseen.
  bool HasNotificationByData(NotiCategory category, const std::vector<std::string>& newDatas,
                             bool hasNotiOnNullOrEmpty);
  // Appends the ids not saved yet (each once) to the category's list and saves.
  void SaveProgressData(NotiCategory category, const std::vector<std::string>& data);
  // Keeps only the saved ids that are in newDatas (saves only when one was removed).
  void SaveNewDiffData(NotiCategory category, const std::vector<std::string>& newDatas);

 private:
  // The whole saved map: category name to seen ids.
  using SaveMap = lv::OrderedMap<std::string, std::vector<std::string>>;
  SaveMap Load() const;
  void Save(const SaveMap& map) const;
};

class NotiPointEvent {
 public:
  using Listener = std::function<void(bool)>;
  // Adds the listener under the id for each category; an id already present keeps its listener.
  void SubscribeOnStatusUpdate(const std::vector<NotiCategory>& categories, std::int64_t instanceId, Listener action);
  void UnSubscribeOnStatusUpdate(const std::vector<NotiCategory>& categories, std::int64_t instanceId);
  // Calls the category's listeners in id order (a listener may unsubscribe itself).
  void TriggerOnUpdateStstus(NotiCategory category, bool status);
  std::size_t SubscriberCount(NotiCategory category) const;

 private:
  std::map<NotiCategory, std::map<std::int64_t, Listener>> onStatusUpdateDict_;
};

class NotiPointController : public Singleton<NotiPointController> {
 public:
  NotiPointController();
  ~NotiPointController();

  NotiPointEvent& Event() { return event_; }
  NotiPointData& Data() { return data_; }

  // The event menu's badges as the event folder last worked them out: main event -> sub-event ->
  // section -> shown.
  using EventBadgeFlags =
      lv::OrderedMap<MainEventType, lv::OrderedMap<SubEventType, lv::OrderedMap<SectionEventType, bool>>>;
  EventBadgeFlags& EventBadges() { return eventBadges_; }

  // Loads the seen ids and makes the evaluators; hands the bag's seen ids to the inventory.
  void SetData();
  // The load step "SetBadgeData".
  static lv::engine::Task<void> SetBadgeData();

  // Evaluates one category now; records nothing. A category without an evaluator is false.
  lv::engine::Task<bool> HasNotifictionByCategoryAsync(NotiCategory category);
  // The badge query: in order, a stored status, else the evaluation (recorded as the latest
  // result); true at the first true, the rest not read.
  lv::engine::Task<bool> HasNotifictionByCategories(std::vector<NotiCategory> categories);
  // The same query without waiting: an evaluator that must wait answers from what it knows now.
  bool HasNotificationNow(NotiCategory category);
  bool HasNotificationNow(const std::vector<NotiCategory>& categories);
  // With isSetStatus the status is stored (it hides the evaluator until another is stored);
  // always pushed to the category's dots.
  void SetStatusByCategory(NotiCategory category, bool status, bool isSetStatus);
  // Evaluates the category now, pushes the result (stored with addStatus) and gives it.
  lv::engine::Task<bool> RefreshAndGetNotiStatusAysnc(NotiCategory category, bool addStatus);
  // Saves the ids as seen, evaluates again and pushes the result to the dots when it differs from
  // the latest recorded one (nothing is pushed for a category never queried).
  void SaveProgressAndSetUpdateStatus(NotiCategory category, std::vector<std::string> data);

  bool HasStoredStatus(NotiCategory category) const { return notiStatusDict_.count(category) != 0; }

  // Fills the widgets' table and subscriptions with this controller and listens to the inventory
  // (seen bag items, rebuilt bag) and the job levels (unlocked careers).
  static void Install();

 private:
  bool Evaluate(NotiCategory category);
  void Refresh(NotiCategory category);

  NotiPointEvent event_;
  NotiPointData data_;
  EventBadgeFlags eventBadges_;
  std::unique_ptr<NotiPointCategory> notiPointCategory_;
  std::map<NotiCategory, bool> notiStatusDict_;
  std::map<NotiCategory, bool> notiDataStatusDict_;
  std::vector<lv::ScopedConnection> connections_;
};

}  // namespace Lumaville
