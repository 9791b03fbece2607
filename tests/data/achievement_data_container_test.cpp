// AchievementDataContainer: prototypes sorted by category key text into three arrays, the storage
// value's required lists, and the tag extras of the two local files.
#include "data/achievement_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

using AchievementDataContainerTest = LocalDataFixture;

// Reduces a prototype list to its ids in list order, so that one vector comparison checks which
// entries are present, how often, and in what sequence.
std::vector<std::string> Ids(const std::vector<AchievementPrototypeData>& list) {
  std::vector<std::string> ids;
  for (const auto& entry : list) ids.push_back(entry.id);
  return ids;
}

// Builds a prototype with just the two fields the sorting tests look at; the rest keep their
// defaults. Both texts are taken by value and moved in.
AchievementPrototypeData Entry(std::string id, std::string categoryId) {
  AchievementPrototypeData data;
  data.id = std::move(id);
  data.categoryId = std::move(categoryId);
  return data;
}

// The match is on the whole text. A capital letter, a trailing space or an empty text gives 0, the
// number that stands for no known type, and not an error.
TEST(AchievementTypeTest, KeyTextsGiveTheirNumbersExactly) {
  struct Case {
    const char* text;
    std::uint32_t value;
  };
  const std::vector<Case> cases = {{"growth", 1},
                                   {"marry_etc", 6},
                                   {"club_monthly", 11},
                                   {"event_chefofparadise_2505_sectionevent00054", 14},
                                   {"event_minigame", 19},
                                   {"event_fightpirate_250604", 21},
                                   {"event_detective_2505_sectionevent00044", 22},
                                   {"event_wonderland_2503", 23},
                                   {"Daily", 0},
                                   {"daily ", 0},
                                   {"", 0}};
  // EXPECT lets the loop go on after a mismatch, so the streamed text is what tells which row
  // failed.
  for (const auto& c : cases) {
    EXPECT_EQ(AchievementType::GetValueByString(c.text), c.value) << c.text;
  }
  // Total equals the highest number in the table above, that of event_wonderland_2503, and is not
  // one past it. A type numbered higher has to move this value too.
  EXPECT_EQ(AchievementType::Total, 23u);
}

TEST(AchievementCategoryTest, EachCategoryHoldsItsTypesAndMinigameNone) {
  // Vector equality compares element by element, so the order Growth, Etc, Daily, Weekly, Monthly
  // is fixed here as well as the membership.
  EXPECT_EQ(AchievementCategory::DefineByType(AchievementCategory::Player),
            (std::vector<AchievementType>{AchievementType::Growth, AchievementType::Etc, AchievementType::Daily,
                                          AchievementType::Weekly, AchievementType::Monthly}));
  EXPECT_EQ(AchievementCategory::DefineByType(AchievementCategory::Marry),
            (std::vector<AchievementType>{AchievementType::MarryEtc}));
  EXPECT_EQ(AchievementCategory::DefineByType(AchievementCategory::Subscribe291024),
            (std::vector<AchievementType>{AchievementType::Subscribe291024}));
  // A number that holds no types answers with an empty list and does not throw; 15 further down
  // behaves the same way.
  EXPECT_TRUE(AchievementCategory::DefineByType(AchievementCategory{0}).empty());
  EXPECT_EQ(AchievementCategory::DefineByType(AchievementCategory::EventDetective2505),
            (std::vector<AchievementType>{AchievementType::EventDetective2505}));
  EXPECT_EQ(AchievementCategory::DefineByType(AchievementCategory::EventWonderland2503),
            (std::vector<AchievementType>{AchievementType::EventWonderland2503}));
  // The opposite direction of the check above: the type leads back to the category that lists it,
  // so the two mappings must be changed together.
  EXPECT_EQ(AchievementCategory::GetCategory(AchievementType::EventWonderland2503),
            AchievementCategory::EventWonderland2503);
  EXPECT_TRUE(AchievementCategory::DefineByType(AchievementCategory{15}).empty());
  // Categories count from 1 and Total itself is a valid number, hence the inclusive bound. Because
  // the minigame type turns up in none of them, entries with that key reach no array in the
  // sorting test below.
  for (std::uint32_t c = 1; c <= AchievementCategory::Total; ++c) {
    for (AchievementType t : AchievementCategory::DefineByType(AchievementCategory{c})) {
      EXPECT_NE(t, AchievementType::ServerEventMinigame);
    }
  }
}

TEST_F(AchievementDataContainerTest, AsksForAchievementsOnly) {
  AchievementDataContainer container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  // The assertion has to be fatal: the next lines index requests[0], which would be out of bounds
  // on an empty list.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->collection(), "Static");
  EXPECT_EQ(requests[0]->key(), "Achievements");
}

