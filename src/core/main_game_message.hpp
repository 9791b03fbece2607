#pragma once
// MainGameMessage and the holder of the main game's current message: lower folders (the request
// executor's error popups) read and send it, and the main scene's modules subscribe to its
// changes.
#include <cstdint>
#include <string_view>

#include "base/event.hpp"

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
  // The current message (Unknown at start). Main thread.
  static MainGameMessage CurrentMessage();
  // Makes the message current and raises OnMessageChanged with it; a repeat of the current message
  // is ignored. Main thread.
  static void SendMainGameMessage(MainGameMessage message);
  // Raised with each new current message (the main scene's modules subscribe).
  static lv::Event<MainGameMessage>& OnMessageChanged();

  // Back to Unknown, no subscribers (tests; also a return to the title scene).
  static void ResetForTests();
};

}  // namespace Lumaville
