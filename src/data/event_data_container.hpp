#pragma once
// EventDataContainer: the master data of the seasonal events ("Static"/"EventDatas": which event
// sections exist, when each runs and whether it has a page in the event menu) and of the event
// exchange shops ("Static"/"EventExchanges", grouped by shop tab), with the queries the event features ask.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/event_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville::Data {

class EventDataContainer : public ::Lumaville::BaseDataContainer {
 public:
  static constexpr std::string_view EventDatasKey = MasterTables::kEventDatas;
  static constexpr std::string_view EventExchangesKey = MasterTables::kEventExchanges;

  using SectionMap = lv::OrderedMap<SectionEventType, EventData>;
  using SubEventMap = lv::OrderedMap<SubEventType, SectionMap>;
  using EventDataMap = lv::OrderedMap<MainEventType, SubEventMap>;
  using ExchangeMap = lv::OrderedMap<std::string, EventExchageData>;
  using ExchangeList = std::vector<EventExchageData>;
  using ExchangeByCategoryMap = lv::OrderedMap<std::string, std::shared_ptr<const ExchangeList>>;

  // The stored form of the event list.
  struct EventDataResponse {
    std::optional<std::vector<EventData>> datas;
  };

  // Two requests, in this order: "Static"/"EventDatas" (an EventDataResponse, to
  // ReadEventStorageDatas) and "Static"/"EventExchanges" (a map, to ReadEventExchangeStorageDatas).
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // False for an absent response or list (the previous map stays); else InitEventData and true.
  // Worker thread.
  bool ReadEventStorageDatas(std::optional<EventDataResponse> storageObjects);
  // False for an absent map (the previous maps stay); else stores it and its grouping by
  // CategoryId (offers without one are left out of the grouping). Worker thread.
  bool ReadEventExchangeStorageDatas(std::optional<ExchangeMap> storageObjects);

  // Builds the nested map from the records, latest StartAt first (stable), invalid records left
  // out, and stores it whole at the end; of two records with one main event, sub-event and
  // section, the one with the earlier StartAt (the later one in the list when equal) remains.
  void InitEventData(const std::vector<EventData>& datas);
  // Adds or replaces the record under its main event, sub-event and section.
  static void AddNewEventData(EventDataMap& datas, const EventData& data);

  // The section ids of the records in their active time without a page in the event menu, in map
  // order; empty before a load.
  std::vector<SectionEventType> GetActiveSectionEvents() const;
  // Whether a whole sub-event may be shown to the local player (the event folder's gates).
  using SubEventGate = std::function<bool(SubEventType)>;
  // A new nested map of the records shown in the event menu and in their active time, of the
  // sub-events the gate passes (an empty gate passes all); sub-events and main events left without
  // a record are absent.
  EventDataMap GetActiveSectionEventDatas(const SubEventGate& gate) const;
  // The first record of the section in map order; none when there is none or before a load.
  std::optional<EventData> GetEventData(SectionEventType sectionId) const;
  // The offers of the category, in stored order; none (not an empty list) for a category without
  // offers. A later load never changes a list handed out.
  std::shared_ptr<const ExchangeList> GetEventExchageDatas(std::string_view categoryId) const;

  // The maps of the last successful loads (each replaced whole); null until the first.
  std::shared_ptr<const EventDataMap> EventDatas() const;
  std::shared_ptr<const ExchangeMap> ExchangeEventDatas() const;
  std::shared_ptr<const ExchangeByCategoryMap> ExchangeEventDatasByCategoryId() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const EventDataMap> eventDatas_;
  std::shared_ptr<const ExchangeMap> exchangeEventDatas_;
  std::shared_ptr<const ExchangeByCategoryMap> exchangeEventDatasByCategoryId_;
};
LV_JSON_STRUCT(EventDataContainer::EventDataResponse, (), (datas))

}  // namespace Lumaville::Data
