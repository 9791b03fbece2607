#include "data/base_data_container.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Lumaville {

using lv::engine::Debug;

void StorageInitializeData<void>::SetValue(std::string newValue, std::optional<std::string> newVersion) {
  hasUpdatedValue_ = newVersion != version_;
  if (hasUpdatedValue_) {
    value = std::move(newValue);
    version_ = std::move(newVersion);
  } else {
    value.clear();
  }
}

namespace StorageInitializeLog {

void ConvertSuccess(const std::string& collection, const std::string& key) {
  Debug::Log("Convert Json storage successful: " + collection + "." + key);
}

void ConvertFailed(const std::string& collection, const std::string& key, const std::string& errorMessage) {
  Debug::LogError("Convert Json storage failed: " + collection + "." + key + " - " + errorMessage);
}

void InitializationSuccess(const std::string& collection, const std::string& key) {
  Debug::Log("Initialize storage successful: " + collection + "." + key);
}

void InitializationFailed(const std::string& collection, const std::string& key, const std::string& errorMessage) {
  Debug::LogError("Initialize storage failed: " + collection + "." + key + " - " + errorMessage);
}

}  // namespace StorageInitializeLog

namespace SpreadConversion {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::size_t SkipWhiteSpace(std::string_view text, std::size_t i) {
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  return i;
}

// The position after the string whose opening quote is at `open`, or npos when it is not closed.
std::size_t SkipString(std::string_view text, std::size_t open) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin + open + 1;
  for (;;) {
    const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
    if (quote == nullptr) return std::string_view::npos;
    const char* q = static_cast<const char*>(quote);
    // The quote ends the string unless an odd number of backslashes escapes it.
    std::size_t slashes = 0;
    while (q - slashes > p && q[-1 - static_cast<std::ptrdiff_t>(slashes)] == '\\') ++slashes;
    if (slashes % 2 == 0) return static_cast<std::size_t>(q - begin) + 1;
    p = q + 1;
  }
}

// The end of the member value that starts at `i`: the first ',' or '}' outside strings and
// brackets. npos at a comment or when the text ends first.
std::size_t SkipValue(std::string_view text, std::size_t i) {
  std::size_t depth = 0;
  while (i < text.size()) {
    const char c = text[i];
    switch (c) {
      case '"':
        i = SkipString(text, i);
        if (i == std::string_view::npos) return i;
        continue;
      case '{':
      case '[':
        ++depth;
        break;
      case '}':
      case ']':
        if (depth == 0) return i;
        --depth;
        break;
      case ',':
        if (depth == 0) return i;
        break;
      case '/':
        return std::string_view::npos;
      default:
        break;
    }
    ++i;
  }
  return std::string_view::npos;
}

// Keys seen so far, to find one given twice: open addressing over their positions.
class KeySet {
 public:
  explicit KeySet(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, 0);
  }
  // False when the key was there already.
  bool Insert(std::string_view key) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = std::hash<std::string_view>{}(key) & mask;; s = (s + 1) & mask) {
      if (slots_[s] == 0) {
        keys_.push_back(key);
        slots_[s] = static_cast<std::uint32_t>(keys_.size());
        return true;
      }
      if (keys_[slots_[s] - 1] == key) return false;
    }
  }

 private:
  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      std::size_t s = std::hash<std::string_view>{}(keys_[k]) & mask;
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = static_cast<std::uint32_t>(k + 1);
    }
  }

  std::vector<std::uint32_t> slots_;
  std::vector<std::string_view> keys_;
};

