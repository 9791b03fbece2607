/*
 * Keeps the seen ids of each badge category in the local save, answers badge queries and pushes
 * status changes to subscribed dots. A query reads a stored status first and otherwise runs the
 * category's evaluator, recording the result as the latest evaluated one. Stored and recorded
 * statuses live in separate maps: the first overrides evaluation, the second only lets a later
 * save of seen ids tell whether the answer changed. Install connects the widgets and the player's
 * inventory and career events to the single controller.
 */
#include "mail/noti_point_controller.hpp"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

#include "base/json/enum_names.hpp"
#include "base/json/json.hpp"
#include "core/slot_list.hpp"
#include "engine/debug.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_category.hpp"
#include "player/inventory.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

// ---- NotiPointData ----

NotiPointData::SaveMap NotiPointData::Load() const {
  // Before the store is initialized everything counts as unseen and Save does nothing, so early
  // queries work but leave no trace.
  LocalSaveManager& store = MailTown::LocalSave();
  if (!store.IsInitialized()) return SaveMap();
  try {
    std::optional<SaveMap> saved = store.LoadObject<SaveMap>(NotiDataLocalSaveKey);
    return saved ? std::move(*saved) : SaveMap();
  } catch (const lv::json::JsonError& error) {
    lv::engine::Debug::LogWarning(std::string("The saved badge data does not read: ") + error.what());
    return SaveMap();
  }
}

// Writes the map of all categories at once, so callers must change a map freshly given by Load, or
// they would overwrite other categories' ids.
void NotiPointData::Save(const SaveMap& map) const {
  LocalSaveManager& store = MailTown::LocalSave();
  if (store.IsInitialized()) store.Save(NotiDataLocalSaveKey, map);
}

void NotiPointData::SetNotiLocalData() {
  // The store is read at every use; reading it here reports a damaged value once at start-up.
  (void)Load();
}

std::vector<std::string> NotiPointData::GetNotiSaveData(NotiCategory category) const {
  const SaveMap map = Load();
  const std::vector<std::string>* seen = map.Find(std::string(lv::EnumName(category)));
  return seen ? *seen : std::vector<std::string>();
}

// With saved {a, b, c} and current {b, c, d}, a is pruned, {b, c} is saved and d makes the answer
// true. It stays true until d is saved as seen. Because of the pruning, an id that was absent
// during an evaluation counts as new when it returns.
bool NotiPointData::HasNotificationByData(NotiCategory category, const std::vector<std::string>& newDatas,
                                          bool hasNotiOnNullOrEmpty) {
  // Returns before the pruning, so a momentarily empty list does not wipe what the player has
  // seen.
  if (newDatas.empty()) return false;
  SaveMap map = Load();
  const std::string key(lv::EnumName(category));
  std::vector<std::string>* saved = map.Find(key);
  if (saved == nullptr || saved->empty()) {
    if (hasNotiOnNullOrEmpty) return true;
    SaveProgressData(category, newDatas);
    return false;
  }
  const std::unordered_set<std::string_view> current(newDatas.begin(), newDatas.end());
  const auto oldSize = saved->size();
  saved->erase(std::remove_if(saved->begin(), saved->end(),
                              [&](const std::string& id) { return current.count(id) == 0; }),
               saved->end());
  if (saved->size() != oldSize) Save(map);
  // Built after the erase, because the views point into the saved strings, which the erase moves
  // and destroys.
  const std::unordered_set<std::string_view> seen(saved->begin(), saved->end());
  return std::any_of(newDatas.begin(), newDatas.end(), [&](const std::string& id) { return seen.count(id) == 0; });
}

void NotiPointData::SaveProgressData(NotiCategory category, const std::vector<std::string>& data) {
  SaveMap map = Load();
  std::vector<std::string>& saved = map[std::string(lv::EnumName(category))];
  std::unordered_set<std::string> seen(saved.begin(), saved.end());
  bool changed = map.Count() == 0;
  for (const std::string& id : data) {
    // The insert fails both for ids already saved and for repeats within data: saved {a} with data
    // {a, b, b} becomes {a, b}.
    if (seen.insert(id).second) {
      saved.push_back(id);
      changed = true;
    }
  }
  // A store without the key is written even when no id was added. The initialization test stands
  // before HasKey so that the key is only looked up in a ready store.
  if (changed || !MailTown::LocalSave().IsInitialized() || !MailTown::LocalSave().HasKey(NotiDataLocalSaveKey)) {
    Save(map);
  }
}

