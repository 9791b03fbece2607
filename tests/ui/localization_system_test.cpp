/*
 * Checks how localized texts are loaded, looked up, expanded and formatted, using table files held
 * in memory in place of real assets. Tests write a file through `assets`, and a later lookup loads
 * the tables of the stored language. The texts then pass through token expansion and, where
 * arguments are given, through formatting. The tables, the token registry and the hooks are shared
 * state reached through static calls, so a test that changes a file after a load must also cause a
 * reload. The expected log messages are part of the tested behaviour, as a lookup reports most
 * problems there and still returns a text.
 */
#include "localization/localization_system.hpp"

#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/document.hpp"
#include "base/text.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_data_container.hpp"
#include "ui/localization_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::LogType;
using lv::engine::SystemLanguage;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes entries in the layout of a table file: {{"ok", "OK"}} becomes
// [{"key":"ok","content":"OK"}]. Entries is a vector and not a map, so order and repeated keys
// survive into the JSON.
std::string TableText(const Entries& entries) {
  boost::json::array array;
  for (const auto& [key, content] : entries) array.push_back(boost::json::object{{"key", key}, {"content", content}});
  return lv::json::ToText(array);
}

// Adds shortcuts to the shared fixture. The tests below rely on the stored language being Thai at
// the start, so a lookup made before any language change reads the Thai files.
class LocalizationSystemTest : public test::LocalizationFixture {
 protected:
  // The empty stem names the default table, the one GetText reads. This changes just the file:
  // tables that are already loaded keep their old texts until Reload, a language change or a
  // lookup in another language.
  void SetDefault(std::string_view language, const Entries& entries) {
    assets->SetTableFile(language, "", TableText(entries));
  }
  // Makes the system read the files again at the next lookup.
  void Reload() { LocalizationSystem::SetTableAssets(assets); }
};

// ---- lookups of every kind, in both languages ----

using LookupFn = std::string (*)(std::string_view);

// One row describes a lookup that takes a key and nothing else, so a single loop can drive
// functions that differ in their table and in how they decorate the key.
struct LookupCase {
  const char* name;
  LookupFn lookup;
  const char* stem;    // the table file: "{0}" + stem + "LocalizationData"
  const char* suffix;  // the decoration of the key
};

// GetText and GetProfileLocalized take a second, defaulted parameter, so their addresses do not
// fit LookupFn; the lambdas drop it, and the unary plus turns them into plain function pointers.
// Rows may share a stem, and then the suffix keeps their entries apart: in "Leaderboard",
// GetLeaderBoardName reads "k_name" and GetLeaderBoardDescription reads "k_desc".
const LookupCase kLookups[] = {
    {"GetText", +[](std::string_view k) { return LocalizationSystem::GetText(k); }, "", ""},
    {"GetProfileLocalized", +[](std::string_view k) { return LocalizationSystem::GetProfileLocalized(k); }, "Profile",
     ""},
    {"GetItemName", &LocalizationSystem::GetItemName, "ItemName", ""},
    {"GetItemDescription", &LocalizationSystem::GetItemDescription, "ItemDescription", ""},
    {"GetQuestTitle", &LocalizationSystem::GetQuestTitle, "QuestTitle", ""},
    {"GetWeddingDialog", &LocalizationSystem::GetWeddingDialog, "Wedding", ""},
    {"GetQuestDialog", &LocalizationSystem::GetQuestDialog, "QuestDialog", ""},
    {"GetAchievementTitle", &LocalizationSystem::GetAchievementTitle, "AchievementTitle", ""},
    {"GetAchievementDescription", &LocalizationSystem::GetAchievementDescription, "AchievementDescription", ""},
    {"GetTrophyName", &LocalizationSystem::GetTrophyName, "TrophyName", ""},
    {"GetNpcName", &LocalizationSystem::GetNpcName, "NpcName", ""},
    {"GetNpcGreetingDialog", &LocalizationSystem::GetNpcGreetingDialog, "NpcGreetingDialog", ""},
    {"GetNpcTalk", &LocalizationSystem::GetNpcTalk, "NpcTalk", ""},
    {"GetNpcPosition", &LocalizationSystem::GetNpcPosition, "NpcPosition", ""},
    {"GetNpcLike", &LocalizationSystem::GetNpcLike, "NpcLike", ""},
    {"GetNpcDislike", &LocalizationSystem::GetNpcDislike, "NpcDislike", ""},
    {"GetNpcPersonalRecord", &LocalizationSystem::GetNpcPersonalRecord, "NpcRecord", ""},
    {"GetNpcDescription", &LocalizationSystem::GetNpcDescription, "NpcDescription", ""},
    {"GetNpcSkinName", &LocalizationSystem::GetNpcSkinName, "NpcSkin", ""},
    {"GetTarotTitle", &LocalizationSystem::GetTarotTitle, "TarotTitle", ""},
    {"GetTarotDescription", &LocalizationSystem::GetTarotDescription, "TarotDescription", ""},
    {"GetTarotPrediction", &LocalizationSystem::GetTarotPrediction, "TarotPrediction", ""},
    {"GetSkillEffectTitleAndDescription", &LocalizationSystem::GetSkillEffectTitleAndDescription, "SkillEffect", ""},
    {"GetTooltip", &LocalizationSystem::GetTooltip, "ToolTip", ""},
    {"GetPartyGameLocalized", &LocalizationSystem::GetPartyGameLocalized, "MiniGame", ""},
    {"GetKKRQuickChat", &LocalizationSystem::GetKKRQuickChat, "KKRChatWeel", ""},
    {"GetKKRLocalized", &LocalizationSystem::GetKKRLocalized, "KKR", ""},
    {"GetBoardGameGeneralLocalized", &LocalizationSystem::GetBoardGameGeneralLocalized, "BoardGame", ""},
    {"GetSpyfallLocalized", &LocalizationSystem::GetSpyfallLocalized, "Spyfall", ""},
    {"GetArcadeGameLocalized", &LocalizationSystem::GetArcadeGameLocalized, "ArcadeGame", ""},
    {"GetCircusTaoKaiLocalized", &LocalizationSystem::GetCircusTaoKaiLocalized, "CircusTaoKai", ""},
    {"GetMeowVsBooLocalized", &LocalizationSystem::GetMeowVsBooLocalized, "MeowVsBoo", ""},
    {"GetHitTheDuckLocalized", &LocalizationSystem::GetHitTheDuckLocalized, "HitTheDuck", ""},
    {"GetBunnyHitLocalized", &LocalizationSystem::GetBunnyHitLocalized, "BunnyHit", ""},
    {"GetTossTheGooseLocalize", &LocalizationSystem::GetTossTheGooseLocalize, "TossTheGoose", ""},
    {"GetGoldFishScoopingLocaized", &LocalizationSystem::GetGoldFishScoopingLocaized, "FishyScooping", ""},
    {"GetLeaderBoardName", &LocalizationSystem::GetLeaderBoardName, "Leaderboard", "_name"},
    {"GetLeaderBoardDescription", &LocalizationSystem::GetLeaderBoardDescription, "Leaderboard", "_desc"},
    {"GetStoreItemName", &LocalizationSystem::GetStoreItemName, "CashShop", ""},
    {"GetStoreItemDescription", &LocalizationSystem::GetStoreItemDescription, "CashShop", "_desc"},
    {"GetShopTitle", &LocalizationSystem::GetShopTitle, "ShopTitle", ""},
    {"GetVipSkillDescription", &LocalizationSystem::GetVipSkillDescription, "VipSkillDescription", ""},
    {"GetGiftBoxDescription", &LocalizationSystem::GetGiftBoxDescription, "GiftBox", ""},
    {"GetTutorialMessage", &LocalizationSystem::GetTutorialMessage, "Tutorial", ""},
    {"GetMissionTitle", &LocalizationSystem::GetMissionTitle, "DailyMission", "_name"},
    {"GetMissionDescription", &LocalizationSystem::GetMissionDescription, "DailyMission", "_desc"},
    {"GetMTFLocalized", &LocalizationSystem::GetMTFLocalized, "MTF", ""},
    {"GetStickerBookNameLocalized", &LocalizationSystem::GetStickerBookNameLocalized, "StickerBook", "_title"},
    {"GetStickerBookDescriptionLocalized", &LocalizationSystem::GetStickerBookDescriptionLocalized, "StickerBook",
     "_desc"},
    {"GetStickerBookImageAndPieceLocalized", &LocalizationSystem::GetStickerBookImageAndPieceLocalized, "StickerBook",
     ""},
};

