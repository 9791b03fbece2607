// The notice pages of the settings panel over the shipped banners: each page builds the cards of
// its own groups each time it is shown; a page whose groups have no active banner shows the
// no-item label.
#include "app/settings/setting_notice.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/setting_manager.hpp"
#include "base/date_time.hpp"
#include "core/time_utils.hpp"
#include "data/base_data_container.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/notice_data_container.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "player/player_data.hpp"
#include "support/game/local_save_store.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

class SettingNoticeTest : public lv::test::TaskFixture {
 protected:
  SettingNoticeTest() {
    scenes.emplace(loop_);
    saveStore.emplace(dataDir.Path());  // the base page reads the settings record
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, TimeUtils::ThTimeOffset));
    NoticeDataContainer& notices = GameDatabase::Instance().NoticeDataContainer();
    StorageRequestList requests;
    notices.AddStaticStorageObjects(requests);
    const std::string banners = lv::engine::File::ReadAllText(
        MasterdataBundle::SourceTreeFolder() / "Static" / "Banners.json");
    for (const auto& request : requests) {
      request->SetValue(banners, "v1");
      EXPECT_TRUE(request->ConvertJson() && request->InitializeContainer());
    }
    EXPECT_TRUE(RunUntilCompleted(notices.InitAsync()));
  }
  void TearDown() override {
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    PlayerData::ResetForTests();
    scenes.reset();
    SettingManager::ResetForTests();
    saveStore.reset();
    TaskFixture::TearDown();
  }
  static std::vector<std::string> Cards(const SettingNotice& page) { return page.module.shownBannerIds; }

  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::optional<lv::engine::SceneManager> scenes;
};

TEST_F(SettingNoticeTest, EachPageShowsTheActiveBannersOfItsGroups) {
  SettingNoticeGroupA news;
  SettingNoticeGroupB events;
  lv::engine::Ref<lv::engine::GameObject> newsPage = SettingNoticeGroupA::Build(news, nullptr);
  lv::engine::Ref<lv::engine::GameObject> eventsPage = SettingNoticeGroupB::Build(events, nullptr);
  news.Initialize();
  events.Initialize();

  // The cards in the container's order of its active banners.
  std::vector<std::string> expected;
  const auto active = GameDatabase::Instance().NoticeDataContainer().GetActiveBannersByGroupId(
      std::vector<std::string>{"main", "store"});
  for (const RawBannerData& banner : *active) {
    if (NoticeBannerModule::CheckDisplayCondition(banner)) expected.push_back(banner.id);
  }
  // The store's starter pack banner waits for the store's data, which is not read here, and the
  // spring banner is for women only.
  ASSERT_EQ(expected.size(), 4u);
  news.RefreshPanel();
  Ticks(2);
  EXPECT_EQ(Cards(news), expected);
  EXPECT_EQ(news.contentPanel->transform()->childCount(), 4);
  EXPECT_FALSE(news.noItemLabel->activeSelf());

  // Shown again: built anew, not added to.
  news.RefreshPanel();
  Ticks(2);
  EXPECT_EQ(Cards(news), expected);
  EXPECT_EQ(news.contentPanel->transform()->childCount(), 4);

  // The fishing festival's window is over: nothing to show.
  events.RefreshPanel();
  Ticks(2);
  EXPECT_TRUE(Cards(events).empty());
  EXPECT_TRUE(events.noItemLabel->activeSelf());

  lv::engine::Object::DestroyImmediate(newsPage.Get());
  lv::engine::Object::DestroyImmediate(eventsPage.Get());
}

TEST_F(SettingNoticeTest, APageDestroyedWhileItsCardsLoadIsLeftAlone) {
  // The settings panel goes (with its pages) in the frame the cards are being made.
  auto news = std::make_unique<SettingNoticeGroupA>();
  lv::engine::Ref<lv::engine::GameObject> newsPage = SettingNoticeGroupA::Build(*news, nullptr);
  news->Initialize();
  news->RefreshPanel();
  lv::engine::Object::DestroyImmediate(newsPage.Get());
  news.reset();
  Ticks(3);  // the load resumes and touches nothing of the gone page
}

TEST_F(SettingNoticeTest, ABannerForTheOtherGenderIsNotShown) {
  RawBannerData banner;
  banner.gender = Gender::female;
  PlayerData::PlayerInfo.AvatarData.reset();
  EXPECT_FALSE(NoticeBannerModule::CheckDisplayCondition(banner)) << "the player's gender is unknown";
  banner.gender = Gender::all;
  EXPECT_TRUE(NoticeBannerModule::CheckDisplayCondition(banner));
}

}  // namespace
}  // namespace Lumaville