// Only removes, so new ids stay unseen. Unlike HasNotificationByData, an empty newDatas clears the
// category's list, and the next evaluation then treats it as having nothing saved.
void NotiPointData::SaveNewDiffData(NotiCategory category, const std::vector<std::string>& newDatas) {
  SaveMap map = Load();
  std::vector<std::string>* saved = map.Find(std::string(lv::EnumName(category)));
  if (saved == nullptr) return;
  const std::unordered_set<std::string_view> current(newDatas.begin(), newDatas.end());
  const auto oldSize = saved->size();
  saved->erase(std::remove_if(saved->begin(), saved->end(),
                              [&](const std::string& id) { return current.count(id) == 0; }),
               saved->end());
  if (saved->size() != oldSize) Save(map);
}

// ---- NotiPointEvent ----

void NotiPointEvent::SubscribeOnStatusUpdate(const std::vector<NotiCategory>& categories, std::int64_t instanceId,
                                             Listener action) {
  // The listener is copied because each category keeps its own. To replace the listener of an id,
  // unsubscribe it first.
  for (const NotiCategory category : categories) onStatusUpdateDict_[category].try_emplace(instanceId, action);
}

void NotiPointEvent::UnSubscribeOnStatusUpdate(const std::vector<NotiCategory>& categories, std::int64_t instanceId) {
  for (const NotiCategory category : categories) {
    auto it = onStatusUpdateDict_.find(category);
    if (it != onStatusUpdateDict_.end()) it->second.erase(instanceId);
  }
}

void NotiPointEvent::TriggerOnUpdateStstus(NotiCategory category, bool status) {
  auto it = onStatusUpdateDict_.find(category);
  if (it == onStatusUpdateDict_.end()) return;
  // A copy: a listener may unsubscribe (or subscribe) while the others are called.
  std::vector<std::pair<std::int64_t, Listener>> listeners(it->second.begin(), it->second.end());
  // Each id is looked up again before its call: if listener 1 unsubscribes 2, then 1 and 3 are
  // called and 2 is skipped. One added during the round waits for the next trigger.
  for (auto& [id, listener] : listeners) {
    auto now = onStatusUpdateDict_.find(category);
    if (now == onStatusUpdateDict_.end() || now->second.count(id) == 0) continue;
    if (listener) listener(status);
  }
}

std::size_t NotiPointEvent::SubscriberCount(NotiCategory category) const {
  auto it = onStatusUpdateDict_.find(category);
  return it == onStatusUpdateDict_.end() ? 0 : it->second.size();
}

// ---- NotiPointController ----

NotiPointController::NotiPointController() = default;
// Defined here because the header only declares NotiPointCategory, and destroying the unique_ptr
// needs the full type.
NotiPointController::~NotiPointController() = default;

// Replaces the evaluator table, so evaluators made earlier are dropped and made anew on demand.
// Stored and recorded statuses are kept.
void NotiPointController::SetData() {
  data_.SetNotiLocalData();
  notiPointCategory_ = std::make_unique<NotiPointCategory>(data_, *this);
  PlayerData::Inventory.SetSeenBagItemIds(data_.GetNotiSaveData(NotiCategory::bag));
}

lv::engine::Task<void> NotiPointController::SetBadgeData() {
  Instance().SetData();
  co_return;
}

bool NotiPointController::Evaluate(NotiCategory category) {
  // A badge may be queried before SetData has run, so the table is made on demand here too.
  if (!notiPointCategory_) notiPointCategory_ = std::make_unique<NotiPointCategory>(data_, *this);
  return notiPointCategory_->HasNotificationByCategoryNow(category);
}

lv::engine::Task<bool> NotiPointController::HasNotifictionByCategoryAsync(NotiCategory category) {
  if (!notiPointCategory_) notiPointCategory_ = std::make_unique<NotiPointCategory>(data_, *this);
  const bool result = co_await notiPointCategory_->HasNotificationByCategory(category);
  co_return result;
}

// The list is taken by value so that it stays alive across the waits. Categories after the first
// true one are not recorded by this call.
lv::engine::Task<bool> NotiPointController::HasNotifictionByCategories(std::vector<NotiCategory> categories) {
  for (const NotiCategory category : categories) {
    bool value = false;
    if (auto stored = notiStatusDict_.find(category); stored != notiStatusDict_.end()) {
      value = stored->second;
    } else {
      value = co_await HasNotifictionByCategoryAsync(category);
      notiDataStatusDict_[category] = value;
    }
    if (value) co_return true;
  }
  co_return false;
}

bool NotiPointController::HasNotificationNow(NotiCategory category) {
  if (auto stored = notiStatusDict_.find(category); stored != notiStatusDict_.end()) return stored->second;
  const bool value = Evaluate(category);
  notiDataStatusDict_[category] = value;
  return value;
}

