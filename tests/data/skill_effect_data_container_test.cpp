// SkillEffectDataContainer: skills joined with their local extra data and filed by system,
// consumables, effects, the soak table in file order, and the files and values it refuses.
#include "data/skill_effect_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

using Container = SkillEffectDataContainer;

// The system is given as a number, as a name, or not at all, so the conversion has to take all
// three. skl_vip carries a result of its own to show that the local file overrides it, and
// skl_plain has no local entry.
constexpr const char* kSkills = R"({
  "skl_onsen": {"skillId":"skl_onsen","effectId":"eff_a","value":1.5,"valueType":"Point","duration":600,"system":0},
  "skl_vip":   {"skillId":"skl_vip","effectId":"eff_b","system":"Vip","result":"from storage"},
  "skl_food":  {"skillId":"skl_food","effectId":"eff_a","system":"NonSpecific"},
  "skl_job":   {"skillId":"skl_job","effectId":"eff_b"},
  "skl_plain": {"skillId":"skl_plain","effectId":"eff_a","system":"Vip"}
})";

// skl_vip is sent as Vip but listed as Onsen here; skl_ghost is not a skill storage sent.
constexpr const char* kExtras = R"([
  {"skillId":"skl_onsen","system":"Onsen","result":"onsen_result"},
  {"skillId":"skl_vip","system":"Onsen","result":"vip_moved"},
  {"skillId":"skl_food","system":"Food","result":"food_result"},
  {"skillId":"skl_job","system":3,"result":"job_result"},
  {"skillId":"skl_ghost","system":"Vip","result":"ghost"},
  {"skillId":"","system":"Vip"}
])";
// The null entry and the one with an empty id are skipped, leaving eff_a and eff_b. Their values
// differ in shape, one an object and one a plain number.
constexpr const char* kEffects =
    R"([{"id":"eff_a","category":"buff","action":"add","value":{"amount":5}},null,{"id":""},{"id":"eff_b","value":3}])";
// The durations are deliberately out of numeric order, so a map sorted by key would give 300 first
// and fail the order check.
constexpr const char* kSoaks =
    R"([{"skillId":"skl_onsen","soakDuration":600},{"skillId":"skl_onsen","soakDuration":300},)"
    R"({"skillId":"skl_onsen","soakDuration":900}])";
// fod00002 comes first although it sorts last. That makes the first stack in the document differ
// from the first by id.
constexpr const char* kConsumes = R"({
  "fod00002": {"skillId":"skl_food","stackId":"stack_first","consumeId":"fod00002"},
  "fod00001": {"skillId":"skl_food","stackId":"stack_second","consumeId":"fod00001"}
})";

class SkillEffectDataContainerTest : public LocalDataFixture {
 protected:
  // InitAsync reads these three files, so they are set before any test can start it.
  SkillEffectDataContainerTest() {
    assets_->SetData(Container::SkillDataPath, kExtras);
    assets_->SetData(Container::EffectDataPath, kEffects);
    assets_->SetData(Container::OnsenSoakDataPath, kSoaks);
  }
  // Stands for the storage step, which must come before InitAsync: the local entries are joined to
  // skills that are already there. It returns void because the ASSERT macros need that, and a
  // failure here leaves only this helper, not the calling test.
  void Read(Container& container) {
    ASSERT_TRUE(container.ReadSkillStorageData(Parse<Container::SkillRecords>(kSkills)));
    ASSERT_TRUE(container.ReadConsumeStorageData(Parse<Container::ConsumeMap>(kConsumes)));
  }
  // Lists keys in the map's own iteration order, so comparing the result checks order as well as
  // content.
  static std::vector<std::string> Keys(const Container::SkillMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
  }
};

// The list of requests is available before any data has been read, and its order is part of what
// is checked.
TEST_F(SkillEffectDataContainerTest, AsksForSkillsThenConsumes) {
  Container container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]->key(), "Skills");
  EXPECT_EQ(requests[1]->key(), "Consumes");
}