// Each lookup's table gets key "k" (decorated) with the text "<lookup> <language>"; the default
// table also gets "tok_<lookup>" whose text is a token calling that lookup with "k".
void FillEveryTable(test::MemoryTextAssets& assets) {
  // Both languages get the same keys with different texts, so a lookup that reads the wrong
  // language's table is noticed.
  for (const char* language : {"English", "Thai"}) {
    // Entries are gathered by stem first, because SetTableFile takes the whole text of a file. The
    // English "CashShop" file, for example, must hold both "k" with "GetStoreItemName English" and
    // "k_desc" with "GetStoreItemDescription English".
    std::map<std::string, Entries> byStem;
    for (const LookupCase& c : kLookups) {
      byStem[c.stem].emplace_back(std::string("k") + c.suffix, std::string(c.name) + " " + language);
      // For GetItemName this adds "tok_GetItemName" with the text
      // "{LocalizationSystem.GetItemName:k}" to the default table, so GetText on that key has to
      // go through the token registry to reach the item table.
      byStem[""].emplace_back(std::string("tok_") + c.name, std::string("{LocalizationSystem.") + c.name + ":k}");
    }
    for (const auto& [stem, entries] : byStem) assets.SetTableFile(language, stem, TableText(entries));
  }
}

// The text found names both the lookup and the language, so a row wired to another table, suffix
// or language fails with a readable difference.
TEST_F(LocalizationSystemTest, EveryLookupReadsItsTableAndDecoratedKeyInBothLanguages) {
  FillEveryTable(*assets);
  for (const SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    LocalizationSystem::SetSystemLanguage(language);
    const std::string name = language == SystemLanguage::Thai ? "Thai" : "English";
    for (const LookupCase& c : kLookups) {
      SCOPED_TRACE(std::string(c.name) + " in " + name);
      EXPECT_EQ(c.lookup("k"), std::string(c.name) + " " + name);
      // The brackets hold the decorated key and not the one passed in: GetMissionTitle("absent")
      // gives "[absent_name]".
      EXPECT_EQ(c.lookup("absent"), "[absent" + std::string(c.suffix) + "]");
      // An empty key gives an empty text, even for lookups with a suffix, where decorating first
      // would have given something like "[_name]".
      EXPECT_EQ(c.lookup(""), "");
    }
  }
}

// A token can call a lookup that takes a single key. GetText and GetProfileLocalized also take the
// switch for missing keys and are not registered, so a token naming them stays in the text as
// written.
TEST_F(LocalizationSystemTest, TokensReachExactlyTheSingleKeyLookups) {
  FillEveryTable(*assets);
  lv::test::LogCapture log;
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(c.name);
    const std::string token = std::string("{LocalizationSystem.") + c.name + ":k}";
    const bool registered = std::string(c.name) != "GetText" && std::string(c.name) != "GetProfileLocalized";
    // The expected text comes from calling the lookup directly, so the token has to give exactly
    // what the call gives, whatever the stored language is.
    EXPECT_EQ(LocalizationSystem::GetText(std::string("tok_") + c.name), registered ? c.lookup("k") : token);
  }
  // The capture spans the whole loop, so the count of 1 also shows that an unexpanded token is
  // reported once and not tried again.
  EXPECT_EQ(log.Count("no token function LocalizationSystem.GetText"), 1);
  EXPECT_EQ(log.Count("no token function LocalizationSystem.GetProfileLocalized"), 1);
}

