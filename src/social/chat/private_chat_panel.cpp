/*
 * Runs the private side of the chat panel: a button for each direct channel, one shown
 * conversation, and a warning while the other player is away. Channels come from the manager's
 * callback or with a message and become buttons in privateChatButtonDict. Selecting one fills the
 * message list and records its id in currrentShowChatChannelId, which decides whose messages and
 * presence reach the visible parts. Closing leaves the channel on the server, then removes the
 * button and selects another chat. Queued work and listeners carry a lifetime token because they
 * can outlive the panel.
 */
#include "social/chat/private_chat_panel.hpp"
#include "social/chat/chat_town.hpp"
#include "ui/widgets/button_binding.hpp"

#include <utility>

#include "core/load_action.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_box.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::Ref;

// ---- a private chat's button

PrivateChatCategoryButton::PrivateChatCategoryButton(const PrivateChatCategoryButton& other)
    : Cloneable(other), chatDisplay(other.chatDisplay), onClick(other.onClick), PrivateChatChannel(other.PrivateChatChannel) {}

// A null channel keeps the one the button already holds, such as one copied from the template.
void PrivateChatCategoryButton::Init(ClickAction action, const std::string& userId,
                                     std::shared_ptr<::Lumaville::PrivateChatChannel> channel) {
  onClick = std::move(action);
  if (channel) PrivateChatChannel = std::move(channel);
  BindClickToSelect();
  SetChatDisplay(userId);
}

// The callback goes first, so the panel has switched to this channel before the base class handles
// the button's own state.
void PrivateChatCategoryButton::UpdateActiveButton() {
  if (onClick) onClick(PrivateChatChannel);
  BaseSubMenuButton::UpdateActiveButton();
}

void PrivateChatCategoryButton::UpdateRemoteActive(bool isActive) {
  if (auto* icon = chatDisplay.Get()) icon->SetColor(isActive ? PresentColor : AwayColor);
}

void PrivateChatCategoryButton::SetChatDisplay(std::string userId) {
  if (userId.empty()) return;
  LoadChatDisplay(Ref<PrivateChatCategoryButton>(this), std::move(userId)).Forget();
}

// Takes a Ref instead of using this, because the button can be destroyed while the avatar data is
// awaited; the Ref then tests false and the load stops.
lv::engine::Task<void> PrivateChatCategoryButton::LoadChatDisplay(Ref<PrivateChatCategoryButton> self,
                                                                  std::string userId) {
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  if (!self || !avatar) co_return;
  const AvatarDataV2 key = AvatarDataV2::From(*avatar);
  // Makes the icon transparent until the load gives it a colour again.
  if (auto* icon = self->chatDisplay.Get()) icon->SetColor(Color::clear());
  if (!self->loadAction) self->loadAction = std::make_shared<LoadAction>();
  self->loadAction
      ->StartNew([self, key](LoadAction& action, lv::engine::CancellationToken token) {
        // The colour is passed as a function, so it reflects the player's presence when it is
        // called, not when the load began. A missing button or channel counts as away.
        return LoadChatAvatarIcon(action, token, self->chatDisplay, key, [self] {
          const bool present = self && self->PrivateChatChannel && self->PrivateChatChannel->IsRemoteActiveInChannel;
          return present ? PresentColor : AwayColor;
        });
      })
      .Forget();
}

void PrivateChatCategoryButton::OnDestroy() {
  if (loadAction) loadAction->Dispose();
}

void PrivateChatCategoryButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseSubMenuButton::RemapReferences(remap);
  // The copy constructor copies the template's reference. Without this remap a cloned button would
  // recolour the template's icon instead of its own.
  chatDisplay = remap(chatDisplay);
}

// ---- the private side

void PrivateChatPanel::Init(SelectCallback onSelect, std::function<void(bool)> setActiveInput,
                            ChatPanelMessage* message, ChatNotiPoint* notiPoint,
                            std::function<void(const std::string&)> setStatus, ChatPanel* owner) {
  onSelectPrivateChatButton = std::move(onSelect);
  setActiveInputField = std::move(setActiveInput);
  chatPanelMessage = message;
  chatNotiPoint = notiPoint;
  setChatPanelStatus = std::move(setStatus);
  owner_ = owner;
  // Must come after owner_ is set, since the chat module is reached through the owner.
  BindModule();
}

