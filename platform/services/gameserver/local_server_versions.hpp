#pragma once
// The versions of stored objects without their values, for the server side to tell whether what it
// read before still stands (a table it parsed once) without copying the table.
#include <string>
#include <vector>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

class LocalServer;

// The version of each object named, in their order ("" for an object not stored), as the server
// side reads it (no permission checks). InvalidArgument, as a read, for a bad collection or key.
std::vector<std::string> AdminReadStorageVersions(LocalServer& server, const std::vector<StorageObjectId>& ids);

}  // namespace lv::services::gameserver