// Covers what a caller sees when a key or a whole table is absent. By default the key comes back
// in brackets, which makes the gap visible on screen; passing false gives the bare key instead.
TEST_F(LocalizationSystemTest, MissingKeysTablesAndTheInvalidKeySwitch) {
  SetDefault("Thai", {{"ok", "ตกลง"}});
  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  EXPECT_EQ(LocalizationSystem::GetText("nope"), "[nope]");
  EXPECT_EQ(LocalizationSystem::GetText("nope", false), "nope");
  EXPECT_EQ(LocalizationSystem::GetText("", false), "");
  EXPECT_EQ(LocalizationSystem::GetProfileLocalized("nope", false), "nope");  // no Profile table at all
  EXPECT_EQ(LocalizationSystem::GetItemName("item01"), "[item01]");
  // No file feeds these two kinds.
  EXPECT_EQ(LocalizationSystem::GetNpcFirstDialog("npc01"), "[npc01]");
  EXPECT_EQ(LocalizationSystem::GetNpcCharmingDialog("npc01"), "[npc01]");
  EXPECT_EQ(LocalizationSystem::GetStoreItemDetail("pack01"), "");  // not the bracketed key
  EXPECT_EQ(log.CountOf(LogType::Error), 0);                        // a missing key is not logged
  // Absent tables are reported together, in one message per load that starts with the item table's
  // path. The count stays 1 although several lookups met missing tables.
  EXPECT_EQ(log.Count("Localization tables of Thai not found: Data/Localization/ThaiItemNameLocalizationData"), 1);

  // The old value shows that a failed TryGetText empties the output and does not leave it alone.
  // Unlike GetText, it also logs the missing key.
  std::string text = "stale";
  EXPECT_FALSE(LocalizationSystem::TryGetText("nope", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(log.Contains("Localization Key Not Found nope"));
  // Without a table, TryGet says nothing.
  log.Clear();
  EXPECT_FALSE(
      LocalizationDataContainer::Instance().TryGetLocalizedTextByTypeAndKey(LocalizationType::Shop, "x", text));
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
}

// Here "greet" appears twice and keeps its first text. An entry without a key, or with an empty
// one, adds nothing, while a key whose content is absent or null is a real entry with an empty
// text.
TEST_F(LocalizationSystemTest, FirstOfARepeatedKeyWinsAndEmptyKeysOrNullEntriesAreSkipped) {
  assets->SetTableFile("Thai", "", R"([
    {"key": "greet", "content": "สวัสดี"},
    null,
    {"key": "", "content": "ไม่มีคีย์"},
    {"content": "no key at all"},
    {"key": "greet", "content": "ซ้ำ"},
    {"key": "blank"},
    {"key": "nulled", "content": null}
  ])");
  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetText("greet"), "สวัสดี");
  EXPECT_EQ(LocalizationSystem::GetText("blank"), "");
  EXPECT_EQ(LocalizationSystem::GetText("nulled"), "");
  std::string text;
  // The return value tells a present but empty text from a missing key; the output string is empty
  // in both cases.
  EXPECT_TRUE(LocalizationSystem::TryGetText("blank", text));
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
  // Null entries and entries without a key are passed over silently. They do not count as
  // malformed, unlike the entries with wrong types in the test further down.
  EXPECT_FALSE(log.Contains("malformed"));
}

