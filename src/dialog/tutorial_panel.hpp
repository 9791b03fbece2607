#pragma once
// TutorialPanel: the tutorials' progress as the device keeps it. A new character forgets the
// progress of an earlier one on this device, so that its tutorials start from the beginning.
#include <array>
#include <string_view>

#include "dialog/tutorial_controller.hpp"

namespace Lumaville {

class TutorialPanel {
 public:
  TutorialPanel() = delete;

  // Every tutorial's progress key, as the local save store keeps it.
  static constexpr std::array<std::string_view, 4> kProgressKeys = {
      TutorialKey::Player_Status, TutorialKey::Costume_Guide, TutorialKey::Build_Guide, TutorialKey::Mall_Travel_Guide};

  // Deletes every tutorial progress key from the local save store.
  static void ResetTutorial();
};

}  // namespace Lumaville
