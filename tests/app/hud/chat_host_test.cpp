// The HUD's chat on the embedded world: a compact-chat page opens the chat panel on its category
// and hands the game to the panel; the close button hands it back; the compact chat's lines follow
// what the chat module routes; a full-screen game takes both chat groups into its slot and gives
// them back; the main-game slot hides with the main-game UI.
#include "app/hud/chat_ui_main_game.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "app/hud/hud_fixture.hpp"
#include "content/sprite_loader.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/chat_placement.hpp"

namespace Lumaville::test {
namespace {

// The HUD with the content the chat's sprites come from.
class ChatHostTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (HasFatalFailure()) return;
    namespace content = lv::services::content;
    std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-chat-content-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    contentDir = pattern;
    const std::filesystem::path folder = contentDir / "host-content";
    std::filesystem::copy(content::LocalContentHost::DefaultFolder(), folder, std::filesystem::copy_options::recursive);
    host.emplace(folder);
    content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    contentSystem.emplace(settings, loop_);
    location = OwnRoom(1);
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
    MakeHud();
  }
  void TearDown() override {
    if (UiMainGame* current = UiMainGame::Current()) lv::engine::Object::DestroyImmediate(current->gameObject());
    SpriteLoader::ResetForTests();
    contentSystem.reset();
    host.reset();
    std::error_code ignored;
    if (!contentDir.empty()) std::filesystem::remove_all(contentDir, ignored);
    HudFixture::TearDown();
  }
  ChatUiMainGame& Host() { return *hud->chatUiMainGame; }
  ChatPanel& Panel() { return *Host().chatPanel; }
  // Ticks until the panel's show effect has ended.
  void OpenThrough(SmallChatPanel* page) {
    page->openChatBoxButton->Click();
    Ticks(30);
  }

  std::filesystem::path contentDir;
  std::optional<lv::services::content::LocalContentHost> host;
  std::optional<lv::services::content::ContentSystem> contentSystem;
};

TEST_F(ChatHostTest, APageOpensThePanelOnItsCategoryAndTheCloseButtonHandsTheGameBack) {
  EXPECT_FALSE(Host().IsOpeningChat());
  EXPECT_FALSE(NavigatorFeatures::Current().IsChatOpen()) << "the navigator's question follows the HUD's chat";
  const std::vector<SmallChatPanel*> pages = hud->uiMainGameSmallChat->SmallChatPanelList();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0]->SmallChatCategory(), ChatRoomCategory::all);
  // The indicator shows the page in view from the start: the first bright, the others dimmed.
  const ChatSlideBar& dots = hud->uiMainGameSmallChat->smallChatSlideBar;
  ASSERT_EQ(dots.slideBar.size(), 4u);
  EXPECT_FLOAT_EQ(dots.slideBar[0]->color().a, ChatSlideBar::ActiveAlpha);
  for (std::size_t i = 1; i < dots.slideBar.size(); ++i)
    EXPECT_FLOAT_EQ(dots.slideBar[i]->color().a, ChatSlideBar::InActiveAlpha);
  OpenThrough(pages[1]);  // world
  EXPECT_TRUE(Host().IsOpeningChat());
  EXPECT_TRUE(NavigatorFeatures::Current().IsChatOpen());
  EXPECT_EQ(Panel().lastOpenCategory, ChatRoomCategory::world);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
  EXPECT_FALSE(hud->bottomPanel->activeSelf());

  Host().closeChatWindowButton->Click();
  EXPECT_FALSE(Host().IsOpeningChat());
  EXPECT_FALSE(NavigatorFeatures::Current().IsChatOpen());
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  EXPECT_TRUE(hud->bottomPanel->activeSelf());
  Host().TryCloseChat();
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing) << "a closed chat is not closed again";
}

TEST_F(ChatHostTest, TheAllPageReopensTheLastCategory) {
  const std::vector<SmallChatPanel*> pages = hud->uiMainGameSmallChat->SmallChatPanelList();
  OpenThrough(pages[2]);  // zone
  Host().CloseChatPanel();
  OpenThrough(pages[0]);
  EXPECT_EQ(Panel().lastOpenCategory, ChatRoomCategory::zone);
}

TEST_F(ChatHostTest, AFullScreenGameTakesBothChatGroupsIntoItsSlotAndGivesThemBack) {
  ChatMigrationInfo& info = *hud->chatMigrationInfo;
  ASSERT_EQ(info.slots.size(), 3u);
  lv::engine::Transform* panelGroup = info.ChatPanelMigrator.groupTransform.Get();
  lv::engine::Transform* smallGroup = info.SmallChatMigrator.groupTransform.Get();
  ASSERT_NE(panelGroup, nullptr);
  ASSERT_NE(smallGroup, nullptr);
  hud->MigrateChatPanelToExternalUiSlot(static_cast<int>(SlotMigrationIndex::ExternalGame));
  EXPECT_EQ(panelGroup->parent(), info.slots[1]->transform());
  EXPECT_EQ(smallGroup->parent(), info.slots[1]->transform());
  hud->MigrateChatPanelToMainGameUiSlot();
  EXPECT_EQ(panelGroup->parent(), info.slots[0]->transform());
  EXPECT_EQ(smallGroup->parent(), info.slots[0]->transform());

  hud->DisabledMainGameUi();
  EXPECT_FALSE(info.slots[0]->activeSelf());
  hud->EnabledMainGameUi();
  EXPECT_TRUE(info.slots[0]->activeSelf());
}

}  // namespace
}  // namespace Lumaville::test
