#pragma once
// TutorialController: the game's tutorials, by key. A message tutorial is focused on objects of a
// screen; a guided tutorial leads the player through a feature. Neither is due while no tutorial
// content exists in the game: every call answers false at once and the caller goes on.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

// The names of the tutorials.
struct TutorialKey {
  static constexpr std::string_view Player_Status = "Player Status";
  static constexpr std::string_view Costume_Guide = "Costume Guide";
  static constexpr std::string_view Build_Guide = "Build Guide";
  static constexpr std::string_view Mall_Travel_Guide = "Mall Travel Guide";
  static constexpr std::string_view Onsen_System = "Onsen System";
  static constexpr std::string_view Minigame_System_Selfie = "Selfie Minigame System";
  static constexpr std::string_view Character_Info = "Character Information";
  static constexpr std::string_view Career_System = "Career System";
};

// The objects a message tutorial focuses (the HUD carries one).
class TutorialFocus;

class TutorialController {
 public:
  using Action = std::function<void()>;

  TutorialController() = delete;

  // A tutorial is running.
  static bool IsTutorialMode();
  // True when the message tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialMessage(std::string tutorialKey, TutorialFocus* tutorialFocus,
                                                    Action onTutorialSessionEnd);
  // True when the guided tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialGuide(std::string tutorialKey, Action onTutorialSessionEnd);
  // Forgets the tutorial that was running (the restart).
  static void ResetInitTutorial();

  // The zone guides: each starts its beginner guide when the guide's conditions hold; true when it
  // started. No beginner guide exists in the game yet, so none starts.
  static lv::engine::Task<bool> CheckMyPark02GuideTutorial();
  static lv::engine::Task<bool> CheckFishingGuideTutorial();
  static lv::engine::Task<bool> CheckMall01GuideTutorial();
};

// The tutorial panel of the navigator's canvas: shows the steps of a message tutorial.
class TutorialPanel {
 public:
  using Action = std::function<void()>;

  TutorialPanel() = delete;

  // Shows the steps of `key` from the tutorial data. Nothing while a tutorial is running or when
  // the key is recorded as seen in the local save store; an error line when the key has no steps.
  // What was shown is kept for ShownKeys (no tutorial screen exists yet to show it on).
  static void ShowTutorialMessage(std::string_view key, TutorialFocus* tutorialFocus, Action onTutorialSessionEnd);
  // The keys shown so far, in order.
  static const std::vector<std::string>& ShownKeys();
  static void ResetForTests();

  // Every tutorial's progress key, as the local save store keeps it.
  static constexpr std::array<std::string_view, 4> kProgressKeys = {
      TutorialKey::Player_Status, TutorialKey::Costume_Guide, TutorialKey::Build_Guide, TutorialKey::Mall_Travel_Guide};

  // Deletes every tutorial progress key from the local save store: a new character forgets the
  // progress of an earlier one on this device, so that its tutorials start from the beginning.
  static void ResetTutorial();
};

}  // namespace Lumaville
