#pragma once
// ConfigurationContainer: the feature costs ("Static"/"TicketFeatures"). At every load it also
// synchronises the server's game configuration and applies the costs to the static configuration
// (core's Config).
#include <memory>
#include <mutex>

#include "data/base_data_container.hpp"
#include "data/configuration_data.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class ConfigurationContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kTicketFeatures;

  // One request: "Static"/"TicketFeatures" as ConfigurationData, received by ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Awaits Config::SyncServerConfig (false changes nothing, an error passes on), then applies
  // staticData through Config::SetStaticData. Throws MasterDataError when no "TicketFeatures"
  // object was ever handed over.
  lv::engine::Task<bool> InitAsync() override;

  // The record of the last load that handed one over; none before.
  std::shared_ptr<const ConfigurationData> staticData() const;

 private:
  bool ReadStorageData(ConfigurationData storageObjects);

  mutable std::mutex mutex_;
  std::shared_ptr<const ConfigurationData> staticData_;
};

}  // namespace Lumaville
