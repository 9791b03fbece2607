#pragma once
// The base of RuDiruDivove's panels of play.
#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

// A panel that opens and closes through its UI animation (at once without one). Close plays the
// hide, then calls onClose; an Open during the hide turns it back and the panel stays open.
class MTFPanel : public lv::engine::Cloneable<MTFPanel, ExternalPanel> {
 public:
  MTFPanel() = default;
  MTFPanel(const MTFPanel& other);
  lv::engine::Ref<lv::engine::UIAnimation> animation;
  void Open() override;
  void Close() override;
  // Active and not hiding.
  bool IsShowing() const;

 private:
  void Bind();
  lv::ScopedConnection hidden_;
};

}  // namespace Lumaville
