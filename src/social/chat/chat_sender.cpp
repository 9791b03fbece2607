/*
 * Turns input text or a caller's text into chat records and hands them to
 * MainGameChatManager::SendChatMessage. A typed send takes a slot of the send limit, rejoins a
 * lost private channel, builds and censors the record, clears the input and queues the post; a
 * manual send takes its category and code from the caller and uses neither the limit nor the
 * filter. Typed sends depend on the current category and channel id, so these must be selected
 * beforehand. Callbacks that can outlive the sender hold an AliveSelf pointer and do nothing to it
 * once it is gone.
 */
#include "social/chat/chat_sender.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/chat_record_text.hpp"
#include "social/chat/chat_town.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

bool IsSkipThai(char32_t c) { return ChatMessageSender::SkipThaiCharacter.find(c) != std::u32string_view::npos; }

std::int32_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// Swaps each line feed for a space, so the byte length stays the same: "a\nb" becomes "a b". Both
// send paths use it before they test for a sticker.
std::string WithoutLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

ChatMessageSender::ChatMessageSender(MainGameChatManager& chat)
    : chat_(chat) {}

ChatMessageSender::~ChatMessageSender() = default;

// Each call replaces all five pointers, so a part passed as null is unbound from the sender.
// Listeners are added rather than replaced: binding the same button twice would make one tap send
// twice.
void ChatMessageSender::Init(ChatPanelView* chatPanel, lv::engine::ui::InputField* chatInputField,
                             lv::engine::ui::Text* limitText, lv::engine::GameObject* inputObject,
                             lv::engine::ui::Button* sendMessageButton) {
  chatPanel_ = chatPanel;
  chatInputField_ = chatInputField;
  limitText_ = limitText;
  inputObject_ = inputObject;
  const lv::core::LifetimePtr<ChatMessageSender> alive = AliveSelf(this);
  if (sendMessageButton != nullptr) {
    sendMessageButton->onClick.AddListener([alive]() {
      if (ChatMessageSender* self = alive.Get()) self->OnCallSendMessage();
    });
  }
  if (chatInputField_ != nullptr) {
    chatInputField_->onValueChanged.AddListener([alive](const std::string& text) {
      if (ChatMessageSender* self = alive.Get()) self->OnInputTextValueChange(text);
    });
    chatInputField_->onValidateInput = [alive](const std::string& text, char32_t c) -> char32_t {
      ChatMessageSender* self = alive.Get();
      // With the sender gone the field still needs an answer, so the character is accepted as
      // typed.
      return self ? self->OnValidateInput(text, c) : c;
    };
  }
  // Brings the counter in line with text the field may already hold before the first change event.
  OnInputTextValueChange(InputText());
}

// Counts per code point: a Thai mark adds 0, a character above U+FFFF adds 2 and others add 1.
// U+0E01 followed by the mark U+0E34 counts 1, and "ab" plus one emoji such as U+1F600 counts 4.
std::int32_t ChatMessageSender::CountText(std::string_view text) {
  std::int32_t count = 0;
  for (char32_t c : lv::Utf8ToUtf32(text)) {
    if (!IsSkipThai(c)) count += Utf16Units(c);
  }
  return count;
}

// Marks are let through before the count is taken, since they add nothing to it: at 50 counted
// units a further letter gives 0, but a vowel mark can still complete the last letter.
char32_t ChatMessageSender::OnValidateInput(const std::string& text, char32_t addedChar) const {
  if (IsSkipThai(addedChar)) return addedChar;
  return CountText(text) == LimitInputText ? U'\0' : addedChar;
}

// The text and colour are stored even when no limit label is bound, so CounterText and
// CounterColor stay readable without a scene.
void ChatMessageSender::OnInputTextValueChange(const std::string& text) {
  const std::int32_t count = CountText(text);
  counterText_ = std::to_string(count) + "/" + std::to_string(LimitInputText);
  counterColor_ = count >= LimitInputText && count < LimitInputText * 2 ? LimitColor : NormalColor;
  if (limitText_ != nullptr) {
    limitText_->SetText(counterText_);
    limitText_->SetColor(counterColor_);
  }
}

