#pragma once
// NavigationNode: the base of every panel the navigator opens. A panel is a template made under
// the navigator canvas's content area; the navigator calls WhenOpenWithParameters on a new panel,
// WhenReOpen on a panel shown again and WhenClose when it closes it.
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class ITextTarget;
class LocalizedTextUI;

using OpenNodeParameters = std::vector<std::any>;

class NavigationNode : public lv::engine::Behaviour {
 public:
  // The panel's close cross (optional), title, visible box and localized header (optional).
  lv::engine::ui::Button* closeButton = nullptr;
  ITextTarget* popupTitle = nullptr;
  lv::engine::RectTransform* popup = nullptr;
  LocalizedTextUI* headerLocalizeText = nullptr;
  // The parameters of the last fresh open.
  OpenNodeParameters initParameters;

  // The main-scene message sent when the panel opens.
  virtual MainGameMessage NodeMessage() const { return MainGameMessage::Panel; }
  // WhenOpenSilent, then the open sound.
  virtual void WhenOpen();
  // Unless the main scene is in a minigame or working, sends NodeMessage; then SetupCloseButton.
  virtual void WhenOpenSilent();
  virtual void WhenReOpen() {}
  // Releases the panel's loaded sprites and the features' panel resources.
  virtual void WhenClose();
  virtual void TriggerOnClose() { OnClose(); }
  // The cancel sound, then OnCloseSilent.
  virtual void OnClose();
  // Makes the close cross non-interactive, then the navigator goes back.
  virtual void OnCloseSilent();

  // Stores the parameters, then the virtual WhenOpen.
  void WhenOpenWithParameters(OpenNodeParameters parameters);
  // Adds OnClose as a listener of the close cross (one more each call); nothing without one.
  void SetupCloseButton();
  void SetPopupTitleKey(std::string_view localizedKey);
  void SetPopupTitleText(std::string text);
  // SetFormat(key, cat) on the header; nothing without one.
  void SetHeaderTextByLocalizeKey(std::string_view key, std::string_view cat);
};

}  // namespace Lumaville
