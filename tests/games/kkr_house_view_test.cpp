// VuduvAdido's house as the renderer draws it through the game's own follow rig: the rooms'
// floors and walls, the doors open where the map links them and shut elsewhere, the exit door's two
// looks, the camera following the local player from room to room; the furniture's parts following
// their state; the magic circle hidden until the world enables it and gone with the boss sent to
// hell, and a cast holding its caster for three seconds; the ghosts' effects fading over their own
// lifetimes, a ghost's aura shown in its tint while it plays, and the dark-side ghost's shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_effects.hpp"
#include "games/vuduvadido/kkr_furniture_manager.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_ghost_view.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "games/vuduvadido/kkr_house.hpp"
#include "games/vuduvadido/kkr_house_view.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "games/vuduvadido/kkr_magic_circle.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/player_character.hpp"

namespace Lumaville::test {
namespace {

// Three zones in a row: 0 -(upper right)- 1 -(upper right)- 2; room "3" holds the exit door.
constexpr const char* kViewHouse = R"({"zoneSize":16,
  "zones":[{"id":0,"x":0,"z":0,"links":[{"anchor":1,"zone":1}]},
           {"id":1,"x":20,"z":0,"links":[{"anchor":2,"zone":0},{"anchor":1,"zone":2}]},
           {"id":2,"x":40,"z":0,"links":[{"anchor":2,"zone":1}]}],
  "rooms":[{"id":"1","name":"Hall","furniture":[],"doors":[0,1,2,3]},
           {"id":"2","name":"Kitchen","furniture":[],"doors":[0,1,2,3]},
           {"id":"3","name":"Cellar","furniture":[],"doors":[0,1,2,3],"exitDoor":{"x":6,"z":0}}]})";

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  int Sum() const { return r + g + b; }
};

// The screen drawn by the engine's renderer and the colour where a world point shows.
class KkrPicture {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  explicit KkrPicture(const lv::engine::Camera* camera) : camera_(camera) {
    EXPECT_TRUE(view_.UseGpu(lv::test::TestGpu())) << "no GPU context without a display";
  }
  void Draw() {
    pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    view_.DrawScreen(reinterpret_cast<std::uint8_t*>(pixels_.data()), kWidth * 4, kWidth, kHeight);
  }
  Rgb At(Vector3 world) const {
    const Vector3 s = camera_->WorldToScreenPoint(world);
    return AtPixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }
  Rgb AtPixel(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }
  const lv::engine::render::SceneRenderer& view() const { return view_; }

 private:
  const lv::engine::Camera* camera_;
  lv::engine::render::SceneRenderer view_;
  std::vector<std::uint32_t> pixels_;
};

class KKRHouseViewTest : public CharacterFixture {
 protected:
  KKRHouseViewTest() {
    lv::engine::Screen::SetResolution(KkrPicture::kWidth, KkrPicture::kHeight);
    std::string error;
    EXPECT_TRUE(house.Parse(kViewHouse, error)) << error;
    VuduvAdidoRoomManager::RegisterTemplates(house);
    lv::engine::GameObject* scene = lv::engine::GameObject::Create("VuduvAdido");
    VuduvAdidoRoomManager::BuildHouse(scene->transform(), house, zones, rooms);
    game.SetLocalPlayer("me");
    rooms->game = &game;
  }
  ~KKRHouseViewTest() override { lv::engine::Screen::ResetForTests(); }

  // The town's camera with its brain and rig, as the game finds them, and the game's rigs.
  lv::engine::Camera* TownCameraAndGameRigs() {
    lv::engine::GameObject* town = lv::engine::GameObject::Create("MainCamera");
    auto* camera = town->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(lv::engine::Color(0, 0, 0));
    town->AddComponent<lv::engine::CameraBrain>();
    lv::engine::GameObject* townRig = lv::engine::GameObject::Create("TownRig");
    townRig->transform()->SetPosition(Vector3(500, 500, 500));
    townRig->AddComponent<lv::engine::VirtualCamera>();
    lv::engine::GameObject* holder = lv::engine::GameObject::Create("GameCamera");
    control = holder->AddComponent<PartyGameCameraControl>();
    kkr_view::BuildCameraRigs(*control, holder->transform());
    return camera;
  }

