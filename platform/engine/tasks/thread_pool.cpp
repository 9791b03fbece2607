/*
 * Runs queued functions and coroutine resumptions on worker threads that are started on demand.
 * Posting and the worker loop share the queue, the idle count and the stop flag under one mutex,
 * and jobs run outside it. Stopping lets running jobs finish, joins the workers and drops what is
 * still queued.
 */
#include "engine/tasks/thread_pool.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {
thread_local const ThreadPool* t_pool = nullptr;
}

ThreadPool::ThreadPool(int threadCount) : threadCount_(threadCount > 0 ? threadCount : DefaultThreadCount()) {}

ThreadPool::~ThreadPool() { Stop(); }

int ThreadPool::DefaultThreadCount() {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  // One hardware thread is left out: 4 give 3 workers and 16 give 8. An unknown count is reported
  // as 0, and -1 is raised to 1.
  return std::clamp(hardware - 1, 1, 8);
}

bool ThreadPool::Post(std::function<void()> job) {
  if (!job) return false;
  return PostJob(Job{{}, std::move(job)});
}

bool ThreadPool::Post(std::coroutine_handle<> resume) {
  if (!resume) return false;
  return PostJob(Job{resume, {}});
}

bool ThreadPool::PostJob(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    // Workers start as the jobs need them: one more when the queue holds more jobs than there are
    // waiting workers to take them, up to the pool's size.
    if (jobs_.size() > idle_ && threads_.size() < static_cast<std::size_t>(threadCount_)) {
      if (threads_.empty()) threads_.reserve(static_cast<std::size_t>(threadCount_));
      threads_.emplace_back([this] { WorkerLoop(); });
    }
  }
  wake_.notify_one();
  return true;
}

void ThreadPool::WorkerLoop() {
  t_pool = this;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      // Checked before the queue, so jobs still waiting at a stop are not started.
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      if (job.resume) {
        job.resume.resume();
      } else {
        job.fn();
      }
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  t_pool = nullptr;
}

void ThreadPool::Stop() {
  std::vector<std::thread> threads;
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taken out under the lock but joined without it, since workers need the mutex to leave their
    // wait. A repeated Stop finds no threads to join.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& t : threads) {
    if (t.joinable()) t.join();
  }
  {
    std::lock_guard lock(mutex_);
    dropped.swap(jobs_);
  }
  // The dropped jobs' captures are destroyed here, outside the lock.
}

bool ThreadPool::IsStopped() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool ThreadPool::IsWorkerThread() const { return t_pool == this; }

std::size_t ThreadPool::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace lv::engine