// Needs no fixture, because ParseTable works on the text it is given and uses neither the assets
// nor the stored language.
TEST(LocalizationTableTest, TablesReadTheSameWhateverTheLayoutOfTheirEntries) {
  struct Case {
    const char* what;
    const char* text;
    Entries expected;
  };
  const Case cases[] = {
      {"members in either order, unknown ones passed over",
       R"([{"content": "b", "key": "a"}, {"id": 7, "key": "c", "extra": {"x": [1, 2]}, "content": "d"}])",
       {{"a", "b"}, {"c", "d"}}},
      {"escapes and a byte-order mark", "\xEF\xBB\xBF[{\"key\": \"q\\u0041\", \"content\": \"line\\n\\\"two\\\"\"}]",
       {{"qA", "line\n\"two\""}}},
      {"comments and trailing commas", "[ // the first\n{\"key\": \"a\", \"content\": \"x\",}, /* end */ ]",
       {{"a", "x"}}},
      {"an empty table", "[]", {}},
      {"a repeated key across entries keeps the first", R"([{"key": "a", "content": "1"}, {"key": "a", "content": "2"}])",
       {{"a", "1"}}},
      {"nulls skipped or empty", R"([null, {"key": null, "content": "x"}, {"key": "n", "content": null}])", {{"n", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lv::test::LogCapture log;
    const std::optional<LocalizationTable> table = LocalizationDataContainer::ParseTable(c.text, "table");
    // An empty array still gives a table. Having no value is a different result, so this must hold
    // before the table is compared.
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, LocalizationTable(c.expected.begin(), c.expected.end()));
    // None of these layouts may log anything; a warning here would mean the parser treats an
    // accepted form as a problem.
    EXPECT_TRUE(log.Lines().empty());
  }
  // A member given twice in one entry reads as a document keeps it (one value of the two).
  const std::string twice = R"([{"key": "a", "content": "x", "content": "y"}])";
  // The expected text is read through Document and not written down as "x" or "y". The test
  // demands that both readers agree on a repeated member, whichever value they keep.
  const lv::json::Document document(twice);
  const std::string kept(document.Root().as_array()[0].as_object().at("content").as_string());
  const std::optional<LocalizationTable> table = LocalizationDataContainer::ParseTable(twice, "table");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(*table, LocalizationTable({{"a", kept}}));
}

// A file that cannot be used costs only its own kind of text. The item file is broken in each
// case, while the default and NPC tables beside it must still answer.
TEST_F(LocalizationSystemTest, BrokenTableFilesAreLeftOutAndTheRestLoads) {
  struct Case {
    const char* what;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"invalid JSON", R"([{"key": "a", "content": "x"})", "is not valid JSON"},
      {"an object", R"({"key": "a", "content": "x"})", "is an object, not an array"},
      {"a number", "42", "is a number, not an array"},
      {"empty text", "", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the previous case would otherwise stay in place. Clearing them is not enough, since
    // the tables are already loaded for Thai, hence the Reload after the new files are set.
    assets->files.clear();
    SetDefault("Thai", {{"ok", "ตกลง"}});
    assets->SetTableFile("Thai", "ItemName", c.text);
    assets->SetTableFile("Thai", "NpcName", TableText({{"npc01", "ลุงแดง"}}));
    Reload();
    // The capture can start after Reload because the files are read at the next lookup, so the
    // message about the broken table still falls inside it.
    lv::test::LogCapture log;
    EXPECT_EQ(LocalizationSystem::GetItemName("a"), "[a]");
    EXPECT_EQ(LocalizationSystem::GetNpcName("npc01"), "ลุงแดง");
    EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
    // A broken file leaves no table at all, which is not the same as the empty table that "[]"
    // gives.
    EXPECT_FALSE(LocalizationDataContainer::Instance().HasTable(LocalizationType::ItemName));
    EXPECT_EQ(log.Count("Localization table Data/Localization/ThaiItemNameLocalizationData " + std::string(c.logged)),
              1);
  }
}

// Inside a valid array, damage is limited to single entries: the good ones before and after the
// bad ones are kept, and one warning sums up the rest.
TEST_F(LocalizationSystemTest, MalformedEntriesAreSkippedWithOneWarningAndUnreadableFilesLogged) {
  assets->SetTableFile("Thai", "ItemName", R"([
    {"key": "hat", "content": "หมวก"},
    7,
    {"key": 12, "content": "number key"},
    {"key": "shoe", "content": ["not", "a", "text"]},
    "text entry",
    {"key": "bag", "content": "กระเป๋า"}
  ])");
  SetDefault("Thai", {{"ok", "ตกลง"}});
  // Failures are set by full path, built from the folder, the language, the stem and
  // "LocalizationData". The file fails while being read, which is logged differently from a file
  // that is not found.
  assets->failing["Data/Localization/ThaiNpcNameLocalizationData"] = true;
  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetItemName("hat"), "หมวก");
  EXPECT_EQ(LocalizationSystem::GetItemName("bag"), "กระเป๋า");
  // Content of the wrong type drops the entire entry, so its key counts as missing and is not kept
  // with an empty text.
  EXPECT_EQ(LocalizationSystem::GetItemName("shoe"), "[shoe]");
  EXPECT_EQ(LocalizationSystem::GetNpcName("npc01"), "[npc01]");
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  // The four are the elements at 1 to 4: the number 7, the numeric key, the array as content and
  // the bare string. Positions count from 0, so the first is [1], right after "hat".
  EXPECT_EQ(log.Count("ThaiItemNameLocalizationData: 4 malformed entries skipped (first at [1]: expected an object, "
                      "got a number)"),
            1);
  EXPECT_EQ(log.Count("Localization table Data/Localization/ThaiNpcNameLocalizationData could not be read: disk error"),
            1);
}

// ---- tokens ----

class LocalizationTokenTest : public LocalizationSystemTest {
 protected:
  // The item table has two entries that contain tokens themselves: "nested" ends after one more
  // step, while "loop" leads back to itself. The stored language is written directly, so no change
  // event is raised, and the first lookup loads the English tables.
  void SetUp() override {
    assets->SetTableFile("English", "ItemName",
                         TableText({{"hat01", "Straw Hat"},
                                    {"bag01", "Picnic Bag"},
                                    {"loop", "{LocalizationSystem.GetItemName:loop}"},
                                    {"nested", "Box with {LocalizationSystem.GetItemName:hat01}"}}));
    stored = SystemLanguage::English;
  }
  // Expands a text that need not be in any table, so a case can be written without a key of its
  // own.
  std::string Expand(std::string_view text) {
    return LocalizationDataContainer::Instance().ProcessInnerLocalization(text);
  }
};

