#include "server/masterdata_world.hpp"

#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/crypto.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

std::size_t MasterdataWorld::SeedLocalServer(gs::LocalServer& server, const std::filesystem::path& folder) {
  return SeedLocalServer(server, MasterdataBundle::ReadFolder(folder));
}

std::size_t MasterdataWorld::SeedLocalServer(gs::LocalServer& server, const std::vector<SubStorageData>& entries) {
  // What the server holds already: an object that is the same is not written again.
  std::vector<gs::StorageObjectId> ids;
  ids.reserve(entries.size());
  for (const SubStorageData& entry : entries) ids.push_back(gs::StorageObjectId{entry.collection, entry.key, "", ""});
  std::map<std::pair<std::string, std::string>, const gs::StorageObject*> stored;
  const std::vector<gs::StorageObject> existing = server.AdminReadStorage(ids);
  for (const gs::StorageObject& object : existing) stored[{object.Collection, object.Key}] = &object;
  std::vector<gs::StorageObjectWrite> writes;
  for (const SubStorageData& entry : entries) {
    const auto found = stored.find({entry.collection, entry.key});
    if (found != stored.end() && found->second->Value == entry.value &&
        found->second->PermissionRead == gs::kStoragePublicRead && found->second->PermissionWrite == gs::kStorageNoWrite) {
      continue;
    }
    gs::StorageObjectWrite write;
    write.Collection = entry.collection;
    write.Key = entry.key;
    write.Value = entry.value;
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    writes.push_back(std::move(write));
  }
  if (!writes.empty()) server.AdminWriteStorage("", writes);
  return writes.size();
}

std::filesystem::path MasterdataWorld::PublishedPath(const std::filesystem::path& contentRoot,
                                                     const std::string& serverString, const std::string& appVersion,
                                                     const std::string& hash) {
  return contentRoot / "Masterdata" / serverString / appVersion / hash / "masterdata";
}

std::string MasterdataWorld::Publish(const std::filesystem::path& folder, const std::filesystem::path& contentRoot,
                                     const std::string& serverString, const std::string& appVersion) {
  return Publish(MasterdataBundle::ReadFolder(folder), contentRoot, serverString, appVersion);
}

std::string MasterdataWorld::Publish(const std::vector<SubStorageData>& entries, const std::filesystem::path& contentRoot,
                                     const std::string& serverString, const std::string& appVersion) {
  const std::string json = MasterdataBundle::ToJson(entries);
  const std::string encrypted = DataStorageVersionHelper::EncryptData(lv::AsBytes(json));
  const std::string hash = lv::ToHexUpper(lv::Sha256(encrypted));
  const std::filesystem::path target = PublishedPath(contentRoot, serverString, appVersion, hash);
  // The place is named by the bundle's hash: a file there of the same size is this bundle.
  std::error_code ec;
  if (std::filesystem::file_size(target, ec) == encrypted.size() && !ec) return hash;
  std::filesystem::create_directories(target.parent_path());
  DataStorageVersionHelper::WriteLocalMasterdata(encrypted, target.string());
  return hash;
}

}  // namespace Lumaville
