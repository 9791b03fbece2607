#pragma once
// The records the interactable-object container holds for the world, the rooms and the gathering
// spots: the interaction descriptions and their character animations (content data assets), the
// gathering minigames ("Static"/"Minigames") and the picture and video boards, with the clean-up
// of a board's downloaded media.
#include <boost/json/array.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The master record of one gathering minigame. A new one is empty: no id, no items, nothing
// required. The items and rewards are kept as read; the minigames read them.
struct MinigameData {
  std::string MinigameId;
  boost::json::array Baits;
  boost::json::array Equipments;
  boost::json::array Rewards;
  bool RequireBait = false;
  bool RequireEquipment = false;
  std::int32_t StaminaRequest = 0;
};
LV_JSON_STRUCT(MinigameData, (),
               (MinigameId, Baits, Equipments, Rewards, RequireBait, RequireEquipment, StaminaRequest))

// The character animations of one interaction: each by its animation type, subtype and direction
// (the avatar animation table gives its name), with the start and end durations as whole numbers.
// A new one asks for no animation (`Unknown`).
struct InteractAnimationData {
  std::string FunctionId;
  AnimationTypeData StartAnimation;
  std::int32_t StartAnimationDuration = 0;
  AnimationTypeData IdleAnimation;
  AnimationTypeData EndAnimation;
  std::int32_t EndAnimationDuration = 0;
};
LV_JSON_STRUCT(InteractAnimationData, (),
               (FunctionId, StartAnimation, StartAnimationDuration, IdleAnimation, EndAnimation, EndAnimationDuration))

// One kind of interaction, by function id. MinigameData and InteractAnimationData are not read:
// the interactable-object container fills them at each lookup.
struct InteractableObjectData {
  std::string Id;
  std::string InteractionButtonSpritePath;
  std::int32_t OpCode = 0;
  bool IsSaveInteract = false;
  std::shared_ptr<const ::Lumaville::MinigameData> MinigameData;
  std::shared_ptr<const ::Lumaville::InteractAnimationData> InteractAnimationData;
};
LV_JSON_STRUCT(InteractableObjectData, (), (Id, InteractionButtonSpritePath, OpCode, IsSaveInteract))

enum class GraphicBoardType : std::int32_t { unknown = 0, video = 1, muteVideo = 2, image = 3 };
LV_JSON_ENUM(GraphicBoardType, unknown, video, muteVideo, image)

// One picture or video board.
struct GraphicBoardData {
  std::string id;
  std::string boardId;
  GraphicBoardType type = GraphicBoardType::unknown;
  std::string url;
  std::string link;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;

  // startAt has passed and endAt has not, by the client clock (a time has passed when it is at or
  // before now).
  bool IsEnable() const;
};
LV_JSON_STRUCT(GraphicBoardData, (), (id, boardId, type, url, link, startAt, endAt))

class GraphicBoardConst {
 public:
  GraphicBoardConst() = delete;

  // The board placements: none ship with the game data, so this completes at once.
  static lv::engine::Task<void> Initialize();
  // Deletes the board's downloaded media ("<id>.mp4" for the two video types, "<id>.png" for
  // images) from the temporary cache folder when it is there. An id that is not a plain file name
  // (letters, digits, '_', '-', '.'; not "." or "..") names no cached file: nothing is deleted and
  // an error line says so. Gives whether a file was deleted.
  static bool TryDeleteExpired(std::string_view id, GraphicBoardType type);
};

}  // namespace Lumaville
