/*
 * Turns the function values of a piece of furniture into a working minigame spot. The handler
 * looks up the spot furniture registered for the key in those values and passes it the furniture;
 * that object picks a model, puts a spot component on it, fills in its fields and initialises it.
 * One or two values take the short form, and more take the long form, which also carries an active
 * window and which only the Songkran zones act on. A handler keeps one spot furniture per key, so
 * its Spot, Model and window are working state that the next piece with that key overwrites.
 * Selfie points and farming build their own objects under the furniture instead of using its
 * model.
 */
#include "minigame/minigame_furniture.hpp"

#include <memory>
#include <utility>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/time_utils.hpp"
#include "data/item/master_item_data.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "minigame/farming/base_farming_spot.hpp"
#include "minigame/gathering_spot.hpp"
#include "minigame/minigame_town.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/room_manager.hpp"
#include "room/room_templates.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

constexpr std::string_view kFishingPopup = "Prefabs/Minigame/Fishing/FishingPopup";
// Shared by fishing, sea fishing and Loykratong; among these only the popup path and the spot
// class differ.
constexpr std::string_view kFishingAnimation = "Prefabs/Minigame/Fishing/SpotFishingAnimation";
constexpr std::string_view kLoykratongPopup = "Prefabs/Minigame/Loykratong/LoykratongPopup";
// Appended to the room's zone id to form the music's name: a zone id "beach" gives "beach-remix".
constexpr std::string_view kRemixSuffix = "-remix";

// The generic spot of a key: its panel and its trigger.
class GenericSpotFurniture : public GatheringSpotFurniture {
 public:
  GenericSpotFurniture(RoomManager* roomManager, ::Lumaville::Node node, ExecuteType type)
      : GatheringSpotFurniture(roomManager), node_(node) {
    // Kept in the base's executeType, which the short form hands to SetupSpot. No template paths
    // are set here, so the spot falls back to its defaults.
    SetExecuteType(type);
  }
  ::Lumaville::Node Node() const override { return node_; }

 private:
  ::Lumaville::Node node_;
};

// Fishing, sea fishing and Loykratong: the spot with its reward popup and spot animation.
template <class SpotT>
class FishingFurnitureOf final : public GatheringSpotFurniture {
 public:
  FishingFurnitureOf(RoomManager* roomManager, ::Lumaville::Node node, std::string_view popup)
      : GatheringSpotFurniture(roomManager), node_(node) {
    // These spots start on contact, whereas the generic ones registered below use OnAutoInteract.
    SetExecuteType(ExecuteType::OnCollide);
    rewardPopupPath = std::string(popup);
    spotAnimationPath = std::string(kFishingAnimation);
  }
  ::Lumaville::Node Node() const override { return node_; }
  // The base SetupMinigame calls this once Model is set and before it writes the node and template
  // paths, so the component must exist when this returns. SpotT decides whether the plain rod
  // behaviour or the float festival's is attached.
  void SetSpotComponent() override {
    if (GameObject* model = Model.Get()) Spot = model->AddComponent<SpotT>();
  }

 private:
  ::Lumaville::Node node_;
};

// The pirate fight: triggered only inside its schedule, its model shown only in build mode.
class FightPirateFurniture final : public GatheringSpotFurniture {
 public:
  using GatheringSpotFurniture::GatheringSpotFurniture;
  ::Lumaville::Node Node() const override { return ::Lumaville::Node::FightPirate; }
  void SetSpotComponent() override {
    if (GameObject* model = Model.Get()) Spot = model->AddComponent<FightPirateSpot>();
  }
  void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId, const std::string& spotId) override {
    // Must come before the base set-up, which passes executeType on to the spot. The schedule is
    // tested at the moment the furniture is set up, so the type reflects that time and is not
    // recomputed here when the schedule later opens or closes.
    SetExecuteType(MinigameFurnitureRules::FightPirateExecuteType(TimeUtils::Now()));
    GatheringSpotFurniture::SetupMinigame(furniture, objectId, spotId);
    if (GameObject* model = Model.Get()) model->AddComponent<FunctionPlaceholder>()->Refresh();
  }
};

