#pragma once
// EmotionalButton: an emote or sticker button. A tap forwards its item (or the two item ids of a
// facing action) to its owner, the emote panel or a picker of stickers; holding it shows the emote
// item's detail popup. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace lv::engine::ui {
class Button;
}  // namespace lv::engine::ui

namespace Lumaville {

struct RawItemData;

class EmotionalButton : public lv::engine::Cloneable<EmotionalButton, BaseHoldButton> {
 public:
  using OnEmote = std::function<void(std::shared_ptr<const RawItemData>)>;
  using OnFacing = std::function<void(const std::string& frontItemId, const std::string& backItemId)>;

  lv::engine::Ref<lv::engine::ui::Button> button;

  // A tap forwards the emote item's record.
  void Init(std::shared_ptr<const RawItemData> emoteItem, OnEmote onTap);
  // A tap forwards the two item ids of a facing action (a hold shows nothing).
  void Init(std::string frontItemId, std::string backItemId, OnFacing onTap);

 protected:
  void OnHoldFinish() override;

 private:
  void SetTap(std::function<void()> tap);
  std::string heldItemId_;
};

}  // namespace Lumaville
