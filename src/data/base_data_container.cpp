#include "data/base_data_container.hpp"

namespace Lumaville {

using lv::engine::Debug;

void StorageInitializeData<void>::SetValue(std::string newValue, std::optional<std::string> newVersion) {
  hasUpdatedValue_ = newVersion != version_;
  if (hasUpdatedValue_) {
    value = std::move(newValue);
    version_ = std::move(newVersion);
  } else {
    value.clear();
  }
}

namespace StorageInitializeLog {

void ConvertSuccess(const std::string& collection, const std::string& key) {
  Debug::Log("Convert Json storage successful: " + collection + "." + key);
}

void ConvertFailed(const std::string& collection, const std::string& key, const std::string& errorMessage) {
  Debug::LogError("Convert Json storage failed: " + collection + "." + key + " - " + errorMessage);
}

void InitializationSuccess(const std::string& collection, const std::string& key) {
  Debug::Log("Initialize storage successful: " + collection + "." + key);
}

void InitializationFailed(const std::string& collection, const std::string& key, const std::string& errorMessage) {
  Debug::LogError("Initialize storage failed: " + collection + "." + key + " - " + errorMessage);
}

}  // namespace StorageInitializeLog

lv::engine::Task<bool> BaseDataContainer::InitAsync() { co_return true; }

lv::engine::Task<bool> BaseDataContainer::ReInitializeAsync() { co_return true; }

}  // namespace Lumaville
