#pragma once
// BaseImageAndTextUi: the small element of an icon and a value text that item displays, floor
// buttons, reward items and many small widgets derive from. It is a hold button: pressing and
// holding for half a second calls OnHoldFinish, every release OnHoldCancel (BaseHoldButton).
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville {

class BaseImageAndTextUi : public lv::engine::Cloneable<BaseImageAndTextUi, BaseHoldButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> iconImage;
  lv::engine::Ref<lv::engine::ui::Text> valueText;

  BaseImageAndTextUi() = default;
  BaseImageAndTextUi(const BaseImageAndTextUi& other) = default;

  // Clears the icon's sprite and the text, each when present.
  virtual void Dispose();
  // An empty sprite name (no sprite) keeps the icon as it is.
  virtual void SetIcon(const std::string& sprite);
  void SetValue(const std::string& text);
  void ApplyIconAndValue(const std::string& sprite, const std::string& text);
  void Show();
  void Hide();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
