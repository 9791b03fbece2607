/*
 * Runs a sweep by component type over objects that each stand for one case, then checks a frame
 * later which of them are gone.
 */
#include "app/main_scene/state_controller.hpp"

#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Object;
using lv::engine::Ref;

class PartyCharacter : public lv::engine::Behaviour {};
class OnlinePartyCharacter : public PartyCharacter {};
// Shares only the Behaviour base with the searched type, so its object has to survive the sweep.
class Bystander : public lv::engine::Behaviour {};

class StateControllerCleanUp : public lv::test::SceneFixture {};

TEST_F(StateControllerCleanUp, DestroysTheObjectsOfEveryActiveMatchingComponent) {
  scenes.RegisterScene("Party", [](lv::engine::Scene&) {
    GameObject::Create("local")->AddComponent<PartyCharacter>();
  });
  scenes.LoadScene("Party", lv::engine::LoadSceneMode::Additive);
  // Gives the requested load a frame to run before its object is looked up by name.
  Tick();
  Ref<GameObject> local = GameObject::Find("local");
  GameObject* online = GameObject::Create("online");
  online->AddComponent<OnlinePartyCharacter>();
  online->AddComponent<PartyCharacter>();  // two matches on one object
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<PartyCharacter>();
  Object::DontDestroyOnLoad(kept);
  // Carries no matching component itself, so it can only go through its parent, which is marked to
  // outlive scene loads.
  GameObject* child = GameObject::Create("child", kept->transform());
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<PartyCharacter>();
  hidden->SetActive(false);
  Ref<GameObject> bystander = GameObject::Create("bystander");
  bystander->AddComponent<Bystander>();
  // Raw pointers would dangle after the sweep; a Ref turns false once its object is destroyed, so
  // it can still be tested.
  Ref<GameObject> onlineRef = online, keptRef = kept, childRef = child, hiddenRef = hidden;

  StateController::DestroyMatchingSceneObjects<PartyCharacter>();
  EXPECT_TRUE(local) << "destroyed at the end of the frame";
  Tick();
  EXPECT_FALSE(local);
  EXPECT_FALSE(onlineRef);
  EXPECT_FALSE(keptRef);
  EXPECT_FALSE(childRef) << "children go with their object";
  EXPECT_TRUE(hiddenRef) << "inactive objects are not matched";
  EXPECT_TRUE(bystander);
}

}  // namespace
}  // namespace Lumaville
