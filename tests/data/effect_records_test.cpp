// The classifying members of an effect read by name (in any case), by number or as an empty text;
// an unknown value is logged and read as the first member, and the rest of the table still reads.
// The shipped effect table names only members of the enums. A log entry's equality is by instant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "protocol/effect_enums.hpp"
#include "data/skill_effect_records.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/file_io.hpp"
#include "player/activity_records.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

TEST(EffectRecordsTest, ClassifyingMembersReadByNameNumberOrEmptyText) {
  struct Case {
    const char* member;  // the JSON text of "feature"
    eEffectFeature feature;
    bool logged;
  };
  // Gift, number 19, is the last member, so 20 and -1 mark the two ends of the range. A double is
  // accepted when it is whole, so 19.0 reads and 7.5 does not. The empty text and null give Non
  // without a log entry, while refused values give the same Non and are told apart only by the
  // log.
  const Case cases[] = {
      {R"("Workboard")", eEffectFeature::Workboard, false},
      {R"("workBOARD")", eEffectFeature::Workboard, false},  // any case
      {R"("PB_Minigame")", eEffectFeature::PB_Minigame, false},
      {"7", eEffectFeature::Workboard, false},
      {"19.0", eEffectFeature::Gift, false},                  // a whole double
      {R"("8")", eEffectFeature::Shop, false},                // an integer text
      {R"("")", eEffectFeature::Non, false},                  // no feature
      {"null", eEffectFeature::Non, false},                   // kept as constructed
      {R"("exp")", eEffectFeature::Non, true},                // not a member
      {"20", eEffectFeature::Non, true},                      // past the last member
      {"-1", eEffectFeature::Non, true},
      {"7.5", eEffectFeature::Non, true},
      {"true", eEffectFeature::Non, true},
      {R"({"a":1})", eEffectFeature::Non, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The capture lives for one case, so a message logged for an earlier value cannot count for
    // this one.
    lv::test::LogCapture log;
    // The member is put into the text as raw JSON, which is why the text cases carry their own
    // quotes. A valid method follows it, so the check can show that a refused feature does not
    // stop the rest of the record from being read.
    const auto effect = lv::json::Parse<EffectMasterData>(std::string(R"({"id":"eff","feature":)") + c.member +
                                                          R"(,"method":"Capacity"})");
    EXPECT_EQ(effect.feature, c.feature);
    EXPECT_EQ(effect.method, eEffectMethod::Capacity) << "the next member still reads";
    EXPECT_EQ(log.Contains("Unknown eEffectFeature"), c.logged);
  }
}

TEST(EffectRecordsTest, EveryEnumReadsItsMembersAndWritesTheirNames) {
  // The input mixes forms: the category is the number 3 and the method is in lower case, while the
  // others are names as spelt in the enum.
  const auto effect = lv::json::Parse<EffectMasterData>(R"({"id":"eff","impression":"Public","category":3,
      "feature":"Chat","featureId":"AuraFacelow","method":"free","target":"Category","clientProcess":"Process"})");
  EXPECT_EQ(effect.impression, eEffectImpression::Public);
  EXPECT_EQ(effect.category, eEffectCategory::Effect);
  EXPECT_EQ(effect.feature, eEffectFeature::Chat);
  EXPECT_EQ(effect.featureId, eEffectSubFeature::AuraFacelow);
  EXPECT_EQ(static_cast<int>(effect.featureId), 60);
  EXPECT_EQ(effect.method, eEffectMethod::Free);
  EXPECT_EQ(effect.target, eEffectTarget::Category);
  EXPECT_EQ(effect.clientProcess, eClientProcessType::Process);

  const boost::json::value written = lv::json::Write(effect);
  // Writing uses the names whatever form was read. The category came in as 3 and goes out as
  // Effect, so a record read and written again need not have the same text, though it keeps the
  // same values.
  EXPECT_EQ(written.at("featureId"), "AuraFacelow");
  EXPECT_EQ(written.at("category"), "Effect");
  EXPECT_EQ(lv::json::Read<EffectMasterData>(written).featureId, eEffectSubFeature::AuraFacelow);

  // The sub-feature numbers the avatar takes as attachment points.
  EXPECT_EQ(static_cast<int>(eEffectSubFeature::AuraFloor), 6);
  EXPECT_EQ(static_cast<int>(eEffectSubFeature::AuraBanner), 20);
  EXPECT_EQ(static_cast<int>(eEffectSubFeature::Food), 37);
  EXPECT_EQ(EffectEnumName(eEffectSubFeature::PopularVote), "PopularVote");
}

