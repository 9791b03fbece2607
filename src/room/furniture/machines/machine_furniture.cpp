/*
 * Gives a machine piece the interaction that matches its item's SubItemFunction. Harvest and water
 * machines are handed to a hook from RoomTown::Own(), and the other kinds become a component on a
 * new child object. An item of another kind gets null.
 */
#include "room/furniture/machines/machine_furniture.hpp"

#include "engine/game_object.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/furniture/machines/event_machines.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_town.hpp"

namespace Lumaville {

namespace {

// T has to be a component that is also a FurnitureInteraction. The holder is created under the
// piece's transform first, because Bind needs both the holder and the component on it.
template <class T>
FurnitureInteraction* Attach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager) {
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("Interaction", furniture.transform());
  return RestingFurniture::Bind(furniture, manager, *holder, holder->AddComponent<T>());
}

}  // namespace

FurnitureInteraction* MachineFurniture::TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager) {
  // Checked before anything is created, so a repeated call returns the same interaction instead of
  // adding a second child.
  if (FurnitureInteraction* existing = RestingFurniture::InteractionOf(furniture)) return existing;
  if (furniture.RawData == nullptr) return nullptr;
  switch (furniture.RawData->masterItem.ItemFunction().SubItemFunction) {
    case Function::SubItemFunction::harvestmachine:
    case Function::SubItemFunction::watermachine: {
      const RoomKinds& kinds = RoomTown::Own();
      // Without the hook the piece simply gets no interaction, the same answer as for an unlisted
      // item.
      return kinds.attachPlotMachine != nullptr ? kinds.attachPlotMachine(furniture, manager) : nullptr;
    }
    case Function::SubItemFunction::craftmachine: return Attach<CraftMachineInteract>(furniture, manager);
    case Function::SubItemFunction::exchangemachine: return Attach<ExchangeMachine>(furniture, manager);
    case Function::SubItemFunction::gachapon: return Attach<GachaponMachine>(furniture, manager);
    case Function::SubItemFunction::goldenpie: return Attach<GoldenPie>(furniture, manager);
    case Function::SubItemFunction::sandpagoda: return Attach<SandPagoda>(furniture, manager);
    default: return nullptr;
  }
}

}  // namespace Lumaville
