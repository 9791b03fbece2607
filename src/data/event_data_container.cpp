/*
 * Turns the loaded event list and exchange offers into lookup maps and answers which events apply
 * now. AddStaticStorageObjects ties each stored value to its reader; a reader builds new maps
 * outside the lock, then swaps the shared pointers under mutex_. Queries first take a pointer
 * through the locking getters and walk that map without the lock, so a load in between does not
 * alter a running query. This holds because a map is not modified once it is stored.
 */
#include "data/event_data_container.hpp"

#include <algorithm>
#include <utility>

namespace Lumaville::Data {

void EventDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<EventDataResponse>>(
      std::string(EventDatasKey),
      [this](std::optional<EventDataResponse> response) { return ReadEventStorageDatas(std::move(response)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<ExchangeMap>>(
      std::string(EventExchangesKey),
      [this](std::optional<ExchangeMap> exchanges) { return ReadEventExchangeStorageDatas(std::move(exchanges)); }));
}

bool EventDataContainer::ReadEventStorageDatas(std::optional<EventDataResponse> storageObjects) {
  // An absent list is refused, but a present empty list passes and replaces the stored map with an
  // empty one.
  if (!storageObjects || !storageObjects->datas) return false;
  InitEventData(*storageObjects->datas);
  return true;
}

bool EventDataContainer::ReadEventExchangeStorageDatas(std::optional<ExchangeMap> storageObjects) {
  if (!storageObjects) return false;
  auto exchanges = std::make_shared<const ExchangeMap>(std::move(*storageObjects));
  // Groups into plain lists first, since the published lists are const and cannot grow: offers a
  // and c of tab 1 and b of tab 2 give 1 -> [a, c] and 2 -> [b].
  lv::OrderedMap<std::string, ExchangeList> grouped;
  for (const auto& [key, offer] : *exchanges) {
    if (!offer.CategoryId) continue;
    grouped[*offer.CategoryId].push_back(offer);
  }
  auto byCategory = std::make_shared<ExchangeByCategoryMap>();
  byCategory->Reserve(grouped.size());
  for (auto& [category, list] : grouped)
    byCategory->Set(category, std::make_shared<const ExchangeList>(std::move(list)));
  // One lock covers both swaps, so the map and its grouping change together; a caller fetching
  // them through two getters can still get them from different loads.
  std::lock_guard lock(mutex_);
  exchangeEventDatas_ = std::move(exchanges);
  exchangeEventDatasByCategoryId_ = std::move(byCategory);
  return true;
}

void EventDataContainer::InitEventData(const std::vector<EventData>& datas) {
  std::vector<const EventData*> ordered;
  ordered.reserve(datas.size());
  for (const auto& data : datas) ordered.push_back(&data);
  // A later Set replaces an earlier one, so this order decides which duplicate survives: StartAt
  // 30, 10, 20 is visited as 30, 20, 10, and 10 remains if all three share their keys.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const EventData* a, const EventData* b) { return a->StartAt > b->StartAt; });
  auto map = std::make_shared<EventDataMap>();
  for (const EventData* data : ordered) {
    if (!data->IsValid()) continue;
    AddNewEventData(*map, *data);
  }
  std::shared_ptr<const EventDataMap> stored = std::move(map);
  std::lock_guard lock(mutex_);
  eventDatas_ = std::move(stored);
}

void EventDataContainer::AddNewEventData(EventDataMap& datas, const EventData& data) {
  SubEventMap* subEvents = datas.Find(data.MainEventType);
  // A level is created only when Find misses, because setting an empty map on an existing key
  // would drop the records already under it.
  if (subEvents == nullptr) subEvents = &datas.Set(data.MainEventType, SubEventMap{});
  SectionMap* sections = subEvents->Find(data.SubEventType);
  if (sections == nullptr) sections = &subEvents->Set(data.SubEventType, SectionMap{});
  sections->Set(data.SectionEventType, data);
}

std::vector<SectionEventType> EventDataContainer::GetActiveSectionEvents() const {
  // Filled without a check for duplicates, so a section stored under two sub-events can be listed
  // twice.
  std::vector<SectionEventType> sections;
  const auto map = EventDatas();
  if (!map) return sections;
  for (const auto& [mainEvent, subEvents] : *map)
    for (const auto& [subEvent, sectionMap] : subEvents)
      for (const auto& [section, data] : sectionMap)
        if (data.IsInActiveTime() && !data.IsEnableInUI()) sections.push_back(section);
  return sections;
}

EventDataContainer::EventDataMap EventDataContainer::GetActiveSectionEventDatas(const SubEventGate& gate) const {
  EventDataMap active;
  const auto map = EventDatas();
  if (!map) return active;
  for (const auto& [mainEvent, subEvents] : *map)
    for (const auto& [subEvent, sectionMap] : subEvents) {
      // The gate runs once per sub-event, before its records are tested, even if none of them
      // turns out to be active.
      if (gate && !gate(subEvent)) continue;
      for (const auto& [section, data] : sectionMap)
        if (data.IsEnableInUI()) AddNewEventData(active, data);
    }
  return active;
}

std::optional<EventData> EventDataContainer::GetEventData(SectionEventType sectionId) const {
  const auto map = EventDatas();
  if (!map) return std::nullopt;
  for (const auto& [mainEvent, subEvents] : *map)
    for (const auto& [subEvent, sectionMap] : subEvents)
      if (const EventData* data = sectionMap.Find(sectionId)) return *data;
  return std::nullopt;
}

std::shared_ptr<const EventDataContainer::ExchangeList> EventDataContainer::GetEventExchageDatas(
    std::string_view categoryId) const {
  const auto byCategory = ExchangeEventDatasByCategoryId();
  if (!byCategory) return nullptr;
  const auto* list = byCategory->Find(std::string(categoryId));
  return list != nullptr ? *list : nullptr;
}

std::shared_ptr<const EventDataContainer::EventDataMap> EventDataContainer::EventDatas() const {
  std::lock_guard lock(mutex_);
  return eventDatas_;
}

std::shared_ptr<const EventDataContainer::ExchangeMap> EventDataContainer::ExchangeEventDatas() const {
  std::lock_guard lock(mutex_);
  return exchangeEventDatas_;
}

std::shared_ptr<const EventDataContainer::ExchangeByCategoryMap> EventDataContainer::ExchangeEventDatasByCategoryId()
    const {
  std::lock_guard lock(mutex_);
  return exchangeEventDatasByCategoryId_;
}

}  // namespace Lumaville::Data
