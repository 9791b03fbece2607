/*
 * Builds one storage request for each configured key and files whatever value arrives under that
 * same key. Receivers may run on several workers, so writes and lookups of the value map take one
 * mutex, while the key list is filled in the constructor and only read here.
 */
#include "data/raw_storage_data_container.hpp"

#include <utility>

namespace Lumaville {

RawStorageDataContainer::RawStorageDataContainer(std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) storageKeys_.emplace_back(key);
}

void RawStorageDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  for (const std::string& key : storageKeys_) {
    // The callback holds its own copy of the key but only a pointer to the container, so the
    // container must outlive its requests.
    storageInitializeObjects.push_back(MakeRequest<boost::json::value>(
        key, [this, key](boost::json::value value) { return ReadStorageData(key, std::move(value)); }));
  }
}

bool RawStorageDataContainer::ReadStorageData(const std::string& key, boost::json::value value) {
  if (value.is_null()) {
    lv::engine::Debug::LogError("The storage value of " + key + " is empty");
    return false;
  }
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(key, std::move(value));
  return true;
}

std::optional<boost::json::value> RawStorageDataContainer::GetRawValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // Returns a copy, made while the lock is held, so a later replacement cannot change what the
  // caller has.
  return found->second;
}

bool RawStorageDataContainer::HasRawValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

}  // namespace Lumaville