// Pins down where a token starts and ends and what is left when it fails. A failed token stays in
// the text unchanged, so a translator's mistake remains visible.
TEST_F(LocalizationTokenTest, TokensOfOneLineAndAcrossLines) {
  struct Case {
    const char* what;
    const char* text;
    const char* expanded;
    bool logsError;
  };
  // A token ends at the last closing brace of its line, not the nearest one. Two tokens on one
  // line are therefore read as one that fails, and a token followed by "x{0}" fails too, while a
  // placeholder before a token does no harm. Commas separate arguments, so "hat01, bag01" gives
  // two where GetItemName takes one. Expansion stops at the first failure: "Straw Hat" stays
  // replaced, but the valid bag01 token after it is not reached.
  const Case cases[] = {
      {"no brace", "Plain text", "Plain text", false},
      {"token at the end", "You got {LocalizationSystem.GetItemName:hat01}", "You got Straw Hat", false},
      {"unknown function", "You got {LocalizationSystem.GetHat:hat01}", "You got {LocalizationSystem.GetHat:hat01}",
       true},
      {"unknown owner", "{Shop.GetItemName:hat01}", "{Shop.GetItemName:hat01}", true},
      {"a word in braces, then a token on the next line", "{hello}\n{LocalizationSystem.GetItemName:bag01}",
       "{hello}\nPicnic Bag", false},
      {"a placeholder is no token", "{0} x {LocalizationSystem.GetItemName:bag01}", "{0} x Picnic Bag", false},
      {"two ids give two arguments", "{LocalizationSystem.GetItemName:hat01, bag01}",
       "{LocalizationSystem.GetItemName:hat01, bag01}", true},
      {"two tokens on one line form one token",
       "{LocalizationSystem.GetItemName:hat01} and {LocalizationSystem.GetItemName:bag01}",
       "{LocalizationSystem.GetItemName:hat01} and {LocalizationSystem.GetItemName:bag01}", true},
      {"two tokens on two lines", "{LocalizationSystem.GetItemName:hat01}\n{LocalizationSystem.GetItemName:bag01}",
       "Straw Hat\nPicnic Bag", false},
      {"a token then a placeholder on one line", "{LocalizationSystem.GetItemName:hat01} x{0}",
       "{LocalizationSystem.GetItemName:hat01} x{0}", true},
      {"a failure stops later tokens, earlier replacements stay",
       "{LocalizationSystem.GetItemName:hat01}\n{LocalizationSystem.Nope}\n{LocalizationSystem.GetItemName:bag01}",
       "Straw Hat\n{LocalizationSystem.Nope}\n{LocalizationSystem.GetItemName:bag01}", true},
      {"every occurrence is replaced", "{LocalizationSystem.GetItemName:hat01}\n{LocalizationSystem.GetItemName:hat01}",
       "Straw Hat\nStraw Hat", false},
      {"tokens nest", "{LocalizationSystem.GetItemName:nested}", "Box with Straw Hat", false},
      {"language getters", "{LocalizationSystem.GetCurrentLanguage}", "English", false},
      {"a missing item shows the bracketed key", "{LocalizationSystem.GetItemName:zz}", "[zz]", false},
      {"arguments end at the next dot", "{LocalizationSystem.GetItemName:hat01.extra}", "Straw Hat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lv::test::LogCapture log;
    EXPECT_EQ(Expand(c.text), c.expanded);
    // Compares just whether an error was logged. A missing item is no failure here: the lookup
    // succeeds with "[zz]", and that replaces the token.
    EXPECT_EQ(log.CountOf(LogType::Error) > 0, c.logsError);
  }
}

// The text of "loop" is a token for "loop", so each step gives the same token back. The bound ends
// this, and the result is that token, unexpanded, with a single message for the whole chain.
TEST_F(LocalizationTokenTest, ATextLeadingBackToItselfStopsAtTheDepthBound) {
  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetItemName("loop"), "{LocalizationSystem.GetItemName:loop}");
  EXPECT_EQ(log.Count("nest deeper than 8 levels"), 1);
}

// The number given to Register is the argument count a token must supply, which is why "Coins" can
// read args[0] and args[1] without checking the size. An empty optional and an exception both
// leave the token as written, each with its own message.
TEST_F(LocalizationTokenTest, OwnersRegisterFunctionsOfTheirOwn) {
  LocalizationTokenRegistry::Register("Wallet", "Coins", 2, [](const std::vector<std::string>& args) {
    return std::optional<std::string>(args[0] + "+" + args[1]);
  });
  LocalizationTokenRegistry::Register("Wallet", "Nothing", 0,
                                      [](const std::vector<std::string>&) { return std::optional<std::string>(); });
  LocalizationTokenRegistry::Register(
      "Wallet", "Throws", 0,
      [](const std::vector<std::string>&) -> std::optional<std::string> { throw std::runtime_error("wallet closed"); });
  EXPECT_EQ(Expand("{Wallet.Coins:1,2}"), "1+2");
  EXPECT_EQ(Expand("{Wallet.Coins:1, 2}"), "1+ 2");  // arguments are passed as written
  lv::test::LogCapture log;
  EXPECT_EQ(Expand("{Wallet.Nothing}"), "{Wallet.Nothing}");
  EXPECT_TRUE(log.Contains("Wallet.Nothing gave no result"));
  EXPECT_EQ(Expand("{Wallet.Throws}"), "{Wallet.Throws}");
  EXPECT_TRUE(log.Contains("Wallet.Throws failed: wallet closed"));
  // The result tells whether something was removed, so the second call gives false. After that the
  // token counts as unknown and is left in the text.
  EXPECT_TRUE(LocalizationTokenRegistry::Unregister("Wallet", "Coins"));
  EXPECT_FALSE(LocalizationTokenRegistry::Unregister("Wallet", "Coins"));
  EXPECT_EQ(Expand("{Wallet.Coins:1,2}"), "{Wallet.Coins:1,2}");
}

// ---- formats ----

