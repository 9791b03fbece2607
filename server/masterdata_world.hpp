#pragma once
// The master data of the embedded world, from one folder of JSON sources (<collection>/<key>.json):
// the same entries seed the local game server's system storage and make the published bundle, so
// the road through server storage and the road through the bundle give the same objects.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/masterdata_bundle.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville {

class MasterdataWorld {
 public:
  MasterdataWorld() = delete;

  // Writes every entry of the folder (MasterdataBundle::ReadFolder) as a system object of the
  // server, readable by every player and written by the server only, replacing what was there;
  // an object the server holds already with the same value and permissions is left as it is.
  // Gives the number of objects written. Bad sources throw as ReadFolder does, before anything is
  // written.
  static std::size_t SeedLocalServer(lv::services::gameserver::LocalServer& server,
                                     const std::filesystem::path& folder);
  // The same with the folder's entries read already.
  static std::size_t SeedLocalServer(lv::services::gameserver::LocalServer& server,
                                     const std::vector<SubStorageData>& entries);

  // The folder's entries as MasterdataBundle::ReadFolder gives them, kept in a record file between
  // starts: while every entry of the folder and of its collections is the one the record lists
  // (name, device, inode, size, write and change times) and was older than the record's reading
  // by more than two seconds, the entries come from the record; else the folder is read and, when
  // it was not changed within those two seconds, the record written again. A record that does not
  // read whole (another format, cut short, its checksum not matching) is read past. Bad sources
  // throw as ReadFolder does. With `digest`, it is set to the EntriesDigest of the entries given:
  // the record keeps it beside them, so entries taken from the record are not hashed again.
  static std::vector<SubStorageData> ReadFolderKept(const std::filesystem::path& folder,
                                                    const std::filesystem::path& record,
                                                    std::string* digest = nullptr);

  // What names a list of entries: the SHA-256 of each entry's collection, key and value, each
  // text after its length, in hexadecimal.
  static std::string EntriesDigest(const std::vector<SubStorageData>& entries);
  // What names the entries whose digest was `digest` once the ones at the indices `changed` took
  // the values they hold now: `digest` itself when none changed, else the SHA-256 of it and of
  // each changed entry's index, collection, key and value. Entries that differ anywhere else than
  // at `changed` are not told apart: the caller names every entry it changed.
  static std::string EntriesDigestAfter(const std::string& digest, const std::vector<SubStorageData>& entries,
                                        const std::vector<std::size_t>& changed);

  // Where a content host keeps the bundle of a version path: "Masterdata/<versionPath>/masterdata"
  // below its root.
  static std::filesystem::path PublishedPath(const std::filesystem::path& contentRoot, const std::string& serverString,
                                             const std::string& appVersion, const std::string& hash);

  // Packs the folder into a bundle, stores it below contentRoot at its published place for this
  // server and application version (folders made as needed) and gives its hash, the value the
  // remote configuration publishes for the version.
  static std::string Publish(const std::filesystem::path& folder, const std::filesystem::path& contentRoot,
                             const std::string& serverString, const std::string& appVersion);
  // The same with the folder's entries read already. A bundle already stored at its place is not
  // written again. With a record file (kept outside the served folder), a publication of the
  // same entries, server, version and cipher as the one the record names, whose file is still at
  // its place with its size, is not made again: the record's hash is given. The record is
  // written after each publication made.
  static std::string Publish(const std::vector<SubStorageData>& entries, const std::filesystem::path& contentRoot,
                             const std::string& serverString, const std::string& appVersion,
                             const std::filesystem::path& record = {});
  // The same with the entries' digest known already (EntriesDigest, EntriesDigestAfter): the
  // record's check compares that digest and does not hash the entries again.
  static std::string Publish(const std::vector<SubStorageData>& entries, const std::string& entriesDigest,
                             const std::filesystem::path& contentRoot, const std::string& serverString,
                             const std::string& appVersion, const std::filesystem::path& record);

 private:
  // Packs, encrypts and hashes the bundle, and stores it unless a file of its size is there.
  static std::string PublishBundle(const std::vector<SubStorageData>& entries, const std::filesystem::path& contentRoot,
                                   const std::string& serverString, const std::string& appVersion);
};

}  // namespace Lumaville
