#pragma once
// Local data files held in memory for the container tests, by address
// ("Assets/QvResources/Data/X.json"); a file not set is missing. Loads are counted.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/data_resource.hpp"
#include "data/text_asset_loader.hpp"

namespace Lumaville::test {

class MemoryTextAssets final : public ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    std::lock_guard lock(mutex_);
    ++loads_;
    ++loadsByAddress_[std::string(address)];
    auto found = files_.find(std::string(address));
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }
  // A local data file by its key ("Data/PopularData").
  void SetData(std::string_view key, std::string text) {
    SetAddress(DataResource::AddressOf(key), std::move(text));
  }
  void SetAddress(const std::string& address, std::string text) {
    std::lock_guard lock(mutex_);
    files_[address] = std::move(text);
  }
  void Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    files_.erase(DataResource::AddressOf(key));
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
  }
  // Every load, and the loads of one key.
  int Loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
  }
  int Loads(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = loadsByAddress_.find(DataResource::AddressOf(key));
    return found == loadsByAddress_.end() ? 0 : found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  int loads_ = 0;
  std::map<std::string, int> loadsByAddress_;
};

}  // namespace Lumaville::test
