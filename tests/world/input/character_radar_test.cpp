/*
 * Drives a character's radar with real collider contacts and checks what it lists, what it reports
 * and which object it calls the nearest. The fixture puts a trigger of radius 3 at the origin and
 * hooks the radar's three callbacks to a counter and a log. Tests place objects around it and tick
 * the scene, since the list follows contacts and not positions directly. Lookups then choose from
 * that list, and they also drop entries whose object has been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/input/character_radar.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::Vector3;

class RadarSpot : public InteractableObjectByCondition {};

// Derives straight from the interactable base and is not a RadarSpot, so the tests can tell the
// two kinds apart in typed lookups and in the ordering of equals.
class Plain : public BaseInteractableObject {
 public:
  explicit Plain(ExecuteType type) { executeType = type; }
};

class RadarTest : public lv::test::SceneFixture {
 protected:
  RadarTest() {
    auto* go = lv::engine::GameObject::Create("main");
    auto* reach = go->AddComponent<lv::engine::SphereCollider>();
    reach->radius = 3;
    reach->isTrigger = true;
    radar = go->AddComponent<CharacterRadar>();
    radar->OnRadarUpdate = [this] { ++updates; };
    radar->OnRadarEnter = [this](lv::engine::Collider& c) { log.push_back("enter " + c.gameObject()->name()); };
    radar->OnRadarExit = [this](lv::engine::Collider& c) { log.push_back("exit " + c.gameObject()->name()); };
  }
  // The remaining arguments go to the component's constructor, so a Plain has its type from the
  // start, while a RadarSpot gets its type from the test before the first step.
  template <class T, class... Args>
  T* Place(const std::string& name, Vector3 at, Args&&... args) {
    auto* go = lv::engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<lv::engine::SphereCollider>()->radius = 0.25f;
    return go->AddComponent<T>(std::forward<Args>(args)...);
  }
  void Step() { Tick(0.02); }

  CharacterRadar* radar = nullptr;
  int updates = 0;
};

TEST_F(RadarTest, OnlyCollideAndAutoInteractObjectsAreListedAndEveryChangeIsReported) {
  auto* collide = Place<Plain>("collide", {1, 0, 0}, ExecuteType::OnCollide);
  Place<Plain>("button", {0, 1, 0}, ExecuteType::OnMouseUpAsButton);
  auto* spot = Place<RadarSpot>("spot", {-1, 0, 0});
  spot->SetExecuteType(ExecuteType::OnAutoInteract);
  Step();
  ASSERT_EQ(radar->interactablesInRange.size(), 2u);
  EXPECT_EQ(radar->interactablesInRange[0].Get(), collide);
  // Updates count contacts, not list changes: the unlisted button object is the third. The exit
  // below makes 4, and that number must hold after Dispose.
  EXPECT_EQ(updates, 3) << "one per collider that entered";
  // Leaving removes the object whatever its type now is.
  collide->SetExecuteType(ExecuteType::Ignore);
  collide->transform()->SetPosition({20, 0, 0});
  Step();
  ASSERT_EQ(radar->interactablesInRange.size(), 1u);
  EXPECT_EQ(radar->interactablesInRange[0].Get(), spot);
  EXPECT_EQ(log.back(), "exit collide");
  radar->Dispose();
  spot->transform()->SetPosition({20, 0, 0});
  Step();
  EXPECT_EQ(updates, 4) << "no callbacks after Dispose";
}

TEST_F(RadarTest, AnObjectCarryingATappedPieceAndASpotIsListedAndOfferedByItsSpot) {
  // A gathering piece without a model: the spot sits on the piece's own object, after it.
  auto* piece = Place<Plain>("pier", {1, 0, 0}, ExecuteType::OnMouseDown);
  auto* spot = piece->gameObject()->AddComponent<RadarSpot>();
  spot->SetExecuteType(ExecuteType::OnAutoInteract);
  Step();
  ASSERT_EQ(radar->interactablesInRange.size(), 1u);
  EXPECT_EQ(radar->interactablesInRange[0].Get(), spot);
  EXPECT_EQ(radar->NearestInteractObject(), spot);
  piece->transform()->SetPosition({20, 0, 0});
  Step();
  EXPECT_TRUE(radar->interactablesInRange.empty());
}

TEST_F(RadarTest, TheNearestOnXAndYWinsAndZTakesNoPart) {
  // On x and y this lies at distance 1 against 1.5 for the other. With z counted it would be about
  // 2.69 and lose, yet it is still inside the reach of 3.25.
  auto* nearer = Place<RadarSpot>("nearer", {1, 0, 2.5f});
  auto* farther = Place<RadarSpot>("farther", {0, 1.5f, 0});
  nearer->SetExecuteType(ExecuteType::OnAutoInteract);
  farther->SetExecuteType(ExecuteType::OnAutoInteract);
  Step();
  EXPECT_EQ(radar->GetNearestInteractObject<BaseInteractableObject>(), nearer);
  EXPECT_EQ(radar->GetNearestInteractObject<Character>(), nearer);
  EXPECT_EQ(radar->GetNearestInteractObject<Plain>(), nullptr) << "the first carrier decides even when it is not a T";
}

// Both objects lie at distance 1. The lookup returns the spot although the plain object heads the
// list, so entry 0 must not be taken for the lookup's answer.
TEST_F(RadarTest, AtEqualDistancePlainObjectsComeFirstButTheFirstCarrierDecides) {
  auto* spot = Place<RadarSpot>("spot", {1, 0, 0});
  spot->SetExecuteType(ExecuteType::OnAutoInteract);
  auto* plain = Place<Plain>("plain", {-1, 0, 0}, ExecuteType::OnCollide);
  Step();
  EXPECT_EQ(radar->GetNearestInteractObject<BaseInteractableObject>(), spot);
  EXPECT_EQ(radar->interactablesInRange[0].Get(), plain) << "ordered plain first";
}

TEST_F(RadarTest, DestroyedObjectsStayListedUntilTheNextLookup) {
  auto* spot = Place<RadarSpot>("spot", {1, 0, 0});
  spot->SetExecuteType(ExecuteType::OnAutoInteract);
  Step();
  lv::engine::Object::Destroy(spot->gameObject());
  // Destroying the object does not take it off the list even after a step, so code that reads the
  // list directly has to expect dead references.
  Step();
  EXPECT_EQ(radar->interactablesInRange.size(), 1u);
  EXPECT_EQ(radar->GetNearestInteractObject<BaseInteractableObject>(), nullptr);
  EXPECT_TRUE(radar->interactablesInRange.empty());
  // The list is already empty here, so this shows that clearing twice and looking up afterwards
  // give null without trouble.
  radar->ClearCharacterInRange();
  EXPECT_EQ(radar->GetNearestInteractObject<BaseInteractableObject>(), nullptr);
}

}  // namespace
}  // namespace Lumaville::test