  KKRHouse house;
  KKRGameManager game;
  KKRZoneManager* zones = nullptr;
  VuduvAdidoRoomManager* rooms = nullptr;
  PartyGameCameraControl* control = nullptr;
};

TEST_F(KKRHouseViewTest, TheRoomsShowTheirFloorsWallsAndDoorsOpenOrShutWhereverThePlayerGoes) {
  lv::engine::Camera* camera = TownCameraAndGameRigs();
  TestCharacter* me = Make<VuduvAdidoLocalCharacterControl>("me", Vector3(20, 0, 0));
  control->ResetToDefaultOrthorGraphicSize();
  control->SetFollowTarget(dynamic_cast<PlayerCharacter*>(static_cast<Character*>(me)));
  ASSERT_TRUE(zones->GenerateRoom({3, 1, 2}));
  Ticks(2);
  auto* brain = camera->GetComponent<lv::engine::CameraBrain>();
  ASSERT_EQ(brain->activeVirtualCamera(), control->virtualCamera.Get()) << "the game's rig is the live shot";
  EXPECT_FLOAT_EQ(camera->orthographicSize(), kkr_view::kDefaultLensSize);
  EXPECT_LT(camera->transform()->forward().y, -0.5f) << "the camera looks down on the house";

  KkrPicture picture(camera);
  picture.Draw();
  // The hall (room "1", the middle zone) fills the middle of the screen in its warm boards.
  const Rgb hall = picture.At(Vector3(20, 0, 2));
  EXPECT_GT(hall.r, hall.b + 30) << "the hall's floor is wooden";
  // Its far wall stands above the floor, pale.
  const Rgb wall = picture.At(Vector3(20, kkr_view::kWallHeight * 0.5f, 8));
  EXPECT_GT(wall.Sum(), hall.Sum() + 60) << "the far wall is paler than the floor";

  // The hall links its upper right and lower left corners: those doors stand open (a lit mat),
  // the two others shut (a dark slab).
  Room* middle = rooms->GetRoom("1");
  ASSERT_NE(middle, nullptr);
  struct DoorCase {
    DoorAnchor anchor;
    bool open;
  };
  for (const DoorCase c : {DoorCase{DoorAnchor::UperRight, true}, DoorCase{DoorAnchor::LowerLeft, true},
                           DoorCase{DoorAnchor::UperLeft, false}, DoorCase{DoorAnchor::LowerRight, false}}) {
    const Door* door = middle->GetDoor(c.anchor);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->isLocked, !c.open);
    const Rgb mat = picture.At(door->transform()->position() + Vector3(0, 0.04f, 0));
    const Rgb slab = picture.At(door->transform()->position() + Vector3(0, 1.1f, 0));
    if (c.open) {
      EXPECT_GT(mat.r, 200) << "an open door's mat is lit, corner " << static_cast<int>(c.anchor);
      EXPECT_GT(mat.g, 170);
    } else {
      EXPECT_LT(slab.Sum(), 200) << "a shut door is a dark slab, corner " << static_cast<int>(c.anchor);
      EXPECT_GT(slab.r, slab.b) << "of wood";
    }
  }

  // Into the cellar (the first zone): the camera follows and shows the exit door closed, then open.
  PlaceCharacterAt(*me->Control(), Vector3(0, 0, 0));
  Ticks(2);
  Room* cellar = rooms->GetRoom("3");
  ASSERT_NE(cellar, nullptr);
  ASSERT_TRUE(cellar->exitDoor);
  const Vector3 exitAt = cellar->exitDoor->transform()->position() + Vector3(0, 1.3f, 0);
  picture.Draw();
  const Rgb closed = picture.At(exitAt);
  EXPECT_LT(std::abs(closed.r - closed.b), 40) << "the closed exit is iron grey";
  EXPECT_LT(closed.Sum(), 450);
  cellar->exitDoor->SetEscapValide();
  picture.Draw();
  const Rgb open = picture.At(exitAt);
  EXPECT_GT(open.g, 220) << "the open exit is full of light";
  EXPECT_GT(open.Sum(), closed.Sum() + 150);
}

