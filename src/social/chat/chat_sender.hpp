#pragma once
// ChatMessageSender: the sending half of the chat panel. It limits what the player types (50
// counted characters, Thai combining marks free), keeps the counter, inserts symbols, and turns a
// send into a record posted by the chat module: typed sends (the input line, a sticker) pass the
// send limit (3 in any 10 seconds) and the word filter and go to the channel the panel shows;
// manual sends (megaphone, club lines) take their category and code from the caller and bypass
// both. All sends reach the network on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/lifetime.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/realtime/chat_records.hpp"

namespace lv::engine::ui {
class InputField;
class Text;
class Button;
}  // namespace lv::engine::ui

namespace Lumaville {

class MainGameChatManager;
class ChatPanelView;

class ChatMessageSender : public lv::core::WithLifetime {
 public:
  static constexpr std::int32_t LimitInputText = 50;
  static constexpr std::size_t StickerCharacterCount = 10;
  static constexpr std::int32_t MessageSpamAmountLimit = 3;
  static constexpr std::int32_t MessageSpamDelayLimit = 10000;
  // The 14 Thai combining marks the counter and the limit leave out.
  static constexpr std::u32string_view SkipThaiCharacter =
      U"\u0E31\u0E34\u0E35\u0E36\u0E37\u0E47\u0E38\u0E39\u0E4C\u0E4D\u0E48\u0E49\u0E4A\u0E4B";
  // The warning of the send limit (shown by the panel for 3000 ms).
  static constexpr std::string_view SpamWarningText =
      "\u0E04\u0E38\u0E22\u0E40\u0E22\u0E2D\u0E30\u0E40\u0E01\u0E34\u0E19\u0E44\u0E1B\u0E41\u0E25\u0E49\u0E27 "
      "\u0E1E\u0E31\u0E01\u0E0B\u0E31\u0E01\u0E19\u0E34\u0E14\u0E41\u0E25\u0E49\u0E27\u0E04\u0E48\u0E2D\u0E22"
      "\u0E04\u0E38\u0E22\u0E43\u0E2B\u0E21\u0E48\u0E19\u0E30";
  static constexpr lv::engine::Color LimitColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  static constexpr lv::engine::Color NormalColor{0.5f, 0.5f, 0.5f, 1.0f};

  explicit ChatMessageSender(MainGameChatManager& chat);
  ~ChatMessageSender();

  // Binds the panel and its scene parts (any may be absent): the send button to a typed send, the
  // input's changes to the counter and its per-character check to OnValidateInput.
  void Init(ChatPanelView* chatPanel, lv::engine::ui::InputField* chatInputField, lv::engine::ui::Text* limitText,
            lv::engine::GameObject* inputObject, lv::engine::ui::Button* sendMessageButton);

  // The counted length of a text: UTF-16 units without the Thai marks.
  static std::int32_t CountText(std::string_view text);
  // The character to insert, or 0 to refuse it.
  char32_t OnValidateInput(const std::string& text, char32_t addedChar) const;
  void OnInputTextValueChange(const std::string& text);
  // Appends a symbol when the joined text stays within 50 text units (Thai marks counted).
  void AddMessageToInputField(const std::string& text);
  // The counter as shown ("{0}/50") and its colour.
  const std::string& CounterText() const { return counterText_; }
  lv::engine::Color CounterColor() const { return counterColor_; }

  // A typed send of the input's text (started, not awaited).
  void OnCallSendMessage();
  // A typed send of the given text (the sticker picker passes the sticker's item id).
  lv::engine::Task<void> OnCallSendMessage(std::string text);
  void ManualSendMessage(std::string text, ChatRoomCategory category, MessageCode code, bool isRichText);
  lv::engine::Task<void> ManualSendMessageAsync(std::string text, ChatRoomCategory category, MessageCode code);
  // Stores the category and finds its channel; false when it has none (direct has none here).
  bool SetCurrentChatCategory(ChatRoomCategory category);
  void SetCurrentPrivateChatChannelId(std::string channelId, std::string userId, std::string username);
  void SetActiveTextInput(bool active);
  void ClearMesgInputField();
  MessageContent GetMessageContent(std::string text, ChatRoomCategory category, MessageCode code, bool isRichText) const;
  // The item's category has the sticker subtype and the player's bag holds it.
  static bool CheckStickerMessage(const std::string& text);

  // The input's text (the input field's when one is bound).
  std::string InputText() const;
  void SetInputText(std::string text);
  std::int32_t MessageSpamAmount() const { return messageSpamAmount_; }
  ChatRoomCategory CurrentChatCategory() const { return currentChatCategory_; }
  const std::string& CurrentChannelId() const { return currentChannelId_; }

 private:
  bool CheckSendMessageSpam();
  lv::engine::Task<void> CountdownMessageSpamDelay();
  lv::engine::Task<void> ValidateAndSendMessage(std::string text);
  lv::engine::Task<void> CheckJoinedChannel();
  std::string ChannelIdOf(ChatRoomCategory category) const;
  static lv::engine::Task<void> PostOnMainThread(MainGameChatManager* chat, MessageContent content,
                                                 std::string channelId);

  MainGameChatManager& chat_;
  ChatPanelView* chatPanel_ = nullptr;
  lv::engine::ui::InputField* chatInputField_ = nullptr;
  lv::engine::ui::Text* limitText_ = nullptr;
  lv::engine::GameObject* inputObject_ = nullptr;
  std::string inputText_;
  std::string counterText_ = "0/50";
  lv::engine::Color counterColor_ = NormalColor;
  ChatRoomCategory currentChatCategory_ = ChatRoomCategory::none;
  std::string currentChannelId_;
  std::string currentUserId_;
  std::string currentUsername_;
  std::int32_t messageSpamAmount_ = 0;
};

}  // namespace Lumaville