TEST_F(LocalizationSystemTest, FormattedTextsInBothLanguages) {
  // "bad" has an unclosed brace and "broken" below asks for argument 1 when just argument 0 is
  // given, so the two break formatting in different ways. In "item_line" the token and {0} stand
  // on separate lines, because on one line they would be read as one token.
  SetDefault("English", {{"welcome_user", "Welcome, {0}!"},
                         {"coins", "{0} has {1:N0} coins"},
                         {"bad", "{0"},
                         {"empty", ""},
                         {"item_line", "{LocalizationSystem.GetItemName:hat01}\n x{0}"}});
  SetDefault("Thai", {{"welcome_user", "ยินดีต้อนรับ {0}!"}, {"coins", "{0} มี {1:N0} เหรียญ"}});
  assets->SetTableFile("English", "ItemName", TableText({{"hat01", "Straw Hat"}}));
  assets->SetTableFile("English", "Notice", TableText({{"maint", "Closed at {0}"}, {"broken", "Closed {1}"}}));
  assets->SetTableFile("English", "Event", TableText({{"ev", "Day {0} of {1}"}}));

  EXPECT_EQ(LocalizationSystem::GetTextFormat("welcome_user", "น้อย"), "ยินดีต้อนรับ น้อย!");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("coins", "Noi", 12500), "Noi มี 12,500 เหรียญ");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(LocalizationSystem::GetTextFormat("welcome_user", "Noi"), "Welcome, Noi!");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("coins", std::string("Noi"), 12500), "Noi has 12,500 coins");
  // Tokens are replaced before the arguments are filled in: the text first becomes "Straw Hat\n
  // x{0}" and then "Straw Hat\n x3". A format reading the token's braces first would find no valid
  // index.
  EXPECT_EQ(LocalizationSystem::GetTextFormat("item_line", 3), "Straw Hat\n x3");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("empty", 1), "");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("missing", 1), "[missing]");
  EXPECT_EQ(LocalizationSystem::GetEventMenuLocalized("ev", 2, 7), "Day 2 of 7");
  EXPECT_EQ(LocalizationSystem::GetNoticeTextFormat("maint", "22:00"), "Closed at 22:00");

  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetTextFormat("bad", 1), "{0");  // a broken translation does not throw
  EXPECT_TRUE(log.Contains("\"bad\" is not a valid format"));
  // A notice that cannot be formatted becomes empty, while GetTextFormat falls back to the
  // unformatted text.
  EXPECT_EQ(LocalizationSystem::GetNoticeTextFormat("broken", 1), "");
  EXPECT_TRUE(log.Contains("Notice text of \"broken\" could not be formatted"));
}

// ---- lists ----

TEST_F(LocalizationSystemTest, QuestLogsJoinFoundTextsOnce) {
  assets->SetTableFile(
      "Thai", "QuestLog",
      TableText({{"q1", "เก็บดอกไม้"}, {"q2", "คุยกับลุง"}, {"q3", "เก็บดอกไม้"}, {"tok", "{LocalizationSystem.X}"}}));
  struct Case {
    std::vector<std::string> keys;
    bool oneLine;
    const char* log;
  };
  // Two texts are joined with ", " on one line, or put on lines of their own starting with "- ".
  // If nothing is found the log is a lone "-", also for an empty list of keys.
  const Case cases[] = {
      {{"q1", "q2"}, true, "เก็บดอกไม้, คุยกับลุง"},
      {{"q1", "q2"}, false, "- เก็บดอกไม้\n- คุยกับลุง"},
      {{"q1", "q3"}, false, "เก็บดอกไม้"},  // the same text once, and a single text has no bullet
      {{"zz", "yy"}, false, "-"},
      {{"zz", "yy"}, true, "-"},
      {{}, true, "-"},
      {{"tok"}, false, "{LocalizationSystem.X}"},  // lists are not expanded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lv::Join(",", c.keys));
    EXPECT_EQ(LocalizationSystem::GetQuestLog(c.keys, c.oneLine), c.log);
  }
  EXPECT_EQ(LocalizationDataContainer::Instance().GetLocalizedTextListByTypeAndKey(LocalizationType::Shop, {"a"}),
            std::vector<std::string>{});
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);  // no English quest-log file
  // Without a quest-log table the result is empty and not "-", which is kept for a table in which
  // no key was found.
  EXPECT_EQ(LocalizationSystem::GetQuestLog({"q1"}), "");
}

// A caller can hold on to a looked-up text to save repeated searches. The kept text must give way
// when the language, the tables or the key change, and a text with a token has to be worked out
// anew on each call.
TEST_F(LocalizationSystemTest, AKeptTextFollowsTheTablesAndTokensAreExpandedEachTime) {
  SetDefault("Thai", {{"loading", "กำลังโหลด"}, {"count", "{Counter.Next}"}});
  SetDefault("English", {{"loading", "Loading"}});
  int calls = 0;
  // The function refers to the local `calls`, so it must be unregistered before the test ends;
  // left in the shared registry it would point to a dead variable.
  LocalizationTokenRegistry::Register("Counter", "Next", 0, [&calls](const std::vector<std::string>&) {
    return std::optional<std::string>(std::to_string(++calls));
  });
  LocalizationDataContainer& container = LocalizationDataContainer::Instance();
  LocalizationDataContainer::KeptText kept;
  const auto loading = [&] { return container.GetLocalizedTextKept(LocalizationType::Default, "loading", kept); };
  EXPECT_EQ(loading(), "กำลังโหลด");
  EXPECT_EQ(loading(), "กำลังโหลด");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(loading(), "Loading");
  SetDefault("English", {{"loading", "Loading..."}});
  // The kept text was taken from the old tables, so loading new ones has to make it stale even
  // though the key and the language are the same.
  Reload();
  EXPECT_EQ(loading(), "Loading...");
  // Another key through the same keeper, a token's text, and a missing key.
  EXPECT_EQ(container.GetLocalizedTextKept(LocalizationType::Default, "ok", kept), "[ok]");
  LocalizationSystem::SetSystemLanguage(SystemLanguage::Thai);
  EXPECT_EQ(container.GetLocalizedTextKept(LocalizationType::Default, "count", kept), "1");
  // The counter moves from 1 to 2, which shows that the token's function ran again and its earlier
  // result was not reused.
  EXPECT_EQ(container.GetLocalizedTextKept(LocalizationType::Default, "count", kept), "2");
  EXPECT_EQ(loading(), "กำลังโหลด");
  LocalizationTokenRegistry::Unregister("Counter", "Next");
}

