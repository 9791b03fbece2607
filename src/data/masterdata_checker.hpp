#pragma once
// MasterdataChecker: the title scene's master-data check. It compares the SHA-256 of the cached
// bundle with the hash the remote configuration publishes for this application version, downloads
// the bundle from the content host when they differ, and then offers the bundle's storage objects
// to the game database, which takes them instead of reading the server.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/storage_object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

// The remote configuration's master-data entry of one application version.
struct MasterdataVersion {
  // prefix + "/" + appVersion + "/" + hash; ends with "/" when there is no entry.
  std::string path;
  // The published hash (64 uppercase hex digits as published); absent without an entry.
  std::optional<std::string> hash;
};

class MasterdataChecker {
 public:
  using Callback = std::function<void()>;
  // Receives the download percentage written with one decimal ("42.5").
  using StatusLabelCallback = std::function<void(const std::string& percent)>;
  // The published hash of an application version, or none when the remote configuration has no
  // entry for it.
  using VersionLookup = std::function<std::optional<std::string>(const std::string& appVersion)>;

  // The download address after the content host; {0} is the version path.
  static constexpr std::string_view kStorageFilePattern = "/Masterdata/{0}/masterdata";
  // The cache file's name in the persistent data folder.
  static constexpr std::string_view kCacheFileName = "masterdata";
  static constexpr std::int64_t kPollIntervalMs = 500;

  // How one download ended.
  enum class DownloadOutcome {
    Downloaded,    // the body matches the published hash, decrypts and reads as a bundle: cached
    NotPublished,  // the host answered an HTTP error status: the cache is removed
    Rejected,      // a body that does not match the hash, decrypt or read: not used, cache removed
    Failed,        // no answer, or the transfer broke: the cache is removed
  };

  // Makes the checker of this title-scene visit: it becomes Instance, local master-data mode is on
  // from now on, and the check starts at once (main thread). The cache file is
  // PersistentDataPath() + "/masterdata". Exactly one callback runs when the check ends:
  // onInitialized (the bundle, or server storage, is ready for the database) or onInitializeFailed
  // (the download failed without an HTTP status, or the check raised an error).
  static std::shared_ptr<MasterdataChecker> Create(Callback onInitialized, Callback onInitializeFailed,
                                                   StatusLabelCallback onUpdateStatusLabel);

  // The last checker created, or none.
  static std::shared_ptr<MasterdataChecker> Instance();
  // True once a checker has been created; the database takes the bundle only in this mode.
  static bool IsLocalMasterdataMode();
  // Config::CommonFileStorageUrl() + "/Masterdata/{0}/masterdata".
  static std::string StorageFileUrl();
  // The published hash of the current check (absent before one and after Clear).
  static std::optional<std::string> GetVersion();

  // Where the published hashes come from. Without a lookup every version has no entry.
  static void SetVersionLookup(VersionLookup lookup);
  // The entry of appVersion under prefix; without one logs "NO masterdata version defined for " +
  // appVersion + "!" and gives a path ending in "/".
  static MasterdataVersion GetMasterdataVersion(const std::string& appVersion, const std::string& prefix);

  // The game database's master data: the instance's bundle as storage objects (each with the
  // published hash as its version); none when local master-data mode is off, no checker exists or
  // it holds no bundle.
  static std::optional<std::vector<StorageObject>> LocalMasterdataObjects();
  // Releases the instance's bundle and clears the published hash (the database is done with them).
  static void ClearLocalMasterdata();

  // The held bundle's entries, reading the cache file first when nothing is held; none (with the
  // error "error! no bulkData ...") when there is no bundle or it does not read as one.
  std::optional<std::vector<SubStorageData>> GetBulkStorage();
  // The same as the database's storage objects: each entry's version is GetVersion().
  std::optional<std::vector<StorageObject>> GetBulkStorageObjects();
  // Releases the held bundle and clears the published hash.
  void Clear();

  // True once one of the two callbacks has run.
  bool IsDone() const;
  // How the download of this check ended; none when no download was needed (or before it ended).
  std::optional<DownloadOutcome> LastDownload() const;
  const std::string& MasterdataPath() const { return masterdataPath; }

  // Forgets the instance, the mode, the hash and the lookup (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // Makes a checker that holds these entries as its bundle (done, no check run), with local
  // master-data mode on and `version` as the published hash (tests).
  static std::shared_ptr<MasterdataChecker> HoldBundleForTests(const std::vector<SubStorageData>& entries,
                                                               std::optional<std::string> version);

  MasterdataChecker(const MasterdataChecker&) = delete;
  MasterdataChecker& operator=(const MasterdataChecker&) = delete;

 private:
  struct Private {};

 public:
  MasterdataChecker(Private, Callback onInitialized, Callback onInitializeFailed,
                    StatusLabelCallback onUpdateStatusLabel);

 private:
  static lv::engine::Task<void> Initialize(std::shared_ptr<MasterdataChecker> self);
  static lv::engine::Task<DownloadOutcome> DownloadNewerVersion(std::shared_ptr<MasterdataChecker> self,
                                                                std::string version);
  // True when the bundle must be downloaded; versionPath is then the path to download.
  bool IsNeedDownload(std::string& versionPath);
  // Checks a downloaded body against the published hash, decrypts and reads it; the plaintext when
  // it is a good bundle of this version, else none (with an error line).
  static std::optional<lv::Bytes> VerifyBody(const std::string& body, const std::optional<std::string>& hash);
  void ReadLoadedStorage();
  std::optional<std::vector<SubStorageData>> ConvertStorageBytesToJson();
  void Finish(bool succeeded);

  std::string masterdataPath;
  DataStorageVersionHelper versionHelper;
  Callback onInitialized;
  Callback onInitializeFailed;
  StatusLabelCallback onUpdateStatusLabel;

  mutable std::mutex mutex_;
  std::optional<lv::Bytes> localDataStorage;
  // The entries of localDataStorage, read beside the check's hashing; taken by the first read of
  // the held bundle (later ones read the bytes again). Absent when they were not read then.
  std::optional<std::vector<SubStorageData>> entriesReadAhead_;
  std::optional<DownloadOutcome> lastDownload_;
  // False once a download of this check did not give this version's bundle.
  bool cacheUsable_ = true;
  // True when the check found the cache of this version and took its bundle (or found it would not
  // decrypt) in the same read of the file.
  bool readAtCheck_ = false;
  bool done_ = false;
};

}  // namespace Lumaville
