#pragma once
// MessageContentExtension: the display text of chat records whose code is not a plain line (club
// membership events, activity lines, visits, craft claims, bells and compliments).
#include <string>

#include "net/realtime/chat_records.hpp"

namespace Lumaville {

class MessageContentExtension {
 public:
  MessageContentExtension() = delete;

  // ChatMessage, Megaphone and Notice are lines; every other code is an event record.
  static bool IsMessage(MessageCode code) {
    return code == MessageCode::ChatMessage || code == MessageCode::Megaphone || code == MessageCode::Notice;
  }
  // Sets the record's IsRichText, then gives the text of its code (empty for codes without one).
  static std::string GetTextFromMessageCode(MessageContent& content);
  // GroupActivity and Disband: the record's LogMessage (parsed from Message when the record has
  // none, and kept) as text; empty when Message is not a LogMessage.
  static std::string GetDeserializeMessage(MessageContent& content);
  // memberVisit when the visitor is a member of the player's club, else visit.
  static ClubActivityAction GetClubActivityActionVisit(const ClubActivityLog& log);
  // "club_log_craft" with the claimer, the item's name in its tier's colour and the amount; empty
  // for an unknown item.
  static std::string GetMessageCraftClaim(const ClubActivityLog& log);
  // The localized text of "club_log_" + the action's name with the one argument.
  static std::string ClubLogText(ClubActivityAction action, const std::string& argument);
  // The text of a LogMessage: its Args, else its LogArgs' display texts, else the key's text.
  static std::string LogMessageText(const LogMessage& log);
  // A record with the local player's sender fields: id, name, avatar, chat effect, popularity
  // sprite and the game-master and customer-service flags.
  static MessageContent NewLocalPlayerRecord();
};

}  // namespace Lumaville