TEST_F(KKRHouseViewTest, TheLobbyHallStandsUnderTheSpawnUntilTheRoundsRoomsStandAndAfterTheirClearing) {
  lv::engine::Camera* camera = TownCameraAndGameRigs();
  TestCharacter* me = Make<VuduvAdidoLocalCharacterControl>("me", Vector3(0, 0, 0));
  control->ResetToDefaultOrthorGraphicSize();
  control->SetFollowTarget(dynamic_cast<PlayerCharacter*>(static_cast<Character*>(me)));
  lv::engine::GameObject* lobby = lv::engine::GameObject::Create("Lobby");
  kkr_view::DressLobby(lobby, rooms, house.ZoneSize());
  lv::engine::GameObject* hall = lobby->transform()->Find("LobbyHall")->gameObject();
  Ticks(2);
  ASSERT_TRUE(hall->activeSelf());
  KkrPicture picture(camera);
  picture.Draw();
  EXPECT_GT(picture.At(Vector3(0, 0, 2)).Sum(), 200) << "the players wait on a floor, not in the dark";

  ASSERT_TRUE(zones->GenerateRoom({3, 1, 2}));
  Ticks(1);
  EXPECT_FALSE(hall->activeSelf()) << "the drawn room of the first zone stands where the hall stood";
  rooms->ClearRoom();
  Ticks(1);
  EXPECT_TRUE(hall->activeSelf()) << "back in the lobby after the round";
}

TEST_F(KKRHouseViewTest, EachPieceOfFurnitureShowsItsKindsPartsAsItsStateSays) {
  KKRFurniture record;
  const auto piece = [&record](KKRFurnitureType type) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create("Furniture");
    auto* made = object->AddComponent<KKRFurnitureObject>();
    made->decorId = "piece";
    made->furnitureType = type;
    kkr_view::DressFurniture(*made, [&record](std::string_view id) { return id == "piece" ? &record : nullptr; });
    return made;
  };
  const auto shown = [](const KKRFurnitureObject* p, const char* part) {
    const lv::engine::GameObject* found = p->gameObject()->transform()->Find(part) != nullptr
                                              ? p->gameObject()->transform()->Find(part)->gameObject()
                                              : nullptr;
    return found != nullptr && found->activeSelf();
  };
  // A cupboard: the ring while it is the target, the mark once searched (by the flag or a Normal
  // match's record).
  KKRFurnitureObject* cupboard = piece(KKRFurnitureType::Furniture);
  Ticks(1);
  EXPECT_FALSE(shown(cupboard, "Selecting"));
  EXPECT_FALSE(shown(cupboard, "SearchedMark"));
  cupboard->ActiveHilight(true);
  Ticks(1);
  EXPECT_TRUE(shown(cupboard, "Selecting"));
  record.marked = true;
  Ticks(1);
  EXPECT_TRUE(shown(cupboard, "SearchedMark"));
  cupboard->ActiveHilight(false);
  record.marked = false;
  cupboard->ShowSearchedMark();
  Ticks(1);
  EXPECT_FALSE(shown(cupboard, "Selecting"));
  EXPECT_TRUE(shown(cupboard, "SearchedMark"));

  // A tower: cold, then smoking while it cools down, then lit by the world's record.
  KKRFurnitureObject* tower = piece(KKRFurnitureType::FlameTower);
  struct TowerCase {
    bool cooling;
    bool lit;
    bool flame;
    bool smoke;
  };
  for (const TowerCase c : {TowerCase{false, false, false, false}, TowerCase{true, false, false, true},
                            TowerCase{false, true, true, false}, TowerCase{true, true, true, false}}) {
    tower->isFlameTowerCooldown = c.cooling;
    record.lit = c.lit;
    Ticks(1);
    EXPECT_EQ(shown(tower, "LightOn"), c.flame) << c.cooling << c.lit;
    EXPECT_EQ(shown(tower, "LightOff"), c.smoke) << c.cooling << c.lit;
  }

  // The generator: its lamps while it works, its sparks while it is broken, its repair effect while
  // someone repairs it.
  KKRFurnitureObject* generator = piece(KKRFurnitureType::Generator);
  generator->working = true;
  Ticks(1);
  EXPECT_TRUE(shown(generator, "GeneratorLamps"));
  EXPECT_FALSE(shown(generator, "GeneratorBrokenVFX"));
  EXPECT_FALSE(shown(generator, "GeneratorRepairVFX"));
  generator->working = false;
  generator->repairing = true;
  Ticks(1);
  EXPECT_FALSE(shown(generator, "GeneratorLamps"));
  EXPECT_TRUE(shown(generator, "GeneratorBrokenVFX"));
  EXPECT_TRUE(shown(generator, "GeneratorRepairVFX"));
  generator->repairing = false;
  Ticks(1);
  EXPECT_FALSE(shown(generator, "GeneratorRepairVFX"));

  // The cipher machine: its solved look once deciphered.
  KKRFurnitureObject* cipher = piece(KKRFurnitureType::Decipher);
  Ticks(1);
  EXPECT_FALSE(shown(cipher, "CipherSolved"));
  cipher->deciphered = true;
  Ticks(1);
  EXPECT_TRUE(shown(cipher, "CipherSolved"));
}

