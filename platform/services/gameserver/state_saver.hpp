#pragma once
// Writes a state file on a thread of its own a short while after it is told of a change, so that
// the changes of a burst of requests cost one write and no request waits for the disk. A flush
// writes what is pending at once, on the caller's thread.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lv::services::gameserver {

class StateSaver {
 public:
  // The file and its text when there is something to write (the state is then taken as saved),
  // else nothing. Called on the saver's thread or a flushing one, never two at once.
  struct Pending {
    std::filesystem::path path;
    std::string text;
  };
  using Snapshot = std::function<std::optional<Pending>()>;
  // Writes a text to its file; what it throws is logged.
  using Writer = std::function<void(const std::filesystem::path&, const std::string&)>;

  StateSaver(std::chrono::milliseconds delay, Snapshot snapshot, Writer writer);
  // Writes what is pending, then stops the thread.
  ~StateSaver();
  StateSaver(const StateSaver&) = delete;
  StateSaver& operator=(const StateSaver&) = delete;

  // A change to write within the delay. Any thread, the state's own lock held or not: it never
  // waits for a write.
  void Schedule();
  // Writes what is pending now; returns once it is written (or its failure logged). The caller
  // must not hold the lock the snapshot takes.
  void Flush();

 private:
  void Run();
  void WriteNow();

  const std::chrono::milliseconds delay_;
  const Snapshot snapshot_;
  const Writer writer_;
  // Held while a snapshot is taken and written: files are written in the order of their snapshots.
  std::mutex writing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool scheduled_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lv::services::gameserver
