#include "engine/animator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animation.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::Lines;

// A character controller: Idle (looping, 1 s), Walk (looping), Attack (0.5 s, once), Dead.
std::shared_ptr<AnimatorController> CharacterController() {
  auto c = std::make_shared<AnimatorController>("Character");
  c->AddState("Idle", 1, true).AddState("Walk", 0.8f, true).AddState("Attack", 0.5f, false).AddState("Dead", 2, false);
  c->AddFloat("Movement").AddBool("NightmareMode", true).AddInt("State", 0).AddTrigger("Attack").AddTrigger("Dead");
  c->AddTransition({"Idle", "Walk", {{AnimatorConditionMode::Greater, "Movement", 0.1f}}});
  c->AddTransition({"Walk", "Idle", {{AnimatorConditionMode::Less, "Movement", 0.1f}}});
  c->AddTransition({"", "Attack", {{AnimatorConditionMode::If, "Attack", 0}}});
  c->AddTransition({"Attack", "Idle", {}, true, 1});
  c->AddTransition({"", "Dead", {{AnimatorConditionMode::If, "Dead", 0}, {AnimatorConditionMode::Equals, "State", 3}}});
  return c;
}

class AnimatorTest : public test::SceneFixture {
 protected:
  Animator* Make() {
    auto* a = GameObject::Create("Character")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(CharacterController());
    return a;
  }
};

TEST_F(AnimatorTest, HashesAndStateInfo) {
  EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash("Idle"));
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
  EXPECT_EQ(Animator::StringToHash(""), 0);
  Animator* a = Make();
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_TRUE(info.loop);
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Base Layer.Dead")));
  EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Fly")));
  EXPECT_EQ(a->layerCount(), 1);
  EXPECT_EQ(a->GetLayerName(0), "Base Layer");
}

