/*
 * Turns chat records into display text and creates records for the local player.
 * GetTextFromMessageCode is the entry point for system messages: it picks a path by the record's
 * code, and most paths end in a localization key with positional arguments. Club actions go
 * through ClubLogText, while group activity and disband records are parsed from JSON into a
 * LogMessage first. A record whose data is absent or unreadable gives an empty string or a more
 * general text instead of an exception.
 */
#include "social/chat/chat_record_text.hpp"

#include <exception>
#include <span>
#include <vector>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "social/chat/chat_town.hpp"
#include "town/chat_doors.hpp"
#include "data/records/chat_effect_data.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

std::string FormatWith(const std::string& key, const std::vector<std::string>& texts) {
  std::vector<lv::FormatArg> args(texts.begin(), texts.end());
  // The span points into the local `args`, which is valid only for the duration of this call.
  return LocalizationSystem::GetTextFormatArgs(key, std::span<const lv::FormatArg>(args.data(), args.size()));
}

}  // namespace

std::string MessageContentExtension::ClubLogText(ClubActivityAction action, const std::string& argument) {
  return LocalizationSystem::GetTextFormat("club_log_" + std::string(lv::EnumName(action)), argument);
}

// Tries the untyped `args` first, then the typed `logArgs`, then the bare key. An empty list
// counts as absent, and when both hold values `logArgs` is ignored.
std::string MessageContentExtension::LogMessageText(const LogMessage& log) {
  if (log.args && !log.args->empty()) {
    std::vector<std::string> texts;
    for (const boost::json::value& arg : *log.args) texts.push_back(LogMessageArgs(arg, LogMessageType::Default).ValueText());
    return FormatWith(log.localizeKey, texts);
  }
  if (log.logArgs && !log.logArgs->empty()) {
    std::vector<std::string> texts;
    for (const LogMessageArgs& arg : *log.logArgs) texts.push_back(arg.DisplayText());
    return FormatWith(log.localizeKey, texts);
  }
  return LocalizationSystem::GetText(log.localizeKey);
}

// The parsed result is stored in the record, so later calls skip the parsing; this is why the
// parameter is not const. If parsing throws, LogMessage stays empty, and the next call tries the
// same text again.
std::string MessageContentExtension::GetDeserializeMessage(MessageContent& content) {
  if (!content.LogMessage) {
    try {
      content.LogMessage = lv::json::Parse<LogMessage>(content.Message);
    } catch (const std::exception&) {
      return std::string();
    }
  }
  return LogMessageText(*content.LogMessage);
}

// With the local id "u1", a log by "u1" gives memberVisit and one by "u2" gives visit. The empty
// check keeps a log without an author from matching a local id that is itself empty.
ClubActivityAction MessageContentExtension::GetClubActivityActionVisit(const ClubActivityLog& log) {
  // The client keeps no member list of the player's club: the player's own visit is the one known
  // to be a member's.
  return !log.by.empty() && log.by == PlayerData::UserId ? ClubActivityAction::memberVisit : ClubActivityAction::visit;
}

std::string MessageContentExtension::GetMessageCraftClaim(const ClubActivityLog& log) {
  auto item = ChatTown::Database().ItemDataContainer().GetItemDataByItemId(log.metadata.CraftItemId);
  if (!item) return std::string();
  // The order is fixed by the localized text's positions: who claimed, the item name in its tier
  // colour, then the amount.
  std::vector<std::string> texts{log.byUsername,
                                 ItemUtils::GetItemNameTextWithColorTier(item->itemId, item->masterItem.tier),
                                 log.metadata.CraftAmount};
  return FormatWith("club_log_craft", texts);
}

MessageContent MessageContentExtension::NewLocalPlayerRecord() {
  MessageContent content;
  content.SenderId = PlayerData::UserId;
  content.SenderName = PlayerData::Name;
  content.SenderAvatarData = PlayerData::AvatarData;
  // Without a registered door the effect keeps the record's default value, and the rest of the
  // record is filled as usual.
  if (const ChatDoors* doors = ChatTown::Door<ChatDoors>()) content.ChatEffectData = doors->ActiveChatEffect();
  content.PopularSpriteName = PlayerSocial::Popular().CurrentPopSpriteName;
  content.IsGameMaster = PlayerData::IsGameMaster();
  content.IsCustomerService = PlayerData::IsCustomerService();
  return content;
}

std::string MessageContentExtension::GetTextFromMessageCode(MessageContent& content) {
  // The flag is set on the caller's record before the switch, so it changes even for codes that
  // end in an empty string.
  content.IsRichText = true;
  switch (content.Code) {
    case MessageCode::JoinedGroup: return content.SenderName + " JoinedGroup";
    case MessageCode::AddedToGroup: return ClubLogText(ClubActivityAction::approve, content.SenderName);
    case MessageCode::LeftGroup: return ClubLogText(ClubActivityAction::leave, content.SenderName);
    case MessageCode::KickedFromGroup: return ClubLogText(ClubActivityAction::kick, content.SenderName);
    case MessageCode::PromotedInGroup: return ClubLogText(ClubActivityAction::promote, content.SenderName);
    case MessageCode::DemotedInGroup: return ClubLogText(ClubActivityAction::demote, content.SenderName);
    case MessageCode::GroupActivity:
    case MessageCode::Disband: return GetDeserializeMessage(content);
    case MessageCode::Visit: {
      // Without Data there is no author to compare, so the visit counts as an ordinary one.
      const ClubActivityAction action =
          content.Data ? GetClubActivityActionVisit(*content.Data) : ClubActivityAction::visit;
      return ClubLogText(action, content.SenderName);
    }
    case MessageCode::CraftClaim: return content.Data ? GetMessageCraftClaim(*content.Data) : std::string();
    // Codes not listed above, Notice among them, give an empty string here.
    default: return std::string();
  }
}

}  // namespace Lumaville
