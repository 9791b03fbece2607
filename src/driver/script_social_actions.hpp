#pragma once
// The answer script's chat and friend actions:
//   "chat [zone|channel|world] TEXT"  types TEXT in that chat's sender (the zone's without a name),
//                               as the chat panel's input and send button do.
//   "friend NAME"               sends a friend request to the player NAME of the match.
//   "accept NAME"               accepts the friend request of NAME once it has come.
//   "friends [NAME]"            prints the friend list ("Friends: A, B") once it holds NAME.
//   "community TAB [NAME]"      the open community panel's tab (friend, pending, request, block,
//                               following, follower) pressed and printed with its rows once it
//                               lists NAME ("Community request: Bruno").
//   "community row N"           the shown tab's N-th row tapped: that player's profile opens.
//   "friendgift ITEM NAME"      ITEM sent to the friend NAME as the community's gift mode sends it.
//   "chatpanel open|close"      opens the HUD's chat panel on the zone's chat, as a tap on the small
//                               chat does (an open gathering panel narrows to the other half of the
//                               screen), or closes it ("Chat panel open", "Chat panel closed").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The word names a chat: "zone", "channel" or "world".
bool IsChatWord(std::string_view word);

lv::engine::Task<void> TypeChat(ScriptPrint print, std::string chat, std::string text);
lv::engine::Task<void> ShowChatPanel(ScriptPrint print, bool open);
lv::engine::Task<void> SendFriendRequest(ScriptPrint print, std::string name);
lv::engine::Task<void> AcceptFriendRequest(ScriptPrint print, std::string name, std::chrono::seconds limit);
lv::engine::Task<void> UseCommunityPanel(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> SendFriendGift(ScriptPrint print, std::string itemId, std::string name);
lv::engine::Task<void> ShowFriends(ScriptPrint print, std::string name, std::chrono::seconds limit);

}  // namespace Lumaville
