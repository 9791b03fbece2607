/*
 * Adds a debug-log listener on construction and removes it on destruction; in between, the
 * listener appends each line with its type to a list. The listener, the readers and Clear share
 * one mutex, so a line can be logged on one thread while another reads.
 */
#pragma once
// Records every debug-log line written while it is alive.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.hpp"

namespace lv::test {

class LogCapture {
 public:
  struct Line {
    engine::LogType type;
    std::string text;
  };

  LogCapture() {
    id_ = engine::Debug::AddListener([this](engine::LogType t, const std::string& s) {
      std::lock_guard lock(mutex_);
      lines_.push_back({t, s});
    });
  }
  ~LogCapture() { engine::Debug::RemoveListener(id_); }
  // The listener holds this object's address, and the destructor removes it by id, so a copy would
  // share both.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Number of lines whose text contains the fragment (of any type).
  int Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1, and an empty
    // fragment matches every line.
    for (auto& l : lines_) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
  int CountOf(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.type == type ? 1 : 0;
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  std::uint64_t id_ = 0;
};

}  // namespace lv::test
