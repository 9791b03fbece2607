/*
 * Prepares the process-wide state that chat views read and clears it again after each test. The
 * constructor installs the marked texts, the colour table and the local user's id on top of the
 * content fixture, and the destructor resets all three. The static helpers build message records
 * and effects for a test to hand to a view, whose colours it can then compare with the constants
 * below.
 */
#pragma once
// The engine on a virtual clock with a content system (the sprites of the views), the chat's texts
// marked ("T:<key>"), every chat and bubble colour a distinct value, and a local player, for the
// tests of the chat's views.
#include <string>

#include "content/in_game_color_const.hpp"
#include "engine/math.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/player_data.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::test {

// Distinct colours: the red channel tells them apart.
inline constexpr lv::engine::Color kGm{0.11f, 0, 0, 1}, kCs{0.12f, 0, 0, 1}, kSystem{0.13f, 0, 0, 1},
    kZone{0.14f, 0, 0, 1}, kWorld{0.15f, 0, 0, 1}, kClub{0.16f, 0, 0, 1}, kDirect{0.17f, 0, 0, 1},
    kSelf{0.18f, 0, 0, 1}, kOther{0.19f, 0, 0, 1}, kBubbleNpc{0.2f, 0.3f, 0.4f, 1}, kBubbleSelf{0.3f, 0.4f, 0.5f, 1},
    kBubbleOther{0.4f, 0.5f, 0.6f, 0.2f};

// Passing this to Line() as the sender makes the record the local player's own, since the
// constructor stores the same value in PlayerData::UserId.
inline constexpr const char* kLocalUserId = "me-0001";

class ChatUiFixture : public lv::test::ContentPartsFixture {
 protected:
  ChatUiFixture() {
    lv::test::UseTexts(lv::test::MarkedTexts(
        {"chat_system", "chat_zone", "chat_channel", "chat_world", "chat_megaphone", "chat_notice", "chat_private",
         "chat_club", "chat_club_empty", "chat_private_empty", "chat_sent_sticker", "public", "private"},
        "T:"));
    InGameColor::InGameColorData colors;
    colors.chatColor.GameMaster = kGm;
    colors.chatColor.CustomerService = kCs;
    colors.chatColor.System = kSystem;
    colors.chatColor.Zone = kZone;
    colors.chatColor.World = kWorld;
    colors.chatColor.Club = kClub;
    colors.chatColor.Direct = kDirect;
    colors.chatColor.Self = kSelf;
    colors.chatColor.Other = kOther;
    colors.bubbleChatColor.Npc = kBubbleNpc;
    colors.bubbleChatColor.Self = kBubbleSelf;
    // This colour alone has an alpha below one, 0.2, so a view that loses the alpha can be told
    // from one that keeps it.
    colors.bubbleChatColor.Other = kBubbleOther;
    InGameColor::InGameColorConst::SetInGameColorData(colors);
    PlayerData::UserId = kLocalUserId;
  }
  // Texts, colours and the user id outlive the fixture object, so without these resets they would
  // carry over into later tests of the same process.
  ~ChatUiFixture() override {
    InGameColor::InGameColorConst::ResetForTests();
    PlayerData::UserId.clear();
    lv::test::ResetTexts();
  }

  static MessageContent Line(std::string senderId, std::string message, ChatRoomCategory category,
                             MessageCode code = MessageCode::ChatMessage) {
    MessageContent content;
    content.SenderId = std::move(senderId);
    // The name is built from content.SenderId because the parameter has just been moved from. For
    // "me-0001" it becomes "name of me-0001".
    content.SenderName = "name of " + content.SenderId;
    content.Message = std::move(message);
    content.Category = category;
    content.Code = code;
    return content;
  }
  static ChatEffectData Effect(std::string chatColor, float bonusSeconds = 0) {
    ChatEffectData effect;
    effect.chatTextHtmlColor = std::move(chatColor);
    effect.additionDurationChatBubble = bonusSeconds;
    return effect;
  }
};

}  // namespace Lumaville::test
