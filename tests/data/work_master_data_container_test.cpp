// WorkMasterDataContainer: jobs by id and by career key in storage order, job animations, and the
// values and files it refuses.
#include "data/work_master_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

using WorkMasterDataContainerTest = LocalDataFixture;
using Container = WorkMasterDataContainer;

// Loads a small job map and a small animation list into the container and looks them up again.
// Jobs are handed straight to InitworkDataDict, which fills the lookup by id and the one by career
// together. Animations come through InitAsync from the fixture's assets, so the text has to be set
// before that call. Later cases load bad input over good and check that the earlier tables
// survive.
constexpr const char* kJobs = R"({
  "wrk_b": {"id":"wrk_b","career":"car_0003","coin":10,"stamina":5,"tier":2,"timeSec":300},
  "wrk_a": {"id":"wrk_a","career":"car_0001","coin":20},
  "wrk_c": {"id":"wrk_c","career":3,"coin":30}
})";
constexpr const char* kAnimations = R"([{"workAnimationId":"wrk_a","background":"bg_a","propOrder":2,"careerTier":1},)"
                                    R"({"workAnimationId":"wrk_b","action":"hammer"}])";

// A null list gives no ids, so a career that was not found fails the comparison with a readable
// message instead of crashing.
std::vector<std::string> Ids(const std::vector<const WorkBoardWorkData*>* list) {
  std::vector<std::string> ids;
  if (list) {
    for (const auto* job : *list) ids.push_back(job->id);
  }
  return ids;
}

TEST_F(WorkMasterDataContainerTest, JobsAreListedUnderTheirCareerKeyInStorageOrder) {
  Container container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->key(), "WorkBoards");

  ASSERT_TRUE(container.InitworkDataDict(Parse<Container::WorkMap>(kJobs)));
  // wrk_c gives its career as the bare number 3, which becomes the key car_0003. It therefore
  // joins wrk_b, in the order of the job text.
  EXPECT_EQ(Ids(container.GetWorkBoardWorkDataByCareer("car_0003")), (std::vector<std::string>{"wrk_b", "wrk_c"}));
  EXPECT_EQ(Ids(container.GetWorkBoardWorkDataByCareer("car_0001")), (std::vector<std::string>{"wrk_a"}));
  // A career without jobs gives null, not an empty list.
  EXPECT_EQ(container.GetWorkBoardWorkDataByCareer("car_0002"), nullptr);
  // The number is padded when jobs are loaded, not when they are looked up, so a short key finds
  // nothing.
  EXPECT_EQ(container.GetWorkBoardWorkDataByCareer("car_3"), nullptr);
  ASSERT_NE(container.GetWorkBoardWorkDataById("wrk_b"), nullptr);
  EXPECT_EQ(container.GetWorkBoardWorkDataById("wrk_b")->timeSec, 300);
  // The career list points at the same objects the id lookup returns, so the lists must be rebuilt
  // whenever the jobs are replaced.
  EXPECT_EQ(container.GetWorkBoardWorkDataByCareer("car_0003")->front(), container.GetWorkBoardWorkDataById("wrk_b"));
  EXPECT_EQ(container.GetWorkBoardWorkDataById("wrk_z"), nullptr);
}

TEST_F(WorkMasterDataContainerTest, AnEmptyJobMapReadsAndNoMapThrowsKeepingTheJobs) {
  Container container;
  ASSERT_TRUE(container.InitworkDataDict(Parse<Container::WorkMap>(kJobs)));
  EXPECT_THROW(container.InitworkDataDict(std::nullopt), std::invalid_argument);
  EXPECT_NE(container.GetWorkBoardWorkDataById("wrk_a"), nullptr);
  EXPECT_EQ(Ids(container.GetWorkBoardWorkDataByCareer("car_0001")), (std::vector<std::string>{"wrk_a"}));

  // An empty map is valid input, unlike no map: it succeeds and clears both lookups.
  ASSERT_TRUE(container.InitworkDataDict(Container::WorkMap{}));
  EXPECT_EQ(container.GetWorkBoardWorkDataById("wrk_a"), nullptr);
  EXPECT_EQ(container.GetWorkBoardWorkDataByCareer("car_0001"), nullptr);
}

TEST_F(WorkMasterDataContainerTest, AnimationsAreFoundByJobIdAndBadFilesKeepThem) {
  assets_->SetData(Container::WorkAnimationDataPath, kAnimations);
  Container container;
  ASSERT_TRUE(Run(container.InitAsync()));
  ASSERT_NE(container.GetWorkAnimationData("wrk_a"), nullptr);
  EXPECT_EQ(container.GetWorkAnimationData("wrk_a")->propOrder, 2);
  EXPECT_EQ(container.GetWorkAnimationData("wrk_b")->action, "hammer");
  // No jobs were loaded into this container, so animations are found without them.
  EXPECT_EQ(container.GetWorkAnimationData("wrk_c"), nullptr);

  struct Case {
    const char* name;
    const char* text;  // none: missing
    bool throws;
  };
  // The rows share one container, so the two good animations must outlast every failure in turn.
  // Unreadable text returns false, while JSON that parses but breaks a rule throws.
  const std::vector<Case> cases = {{"missing", nullptr, false},
                                   {"not JSON", "[", false},
                                   {"id twice", R"([{"workAnimationId":"x"},{"workAnimationId":"x"}])", true},
                                   {"empty entry", R"([{"workAnimationId":"x"},null])", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) {
      assets_->SetData(Container::WorkAnimationDataPath, c.text);
    } else {
      // The previous text would otherwise still be served, so a missing file needs an explicit
      // removal.
      assets_->Remove(Container::WorkAnimationDataPath);
    }
    // The task is completed first and its result taken separately, so that the exception surfaces
    // inside EXPECT_THROW.
    auto task = container.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    if (c.throws) {
      EXPECT_THROW(task.GetResult(), std::invalid_argument);
    } else {
      EXPECT_FALSE(task.GetResult());
    }
    EXPECT_EQ(container.AnimationDictByWorkUid().size(), 2u);
    // Both throwing files begin with a valid entry "x". Its absence shows that nothing from a
    // partly accepted file is kept.
    EXPECT_EQ(container.GetWorkAnimationData("x"), nullptr);
  }
}

}  // namespace
}  // namespace Lumaville::test
