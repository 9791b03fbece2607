/*
 * Runs one scripted action at a time and prints its progress. Start parses a line and sets kind_;
 * Busy, called repeatedly, then advances travel, walks and waits by polling, and checks on the
 * coroutine tasks that do the chat, friend and dialog actions. When Busy returns false the action
 * is over, whether it succeeded or not. Printed lines and lines passed to Saw go into one shared
 * list, which the wait actions search; the tasks co-own that list, so their lines reach it as
 * well.
 */
#include "app/script_actions.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <utility>

#include "app/match/ui_channel_select_popup.hpp"
#include "app/script_dialog_actions.hpp"
#include "base/culture.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/travel_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

// The lines printed so far and the way out, shared with the actions run as tasks.
struct ScriptActions::Shared {
  Output output;
  std::vector<std::string> seen;
  // Recorded even when no output is set, so waits work without one.
  void Print(const std::string& line) {
    seen.push_back(line);
    if (output) output(line);
  }
};

namespace {

using lv::engine::Task;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The text after the first `count` words.
std::string RestAfter(const std::string& line, std::size_t count) {
  // For "chat  zone hello there" and a count of 2, at ends on the space after zone and the result
  // is "hello there". Spaces inside the rest are kept, and a line with no more words than count
  // gives an empty string.
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return {};
    at = line.find(' ', at);
    if (at == std::string::npos) return {};
  }
  const std::size_t from = line.find_first_not_of(' ', at);
  return from == std::string::npos ? std::string() : line.substr(from);
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The user id of the player of that name in the match, or "".
std::string UserIdOf(const std::string& name) {
  // The first match wins when two players share a name. Without a character manager the result is
  // empty too, which the caller reports as no such player.
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

// No value means that the word is not a category, so Start takes it as the first word of the
// message.
std::optional<ChatRoomCategory> CategoryNamed(const std::string& word) {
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

bool Expired(ScriptActions::Clock::time_point started) {
  return ScriptActions::Clock::now() - started > ScriptActions::kLimit;
}

// The tasks take their strings by value: Start's words are gone when it returns, while a coroutine
// may still be waiting.
Task<void> TypeChat(std::shared_ptr<ScriptActions::Shared> shared, ChatRoomCategory category, std::string text) {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) {
    shared->Print("No chat outside the main scene");
    co_return;
  }
  ChatMessageSender& sender = chat->Sender();
  if (!sender.SetCurrentChatCategory(category)) {
    shared->Print("The chat has no channel of that kind here");
    co_return;
  }
  co_await sender.OnCallSendMessage(std::move(text));
}

Task<void> SendFriendRequest(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  const std::string userId = UserIdOf(name);
  if (userId.empty()) {
    shared->Print("No player " + name + " in the match");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::normal, nullptr);
  shared->Print(outcome.first ? "Friend request sent to " + name : "Friend request to " + name + " refused");
}

// Reloads the friend lists once a second until the subtype's list holds the name, or the limit.
Task<bool> UntilListed(CommunitySubtype subtype, std::string name) {
  const auto started = ScriptActions::Clock::now();
  Community& community = PlayerSocial::Community();
  // Each round reloads before it looks, so at least one fresh list is checked, and the limit is
  // tested only after a miss.
  for (;;) {
    co_await community.UpdateFriendsData();
    if (Listed(community.Friend().GetFriendsBySubtype(subtype), name)) co_return true;
    if (Expired(started)) co_return false;
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

Task<void> AcceptFriendRequest(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  const bool arrived = co_await UntilListed(CommunitySubtype::request, name);
  if (!arrived) {
    shared->Print("No friend request from " + name + " within " + std::to_string(ScriptActions::kLimit.count()) +
                  " seconds");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  std::string userId;
  // The list holds pairs of id and name, and the call needs the id. If two requests carry the same
  // name, the last one is used.
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::request)) {
    if (member.second == name) userId = member.first;
  }
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::request, nullptr);
  shared->Print(outcome.first ? "Friend request of " + name + " accepted"
                              : "Friend request of " + name + " could not be accepted");
}

Task<void> ShowFriends(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  Community& community = PlayerSocial::Community();
  if (name.empty()) {
    co_await community.UpdateFriendsData();
  } else {
    // A timeout is reported but the list is still printed, so the script shows which friends there
    // are.
    const bool listed = co_await UntilListed(CommunitySubtype::friend_, name);
    if (!listed) shared->Print("No friend " + name + " within " + std::to_string(ScriptActions::kLimit.count()) + " seconds");
  }
  shared->Print("Friends: " + Names(community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)));
}

}  // namespace

ScriptActions::ScriptActions(Output output) : shared_(std::make_shared<Shared>()) {
  shared_->output = std::move(output);
}

ScriptActions::~ScriptActions() = default;

