#pragma once
// The town beneath the features: what every feature stands on in the main scene (the doors of its
// HUD and of its chat module, and the doors it opens into the features and the application above
// it), handed to each feature when the composition root registers it (its TownHold), in place of a
// look-up of the main scene's objects. A feature not registered (a test that builds it alone) holds
// no town and acts as it does while no main scene runs. Main thread.
#include <tuple>

#include "town/main_scene_doors.hpp"
#include "town/town_chat.hpp"

namespace Lumaville {

class ChatDoors;
class ConfirmationBarDoors;
class DetailSheetDoors;
class GiftPointsDoors;
class HouseDoors;
class MainSceneModules;
class ProfileDoors;
class WorldDoors;
struct CharacterCreationDoors;

class Town {
 public:
  Town(MainSceneDoors& mainScene, TownChat& chat) : mainScene_(&mainScene), chat_(&chat) {}

  MainSceneDoors& MainScene() const { return *mainScene_; }
  TownChat& Chat() const { return *chat_; }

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
  // One door of each kind (town/<kind>.hpp declares it).
  std::tuple<DetailSheetDoors*, ProfileDoors*, MainSceneModules*, ConfirmationBarDoors*, HouseDoors*, GiftPointsDoors*,
             WorldDoors*, const CharacterCreationDoors*, ChatDoors*>
      doors_{};
};

// A feature's hold on the town it was registered with. A feature declares its own,
// `struct RoomFeature : TownHold<RoomFeature> {};`, and the composition root hands it the town
// (`RoomFeature::Hand(&town)`, null to take it back).
template <class Feature>
class TownHold {
 public:
  static void Hand(Town* town) { town_ = town; }
  static Town* Held() { return town_; }
  // The main scene's doors, null before the feature is registered.
  static MainSceneDoors* MainScene() { return town_ != nullptr ? &town_->MainScene() : nullptr; }
  // The main scene's chat module's doors, null before the feature is registered.
  static TownChat* Chat() { return town_ != nullptr ? &town_->Chat() : nullptr; }
  // The town's doors of one kind (`StoreTown::Door<DetailSheetDoors>()`), null before the feature is
  // registered or the application has handed them.
  template <class Doors>
  static Doors* Door() {
    return town_ != nullptr ? town_->template Door<Doors>() : nullptr;
  }

 private:
  static inline Town* town_ = nullptr;
};

}  // namespace Lumaville
