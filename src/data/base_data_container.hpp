#pragma once
// The frame of every master-data container: BaseDataContainer (the three operations the game
// database calls) and StorageInitializeData<T> (one request for one storage object: its key, the
// JSON text and version of this load, the conversion into T and the container's receiver).
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/direct_read.hpp"
#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville {

// StorageInitializeData<> (T = void) is the abstract request the database handles;
// StorageInitializeData<T> is a container's request whose record type is T.
template <class T = void>
class StorageInitializeData;
using StorageInitializeDataBase = StorageInitializeData<void>;
using StorageRequestList = std::vector<std::shared_ptr<StorageInitializeDataBase>>;

template <>
class StorageInitializeData<void> {
 public:
  virtual ~StorageInitializeData() = default;
  StorageInitializeData(const StorageInitializeData&) = delete;
  StorageInitializeData& operator=(const StorageInitializeData&) = delete;

  const std::string& collection() const { return collection_; }
  const std::string& key() const { return key_; }
  // The version of the last value taken; absent until the first SetValue.
  const std::optional<std::string>& version() const { return version_; }
  // True when the last SetValue brought a new version.
  bool HasUpdatedValue() const { return hasUpdatedValue_; }

  // A version that differs from the stored one (ordinal; two absent versions are equal) stores the
  // value and the version; the same version empties the value and keeps the version.
  void SetValue(std::string value, std::optional<std::string> version);

  // Hands the converted record to the container's receiver and releases it, whatever the result.
  // Runs on a worker thread: the receiver builds plain data only. Never throws: an error of the
  // receiver counts as false.
  virtual bool InitializeContainer() = 0;
  // Converts the value into the record. Runs on a worker thread; never throws.
  virtual bool ConvertJson() = 0;

 protected:
  StorageInitializeData(std::string collection, std::string key)
      : collection_(std::move(collection)), key_(std::move(key)) {}

  virtual void OnInitializationFailed(const std::string& collection, const std::string& key,
                                      const std::string& errorMessage) = 0;
  virtual void OnInitializationSuccess(const std::string& collection, const std::string& key) = 0;
  virtual void OnConvertJsonFailed(const std::string& collection, const std::string& key,
                                   const std::string& errorMessage) = 0;
  virtual void OnConvertJsonSuccess(const std::string& collection, const std::string& key) = 0;

  // The storage object's JSON text for this load; empty when its version had not changed.
  std::string value;

 private:
  std::string collection_;
  std::string key_;
  std::optional<std::string> version_;
  bool hasUpdatedValue_ = false;
};

// The lines a request writes to the log (and so to the crash reporter's log sink).
namespace StorageInitializeLog {
void ConvertSuccess(const std::string& collection, const std::string& key);
void ConvertFailed(const std::string& collection, const std::string& key, const std::string& errorMessage);
void InitializationSuccess(const std::string& collection, const std::string& key);
void InitializationFailed(const std::string& collection, const std::string& key, const std::string& errorMessage);
}  // namespace StorageInitializeLog

// The conversion of a large map of records spread over the worker threads. A JSON object text is
// cut between its members into runs of about equal size; idle workers read each run as an object
// of its own while the text is still being cut, and the runs are joined in source order. Only
// texts the cut is sure to read as the whole text would are cut; for any other text, and whenever
// a run fails, the whole text is read in one piece, so the result, the error and its message are
// always those of the plain read.
namespace SpreadConversion {

// Texts shorter than this are read in one piece.
inline constexpr std::size_t kMinTextSize = 64 * 1024;
// A run is at least this long: a shorter one costs more in hand-overs than it saves.
inline constexpr std::size_t kMinRunSize = 16 * 1024;

// One run of consecutive members: the text from its first member's key to the end of its last
// member's value, and the number of members.
struct MemberRun {
  std::string_view members;
  std::size_t count = 0;
};

// Cuts `text` into runs (at least `minRunSize` bytes each, the last one possibly shorter), handing
// each to `emit` as soon as it is cut. True when the text is one JSON object (after a byte-order
// mark and white space) whose keys are printable ASCII without escapes and distinct, with no
// comment outside its strings and nothing after it but white space. Anything else, the empty
// object included, gives false, possibly after some runs were handed over. The members themselves
// are not checked: reading a run does that.
bool SplitObjectMembers(std::string_view text, std::size_t minRunSize, const std::function<void(const MemberRun&)>& emit);
// The runs of such a text, or nothing.
std::optional<std::vector<MemberRun>> SplitObjectMembers(std::string_view text, std::size_t minRunSize);

// The run as a JSON object text of its own.
std::string RunText(const MemberRun& run);

// How many runs to cut a text into: enough for every worker of the scheduler's pool and this
// thread to take about two, none shorter than kMinRunSize; 0 or 1 when the text is not worth
// cutting.
std::size_t RunCount(std::size_t textSize);

// Runs handed in by this thread and read by idle workers of the scheduler's pool (by this thread
// alone without one, or while no worker has taken them), then taken back in order.
class RunQueue {
 public:
  // Reads run `index`; false or an exception marks the queue failed. Runs on any of the threads.
  using Reader = std::function<bool(std::size_t index, const MemberRun& run)>;

