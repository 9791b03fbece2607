#pragma once
// The town beneath the features: what every feature stands on in the main scene (the doors of its
// HUD and of its chat module), handed to each
// feature when the composition root registers it (its TownHold), in place of a look-up of the
// main scene's objects. A feature not registered (a test that builds it alone) holds no town and
// acts as it does while no main scene runs. Main thread.
#include "town/main_scene_doors.hpp"
#include "town/panel_doors.hpp"
#include "town/town_chat.hpp"

namespace Lumaville {

class Town {
 public:
  Town(MainSceneDoors& mainScene, TownChat& chat) : mainScene_(&mainScene), chat_(&chat) {}

  MainSceneDoors& MainScene() const { return *mainScene_; }
  TownChat& Chat() const { return *chat_; }
  // The application's own panels (the detail sheet), none until the application hands them.
  PanelDoors* Panels() const { return panels_; }
  void SetPanels(PanelDoors* panels) { panels_ = panels; }

 private:
  MainSceneDoors* mainScene_;
  TownChat* chat_;
  PanelDoors* panels_ = nullptr;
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
  // The application's panels' doors, null before the feature is registered.
  static PanelDoors* Panels() { return town_ != nullptr ? town_->Panels() : nullptr; }

 private:
  static inline Town* town_ = nullptr;
};

}  // namespace Lumaville
