#pragma once
// ItemDetail: the common detail popup of one id, in the navigator canvas's "ItemDetail" place. The
// first that applies: an NPC's id shows the NPC's name; an item's id the item's name in its tier
// colour, its description and information block (the sell price with the player's bonus), the
// owned count and, while the bag is open, the item's favourite and lock buttons (a change shows
// the bag again); a skill's id its title and description; any other id the text of its key
// ("character_data_info_exp" for the base experience ids, "data_char_jobexp" for the job ones), or
// the id as it is with a log line. A recipe the player knows shows its resource lines. A second request refills the
// popup. The popup covers the screen with the panels' opaque sheet, its card at the middle, and hides on the close
// button. Main thread.
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "store/shop/base_item_info.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "inventory/mark_item.hpp"

namespace Lumaville {

// The detail popup's information block with the lines of the item's craft recipe (each resource
// and its amount, without the owned amounts) when the player knows the recipe.
class ItemDetailInfo : public BaseItemInfo {
 public:
  CraftRecipeInfoNode craftRecipeInfoNode;

  void InitResources(std::vector<BaseReward> resources) { craftRecipeInfoNode.InitResources(std::move(resources)); }
  void GenerateConditionNode() { craftRecipeInfoNode.GenerateConditionNode(false); }
  // The base block's clear, then the recipe's lines.
  void ClearItemInfo() override;
};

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
  ItemDetailInfo itemDetailInfo;
  lv::engine::Ref<lv::engine::ui::Text> ownCountText;
  // The block of an item's information (hidden for another id).
  lv::engine::Ref<lv::engine::GameObject> itemObject;
  lv::engine::Ref<lv::engine::GameObject> markItemObject;
  lv::engine::Ref<lv::engine::ui::Button> favoriteButton;
  lv::engine::Ref<lv::engine::ui::Button> lockButton;
  MarkItem markItem;

  // The popup of the canvas (the newest made), or null.
  static ItemDetail* Current();
  // Shows the detail of the id on the current popup; nothing (with a log line) without one or
  // for an empty id.
  static void ShowCommonItemDetailPopup(const std::string& itemId, const lv::engine::GameObject* holdingObject);
  // What the popup shows of an id.
  static Shown Describe(const std::string& id);
  // The text key of an id that no table knows.
  static std::string PlainKey(const std::string& id);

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
  // The captions of the sell price and of the count owned.
  lv::engine::Ref<lv::engine::ui::Text> sellCaption_;
  lv::engine::Ref<lv::engine::ui::Text> ownCaption_;
};

}  // namespace Lumaville