// The personal list feeds two arrays, common and event, and the server list feeds the third. An
// entry must be in the right list and also carry a key of a category that belongs to that array;
// otherwise it is left out without an error.
TEST_F(AchievementDataContainerTest, EntriesLandInTheArrayOfTheirCategoryInSourceOrder) {
  AchievementStorageData data;
  // Three entries are meant to disappear: p3 has a server event's key but sits in the personal
  // list, p5 has a capital letter and so no type, and p6 has the minigame key that belongs to no
  // category.
  data.RawAchievementMasterDatas = std::vector<AchievementPrototypeData>{Entry("p1", "club_daily"),
                                                                         Entry("p2", "event_refill0107"),
                                                                         Entry("p3", "event_goldenpie_2506"),
                                                                         Entry("p4", "growth"),
                                                                         Entry("p5", "Daily"),
                                                                         Entry("p6", "event_minigame"),
                                                                         Entry("p7", "marry_etc"),
                                                                         Entry("p8", "event_subscribe291024_daily"),
                                                                         Entry("p9", "weekly")};
  // s1 has a personal key in the server list and s4 the minigame key, so both are dropped. s3
  // shares its key with p3, and here the key is kept because the list fits.
  data.RawServerAchievementMasterDatas =
      std::vector<AchievementPrototypeData>{Entry("s1", "daily"), Entry("s2", "event_fightpirate_250604"),
                                            Entry("s3", "event_goldenpie_2506"), Entry("s4", "event_minigame")};
  AchievementDataContainer container;
  ASSERT_TRUE(container.ReadStorageData(data));
  // p4 and p9 both belong to the Player category, yet p7 from Marry stays between them. The order
  // is that of the source, not one grouped by category.
  EXPECT_EQ(Ids(container.GetCommonPersonalRawAchievements()), (std::vector<std::string>{"p1", "p4", "p7", "p9"}));
  EXPECT_EQ(Ids(container.GetEventPersonalRawAchievements()), (std::vector<std::string>{"p2", "p8"}));
  EXPECT_EQ(Ids(container.GetServerRawAchievements()), (std::vector<std::string>{"s2", "s3"}));
}

// The pool is both input and output: matching entries move into the result and the others stay
// behind in their old order. A second selection on the same pool therefore cannot return an entry
// that was already taken.
TEST_F(AchievementDataContainerTest, GetMasterdataByTypeTakesTheSelectionOutOfThePool) {
  std::vector<AchievementPrototypeData> pool = {Entry("a", "growth"), Entry("b", "club_etc"), Entry("c", "etc"),
                                                Entry("d", "nothing")};
  // Player covers growth and etc, so a and c leave the pool. b belongs to a club category and d
  // has an unknown key, so both remain.
  auto taken = AchievementDataContainer::GetMasterdataByType(pool, {AchievementCategory::Player});
  EXPECT_EQ(Ids(taken), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Ids(pool), (std::vector<std::string>{"b", "d"}));
  // A category without types selects nothing, and the pool keeps its two entries.
  EXPECT_TRUE(AchievementDataContainer::GetMasterdataByType(pool, {AchievementCategory{40}}).empty());
  EXPECT_EQ(pool.size(), 2u);
}

// Both lists are checked before the arrays are replaced, so a refused value leaves the earlier
// result in use.
TEST_F(AchievementDataContainerTest, AValueWithoutEitherListFailsAndKeepsTheArrays) {
  AchievementDataContainer container;
  // An empty list is accepted; only an absent one is refused. This load also supplies the entry
  // "a" that has to survive the failures below.
  ASSERT_TRUE(container.ReadStorageData(
      Parse<AchievementStorageData>(R"({"achievements":[{"id":"a","categoryId":"growth"}],"serverAchievements":[]})")));
  const std::vector<const char*> bad = {R"({"serverAchievements":[]})", R"({"achievements":[]})", "{}"};
  for (const char* text : bad) {
    EXPECT_THROW(container.ReadStorageData(Parse<AchievementStorageData>(text)), std::invalid_argument) << text;
    EXPECT_EQ(Ids(container.GetCommonPersonalRawAchievements()), (std::vector<std::string>{"a"}));
  }
  // No value at all is treated like a value without its lists.
  EXPECT_THROW(container.ReadStorageData(std::nullopt), std::invalid_argument);
}

// JSON null is valid text, so the conversion succeeds and the failure shows only at the container
// step. There it comes back as false; an exception leaving the call would fail the test.
TEST_F(AchievementDataContainerTest, ARequestWithANullValueFailsWithoutACrash) {
  AchievementDataContainer container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  requests[0]->SetValue("null", "v1");
  ASSERT_TRUE(requests[0]->ConvertJson());
  EXPECT_FALSE(requests[0]->InitializeContainer());
}

