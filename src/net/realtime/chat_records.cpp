// The chat records' conversions (compiled once here), their completion from the server's envelope
// and the channels' presence and history.
#include "net/realtime/chat_records.hpp"

#include <algorithm>
#include <exception>
#include <span>

#include "core/color_utils.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"

LV_JSON_INSTANTIATE(Lumaville::LogMessageArgs, Lumaville::LogMessage, Lumaville::MessageContent)

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

// The sum of the squares of the four channels below this: the colour counts as unset.
constexpr float kUnsetColorLimit = 1e-10f;

// The cache is its own "not converted yet" mark: while it counts as unset, each call tries the
// conversion again. Once a colour is stored, a later change of the effect's text no longer alters
// it. The member pointer selects which of the effect's texts is read.
lv::engine::Color CachedColor(lv::engine::Color& cache, const std::optional<ChatEffectData>& effect,
                              const std::string ChatEffectData::*code) {
  if (effect && IsUnsetChatColor(cache)) {
    lv::engine::Color color;
    // Parsing into a local leaves the cache untouched when the text is no colour.
    if (ColorUtils::TryGetRGBColor((*effect).*code, color)) cache = color;
  }
  return cache;
}

}  // namespace

bool IsUnsetChatColor(const lv::engine::Color& c) {
  // Opaque black sums to 1 through its alpha and so counts as set; a single channel of 1/255 gives
  // about 0.000015, still far above the limit.
  return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < kUnsetColorLimit;
}

// ---- NullableTextConverter

void NullableTextConverter::Read(const boost::json::value& json, std::string& out, lv::json::ReadContext&) {
  // Null and "" both read as empty text, and Write turns either into null, so a "" received does
  // not come back as "".
  if (json.is_null()) {
    out.clear();
    return;
  }
  const boost::json::string* text = json.if_string();
  if (text == nullptr) throw lv::json::JsonError("expected string");
  out.assign(text->data(), text->size());
}

void NullableTextConverter::Write(const std::string& in, boost::json::value& out, lv::json::WriteContext&) {
  if (in.empty()) {
    out = nullptr;
  } else {
    out = boost::json::string(in.data(), in.size());
  }
}

// ---- LogMessageArgs

std::string LogMessageArgs::ValueText() const {
  // Taken raw because ToText would put quotes around it, and a quoted id would not match an item
  // or game name.
  if (const boost::json::string* text = value.if_string()) return std::string(text->data(), text->size());
  // Null shows as nothing instead of the word null.
  if (value.is_null()) return std::string();
  return lv::json::ToText(value);
}

std::string LogMessageArgs::DisplayText() const {
  switch (logMessageType) {
    case LogMessageType::Item: return LocalizationSystem::GetItemName(ValueText());
    case LogMessageType::Minigame: return LocalizationSystem::GetPartyGameLocalized(ValueText());
    case LogMessageType::Default: break;
  }
  return ValueText();
}

// ---- MessageContent

bool MessageContent::IsSelfMessage() const { return !SenderId.empty() && SenderId == PlayerData::UserId; }

lv::engine::Color MessageContent::BoxColor() {
  return CachedColor(boxColor, ChatEffectData, &ChatEffectData::chatTextHtmlColor);
}

lv::engine::Color MessageContent::NameTextColor() {
  return CachedColor(nameTextColor, ChatEffectData, &ChatEffectData::nameTextHtmlColor);
}

void MessageContent::CompleteFromLiveMessage(const gs::IApiChannelMessage& envelope) {
  ChannelId = envelope.ChannelId;
  // This must precede the comparison below. With content Unknown and envelope code 3, Code becomes
  // 3 and the flag true; with content code 5 and envelope code 0, Code stays 5 and the flag is
  // false.
  if (Code == MessageCode::Unknown) Code = static_cast<MessageCode>(envelope.Code);
  IsCodeSetByServer = static_cast<std::int32_t>(Code) == envelope.Code;
  if (SenderName.empty()) SenderName = envelope.Username;
  // The server's sender is the sender: an id in the content is never trusted over it.
  if (!envelope.SenderId.empty()) SenderId = envelope.SenderId;
  CreateTime = envelope.CreateTime;
}

void MessageContent::CompleteFromHistory(const gs::IApiChannelMessage& envelope, ChatRoomCategory category) {
  if (Category == ChatRoomCategory::none) Category = category;
  CompleteFromLiveMessage(envelope);
  // Unlike a live message, history takes the envelope's sender even when it is empty, which clears
  // an id found in the content.
  SenderId = envelope.SenderId;
  // Checked after the completion, because Code may just have come from the envelope.
  if (Code == MessageCode::Notice) ResolveNoticeText();
}

// The text is built in the language in use at this moment and stored, so a later language change
// does not reach it. Missing logArgs format the key with no arguments.
void MessageContent::ResolveNoticeText() {
  if (!LogMessage) {
    Message.clear();
    return;
  }
  std::vector<std::string> texts;
  if (LogMessage->logArgs) {
    texts.reserve(LogMessage->logArgs->size());
    for (const LogMessageArgs& arg : *LogMessage->logArgs) texts.push_back(arg.DisplayText());
  }
  std::vector<lv::FormatArg> args(texts.begin(), texts.end());
  Message = LocalizationSystem::GetNoticeTextFormatArgs(LogMessage->localizeKey,
                                                         std::span<const lv::FormatArg>(args.data(), args.size()));
}

