// The shipped tables of assets/localization/: every file of both languages loads cleanly, both
// languages carry the same keys with the same placeholders, every key the code asks for exists, and
// every item of the world's item table has its name and description in both.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/regex.hpp"
#include "base/text.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "engine/file_io.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_system.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/masterdata_bundle.hpp"

namespace Lumaville {
namespace {

using lv::engine::LogType;
using lv::engine::SystemLanguage;

// Keys the built code and the start-up popups read from the default table.
const char* const kDefaultKeys[] = {
    "timeUnit_day",
    "timeUnit_hour",
    "timeUnit_minute",
    "timeUnit_second",
    "timeUnit_day_short",
    "timeUnit_hour_short",
    "timeUnit_minute_short",
    "timeUnit_second_short",
    "ago",
    "time",
    "ok",
    "cancel",
    "menu_confirm",
    "loading",
    "language_setting",
    "language_label_36",
    "language_label_10",
    "title_error_popup",
    "game_setting_return_to_title",
    "masterdata_download_failed",
    "masterdata_initializing",
    "system_init_data_error",
    "system_init_remote_data_error",
    "request_failed",
    "request_failed_unknown_reason",
    "network_request_ask_to_retry",
    "server_unavailable",
    "account_banned",
    "account_banned_title",
    "account_banned_reason",
    "error_network_message",
    "game_disconnected",
    "create_name_used_popup",
    "cannot_find_user_id",
    "welcome_user",
    "autherror",
    "auth_failed_reason",
    "feature_not_released",
    "error_cannot_restart",
    "warning_title",
    "club_editing",
    "marital_editing",
    "popup_cant_sell",
    "item_locked",
    "item_locked_specific",
    "cant_exchange",
    "mix_failed",
    "already_claimed",
    "data_item_error",
    "noti_get_reward",
    "popup_not_enough",
    "popup_not_moon",
    "currency01",
    "currency02",
    "skin",
    "costume",
    "avatar",
    "furniture",
    "consume",
    "material",
    // The main-game HUD.
    "add_floor_title",
    "add_floor_dis",
    "noti_unlocked_floor",
    "main_room",
    "menu_club",
    "megaphone_lock",
    "confirm_buy_megaphone",
    "block_shop_activity",
    "couple_house",
    "ownroom",
    "main_build",
    "main_build_club",
    "main_build_marital",
    "marital_permission_build",
    "club_permission_build",
    "map_myroom",
    "zone_myroom01",
};

// Keys the splash reads from the pre-load texts.
const char* const kPreLoadKeys[] = {
    "ok",
    "cancel",
    "language_setting",
    "language_label_36",
    "language_label_10",
    "download_confirm_size",
    "downloaded_total_and_speed",
    "cannot_process_without_download_patch",
    "new_version_available_title",
    "new_version_available",
    "go_to_store",
    "remoteconfig_fetch_failed",
    "addressable_initialization_failed",
    "addressable_failed_remote_path_mismatch",
    "addressable_failed_connection",
    "addressable_failed_disk_space",
    "addressable_failed_uncaught",
    "PreparingCatalog",
    "CheckingUpdate",
    "Downloading",
    "Finishing",
    "g_Data",
    "g_SpriteAtlas",
    "g_Frame",
    "g_Scene",
    "g_Prefabs",
    "g_Audio",
    "g_BuildModel",
    "g_BuildTexture",
    "g_FurnitureAniamtion",
    "g_Workboard",
    "g_Npc",
    "g_Map",
    "g_Cutscene",
    "g_Vfx",
    "g_Other",
    "g_Animation",
    "g_Store",
    "g_Partygame",
    "g_Arcadegame",
    "g_Boardgame",
    "g_Manual",
    "g_Notice",
    "g_GachaDetail",
    "g_Event",
    "g_Avatar",
    "g_Profile",
};

// The placeholders of a text ("{0}", "{1:N0}"), sorted.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A multiset ignores the order but keeps repeats: "{0} of {1}" matches "{1}: {0}", while "{0}
  // {0}" does not match "{0}". The format is part of the match, so "{1:N0}" and "{1}" differ.
  std::multiset<std::string> found;
  for (const lv::RegexMatch& m : lv::Regex(R"(\{[0-9]+(:[^}]*)?\})").Matches(text)) found.insert(m.value);
  return found;
}

// One code point of the Thai Unicode block is enough, so a Thai text with Latin words or digits in
// it passes and an empty text does not. The text is decoded first because a Thai letter takes
// three bytes in UTF-8.
bool HasThaiScript(const std::string& text) {
  for (const char32_t c : lv::Utf8ToUtf32(text)) {
    if (c >= 0x0E00 && c <= 0x0E7F) return true;
  }
  return false;
}

class LocalizationAssetsTest : public ::testing::Test {
 protected:
  LocalizationAssetsTest() {
    // Both resets come first so that the language and the tables of an earlier test are gone
    // before this fixture puts in its own getter and setter.
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    // The getter and the setter capture this fixture, so the destructor has to reset the hooks
    // before the object is gone.
    LocalizationHooks::SetLanguageGetter([this] { return stored; });
    LocalizationHooks::SetLanguageSetter([this](SystemLanguage l) { stored = l; });
    LocalizationSystem::InstallHooks();
  }
  ~LocalizationAssetsTest() override {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
  }

