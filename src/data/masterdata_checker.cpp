/*
 * Checks whether the cached master-data bundle is the published one, downloads it when it is not,
 * and gives out its entries as storage objects. Create registers the checker and starts
 * Initialize, which goes through IsNeedDownload and, where needed, DownloadNewerVersion or
 * ReadLoadedStorage, and ends in Finish with the success or the failure callback. The entries are
 * then taken through LocalMasterdataObjects and the bundle is dropped by ClearLocalMasterdata.
 * Process-wide state sits in CheckerShared under its own mutex; the bundle, its parsed entries and
 * the progress flags belong to the checker and are guarded by mutex_.
 */
#include "data/masterdata_checker.hpp"

#include "core/slot_list.hpp"

#include <charconv>
#include <cstdio>
#include <exception>
#include <utility>

#include "base/crypto.hpp"
#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/web_request.hpp"
#include "data/game_database.hpp"
#include "data/json_conventions.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

// What every checker shares: the last one created, the mode, the published hash of the current
// check and where hashes come from.
struct CheckerShared {
  std::mutex mutex;
  std::shared_ptr<MasterdataChecker> instance;
  bool isLocalMasterdataMode = false;
  // Empty before the first check, when the lookup gave no valid hash, and after Clear.
  std::optional<std::string> hashVersion;
  MasterdataChecker::VersionLookup lookup;
};

CheckerShared& Checkers() {
  static CheckerShared shared;
  return shared;
}

std::optional<std::string> HashVersion() {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  return s.hashVersion;
}

void SetHashVersion(std::optional<std::string> hash) {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  s.hashVersion = std::move(hash);
}

// "Content-Length" as an unsigned 64-bit number; 0 when missing or not a number.
std::uint64_t ParseLength(const std::optional<std::string>& header) {
  if (!header) return 0;
  std::uint64_t value = 0;
  const char* first = header->data();
  const char* last = first + header->size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  const auto [end, ec] = std::from_chars(first, last, value);
  // The whole trimmed text must be one number: "1024 " gives 1024, while "12a" or a value past 64
  // bits gives 0, which the download's progress report takes as length unknown.
  if (ec != std::errc() || end != last) return 0;
  return value;
}

bool IsHashText(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

// The percentage in the invariant form "0.0".
std::string PercentText(float percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(percent));
  return text;
}

}  // namespace

// ---- statics -----------------------------------------------------------------------------------

std::shared_ptr<MasterdataChecker> MasterdataChecker::Create(Callback onInitialized, Callback onInitializeFailed,
                                                             StatusLabelCallback onUpdateStatusLabel) {
  auto checker = std::make_shared<MasterdataChecker>(Private{}, std::move(onInitialized), std::move(onInitializeFailed),
                                                     std::move(onUpdateStatusLabel));
  {
    // Registered before Initialize starts, because Initialize reads the mode and would skip the
    // version check while it is still off.
    CheckerShared& s = Checkers();
    std::lock_guard lock(s.mutex);
    s.instance = checker;
    s.isLocalMasterdataMode = true;
  }
  // Runs detached. The shared_ptr handed over keeps the checker alive until the check ends, even
  // when the caller drops the returned one.
  Initialize(checker).Forget();
  return checker;
}

// versionHelper is built from masterdataPath, so that member has to be declared before it; members
// are initialised in declaration order, not in the order written here.
MasterdataChecker::MasterdataChecker(Private, Callback onInitialized, Callback onInitializeFailed,
                                     StatusLabelCallback onUpdateStatusLabel)
    : masterdataPath(lv::engine::PersistentDataPath() + "/" + std::string(kCacheFileName)),
      versionHelper(masterdataPath),
      onInitialized(std::move(onInitialized)),
      onInitializeFailed(std::move(onInitializeFailed)),
      onUpdateStatusLabel(std::move(onUpdateStatusLabel)) {}

std::shared_ptr<MasterdataChecker> MasterdataChecker::Instance() {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  return s.instance;
}

bool MasterdataChecker::IsLocalMasterdataMode() {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  return s.isLocalMasterdataMode;
}

std::string MasterdataChecker::StorageFileUrl() {
  return Config::CommonFileStorageUrl() + std::string(kStorageFilePattern);
}

std::optional<std::string> MasterdataChecker::GetVersion() { return HashVersion(); }

