#pragma once
// WorkingButtonDoors: the HUD's work button as the work board drives it: shown while the player
// works (1.5 s after it is asked for), it reopens the board; during auto-working it carries the auto
// badge and a red dot. The application implements it over the running HUD; the composition root
// hands it into the town (`WorkTown::Door<WorkingButtonDoors>()`). Every door does nothing (and
// `HasButton` answers false) while no HUD runs. Main thread.
#include <functional>

namespace Lumaville {

class WorkingButtonDoors {
 public:
  virtual ~WorkingButtonDoors() = default;

  // Whether a HUD with its work button runs.
  virtual bool HasButton() const = 0;
  // What a tap on the button runs; taken off again.
  virtual void AddListener(std::function<void()> onClick) = 0;
  virtual void RemoveListener() = 0;
  // Shown 1.5 s later; hidden at once; whether it shows.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  virtual void SetInteractable(bool interactable) = 0;
  // The auto-working look put on and taken off.
  virtual void SetupOnStartAutoWorking() = 0;
  virtual void SetOnEndAutoWorking() = 0;
};

}  // namespace Lumaville