void ChatMessageSender::AddMessageToInputField(const std::string& text) {
  std::string current = InputText();
  // Refuses the whole symbol rather than cutting it: 48 units plus a 2-unit emoji makes 50 and
  // fits, 49 plus 2 makes 51 and leaves the input unchanged.
  if (lv::Utf16Length(current) + lv::Utf16Length(text) > static_cast<std::size_t>(LimitInputText)) return;
  SetInputText(current + text);
}

std::string ChatMessageSender::InputText() const { return chatInputField_ ? chatInputField_->text() : inputText_; }

void ChatMessageSender::SetInputText(std::string text) {
  if (chatInputField_ != nullptr) {
    chatInputField_->SetText(text);
  } else {
    inputText_ = std::move(text);
    // Without a bound field there is no change listener, so the counter is refreshed by hand here.
    OnInputTextValueChange(inputText_);
  }
}

void ChatMessageSender::ClearMesgInputField() { SetInputText(std::string()); }

void ChatMessageSender::SetActiveTextInput(bool active) {
  if (inputObject_ != nullptr && inputObject_->activeSelf() != active) inputObject_->SetActive(active);
}

// A category lookup can't pick one private chat among several, so direct gives an empty id;
// SetCurrentPrivateChatChannelId supplies it instead.
std::string ChatMessageSender::ChannelIdOf(ChatRoomCategory category) const {
  if (category == ChatRoomCategory::direct) return std::string();
  return chat_.GetChatChannelGroup().GetChannelIdByCategory(category);
}

// Choosing direct empties the current channel id and returns false. Select the category first and
// the private channel after it, or the private id is wiped.
bool ChatMessageSender::SetCurrentChatCategory(ChatRoomCategory category) {
  currentChatCategory_ = category;
  currentChannelId_ = ChannelIdOf(category);
  return !currentChannelId_.empty();
}

void ChatMessageSender::SetCurrentPrivateChatChannelId(std::string channelId, std::string userId,
                                                       std::string username) {
  currentChannelId_ = std::move(channelId);
  currentUserId_ = std::move(userId);
  currentUsername_ = std::move(username);
}

// Ownership is part of the test: an id with the sticker subtype that isn't in the player's bag is
// sent as ordinary text.
bool ChatMessageSender::CheckStickerMessage(const std::string& text) {
  auto category = ChatTown::Database().ItemDataContainer().TryGetCategoryFromItemId(text);
  if (!category || category->subtype != ItemSubtype::sticker) return false;
  const std::vector<std::string>& bag = PlayerData::Inventory.BagItemIds();
  return std::find(bag.begin(), bag.end(), text) != bag.end();
}

MessageContent ChatMessageSender::GetMessageContent(std::string text, ChatRoomCategory category, MessageCode code,
                                                    bool isRichText) const {
  MessageContent content = MessageContentExtension::NewLocalPlayerRecord();
  content.Message = WithoutLineFeeds(std::move(text));
  // Message must already be set, as both tests read it. size() counts UTF-8 bytes, and the length
  // test comes first to spare ordinary lines the item and bag lookups.
  content.IsSticker = content.Message.size() == StickerCharacterCount && CheckStickerMessage(content.Message);
  content.Category = category;
  content.Code = code;
  content.IsRichText = isRichText;
  return content;
}

// ---- typed sends

bool ChatMessageSender::CheckSendMessageSpam() {
  // Each accepted send holds one slot for 10 seconds. After sends at 0, 1 and 2 s the amount is 3,
  // so one at 5 s gets the warning; at 10 s the first slot is freed and a send passes again.
  if (messageSpamAmount_ < MessageSpamAmountLimit) {
    CountdownMessageSpamDelay().Forget();
    return true;
  }
  if (chatPanel_ != nullptr) chatPanel_->ShowWarningMessage(std::string(SpamWarningText));
  return false;
}