  // At most `helpers` workers take runs (all the pool's when it has fewer).
  explicit RunQueue(Reader reader, std::size_t helpers = static_cast<std::size_t>(-1));
  // Stop.
  ~RunQueue();
  RunQueue(const RunQueue&) = delete;
  RunQueue& operator=(const RunQueue&) = delete;

  // Adds the next run (index 0, 1, ...).
  void Push(const MemberRun& run);
  // No more runs come.
  void Close();
  // Waits until run `index` has been read, reading waiting runs meanwhile; false once a read has
  // failed, or when the queue was closed without that run.
  bool Wait(std::size_t index);
  // No further run starts; returns once the reads under way have ended. The reader is not called
  // after it.
  void Stop();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

template <class T>
struct MapOf {
  static constexpr bool kSpread = false;
};
template <class V>
struct MapOf<lv::OrderedMap<std::string, V>> {
  static constexpr bool kSpread = true;
  using Map = lv::OrderedMap<std::string, V>;
};
template <class V>
struct MapOf<std::optional<lv::OrderedMap<std::string, V>>> : MapOf<lv::OrderedMap<std::string, V>> {};

// The map read from `text` in runs, or nothing when the text is not cut or a run fails.
template <class Map>
std::optional<Map> Read(std::string_view text) {
  if (text.size() < kMinTextSize) return std::nullopt;
  const std::size_t pieces = RunCount(text.size());
  if (pieces < 2) return std::nullopt;
  const std::size_t minRunSize = text.size() / pieces;
  // The runs are joined in order by whichever thread ends the next one to join, while this thread
  // is still cutting the text.
  struct Join {
    std::mutex mutex;
    std::condition_variable idle;
    // Runs read and not joined yet; every run but the last is at least minRunSize long, so there
    // are never more runs than this.
    std::vector<std::optional<Map>> parts;
    std::size_t next = 0;
    bool joining = false;
    // Entries to make room for, guessed from the first run.
    std::size_t expected = 0;
    Map map;
  };
  Join join;
  join.parts.resize(text.size() / minRunSize + 1);
  std::optional<typename Map::BulkAppend> bulk;
  bulk.emplace(join.map);
  // Declared after what its readers use: it stops them before those go.
  // This thread reads runs too: one helper fewer than the runs keeps every thread busy.
  RunQueue queue([&join, &bulk, text](std::size_t i, const MemberRun& run) {
    if (i >= join.parts.size()) return false;
    Map part = lv::json::ParseDirect<Map>(RunText(run));
    if (part.size() != run.count) return false;
    std::unique_lock lock(join.mutex);
    join.parts[i] = std::move(part);
    if (i == 0) join.expected = text.size() / std::max<std::size_t>(1, run.members.size() / run.count) + run.count;
    if (join.joining) return true;
    join.joining = true;
    while (join.next < join.parts.size() && join.parts[join.next]) {
      const std::size_t index = join.next++;
      const std::size_t reserve = index == 0 ? join.expected : 0;
      {
        Map ready = std::move(*join.parts[index]);
        join.parts[index].reset();
        lock.unlock();
        if (reserve != 0) join.map.Reserve(reserve);
        for (auto& entry : ready) bulk->AppendNew(std::move(entry.first), std::move(entry.second));
      }
      lock.lock();
    }
    join.joining = false;
    join.idle.notify_all();
    return true;
  }, pieces - 1);
  std::size_t runs = 0;
  const bool cut = SplitObjectMembers(text, minRunSize, [&](const MemberRun& run) {
    queue.Push(run);
    ++runs;
  });
  queue.Close();
  if (!cut || runs < 2) return std::nullopt;
  for (std::size_t i = 0; i < runs; ++i) {
    if (!queue.Wait(i)) return std::nullopt;
  }
  {
    std::unique_lock lock(join.mutex);
    join.idle.wait(lock, [&join, runs] { return !join.joining && join.next >= runs; });
  }
  bulk.reset();
  return std::move(join.map);
}

}  // namespace SpreadConversion

// A request whose JSON text is read into T (a described record, a map of them, or a raw
// boost::json::value) and handed to `initialize`.
template <class T>
class StorageInitializeData final : public StorageInitializeDataBase {
 public:
  using Receiver = std::function<bool(T record)>;

