#pragma once
// What function furniture becomes, decided from its item function alone: the interaction component
// of an interactive piece by its sub-function, the Christmas tree's level by the event's count and
// the minigame spot a minigame piece sets up (its key and the form its values take).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "data/item/item_function.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace Lumaville {

// The interaction component an interactive piece gets.
enum class InteractionComponent : std::int32_t {
  None = 0,
  Interaction,  // the plain furniture interaction
  Seat,
  ArcadeMachine,
  Bed,
  Couplebed,
  CraftMachineInteract,
  ExchangeMachine,
  GachaponMachine,
  MassageChair,
  MusicBox,
  Treadmil,
  WaterMachine,
  HarvestMachine,
  SandPagoda,
  GraphicBoard,
  GoldenPie,
};

class InteractFurnitureRules {
 public:
  // By the sub-function; unknown gives a Seat on a seat item and the plain interaction otherwise;
  // spine, invisible, achievement, vipshop, editor and pirateship give none.
  static InteractionComponent ComponentOf(Function::SubItemFunction subFunction, bool isSeatItem);
};

class ChristmasTree {
 public:
  static constexpr std::int32_t LvTwo = 150000;
  static constexpr std::int32_t LvThree = 300000;
  struct Look {
    const char* modelId;
    const char* textureData;
  };
  // 0 below 150000 (negatives too), 1 below 300000, 2 from 300000.
  static std::int32_t GetLevel(std::int64_t count);
  static Look LookOf(std::int32_t level);
};

enum class MinigameFurnitureKey : std::int32_t {
  unknown = 0,
  fishing_01 = 1,
  loykratong_01 = 2,
  mining_01 = 3,
  mining_02 = 4,
  bird_01 = 5,
  selfie_01 = 6,
  selfie_quest = 7,
  farming = 8,
  insect_01 = 9,
  sea_fishing_01 = 10,
  songkran_01 = 11,
  songkran_02 = 12,
  songkran_03 = 13,
  songkran_04 = 14,
  songkran_05 = 15,
  stargazing_01 = 16,
  selfie_02 = 17,
  fightpirate_01 = 18,
};
BOOST_DESCRIBE_ENUM(MinigameFurnitureKey, unknown, fishing_01, loykratong_01, mining_01, mining_02, bird_01, selfie_01,
                    selfie_quest, farming, insect_01, sea_fishing_01, songkran_01, songkran_02, songkran_03,
                    songkran_04, songkran_05, stargazing_01, selfie_02, fightpirate_01)

// The minigame a piece sets up, read from its function values.
struct MinigameSelection {
  MinigameFurnitureKey key = MinigameFurnitureKey::unknown;
  bool longForm = false;
  std::string objectId;                 // the key's text: the spot's function id
  std::string pointId;                  // the short form's second value ("" with one value)
  std::vector<std::string> parameters;  // the long form's values without the first
};

class MinigameFurnitureRules {
 public:
  // The key named exactly by the text; none for any other text and for unknown.
  static std::optional<MinigameFurnitureKey> KeyOf(const std::string& text);
  // One or two values: the short form with the first as key; more: the long form with the second
  // as key; none for no value or a key that names no spot.
  static std::optional<MinigameSelection> Select(const std::vector<std::string>& values);
  // Whether the form reaches the key's set-up: only the Songkran set-ups act on the long form, and
  // they act on nothing else.
  static bool ActsOn(const MinigameSelection& selection);
  static bool IsSongkran(MinigameFurnitureKey key);
  // The pirate fight's spot is triggered only inside its schedule.
  static ExecuteType FightPirateExecuteType(const lv::DateTimeOffset& now);
};

}  // namespace Lumaville
