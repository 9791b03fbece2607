#pragma once
// The remote-configuration document the operators publish at "/v2/rpc/game_configs": the server's
// flag and code around the environment blocks; the client reads only `production`.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// The server status; a missing object or a missing `open` counts as closed.
struct RemoteConfigServerStatus {
  bool open = false;
  std::optional<std::string> message_en;
  std::optional<std::string> message_th;
};
LV_JSON_STRUCT(RemoteConfigServerStatus, (), (open, message_en, message_th))

// One environment: content sub-folder per application version, the status, the lowest client
// version per platform and the master-data version (also its hash) per application version.
struct RemoteConfigVersionData {
  lv::OrderedMap<std::string, std::string> asset;
  RemoteConfigServerStatus status;
  lv::OrderedMap<std::string, std::string> version;
  lv::OrderedMap<std::string, std::string> masterdata;
};
LV_JSON_STRUCT(RemoteConfigVersionData, (), (asset, status, version, masterdata))

struct RemoteConfigStorage {
  std::optional<RemoteConfigVersionData> production;
  std::optional<RemoteConfigVersionData> test;
};
LV_JSON_STRUCT(RemoteConfigStorage, (), (production, test))

struct RemoteConfigStorageBase {
  bool Success = false;   // carried, not read
  std::int32_t Code = 0;  // carried, not read
  std::optional<RemoteConfigStorage> Data;
};
LV_JSON_STRUCT(RemoteConfigStorageBase, (), (Success, Code, Data))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RemoteConfigStorageBase)
