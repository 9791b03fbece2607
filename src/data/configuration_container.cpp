#include "data/configuration_container.hpp"

#include <utility>

#include "data/master_data_error.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

struct ConfigHooksState {
  std::mutex mutex;
  ConfigurationHooks::ServerConfigSync sync;
  ConfigurationHooks::StaticDataSetter setter;
};

ConfigHooksState& HooksState() {
  static ConfigHooksState state;
  return state;
}

}  // namespace

void ConfigurationHooks::SetSyncServerConfig(ServerConfigSync sync) {
  std::lock_guard lock(HooksState().mutex);
  HooksState().sync = std::move(sync);
}

void ConfigurationHooks::SetStaticDataSetter(StaticDataSetter setter) {
  std::lock_guard lock(HooksState().mutex);
  HooksState().setter = std::move(setter);
}

ConfigurationHooks::ServerConfigSync ConfigurationHooks::SyncServerConfig() {
  std::lock_guard lock(HooksState().mutex);
  return HooksState().sync;
}

ConfigurationHooks::StaticDataSetter ConfigurationHooks::SetStaticData() {
  std::lock_guard lock(HooksState().mutex);
  return HooksState().setter;
}

void ConfigurationHooks::ResetForTests() {
  std::lock_guard lock(HooksState().mutex);
  HooksState().sync = nullptr;
  HooksState().setter = nullptr;
}

void ConfigurationContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<ConfigurationData>(
      std::string(StorageKey), [this](ConfigurationData record) { return ReadStorageData(std::move(record)); }));
}

bool ConfigurationContainer::ReadStorageData(ConfigurationData storageObjects) {
  auto record = std::make_shared<const ConfigurationData>(std::move(storageObjects));
  std::lock_guard lock(mutex_);
  staticData_ = std::move(record);
  return true;
}

std::shared_ptr<const ConfigurationData> ConfigurationContainer::staticData() const {
  std::lock_guard lock(mutex_);
  return staticData_;
}

Task<bool> ConfigurationContainer::InitAsync() {
  ConfigurationHooks::ServerConfigSync sync = ConfigurationHooks::SyncServerConfig();
  ConfigurationHooks::StaticDataSetter setter = ConfigurationHooks::SetStaticData();
  if (!sync || !setter) {
    lv::engine::Debug::LogError("ConfigurationContainer: the game configuration hooks are not installed");
    co_return false;
  }
  bool synced = co_await sync();
  static_cast<void>(synced);  // no configuration object on the server changes nothing
  std::shared_ptr<const ConfigurationData> record = staticData();
  if (!record) {
    throw MasterDataError("ConfigurationContainer: no \"Static\"/\"TicketFeatures\" object has been loaded");
  }
  setter(*record);
  co_return true;
}

}  // namespace Lumaville
