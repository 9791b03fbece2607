/*
 * Runs jobs on a fixed set of threads, handing each to a waiting worker or else queueing it. One
 * mutex guards the idle list, the queue, the running count and each worker's job slot. Join lets
 * the queue drain before the threads end, and once none is running Post runs the job on its
 * caller.
 */
#include "services/net/worker_pool.hpp"

#include <utility>

namespace lv::services::net {

WorkerPool::WorkerPool(std::size_t workers) : running_(workers), workers_(workers) {
  threads_.reserve(workers);
  for (Worker& w : workers_) threads_.emplace_back([this, &w] { Serve(w); });
}

WorkerPool::~WorkerPool() { Join(); }

void WorkerPool::Post(Job job) {
  std::unique_lock lock(m_);
  if (!idle_.empty()) {
    Worker& w = *idle_.back();
    idle_.pop_back();
    w.job = std::move(job);
    lock.unlock();
    w.wake.notify_one();
    return;
  }
  // A worker not ended looks at the queue before it waits or ends.
  if (running_ > 0) {
    queue_.push_back(std::move(job));
    return;
  }
  lock.unlock();
  job();
}

void WorkerPool::Join() {
  std::vector<Worker*> idle;
  {
    std::lock_guard lock(m_);
    ending_ = true;
    // Emptied under the lock, so a later Post cannot hand a job to a worker that has already
    // ended.
    idle.swap(idle_);
  }
  for (Worker* w : idle) w->wake.notify_one();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void WorkerPool::Serve(Worker& w) {
  std::unique_lock lock(m_);
  for (;;) {
    Job job;
    if (w.job) {
      job = std::move(w.job);
      w.job = nullptr;
    } else if (!queue_.empty()) {
      job = std::move(queue_.front());
      queue_.pop_front();
    } else if (ending_) {
      --running_;
      return;
    } else {
      idle_.push_back(&w);
      w.wake.wait(lock, [&] { return static_cast<bool>(w.job) || ending_; });
      continue;
    }
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes before the next job is taken
    lock.lock();
  }
}

}  // namespace lv::services::net