void PrivateChatPanel::BindModule() {
  MainGameChatManager* module = owner_ == nullptr ? nullptr : owner_->ChatModule();
  if (module == nullptr) return;
  const lv::core::LifetimeToken alive = AliveToken();
  // The manager holds one such callback, so registering here replaces any earlier one.
  module->AddOnPrivateChatDictValueChange(
      [this, alive](std::shared_ptr<PrivateChatChannel> channel, bool showImmediately) {
        if (alive) OnPrivateChatUpdate(std::move(channel), showImmediately);
      });
}

void PrivateChatPanel::OnPrivateChatUpdate(std::shared_ptr<PrivateChatChannel> channel, bool showImmediately) {
  if (!channel) return;
  const lv::core::LifetimeToken alive = AliveToken();
  // The token is tested again inside the queued call, because the panel may be destroyed between
  // the callback and the moment the queue runs it.
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, channel = std::move(channel), showImmediately] {
    if (!alive) return;
    // Must be set before the button is created: CreatePrivateChatButton compares this id with the
    // new channel's and selects the button on a match.
    if (showImmediately) showImmediatelyChannelId = channel->ChannelId();
    // A message may already have created the button through OnReceivePrivateMessage; a second one
    // for the same channel is not made.
    if (privateChatButtonDict.contains(channel->ChannelId())) return;
    if (setChatPanelStatus) setChatPanelStatus("");
    isPrivateTextShow = false;
    CreatePrivateChatButton(channel->RemoteUserId, channel);
  });
}

PrivateChatCategoryButton* PrivateChatPanel::ButtonOf(const std::string& channelId) const {
  const auto button = privateChatButtonDict.find(channelId);
  return button == privateChatButtonDict.end() ? nullptr : button->second.Get();
}

// Clones the template into the container, wires the copy to this panel and registers it. Returns
// null when the template, the container, the channel or the button component is missing.
PrivateChatCategoryButton* PrivateChatPanel::CreatePrivateChatButton(const std::string& userId,
                                                                     std::shared_ptr<PrivateChatChannel> channel) {
  lv::engine::GameObject* prefab = buttonTemplate.Get();
  lv::engine::GameObject* container = buttonContainer.Get();
  if (prefab == nullptr || container == nullptr || !channel) return nullptr;
  lv::engine::GameObject* copy = lv::engine::ui::InstantiateWidget(prefab, container->transform());
  copy->SetName(userId);
  copy->SetActive(true);
  auto* button = copy->GetComponent<PrivateChatCategoryButton>();
  if (button == nullptr) return nullptr;
  const lv::core::LifetimeToken alive = AliveToken();
  button->Init(
      [this, alive](std::shared_ptr<PrivateChatChannel> selected) {
        if (alive) SelectPrivateChat(std::move(selected));
      },
      userId, channel);
  const std::string channelId = channel->ChannelId();
  // Keyed by channel id, while the object is named after the user id; ButtonOf, presence changes
  // and closing all search by channel id.
  privateChatButtonDict[channelId] = Ref<PrivateChatCategoryButton>(button);
  // Keeps the listeners before it (the manager's own).
  auto before = std::move(channel->OnActiveValueChange);
  // The earlier listener is wrapped and called first, even when this panel is gone, because the
  // channel is shared and can outlive the panel.
  channel->OnActiveValueChange = [this, alive, before = std::move(before)](const std::string& id, bool active) {
    if (before) before(id, active);
    if (alive) OnPlayerStatusChange(id, active);
  };
  if (chatNotiPoint != nullptr) chatNotiPoint->AddPrivateChatButton(button);
  // A request is used once. With "c1" pending, the button of "c1" clears it and selects itself,
  // and a button created later for "c2" stays unselected.
  if (showImmediatelyChannelId == channelId) {
    showImmediatelyChannelId.clear();
    button->Select();
  }
  return button;
}

// Asks the channel group rather than the button map, so it also finds joined channels that have no
// button yet.
std::shared_ptr<PrivateChatChannel> PrivateChatPanel::ChannelOfGroup(const std::string& channelId) const {
  MainGameChatManager* module = owner_ == nullptr ? nullptr : owner_->ChatModule();
  if (module == nullptr || channelId.empty()) return nullptr;
  return module->GetChatChannelGroup().GetPrivateChatChannel(channelId);
}