TEST_F(KKRHouseViewTest, APieceShakesWhileWorkedAtAndStoppingRestoresItsScaleButAJarOnlyWobblesOnce) {
  const auto piece = [](KKRFurnitureType type) {
    auto* made = lv::engine::GameObject::Create("Furniture")->AddComponent<KKRFurnitureObject>();
    made->furnitureType = type;
    return made;
  };
  const auto unscaled = [](const KKRFurnitureObject* p) {
    const lv::engine::Vector3 s = p->transform()->localScale();
    return s.x == 1 && s.y == 1 && s.z == 1;
  };
  for (const KKRFurnitureType type : {KKRFurnitureType::Furniture, KKRFurnitureType::Generator}) {
    KKRFurnitureObject* cupboard = piece(type);
    cupboard->PlayAnimation();
    bool shook = false;
    for (int i = 0; i < 10; ++i) {
      Ticks(1);
      shook = shook || !unscaled(cupboard);
    }
    EXPECT_TRUE(shook);
    cupboard->StopAnimation();
    EXPECT_TRUE(unscaled(cupboard));
    EXPECT_FALSE(cupboard->playing);
  }
  // A jar wobbles when someone slips in and settles by itself; stopping it changes nothing.
  KKRFurnitureObject* jar = piece(KKRFurnitureType::HidePoint);
  jar->PlayAnimation();
  EXPECT_FALSE(jar->playing);
  Ticks(1);
  jar->StopAnimation();
  for (int i = 0; i < 120; ++i) Ticks(1);
  EXPECT_TRUE(unscaled(jar));
}

TEST_F(KKRHouseViewTest, AFailedLightingCoolsTheTowerDownForTwentySecondsAndALeaverStopsHisPiece) {
  auto make = [](const std::string& id, KKRFurnitureType type) {
    auto* made = lv::engine::GameObject::Create("Furniture " + id)->AddComponent<KKRFurnitureObject>();
    made->decorId = id;
    made->furnitureType = type;
    return made;
  };
  KKRFurnitureManager furniture;
  KKRFurnitureObject* tower = make("tower", KKRFurnitureType::FlameTower);
  KKRFurnitureObject* cupboard = make("cupboard", KKRFurnitureType::Furniture);
  ASSERT_TRUE(furniture.SetupFurniture(tower));
  ASSERT_TRUE(furniture.SetupFurniture(cupboard));
  EXPECT_FALSE(furniture.SetupFurniture(make("tower", KKRFurnitureType::Furniture))) << "an id held twice";
  EXPECT_EQ(furniture.GetFurniture("tower"), tower);

  furniture.SetKindFrameTowerLight("tower", false);
  EXPECT_TRUE(tower->isFlameTowerCooldown);
  EXPECT_FLOAT_EQ(tower->FlameTowerCooldownLeft(), KKRFurnitureObject::FLAMETOWER_COOLDOWN_TIME);
  struct Step {
    float seconds;
    bool cooling;
  };
  for (const Step step : {Step{19.5f, true}, Step{0.6f, false}}) {
    tower->UpdateFurniture(step.seconds);
    EXPECT_EQ(tower->isFlameTowerCooldown, step.cooling) << step.seconds;
  }
  // A cupboard has no cooldown; an unknown tower is skipped.
  cupboard->StartFlameTowerCooldown();
  EXPECT_FALSE(cupboard->isFlameTowerCooldown);
  furniture.SetKindFrameTowerLight("nowhere", true);
  furniture.SetKindFrameTowerLight("tower", true);
  EXPECT_TRUE(tower->isFlameLightOn);

  // The piece a player works at stops when he leaves; another player's goes on.
  KKRFurnitureObject* other = make("other", KKRFurnitureType::Furniture);
  furniture.SetupFurniture(other);
  cupboard->PlayAnimation();
  other->PlayAnimation();
  furniture.SetLastInteractFurniture("you", cupboard);
  furniture.SetLastInteractFurniture("me", other);
  furniture.StopFurnitureAnimationByUserId("you");
  furniture.StopFurnitureAnimationByUserId("nobody");
  EXPECT_FALSE(cupboard->playing);
  EXPECT_TRUE(other->playing);
}

