/*
 * Builds a chat panel with a null parent, hands it a chat module that the fixture owns, and gives
 * tests short calls to join channels, open a category, deliver a line and read what the panel
 * shows. The joins write to the module's channel group, while Open, Receive and SwitchSide act on
 * the panel and then run ticks, so that the checks after them see a settled state. TearDown undoes
 * this in order: the panel goes first, since it was given a raw pointer to the module.
 */
#pragma once
// The chat panel as the HUD builds it, over a chat module of its own whose channel group the test
// fills, with the panel opened and every open and switch played to its end.
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/chat_ui_fixture.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/chat/private_chat_panel.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::test {

class ChatPanelFixture : public ChatUiFixture {
 protected:
  ChatPanelFixture() {
    module = std::make_unique<MainGameChatManager>();
    panel = ChatPanel::Build(nullptr);
    panel->SetChatModule(module.get());
  }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(panel->gameObject());
    Tick();
    module.reset();
    // The badge points and the unread flag are static state, which would otherwise carry over into
    // the next test.
    NotiPoint::ResetForTests();
    ChatMessageManager::SetUnreadChat(false);
    ChatUiFixture::TearDown();
  }

  // A joined channel of a public category.
  std::shared_ptr<ChatChannel> Join(ChatRoomCategory category) {
    // Name and id are made from the category's number, so world, which is 4, gets "ch-4". Joining
    // one category twice gives the same id twice.
    auto channel = std::make_shared<ChatChannel>("room-" + std::to_string(static_cast<int>(category)),
                                                 "ch-" + std::to_string(static_cast<int>(category)), category);
    module->GetChatChannelGroup().AddChannel(channel);
    return channel;
  }
  // A joined private chat with `userId`, its partner present or not.
  std::shared_ptr<PrivateChatChannel> JoinPrivate(const std::string& userId, bool present) {
    // The presences passed at construction tell the channel whether the partner is there; an empty
    // list means absent.
    std::vector<ChatChannel::UserPresence> presences;
    if (present) {
      ChatChannel::UserPresence presence;
      presence.UserId = userId;
      presences.push_back(presence);
    }
    auto channel = std::make_shared<PrivateChatChannel>(userId, "Name " + userId, "dm-" + userId, presences,
                                                        ChatRoomCategory::direct);
    module->GetChatChannelGroup().AddPrivateChannel(channel);
    return channel;
  }

  void Open(ChatRoomCategory category, const std::string& channelId = "") {
    panel->OpenChatPanel(category, channelId);
    Ticks(30);
  }
  // Without a list the panel gets the record alone, which is enough for badge checks; tests of the
  // list view pass the whole list too.
  void Receive(const MessageContent& content, const ChatMessageList* list = nullptr) {
    panel->OnReceiveNewMessage(content, list);
    Tick();
  }
  void SwitchSide() {
    panel->switchChatButton->Click();
    Ticks(20);
  }

  bool InputShown() const { return panel->inputObject->activeSelf(); }
  std::string Status() const { return panel->chatPanelStatusText->text(); }
  std::string Title() const { return panel->chatTitle->text(); }
  bool TabBadge(ChatRoomCategory category) const { return panel->chatCategoryButtonDict.at(category)->Status(); }
  bool SwitchBadge() const { return panel->chatNotiPoint.switchButtonNotiPoint->IsShown(); }
  lv::engine::ui::LoopScrollRect& SystemView() const { return *panel->chatPanelMessage.systemChat.loopScroll; }
  lv::engine::ui::LoopScrollRect& PlayerView() const { return *panel->chatPanelMessage.playerChat.loopScroll; }
  PrivateChatPanel& Private() const { return *panel->privateChatPanel; }

  std::unique_ptr<MainGameChatManager> module;
  // Not owned by the fixture: it lives with its game object, which TearDown destroys.
  ChatPanel* panel = nullptr;
};

}  // namespace Lumaville::test