// The lookup from the master data is asked first, and an empty answer means there is no skin name,
// so "npc02" falls back to the table. An empty id still gives an empty text.
TEST_F(LocalizationSystemTest, NpcNamesPreferTheSkinNameOfTheMasterData) {
  assets->SetTableFile("Thai", "NpcName", TableText({{"npc01", "ลุงแดง"}, {"npc02", "ป้าขาว"}}));
  LocalizationSystem::SetNpcSkinNameLookup(
      [](std::string_view npcId) { return npcId == "npc01" ? std::string("ลุงแดงชุดใหม่") : std::string(); });
  EXPECT_EQ(LocalizationSystem::GetNpcName("npc01"), "ลุงแดงชุดใหม่");
  EXPECT_EQ(LocalizationSystem::GetNpcName("npc02"), "ป้าขาว");
  EXPECT_EQ(LocalizationSystem::GetNpcName(""), "");
}

// Details are stored under the id plus "_detail" in the same table as names and descriptions. A
// missing detail gives an empty text, where a missing description gives its decorated key in
// brackets.
TEST_F(LocalizationSystemTest, StoreItemDetailsAreEmptyWhenMissing) {
  assets->SetTableFile("Thai", "CashShop", TableText({{"pack01", "แพ็กเริ่มต้น"}, {"pack01_detail", "รับเหรียญ 100"}}));
  EXPECT_EQ(LocalizationSystem::GetStoreItemDetail("pack01"), "รับเหรียญ 100");
  EXPECT_EQ(LocalizationSystem::GetStoreItemDetail("pack02"), "");
  EXPECT_EQ(LocalizationSystem::GetStoreItemDescription("pack01"), "[pack01_desc]");
}

// ---- language change ----

TEST_F(LocalizationSystemTest, LanguageChangeReloadsRaisesInOrderAndStores) {
  SetDefault("Thai", {{"ok", "ตกลง"}});
  SetDefault("English", {{"ok", "OK"}});
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  // Both calls start from the language set in this run, not from the stored one. Once English is
  // set, next and previous both give Thai, because stepping wraps around two languages.
  EXPECT_EQ(LocalizationSystem::GetNextSupportedLanguage(), SystemLanguage::Thai);  // nothing set in this run
  EXPECT_EQ(LocalizationSystem::GetPreviousSupportedLanguage(), SystemLanguage::English);

  std::vector<std::string> seen;
  lv::Connection first = LocalizationSystem::AddEventOnLanguageChange(
      [&](SystemLanguage l) { seen.push_back("first " + LanguageName(l) + " " + LocalizationSystem::GetText("ok")); });
  lv::Connection second = LocalizationSystem::AddEventOnLanguageChange([&](SystemLanguage l) {
    // Reading the current language inside a handler still gives the old one, as storing comes
    // last. Handlers should use the language they are passed.
    seen.push_back("second " + LanguageName(l) + " stored " + LanguageName(LocalizationSystem::GetCurrentLanguage()));
  });

  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  // Subscribers see the new tables; the language is stored after they ran.
  EXPECT_EQ(seen, (std::vector<std::string>{"first English OK", "second English stored Thai"}));
  EXPECT_EQ(stored, SystemLanguage::English);
  EXPECT_EQ(storeCount, 1);
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "OK");
  EXPECT_EQ(LocalizationSystem::GetNextSupportedLanguage(), SystemLanguage::Thai);
  EXPECT_EQ(LocalizationSystem::GetPreviousSupportedLanguage(), SystemLanguage::Thai);

  seen.clear();
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);  // the same again: nothing
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(storeCount, 1);

  LocalizationSystem::RemoveEventOnLanguageChange(first);
  LocalizationSystem::RemoveEventOnLanguageChange(first);  // not subscribed any more: nothing
  LocalizationSystem::SetSystemLanguage(SystemLanguage::Thai);
  EXPECT_EQ(seen, (std::vector<std::string>{"second Thai stored English"}));
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  EXPECT_EQ(LocalizationSystem::GetNextSupportedLanguage(), SystemLanguage::English);
}

// The check for an unchanged language compares with what was set in this run. Nothing has been set
// yet, so asking for the stored Thai still counts as a change, and just the second request is
// ignored.
TEST_F(LocalizationSystemTest, TheFirstChangeOfARunAlwaysReloadsEvenForTheStoredLanguage) {
  SetDefault("Thai", {{"ok", "ตกลง"}});
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  // Taken after the first lookup, so the initial load is not part of the difference measured
  // below.
  const int reads = assets->reads;
  int raised = 0;
  lv::Connection c = LocalizationSystem::AddEventOnLanguageChange([&](SystemLanguage) { ++raised; });
  LocalizationSystem::SetSystemLanguage(SystemLanguage::Thai);
  EXPECT_EQ(raised, 1);
  // No lookup comes in between, so SetSystemLanguage itself reads the files and does not wait as
  // Reload does. The number follows from how many files one load asks for and changes when a kind
  // of table gains or loses its file.
  EXPECT_EQ(assets->reads, reads + 50);  // every file read again
  LocalizationSystem::SetSystemLanguage(SystemLanguage::Thai);
  EXPECT_EQ(raised, 1);
}

// The throwing handler is added first, so the second one and the store are reached only if the
// exception is caught around each handler on its own.
TEST_F(LocalizationSystemTest, AFailingSubscriberDoesNotStopTheOthersOrTheStore) {
  SetDefault("English", {{"ok", "OK"}});
  int after = 0;
  lv::Connection a =
      LocalizationSystem::AddEventOnLanguageChange([](SystemLanguage) { throw lv::FormatError("bad translation"); });
  lv::Connection b = LocalizationSystem::AddEventOnLanguageChange([&](SystemLanguage) { ++after; });
  lv::test::LogCapture log;
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(stored, SystemLanguage::English);
  EXPECT_TRUE(log.Contains("A language-change handler failed for English: bad translation"));
}

