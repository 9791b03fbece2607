/*
 * Carries out the answer script's social commands as coroutines and reports each result through
 * the print callback. Friend commands work on the player's Community data: a name is resolved to a
 * user id, then the request or gift is awaited. Panel commands drive the open UI instead, pressing
 * tab buttons and invoking row callbacks, then polling the navigator until the expected screen is
 * on top. Everything that waits is bounded by a caller's limit measured on the steady clock. UI
 * pointers are fetched again after a suspension, since the player or the game may have closed the
 * screen meanwhile.
 */
#include "driver/script_social_actions.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "base/culture.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/community/community_menu.hpp"
#include "social/community/community_panel.hpp"
#include "social/community/community_raw_data.hpp"
#include "social/community/friend_gift_controller.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

// The user id of the player of that name in the match, or "".
std::string UserIdOf(const std::string& name) {
  // The match is exact and the first character bearing the name wins. An empty result covers both
  // a missing manager and an unknown name, so callers test for empty alone.
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

// Matching is exact and case-sensitive. The empty optional lets IsChatWord use this as a test,
// while TypeChat turns it into the zone chat.
std::optional<ChatRoomCategory> CategoryNamed(std::string_view word) {
  if (word == "zone") return ChatRoomCategory::zone;
  if (word == "channel") return ChatRoomCategory::channel;
  if (word == "world") return ChatRoomCategory::world;
  return std::nullopt;
}

// In a CommunityMember, first is the user id and second is the display name; the lookups here
// compare the name.
bool Listed(const std::vector<CommunityMember>& members, const std::string& name) {
  for (const CommunityMember& member : members) {
    if (member.second == name) return true;
  }
  return false;
}

// Joins with a separator before every name but the first: Ann and Bo give "Ann, Bo", and an empty
// list gives "(none)" so the printed line is never blank.
std::string Names(const std::vector<CommunityMember>& members) {
  std::string names;
  for (const CommunityMember& member : members) names += (names.empty() ? "" : ", ") + member.second;
  return names.empty() ? std::string("(none)") : names;
}

// Reloads the friend lists once a second until the subtype's list holds the name, or the limit.
Task<bool> UntilListed(CommunitySubtype subtype, std::string name, std::chrono::seconds limit) {
  // The name is a by-value parameter because the coroutine reads it after suspending, when a
  // caller's temporary could be gone.
  const auto started = Clock::now();
  Community& community = PlayerSocial::Community();
  for (;;) {
    co_await community.UpdateFriendsData();
    if (Listed(community.Friend().GetFriendsBySubtype(subtype), name)) co_return true;
    // The limit is tested only after a reload and a failed look, so even a limit of zero gets one
    // full try. The total wait can exceed the limit by the last pause and reload.
    if (Clock::now() - started > limit) co_return false;
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

// The community panel on top of the navigator, once its lists are in; else null.
CommunityUI::CommunityPanel* OpenCommunityPanel() {
  // The empty-stack test must come before GetCurrentNode. The cast gives null when some other
  // screen is on top, so a panel covered by a profile counts as not open. An overlay being shown
  // also gives null, which callers cannot tell from a closed panel.
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  auto* panel = dynamic_cast<CommunityUI::CommunityPanel*>(navigator->GetCurrentNode().nodeObject);
  return panel != nullptr && panel->IsInitData() && !NavigatorState::IsAlphaOverlayShown() ? panel : nullptr;
}

// These words are also the ones UseCommunityPanel lists in its usage message; a new tab needs both
// changed.
std::optional<CommunitySubtype> CommunityTabNamed(std::string_view word) {
  if (word == "friend") return CommunitySubtype::friend_;
  if (word == "pending") return CommunitySubtype::pending;
  if (word == "request") return CommunitySubtype::request;
  if (word == "block") return CommunitySubtype::block;
  if (word == "following") return CommunitySubtype::following;
  if (word == "follower") return CommunitySubtype::follower;
  return std::nullopt;
}

// Reads the rows the panel currently displays, not the player's friend lists, so the output
// reflects what is on screen. Null rows are skipped.
std::string ShownNames(const CommunityUI::CommunityPanel& panel) {
  std::string names;
  for (const auto& row : panel.CurrentShowData()) {
    if (row) names += (names.empty() ? "" : ", ") + row->displayName;
  }
  return names.empty() ? std::string("(none)") : names;
}

bool Shows(const CommunityUI::CommunityPanel& panel, const std::string& name) {
  for (const auto& row : panel.CurrentShowData()) {
    if (row && row->displayName == name) return true;
  }
  return false;
}

// The tab's button pressed, then the panel's lists read again once a second until the tab shows the
// name (a request sent after the panel opened reaches it so).
Task<void> ShowCommunityTab(ScriptPrint print, CommunitySubtype subtype, std::string word, std::string name,
                            std::chrono::seconds limit) {
  CommunityUI::CommunityPanel* panel = OpenCommunityPanel();
  CommunityUI::CommunitySubButton* tab =
      panel == nullptr ? nullptr : panel->communityMenuAndSubtype.SubButtonOf(subtype);
  if (tab == nullptr || !tab->button) {
    if (panel == nullptr) {
      print("The community panel is not open");
    } else {
      print("The community panel has no tab " + word);
    }
    co_return;
  }
  // The press comes before the clock starts, and the first look follows a one-second pause that
  // gives the tab time to fill.
  tab->button->onClick.Invoke();
  const auto started = Clock::now();
  for (;;) {
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
    panel = OpenCommunityPanel();
    if (panel == nullptr) {
      print("The community panel closed");
      co_return;
    }
    // Without a name there is nothing to wait for, so the first look ends the loop.
    if (name.empty() || Shows(*panel, name)) break;
    if (Clock::now() - started > limit) {
      print("No " + name + " on the community tab " + word + " within " + std::to_string(limit.count()) + " seconds");
      // Leaves the loop rather than the coroutine, so the names that are shown still get printed
      // after the timeout message.
      break;
    }
    // The panel's own lists, as its opening read them: reading only the player's friend list would
    // leave the open panel showing what it read then.
    co_await panel->RawData().RefreshRawData();
    // The panel may have closed during the reload, so it is looked up before being refreshed. A
    // null here is harmless: the next round fetches it again before using it.
    if ((panel = OpenCommunityPanel()) != nullptr) panel->RefreshCurrentSubtype();
  }
  // Both breaks come after the null check with no suspension in between, so the panel is valid
  // here.
  print("Community " + word + ": " + ShownNames(*panel));
}

// The shown tab's row tapped, as a player taps it: that player's profile opens over the panel.
Task<void> TapCommunityRow(ScriptPrint print, std::size_t index, std::chrono::seconds limit) {
  CommunityUI::CommunityPanel* panel = OpenCommunityPanel();
  if (panel == nullptr) {
    print("The community panel is not open");
    co_return;
  }
  const UserButtonList& rows = panel->CurrentShowData();
  // Rows count from 1. Zero is rejected first, because index - 1 would wrap around in an unsigned
  // type. With 3 rows, index 3 reads rows[2] and index 4 is refused.
  if (index == 0 || index > rows.size() || !rows[index - 1]) {
    print("The community tab has no row " + std::to_string(index) + " (" + std::to_string(rows.size()) + " rows)");
    co_return;
  }
  // Copying the shared pointer keeps the row alive across the waits below, where its name is still
  // printed even if the panel replaces its list.
  const std::shared_ptr<UserButtonData> row = rows[index - 1];
  if (!row->onSelect) {
    print("The row of " + row->displayName + " opens nothing");
    co_return;
  }
  row->onSelect(*row);
  SceneNavigator* navigator = SceneNavigator::Instance();
  const auto started = Clock::now();
  // Polls once per frame, and the profile counts as open only when it is the top node with no
  // overlay shown.
  while (Clock::now() - started <= limit) {
    co_await lv::engine::NextFrame();
    navigator = SceneNavigator::Instance();
    if (navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::UserProfile &&
        !NavigatorState::IsAlphaOverlayShown()) {
      print("Profile of " + row->displayName + " open");
      co_return;
    }
  }
  print("The profile of " + row->displayName + " did not open within " + std::to_string(limit.count()) + " seconds");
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
  // The category has to be set before sending, as the send call is given only the text. A refusal
  // stops here, so the message does not go out to a different chat.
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
  // The state is read a frame later from a freshly fetched HUD, so the message tells what the
  // panel really did and not what was asked. A HUD that has gone reads as closed.
  co_await lv::engine::NextFrame();
  hud = UiMainGame::Current();
  print(hud != nullptr && hud->ChatUiMainGameOf().IsOpeningChat() ? "Chat panel open" : "Chat panel closed");
}

Task<void> SendFriendRequest(ScriptPrint print, std::string name) {
  // The id comes from the characters online in the match, so a player elsewhere cannot be asked by
  // name.
  const std::string userId = UserIdOf(name);
  if (userId.empty()) {
    print("No player " + name + " in the match");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  // The subtype tells this shared call what the other player is to us: normal sends a new request,
  // while AcceptFriendRequest passes request to accept one.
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
  // UntilListed has just reloaded the lists, so the id is read from the data in which the name was
  // found. If two requests carry the same name, the later one is taken.
  std::string userId;
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::request)) {
    if (member.second == name) userId = member.first;
  }
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::request, nullptr);
  print(outcome.first ? "Friend request of " + name + " accepted" : "Friend request of " + name + " could not be accepted");
}

Task<void> UseCommunityPanel(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // words[0] is the command itself and is not examined. "community row 3" is handled here, while
  // "community friend Ann" goes on to the tab lookup; "community row" without a number ends in the
  // usage message, since row is no tab name.
  if (words.size() == 3 && words[1] == "row") {
    const std::optional<std::int32_t> row = lv::TryParseInt32(words[2]);
    // Negative numbers must be refused before the cast below, which would turn -1 into a huge
    // index.
    if (!row || *row < 1) {
      print("community row needs a row number from 1");
      co_return;
    }
    co_await TapCommunityRow(std::move(print), static_cast<std::size_t>(*row), limit);
    co_return;
  }
  const std::optional<CommunitySubtype> subtype = words.size() >= 2 ? CommunityTabNamed(words[1]) : std::nullopt;
  if (!subtype || words.size() > 3) {
    print("community needs friend|pending|request|block|following|follower [NAME], or row N");
    co_return;
  }
  std::string tab = words[1];
  std::string name;
  if (words.size() == 3) name = words[2];
  co_await ShowCommunityTab(std::move(print), *subtype, std::move(tab), std::move(name), limit);
}

Task<void> SendFriendGift(ScriptPrint print, std::string itemId, std::string name) {
  Community& community = PlayerSocial::Community();
  // Reloads once without waiting for the name to appear, so a friendship accepted elsewhere is
  // seen if the reload brings it. Only the friend list is searched, not pending or requested
  // players.
  co_await community.UpdateFriendsData();
  std::string userId;
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)) {
    if (member.second == name) userId = member.first;
  }
  if (userId.empty()) {
    print("No friend " + name);
    co_return;
  }
  std::vector<std::string> receivers;
  receivers.push_back(userId);
  // The receivers are moved, but itemId is passed as it stands because the message below still
  // needs it.
  const bool sent = co_await FriendGiftController::SendGiftToFriendAndHandleResponseAsync(itemId, std::move(receivers));
  print(sent ? "Gift of " + itemId + " sent to " + name : "Gift of " + itemId + " to " + name + " refused");
}

Task<void> ShowFriends(ScriptPrint print, std::string name, std::chrono::seconds limit) {
  Community& community = PlayerSocial::Community();
  if (name.empty()) {
    co_await community.UpdateFriendsData();
  } else {
    const bool listed = co_await UntilListed(CommunitySubtype::friend_, name, limit);
    // A timeout is reported but does not end the command; the list is printed either way.
    if (!listed) print("No friend " + name + " within " + std::to_string(limit.count()) + " seconds");
  }
  print("Friends: " + Names(community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)));
}

}  // namespace Lumaville