// A Songkran splash zone: only through the long form, a placeholder zone with its spot while the
// window is open, and the area's remix music.
class SongkranFurniture final : public GatheringSpotFurniture {
 public:
  using GatheringSpotFurniture::GatheringSpotFurniture;
  ::Lumaville::Node Node() const override { return ::Lumaville::Node::Songkran; }
  // Deliberately empty: a zone given only one or two values has no window to run in, so it gets no
  // spot.
  void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId, const std::string& spotId) override {
    static_cast<void>(furniture);
    static_cast<void>(objectId);
    static_cast<void>(spotId);
  }
  void SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                     const std::vector<std::string>& dynamicParams) override {
    static_cast<void>(dynamicParams);
    // This object also serves other pieces with the same key, so references from an earlier piece
    // are dropped first. Otherwise an active zone without a model transform would write its window
    // into the earlier zone's spot.
    Spot = lv::engine::Ref<GatheringSpot>();
    Model = lv::engine::Ref<GameObject>();
    // Without the alpha model nothing else happens: no spot, no triggers and no music change.
    if (AlphaFurnitureProperty::CreateAlphaModel(roomManager, furniture, "") == nullptr) return;
    lv::engine::Transform* placeholder = furniture.ModelTransform();
    if (placeholder != nullptr) Model = placeholder->gameObject();
    // A closed zone keeps its placeholder model but gets no spot, so there is nothing to interact
    // with.
    if (isActive && Model != nullptr) {
      SetSpotComponent();
      if (GatheringSpot* spot = Spot.Get()) {
        // The node and furniture are written before SetupSpot because that runs Init, which
        // registers the spot under the furniture's unique id.
        spot->node = Node();
        spot->RefFurniture = &furniture;
        // The trigger type is passed directly; the executeType member plays no part in this form.
        SetupSpot(furniture.GetFurnitureData(), objectId, ExecuteType::OnAutoInteract);
      }
    }
    SetupActiveStatus(furniture);
    SetBgm();
  }
  void SetupActiveStatus(BaseFurnitureObject& furniture) {
    // Runs before the isActive test, so a closed zone's boxes become triggers too. It also follows
    // SetupSpot, so the box added there is included when the model lies under the furniture.
    for (lv::engine::BoxCollider* box : furniture.GetComponentsInChildren<lv::engine::BoxCollider>(true)) {
      box->isTrigger = true;
    }
    if (!isActive) return;
    if (FunctionPlaceholder* placeholder = AlphaFurnitureProperty::PlaceholderOf(furniture)) {
      // Set before Refresh so that the refresh works with the new value.
      placeholder->showInBuildMode = false;
      placeholder->Refresh();
      placeholder->gameObject()->SetActive(true);
    }
    // The window becomes the parameters of the panel, start first and end second; the order
    // matters because the list carries no names.
    if (GatheringSpot* spot = Spot.Get()) spot->nodeParameters = {activeStart, activeEnd};
  }
  void SetBgm() {
    // Only an open zone changes the music. Several open zones in one room ask for the same name,
    // so repeating the call does not change the choice.
    if (!isActive || roomManager == nullptr) return;
    LevelController* level = roomManager->Level();
    Segment* room = roomManager->CurrentSegment();
    if (level == nullptr || room == nullptr) return;
    level->AreaBgm.SetOverrideBgmOnLoadFinish(room->ZoneId() + std::string(kRemixSuffix));
  }
};

}  // namespace

// ---- the base set-up

void GatheringSpotFurniture::UseModelOf(BaseFurnitureObject& furniture) {
  // A piece without a separate model uses its own game object, so the spot component has something
  // to sit on either way.
  lv::engine::Transform* model = furniture.ModelTransform();
  Model = model != nullptr ? model->gameObject() : furniture.gameObject();
}

// Short form shared by the fishing, pirate and generic spots. The order is fixed: model,
// component, fields, then SetupSpot, whose Init reads the fields. The point id is not used here;
// the selfie and farming versions give it a meaning.
void GatheringSpotFurniture::SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                                           const std::string& spotId) {
  static_cast<void>(spotId);
  UseModelOf(furniture);
  SetSpotComponent();
  GatheringSpot* spot = Spot.Get();
  if (spot == nullptr) return;
  spot->node = Node();
  spot->rewardPopupPath = rewardPopupPath;
  spot->spotAnimationPath = spotAnimationPath;
  spot->RefFurniture = &furniture;
  SetupSpot(furniture.GetFurnitureData(), objectId, executeType);
}

void GatheringSpotFurniture::SetSpotComponent() {
  if (GameObject* model = Model.Get()) Spot = model->AddComponent<GatheringSpot>();
}