// These words must match the verbs handled in Start; a new action has to be added in both places.
bool ScriptActions::IsActionWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"travel",  "walk", "chat",      "friend", "accept", "friends",
                                                "wait",    "wait-next", "stay", "talk",   "answer"};
  for (std::string_view known : kWords) {
    if (known == word) return true;
  }
  return false;
}

// Records the line without printing it, so that waits can match it too.
void ScriptActions::Saw(const std::string& line) { shared_->seen.push_back(line); }

void ScriptActions::Print(const std::string& line) { shared_->Print(line); }

void ScriptActions::Start(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return;
  // The echo is recorded before waitFrom_ is taken, so wait-next starts after its own line.
  Print("> " + line);
  // With kind_ at None, any early return below leaves nothing to wait for and Busy returns false
  // at once. The branches set another kind only once their action is under way.
  kind_ = Kind::None;
  started_ = Clock::now();
  const std::string& verb = words.front();
  try {
    if (verb == "travel" && (words.size() == 2 || words.size() == 3)) {
      location_ = words[1];
      channel_ = 0;
      if (words.size() == 3) {
        const std::optional<std::int32_t> channel = lv::TryParseInt32(words[2]);
        if (!channel || *channel < 1) {
          Print("A channel is a number from 1: " + words[2]);
          return;
        }
        channel_ = *channel;
      }
      // An empty zone_ tells PollTravel that no channel has been chosen yet.
      zone_.clear();
      chosenChannel_ = 0;
      if (GameDatabase::Instance().TravelDataContainer().GetMapDataDictByLocationId(location_).empty()) {
        Print("No open map in " + location_);
        return;
      }
      TravelController::GoToSegmentByLocationId(location_, nullptr);
      kind_ = Kind::Travel;
    } else if (verb == "walk" && words.size() == 3) {
      if (StartWalk(words)) kind_ = Kind::Walk;
    } else if (verb == "chat" && words.size() >= 2) {
      std::optional<ChatRoomCategory> category = CategoryNamed(words[1]);
      // "chat world hi" sends "hi" to the world chat; "chat hello all" names no category, so all
      // of "hello all" goes to the zone.
      const std::string text = RestAfter(line, category ? 2 : 1);
      if (text.empty()) {
        Print("Nothing to say");
        return;
      }
      task_.emplace(TypeChat(shared_, category.value_or(ChatRoomCategory::zone), text));
      kind_ = Kind::Task;
    } else if (verb == "friend" && words.size() == 2) {
      task_.emplace(SendFriendRequest(shared_, words[1]));
      kind_ = Kind::Task;
    } else if (verb == "accept" && words.size() == 2) {
      task_.emplace(AcceptFriendRequest(shared_, words[1]));
      kind_ = Kind::Task;
    } else if (verb == "friends" && words.size() <= 2) {
      task_.emplace(ShowFriends(shared_, words.size() == 2 ? words[1] : std::string()));
      kind_ = Kind::Task;
    } else if (verb == "talk" && words.size() == 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(TalkToNpc([shared](const std::string& text) { shared->Print(text); }, words[1], kLimit));
      kind_ = Kind::Task;
    } else if (verb == "answer" && words.size() == 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(AnswerDialog([shared](const std::string& text) { shared->Print(text); }, words[1], kLimit));
      kind_ = Kind::Task;
    } else if ((verb == "wait" || verb == "wait-next") && words.size() >= 2) {
      waitText_ = RestAfter(line, 1);
      // wait searches everything seen so far, wait-next only the lines that come after this point.
      waitFrom_ = verb == "wait" ? 0 : shared_->seen.size();
      kind_ = Kind::Wait;
    } else if (verb == "stay" && words.size() == 1) {
      kind_ = Kind::Stay;
    } else {
      Print("Not an action: " + line);
    }
  } catch (const std::exception& e) {
    Print("The action failed: " + std::string(e.what()));
    kind_ = Kind::None;
  }
}

// Not a plain query: once the limit since Start has passed it also sets kind_ to None. The polls
// rely on this when they return kind_ != Kind::None after calling it.
bool ScriptActions::TimedOut() {
  if (!Expired(started_)) return false;
  kind_ = Kind::None;
  return true;
}

