#pragma once
// ConfirmationBarDoors: the HUD's bar of player-to-player requests (an invitation, a couple's
// activity, an engagement) a feature shows its requests in. The application implements it over the
// running HUD; it answers null while no HUD runs. Main thread.

namespace Lumaville {

class UIConfirmationController;

class ConfirmationBarDoors {
 public:
  virtual ~ConfirmationBarDoors() = default;
  virtual UIConfirmationController* ConfirmationBar() const = 0;
};

}  // namespace Lumaville