// By default the long form sets up nothing, so a fishing key given three values makes no spot. A
// kind that supports it overrides this.
void GatheringSpotFurniture::SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                                           const std::vector<std::string>& dynamicParams) {
  static_cast<void>(furniture);
  static_cast<void>(objectId);
  static_cast<void>(dynamicParams);
}

// Stores the window for the set-up that follows; it changes no spot that already exists.
void GatheringSpotFurniture::SetActiveTime(bool active, const lv::DateTimeOffset& start,
                                           const lv::DateTimeOffset& end) {
  isActive = active;
  activeStart = start;
  activeEnd = end;
}

// Final step of set-up; Spot and Model must already belong to the same piece, and if either is
// null nothing is done.
void GatheringSpotFurniture::SetupSpot(const FurnitureData& furnitureData, const std::string& objectId,
                                       ExecuteType type) {
  GatheringSpot* spot = Spot.Get();
  GameObject* model = Model.Get();
  if (spot == nullptr || model == nullptr) return;
  // Init finds the interaction record by this id, so it has to be set first.
  spot->FunctionId = objectId;
  spot->Init();
  // Set after Init so that the caller's type stands, whatever Init leaves there.
  spot->SetExecuteType(type);
  auto* box = model->AddComponent<lv::engine::BoxCollider>();
  // The box covers the lower half of the furniture and rests on the model's origin. For length 4,
  // height 6 and width 2 the size is (4, 3, 2) and the centre's height 1.5, so it reaches from 0
  // to 3.
  box->size = Vector3{static_cast<float>(furnitureData.sizeLong), static_cast<float>(furnitureData.sizeHeight) * 0.5f,
                      static_cast<float>(furnitureData.sizeWidth)};
  box->center = Vector3{0, static_cast<float>(furnitureData.sizeHeight) * 0.25f, 0};
}

// Replaces the model lookup of the base set-up for a spot built here: it points Spot, Model and
// the furniture's model transform at the new object. Call it before SetupSpot, which reads Spot
// and Model. The cleared popup path selects the default popup.
void GatheringSpotFurniture::SetupModel(GatheringSpot& spot, lv::engine::Transform& modelTransform,
                                        BaseFurnitureObject& furniture) {
  Spot = &spot;
  Model = modelTransform.gameObject();
  furniture.SetModelTransform(&modelTransform);
  spot.rewardPopupPath.clear();
}

// ---- selfie points

SelfieFurniture::SelfieFurniture(RoomManager* roomManager, bool isQuest)
    : GatheringSpotFurniture(roomManager), isQuest_(isQuest) {
  SetExecuteType(ExecuteType::OnCamera);
}

// One list for the whole program, shared by all handlers and created on first use. It is returned
// by reference, so callers can change it; this code only appends.
std::vector<SelfieFurniture::QuestSpot>& SelfieFurniture::PendingQuestSpots() {
  static std::vector<QuestSpot> spots;
  return spots;
}

void SelfieFurniture::SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                                    const std::string& spotId) {
  if (isQuest_) {
    // The quest's own spot once its quest is known; until then the point waits.
    PendingQuestSpots().push_back({lv::engine::Ref<BaseFurnitureObject>(&furniture), objectId, spotId});
    // The point is already in the pending list when the hook runs, and it stays there if no hook
    // is set. The point id is passed as text, unparsed.
    if (const auto registerSpot = MinigameTown::Own().registerQuestSelfieSpot)
      registerSpot(*this, furniture, objectId, spotId);
    return;
  }
  // A missing, blank or non-numeric id yields no spot: "12" gives point 12, while the short form
  // with a single value passes "" and stops here.
  const std::optional<std::int32_t> pointId = lv::IsNullOrWhiteSpace(spotId) ? std::nullopt : lv::TryParseInt32(spotId);
  if (!pointId) return;
  SetupSelfieFurniture(furniture, objectId, *pointId);
}

void SelfieFurniture::SetupSelfieFurniture(BaseFurnitureObject& furniture, const std::string& objectId,
                                           std::int32_t pointId) {
  // The selfie point's object: its model (with the label) carries the spot.
  GameObject* root = GameObject::Create("SelfieFurniturePrefab", furniture.transform());
  // The objects nest as furniture, root, model, label; the spot, placeholder and collider all go
  // on the model.
  GameObject* model = GameObject::Create(std::string(ModelName), root->transform());
  GameObject::Create(std::string(LabelName), model->transform());
  auto* spot = model->AddComponent<SelfieSpot>();
  // Assigned before SetupSpot, so the point id is already known when Init runs.
  spot->selfieSpotId = pointId;
  SetupModel(*spot, *model->transform(), furniture);
  // The label joins both ids: "selfie_01" with point 12 reads "selfie_01_12".
  model->AddComponent<FunctionPlaceholder>()->SetLabel(lv::Format("{0}_{1}", objectId, pointId));
  SetupSpot(furniture.GetFurnitureData(), objectId, ExecuteType::OnCamera);
  spot->RefFurniture = &furniture;
  model->GetComponent<FunctionPlaceholder>()->Refresh();
}

