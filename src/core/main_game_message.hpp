#pragma once
// MainGameMessage and the holder of the main game's current message: the main-scene controller
// (app) forwards each message to its modules, but lower folders (the request executor's error
// popups) read and send it, so the current state lives here and app installs its forwarder.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Lumaville {

enum class MainGameMessage : std::int32_t {
  Unknown = 0,
  Playing = 1,
  LoadingSegment = 2,
  FinishLoadingSegment = 3,
  RoomEditing = 4,
  StartDialog = 5,
  StopDialog = 6,
  Minigame = 7,
  CameraMode = 8,
  Working = 9,
  Panel = 10,
  Error = 11,
};

std::string_view MainGameMessageName(MainGameMessage message);

class MainGameMessageState {
 public:
  using Forwarder = std::function<void(MainGameMessage message)>;

  // The current message (Unknown at start). Main thread.
  static MainGameMessage CurrentMessage();
  // Makes the message current and passes it to the forwarder; a repeat of the current message is
  // ignored. Main thread.
  static void SendMainGameMessage(MainGameMessage message);
  // The main-scene controller's forwarder to its modules; empty: messages only change the state.
  static void SetForwarder(Forwarder forwarder);

  // Back to Unknown, no forwarder (tests; also a return to the title scene).
  static void ResetForTests();
};

}  // namespace Lumaville
