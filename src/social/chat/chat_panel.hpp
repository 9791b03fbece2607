#pragma once
// ChatPanel: the full chat window of the main scene. The public side has a tab per public category
// (system, world, zone, club) over one list; the private side a button per private chat
// (PrivateChatPanel) over the selected chat's list. A switch toggles the sides; the sender's input
// row sits below. Red-dot badges on the tabs, the private buttons and the switch tell where unread
// lines are (ChatNotiPoint). ChatPanelMessage is the message area: the system category's own list
// view and the one view the other categories share, the new-message button and the warning line.
// Main thread; OnReceiveNewMessage may be called from any thread (handled at once on the main
// thread, else at its next tick).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/chat_manager.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

class ChatAvatarPreloadManager;
class ChatMessageSender;
class ChatPanel;
class MainGameChatManager;
class NotiPoint;
class PrivateChatCategoryButton;
class PrivateChatPanel;

// A tab of the chat panel; selecting it (by a tap or by code) clears its badge first.
class ChatCategoryButton : public lv::engine::Cloneable<ChatCategoryButton, BaseSubMenuButton> {
 public:
  bool status = false;

  void Select() override;
  void SetNotiStatus(bool isNoti) override;
  bool Status() const { return status; }
  // Clicks call Select.
  void BindClickToSelect();
};

class PublicChatCategoryButton : public lv::engine::Cloneable<PublicChatCategoryButton, ChatCategoryButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> labelText;
  std::function<void()> onClick;
  ChatRoomCategory category = ChatRoomCategory::none;

  // Icon "icon_chat_<category>", label the text of "chat_<category>", clicks select.
  void Init(std::function<void()> action, ChatRoomCategory chatCategory);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void UpdateActiveButton() override;
};

// The badges of the panel: the public tabs, the private chat buttons and the switch.
class ChatNotiPoint {
 public:
  std::map<std::string, lv::engine::Ref<PrivateChatCategoryButton>> privateChatButtonDict;
  std::map<ChatRoomCategory, lv::engine::Ref<ChatCategoryButton>> defaultChatButtonDict;
  lv::engine::Ref<NotiPoint> switchButtonNotiPoint;
  bool isDefaultChatPanelActive = true;
  bool currentSwitchStatus = false;

  void Init(const std::map<ChatRoomCategory, lv::engine::Ref<ChatCategoryButton>>& buttons);
  void SetIsDefaultChatPanelActive(ChatRoomCategory category);
  void UpdateNotiOnSwitch(bool isDefaultActive);
  void UpdateSwitchOnReceiveNewMessage(ChatRoomCategory category);
  void UpdateChatStatus(ChatRoomCategory category, bool status, const std::string& channelId);
  void AddPrivateChatButton(PrivateChatCategoryButton* button);
  void RemovePrivateChatButton(PrivateChatCategoryButton* button);
  bool GetChatNotiStatus() const;
  bool GetNotiStatusForDefaultChat() const;
  bool GetNotiStatusForPrivateChat() const;
  void SetSwitchNotiStatus(bool status);
};

class ChatPanelMessage {
 public:
  static constexpr float TextBoxSize = 250.0f;
  static constexpr int WarningMessageDelayTime = 3000;
  static constexpr int MessageLimit = 100;

  struct ChatScrollComponent {
    Qv::StartInfiniteLoop infiniteLoop;
    lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopScroll;
    lv::engine::Ref<lv::engine::GameObject> cellTemplate;
    bool isInitScroll = false;
  };

  ChatScrollComponent systemChat;
  ChatScrollComponent playerChat;
  lv::engine::Ref<lv::engine::ui::Button> newMessageButton;
  lv::engine::Ref<lv::engine::ui::Text> warningMessage;
  std::map<ChatRoomCategory, ChatScrollComponent*> chatScrollComponentDict;
  ChatRoomCategory currentShowChatCategory = ChatRoomCategory::none;

  ChatPanelMessage() = default;
  ChatPanelMessage(const ChatPanelMessage&) = delete;
  ChatPanelMessage& operator=(const ChatPanelMessage&) = delete;

  void Init(ChatPanel* owner);
  void ShowChatPanelByCategory(ChatRoomCategory category);
  void HideChatPanelByCategory(ChatRoomCategory category);
  void SetDataToChatPanel(ChatRoomCategory category, const std::string& senderId, const ChatMessageList& list);
  // The private chat's list in the direct view; refreshing when it is the player's own line.
  void SetPrivateChatDataToChatPanel(const ChatMessageList& list, bool isOwn, bool isNewChat);
  void ShowChatBoxScroll(ChatScrollComponent& view, const ChatMessageList& list, bool refresh, bool forceRefill);
  // The view's cells emptied and the new-message button hidden.
  void ClearChatMessage(ChatRoomCategory category);
  void ClearAndDeleteMessage(ChatRoomCategory category);
  void GotoLastMessage();
  // Dropped while a warning shows; else shown for WarningMessageDelayTime.
  void ShowWarningMessage(const std::string& text);
  // Every row of every view, from the last to the first, shows its icon again.
  void UpdateAllDynamicChat();

  ChatScrollComponent* ViewOf(ChatRoomCategory category) const;
  bool IsNewMessageButtonShown() const;
  bool IsWarningShown() const;
  // The scroll position counted from the oldest line (1 at the newest end).
  static float PositionFromOldest(const lv::engine::ui::LoopScrollRect& view);

 private:
  void SetNewMessageButton(bool shown);
  static lv::engine::Task<void> HideNewMessageButtonAtEndOfFrame(lv::engine::Ref<lv::engine::ui::Button> button);
  static lv::engine::Task<void> HideWarningLater(lv::engine::Ref<lv::engine::ui::Text> warning,
                                                 lv::engine::CancellationToken token);