TEST(EffectRecordsTest, TheShippedEffectTableNamesOnlyMembers) {
  const auto file = TextAssets::SourceTreeFolder() / "Data" / "EffectLoadedMasterData.json";
  // The table is taken from the source tree and parsed as plain JSON, so the texts can be checked
  // before the record reader turns unknown ones into the first member.
  const boost::json::value table = boost::json::parse(lv::engine::File::ReadAllText(file));
  const std::pair<const char*, EffectEnumKind> members[] = {
      {"impression", EffectEnumKind::Impression}, {"category", EffectEnumKind::Category},
      {"feature", EffectEnumKind::Feature},       {"featureId", EffectEnumKind::SubFeature},
      {"method", EffectEnumKind::Method},         {"target", EffectEnumKind::Target},
      {"clientProcess", EffectEnumKind::ClientProcess}};
  // Without this check an empty table would pass, since the loop would have nothing to test.
  ASSERT_FALSE(table.as_array().empty());
  for (const boost::json::value& row : table.as_array()) {
    const std::string id(row.at("id").as_string());
    for (const auto& [key, kind] : members) {
      SCOPED_TRACE(id + "." + key);
      // Each member must be present and must be text. A missing key throws in at, and a number
      // gives a null pointer here, although the record reader itself would accept a number.
      const boost::json::string* name = row.as_object().at(key).if_string();
      ASSERT_NE(name, nullptr) << "written by name";
      const auto value = EffectEnumParse(kind, std::string_view(*name));
      ASSERT_TRUE(value.has_value());
      // Parsing ignores case, so success alone does not prove the spelling. Turning the value back
      // into its name does: workBOARD would parse, but come back as Workboard and fail.
      EXPECT_EQ(EffectEnumName(kind, *value), std::string_view(*name)) << "written as the member is spelt";
    }
  }
  // The same table is now read as records, with the capture opened just before. The searched text
  // is the common start of messages such as Unknown eEffectFeature, so it is not tied to one enum.
  lv::test::LogCapture log;
  (void)lv::json::Read<std::vector<EffectMasterData>>(table);
  EXPECT_FALSE(log.Contains("Unknown e"));
}

TEST(EffectRecordsTest, LogEntriesAreEqualBySkillAndInstants) {
  using lv::DateTimeOffset;
  using lv::TimeSpan;
  const DateTimeOffset start(2026, 12, 27, 12, 0, 0, TimeSpan(7, 0, 0));
  // Noon at an offset of seven hours is 05:00 at offset zero, so both values name the same instant
  // with different clock readings.
  const DateTimeOffset sameStartUtc(2026, 12, 27, 5, 0, 0, TimeSpan());
  const DateTimeOffset end = start + TimeSpan(1, 0, 0);
  const SkillRecieveLog base{"skill0001", start, end};
  struct Case {
    const char* what;
    SkillRecieveLog other;
    bool equal;
  };
  // In the second case both start and end are given at another offset, and the entry must still be
  // equal. Each later case changes one member only, so a comparison that left that member out
  // would fail there. The skill id is compared with case.
  const Case cases[] = {
      {"the same entry", {"skill0001", start, end}, true},
      {"the same instants at another offset", {"skill0001", sameStartUtc, end.ToOffset(TimeSpan())}, true},
      {"another skill", {"skill0002", start, end}, false},
      {"a skill id differing in case", {"SKILL0001", start, end}, false},
      {"another start", {"skill0001", start + TimeSpan(0, 0, 1), end}, false},
      {"another end", {"skill0001", start, end + TimeSpan(0, 0, 1)}, false},
      {"no end", {"skill0001", start, DateTimeOffset()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(base == c.other, c.equal);
    // Both operators are checked for each case, so they cannot drift apart.
    EXPECT_EQ(base != c.other, !c.equal);
  }
}

}  // namespace
}  // namespace Lumaville
