// The gateway's worker pool: every job given runs once, those beyond the workers once one is free;
// the join runs the jobs still waiting, and what is given after it runs on the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "services/net/worker_pool.hpp"

namespace lv::test {
namespace {

using lv::services::net::WorkerPool;

// Jobs that each wait, once inside, until released.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  int inside = 0;
  bool open = false;

  WorkerPool::Job Held(std::atomic<int>& ran) {
    return [this, &ran] {
      std::unique_lock lock(m);
      ++inside;
      cv.notify_all();
      cv.wait(lock, [&] { return open; });
      ran.fetch_add(1);
    };
  }
  bool WaitInside(int n) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return inside >= n; });
  }
  void Open() {
    {
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
  }
};

TEST(WorkerPoolTest, JobsBeyondTheWorkersWaitForOneAndEachRunsOnce) {
  constexpr int kWorkers = 3;
  constexpr int kJobs = 10;
  WorkerPool pool(kWorkers);
  Gate gate;
  std::atomic<int> ran{0};
  for (int i = 0; i < kJobs; ++i) pool.Post(gate.Held(ran));
  ASSERT_TRUE(gate.WaitInside(kWorkers));
  EXPECT_EQ(ran.load(), 0) << "every worker holds one";
  gate.Open();
  pool.Join();
  EXPECT_EQ(ran.load(), kJobs);
  EXPECT_EQ(gate.inside, kJobs);
}

TEST(WorkerPoolTest, TheJoinRunsTheJobsWaitingAndThoseTheyGive) {
  WorkerPool pool(1);
  Gate gate;
  std::atomic<int> ran{0};
  std::atomic<int> given{0};
  pool.Post(gate.Held(ran));
  ASSERT_TRUE(gate.WaitInside(1));
  // Waiting behind the held one; each gives one more as it runs, during the join.
  for (int i = 0; i < 3; ++i) {
    pool.Post([&] {
      ran.fetch_add(1);
      pool.Post([&] { given.fetch_add(1); });
    });
  }
  std::thread joiner([&] { pool.Join(); });
  gate.Open();
  joiner.join();
  EXPECT_EQ(ran.load(), 4);
  EXPECT_EQ(given.load(), 3);
}

TEST(WorkerPoolTest, AfterTheJoinAJobRunsOnTheCallersThreadBeforePostReturns) {
  WorkerPool pool(2);
  pool.Join();
  pool.Join();  // twice is as once
  std::thread::id where;
  pool.Post([&] { where = std::this_thread::get_id(); });
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(WorkerPoolTest, ManyThreadsGivingJobsAtOnceHaveEachRunOnce) {
  constexpr int kGivers = 8;
  constexpr int kEach = 500;
  std::vector<std::atomic<int>> runs(kGivers * kEach);
  std::mutex m;
  std::set<std::thread::id> workers;
  {
    WorkerPool pool(4);
    std::vector<std::thread> givers;
    for (int g = 0; g < kGivers; ++g) {
      givers.emplace_back([&, g] {
        for (int k = 0; k < kEach; ++k) {
          pool.Post([&, at = g * kEach + k] {
            runs[at].fetch_add(1);
            std::lock_guard lock(m);
            workers.insert(std::this_thread::get_id());
          });
        }
      });
    }
    for (auto& t : givers) t.join();
  }  // the pool's end joins it
  for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i;
  EXPECT_LE(workers.size(), 4u);
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
}

}  // namespace
}  // namespace lv::test