  ChatPanel* chatPanel = nullptr;
  std::unique_ptr<lv::engine::CancellationTokenSource> warning_;
};

class ChatPanel : public lv::engine::Behaviour, public ChatPanelView {
 public:
  std::map<ChatRoomCategory, lv::engine::Ref<ChatCategoryButton>> chatCategoryButtonDict;
  lv::engine::Ref<lv::engine::UIAnimation> chatUiAnimation;
  lv::engine::Ref<lv::engine::UIAnimation> uIAnimatedElement;
  lv::engine::Ref<lv::engine::ui::Text> chatPanelStatusText;
  lv::engine::Ref<lv::engine::ui::Text> switchChatButtonText;
  lv::engine::Ref<lv::engine::ui::Button> switchChatButton;
  lv::engine::Ref<lv::engine::GameObject> categoryPanelObject;
  lv::engine::Ref<lv::engine::GameObject> privateChatPanelObject;
  lv::engine::Ref<lv::engine::GameObject> overlay;
  lv::engine::Ref<lv::engine::GameObject> popupPanel;
  lv::engine::Ref<lv::engine::ui::Text> chatTitle;
  lv::engine::Ref<lv::engine::GameObject> tabButtonTemplate;
  lv::engine::Ref<lv::engine::GameObject> tabButtonContainer;
  // The sender's input row; the sender itself is the chat module's.
  lv::engine::Ref<lv::engine::GameObject> inputObject;
  lv::engine::Ref<lv::engine::ui::InputField> chatInputField;
  lv::engine::Ref<lv::engine::ui::Text> limitText;
  lv::engine::Ref<lv::engine::ui::Button> sendMessageButton;
  ChatPanelMessage chatPanelMessage;
  std::unique_ptr<PrivateChatPanel> privateChatPanel;
  ChatNotiPoint chatNotiPoint;
  std::unique_ptr<ChatAvatarPreloadManager> avatarUiPreloaderManager;
  bool initOnAwake = true;
  ChatRoomCategory lastOpenCategory = ChatRoomCategory::system;
  // Whether the world shows a system segment (a public map, a club room, a marital house); by
  // default read from the place the last travel entered.
  std::function<bool()> isSystemSegment;

  ChatPanel();
  ~ChatPanel() override;

  // The tabs in order, each with whether the input row shows on it.
  void Initialize(const std::vector<std::pair<ChatRoomCategory, bool>>& categories);
  void OpenChatPanel(ChatRoomCategory category, const std::string& channelId);
  void HideChatPanel();
  bool IsShowPopup() const;
  // From the chat module's message handling, for each shown line (any thread).
  void OnReceiveNewMessage(const MessageContent& content, const ChatMessageList* list) override;
  void SendMessageImmediately(const std::string& text);
  void ManaulSendChatMessage(const std::string& messageText, ChatRoomCategory category, MessageCode code,
                             bool isRichText);
  lv::engine::Task<void> ManaulSendChatMessageAsync(std::string messageText, ChatRoomCategory category,
                                                    MessageCode code);
  void AddMessageOnInputField(const std::string& text);
  void ClearChatByCategory(ChatRoomCategory category) override;
  void RefeshChatCategory(ChatRoomCategory category) override;
  void LeavePrivateChat(const std::string& channelId);
  void UpdateAllChatBoxes();
  void ShowWarningMessage(const std::string& text) override;
  void SetChatTitle(const std::string& text);
  void SetChatPanelStatusText(const std::string& text);
  // Preloads only while the panel is closed.
  void PreloadAvatarUi(std::string userId, std::shared_ptr<AvatarData> avatarData);
  lv::engine::GameObject* PopupPanel() const { return popupPanel.Get(); }
  ChatAvatarPreloadManager* AvatarUiPreloaderManager() const { return avatarUiPreloaderManager.get(); }

  // The chat module the panel reads (the main scene's unless one is set).
  MainGameChatManager* ChatModule() const;
  void SetChatModule(MainGameChatManager* module);
  // The chat module's sender, bound to this panel's input row on first use (none without a module).
  ChatMessageSender* Sender();

  // The side switch (run when its animation completes) and a tap on the switch.
  void SwitchCategoryPanel();
  void OnClickSwitchButton();
  void OnClickChatCategoryButton(bool showInput, ChatRoomCategory category);
  void OnSelectPrivateChatButton(const std::string& userId, const std::string& userName, const std::string& channelId);
  bool IsPrivateSideShown() const;

  // The panel with every part under `parent`, built and initialised as when it wakes.
  static ChatPanel* Build(lv::engine::Transform* parent);

 protected:
  void Awake() override;

 private:
  void OpenChatByCategoryAndChannelId(ChatRoomCategory category, std::string channelId);
  void OpenPrivateChatPanel(const std::string& channelId);
  void OpenDefaultChatPanel(ChatRoomCategory category);
  void SwitchChatPanel(ChatRoomCategory category, const std::string& channelId);
  void SwitchToPrivateChat();
  void SwitchToDefaultChat();
  void DeselectLastPublicTab();
  void UpdateNotiPointOnReceiveNewMessage(ChatRoomCategory category, const std::string& channelId);
  void HandleNewMessage(const MessageContent& content, const ChatMessageList& list);
  void SetActiveInput(bool active);

  MainGameChatManager* chatModule_ = nullptr;
  ChatMessageSender* boundSender_ = nullptr;
  bool initialized_ = false;
};

}  // namespace Lumaville
