#pragma once
// The private side of the chat panel: PrivateChatPanel lists the player's private chats as a row of
// buttons (PrivateChatCategoryButton, each with the other player's avatar icon, greyed while that
// player is not in the chat), shows the selected chat's lines and a warning when its partner is
// away, closes a chat, and tells the chat panel which chat is selected so the sender posts into it.
// Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/chat_panel.hpp"

namespace Lumaville {

class LoadAction;

class PrivateChatCategoryButton : public lv::engine::Cloneable<PrivateChatCategoryButton, ChatCategoryButton> {
 public:
  using ClickAction = std::function<void(std::shared_ptr<::Lumaville::PrivateChatChannel>)>;

  static constexpr lv::engine::Color PresentColor{1, 1, 1, 1};
  static constexpr lv::engine::Color AwayColor{0.5f, 0.5f, 0.5f, 1};

  lv::engine::Ref<lv::engine::ui::RawImage> chatDisplay;
  ClickAction onClick;
  std::shared_ptr<::Lumaville::PrivateChatChannel> PrivateChatChannel;
  std::shared_ptr<LoadAction> loadAction;

  PrivateChatCategoryButton() = default;
  // A copy loads its own icon.
  PrivateChatCategoryButton(const PrivateChatCategoryButton& other);

  void Init(ClickAction action, const std::string& userId, std::shared_ptr<::Lumaville::PrivateChatChannel> channel);
  void SetChatDisplay(std::string userId);
  void UpdateRemoteActive(bool isActive);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void UpdateActiveButton() override;
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> LoadChatDisplay(lv::engine::Ref<PrivateChatCategoryButton> self, std::string userId);
};

class PrivateChatPanel : public lv::core::WithLifetime {
 public:
  using SelectCallback =
      std::function<void(const std::string& userId, const std::string& userName, const std::string& channelId)>;

  std::map<std::string, lv::engine::Ref<PrivateChatCategoryButton>> privateChatButtonDict;
  lv::engine::Ref<lv::engine::GameObject> buttonTemplate;
  lv::engine::Ref<lv::engine::GameObject> buttonContainer;
  lv::engine::Ref<lv::engine::ui::Button> privateChatCloseButton;
  lv::engine::Ref<lv::engine::GameObject> leaveChatButton;
  lv::engine::Ref<lv::engine::GameObject> warningOfflineObject;
  lv::engine::Ref<lv::engine::ui::Text> warningText;
  SelectCallback onSelectPrivateChatButton;
  std::function<void(bool)> setActiveInputField;
  std::function<void(const std::string&)> setChatPanelStatus;
  ChatPanelMessage* chatPanelMessage = nullptr;
  ChatNotiPoint* chatNotiPoint = nullptr;
  std::string currrentShowChatChannelId;
  std::string showImmediatelyChannelId;
  bool isPrivateTextShow = false;

  // Stores the callbacks and becomes the chat module's listener of added private channels.
  void Init(SelectCallback onSelect, std::function<void(bool)> setActiveInput, ChatPanelMessage* message,
            ChatNotiPoint* notiPoint, std::function<void(const std::string&)> setStatus, ChatPanel* owner);
  // A private channel was added (queued to the main thread).
  void OnPrivateChatUpdate(std::shared_ptr<PrivateChatChannel> channel, bool showImmediately);
  // By channel id: its button, or one made from the channel group's channel. A channel id with
  // neither is logged and the first chat is selected.
  void SelectPrivateChat(const std::string& channelId);
  void SelectPrivateChat(std::shared_ptr<PrivateChatChannel> channel);
  void SelectFirstPrivateChat();
  void OnReceivePrivateMessage(const std::string& channelId, const std::string& senderId, const ChatMessageList& list);
  void OnPlayerStatusChange(const std::string& channelId, bool isActive);
  void OnClosePrivateChat(const std::string& channelId);
  void LeavePrivateChatByChannelId(const std::string& channelId) { OnClosePrivateChat(channelId); }
  void HidePrivateChatComponent();
  // Becomes the chat module's listener of added private channels (again after a module change).
  void BindModule();
  const std::string& CurrrentShowChatChannelId() const { return currrentShowChatChannelId; }

  PrivateChatCategoryButton* ButtonOf(const std::string& channelId) const;
  bool IsWarningShown() const;

 private:
  PrivateChatCategoryButton* CreatePrivateChatButton(const std::string& userId,
                                                     std::shared_ptr<PrivateChatChannel> channel);
  std::shared_ptr<PrivateChatChannel> ChannelOfGroup(const std::string& channelId) const;
  void SetWarning(bool isActive, const std::string& userName);
  void RemoveButton(const std::string& channelId);
  static lv::engine::Task<void> CloseChat(PrivateChatPanel* panel, lv::core::LifetimeToken alive, std::string channelId,
                                          std::string userId);

  ChatPanel* owner_ = nullptr;
};

}  // namespace Lumaville