// ---- farming

std::string FarmingFurniture::TemplateOf(FarmingType type) {
  // Several types share a template, so the type cannot be recovered from the path. The type none
  // leaves the name null and gives an empty path, which the caller treats as no template.
  const char* name = nullptr;
  switch (type) {
    case FarmingType::plot_01:
    case FarmingType::plot_03:
    case FarmingType::plot_04:
      name = "PlotFarmingFurniturePrefab";
      break;
    case FarmingType::plot_01_system:
    case FarmingType::plot_02:
      name = "PlotSystemFarmingFurniturePrefab";
      break;
    case FarmingType::sheep:
      name = "SheepFarmingFurniturePrefab";
      break;
    case FarmingType::coconut:
      name = "CoconutFurniturePrefab";
      break;
    case FarmingType::defaultsystem:
      name = "DefaultSystemFurniturePrefab";
      break;
    case FarmingType::sweep_leaves_01:
      name = "SweepLeavesPrefab";
      break;
    case FarmingType::easter:
      name = "EasterEggFurniturePrefab";
      break;
    case FarmingType::pineapple:
      name = "PineAppleFurniturePrefab";
      break;
    case FarmingType::chefplant:
      name = "ChefPlantFurniturePrefab";
      break;
    case FarmingType::none:
      break;
  }
  return name != nullptr ? std::string(TemplateFolder) + name : std::string();
}

GameObject* FarmingFurniture::CreateFarmingFurniture(BaseFurnitureObject& furniture, const std::string& plantType) {
  FarmingType type = FarmingType::none;
  // The text must match an enumerator's name exactly, including case. "plot_03" leads to the plot
  // template; "" fails here, and "none" parses but stops at the empty path below.
  if (!boost::describe::enum_from_string(plantType.c_str(), type)) return nullptr;
  const std::string path = TemplateOf(type);
  if (path.empty()) return nullptr;
  GameObject* farmingTemplate = RoomTemplates::Load(path);
  // A copy of the template is made under the furniture, leaving the loaded template itself
  // unchanged.
  return farmingTemplate != nullptr ? lv::engine::Object::Instantiate(farmingTemplate, furniture.transform()) : nullptr;
}

// Here the second value is the plant type, not a point id. The spot comes with the template
// instead of being added, and SetupSpot is bypassed, so no collider is added here.
void FarmingFurniture::SetupMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                                     const std::string& plantType) {
  GameObject* made = CreateFarmingFurniture(furniture, plantType);
  auto* spot = made != nullptr ? made->GetComponentInChildren<BaseFarmingSpot>(true) : nullptr;
  if (spot == nullptr) return;
  spot->spotGuId = furniture.UniqueId;
  spot->itemId = furniture.ItemId;
  spot->rewardPopupPath.clear();
  spot->FarmingId = plantType;
  spot->FunctionId = objectId;
  spot->RefFurniture = &furniture;
  spot->SetExecuteType(ExecuteType::OnMouseUpAsButton);
  // Last of the spot's steps, so Init sees the ids, the furniture and the trigger type already in
  // place.
  spot->Init();
  Spot = spot;
}

// ---- the handler

