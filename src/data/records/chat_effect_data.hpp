#pragma once
// The chat effect among a player's active effects: the colours of the name and the line in chat,
// the avatar effects beside the line and over the character, and the extra time of the bubble.
// It travels inside every chat record the player sends; the effect engine builds it from the
// results and values of the player's chat skills.
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct ChatEffectData {
  std::string nameTextHtmlColor;
  std::string chatTextHtmlColor;
  std::string chatAvatarVfxName;
  // Seconds added to the bubble's time on screen.
  float additionDurationChatBubble = 0;
  std::string avatarVfx;

  friend bool operator==(const ChatEffectData&, const ChatEffectData&) = default;
};
LV_JSON_STRUCT(ChatEffectData, (),
               (nameTextHtmlColor, chatTextHtmlColor, chatAvatarVfxName, additionDurationChatBubble, avatarVfx))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ChatEffectData)