TEST_F(SkillEffectDataContainerTest, ExtraDataDecidesSystemAndResultAndTheSystemMaps) {
  Container container;
  Read(container);
  ASSERT_TRUE(Run(container.InitAsync()));

  struct Case {
    const char* skillId;
    eTargetSystem system;
    const char* result;
  };
  // A local entry replaces both system and result: skl_vip turns from Vip into Onsen and loses
  // "from storage". The number 3 is read as CareerSkill. Without an entry, skl_plain keeps the Vip
  // that storage sent and has an empty result.
  const std::vector<Case> cases = {{"skl_onsen", eTargetSystem::Onsen, "onsen_result"},
                                   {"skl_vip", eTargetSystem::Onsen, "vip_moved"},
                                   {"skl_food", eTargetSystem::Food, "food_result"},
                                   {"skl_job", eTargetSystem::CareerSkill, "job_result"},
                                   {"skl_plain", eTargetSystem::Vip, ""}};
  for (const auto& c : cases) {
    const SkillMasterData* skill = container.GetSkillData(c.skillId);
    ASSERT_NE(skill, nullptr) << c.skillId;
    EXPECT_EQ(skill->system, c.system) << c.skillId;
    EXPECT_EQ(skill->result, c.result) << c.skillId;
  }
  EXPECT_EQ(Keys(container.OnsenSkillDict()), (std::vector<std::string>{"skl_onsen", "skl_vip"}));
  // skl_plain says Vip in storage but has no extra entry: it lands in no system map.
  EXPECT_TRUE(container.VipSkillDict().empty());
  EXPECT_EQ(Keys(container.CareerDataDict()), (std::vector<std::string>{"skl_job"}));
  // A local entry whose skill storage did not send is passed over; it does not create a skill.
  EXPECT_EQ(container.GetSkillData("skl_ghost"), nullptr);
  // The system maps share the records of AllSkillDict.
  EXPECT_EQ(container.OnsenSkillDict().Find(std::string("skl_vip"))->get(), container.GetSkillData("skl_vip"));
  // Fields that the local file does not carry, such as value and valueType, survive the join
  // unchanged.
  EXPECT_FLOAT_EQ(container.GetSkillData("skl_onsen")->value, 1.5f);
  EXPECT_EQ(container.GetSkillData("skl_onsen")->valueType, eValueFormat::Point);
}

TEST_F(SkillEffectDataContainerTest, EffectsByIdAndSoaksInFileOrder) {
  Container container;
  Read(container);
  ASSERT_TRUE(Run(container.InitAsync()));
  ASSERT_NE(container.GetEffectData("eff_a"), nullptr);
  // The value is kept as JSON, so the reader must know its shape for each effect: a member lookup
  // fits eff_a, a plain number fits eff_b.
  EXPECT_EQ(container.GetEffectData("eff_a")->value.at("amount").as_int64(), 5);
  EXPECT_EQ(container.GetEffectData("eff_a")->category, eEffectCategory::Buff);
  EXPECT_EQ(container.GetEffectData("eff_b")->value.as_int64(), 3);
  EXPECT_EQ(container.AllEffectDict().size(), 2u);
  // The entry with an empty id was not stored under an empty key.
  EXPECT_EQ(container.GetEffectData(""), nullptr);

  std::vector<std::int32_t> durations;
  for (const auto& [duration, soak] : container.OnsenSoakTimeDict()) durations.push_back(duration);
  EXPECT_EQ(durations, (std::vector<std::int32_t>{600, 300, 900}));
}

// InitAsync is not run here: consumables depend only on the storage document, not on the local
// files. Before that document arrives the lookups answer null and an empty string.
TEST_F(SkillEffectDataContainerTest, ConsumablesByIdAndTheFirstStackOfASkill) {
  Container container;
  EXPECT_EQ(container.GetConsumeSkillDataFromFood("fod00001"), nullptr);
  EXPECT_EQ(container.GetSkillStackIdFromSkillId("skl_food"), "");
  Read(container);
  ASSERT_NE(container.GetConsumeSkillDataFromFood("fod00001"), nullptr);
  EXPECT_EQ(container.GetConsumeSkillDataFromFood("fod00001")->stackId, "stack_second");
  // Two consumables use skl_food. The first in document order wins, which is fod00002 with
  // stack_first; going by sorted id would give stack_second.
  EXPECT_EQ(container.GetSkillStackIdFromSkillId("skl_food"), "stack_first");
  EXPECT_EQ(container.GetSkillStackIdFromSkillId("skl_none"), "");

  // An empty map is a valid answer for consumables and clears both lookups. An absent one is
  // refused.
  ASSERT_TRUE(container.ReadConsumeStorageData(Container::ConsumeMap{}));
  EXPECT_EQ(container.GetConsumeSkillDataFromFood("fod00001"), nullptr);
  EXPECT_EQ(container.GetSkillStackIdFromSkillId("skl_food"), "");
  EXPECT_FALSE(container.ReadConsumeStorageData(std::nullopt));
}

