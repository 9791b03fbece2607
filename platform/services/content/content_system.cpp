/*
 * Brings catalogs, bundles, assets, prefab instances and scenes to the game as reference-counted
 * asynchronous operations. A ContentSystem call makes an operation, gives it a handle record and
 * queues it; Pump, run by the player loop in EarlyUpdate, steps it, and a step that needs the
 * network hands a job to the single transfer thread and picks up its outcome on a later step.
 * Catalog, in-memory bundles and reference counts are unguarded and belong to the thread that runs
 * the loop, while the cache folder's files and their verification records are shared with the jobs
 * under cacheMutex. Giving up the last handle returns bundles, destroys instances and clears
 * loaded results. Handles may outlive the system, which detaches its operations when it ends.
 */
#include "services/content/content_system.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "base/crypto.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "engine/file_checks.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/paths.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "services/content/content_errors.hpp"
#include "services/content/http_transfer.hpp"

namespace lv::services::content {

using lv::engine::Debug;

// ---------------------------------------------------------------------------------------------
// Operation state and handles

namespace detail {

std::string OperationBase::ErrorText() const { return FullTextOf(error_); }

DownloadStatus OperationBase::GetDownloadStatus() const {
  DownloadStatus status;
  status.isDone = done_;
  return status;
}

// Runs the continuation at once, inside this call, when the operation has already ended; otherwise
// it waits in order of registration. Callers must therefore have their own state ready before they
// register, as AssetListOp::Start does with its counter.
void OperationBase::OnDone(std::function<void()> continuation) {
  if (done_) {
    continuation();
  } else {
    continuations_.push_back(std::move(continuation));
  }
}

// The first outcome wins: a later Succeed or Fail does nothing. An operation has to fill its
// result before calling this, because the continuations read it before the call returns.
void OperationBase::Succeed() {
  if (done_) return;
  done_ = true;
  status_ = AsyncOperationStatus::Succeeded;
  RunContinuations();
}

void OperationBase::Fail(std::exception_ptr error) {
  if (done_) return;
  // Set before the continuations run, so that one which registers a further continuation gets it
  // run at once instead of leaving it in a list that nobody walks again.
  done_ = true;
  status_ = AsyncOperationStatus::Failed;
  error_ = std::move(error);
  RunContinuations();
}

void OperationBase::RunContinuations() {
  std::vector<std::function<void()>> list;
  // The list is taken out first, so continuations that touch this operation cannot disturb the
  // loop. It also drops the captured handle records afterwards, which ends the ownership cycle
  // that an auto-release continuation forms with its operation.
  list.swap(continuations_);
  for (auto& f : list) f();
}

// Takes the record by value so that the coroutine keeps it, and through it the operation, while it
// is suspended. It resumes on failure as well as on success and throws neither way, so the caller
// has to look at the status. A null or finished record returns without suspending.
lv::engine::Task<void> AwaitDone(std::shared_ptr<HandleRecord> record) {
  if (!record || !record->op || record->op->IsDone()) co_return;
  lv::engine::CompletionSource<void> source;
  record->op->OnDone([source]() mutable { source.TrySetResult(); });
  co_await source;
}

// A job of the transfer thread. Its work runs once, on the thread or inline in a blocking wait.
struct TransferJob {
  std::function<void(TransferJob&)> work;
  // Whoever moves this from 0 to 1 owns the job and must call Run; the exchange in RunOrWait and
  // in Loop lets just one thread do so.
  std::atomic<int> state{0};  // 0 queued, 1 running, 2 done
  // Polled by the progress callbacks of the requests and between the bundles of a download;
  // setting it does not interrupt work by itself.
  std::atomic<bool> abort{false};
  std::mutex mutex;
  std::condition_variable cv;
  // Written before state becomes 2, so it may be read without the lock once Done() has returned
  // true, and not earlier. The same holds for what the work writes into its operation.
  std::exception_ptr error;

  // The acquire load pairs with the release store in Run and makes everything the job wrote
  // visible to the thread that sees 2.
  bool Done() const { return state.load(std::memory_order_acquire) == 2; }
  // Expects state to be 1 already. Exceptions from the work are kept in error and not let out,
  // since on the transfer thread an escaping one would end the process.
  void Run() {
    try {
      work(*this);
    } catch (...) {
      error = std::current_exception();
    }
    {
      // The store is made under the mutex that Wait holds while it tests Done(). Without it the
      // change and the notification could fall between that test and the sleep, and the waiter
      // would not wake.
      std::lock_guard lock(mutex);
      state.store(2, std::memory_order_release);
    }
    cv.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return Done(); });
  }
};

// One worker that takes jobs in the order they were posted, so transfers run one after another
// unless a blocking wait pulls a queued job onto its own thread.
class TransferThread {
 public:
  TransferThread() : thread_([this] { Loop(); }) {}
  // Flags the running job so that its next progress callback reports a stop, then joins. Jobs
  // still queued are never started: Loop returns as soon as it sees stopping_, and they stay in
  // state 0.
  ~TransferThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (auto& job : queue_) job->abort = true;
      if (current_) current_->abort = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Post(std::shared_ptr<TransferJob> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    cv_.notify_all();
  }
  // Runs a job that has not started on the calling thread, or waits for it to end.
  static void RunOrWait(TransferJob& job) {
    // A job that is still queued runs right here instead of waiting behind the others. It stays in
    // the queue; when the worker reaches it, its own exchange from 0 fails and the job is passed
    // over.
    int expected = 0;
    if (job.state.compare_exchange_strong(expected, 1)) {
      job.Run();
    } else {
      job.Wait();
    }
  }

 private:
  void Loop() {
    while (true) {
      std::shared_ptr<TransferJob> job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tested before the queue, so stopping wins over work that is still waiting.
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop. The destructor thus finds a job either in the queue
        // or here and can flag it in both cases.
        current_ = job;
      }
      int expected = 0;
      if (job->state.compare_exchange_strong(expected, 1)) job->Run();
      std::lock_guard lock(mutex_);
      current_.reset();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<TransferJob>> queue_;
  std::shared_ptr<TransferJob> current_;
  bool stopping_ = false;
  // Declared last because the thread enters Loop during construction and uses the mutex, the
  // condition variable, the queue and stopping_, all of which must exist by then.
  std::thread thread_;
};

// What a transfer job needs to fetch and store one bundle.
struct BundleFetch {
  std::string name;
  std::string url;
  // The exact byte count from the catalog. It serves as the length check after the transfer, as
  // the basis of the body limit and as the unit of progress.
  std::int64_t size = 0;
  std::string hash;
  std::filesystem::path path;
};

// ---------------------------------------------------------------------------------------------
// The system's state

class ContentOp;
class AssetOp;
class InstanceOp;

// Owned by a shared pointer, because handle records keep a weak one to it: once the system has
// gone, releasing a leftover handle finds no owner and does nothing.
class SystemCore : public std::enable_shared_from_this<SystemCore> {
 public:
  SystemCore(ContentSettings s, lv::engine::PlayerLoop& loop) : settings(std::move(s)), loop_(loop) {
    // Url() joins by plain concatenation, so the base needs its slash: "cdn/v1" becomes "cdn/v1/"
    // and "ui.bundle" then gives "cdn/v1/ui.bundle". An empty base stays empty and leaves relative
    // names as they are.
    if (!settings.remoteUrl.empty() && settings.remoteUrl.back() != '/') settings.remoteUrl += '/';
    cacheDir = settings.cacheFolder.empty() ? std::filesystem::path(lv::engine::PersistentDataPath()) / "content"
                                            : settings.cacheFolder;
    checks.SetFile(cacheDir / "bundle_checks");
    phase_ = loop_.AddPhaseHandler(lv::engine::LoopPhase::EarlyUpdate, [this] { Pump(); });
  }
  ~SystemCore();

  // ---- scheduling
  void Schedule(std::shared_ptr<ContentOp> op);
  void WaitForJob(std::shared_ptr<ContentOp> op);
  void Watch(std::shared_ptr<ContentOp> op);
  void Pump();
  void Track(const std::shared_ptr<OperationBase>& op) {
    // Expired entries are swept only when the size is a multiple of 64 above 64, first at 128. If
    // 100 of 128 have expired, 28 remain and the next sweep comes at 128 again; if none have, it
    // comes at 192.
    if (all_.size() > 64 && all_.size() % 64 == 0) {
      std::erase_if(all_, [](const std::weak_ptr<OperationBase>& w) { return w.expired(); });
    }
    all_.push_back(op);
  }

