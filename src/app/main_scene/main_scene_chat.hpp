#pragma once
// MainSceneChat: the town's chat doors (town/town_chat.hpp) over the main scene's chat module,
// MainGameChatManager. Each door finds the module when it is called, and does nothing while none
// runs. The composition root makes the one instance and hands it to the town. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "town/town_chat.hpp"

namespace Lumaville {

class MainSceneChat final : public TownChat {
 public:
  bool HasChat() const override;
  bool IsChatOpen() const override;

  void SendSystemMessage(std::string text) override;
  void SendNotice(NoticeType type, std::vector<LogMessageArgs> args) override;
  void SendGetItemNotice(NoticeType type, std::string itemId) override;
  void SendComposedLine(std::string text, ChatRoomCategory category, MessageCode code, bool isRichText) override;
  lv::engine::Task<void> SendComposedLineAsync(std::string text, ChatRoomCategory category, MessageCode code) override;
  void ShowBubble(MessageContent content) override;

  lv::engine::Task<void> JoinClubChat() override;
  lv::engine::Task<void> LeaveClubChat() override;
  bool IsInClubChat(const std::string& userId) const override;

  void JoinPrivateChat(std::string senderId, std::string senderName) override;
  void OpenPrivateChatFromProfile(std::string userId, std::string username) override;
  std::optional<std::string> PrivateChannelWith(const std::string& userId) const override;
};

}  // namespace Lumaville
