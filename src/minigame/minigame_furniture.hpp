#pragma once
// MinigameFurniture: the handler of minigame pieces. Their function values name a minigame key
// (short form: key and point id; long form, Songkran's: the key second) and the key's spot set-up
// turns the piece into a gathering spot of that minigame: the spot component on the piece's model
// (or on an object of its own), the panel its minigame opens, how it is triggered and its collider.
// A set-up object is shared by the pieces of its key in the room; Spot and Model are the last
// piece's. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "room/furniture/function/function_furniture_rules.hpp"
#include "room/furniture/function/function_furniture_setup.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class GatheringSpot;
struct FurnitureData;

enum class FarmingType : std::int32_t {
  none = 0,
  plot_01 = 1,
  plot_01_system = 2,
  plot_02 = 3,
  sheep = 4,
  coconut = 5,
  defaultsystem = 6,
  sweep_leaves_01 = 7,
  plot_03 = 8,
  plot_04 = 9,
  easter = 10,
  pineapple = 11,
  chefplant = 12,
};
BOOST_DESCRIBE_ENUM(FarmingType, none, plot_01, plot_01_system, plot_02, sheep, coconut, defaultsystem, sweep_leaves_01,
                    plot_03, plot_04, easter, pineapple, chefplant)

class GatheringSpotFurniture {
 public:
  explicit GatheringSpotFurniture(RoomManager* roomManager) : roomManager(roomManager) {}
  virtual ~GatheringSpotFurniture() = default;
  GatheringSpotFurniture(const GatheringSpotFurniture&) = delete;
  GatheringSpotFurniture& operator=(const GatheringSpotFurniture&) = delete;

  lv::engine::Ref<GatheringSpot> Spot;
  lv::engine::Ref<lv::engine::GameObject> Model;
  bool isActive = true;
  lv::DateTimeOffset activeStart;
  lv::DateTimeOffset activeEnd;

  virtual ::Lumaville::Node Node() const { return ::Lumaville::Node::Unknown; }
  ExecuteType GetExecuteType() const { return executeType; }
  void SetExecuteType(ExecuteType value) { executeType = value; }
  // The short form: the spot on the piece's model with the set-up's panel, templates and trigger.
  virtual void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId, const std::string& spotId);
  // A plain gathering spot on Model.
  virtual void SetSpotComponent();
  // The long form; the base does nothing.
  virtual void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                             const std::vector<std::string>& dynamicParams);
  virtual void SetActiveTime(bool active, const lv::DateTimeOffset& start, const lv::DateTimeOffset& end);

  // The spot's function id, its initialisation, its trigger, and a box collider on Model sized
  // from the furniture data.
  void SetupSpot(const FurnitureData& furnitureData, const std::string& objectId, ExecuteType type);
  // The spot's object becomes Model and the piece's model.
  void SetupModel(GatheringSpot& spot, lv::engine::Transform& modelTransform, BaseFurnitureObject& furniture);

 protected:
  // Model = the piece's model object (the piece itself without one).
  void UseModelOf(BaseFurnitureObject& furniture);
  RoomManager* roomManager;
  ExecuteType executeType = ExecuteType::OnAutoInteract;
  // The templates the spot is given; empty: the spot's defaults.
  std::string rewardPopupPath;
  std::string spotAnimationPath;
};

class MinigameFurniture final : public BaseFunctionFurniture {
 public:
  MinigameFurniture(RoomManager* roomManager, Segment* segment);
  ~MinigameFurniture() override;
  // The room's handler of its minigame pieces (`RoomKinds::makeMinigameFurniture`).
  static std::unique_ptr<BaseFunctionFurniture> Make(RoomManager* roomManager, Segment* segment);

  void Initialize(BaseFurnitureObject& furnitureObject, const Function::ItemFunction& itemFunction) override;
  void SetUpMinigame(BaseFurnitureObject& furniture, const std::string& objectId, const std::string& minigamePointId);
  void SetUpMinigame(BaseFurnitureObject& furniture, const std::vector<std::string>& dynamicParams);

  // The set-up object of a key, or null.
  GatheringSpotFurniture* SpotFurnitureOf(MinigameFurnitureKey key) const;

 private:
  std::map<MinigameFurnitureKey, std::shared_ptr<GatheringSpotFurniture>> mapMinigameSpots;
};

// Selfie points: the point of a quest key waits for the quest that needs it.
class SelfieFurniture final : public GatheringSpotFurniture {
 public:
  static constexpr std::string_view SelfiePrefabPath = "Prefabs/Furniture/FunctionFurniture/SelfieFurniturePrefab";
  static constexpr std::string_view ModelName = "Model";
  static constexpr std::string_view LabelName = "Label";

  SelfieFurniture(RoomManager* roomManager, bool isQuest);
  void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId, const std::string& spotId) override;
  // The selfie point of the piece (also for a quest that asks for a waiting point).
  void SetupSelfieFurniture(BaseFurnitureObject& furniture, const std::string& objectId, std::int32_t pointId);

  struct QuestSpot {
    lv::engine::Ref<BaseFurnitureObject> furniture;
    std::string objectId;
    std::string value;
  };
  // The quest points of the room, waiting for a selfie quest that needs them.
  static std::vector<QuestSpot>& PendingQuestSpots();

 private:
  bool isQuest_;
};

class FarmingFurniture final : public GatheringSpotFurniture {
 public:
  using GatheringSpotFurniture::GatheringSpotFurniture;
  static constexpr std::string_view TemplateFolder = "Prefabs/Furniture/FunctionFurniture/";
  // The template of a plant type; empty for none.
  static std::string TemplateOf(FarmingType type);
  void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                     const std::string& plantType) override;
  // The plant type's template under the piece, or null.
  lv::engine::GameObject* CreateFarmingFurniture(BaseFurnitureObject& furniture, const std::string& plantType);
};

}  // namespace Lumaville