TEST_F(AnimatorTest, PlayCrossFadeAndRestartOfTheCurrentState) {
  test::LogCapture log;
  Animator* a = Make();
  a->SetFloat("Movement", 1);  // keeps Walk from going back to Idle
  a->Play("Walk");
  a->Update(0.4f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
  a->Play("Walk");  // already playing: goes on where it is
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
  a->Update(1.2f);  // a looping state counts its loops in the whole part
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-5);

  // Restart of the current state: cross-fade into its own full path hash at time 0.
  const AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(0);
  a->CrossFade(current.fullPathHash, 0, 0, 0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);

  a->CrossFade("Dead", 0.25f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  EXPECT_FLOAT_EQ(a->lastTransitionDuration(), 0.25f);
  a->Play("Fly");
  EXPECT_TRUE(log.Contains("the state 'Fly' is not in the controller 'Character'"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  a->Play("Idle", 1);
  EXPECT_TRUE(log.Contains("layer 1 does not exist"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
}

TEST_F(AnimatorTest, ParametersAndTriggersDriveTransitions) {
  Animator* a = Make();
  Lines entered;
  auto c = a->stateEntered.Add([&](const AnimatorStateInfo& i) {
    for (const char* n : {"Idle", "Walk", "Attack", "Dead"}) {
      if (i.IsName(n)) entered.push_back(n);
    }
  });
  a->SetFloat("Movement", 1);
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

  a->SetTrigger("Attack");
  EXPECT_TRUE(a->GetBool("Attack"));
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  EXPECT_FALSE(a->GetBool("Attack"));  // used up by the transition
  a->Update(0.3f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  a->Update(0.3f);  // past its exit time
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->Update(0);  // Movement is still 1
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

  // Dead needs the trigger and State == 3; a trigger that no transition takes stays set.
  a->SetTrigger("Dead");
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(a->GetBool("Dead"));
  a->ResetTrigger("Dead");
  a->SetInteger("State", 3);
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  a->SetTrigger(Animator::StringToHash("Dead"));
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  EXPECT_EQ(entered, (Lines{"Walk", "Attack", "Idle", "Walk", "Dead"}));
}

TEST_F(AnimatorTest, UnknownParametersWarnAndReadZero) {
  test::LogCapture log;
  Animator* a = Make();
  a->SetFloat("Speed", 2);
  EXPECT_TRUE(log.Contains("Parameter 'Speed' does not exist."));
  EXPECT_EQ(a->GetFloat("Speed"), 0.f);
  a->SetInteger("Movement", 4);  // a float, not an int
  EXPECT_EQ(a->GetFloat("Movement"), 0.f);
  EXPECT_EQ(log.Count("does not exist"), 3);
  EXPECT_TRUE(a->GetBool("NightmareMode"));  // its default
  EXPECT_EQ(a->parameterCount(), 5);
}

TEST_F(AnimatorTest, RebindAndDisablingRestoreDefaults) {
  Animator* a = Make();
  a->SetBool("NightmareMode", false);
  a->SetInteger("State", 2);
  a->Play("Dead", 0, 0.5f);
  a->Rebind();
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_TRUE(a->GetBool("NightmareMode"));
  EXPECT_EQ(a->GetInteger("State"), 0);

  a->Play("Dead");
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->keepAnimatorStateOnDisable = true;
  a->Play("Dead");
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
}

TEST_F(AnimatorTest, TimeRunsWithTheFrameLoopAndSpeed) {
  Animator* a = Make();
  a->Play("Dead");
  Tick(0.5);
  Tick(0.5);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);  // 1 s of 2
  a->speed = 2;
  Tick(0.25);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5);
  a->SetEnabled(false);
  a->SetEnabled(true);  // re-enabled: back to the default state
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->keepAnimatorStateOnDisable = true;
  a->SetFloat("Movement", 1);
  a->Play("Walk");
  Time::SetTimeScale(0);
  Tick(0.4);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  Tick(0.2);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);  // 0.2 s x 2 of 0.8
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ClipPlayer) {
  test::LogCapture log;
  auto* go = GameObject::Create("Panel");
  auto* anim = go->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Create("open", 0.5f));
  anim->AddClip(AnimationClip::Create("pulse", 1, true));
  EXPECT_EQ(anim->GetClipCount(), 2);
  EXPECT_FLOAT_EQ((*anim)["open"]->length(), 0.5f);
  EXPECT_TRUE(anim->Play("open"));
  Tick(0.25);
  EXPECT_TRUE(anim->IsPlaying("open"));
  EXPECT_FLOAT_EQ((*anim)["open"]->normalizedTime(), 0.5f);
  Tick(0.25);
  EXPECT_FALSE(anim->isPlaying());  // a clip that does not loop ends by itself
  EXPECT_FLOAT_EQ((*anim)["open"]->time, 0.f);

  anim->Play("pulse");
  anim->Step(2.5f);
  EXPECT_TRUE(anim->IsPlaying("pulse"));
  EXPECT_NEAR((*anim)["pulse"]->time, 0.5f, 1e-5);
  (*anim)["pulse"]->wrapMode = WrapMode::PingPong;
  anim->Play("pulse");
  anim->Step(1.25f);
  EXPECT_NEAR((*anim)["pulse"]->time, 0.75f, 1e-5);
  EXPECT_FALSE(anim->Play("close"));
  EXPECT_TRUE(log.Contains("the clip 'close' is not in the animation"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());

  // The default clip plays automatically when enabled.
  auto* go2 = GameObject::Create("Auto");
  go2->SetActive(false);
  auto* auto2 = go2->AddComponent<Animation>();
  auto2->clip = AnimationClip::Create("show", 1);
  go2->SetActive(true);
  EXPECT_TRUE(auto2->IsPlaying("show"));
}

TEST_F(AnimatorTest, ThingsStartedDuringAFrameRunFromTheNextFrame) {
  auto* go = GameObject::Create("Panel");
  auto* clips = go->AddComponent<Animation>();
  clips->AddClip(AnimationClip::Create("close", 0.5f));
  Animator* animator = Make();
  Tick();  // both components start
  auto h = loop.AddPhaseHandler(LoopPhase::EarlyUpdate, [&] {
    if (loop.FrameCount() != 2) return;
    clips->Play("close");
    animator->Play("Dead");
  });
  Tick(0.25);  // frame 2: played here, not moved
  EXPECT_FLOAT_EQ((*clips)["close"]->time, 0.f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  Tick(0.25);
  EXPECT_TRUE(clips->IsPlaying("close"));
  Tick(0.25);  // 0.5 s after the frame it was played in
  EXPECT_FALSE(clips->isPlaying());
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);  // 0.5 s of 2
  h.Disconnect();
}

// Behaviours on a controller's states: told on entering and leaving their own state only, in the
// order attached, by a transition as by Play and by a restart of the state; a controller swapped
// in tells its own, and the state left is told by the controller it belonged to.
TEST_F(AnimatorTest, StateBehavioursOfTheControllerAreToldWhenTheirStateIsEnteredAndLeft) {
  struct Recorder : StateMachineBehaviour {
    Recorder(std::vector<std::string>& out, std::string label) : out(out), label(std::move(label)) {}
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override {
      out.push_back(label + " enter " + StateName(info) + (animator.isInitialized() ? "" : " (no controller)"));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override { out.push_back(label + " exit " + StateName(info)); }
    static std::string StateName(const AnimatorStateInfo& info) {
      for (const char* n : {"Idle", "Walk", "Attack", "Dead"}) {
        if (info.IsName(n)) return n;
      }
      return "?";
    }
    std::vector<std::string>& out;
    std::string label;
  };
  test::LogCapture log;
  std::vector<std::string> told;
  const std::shared_ptr<AnimatorController> first = CharacterController();
  first->AddStateMachineBehaviour("Attack", std::make_shared<Recorder>(told, "first"));
  first->AddStateMachineBehaviour("Base Layer.Attack", std::make_shared<Recorder>(told, "second"));
  first->AddStateMachineBehaviour("Fly", std::make_shared<Recorder>(told, "lost"));
  first->AddStateMachineBehaviour("Walk", nullptr);
  EXPECT_TRUE(log.Contains("the state 'Fly' of 'Character', which it does not have"));
  EXPECT_TRUE(log.Contains("the state 'Walk' of 'Character': none was given"));
  EXPECT_EQ(first->GetBehaviours<Recorder>().size(), 2u);
  auto* a = GameObject::Create("Character")->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(first);
  a->SetFloat("Movement", 1);
  a->Update(0.1f);  // Idle -> Walk: nobody told
  EXPECT_TRUE(told.empty());
  a->SetTrigger("Attack");
  a->Update(0.1f);
  EXPECT_EQ(told, (Lines{"first enter Attack", "second enter Attack"}));
  // A restart leaves the state and enters it again; Play without a time goes on.
  told.clear();
  a->CrossFade(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0, 0);
  a->Play("Attack");
  EXPECT_EQ(told, (Lines{"first exit Attack", "second exit Attack", "first enter Attack", "second enter Attack"}));
  // Another controller: the state left is told by the first; the second's Idle by its own.
  told.clear();
  const std::shared_ptr<AnimatorController> other = CharacterController();
  other->AddStateMachineBehaviour("Idle", std::make_shared<Recorder>(told, "other"));
  a->SetRuntimeAnimatorController(other);
  EXPECT_EQ(told, (Lines{"first exit Attack", "second exit Attack", "other enter Idle"}));
  // Every animator of the controller tells the same behaviours.
  told.clear();
  auto* b = GameObject::Create("Twin")->AddComponent<Animator>();
  b->SetRuntimeAnimatorController(other);
  b->Play("Dead");
  EXPECT_EQ(told, (Lines{"other enter Idle", "other exit Idle"}));
}

// A behaviour may give its animator another controller while it is told: the rest of the state's
// behaviours are still told, and the new controller's state is entered.
TEST_F(AnimatorTest, ABehaviourThatSwapsTheControllerWhileToldLeavesNothingDangling) {
  struct Swap : StateMachineBehaviour {
    std::shared_ptr<AnimatorController> next;
    int told = 0;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
      ++told;
      if (next) animator.SetRuntimeAnimatorController(std::exchange(next, nullptr));
    }
  };
  auto c = std::make_shared<AnimatorController>("Once");
  c->AddState("Idle", 1, true).AddState("Attack", 0.5f, false);
  auto swap = std::make_shared<Swap>();
  auto after = std::make_shared<Swap>();
  c->AddStateMachineBehaviour("Attack", swap).AddStateMachineBehaviour("Attack", after);
  swap->next = CharacterController();
  auto* a = GameObject::Create("Character")->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(c);
  c.reset();  // the animator holds the only reference
  a->Play("Attack");
  EXPECT_EQ(swap->told, 1);
  EXPECT_EQ(after->told, 1);
  EXPECT_EQ(a->runtimeAnimatorController()->name(), "Character");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
}  // namespace lv::engine
