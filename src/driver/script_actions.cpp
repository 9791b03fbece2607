/*
 * Runs one action line of the answer script at a time. Start echoes the line, finds the action by
 * its first word and sets up its state; Busy, called once a frame, then moves that action on and
 * returns false when it has ended, failed or run out of time. Travel, walk, wait and stay are
 * polled through fields of the object, while table actions, the picture's hold and the clock's
 * re-reading run as a task. The printed lines are kept in a Shared block which the tasks hold too,
 * and the wait actions search them.
 */
#include "driver/script_actions.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/hud/ui_channel_select_popup.hpp"
#include "base/culture.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/travel_data_container.hpp"
#include "driver/script_action_table.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "core/time_utils.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

// The lines printed so far and the way out, shared with the actions run as tasks.
struct ScriptActions::Shared {
  Output output;
  // Lines are appended and not removed, so an index taken by a wait action stays good while more
  // lines arrive.
  std::vector<std::string> seen;
  // How long the task under way said it waits, at most (0: the limit); its backstop comes a limit later.
  std::chrono::seconds taskWait{0};
  // Records the line as well as sending it out, so a script can wait for what its own actions
  // printed. An empty output leaves the recording alone.
  void Print(const std::string& line) {
    seen.push_back(line);
    if (output) output(line);
  }
};

namespace {

using lv::engine::Task;

// Formats with one decimal, so 12.34 gives "12.3". The dot stays whatever the culture as long as
// the C locale is unchanged.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The time a screen is left alone for its picture to be taken (the view's settling time).
Task<void> HoldForPicture() { co_await lv::engine::Delay(std::chrono::milliseconds(900), true); }

// The client's clock read again from the world, and the time of day it reads (UTC+7).
Task<void> ReadWorldTime(std::shared_ptr<ScriptActions::Shared> shared) {
  // The sync has to finish before the clock is read, or the line would show the time from before
  // the move.
  co_await NetworkService::SyncServerTime();
  const lv::DateTimeOffset now = TimeUtils::ClientNow();
  char line[48];
  std::snprintf(line, sizeof line, "Client clock at %02d:%02d", now.Hour(), now.Minute());
  shared->Print(line);
}

}  // namespace

ScriptActions::ScriptActions(Output output) : shared_(std::make_shared<Shared>()) {
  shared_->output = std::move(output);
}

ScriptActions::~ScriptActions() = default;

// Gives null for a word that is not the object's own. Both wait words lead to StartWait, which
// tells them apart by the first word.
ScriptActions::OwnAction ScriptActions::OwnActionOf(std::string_view word) {
  static constexpr std::pair<std::string_view, OwnAction> kOwn[] = {
      {"travel", &ScriptActions::StartTravel}, {"walk", &ScriptActions::StartWalk},
      {"wait", &ScriptActions::StartWait},     {"wait-next", &ScriptActions::StartWait},
      {"stay", &ScriptActions::StartStay},     {"picture", &ScriptActions::StartPicture},
      {"clock", &ScriptActions::StartClock},
  };
  for (const auto& [known, action] : kOwn) {
    if (known == word) return action;
  }
  return nullptr;
}

bool ScriptActions::IsActionWord(std::string_view word) {
  return OwnActionOf(word) != nullptr || ScriptTaskActions().count(word) != 0;
}

// Only recorded: the client has already printed this line, so it does not go to the output again.
void ScriptActions::Saw(const std::string& line) { shared_->seen.push_back(line); }

void ScriptActions::Print(const std::string& line) { shared_->Print(line); }