// Three outcomes: an existing button is selected, a channel known to the group gets a button that
// selects itself, and an unknown or empty id falls back to SelectFirstPrivateChat.
void PrivateChatPanel::SelectPrivateChat(const std::string& channelId) {
  if (chatPanelMessage != nullptr) chatPanelMessage->ClearChatMessage(ChatRoomCategory::direct);
  if (PrivateChatCategoryButton* button = ButtonOf(channelId)) {
    button->Select();
    return;
  }
  std::shared_ptr<PrivateChatChannel> channel = ChannelOfGroup(channelId);
  if (!channel) {
    lv::engine::Debug::LogWarning("[PrivateChatPanel] No private chat of the channel \"" + channelId +
                                  "\"; the first chat is selected");
    SelectFirstPrivateChat();
    return;
  }
  showImmediatelyChannelId = channelId;
  CreatePrivateChatButton(channel->RemoteUserId, channel);
}

void PrivateChatPanel::SelectPrivateChat(std::shared_ptr<PrivateChatChannel> channel) {
  if (!channel) return;
  if (isPrivateTextShow) {
    isPrivateTextShow = false;
    if (setChatPanelStatus) setChatPanelStatus("");
  }
  // Has to run while currrentShowChatChannelId still names the previous chat. Choosing the shown
  // channel again does not deselect its button.
  if (PrivateChatCategoryButton* shown = ButtonOf(currrentShowChatChannelId); shown != nullptr && shown->PrivateChatChannel != channel) {
    shown->Deselect();
  }
  if (onSelectPrivateChatButton) onSelectPrivateChatButton(channel->RemoteUserId, channel->RemoteUsername, channel->ChannelId());
  if (chatPanelMessage != nullptr) chatPanelMessage->SetPrivateChatDataToChatPanel(channel->CurrentSetMessages(), true, false);
  currrentShowChatChannelId = channel->ChannelId();
  if (setActiveInputField) setActiveInputField(true);
  SetWarning(channel->IsRemoteActiveInChannel, channel->RemoteUsername);
  if (auto* close = privateChatCloseButton.Get()) {
    const lv::core::LifetimeToken alive = AliveToken();
    // The handler reads the shown id when clicked instead of capturing it, so it closes whichever
    // chat is open at that moment.
    BindOnlyClick(close, [this, alive] {
      if (alive) OnClosePrivateChat(currrentShowChatChannelId);
    });
  }
  if (lv::engine::GameObject* leave = leaveChatButton.Get(); leave != nullptr && !leave->activeSelf()) leave->SetActive(true);
}

// Prefers the chat already shown, then the map's first entry. With buttons "a" and "b" and "b"
// shown, "b" is selected again. With no button at all, the empty text appears and the selection
// callback gets three empty strings.
void PrivateChatPanel::SelectFirstPrivateChat() {
  if (!privateChatButtonDict.empty()) {
    PrivateChatCategoryButton* button = currrentShowChatChannelId.empty() ? nullptr : ButtonOf(currrentShowChatChannelId);
    if (button == nullptr) button = privateChatButtonDict.begin()->second.Get();
    if (button != nullptr) {
      button->Select();
      return;
    }
  }
  // Remembers that the status line holds the empty text, so that the next SelectPrivateChat knows
  // to clear it.
  isPrivateTextShow = true;
  if (setChatPanelStatus) setChatPanelStatus(LocalizationSystem::GetText("chat_private_empty"));
  if (onSelectPrivateChatButton) onSelectPrivateChatButton("", "", "");
}

void PrivateChatPanel::OnReceivePrivateMessage(const std::string& channelId, const std::string& senderId,
                                               const ChatMessageList& list) {
  if (ButtonOf(channelId) == nullptr) {
    if (std::shared_ptr<PrivateChatChannel> channel = ChannelOfGroup(channelId)) CreatePrivateChatButton(senderId, channel);
  }
  // Messages of other channels do not touch the visible list; theirs is filled from the channel's
  // stored messages when it is selected.
  if (channelId == currrentShowChatChannelId && chatPanelMessage != nullptr) {
    chatPanelMessage->SetPrivateChatDataToChatPanel(list, senderId == PlayerData::UserId, false);
  }
}

void PrivateChatPanel::OnPlayerStatusChange(const std::string& channelId, bool isActive) {
  PrivateChatCategoryButton* button = ButtonOf(channelId);
  if (button != nullptr) button->UpdateRemoteActive(isActive);
  // The button's colour follows presence for every channel, but the input field and the warning
  // belong to the shown one alone.
  if (channelId != currrentShowChatChannelId) return;
  if (setActiveInputField) setActiveInputField(true);
  const std::string name = button != nullptr && button->PrivateChatChannel ? button->PrivateChatChannel->RemoteUsername : "";
  SetWarning(isActive, name);
}

