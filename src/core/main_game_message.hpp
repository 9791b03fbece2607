#pragma once
// MainGameMessage and the one holder of the main game's current message. Lower folders (the
// request executor's error popups, the navigator) send and read it; the main scene fills the
// forwarder, so that a message reaches its modules and changes nothing while no main scene runs.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Lumaville {

class SlotList;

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

// True for the messages during which actions started from another player's profile refuse to run.
bool IsBlockProfile(MainGameMessage message);

class MainGameMessageState {
 public:
  // Where a sent message goes: the main scene's controller, which drops it while no main scene
  // runs. Without one the message simply becomes current (a repeat is dropped).
  using Forwarder = std::function<void(MainGameMessage message)>;

  // The current message: Playing when the program starts. Main thread.
  static MainGameMessage CurrentMessage();
  // Passes the message to the forwarder. Main thread.
  static void SendMainGameMessage(MainGameMessage message);
  // Makes the message current (the receiver of the forwarded message). Main thread.
  static void SetCurrentMessage(MainGameMessage message);

  static void SetForwarder(Forwarder forwarder);
  static bool HasForwarder();

  // Back to Playing, no forwarder (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
