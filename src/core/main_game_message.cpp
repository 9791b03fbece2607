#include "core/main_game_message.hpp"

namespace Lumaville {

namespace {

struct State {
  MainGameMessage current = MainGameMessage::Unknown;
  lv::Event<MainGameMessage> changed;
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
  return "Unknown";
}

MainGameMessage MainGameMessageState::CurrentMessage() { return Current().current; }

void MainGameMessageState::SendMainGameMessage(MainGameMessage message) {
  State& state = Current();
  if (state.current == message) return;
  state.current = message;
  state.changed.Invoke(message);
}

lv::Event<MainGameMessage>& MainGameMessageState::OnMessageChanged() { return Current().changed; }

void MainGameMessageState::ResetForTests() {
  State& state = Current();
  state.current = MainGameMessage::Unknown;
  state.changed.Clear();
}

}  // namespace Lumaville
