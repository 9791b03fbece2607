#pragma once
// The machines' interactions on their pieces: a harvest or water machine gets its interaction on a
// child "Interaction" whose collider takes the piece's main collider's size, initialised and bound
// to the room's interaction manager, as the resting furniture does. Main thread.
namespace Lumaville {

class BaseFurnitureObject;
class FurnitureInteraction;
class FurnitureInteractionManager;

class MachineFurniture {
 public:
  MachineFurniture() = delete;

  // The machine interaction of the piece's item; none for any other item. A piece that has one
  // keeps it.
  static FurnitureInteraction* TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager);
};

}  // namespace Lumaville
