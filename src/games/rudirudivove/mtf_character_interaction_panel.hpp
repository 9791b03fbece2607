/*
 * Declares the panel whose button carries the local character's action, supplied from outside as
 * functions so that the panel knows neither the character nor the server.
 */
#pragma once
// The interaction button.
#include <functional>

#include "core/count_down.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "protocol/rudirudivove_codes.hpp"

namespace Lumaville {

class MTFCharacterInteractionPanel final : public lv::engine::Cloneable<MTFCharacterInteractionPanel, MTFPanel> {
 public:
  static constexpr const char* GraphicButtonImagePath = "Partygames/MTF/Sprite/UI/Singles/";
  static constexpr const char* ButtonHider = "icon_hind";
  static constexpr const char* ButtonSeeker = "icon_seek";
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  lv::engine::Ref<lv::engine::ui::Image> imageDuration;
  lv::engine::Ref<lv::engine::ui::Button> interactButton;
  lv::engine::Ref<lv::engine::ui::Text> textLabel;
  // Advanced by Update; a press while it is processing is ignored.
  CountDown interactDuration;
  // The local character's action (hide or attack); completes when the server answered or gave up.
  std::function<lv::engine::Task<void>()> requestTriggerAction;
  // Asked at each press before anything starts; unset counts as allowed.
  std::function<bool()> isActionTriggerable;

  void Open(eMTFPlayerRole role);
  // Both ways of opening end in the role version, which calls the base class's Open by its
  // qualified name and so does not come back here.
  void Open() override { Open(eMTFPlayerRole::RoleUnassign); }
  void InteractTrigger();
  void ResetInteract();

 protected:
  void Update() override;

 private:
  static lv::engine::Task<void> Trigger(lv::engine::Ref<MTFCharacterInteractionPanel> self);
};

}  // namespace Lumaville