// During the event the tables are English, though nothing will store that. Later lookups compare
// the loaded tables with the stored language, find Thai there and load the Thai tables again.
TEST_F(LocalizationSystemTest, WithoutASettingsStoreTheChangeIsLoggedAndTablesFollowTheStoredLanguage) {
  SetDefault("Thai", {{"ok", "ตกลง"}});
  SetDefault("English", {{"ok", "OK"}});
  LocalizationHooks::SetLanguageSetter(nullptr);
  std::string duringEvent;
  lv::Connection c = LocalizationSystem::AddEventOnLanguageChange(
      [&](SystemLanguage) { duringEvent = LocalizationSystem::GetText("ok"); });
  lv::test::LogCapture log;
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(duringEvent, "OK");
  EXPECT_TRUE(log.Contains("The language English is not stored"));
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");  // the settings still say Thai
}

// A lookup notices by itself that the stored language differs from the loaded one, so the settings
// can change it without SetSystemLanguage. TimeUtils gets its words through the hook and therefore
// follows along.
TEST_F(LocalizationSystemTest, TextsFollowTheStoredLanguageAndCoreReadsThemThroughItsHook) {
  SetDefault("Thai", {{"timeUnit_hour", "ชั่วโมง"}, {"ago", "ที่แล้ว"}});
  SetDefault("English", {{"timeUnit_hour", "hr"}, {"ago", "ago"}});
  EXPECT_EQ(TimeUtils::HourText(), "ชั่วโมง");
  stored = SystemLanguage::English;  // changed by the settings directly
  EXPECT_EQ(TimeUtils::HourText(), "hr");
  EXPECT_EQ(TimeUtils::MinuteText(), "[timeUnit_minute]");
  EXPECT_EQ(LocalizationDataContainer::Instance().LoadedLanguage(), SystemLanguage::English);
  // A language without files is accepted: its keys come back in brackets, and there is no fallback
  // to Thai or English.
  stored = SystemLanguage::French;  // no table at all
  EXPECT_EQ(LocalizationSystem::GetText("ago"), "[ago]");
}

// Texts set from memory do not merge with the file's, so "cancel" is gone afterwards. The second
// form names the kind of table and can also fill one that no file feeds, such as NpcFirstDialog.
TEST_F(LocalizationSystemTest, TablesHeldInMemoryReplaceTheirFiles) {
  SetDefault("Thai", {{"ok", "ตกลง"}, {"cancel", "ยกเลิก"}});
  EXPECT_EQ(LocalizationSystem::GetText("cancel"), "ยกเลิก");
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"ok", "โอเค"}});
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "โอเค");
  EXPECT_EQ(LocalizationSystem::GetText("cancel"), "[cancel]");  // the whole table is replaced
  LocalizationSystem::SetTable(SystemLanguage::Thai, LocalizationType::NpcFirstDialog, {{"npc01", "สวัสดีจ้ะ"}});
  EXPECT_EQ(LocalizationSystem::GetNpcFirstDialog("npc01"), "สวัสดีจ้ะ");
}

// ---- pre-load texts ----

TEST_F(LocalizationSystemTest, PreLoadTextsOfTheStoredLanguage) {
  auto preload = std::make_shared<test::MemoryTextAssets>();
  preload->files["PreLoadResources/PreLoadLocalization"] = R"({
    "Thai": {"ok": "ตกลง", "download_confirm_size": "ดาวน์โหลด {0} หรือไม่", "count": 3},
    "English": {"ok": "OK", "download_confirm_size": "Download {0}?"}
  })";
  LocalizationSystem::SetPreLoadAssets(preload);
  lv::test::LogCapture log;
  const LocalizationSystem::PreLoadTexts thai = LocalizationSystem::GetPreLoadLocalizedDict();
  EXPECT_EQ(LocalizationSystem::GetPreText(thai, "ok"), "ตกลง");
  EXPECT_EQ(LocalizationSystem::GetPreText(thai, "Downloading"), "[Downloading]");
  EXPECT_TRUE(LocalizationSystem::HasPreLoadKey(thai, "ok"));
  // The value of "count" is a number, so it is skipped with a warning and its key does not exist
  // in the map.
  EXPECT_FALSE(LocalizationSystem::HasPreLoadKey(thai, "count"));
  EXPECT_TRUE(log.Contains("1 values that are not texts skipped"));
  EXPECT_EQ(LocalizationSystem::GetPreTextFormat(thai, "download_confirm_size", "1.5 MB"), "ดาวน์โหลด 1.5 MB หรือไม่");

  stored = SystemLanguage::English;
  const LocalizationSystem::PreLoadTexts english = LocalizationSystem::GetPreLoadLocalizedDict();
  EXPECT_EQ(LocalizationSystem::GetPreTextFormat(english, "download_confirm_size", "1.5 MB"), "Download 1.5 MB?");
  EXPECT_EQ(LocalizationSystem::GetPreText(thai, "ok"), "ตกลง");  // a kept map does not follow

  // An absent `file` stands for no file at all, which must be told apart from a file with unusable
  // text. Unlike the normal tables, these failures are thrown as LocalizationError.
  struct Case {
    const char* what;
    std::optional<std::string> file;
    const char* message;
  };
  // The stored language is still English from above, so a file with just a Thai member fails for
  // lack of English.
  const Case failures[] = {
      {"no member for the language", std::string(R"({"Thai": {}})"), "have no texts for English"},
      {"not JSON", std::string("{"), "are not valid JSON"},
      {"not an object", std::string("[]"), "are not a JSON object of languages"},
      {"no file", std::nullopt, "not found"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    preload->files.clear();
    if (c.file) preload->files["PreLoadResources/PreLoadLocalization"] = *c.file;
    try {
      (void)LocalizationSystem::GetPreLoadLocalizedDict();
      // Reached only when nothing was thrown; without it a case that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const LocalizationError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Lumaville
