#pragma once
// The records the interactable-object container holds for the world, the rooms and the gathering
// spots: the interaction descriptions and their character animations (content data assets), the
// gathering minigames ("Static"/"Minigames") and the picture and video boards, with the clean-up
// of a board's downloaded media.
#include <boost/json/array.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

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
  // url decoded from Base64 and read as UTF-8; the empty text when url is not valid Base64.
  std::string GetConvertUrl() const;
};
LV_JSON_STRUCT(GraphicBoardData, (), (id, boardId, type, url, link, startAt, endAt))

// Where a board is drawn on its piece: a board id and the local position, Euler angles and scale
// of the board's object (the content asset "GraphicBoardTransform" holds them).
struct GraphicBoardVector {
  float x = 0;
  float y = 0;
  float z = 0;
};
LV_JSON_STRUCT(GraphicBoardVector, (), (x, y, z))

struct GraphicBoardTransformData {
  std::string Id;
  GraphicBoardVector Position;
  GraphicBoardVector Euler;
  GraphicBoardVector Scale{1, 1, 1};
};
LV_JSON_STRUCT(GraphicBoardTransformData, (), (Id, Position, Euler, Scale))

class GraphicBoardConst {
 public:
  GraphicBoardConst() = delete;

  // The content key of the placement asset.
  static constexpr std::string_view DataKey = "GraphicBoardTransform";
  static constexpr std::string_view TemporaryLocalGraphicBoardPathFormat = "/temp/graphicboard/";

  // Loads the placement records (nothing: the asset is missing). Main thread.
  using PlacementLoader = std::function<lv::engine::Task<std::optional<std::vector<GraphicBoardTransformData>>>()>;
  // The content's loader; an empty function restores the default, under which Initialize completes
  // at once with no placements.
  static void SetPlacementLoader(PlacementLoader loader);
  static bool HasPlacementLoader();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // Loads the placements once. A missing asset, or an id given twice, fails the task after the
  // asset is released: isInitailize stays false and the records added so far stay.
  static lv::engine::Task<void> Initialize();
  static bool isInitailize();
  // The placement of a board id; nothing before Initialize started, or for an id without one.
  static std::optional<GraphicBoardTransformData> GetGraphicBoardTransformData(std::string_view id);

  // Whether a record id may name a cached file: letters, digits, '_', '-' and '.', not "." or
  // "..". Other ids are never cached.
  static bool IsCacheableId(std::string_view id);
  // ".mp4" for the two video types, ".png" for images, nothing for unknown.
  static std::string GetExtension(GraphicBoardType type);
  struct CachePath {
    std::filesystem::path folder;  // "<temporary cache>/temp/graphicboard/video/", for every type
    std::filesystem::path file;    // the folder, the record id and the type's extension
  };
  // The cache folder and file of a record; nothing for an id that is not cacheable. The folder is
  // not created here.
  static std::optional<CachePath> GetPath(std::string_view id, GraphicBoardType type);
  // Deletes the board's downloaded media when it is there. An id that is not cacheable names no
  // cached file: nothing is deleted and an error line says so. Gives whether a file was deleted.
  static bool TryDeleteExpired(std::string_view id, GraphicBoardType type);

  static void ResetForTests();
};

}  // namespace Lumaville
