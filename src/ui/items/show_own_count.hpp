#pragma once
// ShowOwnCount: a shop's label of how many of the chosen item the player owns.
#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

struct ItemInstance;

class ShowOwnCount : public lv::engine::Cloneable<ShowOwnCount, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> ownCountText;

  // The owned amount of the item; an empty id, an item not owned or a player not loaded yet
  // empties the label.
  void ShowOwnItemCountByItemId(const std::string& itemId);
  // The owned count of that instance; none, or a player not loaded yet, empties the label.
  void ShowOwnItemCountByItemInstance(const std::shared_ptr<const ItemInstance>& instance);
  void Clear();
  // "Own 3 pieces": the amount with its words ("s" only in English and above one); a rented item
  // (amount under one) shows "Own" and the rent's time left.
  static std::string GetAmountTextByItemInstance(const ItemInstance& instance);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override { ownCountText = remap(ownCountText); }
};

}  // namespace Lumaville