  StorageInitializeData(std::string collection, std::string key, Receiver initialization)
      : StorageInitializeDataBase(std::move(collection), std::move(key)), initialize(std::move(initialization)) {}

  bool ConvertJson() override {
    try {
      T record = Read(value);
      processedData = std::move(record);
    } catch (const std::exception& error) {
      OnConvertJsonFailed(collection(), key(), error.what());
      return false;
    } catch (...) {
      OnConvertJsonFailed(collection(), key(), "Unknown exception");
      return false;
    }
    OnConvertJsonSuccess(collection(), key());
    return true;
  }

  bool InitializeContainer() override {
    std::optional<T> record = std::move(processedData);
    processedData.reset();
    if (!record) {
      OnInitializationFailed(collection(), key(), "no converted record to hand over");
      return false;
    }
    if (!initialize) {
      OnInitializationFailed(collection(), key(), "no receiver");
      return false;
    }
    bool ok = false;
    std::string message;
    try {
      ok = initialize(std::move(*record));
    } catch (const std::exception& error) {
      ok = false;
      message = error.what();
    } catch (...) {
      ok = false;
      message = "Unknown exception";
    }
    if (ok) {
      OnInitializationSuccess(collection(), key());
      return true;
    }
    OnInitializationFailed(collection(), key(), message);
    return false;
  }

  // The converted record between ConvertJson and InitializeContainer.
  const std::optional<T>& ProcessedData() const { return processedData; }

 protected:
  void OnInitializationFailed(const std::string& c, const std::string& k, const std::string& errorMessage) override {
    StorageInitializeLog::InitializationFailed(c, k, errorMessage);
  }
  void OnInitializationSuccess(const std::string& c, const std::string& k) override {
    StorageInitializeLog::InitializationSuccess(c, k);
  }
  void OnConvertJsonFailed(const std::string& c, const std::string& k, const std::string& errorMessage) override {
    StorageInitializeLog::ConvertFailed(c, k, errorMessage);
  }
  void OnConvertJsonSuccess(const std::string& c, const std::string& k) override {
    StorageInitializeLog::ConvertSuccess(c, k);
  }

 private:
  // A large map of records is read in runs on the workers; everything else in one piece.
  static T Read(const std::string& text) {
    if constexpr (SpreadConversion::MapOf<T>::kSpread) {
      if (auto map = SpreadConversion::Read<typename SpreadConversion::MapOf<T>::Map>(text)) {
        return T(std::move(*map));
      }
    }
    return lv::json::ParseDirect<T>(text);
  }

  Receiver initialize;
  std::optional<T> processedData;
};

// The base of every container that the game database loads.
class BaseDataContainer {
 public:
  static constexpr std::string_view StaticCollection = StorageDocuments::kStatic;

  virtual ~BaseDataContainer() = default;

  // The container's own initialisation, once per load after every request has been handed over.
  // Main thread. The base yields true.
  virtual lv::engine::Task<bool> InitAsync();
  // Asked when a load finds the database initialised: true keeps the data, false asks for a full
  // load. Main thread. The base yields true.
  virtual lv::engine::Task<bool> ReInitializeAsync();
  // Appends the container's requests, one per key in its own order; nothing else.
  virtual void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) = 0;

 protected:
  // A request of this container for "Static"/key whose record goes to `receiver`.
  template <class T>
  static std::shared_ptr<StorageInitializeDataBase> MakeRequest(std::string key,
                                                                typename StorageInitializeData<T>::Receiver receiver) {
    return std::make_shared<StorageInitializeData<T>>(std::string(StaticCollection), std::move(key),
                                                       std::move(receiver));
  }
};

}  // namespace Lumaville
