#pragma once
// The town beneath the features: what every feature stands on in the main scene (the doors of its
// HUD and of its chat module, and the doors it opens into the features and the application above
// it), handed to each feature when the composition root registers it (its TownHold), in place of a
// look-up of the main scene's objects. A feature not registered (a test that builds it alone) holds
// no town and acts as it does while no main scene runs. Main thread.
#include <tuple>
#include <utility>

#include "engine/object.hpp"
#include "town/main_scene_doors.hpp"
#include "town/town_chat.hpp"

namespace Lumaville {

class ChatDoors;
class ConfirmationBarDoors;
class DetailSheetDoors;
class GameDatabase;
class GiftPointsDoors;
class HouseDoors;
class MainSceneModules;
class OverlayUITaskExecute;
class Pooling;
class ProfileDoors;
class SceneNavigator;
class WorldDoors;
struct CharacterCreationDoors;

class Town {
 public:
  Town(MainSceneDoors& mainScene, TownChat& chat) : mainScene_(&mainScene), chat_(&chat) {}

  MainSceneDoors& MainScene() const { return *mainScene_; }
  TownChat& Chat() const { return *chat_; }

  // The navigator every screen of the features opens through, once the composition root has made
  // it (the splash's start); null before then and once it is destroyed.
  SceneNavigator* Navigator() const { return navigator_.Get(); }
  void HandNavigator(lv::engine::Ref<SceneNavigator> navigator) { navigator_ = std::move(navigator); }
  // The pools of reused objects, made with the navigator; null before then and once destroyed.
  Pooling* Pools() const { return pools_.Get(); }
  void HandPools(lv::engine::Ref<Pooling> pools) { pools_ = std::move(pools); }
  // The one door to the navigator's input-blocking overlays; null until the application hands it.
  OverlayUITaskExecute* Overlays() const { return overlays_; }
  void HandOverlays(OverlayUITaskExecute* overlays) { overlays_ = overlays; }

  // The doors of one kind a feature opens into a feature or the application above it (the detail
  // sheet, a profile, the houses, the world's radio ...), none until the application hands them.
  template <class Doors>
  Doors* Door() const {
    return std::get<Doors*>(doors_);
  }
  template <class Doors>
  void SetDoor(Doors* doors) {
    std::get<Doors*>(doors_) = doors;
  }

 private:
  MainSceneDoors* mainScene_;
  TownChat* chat_;
  lv::engine::Ref<SceneNavigator> navigator_;
  lv::engine::Ref<Pooling> pools_;
  OverlayUITaskExecute* overlays_ = nullptr;
  // One door of each kind (town/<kind>.hpp declares it).
  std::tuple<DetailSheetDoors*, ProfileDoors*, MainSceneModules*, ConfirmationBarDoors*, HouseDoors*, GiftPointsDoors*,
             WorldDoors*, const CharacterCreationDoors*, ChatDoors*>
      doors_{};
};

// Nothing a feature is handed beyond the town and the master data.
struct NothingHanded {};

// A feature's hold on the town it was registered with. A feature declares its own,
// `struct RoomFeature : TownHold<RoomFeature> {};`, and the composition root hands it the town
// (`RoomFeature::Hand(&town)`, null to take it back) and the master data it reads
// (`RoomFeature::HandDatabase(&database)`). A feature that is handed something of its own at
// registration (the makers of its kinds that features above it carry out) names its type,
// `struct StoreTown : TownHold<StoreTown, PurchaseKinds> {};`, and reads it as `StoreTown::Own()`.
template <class Feature, class Handed = NothingHanded>
class TownHold {
 public:
  static void Hand(Town* town) { hold_.town = town; }
  static Town* Held() { return hold_.town; }
  // The main scene's doors, null before the feature is registered.
  static MainSceneDoors* MainScene() { return hold_.town != nullptr ? &hold_.town->MainScene() : nullptr; }
  // The main scene's chat module's doors, null before the feature is registered.
  static TownChat* Chat() { return hold_.town != nullptr ? &hold_.town->Chat() : nullptr; }
  // The town's doors of one kind (`StoreTown::Door<DetailSheetDoors>()`), null before the feature is
  // registered or the application has handed them.
  template <class Doors>
  static Doors* Door() {
    return hold_.town != nullptr ? hold_.town->template Door<Doors>() : nullptr;
  }

  // The navigator the feature opens its screens through (`StoreTown::Navigator()->GoTo(...)`): the
  // town's, the process's own before the town has one (a test that builds the feature alone, or
  // opens a screen without the splash). A template only so that this header needs no more than the
  // navigator's name.
  template <class Nav = SceneNavigator>
  static Nav* Navigator() {
    if (hold_.town != nullptr) {
      if (Nav* navigator = hold_.town->Navigator()) return navigator;
    }
    return Nav::Instance();
  }

  // The pools of reused objects (`RoomTown::Pools()->GetObject(...)`), the town's or, before it has
  // them, the process's own.
  template <class Pool = Pooling>
  static Pool* Pools() {
    if (hold_.town != nullptr) {
      if (Pool* pools = hold_.town->Pools()) return pools;
    }
    return Pool::Instance();
  }
  // The overlays' door (`StoreTown::Overlays().ShowClearOverlay()`), the town's or, before it has
  // one, the process's own.
  template <class Door = OverlayUITaskExecute>
  static Door& Overlays() {
    if (hold_.town != nullptr) {
      if (Door* door = hold_.town->Overlays()) return *door;
    }
    return Door::Instance();
  }

  static void HandDatabase(GameDatabase* database) { hold_.database = database; }
  static GameDatabase* HeldDatabase() { return hold_.database; }
  // The master data the feature reads (`StoreTown::Database().shopItemDataList`): the one handed at
  // its registration, the process's own before then (a test that builds the feature alone). A
  // template only so that this header needs no more than the name of the master data.
  template <class Data = GameDatabase>
  static Data& Database() {
    return hold_.database != nullptr ? *hold_.database : Data::Instance();
  }

  // What the composition root hands the feature of its own, empty before it is registered.
  static Handed& Own() { return hold_.handed; }

 private:
  struct Holding {
    Town* town = nullptr;
    GameDatabase* database = nullptr;
    Handed handed{};
  };
  static inline Holding hold_{};
};

}  // namespace Lumaville
