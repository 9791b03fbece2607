#pragma once
// The kinds of emotes and their tabs: an emote is an owned item of the category etc and the type
// chat whose subtype tells what it does (an action of the body, a face emotion, a sticker sent
// into the chat, a symbol typed into the chat input). The constants of the emote panel.
#include <cstdint>
#include <string_view>

#include "protocol/item_enums.hpp"

namespace Lumaville::ActionEmotion {

// The tabs of the emote panel ("Unkmown" is spelled so on purpose: it names the kind of an item
// whose subtype is no emote).
enum class EmotionMenuType : std::int32_t { Unkmown = 0, Favorite = 1, Action = 2, FaceEmotion = 3, Sticker = 4, Symbol = 5 };

// The item id of the floor sit, the one action offered without being owned.
inline constexpr std::string_view SpecialActionId = "eca00123__";
inline constexpr int MaxFavoriteCount = 100;  // favourites shown
inline constexpr int LimitSaveEmote = 150;    // favourite ids kept
inline constexpr std::string_view FavoriteEmoteSaveKey = "FavoriteEmotion";
inline constexpr std::string_view EmoButtonPoolName = "emoButton";
inline constexpr float ChatPanelWidth = 1030;  // layout units the open chat panel takes
// The panel's measures in layout units: what it leaves the HUD's side buttons at the right and
// below its sheet, a tab, an emote's button.
inline constexpr float SideColumnWidth = 170;
inline constexpr float SheetBottomMargin = 40;
inline constexpr float TabWidth = 96;
inline constexpr float TabHeight = 80;
inline constexpr float EmoteButtonSize = 150;

class EmotionExtension {
 public:
  // action, emoticon, sticker, symbol -> their tab (subtype - 41); any other subtype -> Unkmown.
  static EmotionMenuType ToEmotionMenuType(ItemSubtype subtype);
  // FaceEmotion, Sticker, Symbol -> their subtype (kind + 41); any other kind -> action.
  static ItemSubtype ToSubType(EmotionMenuType kind);
  // Stickers and symbols go into the chat.
  static bool IsChatType(ItemSubtype subtype);
};

}  // namespace Lumaville::ActionEmotion
