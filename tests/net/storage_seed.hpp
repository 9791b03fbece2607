#pragma once
// Seeding the in-process server's storage for the net tests: a system object (no owner), readable
// by everyone and written by no client.
#include <string>

#include "services/gameserver/local_server.hpp"
#include "services/gameserver/records.hpp"

namespace lv::test {

inline void WriteSystemObject(lv::services::gameserver::LocalServer& server, const std::string& collection,
                              const std::string& key, const std::string& value) {
  namespace gs = lv::services::gameserver;
  gs::StorageObjectWrite write;
  write.Collection = collection;
  write.Key = key;
  write.Value = value;
  write.PermissionRead = gs::kStoragePublicRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

}  // namespace lv::test