bool NotiPointController::HasNotificationNow(const std::vector<NotiCategory>& categories) {
  for (const NotiCategory category : categories) {
    if (HasNotificationNow(category)) return true;
  }
  return false;
}

void NotiPointController::SetStatusByCategory(NotiCategory category, bool status, bool isSetStatus) {
  // Stored before the push, so a listener that queries the category again already reads the new
  // status. Without isSetStatus an older stored status stays and still decides later queries,
  // whatever was pushed.
  if (isSetStatus) notiStatusDict_[category] = status;
  event_.TriggerOnUpdateStstus(category, status);
}

// Goes straight to the evaluator, past a stored status, and pushes the result even when it is
// unchanged.
lv::engine::Task<bool> NotiPointController::RefreshAndGetNotiStatusAysnc(NotiCategory category, bool addStatus) {
  const bool result = co_await HasNotifictionByCategoryAsync(category);
  // Kept as the evaluated status, so that a later save of seen ids that changes it announces it.
  notiDataStatusDict_[category] = result;
  SetStatusByCategory(category, result, addStatus);
  co_return result;
}

// With a and b in the bag, a saved and true recorded, saving b turns the result false and pushes
// it. Had an unseen c been there too, the result would stay true and nothing would be pushed.
void NotiPointController::SaveProgressAndSetUpdateStatus(NotiCategory category, std::vector<std::string> data) {
  data_.SaveProgressData(category, data);
  const bool result = Evaluate(category);
  auto recorded = notiDataStatusDict_.find(category);
  if (recorded == notiDataStatusDict_.end() || recorded->second == result) return;
  // Updated before the push, so that the next save compares with what the dots were last told.
  recorded->second = result;
  SetStatusByCategory(category, result, false);
}

// Unlike SaveProgressAndSetUpdateStatus, this records and pushes every time, even for a category
// not queried before.
void NotiPointController::Refresh(NotiCategory category) {
  const bool result = Evaluate(category);
  notiDataStatusDict_[category] = result;
  SetStatusByCategory(category, result, false);
}

void NotiPointController::Install() {
  // Relies on the categories being numbered from 0 with stickerBook as the highest; a category
  // added after it would get no status function until this bound is moved.
  for (std::int32_t value = 0; value <= static_cast<std::int32_t>(NotiCategory::stickerBook); ++value) {
    const auto category = static_cast<NotiCategory>(value);
    NotiPoint::SetCategoryStatus(category, [category] { return Instance().HasNotificationNow(category); });
  }
  NotiPoint::SetSubscription(
      [](const std::vector<NotiCategory>& categories, std::int64_t id, NotiPoint::StatusListener listener) {
        Instance().Event().SubscribeOnStatusUpdate(categories, id, std::move(listener));
      },
      [](const std::vector<NotiCategory>& categories, std::int64_t id) {
        Instance().Event().UnSubscribeOnStatusUpdate(categories, id);
      });
  // A seen bag item is saved under "bag"; a rebuilt bag and changed careers are evaluated again.
  NotiPointController& self = Instance();
  // Cleared first, so that a second Install does not leave two sets of handlers.
  self.connections_.clear();
  self.connections_.emplace_back(PlayerData::Inventory.OnBagItemSeen.Add([](const std::string& itemId) {
    Instance().SaveProgressAndSetUpdateStatus(NotiCategory::bag, std::vector<std::string>{itemId});
  }));
  self.connections_.emplace_back(PlayerData::Inventory.OnBagItemsRebuilt.Add([] { Instance().Refresh(NotiCategory::bag); }));
  // Both categories are built on the unlocked careers but have their own seen ids, so each needs
  // its own evaluation.
  self.connections_.emplace_back(PlayerData::LevelAndExp.OnUnlockedCareersChanged.Add([] {
    Instance().Refresh(NotiCategory::career);
    Instance().Refresh(NotiCategory::workBoard);
  }));
  // The daily-mission badge follows the bag and the day's reset.
  self.connections_.emplace_back(PlayerData::Inventory.OnInventoryUpdated.Add(
      [](const ItemInstanceMap&) { Instance().Refresh(NotiCategory::dailyMission); }));
  // dailyMission has no case in CreateNewCategory, so its answer comes from a handed maker;
  // without one, Refresh pushes false.
  self.connections_.emplace_back(PlayerRewardCount::OnDailyReset.Add([] { Instance().Refresh(NotiCategory::dailyMission); }));
}


}  // namespace Lumaville
