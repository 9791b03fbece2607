#pragma once
// RawStorageDataContainer: a container that asks for a fixed list of "Static" keys and keeps each
// storage value as the JSON it was read into, for containers whose records are built on top of it.
// Callbacks of one container may run at once on several workers, so the values are guarded.
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "data/base_data_container.hpp"

namespace Lumaville {

class RawStorageDataContainer : public BaseDataContainer {
 public:
  // The keys this container asks for, in its order.
  const std::vector<std::string>& StorageKeys() const { return storageKeys_; }

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // The value last handed over for the key, or none when the key was never handed over (absent from
  // the storage results, or not a key of this container).
  std::optional<boost::json::value> GetRawValue(std::string_view key) const;
  bool HasRawValue(std::string_view key) const;

 protected:
  explicit RawStorageDataContainer(std::initializer_list<std::string_view> keys);

  // The receiver of every key: stores the value under its key; a null value is a missing one (false,
  // with an error line). Worker thread.
  bool ReadStorageData(const std::string& key, boost::json::value value);

 private:
  std::vector<std::string> storageKeys_;
  mutable std::mutex mutex_;
  std::map<std::string, boost::json::value, std::less<>> values_;
};

}  // namespace Lumaville