// a1 is listed twice, first with Event and then with None, to show which entry counts. a3 gives
// its tag as the number 1 where the others use names.
constexpr const char* kDetails = R"([{"achievementId":"a1","tag":"Event"},{"achievementId":"a2","tag":"Total"},)"
                                 R"({"achievementId":"a1","tag":"None"},{"achievementId":"a3","tag":1}])";
// Event is the only tag with a record, which leaves a2's tag Total without one.
constexpr const char* kExtras =
    R"({"Event":{"tag":"Event","localizeKey":"tag_event","startAt":"2025-06-01T00:00:00+07:00",)"
    R"("endAt":"2025-06-30T23:59:59+07:00","outOfRangeDisplayOption":1,"tagColor":"ff0000"}})";

// The lookup by id takes two steps: the id finds its first detail entry, and that entry's tag
// finds the extra record. A miss at either step gives a null pointer.
TEST_F(AchievementDataContainerTest, ExtrasAreFoundByTheFirstDetailEntryAndByTag) {
  assets_->SetData(AchievementDataContainer::ExtraDetailDataPath, kDetails);
  assets_->SetData(AchievementDataContainer::ExtraDataPath, kExtras);
  AchievementDataContainer container;
  ASSERT_TRUE(Run(container.InitAsync()));

  const AchievementExtra* byId = container.TryGetExtraData("a1");
  // Fatal, because the pointer is dereferenced right after. Were a1's second entry used, its tag
  // None would have no record and this would be null.
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->localizeKey, "tag_event");
  EXPECT_EQ(byId->outOfRangeDisplayOption, AchievementDisplayOption::HideOnlyTag);
  // The offset written in the text is kept; the time is not converted to UTC.
  EXPECT_EQ(byId->startAt.Offset().TotalHours(), 7);
  // The comparison is of pointers: achievements with the same tag share one record. It also shows
  // that the number 1 was read as Event.
  EXPECT_EQ(container.TryGetExtraData("a3"), byId);
  // a2's tag has no extra record; a4 has no detail entry; "A1" differs in case.
  EXPECT_EQ(container.TryGetExtraData("a2"), nullptr);
  EXPECT_EQ(container.TryGetExtraData("a4"), nullptr);
  EXPECT_EQ(container.TryGetExtraData("A1"), nullptr);
  EXPECT_EQ(container.TryGetExtraData(AchievementTag::Event), byId);
  EXPECT_EQ(container.TryGetExtraData(AchievementTag::None), nullptr);
}

// New extras take effect only when both files have loaded and parsed. In each round one file is
// missing or broken, and the data of the first good load must still answer.
TEST_F(AchievementDataContainerTest, AMissingExtraFileFailsAfterBothLoadsAndKeepsThePreviousExtras) {
  assets_->SetData(AchievementDataContainer::ExtraDetailDataPath, kDetails);
  assets_->SetData(AchievementDataContainer::ExtraDataPath, kExtras);
  AchievementDataContainer container;
  ASSERT_TRUE(Run(container.InitAsync()));

  struct Case {
    const char* name;
    bool details;
    const char* extras;
  };
  // A false details flag or a null extras pointer means that the file is removed; otherwise the
  // file is written anew for the round.
  const std::vector<Case> cases = {
      {"no detail file", false, kExtras}, {"no extra file", true, nullptr}, {"extra file not JSON", true, "{"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters keep running from round to round, so they are read just before the load and
    // compared by difference.
    const int detailLoads = assets_->Loads(AchievementDataContainer::ExtraDetailDataPath);
    const int extraLoads = assets_->Loads(AchievementDataContainer::ExtraDataPath);
    if (c.details) {
      // The id z marks a partial update. Its tag 1 is Event, which still has a record from the
      // first load, so z would be found if the new details were kept without the extras.
      assets_->SetData(AchievementDataContainer::ExtraDetailDataPath, R"([{"achievementId":"z","tag":1}])");
    } else {
      assets_->Remove(AchievementDataContainer::ExtraDetailDataPath);
    }
    if (c.extras) {
      assets_->SetData(AchievementDataContainer::ExtraDataPath, c.extras);
    } else {
      assets_->Remove(AchievementDataContainer::ExtraDataPath);
    }
    EXPECT_FALSE(Run(container.InitAsync()));
    // Each path is requested exactly once per round, even when the other one is missing: the first
    // failure does not cut the second load short.
    EXPECT_EQ(assets_->Loads(AchievementDataContainer::ExtraDetailDataPath), detailLoads + 1);
    EXPECT_EQ(assets_->Loads(AchievementDataContainer::ExtraDataPath), extraLoads + 1);
    EXPECT_NE(container.TryGetExtraData("a1"), nullptr);
    EXPECT_EQ(container.TryGetExtraData("z"), nullptr);
  }
}

}  // namespace
}  // namespace Lumaville::test