bool PrivateChatPanel::IsWarningShown() const {
  const lv::engine::GameObject* warning = warningOfflineObject.Get();
  return warning != nullptr && warning->activeSelf();
}

void PrivateChatPanel::SetWarning(bool isActive, const std::string& userName) {
  if (!isActive) {
    if (auto* text = warningText.Get()) text->SetText(LocalizationSystem::GetTextFormat("chat_warning", userName));
  }
  // Acts only when the object's state is wrong. Present (true) with the warning visible (true)
  // hides it, away (false) with it hidden (false) shows it, and the two unequal pairs are already
  // right.
  if (lv::engine::GameObject* warning = warningOfflineObject.Get(); warning != nullptr && warning->activeSelf() == isActive) {
    warning->SetActive(!isActive);
  }
}

void PrivateChatPanel::OnClosePrivateChat(const std::string& channelId) {
  PrivateChatCategoryButton* button = ButtonOf(channelId);
  if (button == nullptr) return;
  const std::string userId = button->PrivateChatChannel ? button->PrivateChatChannel->RemoteUserId : std::string();
  const lv::core::LifetimeToken alive = AliveToken();
  PrivateChatPanel* panel = this;
  // A copy is needed: the close button passes currrentShowChatChannelId by reference, and that
  // member can change before the overlay's task has finished.
  std::string id = channelId;
  ChatTown::Overlays().ExecuteWithAlphaOverlayVoid(
      [panel, alive, id, userId] { return CloseChat(panel, alive, id, userId); });
}

lv::engine::Task<void> PrivateChatPanel::CloseChat(PrivateChatPanel* panel, lv::core::LifetimeToken alive,
                                                   std::string channelId, std::string userId) {
  MainGameChatManager* module = panel->owner_ == nullptr ? nullptr : panel->owner_->ChatModule();
  if (module != nullptr) {
    const bool left = co_await module->LeavePrivateChatChannel(channelId, userId);
    // A failed leave is only logged; the button is removed either way.
    if (!left) lv::engine::Debug::LogWarning("[PrivateChatPanel] The private chat was not left on the server");
  }
  // The panel may have been destroyed during the wait, so the token is checked before the pointer
  // is used again.
  if (!alive) co_return;
  panel->RemoveButton(channelId);
}

void PrivateChatPanel::RemoveButton(const std::string& channelId) {
  // Cleared first, so HidePrivateChatComponent finds no shown button to deselect and
  // SelectFirstPrivateChat does not look for the closed chat. channelId must therefore not refer
  // to this member; CloseChat passes its own copy.
  currrentShowChatChannelId.clear();
  HidePrivateChatComponent();
  Ref<PrivateChatCategoryButton> button;
  if (const auto found = privateChatButtonDict.find(channelId); found != privateChatButtonDict.end()) {
    button = found->second;
    // Erased before SelectFirstPrivateChat runs, which could otherwise pick the button that is
    // being destroyed.
    privateChatButtonDict.erase(found);
  }
  if (chatPanelMessage != nullptr) chatPanelMessage->ClearChatMessage(ChatRoomCategory::direct);
  // The notification point is told before the button is destroyed, while the pointer is still
  // valid.
  if (chatNotiPoint != nullptr) chatNotiPoint->RemovePrivateChatButton(button.Get());
  if (button) lv::engine::Object::Destroy(button->gameObject());
  SelectFirstPrivateChat();
}

// Returns the private side to a state with no chat shown. Buttons and channels stay, so a chat can
// be selected again later.
void PrivateChatPanel::HidePrivateChatComponent() {
  isPrivateTextShow = false;
  if (setChatPanelStatus) setChatPanelStatus("");
  if (PrivateChatCategoryButton* shown = ButtonOf(currrentShowChatChannelId)) shown->Deselect();
  currrentShowChatChannelId.clear();
  if (lv::engine::GameObject* leave = leaveChatButton.Get(); leave != nullptr && leave->activeSelf()) leave->SetActive(false);
  if (lv::engine::GameObject* warning = warningOfflineObject.Get(); warning != nullptr && warning->activeSelf()) {
    warning->SetActive(false);
  }
}

}  // namespace Lumaville
