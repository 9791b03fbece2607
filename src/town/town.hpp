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
class ClubManager;
class ConfirmationBarDoors;
class DetailSheetDoors;
class EffectManager;
class GameDatabase;
class GiftPointsDoors;
class HouseDoors;
class LevelController;
class LocalSaveManager;
class MainGameCharacterManager;
class MainGameMatchManager;
class MainSceneModules;
class NotiPointController;
class OverlayUITaskExecute;
class Pooling;
class ProfileDoors;
class RequestRowDoors;
class RoomDoors;
class SceneNavigator;
class SoundManager;
class WorkingButtonDoors;
class WorldDoors;
struct CharacterCreationDoors;

// The main scene's own objects while it runs: its level, its match module and its characters. The
// scene hands them to the town as it builds them and takes them back before they go; each is null
// while no main scene holds one.
struct TownScene {
  LevelController* level = nullptr;
  MainGameMatchManager* match = nullptr;
  MainGameCharacterManager* characters = nullptr;
};

class Town {
 public:
  Town(MainSceneDoors& mainScene, TownChat& chat) : mainScene_(&mainScene), chat_(&chat) {}

  MainSceneDoors& MainScene() const { return *mainScene_; }
  TownChat& Chat() const { return *chat_; }

  const TownScene& Scene() const { return scene_; }
  TownScene& Scene() { return scene_; }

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
  // The music and sound effects of the game, once the composition root has made them (the splash's
  // start); null before then and once they are destroyed.
  SoundManager* Sound() const { return sound_.Get(); }
  void HandSound(lv::engine::Ref<SoundManager> sound) { sound_ = std::move(sound); }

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
  TownScene scene_;
  lv::engine::Ref<SceneNavigator> navigator_;
  lv::engine::Ref<Pooling> pools_;
  OverlayUITaskExecute* overlays_ = nullptr;
  lv::engine::Ref<SoundManager> sound_;
  // One door of each kind (town/<kind>.hpp declares it).
  std::tuple<DetailSheetDoors*, ProfileDoors*, MainSceneModules*, ConfirmationBarDoors*, HouseDoors*, GiftPointsDoors*,
             WorldDoors*, const CharacterCreationDoors*, ChatDoors*, WorkingButtonDoors*, RoomDoors*, RequestRowDoors*>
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

  // The main scene's level, match module and characters (`RoomTown::Level()`): the town's while its
  // main scene holds them. A feature not registered, or a town whose main scene holds none (a test
  // that builds them alone), finds the ones built last that still live. Templates only so that this
  // header needs no more than their names.
  template <class L = LevelController>
  static L* Level() {
    L* held = hold_.town != nullptr ? hold_.town->Scene().level : nullptr;
    return held != nullptr ? held : L::Current();
  }
  template <class M = MainGameMatchManager>
  static M* Match() {
    M* held = hold_.town != nullptr ? hold_.town->Scene().match : nullptr;
    return held != nullptr ? held : M::Current();
  }
  template <class C = MainGameCharacterManager>
  static C* Characters() {
    C* held = hold_.town != nullptr ? hold_.town->Scene().characters : nullptr;
    return held != nullptr ? held : C::Current();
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
  // The music and sound effects (`RoomTown::Sound()->PlayOneShotSFX(...)`): the town's or, before it
  // has them or once they are destroyed, the process's own (made at this read when there is none).
  template <class S = SoundManager>
  static S* Sound() {
    if (hold_.town != nullptr) {
      if (S* sound = hold_.town->Sound()) return sound;
    }
    return S::Instance();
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

  // The player's clubs and the device's local store the feature uses (`RoomTown::Clubs()`,
  // `RoomTown::LocalSave()`): the ones handed at its registration, the process's own before then (a
  // test that builds the feature alone). Templates only so that this header needs no more than their
  // names.
  static void HandClubs(ClubManager* clubs) { hold_.clubs = clubs; }
  static ClubManager* HeldClubs() { return hold_.clubs; }
  template <class C = ClubManager>
  static C& Clubs() {
    return hold_.clubs != nullptr ? *hold_.clubs : C::Instance();
  }
  static void HandLocalSave(LocalSaveManager* saves) { hold_.saves = saves; }
  static LocalSaveManager* HeldLocalSave() { return hold_.saves; }
  template <class S = LocalSaveManager>
  static S& LocalSave() {
    return hold_.saves != nullptr ? *hold_.saves : S::Instance();
  }
  // The same for the badges' notification dots (`MailTown::NotiPoints()`) and the local player's
  // active skills and effects (`WorkTown::Effects()`).
  static void HandNotiPoints(NotiPointController* notiPoints) { hold_.notiPoints = notiPoints; }
  static NotiPointController* HeldNotiPoints() { return hold_.notiPoints; }
  template <class N = NotiPointController>
  static N& NotiPoints() {
    return hold_.notiPoints != nullptr ? *hold_.notiPoints : N::Instance();
  }
  static void HandEffects(EffectManager* effects) { hold_.effects = effects; }
  static EffectManager* HeldEffects() { return hold_.effects; }
  template <class E = EffectManager>
  static E& Effects() {
    return hold_.effects != nullptr ? *hold_.effects : E::Instance();
  }

  // What the composition root hands the feature of its own, empty before it is registered.
  static Handed& Own() { return hold_.handed; }

 private:
  struct Holding {
    Town* town = nullptr;
    GameDatabase* database = nullptr;
    ClubManager* clubs = nullptr;
    LocalSaveManager* saves = nullptr;
    NotiPointController* notiPoints = nullptr;
    EffectManager* effects = nullptr;
    Handed handed{};
  };
  static inline Holding hold_{};
};

}  // namespace Lumaville
