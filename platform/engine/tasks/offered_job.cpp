/*
 * Lets a pool worker and the calling thread compete for one job: an atomic flag decides who runs
 * it, and a condition variable announces its end. The state is shared, so a queue entry that
 * outlives the OfferedJob still finds it.
 */
#include "engine/tasks/offered_job.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/tasks/thread_pool.hpp"

namespace lv::engine {

struct OfferedJob::Shared {
  std::function<void()> job;
  std::atomic<bool> taken{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr error;

  // Whoever takes the job first runs it; false when it was taken before.
  bool Take() { return !taken.exchange(true, std::memory_order_acq_rel); }
  void RunIfFree() {
    if (!Take()) return;
    std::exception_ptr thrown;
    try {
      job();
    } catch (...) {
      thrown = std::current_exception();
    }
    // Destroys the job's captures before done is set, so they are gone when Join returns.
    std::function<void()>().swap(job);
    {
      std::lock_guard lock(mutex);
      error = thrown;
      done = true;
    }
    ended.notify_all();
  }
};

OfferedJob::OfferedJob(ThreadPool* pool, std::function<void()> job) : shared_(std::make_shared<Shared>()) {
  shared_->job = std::move(job);
  if (pool != nullptr) (void)pool->Post([shared = shared_] { shared->RunIfFree(); });
}

OfferedJob::~OfferedJob() {
  // Winning the flag withdraws the job; losing it means a worker has started, so wait.
  if (joined_ || shared_->Take()) return;
  Wait();
}

void OfferedJob::Join() {
  joined_ = true;
  shared_->RunIfFree();
  Wait();
  if (shared_->error) std::rethrow_exception(shared_->error);
}

void OfferedJob::Wait() {
  std::unique_lock lock(shared_->mutex);
  shared_->ended.wait(lock, [this] { return shared_->done; });
}

}  // namespace lv::engine
