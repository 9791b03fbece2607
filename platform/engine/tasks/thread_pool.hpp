#pragma once
// A fixed-size pool of worker threads for SwitchToThreadPool and RunOnThreadPool. Threads start as
// jobs need them (one when a job finds no waiting worker), up to the pool's size; Stop joins them and
// drops the jobs still queued, unrun.
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lv::engine {

class ThreadPool {
 public:
  // threadCount <= 0: DefaultThreadCount().
  explicit ThreadPool(int threadCount = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The hardware threads less one for the main thread, between 1 and 8.
  static int DefaultThreadCount();
  int ThreadCount() const { return threadCount_; }

  // Queues a job (any thread). False once the pool is stopping: the job is dropped.
  bool Post(std::function<void()> job);
  bool Post(std::coroutine_handle<> resume);
  // Joins the workers (each finishes the job it runs) and drops the queued jobs. Idempotent.
  void Stop();
  bool IsStopped() const;
  // True on one of this pool's worker threads.
  bool IsWorkerThread() const;
  std::size_t QueuedCount() const;

 private:
  struct Job {
    std::coroutine_handle<> resume;
    std::function<void()> fn;
  };
  bool PostJob(Job job);
  void WorkerLoop();

  const int threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // workers waiting for a job
  bool stopping_ = false;
};

}  // namespace lv::engine