// Skills are stricter than consumables: an empty map is refused just like an absent one, and the
// five skills read before stay in place.
TEST_F(SkillEffectDataContainerTest, MissingOrEmptySkillMapsAreFalseAndKeepTheSkills) {
  Container container;
  Read(container);
  EXPECT_FALSE(container.ReadSkillStorageData(Container::SkillRecords{}));
  EXPECT_FALSE(container.ReadSkillStorageData(std::nullopt));
  EXPECT_EQ(container.AllSkillDict().size(), 5u);
}

TEST_F(SkillEffectDataContainerTest, BadLocalFilesFailAndLeaveEveryMapAsItWas) {
  struct Case {
    const char* name;
    std::string_view key;
    const char* text;  // none: the file is missing
    bool throws;
  };
  // A file that is missing or not JSON makes InitAsync return false, whereas bad entries in a
  // readable file throw. Bad means a repeated key or a null entry, though a null in the effect
  // file is merely skipped, as kEffects shows.
  const std::vector<Case> cases = {
      {"no extra file", Container::SkillDataPath, nullptr, false},
      {"no effect file", Container::EffectDataPath, nullptr, false},
      {"no soak file", Container::OnsenSoakDataPath, nullptr, false},
      {"soak file not JSON", Container::OnsenSoakDataPath, "[{", false},
      {"skill twice for one system", Container::SkillDataPath,
       R"([{"skillId":"skl_onsen","system":"Onsen"},{"skillId":"skl_onsen","system":"Onsen","result":"x"}])", true},
      {"empty extra entry", Container::SkillDataPath, R"([{"skillId":"skl_onsen","system":"Onsen"},null])", true},
      {"effect twice", Container::EffectDataPath, R"([{"id":"eff_a"},{"id":"eff_a"}])", true},
      {"soak duration twice", Container::OnsenSoakDataPath,
       R"([{"skillId":"a","soakDuration":60},{"skillId":"b","soakDuration":60}])", true},
      {"empty soak entry", Container::OnsenSoakDataPath, R"([null])", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from good files and a new container, because the row before may have
    // replaced or removed one. The first InitAsync must succeed, so that the failing second run
    // has filled maps it could damage.
    assets_->SetData(Container::SkillDataPath, kExtras);
    assets_->SetData(Container::EffectDataPath, kEffects);
    assets_->SetData(Container::OnsenSoakDataPath, kSoaks);
    Container container;
    Read(container);
    ASSERT_TRUE(Run(container.InitAsync()));

    if (c.text) {
      assets_->SetData(c.key, c.text);
    } else {
      assets_->Remove(c.key);
    }
    // The task is kept instead of going through Run, so that GetResult, which rethrows the
    // failure, can be called inside EXPECT_THROW.
    auto task = container.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    if (c.throws) {
      EXPECT_THROW(task.GetResult(), std::invalid_argument);
    } else {
      EXPECT_FALSE(task.GetResult());
    }
    EXPECT_EQ(Keys(container.OnsenSkillDict()), (std::vector<std::string>{"skl_onsen", "skl_vip"}));
    // Catches records changed in place. In the row that lists skl_onsen twice, its first entry has
    // no result, so writing it straight into the shared record would have wiped onsen_result
    // before the second entry threw.
    EXPECT_EQ(container.GetSkillData("skl_onsen")->result, "onsen_result");
    EXPECT_EQ(container.AllEffectDict().size(), 2u);
    // In the repeated-duration row a map refilled directly would hold one entry when the error
    // came, so three entries show that the old map was not touched.
    EXPECT_EQ(container.OnsenSoakTimeDict().size(), 3u);
  }
}

}  // namespace
}  // namespace Lumaville::test
