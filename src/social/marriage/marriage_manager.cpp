#include "social/marriage/marriage_manager.hpp"

#include <optional>
#include <utility>

#include "net/realtime/network_service.hpp"
#include "player/marry_records.hpp"

namespace Lumaville {

lv::engine::Task<std::shared_ptr<MarryProfileInfo>> MarriageManager::GetMarryInfoAsync(std::string marriageUid) {
  std::string key = marriageUid + std::string(MarryInfoTag);
  std::optional<MarryProfileInfo> record = co_await NetworkService::ReadStorageObjectAsync<MarryProfileInfo>(
      std::string(MarryMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<MarryProfileInfo>(std::move(*record));
}

}  // namespace Lumaville
