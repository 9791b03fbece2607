/*
 * Keeps the latest feature record as an immutable shared snapshot and applies it to Config. The
 * storage callback only stores the record; InitAsync, which needs one to be there, applies it
 * after the server sync.
 */
#include "data/configuration_container.hpp"

#include <utility>

#include "core/config.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville {

using lv::engine::Task;

void ConfigurationContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<ConfigurationData>(
      std::string(StorageKey), [this](ConfigurationData record) { return ReadStorageData(std::move(record)); }));
}

bool ConfigurationContainer::ReadStorageData(ConfigurationData storageObjects) {
  // Built before the lock is taken, so the mutex covers just the pointer swap.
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
  bool synced = co_await Config::SyncServerConfig();
  static_cast<void>(synced);  // no configuration object on the server changes nothing
  // Fetched after the await, so a record stored during the sync is the one applied. The local
  // pointer keeps it alive if another load replaces it meanwhile.
  std::shared_ptr<const ConfigurationData> record = staticData();
  if (!record) {
    throw MasterDataError("ConfigurationContainer: no \"Static\"/\"TicketFeatures\" object has been loaded");
  }
  Config::SetStaticData(*record);
  co_return true;
}

}  // namespace Lumaville
