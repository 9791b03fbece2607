#pragma once
// The longest texts players type where the client's input field and the world's check must agree,
// in characters as both count them (UTF-16 code units, lv::Utf16Length).
#include <cstddef>

namespace Lumaville::TextLimits {

// A name: a character's display name (its first naming and the rename) and a club's. "system_" and
// the name make the room of the player's system chat, which the chat takes up to 64 bytes; the
// name's letters (Latin, digits, Thai) take three bytes at most.
inline constexpr std::size_t kName = 16;
// A megaphone line, sent to every online player and into the world chat.
inline constexpr std::size_t kMegaphoneLine = 100;
// A chat line as a chat channel or a board game's chat carries it: a typed line of the main chat
// is 50 characters not counting the Thai marks, a megaphone line or a club's activity line longer.
inline constexpr std::size_t kChatLine = 200;

}  // namespace Lumaville::TextLimits