// Expects the previous action to be over, since the fields and the task slot are shared by all
// actions. A refused line leaves the kind at None, so the next Busy returns false at once.
void ScriptActions::Start(const std::string& line) {
  const std::vector<std::string> words = ScriptLine::WordsOf(line);
  if (words.empty()) return;
  Print("> " + line);
  kind_ = Kind::None;
  // Every time limit counts from here, so the two stages of a travel share one 60 second limit.
  started_ = now_();
  // Cleared for each action, or a long wait told by an earlier task would stretch this one's
  // backstop.
  shared_->taskWait = std::chrono::seconds(0);
  try {
    bool known = false;
    if (const OwnAction own = OwnActionOf(words.front())) {
      known = (this->*own)(words, line);
    } else if (const auto entry = ScriptTaskActions().find(words.front()); entry != ScriptTaskActions().end()) {
      std::shared_ptr<Shared> shared = shared_;
      // The callbacks hold the shared block rather than the object, so a task can still print
      // through them if it outlives the object. Of several waits told, the longest counts.
      ScriptLine parsed{line, words, [shared](const std::string& text) { shared->Print(text); }, kLimit,
                        [shared](std::chrono::seconds wait) { shared->taskWait = std::max(shared->taskWait, wait); }};
      std::optional<Task<void>> task = entry->second(parsed);
      known = task.has_value();
      if (known) {
        task_.emplace(std::move(*task));
        kind_ = Kind::Task;
      }
    }
    // Reached with false only for a line of the wrong shape. A starter that refuses with its own
    // reason returns true, which keeps this second message away.
    if (!known) Print("Not an action: " + line);
  } catch (const std::exception& e) {
    Print("The action failed: " + std::string(e.what()));
    kind_ = Kind::None;
  }
}

bool ScriptActions::StartTravel(const std::vector<std::string>& words, const std::string&) {
  if (words.size() != 2 && words.size() != 3) return false;
  location_ = words[1];
  channel_ = 0;
  if (words.size() == 3) {
    const std::optional<std::int32_t> channel = lv::TryParseInt32(words[2]);
    if (!channel || *channel < 1) {
      Print("A channel is a number from 1: " + words[2]);
      return true;
    }
    channel_ = *channel;
  }
  // An empty zone is what tells PollTravel that no channel has been chosen yet.
  zone_.clear();
  chosenChannel_ = 0;
  if (GameDatabase::Instance().TravelDataContainer().GetMapDataDictByLocationId(location_).empty()) {
    Print("No open map in " + location_);
    return true;
  }
  // The map's travel opens the location's channel popup, whose channel PollTravel chooses.
  TravelController::GoToSegmentByLocationId(location_, nullptr);
  kind_ = Kind::Travel;
  return true;
}

bool ScriptActions::StartWait(const std::vector<std::string>& words, const std::string& line) {
  if (words.size() < 2) return false;
  waitText_ = ScriptLine::RestAfter(line, 1);
  // "wait" searches from the first line, so text printed earlier counts. For "wait-next" the echo
  // of this line is already recorded: with 12 lines seen, the search begins at index 12, just past
  // it.
  waitFrom_ = words.front() == "wait" ? 0 : shared_->seen.size();
  kind_ = Kind::Wait;
  return true;
}

bool ScriptActions::StartStay(const std::vector<std::string>& words, const std::string&) {
  if (words.size() != 1) return false;
  kind_ = Kind::Stay;
  return true;
}

bool ScriptActions::StartPicture(const std::vector<std::string>& words, const std::string&) {
  if (words.size() > 2) return false;
  if (!pictureTaker_) {
    Print("No picture: the client takes none (--screenshots)");
    return true;
  }
  pictureTaker_(words.size() == 2 ? words[1] : std::string("picture"));
  // The screen is left as it stands while the picture settles.
  task_.emplace(HoldForPicture());
  kind_ = Kind::Task;
  return true;
}

bool ScriptActions::StartClock(const std::vector<std::string>& words, const std::string&) {
  if (words.size() != 2) return false;
  if (!clockMover_) {
    Print("No clock: the world is a world process's, whose clock is its own (its --clock-at)");
    return true;
  }
  const std::optional<std::string> moved = clockMover_(words[1]);
  if (!moved) {
    Print("clock needs HH:MM (00:00 to 23:59), not \"" + words[1] + "\"");
    return true;
  }
  Print(*moved);
  task_.emplace(ReadWorldTime(shared_));
  kind_ = Kind::Task;
  return true;
}