TEST_F(KKRHouseViewTest, TheCircleShowsOnceEnabledAndGoesWithTheBossSentToHellAndACastHoldsItsCaster) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("MagicCircle");
  kkr_view::DressMagicCircle(object);
  object->AddComponent<MagicCircle>();
  ASSERT_EQ(MagicCircle::Instance(), object->GetComponent<MagicCircle>());
  EXPECT_FALSE(object->activeSelf()) << "hidden from its creation";
  game.SetCircleHook([](bool active) { MagicCircle::Instance()->Active(active); });
  game.OnServerPush(674, "");
  EXPECT_TRUE(object->activeSelf());
  // Sent to heaven the boss leaves the circle; sent to hell it takes it.
  game.OnServerPush(655, R"({"type":1})");
  EXPECT_TRUE(object->activeSelf());
  game.OnServerPush(655, R"({"type":2})");
  EXPECT_FALSE(object->activeSelf());

  // A cast by the local player holds it three seconds with the glow at its place.
  TestCharacter* me = Make<VuduvAdidoLocalCharacterControl>("me", Vector3(2, 0, 1));
  auto* local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(me->Control());
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("Casts");
  auto* casts = holder->AddComponent<KKRMagicCircleManager>();
  lv::engine::GameObject* glow = lv::engine::GameObject::Create("CastEffect", holder->transform());
  kkr_view::DressCastEffect(glow);
  casts->paritcleEffect = glow->AddComponent<lv::engine::ParticleSystem>();
  glow->SetActive(false);
  casts->localId = [] { return std::string("me"); };
  casts->controllerOf = [local](const std::string& id) -> IKKRCharacterController* { return id == "me" ? local : nullptr; };
  casts->Initialize();
  casts->StartCast("me", Vector3(2, 0, 1));
  EXPECT_TRUE(local->isCastMythic);
  EXPECT_FALSE(local->movementable());
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_EQ(glow->transform()->position(), Vector3(2, 0, 1));
  Ticks(120);  // two seconds
  // A new cast restarts the three seconds.
  casts->StartCast("me", Vector3(2, 0, 1));
  Ticks(150);  // two and a half
  EXPECT_TRUE(local->isCastMythic) << "the second cast still runs";
  Ticks(40);
  EXPECT_FALSE(local->isCastMythic);
  EXPECT_TRUE(local->movementable());
  EXPECT_FALSE(glow->activeSelf());
  // Another player's cast shows the glow and frees nobody it cannot find.
  casts->StartCast("other", Vector3(0, 0, 0));
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_TRUE(local->movementable());
  Ticks(200);
  EXPECT_FALSE(glow->activeSelf());
}