Task<void> ChatMessageSender::CountdownMessageSpamDelay() {
  ++messageSpamAmount_;
  // Taken before the delay, because the sender may be destroyed while this waits; the slot is then
  // simply forgotten.
  const lv::core::LifetimePtr<ChatMessageSender> alive = AliveSelf(this);
  co_await lv::engine::Delay(MessageSpamDelayLimit);
  if (ChatMessageSender* self = alive.Get()) --self->messageSpamAmount_;
}

void ChatMessageSender::OnCallSendMessage() { OnCallSendMessage(InputText()).Forget(); }

// The limit is checked before the text is looked at, so a send of empty text takes a slot too.
Task<void> ChatMessageSender::OnCallSendMessage(std::string text) {
  if (!CheckSendMessageSpam()) co_return;
  co_await ValidateAndSendMessage(std::move(text));
}

// Returns at once for other categories or when the group still knows the channel. If the rejoin
// yields no channel for the user, the current id is left as it was.
Task<void> ChatMessageSender::CheckJoinedChannel() {
  if (currentChatCategory_ != ChatRoomCategory::direct) co_return;
  if (chat_.GetChatChannelGroup().GetChannelByChannelId(currentChannelId_)) co_return;
  co_await chat_.RejoinPrivateChat(currentUserId_, currentUsername_);
  // The channel joined again may be another object; the panel's selection gives the id it shows.
  if (auto channel = chat_.GetPrivateChatManager().GetPrivateChatChannelByUserId(currentUserId_)) {
    currentChannelId_ = channel->ChannelId();
  }
}

Task<void> ChatMessageSender::ValidateAndSendMessage(std::string text) {
  co_await CheckJoinedChannel();
  if (text.empty()) co_return;
  text = WithoutLineFeeds(std::move(text));
  // Decided on the uncensored text, because the filter could alter an item id and the lookup would
  // then miss.
  const bool isSticker = text.size() == StickerCharacterCount && CheckStickerMessage(text);
  MessageContent content = MessageContentExtension::NewLocalPlayerRecord();
  content.Message = ProfanityChecker::Censoring(text);
  content.Category = currentChatCategory_;
  content.IsSticker = isSticker;
  content.Code = MessageCode::ChatMessage;
  content.IsRichText = false;
  // The text was already copied into the record, so the input can be emptied without waiting for
  // the post.
  ClearMesgInputField();
  const lv::core::LifetimePtr<ChatMessageSender> alive = AliveSelf(this);
  MainGameChatManager* chat = &chat_;
  // The manager owns this sender, so the one alive check also covers the chat pointer.
  lv::engine::MainThreadDispatcher::Enqueue([alive, chat, content = std::move(content)]() {
    ChatMessageSender* self = alive.Get();
    if (!self) return;
    PostOnMainThread(chat, content, self->currentChannelId_).Forget();
  });
}

// Static and with by-value parameters: the coroutine keeps its own record and id after the queued
// lambda is gone, and needs no sender.
Task<void> ChatMessageSender::PostOnMainThread(MainGameChatManager* chat, MessageContent content,
                                               std::string channelId) {
  co_await chat->SendChatMessage(std::move(content), std::move(channelId));
}

// ---- manual sends

void ChatMessageSender::ManualSendMessage(std::string text, ChatRoomCategory category, MessageCode code,
                                          bool isRichText) {
  // Channel and record are settled at the call, so a later change of the panel's channel doesn't
  // redirect a queued manual send.
  std::string channelId = ChannelIdOf(category);
  MessageContent content = GetMessageContent(std::move(text), category, code, isRichText);
  MainGameChatManager* chat = &chat_;
  lv::engine::MainThreadDispatcher::Enqueue([chat, content = std::move(content), channelId]() {
    PostOnMainThread(chat, content, channelId).Forget();
  });
}

// Posts inside the caller's task instead of the queue, which lets the caller await the send. The
// record is plain text here.
Task<void> ChatMessageSender::ManualSendMessageAsync(std::string text, ChatRoomCategory category, MessageCode code) {
  std::string channelId = ChannelIdOf(category);
  MessageContent content = GetMessageContent(std::move(text), category, code, false);
  co_await chat_.SendChatMessage(std::move(content), std::move(channelId));
}

}  // namespace Lumaville
