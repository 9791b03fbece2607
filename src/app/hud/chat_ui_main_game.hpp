#pragma once
// ChatUiMainGame: the HUD's host of the chat panel. It knows whether the panel's popup is on show,
// opens it on a category and channel (the private chat's entry points and the HUD's chat button)
// and closes it, telling the HUD so that it hides and restores its panels. The chat panel itself
// attaches through SetChatPanel. Main thread.
#include <string>

#include "data/records/shared_enums.hpp"
#include "social/chat/chat_manager.hpp"

namespace Lumaville {

class ChatUiMainGame : public ChatHostView {
 public:
  bool IsOpeningChat() const override { return isOpeningChat_; }
  void OpenChatPanel(ChatRoomCategory category, std::string channelId) override;
  void CloseChatPanel();

  ChatPanelView* ChatPanel() const { return chatPanel_; }
  void SetChatPanel(ChatPanelView* chatPanel) { chatPanel_ = chatPanel; }
  ChatRoomCategory OpenedCategory() const { return openedCategory_; }
  const std::string& OpenedChannelId() const { return openedChannelId_; }

 private:
  ChatPanelView* chatPanel_ = nullptr;
  bool isOpeningChat_ = false;
  ChatRoomCategory openedCategory_ = ChatRoomCategory::none;
  std::string openedChannelId_;
};

}  // namespace Lumaville