// Has a side effect: past the limit it also ends the action by setting the kind to None, which the
// pollers then read for their return value. Exactly 60 seconds is still in time.
bool ScriptActions::TimedOut() {
  if (now_() - started_ <= kLimit) return false;
  kind_ = Kind::None;
  return true;
}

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
        // The echo of a wait line holds the very text it looks for, so it must not count as a
        // match. The prefix covers "> wait-next" as well.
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
        // The tasks bound their own waits by the limit, or by the longer wait they said; this is the
        // backstop of a request that hangs.
        const std::chrono::seconds backstop = std::max<std::chrono::seconds>(2 * kLimit, shared_->taskWait + kLimit);
        if (now_() - started_ < backstop) return true;
        Print("The action did not end within " + std::to_string(backstop.count()) + " seconds");
        task_->Forget();
      } else if (task_ && task_->IsFaulted()) {
        try {
          // Called for its throw: it brings out the exception the task ended with, so the message
          // can be printed.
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

// Works in two stages, first choosing a channel in the popup and then, once the zone is set,
// waiting for the arrival. Returns true while the travel goes on.
bool ScriptActions::PollTravel() {
  if (zone_.empty()) {
    // The popup lists the channels of its map; the wanted one's button is pressed as a player would.
    UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas();
    if (popup != nullptr && popup->IsOpen()) {
      for (UiMatchButton* button : popup->MatchButtons()) {
        if (button == nullptr || !button->channelInfo) continue;
        // With channel 0 the first button that has channel info is taken. A wanted number that is
        // not listed keeps the poll looking until the limit.
        if (channel_ != 0 && button->channelInfo->ChannelNumber != channel_) continue;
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
  // The zone id alone is not enough: the game must be playing with no loading screen or alert over
  // it, so that the next action finds a usable HUD.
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

bool ScriptActions::StartWalk(const std::vector<std::string>& words, const std::string&) {
  if (words.size() != 3) return false;
  float x = 0;
  float z = 0;
  try {
    std::size_t used = 0;
    x = std::stof(words[1], &used);
    // stof stops at the first character that does not fit, so "12abc" would pass as 12; comparing
    // the count used (2 of 5) refuses it. Text with no number, or one out of range, throws and
    // ends in the same message.
    if (used != words[1].size()) throw std::invalid_argument(words[1]);
    z = std::stof(words[2], &used);
    if (used != words[2].size()) throw std::invalid_argument(words[2]);
  } catch (const std::exception&) {
    Print("A walk goes to two numbers, X and Z");
    return true;
  }
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("No character to walk");
    return true;
  }
  // The walk a tap on the floor starts.
  const lv::engine::Vector3 from = control->Position();
  // Shared with the stop callback, which may be called long after this function has returned. Each
  // walk has its own, so a late report from an earlier walk cannot end this one.
  auto stopped = std::make_shared<std::optional<bool>>();
  bool accepted = false;
  std::function<void(lv::engine::Vector3)> validate = [&accepted](lv::engine::Vector3) { accepted = true; };
  std::function<void(bool)> onStop = [stopped](bool complete) { *stopped = complete; };
  // The script gives only X and Z; the height is kept from where the character stands.
  control->MoveToPosition(lv::engine::Vector3(x, from.y, z), std::move(validate), std::move(onStop), std::nullopt, false);
  if (!accepted) {
    Print("No way to " + Number(x) + ", " + Number(z));
    return true;
  }
  walkStopped_ = std::move(stopped);
  kind_ = Kind::Walk;
  return true;
}

bool ScriptActions::PollWalk() {
  // Looked up afresh each frame, because the character may go while the walk is under way.
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("The character went during its walk");
    return false;
  }
  // Ends on any reported stop, complete or not. The printed position is where the character
  // stands, which can differ from the point asked for.
  if (walkStopped_ && walkStopped_->has_value()) {
    const lv::engine::Vector3 at = control->Position();
    Print("Walked to " + Number(at.x) + ", " + Number(at.z));
    return false;
  }
  if (TimedOut()) Print("The walk did not end within " + std::to_string(kLimit.count()) + " seconds");
  return kind_ != Kind::None;
}

}  // namespace Lumaville
