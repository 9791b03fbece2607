// The job framework with one job kind: jobs held and switched, experience added with level-ups
// against the career's job-level rows (several levels in one call, each at the requirement of the
// level held at the call), and the rows that gain no level (a requirement of 0, no row).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/career_master_data_container.hpp"
#include "data/game_database.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "work/base_job_controller.hpp"

namespace Lumaville::test {
namespace {

// The two empty types give the controller template a master record and a job type of its own, so
// the level, xp and name used below come from the base structs.
struct FarmJobMaster : BaseJobMasterData {};
struct FarmJob : BaseJobData {};

// The subclass makes the protected side of the controller visible to the tests: it counts the
// calls of the two hooks and lets a held job be read by its id.
class FarmJobs final : public BaseJobController<FarmJobMaster, FarmJob> {
 public:
  int changed = 0;
  int levelUps = 0;
  // The look-up is const and so can't add a job for an id that isn't held, which operator[] on a
  // map would do.
  const FarmJob& Job(std::uint32_t id) const { return dataDict.at(id); }

 protected:
  void OnChangedJob() override { ++changed; }
  void OnLevelUp() override { ++levelUps; }
};

FarmJob Job(const std::string& jobId, std::int32_t level, std::int64_t xp) {
  FarmJob job;
  job.SetJobId(jobId);
  job.level = level;
  job.xp = xp;
  return job;
}

FarmJobMaster Master(const std::string& name) {
  FarmJobMaster master;
  master.name = name;
  return master;
}

class BaseJobControllerTest : public ::testing::Test {
 protected:
  BaseJobControllerTest() {
    GameDatabase::ResetForTests();
    // car_0001 has tier 1 and is the career the level cases pass to AddXp; car_0099 is left out on
    // purpose to give a career without a row. EXPECT is used because the fatal ASSERT macros can't
    // return out of a constructor.
    EXPECT_TRUE(GameDatabase::Instance().CareerMasterDataContainer().ReadStorageData(
        lv::json::Parse<CareerMasterDataContainer::CareerMap>(R"({"car_0001":{"careerId":"car_0001","tier":1}})")));
    // Tier 1: 100 per level, except level 3 (0, as the top level has); other tiers 7.
    StaminaAndExpResponse levels;
    levels.baseLevels.push_back(LevelData{{1, 0}, 100});
    // The index starts at 0 while careers count tiers from 1, so row 0 holds the 100s that
    // car_0001 reads. The 7s in the other rows expose a wrong row: with them, the 99 experience of
    // the "just short" case would gain levels.
    for (int tier = 0; tier < StaminaAndExpDataContainer::MaxJobLevelTierIndex; ++tier) {
      std::vector<BaseLevelData> row;
      for (int level = 1; level <= StaminaAndExpDataContainer::MaxJobLevelIndex; ++level) {
        const std::uint32_t requirement = tier > 0 ? 7u : level == 3 ? 0u : 100u;
        // The cast is needed because braces refuse to narrow an int to the 8-bit level.
        row.push_back(BaseLevelData{static_cast<std::uint8_t>(level), requirement});
      }
      levels.jobLevels.push_back(std::move(row));
    }
    EXPECT_TRUE(GameDatabase::Instance().StaminaAndExpDataContainer().GetStaminaAndExpData(levels));
  }
  ~BaseJobControllerTest() override { GameDatabase::ResetForTests(); }

