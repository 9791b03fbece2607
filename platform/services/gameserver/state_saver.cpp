/*
 * Merges bursts of changes into single writes. Schedule sets a flag under mutex_, and the worker
 * in Run waits out the delay before calling WriteNow, while Flush and the destructor call it on
 * their own thread. Writes hold writing_ and not mutex_, so Schedule never waits for one.
 */
#include "services/gameserver/state_saver.hpp"

#include <exception>
#include <utility>

#include "engine/debug.hpp"

namespace lv::services::gameserver {

StateSaver::StateSaver(std::chrono::milliseconds delay, Snapshot snapshot, Writer writer)
    : delay_(delay), snapshot_(std::move(snapshot)), writer_(std::move(writer)), thread_([this] { Run(); }) {}

StateSaver::~StateSaver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Run returns on stopping_ without writing, so a change still waiting out its delay is picked up
  // here.
  WriteNow();
}

void StateSaver::Schedule() {
  {
    std::lock_guard lock(mutex_);
    if (scheduled_) return;
    scheduled_ = true;
  }
  wake_.notify_all();
}

void StateSaver::Flush() {
  {
    std::lock_guard lock(mutex_);
    scheduled_ = false;
  }
  wake_.notify_all();
  WriteNow();
}

void StateSaver::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return scheduled_ || stopping_; });
    if (stopping_) return;
    // The changes that follow within the delay join this write; a flush meanwhile takes them all.
    wake_.wait_for(lock, delay_, [this] { return stopping_ || !scheduled_; });
    if (stopping_) return;
    if (!scheduled_) continue;
    // Cleared before the snapshot, so a change arriving during the write schedules another.
    scheduled_ = false;
    lock.unlock();
    WriteNow();
    lock.lock();
  }
}

void StateSaver::WriteNow() {
  std::lock_guard writing(writing_);
  try {
    std::optional<Pending> pending = snapshot_();
    if (pending) writer_(pending->path, pending->text);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("LocalServer auto-save failed: ") + e.what());
  }
}

}  // namespace lv::services::gameserver
