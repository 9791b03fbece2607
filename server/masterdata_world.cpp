#include "server/masterdata_world.hpp"

#include <system_error>
#include <utility>
#include <vector>

#include "base/crypto.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

std::size_t MasterdataWorld::SeedLocalServer(gs::LocalServer& server, const std::filesystem::path& folder) {
  const std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(folder);
  std::vector<gs::StorageObjectWrite> writes;
  writes.reserve(entries.size());
  for (const SubStorageData& entry : entries) {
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
  const std::string json = MasterdataBundle::ToJson(MasterdataBundle::ReadFolder(folder));
  const std::string encrypted = DataStorageVersionHelper::EncryptData(lv::AsBytes(json));
  const std::string hash = lv::ToHexUpper(lv::Sha256(encrypted));
  const std::filesystem::path target = PublishedPath(contentRoot, serverString, appVersion, hash);
  std::filesystem::create_directories(target.parent_path());
  DataStorageVersionHelper::WriteLocalMasterdata(encrypted, target.string());
  return hash;
}

}  // namespace Lumaville
