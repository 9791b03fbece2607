#include "app/hud/chat_ui_main_game.hpp"

#include <utility>

#include "app/hud/ui_main_game.hpp"

namespace Lumaville {

void ChatUiMainGame::OpenChatPanel(ChatRoomCategory category, std::string channelId) {
  openedCategory_ = category;
  openedChannelId_ = std::move(channelId);
  // The panel is opened: the unread badge goes.
  ChatMessageManager::SetUnreadChat(false);
  if (isOpeningChat_) return;
  isOpeningChat_ = true;
  if (UiMainGame* hud = UiMainGame::Current()) hud->OnOpenChatUi();
}

void ChatUiMainGame::CloseChatPanel() {
  if (!isOpeningChat_) return;
  isOpeningChat_ = false;
  if (UiMainGame* hud = UiMainGame::Current()) hud->OnCloseChatUi();
}

}  // namespace Lumaville