// Each call does one step, so travel goes on only while this is called. Leaving the switch by
// break means the action has ended.
bool ScriptActions::Busy() {
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Stay:
      return true;
    case Kind::Travel:
      if (PollTravel()) return true;
      break;
    case Kind::Walk:
      if (PollWalk()) return true;
      break;
    case Kind::Wait: {
      for (std::size_t i = waitFrom_; i < shared_->seen.size(); ++i) {
        const std::string& line = shared_->seen[i];
        // Echoes of wait lines contain the text waited for, so without this test a wait would find
        // itself. The prefix covers "> wait-next" too.
        if (line.find(waitText_) == std::string::npos || line.rfind("> wait", 0) == 0) continue;
        Print("Seen: " + waitText_);
        kind_ = Kind::None;
        return false;
      }
      if (!TimedOut()) return true;
      Print("Not seen within " + std::to_string(kLimit.count()) + " seconds: " + waitText_);
      break;
    }
    case Kind::Task:
      if (task_ && !task_->IsCompleted()) {
        // The tasks bound their own waits by the limit; this is the backstop of a request that hangs.
        if (Clock::now() - started_ < 2 * kLimit) return true;
        Print("The action did not end within " + std::to_string(2 * kLimit.count()) + " seconds");
        task_->Forget();
      } else if (task_ && task_->IsFaulted()) {
        // The result is fetched for its exception alone, so a fault in the task becomes a printed
        // line instead of leaving Busy.
        try {
          task_->GetResult();
        } catch (const std::exception& e) {
          Print("The action failed: " + std::string(e.what()));
        }
      }
      task_.reset();
      break;
  }
  kind_ = Kind::None;
  return false;
}

bool ScriptActions::PollTravel() {
  // Travel has two stages: while zone_ is empty it looks for a channel in the popup, afterwards it
  // waits for the arrival. Both share the limit counted from Start.
  if (zone_.empty()) {
    // The popup lists the channels of its map; the wanted one's button is pressed as a player would.
    UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas();
    if (popup != nullptr && popup->IsOpen()) {
      for (UiMatchButton* button : popup->MatchButtons()) {
        if (button == nullptr || !button->channelInfo) continue;
        if (channel_ != 0 && button->channelInfo->ChannelNumber != channel_) continue;
        // Zone and channel are noted before the press, and the filled zone_ moves the next poll to
        // the second stage.
        zone_ = button->channelInfo->Area;
        chosenChannel_ = button->channelInfo->ChannelNumber;
        Print("> channel " + std::to_string(chosenChannel_) + " (" + zone_ + ")");
        button->OnSelectChannel();
        return true;
      }
    }
    if (TimedOut()) Print("No channel of " + location_ + " to choose within " + std::to_string(kLimit.count()) + " seconds");
    return kind_ != Kind::None;
  }
  // Being in the zone is not enough: the game must be playing, with no loading screen or alert
  // over it. The channel itself is not compared.
  const bool arrived = TravelController::CurrentZoneId() == zone_ &&
                       MainGameMessageState::CurrentMessage() == MainGameMessage::Playing &&
                       !NavigatorState::IsLoadingShown() && !NavigatorState::AlertPopup().IsShowing();
  if (arrived) {
    Print("Arrived: " + zone_ + ", channel " + std::to_string(chosenChannel_));
    return false;
  }
  if (TimedOut()) Print("Did not arrive in " + zone_ + " within " + std::to_string(kLimit.count()) + " seconds");
  return kind_ != Kind::None;
}

bool ScriptActions::StartWalk(const std::vector<std::string>& words) {
  float x = 0;
  float z = 0;
  try {
    // stof stops at the first character it cannot use: "1.5x" gives 1.5 with used at 3, not 4, and
    // is refused. The exception thrown here lands in the same catch as stof's own.
    std::size_t used = 0;
    x = std::stof(words[1], &used);
    if (used != words[1].size()) throw std::invalid_argument(words[1]);
    z = std::stof(words[2], &used);
    if (used != words[2].size()) throw std::invalid_argument(words[2]);
  } catch (const std::exception&) {
    Print("A walk goes to two numbers, X and Z");
    return false;
  }
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("No character to walk");
    return false;
  }
  const lv::engine::Vector3 from = control->Position();
  // The stop callback can come after this function has returned, so its flag lives on the heap.
  // Each walk has its own, so a late stop of an earlier walk cannot end this one.
  auto stopped = std::make_shared<std::optional<bool>>();
  bool accepted = false;
  std::function<void(lv::engine::Vector3)> validate = [&accepted](lv::engine::Vector3) { accepted = true; };
  std::function<void(bool)> onStop = [stopped](bool complete) { *stopped = complete; };
  control->MoveToPosition(lv::engine::Vector3(x, from.y, z), std::move(validate), std::move(onStop), std::nullopt, false);
  // Only an acceptance given during MoveToPosition counts, since the flag is read right after it.
  if (!accepted) {
    Print("No way to " + Number(x) + ", " + Number(z));
    return false;
  }
  walkStopped_ = std::move(stopped);
  return true;
}

bool ScriptActions::PollWalk() {
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("The character went during its walk");
    return false;
  }
  // A stop of either kind ends the walk, complete or not, so the line gives the real position
  // rather than the target.
  if (walkStopped_ && walkStopped_->has_value()) {
    const lv::engine::Vector3 at = control->Position();
    Print("Walked to " + Number(at.x) + ", " + Number(at.z));
    return false;
  }
  if (TimedOut()) Print("The walk did not end within " + std::to_string(kLimit.count()) + " seconds");
  return kind_ != Kind::None;
}

}  // namespace Lumaville