  // ---- handles
  std::shared_ptr<HandleRecord> MakeRecord(const std::shared_ptr<OperationBase>& op, bool autoRelease) {
    auto record = std::make_shared<HandleRecord>();
    record->op = op;
    record->owner = weak_from_this();
    // Counts handles given out, not records alive. A handle dropped without a release still
    // counts, and ReleaseOne can give it up later.
    ++op->refCount;
    // The list holds weak references because the record owns the operation; strong ones would keep
    // both alive for good.
    op->records_.push_back(record);
    // This is the operation's first continuation for that handle, so handlers the caller adds
    // later run after the release and see the handle as invalid. Capturing the record also keeps
    // the operation alive until it ends.
    if (autoRelease) op->OnDone([record] { ReleaseRecord(record); });
    return record;
  }
  void Release(HandleRecord& record) {
    if (record.released) {
      Debug::LogWarning("Release of a content handle that is released already: " + record.op->DebugName());
      return;
    }
    // Marked before the count drops, so that nothing reached through OnLastRelease can give up the
    // same record again.
    record.released = true;
    if (--record.op->refCount == 0) record.op->OnLastRelease();
  }
  // Gives up one unreleased handle of the operation (the oldest still held, else a dropped one).
  bool ReleaseOne(OperationBase& op) {
    // Two stages. With a count of 2, one record held and one dropped, the first call releases the
    // held record and leaves 1; the second finds no record to lock, lowers the count to 0 directly
    // and runs OnLastRelease; a third returns false. The caller must own a reference to the
    // operation, since OnLastRelease may remove the cached one.
    for (auto it = op.records_.begin(); it != op.records_.end(); ++it) {
      if (auto r = it->lock(); r && !r->released) {
        Release(*r);
        return true;
      }
    }
    if (op.refCount <= 0) return false;
    if (--op.refCount == 0) op.OnLastRelease();
    return true;
  }
  // The oldest unreleased handle of the live scene load that made this scene, or null.
  std::shared_ptr<HandleRecord> LoadRecordOf(const lv::engine::Scene* scene) const;
  int LiveOperationCount() const {
    int n = 0;
    // Operations that are still referenced by someone but have no handle left are not counted.
    for (const auto& w : all_) {
      if (auto op = w.lock(); op && op->refCount > 0) ++n;
    }
    return n;
  }

  // ---- catalog and cache
  void EnsureInitialized();
  std::string CatalogId() const { return catalog.Data().name.empty() ? settings.catalogFile : catalog.Data().name; }
  std::string Url(const std::string& relative) const {
    // The transform sees the complete address, not the relative part. It runs where the URL is
    // built, on the thread that steps the operations, so it needs no locking against the jobs.
    std::string url = settings.remoteUrl + relative;
    return urlTransform ? urlTransform(url) : url;
  }
  std::filesystem::path BundlePath(const CatalogBundle& b) const {
    // The start of the hash is part of the file name, so a changed bundle gets a new file instead
    // of overwriting the old one. Bundle "ui" whose hash begins 0123456789abcdef is stored as
    // bundles/ui_0123456789abcdef.bundle.
    return cacheDir / "bundles" / (b.name + "_" + b.hash.substr(0, 16) + ".bundle");
  }
  // Must stay equal to the file name of BundlePath without its extension: CleanBundleCache
  // compares the two to spot bundles that are in use.
  std::string BundleKey(const CatalogBundle& b) const { return b.name + "_" + b.hash.substr(0, 16); }
  // Under cacheMutex.
  bool IsCachedLocked(const CatalogBundle& b);
  bool IsCached(const CatalogBundle& b) {
    std::lock_guard lock(cacheMutex);
    return IsCachedLocked(b);
  }
  BundleFetch FetchOf(const CatalogBundle& b) const {
    // Copies all a job needs, because CatalogUpdateOp may replace the catalog on the main thread
    // while the job is still running.
    return BundleFetch{b.name, Url(b.file), b.size, b.hash, BundlePath(b)};
  }
  // Transfer thread (or inline): fetches, checks and stores one bundle.
  void FetchBundle(const BundleFetch& fetch, TransferJob& job, const std::function<void(std::int64_t)>& onBytes);
  void StoreFile(const std::filesystem::path& path, std::string_view bytes, const std::string& what);
  void CleanBundleCache();

  // ---- bundles in memory
  std::shared_ptr<const Bundle> AcquireBundle(const CatalogBundle& b);
  void ReleaseBundle(const std::string& key);

  // ---- faults
  bool TakeFault(ContentOperation op, std::string_view key, std::string& message) {
    // The oldest matching fault is used. The filter matches anywhere in the key, and an empty
    // filter matches every key. Catalog checks and updates pass an empty key, so a fault with a
    // filter does not hit them.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
      if (it->op != op) continue;
      if (!it->keyFilter.empty() && key.find(it->keyFilter) == std::string_view::npos) continue;
      message = it->message;
      // With times 2 the fault fires twice and the second use erases it. A negative count is never
      // lowered, so such a fault stays until ClearFaults. The erase invalidates the iterator,
      // hence the return right after it.
      if (it->times > 0 && --it->times == 0) faults_.erase(it);
      return true;
    }
    return false;
  }
  struct Fault {
    ContentOperation op;
    std::string message;
    int times;
    std::string keyFilter;
  };

  ContentSettings settings;
  std::filesystem::path cacheDir;
  Catalog catalog;
  // Says that loading the cached catalog has been tried, not that there is one; the catalog can
  // still be empty.
  bool initialized = false;
  std::function<std::string(const std::string&)> urlTransform;
  ContentStats stats;
  std::vector<Fault> faults_;

  // Keyed by address and requested type, so one asset asked for as Any and as its own type has two
  // entries. The map owns its operations; AssetOp::OnLastRelease takes them out.
  std::map<std::pair<std::string, AssetType>, std::shared_ptr<AssetOp>> assetOps;
  struct LoadedBundle {
    std::shared_ptr<const Bundle> bundle;
    // Counts the operations that hold the bundle. It can be 0 for an entry only while a keep is
    // active.
    int refs = 0;
  };
  // The bundles in memory: those loads hold, and while a keep lives, those released since.
  std::map<std::string, LoadedBundle, std::less<>> bundles;
  int keeps = 0;
  void EndKeep() {
    // Keeps nest: with two active, ending the first changes nothing, and ending the second drops
    // the bundles whose count is 0. Bundles acquired again in the meantime have a positive count
    // and stay.
    if (keeps > 0 && --keeps == 0) {
      std::erase_if(bundles, [](const auto& entry) { return entry.second.refs <= 0; });
    }
  }
  std::vector<std::pair<std::string, int>> bundleReads;
  // Maps an object's instance id to the operation that made it, so ReleaseInstance can work from
  // the object alone. The entries are weak and do not keep an operation alive.
  std::map<std::int64_t, std::weak_ptr<InstanceOp>> instances;

  std::mutex cacheMutex;
  std::set<std::string> verified;  // cache files checked against their hash (under cacheMutex)
  // The bundle files and the catalog file hashed (by their names in the cache: a bundle's file
  // name, settings.catalogFile), kept across runs (under cacheMutex): a start does not read and
  // hash every cached bundle and the catalog again.
  lv::engine::FileChecks checks;
  // Lets Pump learn that there is something to write without taking cacheMutex each frame, which a
  // job may hold while it stores a file.
  std::atomic<bool> checksToSave{false};
  // Writes the kept checks when they changed (the frame's step, and the system's end). A failure
  // is logged; the records are only a shortcut, so they are written again only after a later change.
  void SaveChecks() {
    // Cleared before the save, so a change flagged afterwards causes another one.
    if (!checksToSave.exchange(false)) return;
    std::lock_guard lock(cacheMutex);
    try {
      checks.Save();
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("The content cache's record of checked bundles cannot be written: ") + e.what());
    }
  }
  std::atomic<std::int64_t> downloadedBytes{0};
  std::atomic<int> bundleDownloads{0};
  std::atomic<int> catalogDownloads{0};

  // Optional so that the destructor can join the thread first, while the members its jobs use
  // still exist. The transfers reference must not be used after that reset.
  std::optional<TransferThread> transferThread{std::in_place};
  TransferThread& transfers = *transferThread;

 private:
  lv::engine::PlayerLoop& loop_;
  lv::ScopedConnection phase_;
  // Operations waiting for their first step. This list and the two below own their entries, so an
  // operation goes on even if the caller drops its handle.
  std::vector<std::shared_ptr<ContentOp>> queued_;
  // Operations whose job has been posted and not yet been picked up.
  std::vector<std::shared_ptr<ContentOp>> working_;
  // Operations whose download status Pump compares each frame in order to raise progressChanged.
  std::vector<std::shared_ptr<ContentOp>> watched_;
  std::vector<std::shared_ptr<ContentOp>> pumping_;  // Pump's scratch list
  std::vector<std::weak_ptr<OperationBase>> all_;
  bool shuttingDown_ = false;
};

// Base of the concrete operations: a back pointer to the system and an optional transfer job.
class ContentOp : public std::enable_shared_from_this<ContentOp> {
 public:
  virtual ~ContentOp() = default;
  virtual OperationBase& Base() = 0;
  virtual void StepOp() = 0;
  // False for operations that end through the scene manager, which a blocking wait cannot drive.
  virtual bool CanWait() const { return true; }
  std::shared_ptr<TransferJob> job;
  // Null before Start sets it and again after Detach. Code that can run once the system has ended
  // has to test it.
  SystemCore* core = nullptr;
  // The last status handed to progressChanged, kept so that an unchanged one is not raised again.
  DownloadStatus lastRaised;
};

