/*
 * Holds the current message and an optional forwarder in one static state. A sent message goes
 * either to the forwarder or straight into that state, not both. With a forwarder, the receiving
 * side makes the message current through SetCurrentMessage.
 */
#include "core/main_game_message.hpp"

#include "core/slot_list.hpp"

#include <utility>

namespace Lumaville {

namespace {

struct State {
  MainGameMessage current = MainGameMessage::Playing;
  MainGameMessageState::Forwarder forwarder;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::string_view MainGameMessageName(MainGameMessage message) {
  switch (message) {
    case MainGameMessage::Unknown: return "Unknown";
    case MainGameMessage::Playing: return "Playing";
    case MainGameMessage::LoadingSegment: return "LoadingSegment";
    case MainGameMessage::FinishLoadingSegment: return "FinishLoadingSegment";
    case MainGameMessage::RoomEditing: return "RoomEditing";
    case MainGameMessage::StartDialog: return "StartDialog";
    case MainGameMessage::StopDialog: return "StopDialog";
    case MainGameMessage::Minigame: return "Minigame";
    case MainGameMessage::CameraMode: return "CameraMode";
    case MainGameMessage::Working: return "Working";
    case MainGameMessage::Panel: return "Panel";
    case MainGameMessage::Error: return "Error";
  }
  // Reached only by a value outside the enumerators, such as 12 cast to the type.
  return "Unknown";
}

// Every other message gives false, Panel and RoomEditing included.
bool IsBlockProfile(MainGameMessage message) {
  return message == MainGameMessage::Working || message == MainGameMessage::Minigame;
}

MainGameMessage MainGameMessageState::CurrentMessage() { return Current().current; }

void MainGameMessageState::SendMainGameMessage(MainGameMessage message) {
  State& state = Current();
  // CurrentMessage stays as it was unless the receiver calls SetCurrentMessage. Sending the
  // message again from the receiver would enter the forwarder once more instead of storing it.
  if (state.forwarder) {
    state.forwarder(message);
    return;
  }
  state.current = message;
}

void MainGameMessageState::SetCurrentMessage(MainGameMessage message) { Current().current = message; }

void MainGameMessageState::SetForwarder(Forwarder forwarder) { Current().forwarder = std::move(forwarder); }

bool MainGameMessageState::HasForwarder() { return static_cast<bool>(Current().forwarder); }

void MainGameMessageState::ResetForTests() {
  State& state = Current();
  state.current = MainGameMessage::Playing;
  state.forwarder = nullptr;
}

// Clearing this slot drops the forwarder but keeps the current message, unlike ResetForTests.
void MainGameMessageState::AddSlots(SlotList& list) {
  list.Add("`MainGameMessageState` forwarder", "core",
           "`MainGameMessageState::SetForwarder(&MainGameController::SendMainGameMessage);` (to "
           "`ModuleController::ReceiveMessage` while a main scene runs)",
           &HasForwarder, [] { SetForwarder(nullptr); });
}

}  // namespace Lumaville
