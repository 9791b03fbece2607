#include "server/masterdata_world.hpp"

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/crypto.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/debug.hpp"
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

namespace {

// What names a publication's file: its server and version, the bundle's cipher (the encryption of
// an empty text, which tells the key and vector apart without holding them) and every entry, each
// text after its length.
std::string PublicationDigest(const std::vector<SubStorageData>& entries, const std::string& serverString,
                              const std::string& appVersion) {
  lv::Sha256Hasher hasher;
  const auto add = [&hasher](std::string_view text) {
    hasher.Update(std::to_string(text.size()) + ":");
    hasher.Update(text);
  };
  add("masterdata publication 1");
  add(serverString);
  add(appVersion);
  add(DataStorageVersionHelper::EncryptData({}));
  for (const SubStorageData& entry : entries) {
    add(entry.collection);
    add(entry.key);
    add(entry.value);
  }
  return lv::ToHexUpper(hasher.Finish());
}

// The hash a record names for this digest, when its file is still at its place with its size.
std::optional<std::string> RecordedPublication(const std::filesystem::path& record, const std::string& digest,
                                               const std::filesystem::path& contentRoot,
                                               const std::string& serverString, const std::string& appVersion) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(record, ec)) return std::nullopt;
  std::istringstream in(lv::engine::File::ReadAllText(record));
  std::string recordedDigest, hash;
  std::uintmax_t size = 0;
  if (!(in >> recordedDigest >> hash >> size) || recordedDigest != digest || hash.size() != 64) return std::nullopt;
  const std::filesystem::path target = MasterdataWorld::PublishedPath(contentRoot, serverString, appVersion, hash);
  if (std::filesystem::file_size(target, ec) != size || ec) return std::nullopt;
  return hash;
}

}  // namespace

std::string MasterdataWorld::Publish(const std::vector<SubStorageData>& entries, const std::filesystem::path& contentRoot,
                                     const std::string& serverString, const std::string& appVersion,
                                     const std::filesystem::path& record) {
  std::string digest;
  if (!record.empty()) {
    digest = PublicationDigest(entries, serverString, appVersion);
    try {
      if (auto hash = RecordedPublication(record, digest, contentRoot, serverString, appVersion)) return *hash;
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("The master data's publication record " + record.string() +
                                    " cannot be read (" + error.what() + "); the bundle is made again");
    }
  }
  const std::string published = PublishBundle(entries, contentRoot, serverString, appVersion);
  if (!record.empty()) {
    const std::uintmax_t size = std::filesystem::file_size(PublishedPath(contentRoot, serverString, appVersion, published));
    lv::engine::File::WriteAllTextIfChanged(record, digest + " " + published + " " + std::to_string(size) + "\n");
  }
  return published;
}

std::string MasterdataWorld::PublishBundle(const std::vector<SubStorageData>& entries,
                                           const std::filesystem::path& contentRoot, const std::string& serverString,
                                           const std::string& appVersion) {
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
