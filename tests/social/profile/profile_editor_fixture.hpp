#pragma once
// The profile with the world's master data, its content and the shipped profile texts: the game
// database loaded from the world, the local player's items as the world holds them, the colour
// tables of the content, and the editor's templates registered.
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_records.hpp"
#include "profile_content_fixture.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/profile/profile_editor.hpp"
#include "support/game/test_texts.hpp"
#include "localization/localization_type.hpp"

namespace Lumaville::profile_test {

class ProfileEditorFixture : public ProfileContentFixture {
 protected:
  ProfileEditorFixture() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }

  void SetUp() override {
    ProfileContentFixture::SetUp();
    auto download = system->DownloadDependencies("g_Data");
    ASSERT_TRUE(Done(download));
    download.Release();
    Await(InGameColor::InGameColorConst::InitProfileColorData());
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    UseShippedProfileTexts();
    Profile::ProfileEditor::RegisterTemplates();
  }
  void TearDown() override {
    InGameColor::InGameColorConst::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    TimeUtils::ResetForTests();
    lv::test::ResetTexts();
    ProfileContentFixture::TearDown();
  }

  // The English Profile table as the client ships it; the other tables empty.
  static void UseShippedProfileTexts() {
    lv::test::UseTexts();
    const auto file = MasterdataBundle::SourceTreeFolder() / ".." / ".." / "localization" / "EnglishProfileLocalizationData.json";
    LocalizationSystem::Table table;
    const boost::json::value entries = boost::json::parse(lv::engine::File::ReadAllText(file));
    for (const boost::json::value& entry : entries.as_array()) {
      const boost::json::object& text = entry.as_object();
      table.emplace(std::string(text.at("key").as_string()), std::string(text.at("content").as_string()));
    }
    for (const auto language : {lv::engine::SystemLanguage::English, lv::engine::SystemLanguage::Thai}) {
      LocalizationSystem::SetTable(language, LocalizationType::Profile, table);
    }
  }

  // The local player's items, written into the world and read back as the client loads them.
  void HoldItems(const std::vector<std::string>& itemIds) {
    boost::json::object items;
    for (const std::string& id : itemIds) items[id] = boost::json::object{{"amount", 1}};
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["items"] = items;
    records.Write(session.UserId, info);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(records.Read(session.UserId))));
  }
};

}  // namespace Lumaville::profile_test