  // Every key and text of the default table of a language, read from its file.
  LocalizationTable DefaultTable(const char* language) {
    // Reads the file directly, for example ThaiLocalizationData.json for "Thai", so both languages
    // can be held side by side without switching the system's language.
    const auto file = LocalizationSystem::SourceTreeAssetFolder() / (std::string(language) + "LocalizationData.json");
    auto table = LocalizationDataContainer::ParseTable(lv::engine::File::ReadAllText(file), file.string());
    // A file that does not parse gives an empty table, which the caller has to check for, since
    // loops over an empty table pass without testing anything.
    return table ? *table : LocalizationTable{};
  }

  // The language the system reads through the hooks. Tests that do not set one run in Thai.
  SystemLanguage stored = SystemLanguage::Thai;
};

TEST_F(LocalizationAssetsTest, EveryTableFileOfBothLanguagesLoadsWithoutALogLine) {
  // Makes sure the loads below read the files of the source tree and not a copy in some other
  // folder.
  EXPECT_EQ(LocalizationSystem::AssetFolder(), LocalizationSystem::SourceTreeAssetFolder());
  ASSERT_TRUE(std::filesystem::is_directory(LocalizationSystem::AssetFolder()));
  for (const SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    SCOPED_TRACE(LanguageName(language));
    // The capture starts before the language is set, so it catches what the loading logs. Each
    // language gets a capture of its own.
    lv::test::LogCapture log;
    LocalizationSystem::SetSystemLanguage(language);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (const LocalizationTableFile& file : kLocalizationTableFiles) {
      EXPECT_TRUE(LocalizationDataContainer::Instance().HasTable(file.kind)) << LocalizationTypeName(file.kind);
    }
    // One known text per language shows that the switch replaced the texts and did not just load
    // the files.
    EXPECT_EQ(LocalizationSystem::GetText("ok"), language == SystemLanguage::Thai ? "ตกลง" : "OK");
  }
}

TEST_F(LocalizationAssetsTest, BothLanguagesCarryTheKeysTheCodeUsesWithTheSamePlaceholders) {
  const LocalizationTable thai = DefaultTable("Thai");
  const LocalizationTable english = DefaultTable("English");
  ASSERT_FALSE(thai.empty());
  // Equal sizes here, together with the last loop, which finds each Thai key in the English table,
  // mean that both tables have the same keys. No loop the other way round is needed.
  EXPECT_EQ(thai.size(), english.size());
  for (const char* key : kDefaultKeys) {
    SCOPED_TRACE(key);
    // These stop the test at a missing key, because the at() calls below need the key to be
    // present.
    ASSERT_EQ(thai.count(key), 1u);
    ASSERT_EQ(english.count(key), 1u);
    EXPECT_FALSE(english.at(key).empty());
    // A placeholder found in only one language would drop an argument or leave a gap in the shown
    // text.
    EXPECT_EQ(Placeholders(thai.at(key)), Placeholders(english.at(key)));
    // Thai in Thai script, except the name of English itself.
    if (std::string(key) != "language_label_10") {
      EXPECT_TRUE(HasThaiScript(thai.at(key)));
    }
  }
  for (const auto& [key, text] : thai) EXPECT_EQ(english.count(key), 1u) << key;
}

TEST_F(LocalizationAssetsTest, PreLoadTextsOfBothLanguages) {
  const LocalizationSystem::PreLoadTexts thai = LocalizationSystem::GetPreLoadLocalizedDict();
  // Read while the stored language is still Thai. Changing the stored value is enough for the
  // second call to return the English texts, with no call to SetSystemLanguage.
  stored = SystemLanguage::English;
  const LocalizationSystem::PreLoadTexts english = LocalizationSystem::GetPreLoadLocalizedDict();
  EXPECT_EQ(thai.size(), english.size());
  for (const char* key : kPreLoadKeys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(LocalizationSystem::HasPreLoadKey(thai, key));
    ASSERT_TRUE(LocalizationSystem::HasPreLoadKey(english, key));
    EXPECT_EQ(Placeholders(thai.at(key)), Placeholders(english.at(key)));
    if (std::string(key) != "language_label_10") {
      EXPECT_TRUE(HasThaiScript(thai.at(key)));
    }
  }
  // Comparing the whole sentence also checks where the argument is put in.
  EXPECT_EQ(LocalizationSystem::GetPreTextFormat(english, "download_confirm_size", "12.5 MB"),
            "New content is ready to download (12.5 MB). Download now?");
}

// Every item of the world's item table shows its own name and description in both languages (the
// Thai ones in Thai script), never its bracketed id.
TEST_F(LocalizationAssetsTest, EveryItemOfTheItemTableHasItsNameAndDescriptionInBothLanguages) {
  // The table is one JSON object whose keys are the item ids, and these ids are what the lookups
  // below take.
  const boost::json::value table = boost::json::parse(lv::engine::File::ReadAllText(
      MasterdataBundle::SourceTreeFolder() / "Static" / (std::string(MasterTables::kItemPrototypes) + ".json")));
  ASSERT_TRUE(table.is_object());
  // Guards against a cut or empty table, for which the loops below would pass with little or
  // nothing checked.
  ASSERT_GT(table.as_object().size(), 100u);
  for (const SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    SCOPED_TRACE(LanguageName(language));
    LocalizationSystem::SetSystemLanguage(language);
    for (const auto& entry : table.as_object()) {
      const std::string itemId(entry.key());
      const std::string name = LocalizationSystem::GetItemName(itemId);
      // A missing text comes back with the id inside it, so an id found in the name counts as
      // missing. The check does not stop the test, so one run lists all the items that lack a
      // text.
      EXPECT_FALSE(name.empty() || name.find(itemId) != std::string::npos) << itemId << ": " << name;
      const std::string description = LocalizationSystem::GetItemDescription(itemId);
      EXPECT_FALSE(description.empty() || description.find(itemId) != std::string::npos)
          << itemId << ": " << description;
      // Only Thai can be checked by its script. An English text passes if it is not empty and does
      // not contain the id.
      if (language == SystemLanguage::Thai) {
        EXPECT_TRUE(HasThaiScript(name)) << itemId << ": " << name;
        EXPECT_TRUE(HasThaiScript(description)) << itemId << ": " << description;
      }
    }
  }
}

TEST_F(LocalizationAssetsTest, TheClockAndThePopupsReadTheShippedTexts) {
  // The span is 0 days, 2 hours, 5 minutes and 0 seconds. Units of zero are left out and each unit
  // shown is followed by a space, hence the space at the end. The flag chooses the short unit
  // names, as in "2 h 5 m " below.
  EXPECT_EQ(TimeUtils::GetDurationText(lv::TimeSpan(0, 2, 5, 0), false), "2 ชั่วโมง 5 นาที ");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("system_init_data_error", "0030"),
            "ไม่สามารถเตรียมข้อมูลเกมได้ (รหัส 0030) กรุณากลับสู่หน้าแรกแล้วลองใหม่อีกครั้ง");
  // The checks above rely on the stored language being Thai, so the switch has to come after them.
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(TimeUtils::GetDurationText(lv::TimeSpan(0, 2, 5, 0), true), "2 h 5 m ");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("error_network_message", "Exceeded max retry attempts"),
            "A network error occurred: Exceeded max retry attempts");
  // The name of the Thai language is written in Thai even in the English table, just as the name
  // of English is exempt from the Thai script check in the tests above.
  EXPECT_EQ(LocalizationSystem::GetText("language_label_36"), "ภาษาไทย");
}

}  // namespace
}  // namespace Lumaville
