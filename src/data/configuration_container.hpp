#pragma once
// ConfigurationContainer: the feature costs ("Static"/"TicketFeatures"). At every load it also
// synchronises the server's game configuration and applies the costs to the static configuration;
// both belong to the game configuration above data, reached through ConfigurationHooks.
#include <functional>
#include <memory>
#include <mutex>

#include "data/base_data_container.hpp"
#include "data/configuration_data.hpp"

namespace Lumaville {

// The two operations of the game configuration that the container calls, installed by the layer
// that owns the configuration.
class ConfigurationHooks {
 public:
  // Reads the server's configuration document into the configuration; false when there is none.
  // Main thread.
  using ServerConfigSync = std::function<lv::engine::Task<bool>()>;
  // Applies the feature costs to the static configuration. Main thread.
  using StaticDataSetter = std::function<void(const ConfigurationData& staticData)>;

  static void SetSyncServerConfig(ServerConfigSync sync);
  static void SetStaticDataSetter(StaticDataSetter setter);
  static ServerConfigSync SyncServerConfig();
  static StaticDataSetter SetStaticData();
  static void ResetForTests();
};

class ConfigurationContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = "TicketFeatures";

  // One request: "Static"/"TicketFeatures" as ConfigurationData, received by ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Awaits the server-configuration sync (false changes nothing, an error passes on), then applies
  // staticData. Throws MasterDataError when no "TicketFeatures" object was ever handed over, and
  // yields false with an error line when the configuration hooks are not installed.
  lv::engine::Task<bool> InitAsync() override;

  // The record of the last load that handed one over; none before.
  std::shared_ptr<const ConfigurationData> staticData() const;

 private:
  bool ReadStorageData(ConfigurationData storageObjects);

  mutable std::mutex mutex_;
  std::shared_ptr<const ConfigurationData> staticData_;
};

}  // namespace Lumaville
