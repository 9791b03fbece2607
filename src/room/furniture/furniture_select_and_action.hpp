#pragma once
// FurnitureSelectAndAction: a piece's build-mode companion. A tap selects the piece actually on top
// (after asking whether another player uses it), the selected piece may be dragged, and a release
// commits its new place or puts it back to the last committed one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class BaseFurnitureObject;

class FurnitureSelectAndAction {
 public:
  // The piece a tap on the owner selects.
  lv::engine::Ref<BaseFurnitureObject> TopFurniture;
  // Called with the piece when it is selected for editing (the room manager's selection).
  std::function<void(BaseFurnitureObject*)> OnSelect;
  // The piece follows the pointer while the button is held.
  bool EnableDrag = false;

  void Init(BaseFurnitureObject* baseFurnitureObject) { furnitureObject = baseFurnitureObject; }
  BaseFurnitureObject* Owner() const { return furnitureObject; }
  // Binds OnSelect to the owner's room manager.
  void SetAction();
  // False outside build mode; otherwise OnSelected and true.
  bool Select();
  // In build mode, OnDeselected.
  void DeSelect();
  void OnSelected();
  void OnDeselected();
  void SetTopFurnitureByGridRequire();
  // Asks whether another player uses the piece, then selects it (pieces without an interaction are
  // selected at once).
  lv::engine::Task<void> CheckEditableFurniture();
  // Selects the owner for editing unless the answer reports another player's use.
  void SelectEditFurniture(std::optional<std::string> value);
  // Whether a using-state answer (the reply envelope's text) reports the slot held: a successful
  // reply whose data has "value" true. With askedKeys, an answer for another key is no answer for
  // this piece (false).
  static bool IsOtherPlayerInteract(const std::optional<std::string>& furnitureState,
                                    const std::vector<std::string>& askedKeys = {});
  void EnableEditFurniture();
  void EndEditFuriniture();
  bool IsEditing() const;

 private:
  BaseFurnitureObject* furnitureObject = nullptr;
};

}  // namespace Lumaville
