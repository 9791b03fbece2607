#pragma once
// ItemDetail: the common detail popup of one id, in the navigator canvas's "ItemDetail" place. An
// item id shows the item's name in its tier colour and its description; an NPC id the NPC's name;
// any other id is shown as it is, with a log line. The popup is placed for the object that asked
// (none: the middle of the screen) and hides on the close button. Main thread.
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class ItemDetail final : public lv::engine::Behaviour {
 public:
  // What the popup shows.
  struct Shown {
    std::string id;
    std::string title;
    std::string description;
    const lv::engine::GameObject* holdingObject = nullptr;
  };

  lv::engine::Ref<lv::engine::GameObject> popup;
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> descriptionText;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;

  // The popup of the canvas (the newest made), or null.
  static ItemDetail* Current();
  // Shows the detail of the id on the current popup; nothing (with a log line) without one or
  // for an empty id.
  static void ShowCommonItemDetailPopup(const std::string& itemId, const lv::engine::GameObject* holdingObject);
  // What the popup shows of an id.
  static Shown Describe(const std::string& id);

  void Show(Shown shown);
  void Hide();
  bool IsShowing() const;
  const Shown& Showing() const { return shown_; }

  // The popup under the canvas's place (the canvas's factory of the "ItemDetail" place).
  static lv::engine::GameObject* Build(lv::engine::Transform* parent);
  // The canvas's "ItemDetail" place (composition root).
  static void Register();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Shown shown_;
};

}  // namespace Lumaville
