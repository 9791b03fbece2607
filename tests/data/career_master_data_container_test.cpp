// CareerMasterDataContainer: careers by id, their tiers, the released tiers, and the values it
// refuses.
#include "data/career_master_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

using CareerMasterDataContainerTest = LocalDataFixture;

// Feeds a small map of five careers to a fresh container in each test and checks what lookups
// return afterwards. Records reach the container either by a direct ReadStorageData call or
// through the storage request it registers, and both paths end in the same dictionary by career
// id. The tier lookup, the record lookup and the released list all answer from that dictionary, so
// a refused read must leave it as it was.
constexpr const char* kCareers = R"({
  "car_0001": {"careerId":"car_0001","tier":1,"passiveSkillId":"skl_p1","activeSkillId":"skl_a1",
               "passiveItemIds":["frm00001"],"activeItemIds":[],"condition":""},
  "car_0007": {"careerId":"car_0007","tier":7},
  "car_0003": {"careerId":"car_0003","tier":3},
  "car_0005": {"careerId":"car_0005","tier":5},
  "car_0004": {"careerId":"car_0004","tier":4}
})";

// The text lists tiers 1, 7, 3, 5, 4. With the limit at 4, tiers 7 and 5 drop out and 1, 3, 4
// remain in the order given.
TEST_F(CareerMasterDataContainerTest, ReleasedCareersAreThoseUpToTierFourInStorageOrder) {
  CareerMasterDataContainer container;
  ASSERT_TRUE(container.ReadStorageData(Parse<CareerMasterDataContainer::CareerMap>(kCareers)));
  EXPECT_EQ(CareerMasterDataContainer::MaxTierAvailable.load(), 4);
  std::vector<std::string> ids;
  for (const CareerSkillData* career : container.GetReleasedCareerData()) ids.push_back(career->careerId);
  EXPECT_EQ(ids, (std::vector<std::string>{"car_0001", "car_0003", "car_0004"}));
  // Compares addresses, not contents: the released list points at the container's own records.
  EXPECT_EQ(container.GetReleasedCareerData()[0], container.GetCareerSkillDataByCareerId("car_0001"));
}

TEST_F(CareerMasterDataContainerTest, TierOfACareerAndMinusOneWithoutARecord) {
  CareerMasterDataContainer container;
  ASSERT_TRUE(container.ReadStorageData(Parse<CareerMasterDataContainer::CareerMap>(kCareers)));
  struct Case {
    const char* id;
    std::int32_t tier;
  };
  // Besides an id with no record, the empty id and an id differing only in case give -1, so the
  // lookup is exact.
  for (const Case& c :
       std::vector<Case>{{"car_0001", 1}, {"car_0007", 7}, {"car_0002", -1}, {"", -1}, {"CAR_0001", -1}}) {
    EXPECT_EQ(container.GetCareerTier(c.id), c.tier) << c.id;
  }
  ASSERT_NE(container.GetCareerSkillDataByCareerId("car_0001"), nullptr);
  EXPECT_EQ(container.GetCareerSkillDataByCareerId("car_0001")->passiveItemIds, (std::vector<std::string>{"frm00001"}));
  EXPECT_EQ(container.GetCareerSkillDataByCareerId("car_0002"), nullptr);
}

TEST_F(CareerMasterDataContainerTest, AnEmptyMapIsFalseAndNoMapThrowsBothKeepingTheCareers) {
  CareerMasterDataContainer container;
  ASSERT_TRUE(container.ReadStorageData(Parse<CareerMasterDataContainer::CareerMap>(kCareers)));
  // The return value alone would not show whether the earlier careers were dropped, hence the tier
  // lookup that follows.
  EXPECT_FALSE(container.ReadStorageData(CareerMasterDataContainer::CareerMap{}));
  EXPECT_EQ(container.GetCareerTier("car_0003"), 3);
  EXPECT_THROW(container.ReadStorageData(std::nullopt), std::invalid_argument);
  EXPECT_EQ(container.CareerDataDictByCareerId().size(), 5u);

  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->key(), "CareerPrototypes");
  // The text null converts without error, so the refusal comes one step later, from the receiver,
  // and arrives here as false rather than as an exception.
  requests[0]->SetValue("null", "v1");
  ASSERT_TRUE(requests[0]->ConvertJson());
  EXPECT_FALSE(requests[0]->InitializeContainer());
  EXPECT_EQ(container.CareerDataDictByCareerId().size(), 5u);
}

}  // namespace
}  // namespace Lumaville::test