void MasterdataChecker::SetVersionLookup(VersionLookup lookup) {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  s.lookup = std::move(lookup);
}

MasterdataVersion MasterdataChecker::GetMasterdataVersion(const std::string& appVersion, const std::string& prefix) {
  VersionLookup lookup;
  {
    CheckerShared& s = Checkers();
    std::lock_guard lock(s.mutex);
    // Copied out so that the lookup runs without the shared lock; a lookup that calls back into
    // this class would otherwise deadlock.
    lookup = s.lookup;
  }
  MasterdataVersion version;
  if (lookup) version.hash = lookup(appVersion);
  // The hash becomes a segment of the download address: anything but 64 hex digits (either case;
  // a lowercase one is taken and simply never matches) is refused rather than sent.
  if (version.hash && !IsHashText(*version.hash)) {
    Debug::LogError("The published master-data version of " + appVersion + " is not a SHA-256 hash");
    version.hash.reset();
  }
  if (!version.hash) Debug::LogError("NO masterdata version defined for " + appVersion + "!");
  // Without a hash the path ends in a slash: prefix "P" and app version "V" give "P/V/". A body
  // fetched from there is still refused, since VerifyBody needs a hash.
  version.path = prefix + "/" + appVersion + "/" + version.hash.value_or("");
  return version;
}

std::optional<std::vector<StorageObject>> MasterdataChecker::LocalMasterdataObjects() {
  if (!IsLocalMasterdataMode()) return std::nullopt;
  // The copy of the shared_ptr keeps this checker alive through the read, even if Create replaces
  // the instance meanwhile.
  auto checker = Instance();
  if (!checker) return std::nullopt;
  return checker->GetBulkStorageObjects();
}

void MasterdataChecker::ClearLocalMasterdata() {
  auto checker = Instance();
  if (checker) checker->Clear();
}

std::shared_ptr<MasterdataChecker> MasterdataChecker::HoldBundleForTests(const std::vector<SubStorageData>& entries,
                                                                         std::optional<std::string> version) {
  // Set up as already finished, without Initialize: no callback fires and no file is read. The
  // entries are held as JSON bytes with nothing read ahead, so the first request parses them as it
  // would a real bundle.
  auto checker = std::make_shared<MasterdataChecker>(Private{}, [] {}, [] {}, [](const std::string&) {});
  const std::string json = MasterdataBundle::ToJson(entries);
  {
    std::lock_guard lock(checker->mutex_);
    checker->localDataStorage = lv::Bytes(json.begin(), json.end());
    checker->done_ = true;
  }
  {
    // The checker's mutex and the shared one are taken one after the other, never nested, so there
    // is no lock order to keep between them.
    CheckerShared& s = Checkers();
    std::lock_guard lock(s.mutex);
    s.instance = checker;
    s.isLocalMasterdataMode = true;
  }
  SetHashVersion(std::move(version));
  return checker;
}

void MasterdataChecker::ResetForTests() {
  CheckerShared& s = Checkers();
  std::lock_guard lock(s.mutex);
  s.instance.reset();
  s.isLocalMasterdataMode = false;
  // Reset directly, since SetHashVersion would lock the mutex already held here.
  s.hashVersion.reset();
  s.lookup = nullptr;
}

// ---- the check ---------------------------------------------------------------------------------

