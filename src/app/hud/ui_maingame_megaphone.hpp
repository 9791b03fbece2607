#pragma once
// UiMaingameMegaphone: the HUD's megaphone input, of at most the world's megaphone line
// (TextLimits::kMegaphoneLine characters). The show button opens the input row for a player
// of at least the megaphone's level (the button toggles); the send button checks the megaphone
// item (owned and usable, else the shop offer), censors the line and sends it ("megaphone"); an
// accepted line empties the input and merges the answer into the player. A failed send keeps the
// text. The row closes for the messages LoadingSegment, CameraMode and Panel unless the player
// has just been sent to the shop from here. Main thread.
#include <memory>
#include <string>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class UiMaingameMegaphone : public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::GameObject> inputObject;
  lv::engine::Ref<lv::engine::ui::InputField> inputText;
  lv::engine::Ref<lv::engine::ui::Button> sendTextButton;
  lv::engine::Ref<lv::engine::ui::Button> showButton;
  lv::engine::Ref<lv::engine::ui::Button> hideButton;
  bool isGoToCashShop = false;

  void Init();
  void ShowMegaphonePanel();
  void HideMegaphonePanel();
  bool IsOpeningInput() const;
  void ShowInteractButton();
  void HideItneractButton();
  bool CheckPlayerLevelCanMegaphone() const;
  bool CheckResource();
  void OpenBuyMegaphonePanel();
  // Started without awaiting by the send button.
  lv::engine::Task<void> SendMegaphoneMessage();

  UiMaingameMegaphone();
  ~UiMaingameMegaphone();
  UiMaingameMegaphone(const UiMaingameMegaphone&) = delete;
  UiMaingameMegaphone& operator=(const UiMaingameMegaphone&) = delete;

  // The input row and the three buttons under `parent`.
  void Build(lv::engine::Transform* parent);

 private:
  // The request; `alive` turns false when the input is gone (the HUD of a restart).
  static lv::engine::Task<void> Send(UiMaingameMegaphone* self, lv::core::LifetimeToken alive, std::string text);

};

}  // namespace Lumaville
