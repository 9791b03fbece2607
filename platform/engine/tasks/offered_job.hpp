#pragma once
// A job offered to the worker pool that its caller takes back if no worker has started it: the
// caller goes on with its own part, then Join runs the job on the calling thread when it is still
// waiting in the queue (a worker that comes to it later does nothing), or waits for the worker that
// runs it. A busy or stopped pool never holds the caller up, and a job never runs twice. A job that
// is not joined is withdrawn: it does not run unless a worker has started it, which is waited for.
#include <exception>
#include <functional>
#include <memory>

namespace lv::engine {

class ThreadPool;

class OfferedJob {
 public:
  // Posts `job` to `pool` (no pool: it waits for Join).
  OfferedJob(ThreadPool* pool, std::function<void()> job);
  // Withdraws a job that was not joined (see above; what it threw is dropped).
  ~OfferedJob();
  OfferedJob(const OfferedJob&) = delete;
  OfferedJob& operator=(const OfferedJob&) = delete;

  // Runs the job here unless a worker took it, waits for it to end and rethrows what it threw.
  // Once only.
  void Join();

 private:
  struct Shared;
  void Wait();
  std::shared_ptr<Shared> shared_;
  bool joined_ = false;
};

}  // namespace lv::engine