// Joins the result side that handles see with the scheduling side that SystemCore sees. A concrete
// operation only writes Step, which may be called several times and has to work out from its own
// state how far it is.
template <class R>
class TypedOp : public OperationResult<R>, public ContentOp {
 public:
  explicit TypedOp(std::string name) : OperationResult<R>(std::move(name)) {}
  OperationBase& Base() override { return *this; }
  void StepOp() override { this->Step(); }

  void WaitForCompletion() override {
    if (!CanWait()) {
      Debug::LogError("WaitForCompletion is not available for " + this->DebugName() + "; await it instead");
      return;
    }
    // A bounded number of rounds: every round either ends the operation or runs its transfer.
    for (int round = 0; round < 8 && !this->IsDone() && core != nullptr; ++round) {
      // A download that has not started takes two rounds: the first has no job, so Step posts one;
      // the second runs that job inline, or waits if the worker has it, and Step then ends the
      // operation. Its entry in the lists is dropped when Pump finds it done.
      if (job && !job->Done()) TransferThread::RunOrWait(*job);
      this->Step();
    }
  }
  void Detach() override { core = nullptr; }

 protected:
  void StartJob(std::function<void(TransferJob&)> work) {
    job = std::make_shared<TransferJob>();
    job->work = std::move(work);
    core->transfers.Post(job);
    // The entry in working_ owns the operation until Pump finds the job or the operation done.
    // That is what allows the work to capture raw pointers to the operation.
    core->WaitForJob(std::static_pointer_cast<ContentOp>(this->shared_from_this()));
  }
  void FailWith(const std::string& message, const std::string& inner = "") {
    this->Fail(std::make_exception_ptr(ContentException(message, inner)));
  }
  // The job's failure, wrapped with the given message unless it is a ContentException already.
  void FailFromJob() { this->Fail(job->error); }
  // True means that the operation has already been failed with the fault's message, so the step
  // has to return at once.
  bool TakeFault(ContentOperation op, std::string_view key) {
    std::string message;
    if (core == nullptr || !core->TakeFault(op, key, message)) return false;
    FailWith(message);
    return true;
  }
};

SystemCore::~SystemCore() {
  shuttingDown_ = true;
  transferThread.reset();  // jobs in flight end (aborted) before the operations they fill go
  SaveChecks();
  for (auto& weak : all_) {
    if (auto op = weak.lock()) {
      // Operations can live on in handles, so they lose their pointer to the system here. Clearing
      // the continuations frees records captured for auto-release, which would otherwise own their
      // operation in a cycle, and means that no handler fires for work cut off by the end.
      op->Detach();
      op->continuations_.clear();
    }
  }
}

void SystemCore::Schedule(std::shared_ptr<ContentOp> op) { queued_.push_back(std::move(op)); }
void SystemCore::WaitForJob(std::shared_ptr<ContentOp> op) { working_.push_back(std::move(op)); }
void SystemCore::Watch(std::shared_ptr<ContentOp> op) { watched_.push_back(std::move(op)); }

void SystemCore::Pump() {
  // Most frames have no operation under way: nothing to look at. The lists are walked through one
  // scratch list that keeps its capacity, and the operations still under way move back unshared.
  if (checksToSave.load(std::memory_order_relaxed)) SaveChecks();
  if (queued_.empty() && working_.empty() && watched_.empty()) return;
  if (!queued_.empty()) {
    // Steps may schedule new operations. Those land in the emptied queued_ and get their first
    // step in the next frame, not in this loop.
    pumping_.swap(queued_);
    for (auto& op : pumping_) {
      if (!op->Base().IsDone() && op->core != nullptr) op->StepOp();
    }
    pumping_.clear();
  }
  if (!working_.empty()) {
    pumping_.swap(working_);
    for (auto& op : pumping_) {
      // Operations finished by a blocking wait leave the list here without another step.
      if (op->Base().IsDone()) continue;
      if (op->job && op->job->Done()) {
        op->StepOp();
      } else {
        working_.push_back(std::move(op));
      }
    }
    pumping_.clear();
  }
  if (!watched_.empty()) {
    // Walked last so that the status reflects the steps just made. A finished operation is looked
    // at once more, which delivers a final change, and then leaves the list.
    pumping_.swap(watched_);
    for (auto& op : pumping_) {
      const DownloadStatus status = op->Base().GetDownloadStatus();
      if (!(status == op->lastRaised)) {
        op->lastRaised = status;
        op->Base().progressChanged(status);
      }
      if (!op->Base().IsDone()) watched_.push_back(std::move(op));
    }
    pumping_.clear();
  }
}

void SystemCore::EnsureInitialized() {
  if (initialized) return;
  // Set before the attempt, so a catalog that is absent, unreadable or damaged is not tried again
  // in this run. The system then works with an empty catalog until an update brings one.
  initialized = true;
  const std::filesystem::path path = cacheDir / settings.catalogFile;
  std::string text;
  // The catalog file's stamp, taken after the read, and its hash when the kept checks have it.
  std::optional<lv::engine::FileStamp> stamp;
  std::string hash;
  {
    std::lock_guard lock(cacheMutex);
    if (!lv::engine::File::Exists(path)) return;
    try {
      text = lv::engine::File::ReadAllText(path);
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("The cached content catalog cannot be read and is ignored: ") + e.what());
      return;
    }
    stamp = lv::engine::StampOf(path);
    // A recorded hash counts only while the file's stamp still matches; it is then given to Parse,
    // and nothing is recorded afterwards.
    if (const std::string* recorded = stamp ? checks.HashOf(settings.catalogFile, *stamp) : nullptr) hash = *recorded;
  }
  // Has to be read before hash is moved into Parse. True means that no recorded hash was known, so
  // the parsed catalog's hash is worth recording below.
  const bool hashed = hash.empty();
  try {
    catalog = Catalog::Parse(text, std::move(hash));
  } catch (const ContentException& e) {
    Debug::LogWarning("The cached content catalog is damaged and is ignored: " + e.Message());
    std::error_code ignored;
    std::lock_guard lock(cacheMutex);
    // Both files go, along with the kept check, so the next start does not meet the same damaged
    // text again.
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(cacheDir / settings.catalogHashFile, ignored);
    checks.Forget(settings.catalogFile);
    checksToSave = checks.Dirty();
    return;
  }
  if (hashed && stamp) {
    std::lock_guard lock(cacheMutex);
    checks.Checked(settings.catalogFile, *stamp, catalog.Hash());
    checksToSave = checks.Dirty();
  }
}

