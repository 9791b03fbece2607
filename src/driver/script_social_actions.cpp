#include "driver/script_social_actions.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

// The user id of the player of that name in the match, or "".
std::string UserIdOf(const std::string& name) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

std::optional<ChatRoomCategory> CategoryNamed(std::string_view word) {
  if (word == "zone") return ChatRoomCategory::zone;
  if (word == "channel") return ChatRoomCategory::channel;
  if (word == "world") return ChatRoomCategory::world;
  return std::nullopt;
}

bool Listed(const std::vector<CommunityMember>& members, const std::string& name) {
  for (const CommunityMember& member : members) {
    if (member.second == name) return true;
  }
  return false;
}

std::string Names(const std::vector<CommunityMember>& members) {
  std::string names;
  for (const CommunityMember& member : members) names += (names.empty() ? "" : ", ") + member.second;
  return names.empty() ? std::string("(none)") : names;
}

// Reloads the friend lists once a second until the subtype's list holds the name, or the limit.
Task<bool> UntilListed(CommunitySubtype subtype, std::string name, std::chrono::seconds limit) {
  const auto started = Clock::now();
  Community& community = PlayerSocial::Community();
  for (;;) {
    co_await community.UpdateFriendsData();
    if (Listed(community.Friend().GetFriendsBySubtype(subtype), name)) co_return true;
    if (Clock::now() - started > limit) co_return false;
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

}  // namespace

bool IsChatWord(std::string_view word) { return CategoryNamed(word).has_value(); }

Task<void> TypeChat(ScriptPrint print, std::string chat, std::string text) {
  MainGameChatManager* manager = MainGameChatManager::Current();
  if (manager == nullptr) {
    print("No chat outside the main scene");
    co_return;
  }
  ChatMessageSender& sender = manager->Sender();
  if (!sender.SetCurrentChatCategory(CategoryNamed(chat).value_or(ChatRoomCategory::zone))) {
    print("The chat has no channel of that kind here");
    co_return;
  }
  co_await sender.OnCallSendMessage(std::move(text));
}

Task<void> ShowChatPanel(ScriptPrint print, bool open) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) {
    print("No chat outside the main scene");
    co_return;
  }
  if (open) {
    hud->ChatUiMainGameOf().OpenChatPanel(ChatRoomCategory::zone, std::string());
  } else {
    hud->ChatUiMainGameOf().TryCloseChat();
  }
  co_await lv::engine::NextFrame();
  hud = UiMainGame::Current();
  print(hud != nullptr && hud->ChatUiMainGameOf().IsOpeningChat() ? "Chat panel open" : "Chat panel closed");
}

Task<void> SendFriendRequest(ScriptPrint print, std::string name) {
  const std::string userId = UserIdOf(name);
  if (userId.empty()) {
    print("No player " + name + " in the match");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::normal, nullptr);
  print(outcome.first ? "Friend request sent to " + name : "Friend request to " + name + " refused");
}

Task<void> AcceptFriendRequest(ScriptPrint print, std::string name, std::chrono::seconds limit) {
  const bool arrived = co_await UntilListed(CommunitySubtype::request, name, limit);
  if (!arrived) {
    print("No friend request from " + name + " within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  std::string userId;
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::request)) {
    if (member.second == name) userId = member.first;
  }
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::request, nullptr);
  print(outcome.first ? "Friend request of " + name + " accepted" : "Friend request of " + name + " could not be accepted");
}

Task<void> ShowFriends(ScriptPrint print, std::string name, std::chrono::seconds limit) {
  Community& community = PlayerSocial::Community();
  if (name.empty()) {
    co_await community.UpdateFriendsData();
  } else {
    const bool listed = co_await UntilListed(CommunitySubtype::friend_, name, limit);
    if (!listed) print("No friend " + name + " within " + std::to_string(limit.count()) + " seconds");
  }
  print("Friends: " + Names(community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)));
}

}  // namespace Lumaville
