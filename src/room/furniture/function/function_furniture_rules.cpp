/*
 * Holds the decisions behind function furniture, apart from the pieces themselves: which
 * interaction component a sub function gets, which tree a progress count shows, and how item
 * values select a minigame. For minigames, Select first turns the values into a selection, and
 * ActsOn then tells whether its form suits its key.
 */
#include "room/furniture/function/function_furniture_rules.hpp"

#include <boost/describe/enum_from_string.hpp>

#include "room/room_town.hpp"

namespace Lumaville {

using Function::SubItemFunction;

InteractionComponent InteractFurnitureRules::ComponentOf(SubItemFunction subFunction, bool isSeatItem) {
  switch (subFunction) {
    // Only an item without a sub function looks at isSeatItem; for the others the flag has no
    // effect.
    case SubItemFunction::unknown: return isSeatItem ? InteractionComponent::Seat : InteractionComponent::Interaction;
    case SubItemFunction::arcade: return InteractionComponent::ArcadeMachine;
    case SubItemFunction::bed: return InteractionComponent::Bed;
    case SubItemFunction::couplebed: return InteractionComponent::Couplebed;
    case SubItemFunction::craftmachine: return InteractionComponent::CraftMachineInteract;
    case SubItemFunction::exchangemachine: return InteractionComponent::ExchangeMachine;
    case SubItemFunction::gachapon: return InteractionComponent::GachaponMachine;
    case SubItemFunction::massagechair: return InteractionComponent::MassageChair;
    case SubItemFunction::musicbox: return InteractionComponent::MusicBox;
    case SubItemFunction::treadmill: return InteractionComponent::Treadmil;
    case SubItemFunction::watermachine: return InteractionComponent::WaterMachine;
    case SubItemFunction::harvestmachine: return InteractionComponent::HarvestMachine;
    case SubItemFunction::sandpagoda: return InteractionComponent::SandPagoda;
    case SubItemFunction::graphicboard: return InteractionComponent::GraphicBoard;
    case SubItemFunction::goldenpie: return InteractionComponent::GoldenPie;
    case SubItemFunction::spine:
    case SubItemFunction::invisible:
    case SubItemFunction::achievement:
    case SubItemFunction::vipshop:
    case SubItemFunction::editor:
    // These sub functions get no component here. There is no default case, so a compiler with
    // switch warnings on can point out a new enumerator that is not listed.
    case SubItemFunction::pirateship: break;
  }
  return InteractionComponent::None;
}

std::int32_t ChristmasTree::GetLevel(std::int64_t count) {
  // The highest threshold is tested first, because a count that reaches LvThree would pass the
  // LvTwo test as well. A count equal to a threshold already has that level.
  if (count >= LvThree) return 2;
  if (count >= LvTwo) return 1;
  return 0;
}

ChristmasTree::Look ChristmasTree::LookOf(std::int32_t level) {
  // Same three entries as the default look, with the first two swapped. Keep the order with its
  // model.
  static constexpr const char* kLaterTextures =
      "fid00362_tex:VertexColorAlpha,fid00362_tex02,fid00362_tex01:Shader Graphs/Shader_offset01";
  switch (level) {
    case 1: return {"fid00376_model", kLaterTextures};
    case 2: return {"fid00362_model", kLaterTextures};
    default:
      return {"fid00375_model", "fid00362_tex02,fid00362_tex:VertexColorAlpha,fid00362_tex01:Shader Graphs/Shader_offset01"};
  }
}

std::optional<MinigameFurnitureKey> MinigameFurnitureRules::KeyOf(const std::string& text) {
  MinigameFurnitureKey key = MinigameFurnitureKey::unknown;
  // The text must equal an enumerator's name exactly, including case. The name "unknown" is
  // refused too, so callers never receive that key.
  if (!boost::describe::enum_from_string(text.c_str(), key) || key == MinigameFurnitureKey::unknown) return std::nullopt;
  return key;
}

std::optional<MinigameSelection> MinigameFurnitureRules::Select(const std::vector<std::string>& values) {
  if (values.empty()) return std::nullopt;
  MinigameSelection selection;
  // One or two values are the short form: object, then an optional point.
  if (values.size() <= 2) {
    selection.objectId = values[0];
    if (values.size() == 2) selection.pointId = values[1];
  } else {
    selection.longForm = true;
    selection.objectId = values[1];
    // From three values on, the first is skipped and the object's id stays as the first parameter:
    // {"x", "songkran_02", "5"} gives object "songkran_02" and parameters {"songkran_02", "5"}.
    selection.parameters.assign(values.begin() + 1, values.end());
  }
  const std::optional<MinigameFurnitureKey> key = KeyOf(selection.objectId);
  if (!key) return std::nullopt;
  selection.key = *key;
  return selection;
}

bool MinigameFurnitureRules::IsSongkran(MinigameFurnitureKey key) {
  // Compares enumerator order, so songkran_01 to songkran_05 must stay together in the enum; a key
  // declared between them would count as Songkran.
  return key >= MinigameFurnitureKey::songkran_01 && key <= MinigameFurnitureKey::songkran_05;
}

bool MinigameFurnitureRules::ActsOn(const MinigameSelection& selection) {
  // Songkran keys need the long form and other keys the short one: "songkran_01" alone does not
  // act.
  return selection.longForm == IsSongkran(selection.key);
}

ExecuteType MinigameFurnitureRules::FightPirateExecuteType(const lv::DateTimeOffset& now) {
  const auto runs = RoomTown::Own().pirateFightRuns;
  // Without a pirateFightRuns function the piece is ignored. The answer holds for the given time
  // only, so it has to be asked again as time passes.
  return runs != nullptr && runs(now) ? ExecuteType::OnAutoInteract : ExecuteType::Ignore;
}

}  // namespace Lumaville