Task<void> MasterdataChecker::Initialize(std::shared_ptr<MasterdataChecker> self) {
  // Cleared first, so the flag of an earlier check does not carry over; it is set again only when
  // this check asks for a download and gets an answer.
  GameDatabase::NewMasterdataLoaded = false;
  bool succeeded = false;
  std::exception_ptr error;
  // Everything thrown by the check is caught, so that Finish runs on each path and IsDone cannot
  // stay false after an error.
  try {
    std::string versionPath;
    bool downloaded = true;
    // IsNeedDownload does more than answer: it stores the published hash and may fill
    // localDataStorage from the cache. When it returns false, or the mode is off, downloaded keeps
    // its starting value and the check goes on to succeed.
    if (IsLocalMasterdataMode() && self->IsNeedDownload(versionPath)) {
      const DownloadOutcome outcome = co_await DownloadNewerVersion(self, versionPath);
      {
        std::lock_guard lock(self->mutex_);
        self->lastDownload_ = outcome;
      }
      // Without a usable bundle the database reads server storage: every load until the next
      // check is a full one. Only a download that got no answer at all fails the check.
      downloaded = outcome != DownloadOutcome::Failed;
      if (downloaded) GameDatabase::NewMasterdataLoaded = true;
    }
    if (downloaded) {
      // A verified download is held already (decrypted once); otherwise read the cache file.
      bool held = false;
      {
        std::lock_guard lock(self->mutex_);
        // readAtCheck_ covers a cache file whose hash matched but which gave no bundle; it is not
        // read a second time.
        held = self->localDataStorage.has_value() || self->readAtCheck_;
      }
      // After a rejected or unpublished download this reads nothing, as cacheUsable_ is off by
      // then, and the check succeeds with no bundle held.
      if (!held) self->ReadLoadedStorage();
      succeeded = true;
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) Debug::LogError("The master-data check failed: " + lv::DescribeException(error, "unknown error"));
  self->Finish(succeeded);
}

void MasterdataChecker::Finish(bool succeeded) {
  {
    std::lock_guard lock(mutex_);
    // Set before the callback, so that code run by it already sees IsDone as true. The lock is
    // released first because the callback may ask this checker for its bundle, which takes mutex_
    // again.
    done_ = true;
  }
  const Callback& callback = succeeded ? onInitialized : onInitializeFailed;
  if (!callback) return;
  // A standard exception from the callback is logged and changes nothing else: the other callback
  // is not called in its place.
  try {
    callback();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("A master-data check callback failed: ") + error.what());
  }
}

bool MasterdataChecker::IsNeedDownload(std::string& versionPath) {
  const MasterdataVersion version = GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString());
  // Stored before anything is compared or downloaded, because the download's verification and the
  // storage objects read the hash from the shared state.
  SetHashVersion(version.hash);
  if (lv::engine::File::Exists(masterdataPath)) {
    // One read of the cache gives its hash and, when it is this version's, the bundle itself,
    // whose entries are read where it is decrypted, beside the hashing. A bundle that does not
    // read there is read again (and its error logged) when the database takes it.
    auto entries = std::make_shared<std::optional<std::vector<SubStorageData>>>();
    // The callable holds the entries through a shared_ptr, not a reference to a local, so they
    // stay valid for as long as the helper keeps it.
    DataStorageVersionHelper::CachedBundle cached =
        versionHelper.CompareHashAndRead(version.hash, [entries](const lv::Bytes& plain) {
          try {
            *entries = MasterdataBundle::FromBytes(plain);
          } catch (const std::exception&) {
            entries->reset();
          }
        });
    if (cached.isEqual) {
      std::lock_guard lock(mutex_);
      localDataStorage = std::move(cached.bundle);
      // Kept only together with the bytes: ConvertStorageBytesToJson gives nothing while
      // localDataStorage is empty, whatever was read ahead.
      if (localDataStorage) entriesReadAhead_ = std::move(*entries);
      readAtCheck_ = true;
      versionPath.clear();
      return false;
    }
  }
  // Reached without a cache file or with one of another hash. Such a file is left alone here; the
  // download either overwrites it or has it deleted.
  versionPath = version.path;
  return true;
}

