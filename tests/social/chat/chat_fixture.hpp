#pragma once
// The chat module against the embedded world: the match fixture's signed-in client with its socket,
// the main scene's chat module made and initialised with a recording host, panel and compact chat,
// and other players on raw sockets that join channels and write into them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/match/match_fixture.hpp"
#include "base/json/json.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "net/network_player_server.hpp"
#include "player/player_server.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/main_game_chat_manager.hpp"

namespace lv::test {

// What the chat panel, the compact chat and the HUD's host were told.
struct ChatRecorder : Lumaville::ChatPanelView, Lumaville::SmallChatFeed, Lumaville::ChatHostView {
  std::vector<Lumaville::MessageContent> panel;
  std::vector<std::size_t> listSizes;  // the kept list's size after each record (0 for none)
  std::vector<Lumaville::MessageContent> small;
  std::vector<std::string> warnings;
  std::vector<Lumaville::ChatRoomCategory> refreshed;
  std::vector<Lumaville::ChatRoomCategory> cleared;
  std::vector<std::pair<Lumaville::ChatRoomCategory, std::string>> opened;
  bool open = false;

  void OnReceiveNewMessage(const Lumaville::MessageContent& content, const Lumaville::ChatMessageList* list) override {
    panel.push_back(content);
    listSizes.push_back(list ? list->size() : 0);
  }
  void RefeshChatCategory(Lumaville::ChatRoomCategory category) override { refreshed.push_back(category); }
  void ClearChatByCategory(Lumaville::ChatRoomCategory category) override { cleared.push_back(category); }
  void ShowWarningMessage(const std::string& text) override { warnings.push_back(text); }
  void OnSmallChatReceiveNewMessage(const Lumaville::MessageContent& content) override { small.push_back(content); }
  bool IsOpeningChat() const override { return open; }
  void OpenChatPanel(Lumaville::ChatRoomCategory category, std::string channelId) override {
    opened.emplace_back(category, std::move(channelId));
  }
};

class ChatFixture : public MatchFixture {
 protected:
  using Category = Lumaville::ChatRoomCategory;
  using Code = Lumaville::MessageCode;

  ChatFixture() {
    Lumaville::MegaphoneHandle::ResetForTests();
    Lumaville::ChatMessageManager::Clear();
    Lumaville::ChatMessageManager::SetUnreadChat(false);
    Lumaville::PlayerServer::Set(std::make_shared<Lumaville::NetworkPlayerServer>());
  }

  void TearDown() override {
    chat.reset();
    Lumaville::MegaphoneHandle::ResetForTests();
    Lumaville::ChatMessageManager::Clear();
    Lumaville::PlayerServer::ResetForTests();
    MatchFixture::TearDown();
  }

  // The module made and initialised, the socket connected.
  void StartChat(bool announcements = true) {
    ConnectSocket();
    Await(Lumaville::NetworkService::SyncServerTime());  // the player record's times are the server's
    chat = std::make_unique<Lumaville::MainGameChatManager>();
    chat->SetSmallChat(&recorder);
    Await(chat->InitializeModule(&recorder, &recorder, announcements));
  }

  // The first match join of the module (a room of the local player's own).
  void JoinFirstMatch(const std::string& matchId) { Await(chat->InitChatRoomOnJoinedMatch(matchId)); }

  // A channel of another player joined on its raw socket.
  services::gameserver::IChannel JoinAs(OtherPlayer& player, const std::string& target,
                                        services::gameserver::ChannelType type) {
    return Await(player.socket->JoinChatAsync(target, type, true, false));
  }
  void WriteAs(OtherPlayer& player, const std::string& channelId, const std::string& content) {
    Await(player.socket->WriteChatMessageAsync(channelId, content));
  }
  // A plain line as a client writes it.
  static std::string Line(const std::string& text) {
    Lumaville::MessageContent content;
    content.Message = text;
    content.Code = Lumaville::MessageCode::ChatMessage;
    return lv::json::WriteText(content);
  }
  // The notices' texts (both languages).
  static void NoticeTexts(Lumaville::LocalizationSystem::Table table) {
    Lumaville::LocalizationSystem::SetTable(engine::SystemLanguage::Thai, Lumaville::LocalizationType::Notice, table);
    Lumaville::LocalizationSystem::SetTable(engine::SystemLanguage::English, Lumaville::LocalizationType::Notice,
                                            std::move(table));
  }
  // Drives the task, declining each retry question the request road asks and putting away its
  // other popups.
  template <class T>
  T AwaitDecliningRetries(engine::Task<T> task) {
    for (int asked = 0; asked < 5 && DriveUntilPopup(task); ++asked) {
      // A retry question is declined; any other popup (a join the server refused) is put away.
      if (!Lumaville::NavigatorState::CancelPopup()) Lumaville::NavigatorState::HideAlertPopup();
    }
    return Await(std::move(task));
  }
  // Ticks until the panel holds n records.
  bool UntilPanelHas(std::size_t n) {
    return Until([this, n] { return recorder.panel.size() >= n; });
  }

  ChatRecorder recorder;
  std::unique_ptr<Lumaville::MainGameChatManager> chat;
};

}  // namespace lv::test