// A key read as it stands: printable ASCII without escapes. The position after its closing quote,
// or npos.
std::size_t SkipPlainKey(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') return i + 1;
    if (c == '\\' || c < 0x20 || c > 0x7E) return std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

bool SplitObjectMembers(std::string_view text, std::size_t minRunSize, const std::function<void(const MemberRun&)>& emit) {
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  i = SkipWhiteSpace(text, i);
  if (i >= text.size() || text[i] != '{') return false;
  i = SkipWhiteSpace(text, i + 1);
  if (i >= text.size() || text[i] != '"') return false;

  KeySet keys(text.size() / 64);
  std::size_t runBegin = i;
  std::size_t runCount = 0;
  for (;;) {
    // A member: "key" : value
    if (i >= text.size() || text[i] != '"') return false;
    const std::size_t keyEnd = SkipPlainKey(text, i);
    if (keyEnd == npos) return false;
    if (!keys.Insert(text.substr(i + 1, keyEnd - i - 2))) return false;
    i = SkipWhiteSpace(text, keyEnd);
    if (i >= text.size() || text[i] != ':') return false;
    const std::size_t valueEnd = SkipValue(text, i + 1);
    if (valueEnd == npos) return false;
    ++runCount;
    bool last = text[valueEnd] == '}';
    i = valueEnd + 1;
    if (!last) {
      // After a comma: the next member, or the end of the object (a trailing comma).
      i = SkipWhiteSpace(text, i);
      if (i < text.size() && text[i] == '}') {
        last = true;
        ++i;
      }
    }
    if (last || valueEnd - runBegin >= minRunSize) {
      emit(MemberRun{text.substr(runBegin, valueEnd - runBegin), runCount});
      runBegin = i;
      runCount = 0;
    }
    if (last) break;
  }
  return SkipWhiteSpace(text, i) == text.size();
}

std::optional<std::vector<MemberRun>> SplitObjectMembers(std::string_view text, std::size_t minRunSize) {
  std::vector<MemberRun> runs;
  if (!SplitObjectMembers(text, minRunSize, [&runs](const MemberRun& run) { runs.push_back(run); })) {
    return std::nullopt;
  }
  return runs;
}

std::string RunText(const MemberRun& run) {
  std::string text;
  text.reserve(run.members.size() + 2);
  text += '{';
  text += run.members;
  text += '}';
  return text;
}

std::size_t RunCount(std::size_t textSize) {
  lv::engine::Scheduler* scheduler = lv::engine::Scheduler::Current();
  const std::size_t threads = scheduler ? static_cast<std::size_t>(scheduler->Pool().ThreadCount()) : 0;
  return std::min((threads + 1) * 2, textSize / kMinRunSize);
}

// Shared with the helpers on the pool, which may start after the queue has stopped: they then find
// nothing to read and leave.
struct RunQueue::State {
  Reader reader;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<MemberRun> runs;
  std::vector<bool> read;
  std::size_t next = 0;
  std::size_t reading = 0;
  bool closed = false;
  bool stopped = false;
  bool failed = false;

  // Reads the next waiting run (the lock released meanwhile); false when there is none to start.
  bool ReadNext(std::unique_lock<std::mutex>& lock) {
    if (stopped || failed || next >= runs.size()) return false;
    const std::size_t index = next++;
    const MemberRun run = runs[index];
    ++reading;
    lock.unlock();
    bool good = false;
    try {
      good = reader(index, run);
    } catch (...) {
      good = false;
    }
    lock.lock();
    --reading;
    if (good) {
      read[index] = true;
    } else {
      failed = true;
    }
    changed.notify_all();
    return true;
  }

  // A helper: reads runs as they come until the queue is closed and empty, failed or stopped.
  void Help() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (ReadNext(lock)) continue;
      if (stopped || failed || closed) return;
      changed.wait(lock);
    }
  }
};

RunQueue::RunQueue(Reader reader, std::size_t helpers) : state_(std::make_shared<State>()) {
  state_->reader = std::move(reader);
  lv::engine::Scheduler* scheduler = lv::engine::Scheduler::Current();
  if (scheduler == nullptr) return;
  lv::engine::ThreadPool& pool = scheduler->Pool();
  const std::size_t count = std::min(helpers, static_cast<std::size_t>(std::max(pool.ThreadCount(), 0)));
  for (std::size_t h = 0; h < count; ++h) {
    if (!pool.Post([state = state_] { state->Help(); })) break;
  }
}

RunQueue::~RunQueue() { Stop(); }

void RunQueue::Push(const MemberRun& run) {
  {
    std::lock_guard lock(state_->mutex);
    state_->runs.push_back(run);
    state_->read.push_back(false);
  }
  state_->changed.notify_one();
}

void RunQueue::Close() {
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
  }
  state_->changed.notify_all();
}

bool RunQueue::Wait(std::size_t index) {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  for (;;) {
    if (s.failed) return false;
    if (index < s.read.size() && s.read[index]) return true;
    if (s.ReadNext(lock)) continue;
    if (s.stopped || (s.closed && index >= s.runs.size())) return false;
    s.changed.wait(lock);
  }
}

void RunQueue::Stop() {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  s.stopped = true;
  s.changed.notify_all();
  s.changed.wait(lock, [&s] { return s.reading == 0; });
}

}  // namespace SpreadConversion

lv::engine::Task<bool> BaseDataContainer::InitAsync() { co_return true; }

lv::engine::Task<bool> BaseDataContainer::ReInitializeAsync() { co_return true; }

}  // namespace Lumaville
