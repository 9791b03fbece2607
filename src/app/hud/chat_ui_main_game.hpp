#pragma once
// The HUD's chat: ChatUiMainGame hosts the full chat panel (opens and closes it with the chat
// camera and the HUD's handlers, opens the emoticon picker), UiMainGameSmallChat is the compact
// chat of pages that open the panel on their category, with the page indicator following the
// compact chat's scroll. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/object.hpp"
#include "social/chat/chat_box.hpp"
#include "world/camera/chat_camera_controller.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/chat_placement.hpp"
#include "social/chat/compact_chat.hpp"

namespace Lumaville {

class ChatPanel;
class UiMainGame;

class ChatUiMainGame : public ChatHostView {
 public:
  // Set by a minigame that must close with the chat panel.
  static inline bool CloseCurrentNodeOnCloseChat = false;

  lv::engine::Ref<lv::engine::ui::Canvas> chatCanvas;
  lv::engine::Ref<ChatPanel> chatPanel;
  lv::engine::Ref<lv::engine::ui::Button> closeChatWindowButton;
  lv::engine::Ref<lv::engine::ui::Button> smallChatEmotionButton;
  lv::engine::Ref<lv::engine::ui::Button> chatPanelEmotionButton;
  std::function<void()> onOpenChatUi;
  std::function<void()> onCloseChatUi;
  std::unique_ptr<ChatCameraController> _chatCameraController;

  ChatUiMainGame();
  ~ChatUiMainGame() override;
  ChatUiMainGame(const ChatUiMainGame&) = delete;
  ChatUiMainGame& operator=(const ChatUiMainGame&) = delete;

  void Init(std::function<void()> onOpen, std::function<void()> onClose);
  void OpenChatPanel(ChatRoomCategory category, std::string channelId) override;
  void CloseChatPanel();
  void TryCloseChat();
  bool IsOpeningChat() const override;
  void LeavePrivateChat(const std::string& channelId);
  void SetChatSortOrder(int order);
  // Closes the emoticon picker when it is on top, else opens it.
  void OpenEmotionPanel();
  ChatPanel* ChatPanelOf() const { return chatPanel.Get(); }

  // The chat canvas with the panel and the buttons under `parent`.
  void Build(lv::engine::Transform* parent);

 private:
  bool initialized_ = false;
};

class UiMainGameSmallChat {
 public:
  std::vector<lv::engine::Ref<SmallChatPanel>> smallChatPanelList;
  lv::engine::Ref<lv::engine::ui::ScrollRect> smallChatScrollRect;
  ChatSlideBar smallChatSlideBar;
  // Routes the chat module's lines to the pages.
  SmallChatManager smallChatManager;

  // Pages open the chat panel on their category; scrolling moves the page indicator.
  void Init(UiMainGame* hud);
  // Feeds the pages from the chat module of the main scene, when there is one.
  void ConnectChatModule();
  std::vector<SmallChatPanel*> SmallChatPanelList() const;
  // The page the compact chat's scroll shows now.
  int CurrentPage() const;

  // The pages of all lines, world, zone and club, with their indicator, under `parent`.
  void Build(lv::engine::Transform* parent);
};

}  // namespace Lumaville