// ---- ChatChannel

ChatChannel::ChatChannel(std::string roomName, std::string channelId, ChatRoomCategory roomCategory,
                         const std::vector<UserPresence>* presences)
    : roomName_(std::move(roomName)), channelId_(std::move(channelId)), roomCategory_(roomCategory) {
  // A null pointer starts the list empty, as PrivateChatChannel relies on. Ids given here are
  // appended without the duplicate check that later joins go through.
  if (presences) {
    for (const auto& presence : *presences) userInChannelList.push_back(presence.UserId);
  }
}

void ChatChannel::UpdateChannelPresence(const std::vector<UserPresence>& joins,
                                        const std::vector<UserPresence>& leaves) {
  // Joins go first, so an id in both lists ends up absent: [a] with join b and leave b is [a]
  // again.
  for (const UserPresence& join : joins) {
    if (!IsUserJoinedChatByUserId(join.UserId)) userInChannelList.push_back(join.UserId);
  }
  for (const UserPresence& leave : leaves) {
    auto it = std::find(userInChannelList.begin(), userInChannelList.end(), leave.UserId);
    if (it != userInChannelList.end()) userInChannelList.erase(it);
  }
}

void ChatChannel::AddJoinedUser(const std::vector<std::string>& userIds) {
  for (const std::string& id : userIds) {
    if (!IsUserJoinedChatByUserId(id)) userInChannelList.push_back(id);
  }
}

bool ChatChannel::IsUserJoinedChatByUserId(std::string_view userId) const {
  return std::find(userInChannelList.begin(), userInChannelList.end(), userId) != userInChannelList.end();
}

void ChatChannel::ReceivedChannelMessageHistory(const gs::IApiChannelMessageList& page, ChatRoomCategory category) {
  // The list is filled in place, so holders of SharedMessages see the new entries.
  ChatMessageList& messages = *messages_;
  for (const gs::IApiChannelMessage& entry : page.Messages) {
    MessageContent content;
    try {
      content = lv::json::Parse<MessageContent>(entry.Content);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("A chat history entry of " + channelId_ + " that does not read is skipped: " +
                                    error.what());
      continue;
    }
    if (content.LastState == ClubMemberState::JoinRequest) continue;
    content.CompleteFromHistory(entry, category);
    // Inserting at the front turns the newest-first page into oldest-first order: m3, m2, m1 put
    // before [m4] give [m1, m2, m3, m4]. Entries are not compared with those present, so merging a
    // page twice doubles it. Each insert also invalidates references and iterators into the list.
    messages.insert(messages.begin(), std::move(content));
  }
  // Kept even when all entries were skipped, so the next request moves on to older messages.
  NextCursor = page.NextCursor;
}

// ---- PrivateChatChannel

PrivateChatChannel::PrivateChatChannel(std::string remoteUserId, std::string remoteUsername, std::string channelId,
                                       const std::vector<UserPresence>& presences, ChatRoomCategory roomCategory)
    : ChatChannel(remoteUserId, std::move(channelId), roomCategory),
      RemoteUserId(std::move(remoteUserId)),
      RemoteUsername(std::move(remoteUsername)) {
  // Runs in the body because it compares against RemoteUserId, which the initializers have set by
  // then. The base gets its copy of the id before the member moves from the parameter.
  InitPresence(presences);
}

void PrivateChatChannel::InitPresence(const std::vector<UserPresence>& presences) {
  IsRemoteActiveInChannel = std::any_of(presences.begin(), presences.end(),
                                        [this](const UserPresence& p) { return p.UserId == RemoteUserId; });
}

void PrivateChatChannel::OnReceiveChannelMessage(const std::vector<UserPresence>& joins,
                                                 const std::vector<UserPresence>& leaves) {
  auto names = [this](const std::vector<UserPresence>& list) {
    return std::any_of(list.begin(), list.end(), [this](const UserPresence& p) { return p.UserId == RemoteUserId; });
  };
  // An event holding both a join and a leave queues two callbacks. Each reads the flag when it
  // runs, so if neither has run before the leave is handled, both report false.
  if (names(joins)) {
    IsRemoteActiveInChannel = true;
    TriggerActiveValueChange();
  }
  if (names(leaves)) {
    IsRemoteActiveInChannel = false;
    TriggerActiveValueChange();
  }
}

void PrivateChatChannel::OnReceiveMissingJoinedUser() {
  IsRemoteActiveInChannel = true;
  TriggerActiveValueChange();
}

void PrivateChatChannel::TriggerActiveValueChange() {
  // Without a callback nothing is queued, so one assigned later is not told of this change.
  if (!OnActiveValueChange) return;
  // A weak pointer lets the channel be destroyed while the action waits.
  std::weak_ptr<ChatChannel> self = weak_from_this();
  lv::engine::MainThreadDispatcher::Enqueue([self]() {
    std::shared_ptr<ChatChannel> channel = self.lock();
    // The cast of a null pointer is null, so the check below also covers a channel that is gone.
    auto* priv = dynamic_cast<PrivateChatChannel*>(channel.get());
    if (priv == nullptr || !priv->OnActiveValueChange) return;
    // Calling a copy lets the handler replace or clear OnActiveValueChange while it runs.
    auto callback = priv->OnActiveValueChange;
    callback(priv->ChannelId(), priv->IsRemoteActiveInChannel);
  });
}

}  // namespace Lumaville
