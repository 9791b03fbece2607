#pragma once
// What the player state shows through the UI built above it: its stock message popups. The UI
// registers its implementation at start-up; the default shows nothing.
#include <cstdint>
#include <memory>

namespace Lumaville {

// The stock message popups of the UI that the player state shows.
enum class PopupMessageType : std::int32_t { ItemLocked = 5, ItemUnvaliable = 11 };

class IMessagePopups {
 public:
  virtual ~IMessagePopups() = default;
  virtual void ShowMessagePopup(PopupMessageType /*type*/) {}
  // Hides the alert popup, unless the main scene is in its error state.
  virtual void HideAlertPopupUnlessError() {}
};

// The registry. The setter takes an implementation (null restores the default); the getter never
// gives null. Main thread.
class PlayerServices {
 public:
  static IMessagePopups& Popups();
  static void SetPopups(std::shared_ptr<IMessagePopups> impl);

  // Every service back to its default.
  static void ResetForTests();
};

}  // namespace Lumaville
