#pragma once
// WorkerPool: threads that run the jobs given to them, for the world's gateway (its requests'
// work). A job goes to the worker that went idle last, woken alone: the fewer workers a light load
// passes through, the warmer their caches and cores stay (a pool whose idle threads share one
// condition, woken in turn, sends each job to the coldest of them). A job that finds no worker idle
// waits in the queue for the first to finish. A worker is woken only when it waits, once for each
// job it is given, and outside the pool's lock.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lv::services::net {

class WorkerPool {
 public:
  using Job = std::function<void()>;

  explicit WorkerPool(std::size_t workers);
  ~WorkerPool();  // Join()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on a worker; once every worker ended (Join), on the calling thread, before it
  // returns.
  void Post(Job job);
  // Runs every job given (those waiting too, and those given meanwhile while a worker is left),
  // then ends the workers. Safe to call twice; not from a worker.
  void Join();

 private:
  struct Worker {
    std::condition_variable wake;
    Job job;  // guarded by m_: given while the worker waited
  };
  void Serve(Worker& w);

  std::mutex m_;
  std::deque<Job> queue_;
  std::vector<Worker*> idle_;  // the last to go idle at the back
  std::size_t running_;        // workers not ended
  bool ending_ = false;
  std::deque<Worker> workers_;  // their places stay put
  std::vector<std::thread> threads_;
};

}  // namespace lv::services::net