// Goes from cheap to costly: a file verified in this run only has to exist; otherwise its size
// must match, then a kept check for the same stamp is accepted, and only without one is the whole
// file hashed. An unreadable file counts as not cached.
bool SystemCore::IsCachedLocked(const CatalogBundle& b) {
  const std::filesystem::path path = BundlePath(b);
  const std::string key = path.string();
  if (verified.contains(key)) {
    if (lv::engine::File::Exists(path)) return true;
    // The file was removed from outside since it was verified. Forgetting it makes a file that
    // appears there later go through the full check.
    verified.erase(key);
    return false;
  }
  const std::optional<lv::engine::FileStamp> stamp = lv::engine::StampOf(path);
  if (!stamp || stamp->size != b.size) return false;
  const std::string name = path.filename().string();
  if (!checks.Holds(name, *stamp, b.hash)) {
    try {
      if (lv::ToHexLower(lv::Sha256OfFile(path)) != b.hash) {
        checks.Forget(name);
        checksToSave = checks.Dirty();
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
    checks.Checked(name, *stamp, b.hash);
    checksToSave = checks.Dirty();
  }
  verified.insert(key);
  return true;
}

// Turns any file system failure into a ContentException whose inner text begins with the fixed
// write-failure text, the part by which failures are classified. Both callers hold cacheMutex.
void SystemCore::StoreFile(const std::filesystem::path& path, std::string_view bytes, const std::string& what) {
  try {
    std::filesystem::create_directories(path.parent_path());
    lv::engine::File::WriteAllBytes(path, lv::AsBytes(bytes));
  } catch (const std::exception& e) {
    throw ContentException("Unable to store " + what, std::string(error_text::UnableToWrite) + ": " + e.what());
  }
}

void SystemCore::FetchBundle(const BundleFetch& fetch, TransferJob& job,
                             const std::function<void(std::int64_t)>& onBytes) {
  HttpRequestOptions options;
  options.connectTimeoutSeconds = settings.connectTimeoutSeconds;
  options.lowSpeedTimeSeconds = settings.lowSpeedTimeSeconds;
  // Limits what a server can make the client take in: a bundle of 1000 bytes allows 3024, and one
  // of size 0 allows 1024. The maximum only matters if the catalog gave a negative size.
  options.maxBodyBytes = std::max<std::int64_t>(fetch.size * 2 + 1024, 1024);
  options.inProcessHost = settings.inProcessHost;
  // Capturing by reference is enough because HttpGet returns only when the request is over. The
  // false result after an abort is how the end of the system reaches a running transfer.
  options.progress = [&job, &onBytes](std::int64_t received, std::int64_t) {
    if (onBytes) onBytes(received);
    return !job.abort.load();
  };
  const std::string shownUrl = RedactUrl(fetch.url);
  HttpResponse response = HttpGet(fetch.url, options);
  if (!response.ok) {
    throw ContentException("Unable to download bundle " + fetch.name + " from " + shownUrl, response.error);
  }
  // Size and hash are both checked before anything is written, so a file gets into the cache only
  // if it is the one the catalog describes. The size comes first because it costs nothing and its
  // message names both numbers.
  if (static_cast<std::int64_t>(response.body.size()) != fetch.size) {
    throw ContentException("Unable to download bundle " + fetch.name + " from " + shownUrl,
                           "Downloaded size mismatch: expected " + std::to_string(fetch.size) + " bytes, got " +
                               std::to_string(response.body.size()));
  }
  if (lv::ToHexLower(lv::Sha256(response.body)) != fetch.hash) {
    throw ContentException("Unable to download bundle " + fetch.name + " from " + shownUrl,
                           "Downloaded hash mismatch: the bundle is not the one the catalog names");
  }
  // Taken only for storing, not for the transfer, so cache queries on the main thread are not held
  // up by a slow download.
  std::lock_guard lock(cacheMutex);
  StoreFile(fetch.path, response.body, "bundle " + fetch.name);
  // The bytes have just been hashed in memory, so this run does not read the file back. No kept
  // check is recorded here; a later run hashes the file once and records it then.
  verified.insert(fetch.path.string());
  downloadedBytes += static_cast<std::int64_t>(response.body.size());
  ++bundleDownloads;
}

// Deletes bundle files that the current catalog no longer names. It works from catalog, so an
// update has to install the new one before calling it.
void SystemCore::CleanBundleCache() {
  std::set<std::string> keep;
  for (const CatalogBundle& b : catalog.Data().bundles) keep.insert(BundlePath(b).filename().string());
  std::lock_guard lock(cacheMutex);
  std::error_code ec;
  const std::filesystem::path folder = cacheDir / "bundles";
  if (!std::filesystem::is_directory(folder, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || keep.contains(entry.path().filename().string())) continue;
    // The stem of a cache file equals the BundleKey used in the bundles map.
    if (bundles.contains(entry.path().stem().string())) continue;  // in use: goes with a later clean
    std::error_code removeError;
    std::filesystem::remove(entry.path(), removeError);
    verified.erase(entry.path().string());
    checks.Forget(entry.path().filename().string());
    checksToSave = checks.Dirty();
  }
}

// Each successful call must be matched by one ReleaseBundle with the same key. A bundle already in
// memory is shared without a look at the disk, including one with count 0 that a keep has held on
// to.
std::shared_ptr<const Bundle> SystemCore::AcquireBundle(const CatalogBundle& b) {
  const std::string key = BundleKey(b);
  auto it = bundles.find(key);
  if (it != bundles.end()) {
    ++it->second.refs;
    return it->second.bundle;
  }
  std::string text;
  {
    std::lock_guard lock(cacheMutex);
    // Nothing is downloaded here; the calling operation has to fetch the bundle beforehand.
    if (!IsCachedLocked(b)) throw ContentException("Bundle " + b.name + " is not in the cache");
    try {
      text = lv::engine::File::ReadAllText(BundlePath(b));
    } catch (const std::exception& e) {
      throw ContentException("Unable to read bundle " + b.name, e.what());
    }
  }
  auto bundle = Bundle::Parse(b.name, text);
  ++stats.bundleLoads;
  auto reads = std::find_if(bundleReads.begin(), bundleReads.end(), [&b](const auto& r) { return r.first == b.name; });
  if (reads == bundleReads.end()) {
    bundleReads.emplace_back(b.name, 1);
  } else {
    ++reads->second;
  }
  // Entered only after reading and parsing have succeeded, so a failure leaves no entry behind and
  // the caller has nothing to give back.
  bundles.emplace(key, LoadedBundle{bundle, 1});
  return bundle;
}

void SystemCore::ReleaseBundle(const std::string& key) {
  auto it = bundles.find(key);
  if (it == bundles.end()) return;
  // While a keep is active the entry stays with count 0 until EndKeep removes it or a later load
  // takes it up again. An unknown key is ignored.
  if (--it->second.refs <= 0 && keeps == 0) bundles.erase(it);
}

// ---------------------------------------------------------------------------------------------
// The operations

class InitializeOp final : public TypedOp<std::monostate> {
 public:
  InitializeOp() : TypedOp("Initialize") {}
  void Step() override {
    core->EnsureInitialized();
    Succeed();
  }
};

class CatalogCheckOp final : public TypedOp<std::vector<std::string>> {
 public:
  CatalogCheckOp() : TypedOp("CheckForCatalogUpdates") {}
  void Step() override {
    // The pattern of the operations that use the network: without a job the step prepares and
    // posts one, and the next step, made once the job is done, turns its outcome into the result.
    if (!job) {
      if (TakeFault(ContentOperation::CheckForCatalogUpdates, "")) return;
      core->EnsureInitialized();
      const std::string url = core->Url(core->settings.catalogHashFile);
      auto* self = this;
      const long connectTimeout = core->settings.connectTimeoutSeconds;
      lv::services::web::InProcessHost* inProcess = core->settings.inProcessHost;
      StartJob([self, url, connectTimeout, inProcess](TransferJob& j) {
        HttpRequestOptions options;
        options.progress = [&j](std::int64_t, std::int64_t) { return !j.abort.load(); };
        options.connectTimeoutSeconds = connectTimeout;
        options.inProcessHost = inProcess;
        options.maxBodyBytes = 4096;
        HttpResponse r = HttpGet(url, options);
        if (!r.ok) throw ContentException("Unable to check the catalog at " + RedactUrl(url), r.error);
        // Written on the transfer thread and read in the second step; the job's state change
        // orders the two accesses, so the string needs no lock.
        self->remoteHash_ = lv::Trim(r.body);
      });
      return;
    }
    if (job->error) return FailFromJob();
    // The result lists the catalog's id when the remote hash differs or no catalog is loaded. An
    // empty list means that the local one is up to date.
    if (remoteHash_ != core->catalog.Hash() || core->catalog.Empty()) result.push_back(core->CatalogId());
    Succeed();
  }

 private:
  std::string remoteHash_;
};

class CatalogUpdateOp final : public TypedOp<std::vector<std::string>> {
 public:
  explicit CatalogUpdateOp(bool clean) : TypedOp("UpdateCatalogs"), clean_(clean) {}
  void Step() override {
    if (!job) {
      if (TakeFault(ContentOperation::UpdateCatalogs, "")) return;
      core->EnsureInitialized();
      const std::string hashUrl = core->Url(core->settings.catalogHashFile);
      const std::string catalogUrl = core->Url(core->settings.catalogFile);
      // An empty catalog has no hash to compare, so any non-empty remote hash differs from it and
      // the download goes ahead.
      const std::string localHash = core->catalog.Empty() ? std::string() : core->catalog.Hash();
      const std::filesystem::path catalogPath = core->cacheDir / core->settings.catalogFile;
      const std::filesystem::path hashPath = core->cacheDir / core->settings.catalogHashFile;
      SystemCore* c = core;
      auto* self = this;
      StartJob([c, self, hashUrl, catalogUrl, localHash, catalogPath, hashPath](TransferJob& j) {
        HttpRequestOptions options;
        options.progress = [&j](std::int64_t, std::int64_t) { return !j.abort.load(); };
        options.connectTimeoutSeconds = c->settings.connectTimeoutSeconds;
        options.lowSpeedTimeSeconds = c->settings.lowSpeedTimeSeconds;
        options.inProcessHost = c->settings.inProcessHost;
        options.maxBodyBytes = 4096;
        HttpResponse hash = HttpGet(hashUrl, options);
        if (!hash.ok) throw ContentException("Unable to update the catalog from " + RedactUrl(hashUrl), hash.error);
        const std::string remoteHash = lv::Trim(hash.body);
        if (remoteHash == localHash) return;  // up to date
        // The hash file was limited to 4096 bytes; the catalog may have 64 MiB, which is
        // 67,108,864 bytes.
        options.maxBodyBytes = std::int64_t{64} * 1024 * 1024;
        HttpResponse text = HttpGet(catalogUrl, options);
        if (!text.ok) {
          throw ContentException("Unable to update the catalog from " + RedactUrl(catalogUrl), text.error);
        }
        if (lv::ToHexLower(lv::Sha256(text.body)) != remoteHash) {
          throw ContentException("Unable to update the catalog from " + RedactUrl(catalogUrl),
                                 "Downloaded hash mismatch: the catalog does not match " + c->settings.catalogHashFile);
        }
        // Parsed before it is stored: a text that cannot be parsed throws here and leaves the
        // cached catalog files as they were.
        Catalog parsed = Catalog::Parse(text.body, remoteHash);  // the text's hash, checked above
        {
          std::lock_guard lock(c->cacheMutex);
          c->StoreFile(catalogPath, text.body, "the catalog");
          c->StoreFile(hashPath, remoteHash, "the catalog hash");
        }
        ++c->catalogDownloads;
        self->fresh_ = std::move(parsed);
      });
      return;
    }
    if (job->error) return FailFromJob();
    if (fresh_) {
      // The replacement is made in the step and not in the job, because the main thread reads
      // catalog without a lock. If the job found nothing new, fresh_ is empty and the result stays
      // empty too.
      core->catalog = std::move(*fresh_);
      fresh_.reset();
      result.push_back(core->CatalogId());
      if (clean_) core->CleanBundleCache();
    }
    Succeed();
  }

 private:
  bool clean_;
  std::optional<Catalog> fresh_;
};

// Ends in one step without a request. For bundles of 300, 400 and 200 bytes with the second one
// cached the result is 500; 0 means that everything is there. A key without bundles is a failure,
// not a size of 0.
class SizeOp final : public TypedOp<std::int64_t> {
 public:
  explicit SizeOp(std::string key) : TypedOp("GetDownloadSize " + key), key_(std::move(key)) {}
  void Step() override {
    if (TakeFault(ContentOperation::GetDownloadSize, key_)) return;
    core->EnsureInitialized();
    const auto bundles = core->catalog.BundlesOf(key_);
    if (bundles.empty()) return FailWith("No content location for key \"" + key_ + "\"");
    std::int64_t total = 0;
    std::lock_guard lock(core->cacheMutex);
    for (const CatalogBundle* b : bundles) {
      if (!core->IsCachedLocked(*b)) total += b->size;
    }
    result = total;
    Succeed();
  }

 private:
  std::string key_;
};

class DownloadOp final : public TypedOp<std::monostate> {
 public:
  explicit DownloadOp(std::string key) : TypedOp("DownloadDependencies " + key), key_(std::move(key)) {}

  float PercentComplete() const override { return GetDownloadStatus().Percent(); }
  DownloadStatus GetDownloadStatus() const override {
    DownloadStatus status;
    status.totalBytes = total_.load();
    // Finished bundles plus the part of the current one. With bundles of 100 and 300 bytes and 50
    // received of the second, this is 150 of 400. The transfer thread changes the two counters
    // separately, so the sum is capped at the total.
    status.downloadedBytes = std::min(done_bytes_.load() + current_.load(), status.totalBytes);
    status.isDone = IsDone();
    return status;
  }

  void Step() override {
    if (!job) {
      if (TakeFault(ContentOperation::DownloadDependencies, key_)) return;
      core->EnsureInitialized();
      const auto bundles = core->catalog.BundlesOf(key_);
      if (bundles.empty()) return FailWith("No content location for key \"" + key_ + "\"");
      std::vector<BundleFetch> fetches;
      std::int64_t total = 0;
      {
        std::lock_guard lock(core->cacheMutex);
        for (const CatalogBundle* b : bundles) {
          if (core->IsCachedLocked(*b)) continue;
          fetches.push_back(core->FetchOf(*b));
          total += b->size;
        }
      }
      // With everything cached the operation succeeds without a job, and no progress is raised.
      if (fetches.empty()) return Succeed();
      // Set before the job is posted, so the first bytes are already measured against the real
      // total.
      total_ = total;
      SystemCore* c = core;
      auto* self = this;
      StartJob([c, self, fetches](TransferJob& j) {
        for (const BundleFetch& f : fetches) {
          // Bundles stored before an abort or a failure stay in the cache, so a new download of
          // the same key fetches only the rest.
          if (j.abort) throw ContentException("Request aborted");
          self->current_ = 0;
          c->FetchBundle(f, j, [self, &f](std::int64_t received) { self->current_ = std::min(received, f.size); });
          // Cleared before the full size is added to the finished bytes, so that the bundle is not
          // counted in both. A reader between the two lines may briefly see a lower figure.
          self->current_ = 0;
          self->done_bytes_ += f.size;
        }
      });
      core->Watch(std::static_pointer_cast<ContentOp>(shared_from_this()));
      return;
    }
    if (job->error) return FailFromJob();
    // Succeeding first makes the status below carry isDone. Storing it in lastRaised keeps the
    // watching part of Pump from raising the same final status again.
    Succeed();
    lastRaised = GetDownloadStatus();
    progressChanged(lastRaised);
  }

 private:
  std::string key_;
  std::atomic<std::int64_t> total_{0};
  std::atomic<std::int64_t> done_bytes_{0};
  std::atomic<std::int64_t> current_{0};
};

// Removes files only; bundles already in memory and assets made from them stay usable. The result
// is true when no removal failed, which includes a key that has no bundles.
class ClearCacheOp final : public TypedOp<bool> {
 public:
  explicit ClearCacheOp(std::string key) : TypedOp("ClearDependencyCache " + key), key_(std::move(key)) {}
  void Step() override {
    core->EnsureInitialized();
    bool all = true;
    std::lock_guard lock(core->cacheMutex);
    for (const CatalogBundle* b : core->catalog.BundlesOf(key_)) {
      const std::filesystem::path path = core->BundlePath(*b);
      std::error_code ec;
      // A file that does not exist is not an error for this call, so clearing twice still gives
      // true.
      std::filesystem::remove(path, ec);
      if (ec) all = false;
      core->verified.erase(path.string());
      core->checks.Forget(path.filename().string());
      core->checksToSave = core->checks.Dirty();
    }
    result = all;
    Succeed();
  }

 private:
  std::string key_;
};

class LocationsOp final : public TypedOp<std::vector<ResourceLocation>> {
 public:
  LocationsOp(std::string key, AssetType type)
      : TypedOp("LoadResourceLocations " + key), key_(std::move(key)), type_(type) {}
  void Step() override {
    core->EnsureInitialized();
    // A key without matches succeeds with an empty list, unlike the size and download operations,
    // which fail.
    result = core->catalog.Locate(key_, type_);
    Succeed();
  }

 private:
  std::string key_;
  AssetType type_;
};

// Base of the operations that need a location's bundles in memory: downloads what is missing on
// the transfer thread, then acquires the bundles on the main thread and calls Finish.
template <class R>
class BundleUserOp : public TypedOp<R> {
 public:
  BundleUserOp(std::string name, ContentOperation kind, std::optional<ResourceLocation> location, std::string failure)
      : TypedOp<R>(std::move(name)), location_(std::move(location)), kind_(kind), failure_(std::move(failure)) {}

  void Step() override {
    // acquired_ covers the time after Finish in which a scene load is still running: the operation
    // is not done, yet a further step must not take the bundles a second time.
    if (this->IsDone() || acquired_) return;
    if (!this->job) {
      if (this->TakeFault(kind_, this->DebugName())) return;
      // The lookup took place when the operation was made. Its failure is reported here, so
      // callers get it through the handle like any other failure.
      if (!location_) return this->FailWith(failure_);
      std::vector<BundleFetch> fetches;
      {
        std::lock_guard lock(this->core->cacheMutex);
        for (const CatalogBundle* b : this->core->catalog.BundlesFor({*location_})) {
          // A bundle in memory needs no file, since AcquireBundle hands it out without reading the
          // cache.
          if (!this->core->bundles.contains(this->core->BundleKey(*b)) && !this->core->IsCachedLocked(*b)) {
            fetches.push_back(this->core->FetchOf(*b));
          }
        }
      }
      if (fetches.empty()) return Acquire();
      SystemCore* c = this->core;
      this->StartJob([c, fetches](TransferJob& j) {
        for (const BundleFetch& f : fetches) c->FetchBundle(f, j, nullptr);
      });
      return;
    }
    if (this->job->error) return this->FailFromJob();
    Acquire();
  }

  // An operation still under way is only marked. Its transfer runs on, and Acquire cleans up at
  // its end, when it is known what has to be given back.
  void OnLastRelease() override {
    unwanted_ = true;
    if (this->IsDone()) Cleanup();
  }

 protected:
  // Has to end the operation, arrange for it to end later as SceneLoadOp does, or throw. An
  // exception makes Acquire return the bundles and fail the operation with it.
  virtual void Finish(const Bundle& bundle, const ResourceLocation& location) = 0;
  virtual void Cleanup() {
    if (this->core != nullptr) {
      for (const std::string& key : held_) this->core->ReleaseBundle(key);
    }
    // Emptied so that a second call returns nothing twice. Without the system there is no count to
    // lower and only the list is cleared.
    held_.clear();
  }
  bool unwanted_ = false;
  std::optional<ResourceLocation> location_;

 private:
  void Acquire() {
    acquired_ = true;
    SystemCore* c = this->core;
    try {
      std::shared_ptr<const Bundle> own;
      for (const CatalogBundle* b : c->catalog.BundlesFor({*location_})) {
        auto bundle = c->AcquireBundle(*b);
        // Noted after each successful acquire, so if the third of four bundles fails, Cleanup
        // returns exactly the first two.
        held_.push_back(c->BundleKey(*b));
        // The list also contains bundles the asset depends on. They only have to be in memory; the
        // asset itself comes from the bundle its location names.
        if (b->name == location_->bundle) own = bundle;
      }
      if (!own) throw ContentException("Bundle " + location_->bundle + " is not in the catalog");
      Finish(*own, *location_);
    } catch (...) {
      // The bundles go back before Fail runs the continuations, so a handler that tries again
      // starts from clean counts.
      Cleanup();
      this->Fail(std::current_exception());
      return;
    }
    // For handles given up before the bundles were ready. If a continuation inside Finish released
    // the last one, Cleanup has already run and this call finds nothing left to do.
    if (unwanted_) Cleanup();
  }

  ContentOperation kind_;
  std::string failure_;
  std::vector<std::string> held_;
  bool acquired_ = false;
};

class AssetOp final : public BundleUserOp<AssetResult> {
 public:
  AssetOp(std::string key, std::optional<ResourceLocation> location, std::string failure)
      : BundleUserOp("LoadAsset " + key, ContentOperation::LoadAsset, std::move(location), std::move(failure)) {}
  std::pair<std::string, AssetType> cacheKey;
  // Set only for operations entered in assetOps; those made for a failed lookup have no entry
  // there.
  bool cached = false;

  void OnLastRelease() override {
    if (cached && core != nullptr) {
      auto it = core->assetOps.find(cacheKey);
      // After a failure a new load may have taken over the same key, so the entry is removed only
      // if it is still this operation. The erase drops the map's ownership, so the caller must
      // hold its own reference.
      if (it != core->assetOps.end() && it->second.get() == this) core->assetOps.erase(it);
    }
    BundleUserOp::OnLastRelease();
  }

 protected:
  void Finish(const Bundle& bundle, const ResourceLocation& location) override {
    result = bundle.CreateAsset(location);
    ++core->stats.assetLoads;
    Succeed();
  }
  void Cleanup() override {
    BundleUserOp::Cleanup();
    if (unwanted_) result.reset();
  }
};

class InstanceOp final : public BundleUserOp<lv::engine::Ref<lv::engine::GameObject>> {
 public:
  InstanceOp(std::string key, std::optional<ResourceLocation> location, std::string failure,
             lv::engine::Transform* parent, bool worldSpace)
      : BundleUserOp("Instantiate " + key, ContentOperation::Instantiate, std::move(location), std::move(failure)),
        parent_(parent),
        hasParent_(parent != nullptr),
        worldSpace_(worldSpace) {}
  std::optional<std::pair<lv::engine::Vector3, lv::engine::Quaternion>> placement;

 protected:
  void Finish(const Bundle& bundle, const ResourceLocation& location) override {
    auto asset = std::dynamic_pointer_cast<const PrefabAsset>(bundle.CreateAsset(location));
    if (!asset) throw ContentException("No prefab at " + location.internalId);
    lv::engine::Transform* parent = parent_.Get();
    if (hasParent_ && parent == nullptr) throw ContentException("The parent of " + location.internalId + " is gone");
    lv::engine::GameObject* instance =
        lv::engine::PrefabRegistry::Instantiate(asset->prefabAddress(), worldSpace_ ? nullptr : parent);
    if (instance == nullptr) {
      throw ContentException("Unable to instantiate " + location.internalId + " (prefab \"" + asset->prefabAddress() +
                             "\")");
    }
    // With worldSpace the object was created without a parent and is attached only now, so it
    // keeps the placement it had in the world.
    if (worldSpace_ && parent != nullptr) instance->transform()->SetParent(parent, true);
    if (placement) instance->transform()->SetPositionAndRotation(placement->first, placement->second);
    result = instance;
    // Registered before Succeed, so a completion handler can already pass the object to
    // ReleaseInstance.
    core->instances[instance->GetInstanceID()] = std::static_pointer_cast<InstanceOp>(shared_from_this());
    Succeed();
  }
  void Cleanup() override {
    BundleUserOp::Cleanup();
    if (!unwanted_) return;
    // Null if nothing was created, if the object is already gone, or on a second call, because the
    // result is cleared below.
    if (lv::engine::GameObject* go = result.Get()) {
      if (core != nullptr) core->instances.erase(go->GetInstanceID());
      lv::engine::Object::Destroy(go);
    }
    result = nullptr;
  }

 private:
  lv::engine::Ref<lv::engine::Transform> parent_;
  bool hasParent_;
  bool worldSpace_;
};

class SceneLoadOp final : public BundleUserOp<SceneInstance> {
 public:
  SceneLoadOp(std::string key, std::optional<ResourceLocation> location, std::string failure,
              lv::engine::LoadSceneMode mode)
      : BundleUserOp("LoadScene " + key, ContentOperation::LoadScene, std::move(location), std::move(failure)),
        mode_(mode) {}
  bool CanWait() const override { return false; }

 protected:
  void Finish(const Bundle& bundle, const ResourceLocation& location) override {
    lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
    if (scenes == nullptr) throw ContentException("No scene manager to load " + location.internalId + " into");
    const std::string sceneName = bundle.SceneName(location.internalId);
    std::weak_ptr<SceneLoadOp> weak = std::static_pointer_cast<SceneLoadOp>(shared_from_this());
    // Subscribed before the load is started so that the event cannot be missed. The handlers hold
    // the operation weakly and do nothing if it has gone by the time they are called.
    loaded_ = scenes->sceneLoaded.Add([weak, sceneName](lv::engine::Scene& scene, lv::engine::LoadSceneMode) {
      if (auto self = weak.lock(); self && scene.name() == sceneName) self->captured_ = &scene;
    });
    operation_ = scenes->LoadScene(sceneName, mode_);
    operation_->completed.Add([weak, sceneName](lv::engine::AsyncOperation& op) {
      if (auto self = weak.lock()) self->OnLoaded(op, sceneName);
    });
  }

 private:
  void OnLoaded(lv::engine::AsyncOperation& op, const std::string& sceneName) {
    // The subscription ends with this load; otherwise a later scene of the same name would replace
    // captured_.
    loaded_.Disconnect();
    // A load that ends without an error but whose scene was never seen counts as failed too, since
    // there would be nothing to return. After a success the bundles stay held until the load's
    // handle is released.
    if (!op.error().empty() || captured_ == nullptr) {
      Cleanup();
      FailWith("Unable to load scene " + location_->internalId + " (\"" + sceneName + "\")", op.error());
      return;
    }
    result.scene = captured_;
    Succeed();
  }

  lv::engine::LoadSceneMode mode_;
  lv::ScopedConnection loaded_;
  std::shared_ptr<lv::engine::AsyncOperation> operation_;
  lv::engine::Scene* captured_ = nullptr;
};

class SceneUnloadOp final : public TypedOp<std::monostate> {
 public:
  SceneUnloadOp(SceneInstance scene, std::shared_ptr<HandleRecord> loadRecord)
      : TypedOp("UnloadScene " + scene.name()), scene_(scene), loadRecord_(std::move(loadRecord)) {}
  bool CanWait() const override { return false; }
  void Step() override {
    lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
    if (scenes == nullptr || !scene_.IsValid()) {
      // The load's handle is given up even though there is nothing to unload, so its bundles do
      // not stay referenced.
      ReleaseLoad();
      return FailWith("Unable to unload scene " + scene_.name() + ": it is not loaded");
    }
    std::weak_ptr<SceneUnloadOp> weak = std::static_pointer_cast<SceneUnloadOp>(shared_from_this());
    operation_ = scenes->UnloadScene(scene_.scene);
    operation_->completed.Add([weak](lv::engine::AsyncOperation& op) {
      auto self = weak.lock();
      if (!self) return;
      // Done for either outcome and ahead of the completion, so code that awaits the unload finds
      // the load's handle already released.
      self->ReleaseLoad();
      if (op.error().empty()) {
        self->Succeed();
      } else {
        self->FailWith("Unable to unload scene " + self->scene_.name(), op.error());
      }
    });
  }

 private:
  void ReleaseLoad() {
    // The caller may have released the load handle while the unload was running; the check avoids
    // a second release and its warning.
    if (loadRecord_ && !loadRecord_->released) ReleaseRecord(loadRecord_);
    loadRecord_.reset();
  }
  SceneInstance scene_;
  std::shared_ptr<HandleRecord> loadRecord_;
  std::shared_ptr<lv::engine::AsyncOperation> operation_;
};

class AssetListOp final : public TypedOp<AssetListResult> {
 public:
  explicit AssetListOp(std::string name) : TypedOp(std::move(name)) {}
  std::vector<std::shared_ptr<HandleRecord>> children;

  void Start() {
    // Complete before the first registration, because a child that is already done calls back at
    // once. With three children of which one is cached, the count goes from 3 to 2 inside the loop
    // below.
    remaining_ = static_cast<int>(children.size());
    if (remaining_ == 0) {
      // Without children nothing would ever call back, so the next Pump ends the operation through
      // Step.
      core->Schedule(std::static_pointer_cast<ContentOp>(shared_from_this()));
      return;
    }
    std::weak_ptr<AssetListOp> weak = std::static_pointer_cast<AssetListOp>(shared_from_this());
    for (auto& child : children) {
      child->op->OnDone([weak] {
        if (auto self = weak.lock()) {
          if (--self->remaining_ == 0) self->Collect();
        }
      });
    }
  }
  void Step() override {
    if (remaining_ == 0) Collect();
  }
  // Needs no step of its own: the continuation of the last child to finish calls Collect.
  void WaitForCompletion() override {
    for (auto& child : children) {
      if (!child->op->IsDone()) child->op->WaitForCompletion();
    }
  }
  float PercentComplete() const override {
    if (children.empty()) return IsDone() ? 1.0f : 0.0f;
    float sum = 0;
    for (auto& child : children) sum += child->op->PercentComplete();
    // A plain average that does not weigh sizes: children at 1.0 and 0.5 give 0.75.
    return sum / static_cast<float>(children.size());
  }
  void OnLastRelease() override {
    for (auto& child : children) ReleaseRecord(child);
    result.clear();
  }

 private:
  void Collect() {
    if (IsDone()) return;
    std::exception_ptr firstError;
    result.clear();
    // Results follow the order of the children, not the order in which they finished. If some
    // fail, the first failure in that order is reported and the assets that did load stay in the
    // result until the release.
    for (auto& child : children) {
      if (child->op->Status() == AsyncOperationStatus::Succeeded) {
        // The cast relies on every child having been made by LoadAssetRecord, which hands out
        // AssetOps only.
        result.push_back(static_cast<OperationResult<AssetResult>*>(child->op.get())->result);
      } else if (!firstError) {
        firstError = child->op->Error();
      }
    }
    if (firstError) {
      Fail(firstError);
    } else {
      Succeed();
    }
  }
  int remaining_ = 0;
};

std::shared_ptr<HandleRecord> SystemCore::LoadRecordOf(const lv::engine::Scene* scene) const {
  for (const auto& weak : all_) {
    auto op = weak.lock();
    auto* load = dynamic_cast<SceneLoadOp*>(op.get());
    if (load == nullptr || load->refCount <= 0 || load->result.scene != scene) continue;
    for (const auto& r : load->records_) {
      if (auto record = r.lock(); record && !record->released) return record;
    }
  }
  return nullptr;
}

void ReleaseRecord(const std::shared_ptr<HandleRecord>& record) {
  if (!record) return;
  // Does nothing once the system has ended, so leftover handles may be released at any later time
  // on that thread.
  if (auto core = record->owner.lock()) core->Release(*record);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Handles and scenes

bool OperationHandle::IsValid() const { return record_ && !record_->released && !record_->owner.expired(); }

lv::Connection OperationHandle::OnProgress(std::function<void(const DownloadStatus&)> handler) const {
  if (op() == nullptr) return {};
  return op()->progressChanged.Add(std::move(handler));
}

void OperationHandle::OnCompleted(std::function<void()> handler) const {
  if (op() == nullptr) return;
  op()->OnDone(std::move(handler));
}

bool SceneInstance::IsValid() const { return scene != nullptr && scene->isLoaded(); }
std::string SceneInstance::name() const { return scene != nullptr ? scene->name() : std::string(); }

// ---------------------------------------------------------------------------------------------
// ContentSystem

namespace {
// The newest living system. Each one remembers its predecessor and restores it when it ends, so a
// short-lived system can stand in for another.
ContentSystem* g_current = nullptr;

template <class Op>
std::shared_ptr<detail::HandleRecord> Start(detail::SystemCore& core, std::shared_ptr<Op> op, bool autoRelease,
                                            bool schedule = true) {
  // The operation needs its system before it can be stepped. Nothing runs inside this call: the
  // first step comes with Pump or a blocking wait, so the caller can still attach handlers.
  op->core = &core;
  core.Track(op);
  auto record = core.MakeRecord(op, autoRelease);
  if (schedule) core.Schedule(op);
  return record;
}

std::string TypeText(AssetType type) { return std::string(lv::EnumName(type)); }
}  // namespace

ContentSystem::ContentSystem(ContentSettings settings, lv::engine::PlayerLoop& loop)
    : core_(std::make_shared<detail::SystemCore>(std::move(settings), loop)), previous_(g_current) {
  g_current = this;
}

ContentSystem::~ContentSystem() {
  if (g_current == this) g_current = previous_;
  core_.reset();
}

ContentSystem* ContentSystem::Current() { return g_current; }

ContentSystem& ContentSystem::Get() {
  if (g_current == nullptr) throw std::logic_error("No content system is running");
  return *g_current;
}

const ContentSettings& ContentSystem::Settings() const { return core_->settings; }

AsyncOperationHandle<std::monostate> ContentSystem::Initialize() {
  return AsyncOperationHandle<std::monostate>(Start(*core_, std::make_shared<detail::InitializeOp>(), false));
}

bool ContentSystem::IsInitialized() const { return core_->initialized; }

AsyncOperationHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates(bool autoReleaseHandle) {
  return AsyncOperationHandle<std::vector<std::string>>(
      Start(*core_, std::make_shared<detail::CatalogCheckOp>(), autoReleaseHandle));
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::UpdateCatalogs(bool cleanBundleCache,
                                                                             bool autoReleaseHandle) {
  return AsyncOperationHandle<std::vector<std::string>>(
      Start(*core_, std::make_shared<detail::CatalogUpdateOp>(cleanBundleCache), autoReleaseHandle));
}

const Catalog& ContentSystem::CurrentCatalog() const {
  core_->EnsureInitialized();
  return core_->catalog;
}

std::string ContentSystem::CatalogId() const { return core_->CatalogId(); }

AsyncOperationHandle<std::int64_t> ContentSystem::GetDownloadSize(std::string key) {
  return AsyncOperationHandle<std::int64_t>(Start(*core_, std::make_shared<detail::SizeOp>(std::move(key)), false));
}

AsyncOperationHandle<std::monostate> ContentSystem::DownloadDependencies(std::string key, bool autoReleaseHandle) {
  return AsyncOperationHandle<std::monostate>(
      Start(*core_, std::make_shared<detail::DownloadOp>(std::move(key)), autoReleaseHandle));
}

AsyncOperationHandle<bool> ContentSystem::ClearDependencyCache(std::string key, bool autoReleaseHandle) {
  return AsyncOperationHandle<bool>(
      Start(*core_, std::make_shared<detail::ClearCacheOp>(std::move(key)), autoReleaseHandle));
}

void ContentSystem::SetUrlTransform(std::function<std::string(const std::string&)> transform) {
  core_->urlTransform = std::move(transform);
}

AsyncOperationHandle<std::vector<ResourceLocation>> ContentSystem::LoadResourceLocations(std::string key,
                                                                                         AssetType type) {
  return AsyncOperationHandle<std::vector<ResourceLocation>>(
      Start(*core_, std::make_shared<detail::LocationsOp>(std::move(key), type), false));
}

// Shares one operation among all loads of the same address and requested type; each call adds its
// own handle. Lookup failures do not throw but give a handle whose operation fails in its first
// step.
std::shared_ptr<detail::HandleRecord> ContentSystem::LoadAssetRecord(std::string key,
                                                                     std::optional<ResourceLocation> location,
                                                                     AssetType type) {
  detail::SystemCore& core = *core_;
  core.EnsureInitialized();
  std::string failure;
  if (!location) {
    auto found = core.catalog.Locate(key, type);
    if (!found.empty()) {
      // A key may match several locations; the first one is used.
      location = std::move(found.front());
    } else {
      failure = "No content location for key \"" + key + "\" of type " + TypeText(type);
    }
  } else if (type != AssetType::Any && location->resourceType != type) {
    failure = "The location " + location->internalId + " holds a " + TypeText(location->resourceType) + ", not a " +
              TypeText(type);
    location.reset();
  } else if (core.catalog.FindBundle(location->bundle) == nullptr) {
    failure = "The location " + location->internalId + " is not in the catalog";
    location.reset();
  }
  if (location && location->resourceType == AssetType::Scene) {
    failure = "A scene is loaded with LoadScene: " + location->internalId;
    location.reset();
  }
  if (!location) {
    // Not entered in assetOps, so a failed lookup cannot stand in the way of one that succeeds
    // after a catalog update.
    return Start(core, std::make_shared<detail::AssetOp>(key, std::nullopt, failure), false);
  }
  std::pair<std::string, AssetType> cacheKey{
      location->subObject.empty() ? location->internalId : location->internalId + "[" + location->subObject + "]",
      type};
  auto it = core.assetOps.find(cacheKey);
  // An operation still loading is joined as well as a finished one. A failed one is passed over
  // and its entry replaced, so asking again really tries again.
  if (it != core.assetOps.end() && it->second->Status() != AsyncOperationStatus::Failed) {
    return core.MakeRecord(it->second, false);
  }
  auto op = std::make_shared<detail::AssetOp>(key, std::move(location), "");
  op->cacheKey = cacheKey;
  op->cached = true;
  core.assetOps[cacheKey] = op;
  return Start(core, op, false);
}

// Merges the locations of all keys and loads each one through LoadAssetRecord. If the keys give A,
// B and B, C, then UseFirst loads A, B, Union loads A, B, C, and the remaining mode loads only B.
// An empty merge gives a list that succeeds with no assets.
std::shared_ptr<detail::HandleRecord> ContentSystem::LoadAssetsRecord(std::vector<std::string> keys, MergeMode mode,
                                                                      AssetType type) {
  detail::SystemCore& core = *core_;
  core.EnsureInitialized();
  std::vector<ResourceLocation> merged;
  auto same = [](const ResourceLocation& a, const ResourceLocation& b) {
    return a.internalId == b.internalId && a.subObject == b.subObject && a.resourceType == b.resourceType;
  };
  bool first = true;
  for (const std::string& key : keys) {
    auto found = core.catalog.Locate(key, type);
    if (mode == MergeMode::UseFirst) {
      if (!found.empty()) {
        merged = std::move(found);
        break;
      }
      continue;
    }
    if (mode == MergeMode::Union || first) {
      for (auto& l : found) {
        if (std::none_of(merged.begin(), merged.end(), [&](const ResourceLocation& m) { return same(m, l); })) {
          merged.push_back(std::move(l));
        }
      }
    } else {
      std::erase_if(merged, [&](const ResourceLocation& m) {
        return std::none_of(found.begin(), found.end(), [&](const ResourceLocation& l) { return same(m, l); });
      });
    }
    // Cleared even if the first key found nothing, so an intersection that starts empty stays
    // empty instead of beginning afresh with the next key.
    first = false;
  }
  std::string name = "LoadAssets";
  for (const std::string& key : keys) name += " " + key;
  auto op = std::make_shared<detail::AssetListOp>(name);
  // Wired by hand and not queued like the others: the children must all be there before Start
  // counts them, and only an empty list needs a step from Pump.
  op->core = &core;
  core.Track(op);
  for (const ResourceLocation& l : merged) op->children.push_back(LoadAssetRecord(l.primaryKey, l, type));
  auto record = core.MakeRecord(op, false);
  op->Start();
  return record;
}

namespace {
std::optional<ResourceLocation> LocatePrefab(detail::SystemCore& core, const std::string& key, std::string& failure) {
  core.EnsureInitialized();
  auto found = core.catalog.Locate(key, AssetType::Prefab);
  if (found.empty()) {
    failure = "No content location for key \"" + key + "\" of type Prefab";
    return std::nullopt;
  }
  return found.front();
}
}  // namespace

AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> ContentSystem::Instantiate(std::string key,
                                                                                         lv::engine::Transform* parent,
                                                                                         bool worldSpace) {
  std::string failure;
  auto location = LocatePrefab(*core_, key, failure);
  return AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>>(Start(
      *core_, std::make_shared<detail::InstanceOp>(key, std::move(location), failure, parent, worldSpace), false));
}

AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> ContentSystem::Instantiate(
    const ResourceLocation& location, lv::engine::Transform* parent, bool worldSpace) {
  std::optional<ResourceLocation> loc = location;
  std::string failure;
  if (location.resourceType != AssetType::Prefab) {
    failure = "The location " + location.internalId + " holds no prefab";
    loc.reset();
  }
  return AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>>(Start(
      *core_, std::make_shared<detail::InstanceOp>(location.primaryKey, std::move(loc), failure, parent, worldSpace),
      false));
}

AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> ContentSystem::Instantiate(
    std::string key, lv::engine::Vector3 position, lv::engine::Quaternion rotation, lv::engine::Transform* parent) {
  std::string failure;
  auto location = LocatePrefab(*core_, key, failure);
  auto op = std::make_shared<detail::InstanceOp>(key, std::move(location), failure, parent, false);
  op->placement = std::make_pair(position, rotation);
  return AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>>(Start(*core_, op, false));
}

bool ContentSystem::ReleaseInstance(lv::engine::GameObject* instance) {
  if (instance == nullptr) return false;
  auto it = core_->instances.find(instance->GetInstanceID());
  if (it == core_->instances.end()) {
    lv::engine::Debug::LogWarning("ReleaseInstance of an object the content system did not make: " + instance->name());
    return false;
  }
  // The strong reference keeps the operation alive while its handles are given up below.
  auto op = it->second.lock();
  core_->instances.erase(it);
  if (!op) return false;
  // Give up the handles of that instantiation; the last one destroys the instance.
  while (core_->ReleaseOne(*op)) {
  }
  return true;
}

AsyncOperationHandle<SceneInstance> ContentSystem::LoadScene(std::string key, lv::engine::LoadSceneMode mode,
                                                             bool /*activateOnLoad*/, int /*priority*/) {
  detail::SystemCore& core = *core_;
  core.EnsureInitialized();
  std::optional<ResourceLocation> location;
  std::string failure;
  auto found = core.catalog.Locate(key, AssetType::Scene);
  if (found.empty()) {
    failure = "No content location for key \"" + key + "\" of type Scene";
  } else {
    location = std::move(found.front());
  }
  return AsyncOperationHandle<SceneInstance>(
      Start(core, std::make_shared<detail::SceneLoadOp>(key, std::move(location), failure, mode), false));
}

AsyncOperationHandle<std::monostate> ContentSystem::UnloadScene(const AsyncOperationHandle<SceneInstance>& handle) {
  const SceneInstance scene = handle.Result();
  // An invalid handle gives no record, so the unload then has no load handle to release.
  std::shared_ptr<detail::HandleRecord> record = handle.IsValid() ? handle.record_ : nullptr;
  return AsyncOperationHandle<std::monostate>(
      Start(*core_, std::make_shared<detail::SceneUnloadOp>(scene, std::move(record)), false));
}

AsyncOperationHandle<std::monostate> ContentSystem::UnloadScene(SceneInstance scene) {
  // The load that made the scene gives up its handle when the unload ends.
  std::shared_ptr<detail::HandleRecord> loadRecord;
  // With only the scene at hand the load is found by its scene pointer, and its oldest unreleased
  // handle is the one given up.
  if (scene.scene != nullptr) loadRecord = core_->LoadRecordOf(scene.scene);
  return AsyncOperationHandle<std::monostate>(
      Start(*core_, std::make_shared<detail::SceneUnloadOp>(scene, std::move(loadRecord)), false));
}

bool ContentSystem::ReleaseAsset(const std::shared_ptr<const Asset>& asset) {
  if (!asset) return false;
  for (auto& [key, op] : core_->assetOps) {
    if (op->result == asset && op->refCount > 0) {
      // The last release erases this entry from the map and with it possibly the only other
      // reference. The copy keeps the operation alive until ReleaseOne has returned.
      auto keep = op;
      return core_->ReleaseOne(*keep);
    }
  }
  return false;
}

BundleKeep ContentSystem::KeepReleasedBundles() {
  ++core_->keeps;
  return BundleKeep(core_);
}

BundleKeep::BundleKeep(std::weak_ptr<detail::SystemCore> core) : core_(std::move(core)) {}

void BundleKeep::Reset() {
  std::shared_ptr<detail::SystemCore> core = core_.lock();
  // Cleared before the keep is ended, so a repeated Reset does not lower the count twice. If the
  // system has gone there is nothing to end.
  core_.reset();
  if (core) core->EndKeep();
}

std::vector<std::pair<std::string, int>> ContentSystem::BundleReads() const { return core_->bundleReads; }

ContentStats ContentSystem::Stats() const {
  ContentStats s = core_->stats;
  s.bundleDownloads = core_->bundleDownloads.load();
  s.downloadedBytes = core_->downloadedBytes.load();
  s.catalogDownloads = core_->catalogDownloads.load();
  s.liveOperations = core_->LiveOperationCount();
  return s;
}

int ContentSystem::ReferenceCount(std::string_view address) const {
  int n = 0;
  for (const auto& [key, op] : core_->assetOps) {
    // Adds up the entries for the different requested types of one address, and includes handles
    // that were dropped without a release.
    if (key.first == address) n += op->refCount;
  }
  return n;
}

bool ContentSystem::IsBundleLoaded(std::string_view bundle) const {
  const CatalogBundle* b = CurrentCatalog().FindBundle(bundle);
  // Asks about the version the current catalog names. An older version with another hash that is
  // still in memory does not count.
  return b != nullptr && core_->bundles.contains(core_->BundleKey(*b));
}

bool ContentSystem::IsBundleCached(std::string_view bundle) const {
  const CatalogBundle* b = CurrentCatalog().FindBundle(bundle);
  // The first question about a file can read and hash all of it; later ones in the same run only
  // test that it exists.
  return b != nullptr && core_->IsCached(*b);
}

std::filesystem::path ContentSystem::BundleCachePath(std::string_view bundle) const {
  const CatalogBundle* b = CurrentCatalog().FindBundle(bundle);
  return b == nullptr ? std::filesystem::path() : core_->BundlePath(*b);
}

void ContentSystem::InjectFault(ContentOperation operation, std::string message, int times, std::string keyFilter) {
  // Zero uses would otherwise be stored and, since the count is only lowered while positive, never
  // run out.
  if (times == 0) return;
  core_->faults_.push_back({operation, std::move(message), times, std::move(keyFilter)});
}

void ContentSystem::ClearFaults() { core_->faults_.clear(); }

}  // namespace lv::services::content