MinigameFurniture::MinigameFurniture(RoomManager* roomManager, Segment* segment)
    : BaseFunctionFurniture(roomManager, segment) {
  using K = MinigameFurnitureKey;
  using N = ::Lumaville::Node;
  // One object per key, made once with the handler. Keys that behave alike, such as mining_01 and
  // mining_02, still get separate objects and so do not share Spot or Model. A key left out of
  // this map is ignored during set-up.
  auto& m = mapMinigameSpots;
  m[K::fishing_01] = std::make_shared<FishingFurnitureOf<FishingSpot>>(roomManager, N::Fishing, kFishingPopup);
  m[K::sea_fishing_01] = std::make_shared<FishingFurnitureOf<FishingSpot>>(roomManager, N::SeaFishing, kFishingPopup);
  m[K::loykratong_01] =
      std::make_shared<FishingFurnitureOf<LoykratongSpot>>(roomManager, N::Loykratong, kLoykratongPopup);
  m[K::mining_01] = std::make_shared<GenericSpotFurniture>(roomManager, N::Mining, ExecuteType::OnAutoInteract);
  m[K::mining_02] = std::make_shared<GenericSpotFurniture>(roomManager, N::Mining, ExecuteType::OnAutoInteract);
  m[K::bird_01] = std::make_shared<GenericSpotFurniture>(roomManager, N::BirdWatching, ExecuteType::OnAutoInteract);
  m[K::insect_01] = std::make_shared<GenericSpotFurniture>(roomManager, N::InsectCatching, ExecuteType::OnAutoInteract);
  m[K::stargazing_01] = std::make_shared<GenericSpotFurniture>(roomManager, N::Stargazing, ExecuteType::OnAutoInteract);
  m[K::fightpirate_01] = std::make_shared<FightPirateFurniture>(roomManager);
  m[K::selfie_01] = std::make_shared<SelfieFurniture>(roomManager, false);
  m[K::selfie_02] = std::make_shared<SelfieFurniture>(roomManager, false);
  m[K::selfie_quest] = std::make_shared<SelfieFurniture>(roomManager, true);
  m[K::farming] = std::make_shared<FarmingFurniture>(roomManager);
  for (K key : {K::songkran_01, K::songkran_02, K::songkran_03, K::songkran_04, K::songkran_05}) {
    m[key] = std::make_shared<SongkranFurniture>(roomManager);
  }
}

MinigameFurniture::~MinigameFurniture() = default;

std::unique_ptr<BaseFunctionFurniture> MinigameFurniture::Make(RoomManager* roomManager, Segment* segment) {
  return std::make_unique<MinigameFurniture>(roomManager, segment);
}

// Returns a borrowed pointer that the map keeps alive, or null for a key without an entry.
GatheringSpotFurniture* MinigameFurniture::SpotFurnitureOf(MinigameFurnitureKey key) const {
  const auto found = mapMinigameSpots.find(key);
  return found != mapMinigameSpots.end() ? found->second.get() : nullptr;
}

void MinigameFurniture::Initialize(BaseFurnitureObject& furnitureObject, const Function::ItemFunction& itemFunction) {
  ParseProperties(itemFunction);
  // Absent values and an empty list both end without a spot.
  if (!itemFunction.Values) return;
  const std::vector<std::string>& values = *itemFunction.Values;
  if (values.size() == 2) {
    SetUpMinigame(furnitureObject, values[0], values[1]);
  } else if (values.size() == 1) {
    // The empty second value means no point id; fishing or mining still works, while selfie_01 and
    // farming make nothing from it.
    SetUpMinigame(furnitureObject, values[0], "");
  } else if (values.size() > 2) {
    SetUpMinigame(furnitureObject, values);
  }
}

void MinigameFurniture::SetUpMinigame(BaseFurnitureObject& furniture, const std::string& objectId,
                                      const std::string& minigamePointId) {
  // An unknown object id gives no key and the furniture is simply left without a minigame.
  const std::optional<MinigameFurnitureKey> key = MinigameFurnitureRules::KeyOf(objectId);
  GatheringSpotFurniture* spot = key ? SpotFurnitureOf(*key) : nullptr;
  if (spot != nullptr) spot->SetupMinigame(furniture, objectId, minigamePointId);
}

void MinigameFurniture::SetUpMinigame(BaseFurnitureObject& furniture, const std::vector<std::string>& dynamicParams) {
  // Protects the read of index 1 below; Initialize itself only comes here with three or more
  // values.
  if (dynamicParams.size() < 2) return;
  const std::optional<MinigameFurnitureKey> key = MinigameFurnitureRules::KeyOf(dynamicParams[1]);
  GatheringSpotFurniture* spot = key ? SpotFurnitureOf(*key) : nullptr;
  if (spot == nullptr) return;
  // Must precede SetupMinigame, which decides from isActive whether the zone gets a spot.
  spot->SetActiveTime(isActive, activeStart, activeEnd);
  // In the long form the key is the second value. From {"a", "songkran_01", "b"} the object id is
  // "songkran_01" and the rest is {"songkran_01", "b"}; the first value is not passed on.
  const std::vector<std::string> rest(dynamicParams.begin() + 1, dynamicParams.end());
  spot->SetupMinigame(furniture, dynamicParams[1], rest);
}

}  // namespace Lumaville