Task<MasterdataChecker::DownloadOutcome> MasterdataChecker::DownloadNewerVersion(
    std::shared_ptr<MasterdataChecker> self, std::string version) {
  std::string url = StorageFileUrl();
  // The pattern must contain "{0}": without it find gives npos and replace throws
  // std::out_of_range, which ends the check as failed.
  url.replace(url.find("{0}"), 3, version);
  std::unique_ptr<WebRequest> request = WebRequest::Get(url);
  request->SendWebRequest();
  const float progressMultiplier = 100.0f;
  std::uint64_t expectedSize = 0;
  bool reported = false;
  // Reports the percentage once the length is known.
  const auto report = [&] {
    // Asked again on each report until it gives a length, since the headers may not have arrived
    // at the first poll.
    if (expectedSize == 0) expectedSize = ParseLength(request->GetResponseHeader("Content-Length"));
    if (expectedSize == 0) return;
    // Multiplied as a float before dividing, so fractions survive: 512 of 2048 bytes is 100 * 512
    // / 2048, shown as "25.0".
    const float percent = progressMultiplier * static_cast<float>(request->downloadedBytes()) /
                          static_cast<float>(expectedSize);
    if (self->onUpdateStatusLabel) self->onUpdateStatusLabel(PercentText(percent));
    reported = true;
  };
  // The progress is polled every kPollIntervalMs; the wait also ends in the first frame that finds
  // the request done, so the download never waits for the next poll.
  const WebRequest* watched = request.get();
  auto done = [watched] { return watched->isDone(); };
  while (!request->isDone()) {
    // A new source for each round: a cancelled one stays cancelled and would end the next round's
    // waits at once.
    lv::engine::CancellationTokenSource settled;
    lv::engine::Task<void> poll = lv::engine::ToTask(lv::engine::Delay(kPollIntervalMs, false, settled.Token()));
    lv::engine::Task<void> finished = lv::engine::ToTask(lv::engine::WaitUntil(done, settled.Token()));
    const std::size_t first = co_await lv::engine::WhenAny(std::move(poll), std::move(finished));
    // The other wait is withdrawn at once and ends as cancelled in the next frame.
    settled.Cancel();
    // Index 1 is the wait for the request, 0 the poll delay. isDone is asked as well because both
    // can end in the same frame.
    if (first == 1 || request->isDone()) break;
    report();
  }
  // A download that ends within its first interval still shows its progress once, as the first
  // poll would have (no second label within the interval).
  if (!reported) report();

  DownloadOutcome outcome = DownloadOutcome::Failed;
  if (request->result() == WebRequestResult::Success) {
    const std::string body = request->text();
    // The hash is read now, not when the download began, so a Clear during the download leaves
    // nothing to match and the body is rejected.
    std::optional<lv::Bytes> plain = VerifyBody(body, HashVersion());
    if (plain) {
      // Only a body that passed verification reaches the disk, and it is the received body that is
      // written, not the decrypted bytes.
      DataStorageVersionHelper::WriteLocalMasterdata(body, self->masterdataPath);
      std::lock_guard lock(self->mutex_);
      self->localDataStorage = std::move(plain);
      // Entries left from an earlier bundle must go, because ConvertStorageBytesToJson prefers
      // them to the bytes held.
      self->entriesReadAhead_.reset();
      outcome = DownloadOutcome::Downloaded;
    } else {
      outcome = DownloadOutcome::Rejected;
    }
  } else if (request->result() == WebRequestResult::ProtocolError) {
    Debug::LogWarning(lv::Format("The master data is not published at {0}: {1}", url, request->error()));
    outcome = DownloadOutcome::NotPublished;
  } else {
    Debug::LogError("The master-data download failed: " + request->error());
    outcome = DownloadOutcome::Failed;
  }
  request.reset();

  if (outcome != DownloadOutcome::Downloaded) {
    {
      // Whatever the delete below achieves, the file is not this version's bundle: it is never
      // read again by this checker (a cache that cannot be deleted must not come back as data).
      std::lock_guard lock(self->mutex_);
      self->localDataStorage.reset();
      self->entriesReadAhead_.reset();
      self->cacheUsable_ = false;
    }
    // Awaited after the lock's scope has closed: a std::mutex held over a co_await would block
    // other users for the whole delete and might be released on another thread. A failed delete is
    // logged and leaves the outcome as it is.
    const bool deleted = co_await self->versionHelper.DeleteExistingMasterdata();
    if (!deleted) Debug::LogError("The old master-data cache is still there");
  }
  co_return outcome;
}

std::optional<lv::Bytes> MasterdataChecker::VerifyBody(const std::string& body,
                                                       const std::optional<std::string>& hash) {
  const std::string bodyHash = lv::ToHexUpper(lv::Sha256(body));
  // Compared before decrypting, so only a body with the published hash is decrypted and parsed.
  if (!hash || bodyHash != *hash) {
    Debug::LogError(lv::Format("The downloaded master data does not match its published version: {0} vs {1}",
                               bodyHash, hash.value_or("(none)")));
    return std::nullopt;
  }
  std::optional<lv::Bytes> plain = DataStorageVersionHelper::DecryptData(body);
  if (!plain) return std::nullopt;
  try {
    // This parse is just a test and its result is dropped; the caller gets the plain bytes. An
    // empty result and an exception both end as a rejected download.
    if (!MasterdataBundle::FromBytes(*plain)) {
      Debug::LogError("The downloaded master data holds no bundle");
      return std::nullopt;
    }
  } catch (const std::exception& error) {
    Debug::LogError(std::string("The downloaded master data is not a bundle: ") + error.what());
    return std::nullopt;
  }
  return plain;
}