  FarmJobs jobs;
};

TEST_F(BaseJobControllerTest, JobsAreHeldAndSwitchedOnlyToAHeldOne) {
  // Id 3 gets a master record but no job, and id 2 below gets a job but no master record, so both
  // halves of a pair are tested on their own.
  jobs.Init(1, Job("job_a", 1, 0), {{1, Master("A")}, {3, Master("C")}});
  EXPECT_EQ(jobs.CurrentJobData(), nullptr) << "Init makes no job current";
  // The id alone decides: a second job on id 1 is refused although its job id differs. The "job_a"
  // read further down shows that the first one stayed.
  EXPECT_THROW(jobs.AddJob(1, Job("job_dup", 1, 0)), std::invalid_argument);
  jobs.AddJob(2, Job("job_b", 1, 0));

  ASSERT_TRUE(jobs.ChangeJob(1));
  EXPECT_EQ(jobs.CurrentId(), 1u);
  EXPECT_EQ(jobs.CurrentJobId(), "job_a");
  ASSERT_NE(jobs.CurrentMasterData(), nullptr);
  EXPECT_EQ(jobs.CurrentMasterData()->name, "A");

  // A refused change must leave no trace: the current id stays 1 and the hook count stays at the
  // one call from the first change.
  EXPECT_FALSE(jobs.ChangeJob(3)) << "a master record alone is no job";
  EXPECT_EQ(jobs.CurrentId(), 1u);
  EXPECT_EQ(jobs.changed, 1);

  ASSERT_TRUE(jobs.ChangeJob(2));
  EXPECT_EQ(jobs.CurrentJobId(), "job_b");
  EXPECT_EQ(jobs.CurrentMasterData()->name, "A") << "a job without master record keeps the previous one";
  EXPECT_EQ(jobs.changed, 2);

  // Job 2 is the current one at this point, and id 9 was never held, so the second call also shows
  // that removing an unknown id does not throw.
  jobs.RemoveJob(2);
  jobs.RemoveJob(9);
  EXPECT_EQ(jobs.CurrentJobData(), nullptr) << "the current job was removed";
  jobs.AddXp("car_0001", 500);  // no current job: nothing
  jobs.SetXp(5);
  // Job 1 is still held, so an xp of 0 shows that neither call fell back to another job once the
  // current one was gone.
  EXPECT_EQ(jobs.Job(1).xp, 0);
  EXPECT_EQ(jobs.levelUps, 0);
}

TEST_F(BaseJobControllerTest, ExperienceRaisesLevelsAtTheRequirementOfTheLevelHeldAtTheCall) {
  struct Case {
    const char* name;
    const char* career;
    std::int32_t level;
    std::int64_t xp;
    std::int64_t amount;
    std::int32_t levelAfter;
    std::int64_t xpAfter;
  };
  // Traced for the first case: 250 at level 1 pays 100 for level 2 and 100 for level 3, which
  // leaves 50. Meeting the requirement is enough, as 40 + 60 = 100 gains a level with 0 left,
  // while 40 + 59 = 99 does not. Without a usable requirement the experience still adds up: 10 +
  // 1000 = 1010 at level 3.
  const Case cases[] = {
      {"two levels in one call", "car_0001", 1, 0, 250, 3, 50},
      {"just short", "car_0001", 1, 40, 59, 1, 99},
      {"exactly one level", "car_0001", 2, 40, 60, 3, 0},
      {"a loss below 0 stops at 0", "car_0001", 1, 30, -80, 1, 0},
      {"a requirement of 0 gains no level", "car_0001", 3, 10, 1000, 3, 1010},
      {"no row for the career", "car_0099", 1, 0, 1000, 1, 1000},
      {"no row for the level", "car_0001", 21, 0, 1000, 21, 1000},
  };
  for (const Case& c : cases) {
    // A new controller per case keeps the hook count and the held job from carrying over.
    FarmJobs controller;
    controller.Init(7, Job("job_x", c.level, c.xp), {});
    ASSERT_TRUE(controller.ChangeJob(7));
    controller.AddXp(c.career, c.amount);
    EXPECT_EQ(controller.Job(7).level, c.levelAfter) << c.name;
    EXPECT_EQ(controller.Job(7).xp, c.xpAfter) << c.name;
    // The hook runs once per level gained and not once per call, so the 250 case expects 2.
    EXPECT_EQ(controller.levelUps, c.levelAfter - c.level) << c.name;
  }
  jobs.Init(1, Job("job_a", 1, 0), {});
  ASSERT_TRUE(jobs.ChangeJob(1));
  // SetXp replaces the value of the current job, whereas AddXp adds to it.
  jobs.SetXp(42);
  EXPECT_EQ(jobs.Job(1).xp, 42);
}

}  // namespace
}  // namespace Lumaville::test
