#pragma once
// CareerListeners: who above the work hears that the player changed the local player's active career
// (the shown own profile, which writes the new career into the profile it shows), handed to the work
// at registration (`WorkTown::Own()`). A listener left empty hears nothing. Main thread.
#include <string>

namespace Lumaville {

class SlotList;

struct CareerListeners {
  void (*ownCareerChanged)(const std::string& career) = nullptr;

  // The work's entry in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