// ---- the bundle --------------------------------------------------------------------------------

void MasterdataChecker::ReadLoadedStorage() {
  {
    std::lock_guard lock(mutex_);
    if (!cacheUsable_) {
      localDataStorage.reset();
      entriesReadAhead_.reset();
      return;
    }
  }
  // Read without the lock, so other threads can use the checker during the file access; the lock
  // is taken again only to store the result.
  std::optional<lv::Bytes> bytes = versionHelper.ReadLocalMasterdata();
  std::lock_guard lock(mutex_);
  localDataStorage = std::move(bytes);
  entriesReadAhead_.reset();
}

std::optional<std::vector<SubStorageData>> MasterdataChecker::ConvertStorageBytesToJson() {
  std::optional<std::vector<SubStorageData>> entries;
  try {
    // Read in place: the bundle stays held (until Clear) and is not copied.
    std::lock_guard lock(mutex_);
    if (!localDataStorage) return std::nullopt;
    if (entriesReadAhead_) {
      entries = std::move(entriesReadAhead_);
      // Moving from an optional leaves it engaged with a moved-from value, so without this reset
      // the next call would return an emptied list instead of parsing the bytes. The entries read
      // ahead thus serve one call.
      entriesReadAhead_.reset();
      return entries;
    }
    entries = MasterdataBundle::FromBytes(*localDataStorage);
  } catch (const std::exception& error) {
    Debug::LogError(std::string("error! no bulkData ... ") + error.what());
    return std::nullopt;
  }
  if (!entries) Debug::LogError("error! no bulkData ...");
  return entries;
}

std::optional<std::vector<SubStorageData>> MasterdataChecker::GetBulkStorage() {
  bool held = false;
  {
    std::lock_guard lock(mutex_);
    // Copied out of the lock because ReadLoadedStorage locks mutex_ itself.
    held = localDataStorage.has_value();
  }
  if (!held) ReadLoadedStorage();
  return ConvertStorageBytesToJson();
}

std::optional<std::vector<StorageObject>> MasterdataChecker::GetBulkStorageObjects() {
  std::optional<std::vector<SubStorageData>> entries = GetBulkStorage();
  if (!entries) return std::nullopt;
  const std::optional<std::string> version = HashVersion();
  std::vector<StorageObject> objects;
  objects.reserve(entries->size());
  // The entries belong to this call alone, so their texts are moved, not copied. Each object
  // carries the same version, the hash stored at the time of the call.
  for (SubStorageData& entry : *entries) {
    objects.push_back(StorageObject{std::move(entry.collection), std::move(entry.key), std::move(entry.value), version});
  }
  return objects;
}

void MasterdataChecker::Clear() {
  {
    std::lock_guard lock(mutex_);
    // Frees the memory only. The cache file stays, and a later GetBulkStorage reads it again
    // unless cacheUsable_ is off.
    localDataStorage.reset();
    entriesReadAhead_.reset();
  }
  // The hash is shared, so GetVersion turns empty for everyone, not just for this checker.
  SetHashVersion(std::nullopt);
}

bool MasterdataChecker::IsDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

std::optional<MasterdataChecker::DownloadOutcome> MasterdataChecker::LastDownload() const {
  std::lock_guard lock(mutex_);
  // Empty until a download has returned an outcome, and still empty when the cache matched and
  // none was needed.
  return lastDownload_;
}

void MasterdataChecker::AddSlots(SlotList& list) {
  list.Add("`MasterdataChecker` version lookup", "data",
           "`MasterdataChecker::SetVersionLookup(&PublishedMasterdataVersion);` (the remote configuration's "
           "`masterdata` entry, `RemoteConfigManager::FindMasterdataVersion`)",
           [] {
             CheckerShared& s = Checkers();
             std::lock_guard lock(s.mutex);
             // The cast makes the lambda return bool; returning s.lookup itself would make it
             // return a copy of the function.
             return static_cast<bool>(s.lookup);
           },
           [] { SetVersionLookup(nullptr); });
}

}  // namespace Lumaville
