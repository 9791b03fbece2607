#pragma once
// The town beneath the features: what every feature stands on in the main scene, handed to each
// feature when the composition root registers it (its TownHold), in place of a look-up of the
// main scene's objects. A feature not registered (a test that builds it alone) holds no town and
// acts as it does while no main scene runs. Main thread.
#include "town/main_scene_doors.hpp"

namespace Lumaville {

class Town {
 public:
  explicit Town(MainSceneDoors& mainScene) : mainScene_(&mainScene) {}

  MainSceneDoors& MainScene() const { return *mainScene_; }

 private:
  MainSceneDoors* mainScene_;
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

 private:
  static inline Town* town_ = nullptr;
};

}  // namespace Lumaville