TEST_F(KKRHouseViewTest, GhostEffectsShowForTheirOwnLifetimeAndAnAuraWhileItPlays) {
  lv::engine::Camera* camera = TownCameraAndGameRigs();
  lv::engine::GameObject* anchor = lv::engine::GameObject::Create("Anchor");
  control->virtualCamera->follow = anchor->transform();
  lv::engine::GameObject* poolHolder = lv::engine::GameObject::Create("Pools");
  poolHolder->AddComponent<Pooling>();
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("Effects");
  auto* effects = holder->AddComponent<KKREffectManager>();
  Ticks(2);
  KkrPicture picture(camera);
  struct EffectCase {
    const char* name;
    float lifeTime;
    Vector3 probe;  // from the effect's place, at eye height
    enum class Tint { Light, Red, Blue } tint;
  };
  using Tint = EffectCase::Tint;
  for (const EffectCase& c : {EffectCase{"VFX_Ghost_SendToHeaven", 2.8f, {0, 1.0f, 0}, Tint::Light},
                              EffectCase{"VFX_Ghost_SendToHell", 2.8f, {0, -1.37f, 0}, Tint::Red},
                              EffectCase{"VFX_ghost_022_Transform", 1.5f, {0.8f, 0, 0}, Tint::Red},
                              EffectCase{"VFX_ghost_030_Attack", 1.5f, {0, 0, 0}, Tint::Red},
                              EffectCase{"VFX_ghost_014_Skill", 1.5f, {1.1f, 0, 0}, Tint::Blue}}) {
    EXPECT_FLOAT_EQ(kkr_view::GhostEffectLifetime(c.name), c.lifeTime) << c.name;
    lv::engine::GameObject* made = kkr_view::MakeGhostEffect(c.name, holder->transform());
    EXPECT_FALSE(made->activeSelf()) << "a template is never shown itself";
    const Vector3 at{0, 1.4f, 0};
    picture.Draw();
    const Rgb before = picture.At(at + c.probe);
    effects->CreateEffect(made, at, 0, kkr_view::GhostEffectLifetime(c.name));
    Ticks(40);  // two thirds of a second: grown to its size
    picture.Draw();
    const Rgb shown = picture.At(at + c.probe);
    EXPECT_NE(shown.Sum(), before.Sum()) << c.name << " shows";
    switch (c.tint) {
      case Tint::Light:
        EXPECT_GT(shown.Sum(), 500) << c.name;
        break;
      case Tint::Red:
        EXPECT_GT(shown.r, shown.b + 40) << c.name;
        break;
      case Tint::Blue:
        EXPECT_GT(shown.b, shown.r + 40) << c.name;
        break;
    }
    // Still there a little before its end, gone after it.
    Ticks(static_cast<int>((c.lifeTime - 1.0f) * 60));
    EXPECT_EQ(effects->arriveCount, 1) << c.name;
    Ticks(40);
    EXPECT_EQ(effects->arriveCount, 0) << c.name;
    picture.Draw();
    EXPECT_EQ(picture.At(at + c.probe).Sum(), before.Sum()) << c.name << " is gone";
  }

  // The snow ghost's aura: a glow in its pale blue about its feet while it plays, none once the
  // boss stops it (its disguise or invisibility).
  KKRGhostManager ghosts;
  KKRGhostLooks looks;
  GhostSpawnMessage boss;
  boss.bossId = "ghost_014";
  boss.posX = 0;
  boss.posY = 3;
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  ghosts.Update(1.0f / 60);
  looks.Sync(ghosts, holder->transform());
  Ticks(2);
  const Vector3 ring{0.75f, 0.05f, 3};
  picture.Draw();
  const Rgb glowing = picture.At(ring);
  EXPECT_GT(glowing.b, glowing.r + 30) << "the aura glows in the ghost's tint";
  ghosts.Bodies().at(0).StopAuraEffect();
  looks.Sync(ghosts, holder->transform());
  Ticks(60);
  picture.Draw();
  const Rgb stopped = picture.At(ring);
  EXPECT_GT(glowing.b, stopped.b + 40) << "the aura's glow shows only while it plays";
  looks.Clear(ghosts);
}

TEST_F(KKRHouseViewTest, TheDarkSideShadowsStandWhereTheWorldPutsThemWhileTheLightsAreOn) {
  lv::engine::GameObject* parent = lv::engine::GameObject::Create("Shadows");
  kkr_view::KKRShadowLooks shadows;
  shadows.Sync({KKRPoint{1, 2}, KKRPoint{-3, 4}}, true, parent->transform());
  ASSERT_EQ(shadows.Count(), 2u);
  EXPECT_EQ(shadows.At(1)->transform()->position(), Vector3(-3, kkr_view::kShadowHeight, 4));
  EXPECT_TRUE(shadows.At(0)->activeSelf());
  // The lights out hide them; a new push replaces them.
  shadows.Sync({KKRPoint{1, 2}, KKRPoint{-3, 4}}, false, parent->transform());
  EXPECT_FALSE(shadows.At(0)->activeSelf());
  EXPECT_FALSE(shadows.At(1)->activeSelf());
  shadows.Sync({KKRPoint{5, 5}}, true, parent->transform());
  ASSERT_EQ(shadows.Count(), 1u);
  EXPECT_EQ(shadows.At(0)->transform()->position(), Vector3(5, kkr_view::kShadowHeight, 5));
  EXPECT_TRUE(shadows.At(0)->activeSelf());
  shadows.Sync({}, true, parent->transform());
  EXPECT_EQ(shadows.Count(), 0u);
}

}  // namespace
}  // namespace Lumaville::test
