// RuDiruDivove's scene on the virtual clock: the bush sets (numbering, breaks with their pooled
// effect, hidden stacks as hiders and seekers see them, the marks' lifetimes, cameras at the seek
// phase), the local player's bush radar over the physics scene, the characters' states and looks
// (hide, death, spirits seen only by the dead, revive, the seeker's totem), the role controllers'
// requests, the skills' marks and who sees them, the round-end animation, and the scene's pictures
// through the game's follow camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/pooling.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/screen.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/particle_system.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_character_manager.hpp"
#include "games/rudirudivove/mtf_characters.hpp"
#include "games/rudirudivove/mtf_scene_view.hpp"
#include "games/rudirudivove/mtf_skill_effects.hpp"
#include "support/log_capture.hpp"
#include "world/characters/character_fixture.hpp"

namespace Lumaville::test {
namespace {

using PartyGame::RuDiruDivove::eMTFCharacterStateType;
using PartyGame::RuDiruDivove::IMTFCharacterController;
using PartyGame::RuDiruDivove::MTFBush;
using PartyGame::RuDiruDivove::MTFBushManager;
using PartyGame::RuDiruDivove::MTFCharacterManager;
using PartyGame::RuDiruDivove::MTFInteractionSystem;
using PartyGame::RuDiruDivove::MTFLocalCharacterController;
using PartyGame::RuDiruDivove::MTFOnlineCharacterController;
using PartyGame::RuDiruDivove::MTFSkillEffectController;

// One outgoing message as the fixture records it. Requests to the server keep their op code; peer
// messages have a negative code and the fixed payload "peer", so both kinds can share one list.
struct MtfSent {
  std::int64_t code;
  std::string payload;
};

// The set of nine is a row at z 6 with x from -16 to 16; the set of sixteen is a four by four grid
// from -6 to 6. Neighbours are 4 apart in both, which the radar distances in the tests rely on.
MTFGameSettings MtfSettings() {
  MTFGameSettings settings;
  std::vector<MTFBushPoint> nine;
  std::vector<MTFBushPoint> sixteen;
  for (int i = 0; i < 9; ++i) nine.push_back({static_cast<float>(i * 4 - 16), 6});
  // The division i / 4 is done on integers before the cast and gives the row. Bush 6 has i % 4 = 2
  // and i / 4 = 1, so it stands at x 2, z -2.
  for (int i = 0; i < 16; ++i) sixteen.push_back({static_cast<float>(i % 4) * 4 - 6, static_cast<float>(i / 4) * 4 - 6});
  settings.bushSets.Set("9", nine);
  settings.bushSets.Set("16", sixteen);
  return settings;
}

// The role has to be set before GenerateSkill, which fills in the skills of the role it finds.
MTFPlayerRuntimeInfo MtfInfo(const std::string& id, eMTFPlayerRole role) {
  MTFPlayerRuntimeInfo info(id);
  info.role = role;
  info.GenerateSkill();
  return info;
}

// Fixture that stands in for the game around the scene: it builds both bush sets, answers the
// lookups for phase and role from its own fields, and collects what the controllers send, announce
// and play. Tests act as the server by calling the Execute...ServerMsg methods themselves.
class MTFSceneTest : public CharacterFixture {
 protected:
  MTFSceneTest() {
    lv::engine::GameObject* field = lv::engine::GameObject::Create("Bushes");
    bushes = field->AddComponent<MTFBushManager>();
    lv::engine::GameObject* effect = lv::engine::GameObject::Create("BushBreak");
    effect->AddComponent<lv::engine::ParticleSystem>();
    auto* pool = effect->AddComponent<EffectPool>();
    // Half a second of life keeps the wait short in the test that checks the effect's return to
    // its pool.
    pool->lifeTime = 0.5f;
    effect->SetActive(false);
    bushes->bushBreakParticlePrefab = pool;
    // The role is looked up in infos at every call, not stored, so a test changes who is looking
    // by replacing or erasing the "me" record. No record gives nullopt, which is a viewer without
    // a role.
    bushes->localRole = [this]() -> std::optional<eMTFPlayerRole> {
      const auto it = infos.find(PlayerData::UserId);
      if (it == infos.end()) return std::nullopt;
      return it->second.role;
    };
    bushes->BuildFromSettings(MtfSettings());
    context().bushes = bushes;
    context().characters = &characters;
    context().currentParse = [this] { return parse; };
    context().playerInfo = [this](const std::string& id) -> std::optional<MTFPlayerRuntimeInfo> {
      const auto it = infos.find(id);
      if (it == infos.end()) return std::nullopt;
      return it->second;
    };
    context().sendRequest = [this](std::int64_t code, std::string payload) { sent.push_back({code, std::move(payload)}); };
    // The code is turned into -code - 1, so that peer code 0 becomes -1 and cannot be mistaken for
    // a request with code 0. Sharing the list with the requests also lets a test check which of
    // the two went first.
    context().sendPeer = [this](std::int64_t code) { sent.push_back({-code - 1, "peer"}); };
    context().announce = [this](const std::string& key) { announced.push_back(key); };
    context().spiritEffect = [this](bool on) { spirit = on; };
    context().playSound = [this](const std::string& name) { sounds.push_back(name); };
    skills = field->AddComponent<MTFSkillEffectController>();
    skills->scene.bushes = bushes;
    skills->scene.characters = &characters;
    // The skill controller gets no role lookup here; the viewer's record is passed in with each
    // message instead. Its sounds go to the same list as the characters' sounds.
    skills->scene.isLocalPlayer = [](const std::string& id) { return id == PlayerData::UserId; };
    skills->scene.playSound = [this](const std::string& name) { sounds.push_back(name); };
    skills->Initialize();
  }

  PartyGame::RuDiruDivove::MTFCharacterContext& context() { return characters.context; }

  // A character of the test with the scene parts a template gives it.
  template <class TControl>
  TControl* Player(const std::string& id, Vector3 at = {}) {
    // Make gives the character and its control; the objects hung on it here are the ones the
    // states switch on and off. The spirit object starts hidden, as a living character shows none.
    TestCharacter* character = Make<TControl>(id, at);
    auto* control = dynamic_cast<TControl*>(character->Control());
    control->graphic = lv::engine::GameObject::Create("Graphic " + id, character->transform());
    control->nameField = lv::engine::GameObject::Create("Name " + id, character->transform());
    control->spiritField = lv::engine::GameObject::Create("Spirit " + id, character->transform());
    control->spiritField->SetActive(false);
    // Resolved at compile time: only a local controller gets a radar and its highlight marker, and
    // the fixture's radar pointer then follows the newest one. An online controller gets a vision
    // object instead.
    if constexpr (std::is_same_v<TControl, MTFLocalCharacterController>) {
      radar = character->gameObject()->AddComponent<MTFInteractionSystem>();
      // The mask has the single bit of the bush layer set, so colliders on other layers do not
      // take part in the search.
      radar->layerMask = 1u << MTFBushManager::kBushLayer;
      radar->radius = 1.5f;
      radar->hilightField = lv::engine::GameObject::Create("Highlight", radar->transform());
      radar->hilightField->SetActive(false);
      control->interactionSystem = radar;
    } else {
      control->seekerVision = lv::engine::GameObject::Create("Vision " + id, character->transform());
    }
    // Registering comes last, when the control already has its parts. The id decides whether the
    // manager keeps it as the local character or as an online one.
    characters.Register(id, character, id == PlayerData::UserId);
    return control;
  }

  // The record is stored before the controller is told, so anything InitializeRole looks up by id
  // finds the new role. The record is new each time, so skills used earlier are forgotten. An id
  // without a character gets the record alone.
  void Role(const std::string& id, eMTFPlayerRole role) {
    infos.insert_or_assign(id, MtfInfo(id, role));
    if (IMTFCharacterController* c = characters.GetCharController(id)) c->InitializeRole(infos.at(id));
  }

  // The character stands next to the bush (the radar's own step).
  void StandBy(MTFLocalCharacterController* me, std::int32_t bush) {
    // The bush must exist in the shown set, as its pointer is used unchecked. Half a unit to the
    // side is well inside the radius of 1.5, and with bushes 4 apart no other one is nearer.
    const Vector3 at = bushes->GetBush(bush)->transform()->position() + Vector3(0.5f, 0, 0);
    me->SetCharacterPosition(at, std::nullopt, FacingDirection::ForwardRight);
    radar->Step();
  }

  // The exchange leaves the list empty, so each call returns only what was sent since the one
  // before.
  std::vector<MtfSent> Take() { return std::exchange(sent, {}); }

  MTFBushManager* bushes = nullptr;
  MTFSkillEffectController* skills = nullptr;
  MTFCharacterManager characters;
  // Null until Player has made a local controller.
  MTFInteractionSystem* radar = nullptr;
  std::map<std::string, MTFPlayerRuntimeInfo> infos;
  // The controllers read this through currentParse. Changing it informs nobody: a test sets it
  // before Role, or calls ExecuteParseEntry to enter a phase.
  eMTFParseStateType parse = eMTFParseStateType::ParseWaiting;
  std::vector<MtfSent> sent;
  std::vector<std::string> announced;
  std::vector<std::string> sounds;
  bool spirit = false;
};

TEST_F(MTFSceneTest, TheShownSetNumbersItsBushesFromZeroAndBreaksWithItsPooledEffect) {
  bushes->ActiveBush(16);
  ASSERT_NE(bushes->GetBush(15), nullptr);
  EXPECT_EQ(bushes->GetBush(15)->bushID, 15);
  EXPECT_EQ(bushes->GetBush(16), nullptr);
  EXPECT_EQ(bushes->GetBush(-1), nullptr);
  // Only the shown set is active; the other one waits hidden.
  EXPECT_TRUE(bushes->GetBush(0)->gameObject()->activeInHierarchy());
  // Containers are keyed by the number of bushes. The bushes of the set of nine exist already and
  // are only inactive, so showing a set does not build it.
  EXPECT_FALSE(bushes->m_bushContainers.at(9)->bushs[0]->gameObject()->activeSelf());

  MTFBush* bush = bushes->GetBush(3);
  // False asks for the mark to be shown at once; true would set only its flag. All three marks are
  // set before the break to see which of them survive it.
  bush->Spray(false);
  bush->ClosedCircuitBox(false);
  bush->Block(false);
  bushes->BraakBush(3);
  EXPECT_FALSE(bush->isAlive);
  EXPECT_TRUE(bush->isSplay) << "a broken bush keeps its spray flag";
  EXPECT_FALSE(bush->isBlocking);
  EXPECT_FALSE(bush->isHasCCB);
  // The flag and the picture part ways here: isSplay stays true on the broken bush while the spray
  // object is hidden.
  EXPECT_FALSE(bush->SprayShown());
  EXPECT_FALSE(bush->sphereCollider->enabled()) << "a broken bush is not found by the radar";
  EXPECT_TRUE(bush->animIsDead());
  EXPECT_TRUE(bush->breakModel->activeSelf());
  EXPECT_FALSE(bush->normalModel->activeSelf());
  EXPECT_EQ(bushes->breakEffectsPlayed, 1);
  bushes->BraakBush(99);
  EXPECT_EQ(bushes->breakEffectsPlayed, 1) << "an index without a bush is skipped";
  // The effect goes back to its pool after its life.
  Ticks(60);
  // Sixty ticks are one second (288 make 4.8 s), twice the effect's life of 0.5 s, so no return
  // may still be waiting.
  EXPECT_EQ(Pooling::Instance()->PendingReturnCount(), 0);

  // Shown again (a new match), the set stands whole.
  bushes->HideAll();
  // The same bush objects are used again, which is why the old pointer still works. Showing the
  // set is what makes it whole: even the spray flag that survived the break is cleared.
  bushes->ActiveBush(16);
  EXPECT_TRUE(bush->isAlive);
  EXPECT_TRUE(bush->sphereCollider->enabled());
  EXPECT_FALSE(bush->isSplay);

  // The capture starts only now, so the lines checked below come from the HideAll calls and the
  // request for 12, not from the breaks before.
  lv::test::LogCapture logs;
  bushes->HideAll();
  bushes->HideAll();
  EXPECT_TRUE(logs.Lines().empty()) << "a second HideAll finds nothing shown";
  bushes->ActiveBush(12);
  // A count without a set leaves nothing shown, and GetBush then returns null even for index 0.
  // Callers have to check its result.
  EXPECT_EQ(bushes->GetBush(0), nullptr);
  EXPECT_TRUE(logs.Contains("No bush set of 12 bushes"));
}

TEST_F(MTFSceneTest, HiddenStacksShowToHidersAndNeverToSeekers) {
  bushes->ActiveBush(9);
  infos.insert_or_assign("me", MtfInfo("me", eMTFPlayerRole::RoleHider));
  // The second call moves ana rather than counting her twice: bush 2 goes from 1 back to 0 and
  // bush 5 gets 1. Ben's arrival then makes it 2.
  bushes->AddBushStackCount("ana", 2);
  bushes->AddBushStackCount("ana", 5);
  EXPECT_EQ(bushes->GetBush(2)->m_stackCount, 0);
  EXPECT_EQ(bushes->GetBush(5)->m_stackCount, 1);
  bushes->AddBushStackCount("ben", 5);
  EXPECT_EQ(bushes->GetBush(5)->animStackCount(), 2);
  EXPECT_FLOAT_EQ(bushes->GetBush(5)->animStackValue(), 1.0f);
  // The same stacks on a seeker's client and on a client without a record.
  for (const std::optional<eMTFPlayerRole> viewer : {std::optional(eMTFPlayerRole::RoleSeeker), std::optional<eMTFPlayerRole>()}) {
    if (viewer) {
      infos.insert_or_assign("me", MtfInfo("me", *viewer));
    } else {
      infos.erase("me");
    }
    // Replacing the record does not redraw anything, so the animation is refreshed by hand. The
    // true count stays 2 for every viewer; only the number given to the animator drops to 0, so
    // game logic can go on using m_stackCount.
    bushes->GetBush(5)->UpdateStackAnimation();
    EXPECT_EQ(bushes->GetBush(5)->m_stackCount, 2);
    EXPECT_EQ(bushes->GetBush(5)->animStackCount(), 0);
  }
  // A hide in a bush without a bush still forgets the player's previous bush; the hide phase
  // empties every stack, and a later leave keeps 0.
  bushes->AddBushStackCount("ben", 40);
  // Bush 5 held ana and ben. Ben's move to the missing bush 40 takes him out, and ana alone
  // remains.
  EXPECT_EQ(bushes->GetBush(5)->m_stackCount, 1);
  bushes->ResetAllBushStackCount();
  // Ana was already cleared by the reset, so her leaving must not take the count to -1.
  bushes->RemoveBushStackCount("ana");
  EXPECT_EQ(bushes->GetBush(5)->m_stackCount, 0);
}

TEST_F(MTFSceneTest, MarksLastARoundOrAMatchAndCamerasWarnAtTheSeekPhase) {
  bushes->ActiveBush(9);
  MTFBush* one = bushes->GetBush(1);
  MTFBush* two = bushes->GetBush(2);
  // The three marks on this bush last a round and the camera on the other lasts the match; the two
  // bushes are cleared at different points below. Mixing true and false also covers marks that are
  // set without being shown.
  one->Block(false);
  one->Spray(true);
  one->ShowWarning(false);
  two->ClosedCircuitBox(true);
  EXPECT_TRUE(one->isSplay);
  EXPECT_FALSE(one->SprayShown()) << "a buffer-only mark sets its flag alone";
  // This call turns each flagged mark tested here into a visible one, and ShowNormalBuffer hides
  // the camera again. Neither touches the flags, so a viewer's change of view does not alter the
  // bushes' state.
  bushes->ShowAllActiveBufffer();
  EXPECT_TRUE(one->SprayShown());
  EXPECT_TRUE(two->CameraShown());
  bushes->ShowNormalBuffer();
  EXPECT_FALSE(two->CameraShown());
  EXPECT_TRUE(two->isHasCCB);

  bushes->ClearBushSkillEffectPerRound();
  EXPECT_FALSE(one->isBlocking || one->isSplay || one->isWarning);
  EXPECT_TRUE(two->isHasCCB) << "a camera lasts the match";
  // The seek phase on a seeker's client: a warning only where a camera watches a hider.
  bushes->RunAllCloseCircuitBox({2, 4});
  // The list names the bushes where hiders are. Bush 2 has a camera and warns; bush 4 has a hider
  // but no camera. The camera's picture is hidden at this moment, so it is the flag that decides.
  EXPECT_TRUE(two->WarningShown());
  EXPECT_FALSE(bushes->GetBush(4)->WarningShown());
  bushes->HideAllWarning();
  EXPECT_FALSE(two->WarningShown());
  EXPECT_TRUE(two->isWarning) << "the warning's flag stays until the round ends";
  bushes->ClearBushSkillEffectPerMatch();
  EXPECT_FALSE(two->isHasCCB);
  // The same call as before, now without a camera on bush 2, gives no warning.
  bushes->RunAllCloseCircuitBox({2});
  EXPECT_FALSE(two->WarningShown());
}

TEST_F(MTFSceneTest, TheRadarKeepsItsBushUntilThePlayerWalksAwayAndTiesGoToTheLaterBush) {
  bushes->ActiveBush(16);  // bushes 4 apart on a grid from (-6, -6)
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {-6, 0, -2});
  // Halfway between bushes 0 (-6, -6) and 4 (-6, -2): both 2 away, within a radius of 2.
  radar->radius = 2.0f;
  // The radar only searches by itself while enabled. The test calls Step directly all the same, so
  // that each move is followed by exactly one search.
  radar->EnableRadar();
  me->SetCharacterPosition({-6, 0, -4}, std::nullopt, FacingDirection::ForwardRight);
  radar->Step();
  ASSERT_NE(radar->highlightingBush(), nullptr);
  EXPECT_EQ(radar->highlightingBush()->bushID, 4) << "of two at the same distance the later collider wins";
  EXPECT_TRUE(radar->hilightField->activeSelf());
  // The marker is taken out of the player's hierarchy while it marks a bush; as a child it would
  // move along with the player.
  EXPECT_EQ(radar->hilightField->transform()->parent(), nullptr);
  // Nearer to bush 0 now (1.6), still within 2.5 of bush 4 (2.4): bush 4 stays.
  me->SetCharacterPosition({-6, 0, -4.4f}, std::nullopt, FacingDirection::ForwardRight);
  radar->Step();
  EXPECT_EQ(radar->highlightingBush()->bushID, 4);
  // Bush 4 is now 4 away, past the limit of radius + 0.5 = 2.5, so it is let go and the nearest
  // bush, 0, is taken. The extra 0.5 keeps the choice from flickering between two bushes near the
  // middle.
  me->SetCharacterPosition({-6, 0, -6}, std::nullopt, FacingDirection::ForwardRight);
  radar->Step();
  ASSERT_NE(radar->highlightingBush(), nullptr);
  EXPECT_EQ(radar->highlightingBush()->bushID, 0) << "at radius + 0.5 from bush 4 the radar searches again";
  // A broken bush is no bush; nothing in reach leaves the marker hidden under the radar.
  bushes->BraakBush(0);
  radar->Step();
  // The nearest bush is 15 at (6, 6), about 4.2 away and out of the radius of 2, so the search
  // comes back empty.
  me->SetCharacterPosition({9, 0, 9}, std::nullopt, FacingDirection::ForwardRight);
  radar->Step();
  EXPECT_EQ(radar->highlightingBush(), nullptr);
  EXPECT_FALSE(radar->hilightField->activeSelf());
  EXPECT_EQ(radar->hilightField->transform()->parent(), radar->transform());
  // Only while active: FixedUpdate does nothing otherwise.
  radar->DisableRadar();
  StandBy(me, 5);
  EXPECT_NE(radar->highlightingBush(), nullptr) << "a direct step runs even while inactive";
  // The player still stands by bush 5. Had the five ticks run a search, it would have been found
  // again; null shows that the disabled radar stays idle.
  radar->DisableRadar();
  Ticks(5);
  EXPECT_EQ(radar->highlightingBush(), nullptr);
}

TEST_F(MTFSceneTest, TheStatesMoveTheHiderIntoItsBushToItsDeathAndBack) {
  bushes->ActiveBush(9);
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {0, 0, 0});
  EXPECT_TRUE(me->IsInitialized());
  EXPECT_TRUE(me->IsAlive()) << "no state yet counts as alive";
  EXPECT_FALSE(me->IsHiding());
  // The reset and the change to Normal give the character a first state. Until then it has none,
  // and the checks above show that it already counts as alive and not hiding.
  characters.ResetAllCharacter();
  me->state.ChangeByType(eMTFCharacterStateType::Normal);
  // The phase has to be set before the role, because InitializeRole reads it to decide whether the
  // radar starts on.
  parse = eMTFParseStateType::ParseHide;
  Role("me", eMTFPlayerRole::RoleHider);
  EXPECT_TRUE(radar->Active()) << "a role given in the hide phase turns the radar on at once";
  EXPECT_TRUE(me->IsTriggerable());

  StandBy(me, 3);
  EXPECT_TRUE(me->IsActionTriggerable());
  // The request is sent during the call itself; Forget only drops the wait for the answer, so the
  // message can be checked on the next line.
  me->RequestTriggerAction().Forget();
  std::vector<MtfSent> out = Take();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].code, 640);
  const auto hide = lv::json::Parse<MTFPlayerHideMessage>(out[0].payload);
  EXPECT_EQ(hide.index, 3);
  EXPECT_TRUE(hide.isHide);

  // The server's answer, played by the test, is what brings the hider into the bush. The body
  // disappears, the radar goes off since no other bush can be chosen, and the character moves from
  // its place 0.5 beside the bush to the bush itself.
  me->ExecuteHideServerMsg(3);
  EXPECT_TRUE(me->IsHiding());
  EXPECT_EQ(me->HidingBush(), bushes->GetBush(3));
  EXPECT_FALSE(me->graphic->activeSelf());
  EXPECT_FALSE(radar->Active());
  EXPECT_TRUE(me->blockSkillUsable);
  EXPECT_LT(Vector3::Distance(Where(me->GetCharacter()), bushes->GetBush(3)->transform()->position()), 0.01f);
  // A blocked bush: the hidden hider still leaves it, with its x and z.
  bushes->GetBush(3)->Block(true);
  me->RequestTriggerAction().Forget();
  out = Take();
  ASSERT_EQ(out.size(), 1u);
  // Leaving has no message of its own: the button sends a move (633) to the bush's position, where
  // entering sent a hide (640).
  EXPECT_EQ(out[0].code, 633);
  const auto move = lv::json::Parse<MTFPlayerMoveMessage>(out[0].payload);
  EXPECT_FLOAT_EQ(move.posX, bushes->GetBush(3)->transform()->position().x);
  EXPECT_FLOAT_EQ(move.posY, bushes->GetBush(3)->transform()->position().z);
  me->ExecuteUnhideServerMsg();
  EXPECT_FALSE(me->IsHiding());
  EXPECT_TRUE(me->graphic->activeSelf());
  EXPECT_TRUE(radar->Active());
  // Standing by the blocked bush: the announcement and nothing sent.
  radar->Step();
  me->RequestTriggerAction().Forget();
  EXPECT_TRUE(Take().empty());
  // The whole list is compared, so this also proves that leaving the blocked bush a moment ago
  // announced nothing.
  EXPECT_EQ(announced, std::vector<std::string>{"Bush_Is_Blocked"});

  me->ExecuteHideServerMsg(4);
  // Death while hidden needs the body back first, as hiding had switched it off. The spirit object
  // and the screen effect come on together, and Revive must undo both.
  me->ExecuteDeadServerMsg();
  EXPECT_FALSE(me->IsAlive());
  EXPECT_FALSE(me->IsTriggerable());
  EXPECT_TRUE(me->graphic->activeSelf()) << "from Hide to Dead the body shows first";
  EXPECT_TRUE(me->spiritField->activeSelf());
  EXPECT_TRUE(spirit);
  EXPECT_TRUE(me->movementable()) << "a spirit walks";
  me->RequestTriggerAction().Forget();
  EXPECT_TRUE(Take().empty()) << "a dead hider's button does nothing";

  me->Revive();
  EXPECT_TRUE(me->IsAlive());
  EXPECT_FALSE(me->spiritField->activeSelf());
  EXPECT_FALSE(spirit);
  EXPECT_TRUE(me->movementable());
  EXPECT_EQ(Playing(me->GetCharacter()), "idle_front");
}

// A request waits five seconds of frame time for the server's message that answers it; a later
// request of the same kind replaces the wait, and a death does not answer a pending hide.
TEST_F(MTFSceneTest, ARequestWaitsFiveSecondsForItsAnswerAndTheNextRequestReplacesTheWait) {
  bushes->ActiveBush(9);
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {0, 0, 0});
  me->state.ChangeByType(eMTFCharacterStateType::Normal);
  parse = eMTFParseStateType::ParseHide;
  Role("me", eMTFPlayerRole::RoleHider);
  StandBy(me, 3);
  // The pending flags belong to the hider's role controller, so the cast works only while the
  // local player has that role. The pointer is not used after the change to seeker below, since a
  // new role can bring another controller.
  auto* hider = dynamic_cast<PartyGame::RuDiruDivove::MTFLocalHiderController*>(me->m_roleController.get());
  ASSERT_NE(hider, nullptr);

  lv::engine::Task<void> first = me->RequestTriggerAction();
  EXPECT_TRUE(hider->actionPending());
  lv::engine::Task<void> second = me->RequestTriggerAction();
  // A second tap is not held back while the first is waiting; both go to the server, and only the
  // wait of the first is given up.
  EXPECT_EQ(Take().size(), 2u) << "each tap sends";
  // The cancellation is seen by the waiting task on the next frame, not inside the second request.
  Tick();
  EXPECT_TRUE(first.IsCanceled()) << "the later request ends the earlier wait";
  // Five seconds are 300 ticks. With the one before, this makes 289, just short of the limit; the
  // 24 that follow bring it to 313, just past it. Shorter frames or another limit would need new
  // numbers here.
  Ticks(288);  // 4.8 s
  EXPECT_FALSE(second.IsCompleted());
  Ticks(24);
  EXPECT_TRUE(second.IsFaulted()) << "no answer within 5 s";
  EXPECT_FALSE(hider->actionPending());

  // Answered in time: the wait completes with the hide.
  lv::engine::Task<void> hide = me->RequestTriggerAction();
  Ticks(60);
  // The answer comes after one second. The hide message ends the wait, and one more tick lets the
  // task finish without a fault.
  me->ExecuteHideServerMsg(3);
  Tick();
  EXPECT_TRUE(hide.IsCompleted());
  EXPECT_FALSE(hide.IsFaulted());

  // Hidden: a skill answered by its message; then a leave the death does not answer.
  lv::engine::Task<void> skill = me->RequestUseSkill("skill0001");
  EXPECT_TRUE(hider->skillPending());
  // A skill has its own wait, apart from the one for hiding and leaving, and it is ended by the
  // message for that skill.
  me->ExecuteUsedSkillServerMsg("skill0001");
  Tick();
  EXPECT_TRUE(skill.IsCompleted());
  EXPECT_FALSE(skill.IsFaulted());
  lv::engine::Task<void> leave = me->RequestTriggerAction();
  // The list also holds the hide and the skill sent since it was last emptied, so the last entry
  // is the one to read.
  EXPECT_EQ(Take().back().code, 633);
  me->ExecuteDeadServerMsg();
  // One second after the death the wait is still open. The 260 ticks that follow make 320 in all,
  // past the 300 of the limit, and the task ends in a fault.
  Ticks(60);
  EXPECT_FALSE(leave.IsCompleted()) << "the death leaves the wait to run out";
  Ticks(260);
  EXPECT_TRUE(leave.IsFaulted());

  // A seeker's attack awaits nothing; its skill waits like the hider's.
  me->Revive();
  Role("me", eMTFPlayerRole::RoleSeeker);
  // Entering the seek phase makes the attack possible. The player has to be revived before this,
  // since a dead one's button does nothing.
  me->ExecuteParseEntry(eMTFParseStateType::ParseSeek);
  StandBy(me, 2);
  lv::engine::Task<void> attack = me->RequestTriggerAction();
  // The task is complete on return without a tick, as nothing is waited for. Callers must not take
  // this as the server having accepted the attack.
  EXPECT_TRUE(attack.IsCompleted());
  lv::engine::Task<void> scan = me->RequestUseSkill("skill0004");
  Ticks(320);
  EXPECT_TRUE(scan.IsFaulted());
}

TEST_F(MTFSceneTest, SpiritsAreSeenOnlyByTheDead) {
  bushes->ActiveBush(9);
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {0, 0, 0});
  MTFOnlineCharacterController* ana = Player<MTFOnlineCharacterController>("ana", {2, 0, 0});
  MTFOnlineCharacterController* ben = Player<MTFOnlineCharacterController>("ben", {3, 0, 0});
  Role("me", eMTFPlayerRole::RoleHider);
  Role("ana", eMTFPlayerRole::RoleHider);
  Role("ben", eMTFPlayerRole::RoleSeeker);
  ana->ExecuteHideServerMsg(6);
  EXPECT_FALSE(ana->graphic->activeSelf());
  ana->ExecuteDeadServerMsg();
  // What hides the dead is the whole character object, while its spirit part is already switched
  // on below it. Showing it later therefore needs only the outer object turned on.
  EXPECT_FALSE(ana->GetCharacter()->gameObject()->activeSelf()) << "a living player does not see the dead";
  EXPECT_TRUE(ana->spiritField->activeSelf());
  // The local player's own death changes what is seen of the others: no message for ana arrives,
  // yet she appears, at bush 6 where she died. Revive reverses it in the same way.
  me->ExecuteDeadServerMsg();
  EXPECT_TRUE(ana->GetCharacter()->gameObject()->activeSelf()) << "the dead see the dead as spirits";
  EXPECT_LT(Vector3::Distance(Where(ana->GetCharacter()), bushes->GetBush(6)->transform()->position()), 0.01f);
  me->Revive();
  EXPECT_FALSE(ana->GetCharacter()->gameObject()->activeSelf());
  EXPECT_TRUE(ben->GetCharacter()->gameObject()->activeSelf());
  // A seeker's hide or death messages change nothing; the next match revives every dead one.
  ben->ExecuteDeadServerMsg();
  EXPECT_TRUE(ben->IsAlive());
  characters.ReviveAllCharacter();
  EXPECT_TRUE(ana->IsAlive());
  EXPECT_TRUE(ana->GetCharacter()->gameObject()->activeSelf());
}

TEST_F(MTFSceneTest, TheSeekerIsASmallSlowTotemWhileTheHidersHideAndAttacksOncePerSeekPhase) {
  bushes->ActiveBush(9);
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {0, 0, 0});
  MTFOnlineCharacterController* ana = Player<MTFOnlineCharacterController>("ana", {2, 0, 0});
  // Read before any role or reset, as this is the speed that later ones are measured against.
  const float first = me->NavAgent()->speed;
  Role("me", eMTFPlayerRole::RoleSeeker);
  Role("ana", eMTFPlayerRole::RoleHider);
  characters.TransformSeekerToTotem();
  EXPECT_TRUE(me->isTotem);
  EXPECT_FALSE(ana->isTotem);
  EXPECT_FLOAT_EQ(me->graphic->transform()->localScale().x, 0.3f);
  EXPECT_FLOAT_EQ(me->NavAgent()->speed, first * 0.4f);
  // The exact list shows one sound for one seeker; ana, a hider, is passed over.
  EXPECT_EQ(sounds, std::vector<std::string>{"ubutu_sekker_transform"});
  // A second reset reads no new speed: the totem is always 0.4 of the first.
  me->NavAgent()->speed = 9;
  me->ResetAll();
  characters.TransformSeekerToTotem();
  EXPECT_FLOAT_EQ(me->NavAgent()->speed, first * 0.4f);
  characters.TransformSeekerToNormal();
  EXPECT_FLOAT_EQ(me->graphic->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(me->NavAgent()->speed, first);

  // Names by role: a seeker sees the seekers' names only.
  characters.SetVisibleAllMatchingRoleName(eMTFPlayerRole::RoleSeeker);
  EXPECT_TRUE(me->nameField->activeSelf());
  EXPECT_FALSE(ana->nameField->activeSelf());
  characters.SetVisibleAllMatchingRoleName(eMTFPlayerRole::RoleHider);
  EXPECT_TRUE(ana->nameField->activeSelf());

  me->ExecuteParseEntry(eMTFParseStateType::ParseSeek);
  EXPECT_TRUE(radar->Active());
  StandBy(me, 2);
  me->RequestTriggerAction().Forget();
  std::vector<MtfSent> out = Take();
  ASSERT_EQ(out.size(), 2u);
  // The peer message lets the other clients show the swing, and the 641 for the server carries the
  // bush index. The order within the list is part of the test.
  EXPECT_EQ(out[0].code, -1) << "the peer attack goes first";
  EXPECT_EQ(out[1].code, 641);
  EXPECT_EQ(lv::json::Parse<MTFPlayerAttactMessage>(out[1].payload).index, 2);
  EXPECT_FALSE(radar->Active());
  // A direct step finds bush 4 even with the radar off, so a target is in reach. The button still
  // stays dead until ResetActionLimit, after which it works without the player moving.
  StandBy(me, 4);
  EXPECT_FALSE(me->IsActionTriggerable()) << "one attack per seek phase";
  me->RequestTriggerAction().Forget();
  EXPECT_TRUE(Take().empty());
  me->ResetActionLimit();
  EXPECT_TRUE(me->IsActionTriggerable());
}

// Who may cast what: the target a skill needs, and the index it sends.
TEST_F(MTFSceneTest, EachSkillIsCastWithItsTargetOrNotAtAll) {
  bushes->ActiveBush(9);
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me", {0, 0, 0});
  struct Case {
    eMTFPlayerRole role;
    const char* skill;
    bool nearBush;
    bool hidden;
    // Zero and none differ: skills without a target send index 0, while none means that the cast
    // is refused and no message leaves.
    std::optional<std::int32_t> sentIndex;  // none: nothing sent
  };
  // For a hider, skill0001 goes to the bush of the hider, skill0002 needs no target and skill0003
  // needs a bush in reach. For a seeker, 0004 and 0005 need no target and 0006 needs a bush. A
  // skill of the other role or an unknown id sends nothing.
  const Case cases[] = {
      {eMTFPlayerRole::RoleHider, "skill0001", false, false, std::nullopt},
      {eMTFPlayerRole::RoleHider, "skill0001", true, true, 7},
      {eMTFPlayerRole::RoleHider, "skill0002", false, false, 0},
      {eMTFPlayerRole::RoleHider, "skill0002", true, true, 0},
      {eMTFPlayerRole::RoleHider, "skill0003", true, false, 7},
      {eMTFPlayerRole::RoleHider, "skill0004", true, false, std::nullopt},
      {eMTFPlayerRole::RoleSeeker, "skill0004", false, false, 0},
      {eMTFPlayerRole::RoleSeeker, "skill0005", true, false, 0},
      {eMTFPlayerRole::RoleSeeker, "skill0006", false, false, std::nullopt},
      {eMTFPlayerRole::RoleSeeker, "skill0006", true, false, 7},
      {eMTFPlayerRole::RoleSeeker, "skill0001", true, false, std::nullopt},
      {eMTFPlayerRole::RoleSeeker, "skill9999", true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skill) + (c.role == eMTFPlayerRole::RoleHider ? " hider" : " seeker"));
    Role("me", c.role);
    radar->EnableRadar();
    if (c.nearBush) {
      StandBy(me, 7);
    } else {
      // At least 15 units from the row at z 6, so the step drops the bush kept from the case
      // before. Without it the radar could still hold bush 7.
      me->SetCharacterPosition({9, 0, -9}, std::nullopt, FacingDirection::ForwardRight);
      radar->Step();
    }
    // Hiding comes after standing by the bush and turns the radar off, yet the table expects index
    // 7 for skill0001: a hidden caster's own bush is the target.
    if (c.hidden) me->ExecuteHideServerMsg(7);
    // Drops anything sent while setting up, so the count below covers the skill alone.
    Take();
    me->RequestUseSkill(c.skill).Forget();
    const std::vector<MtfSent> out = Take();
    if (!c.sentIndex) {
      EXPECT_TRUE(out.empty());
    } else {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].code, 642);
      const auto use = lv::json::Parse<MTFPlayerUseSkillMessage>(out[0].payload);
      EXPECT_EQ(use.skillId, c.skill);
      EXPECT_EQ(use.targetIndex, *c.sentIndex);
    }
    // One character serves all the cases, so a hidden one has to come out before the next row
    // starts.
    if (c.hidden) me->ExecuteUnhideServerMsg();
  }
}

// Each skill's mark on every client, and where it shows: the caster's, another hider's, a
// seeker's client, and with the spirit mode on.
TEST_F(MTFSceneTest, EachSkillsMarkIsSetEverywhereAndShownToThoseAllowed) {
  bushes->ActiveBush(9);
  Player<MTFLocalCharacterController>("me", {9, 0, 9});
  MTFOnlineCharacterController* hider = Player<MTFOnlineCharacterController>("hid", {2, 0, 0});
  Role("hid", eMTFPlayerRole::RoleHider);
  // This hider is the one that the scan, skill0004, has to find: it marks the bushes that hold
  // hiders.
  hider->ExecuteHideServerMsg(1);
  // The numeric value of the viewer appears in the trace of a failed case, so 0 to 3 follow the
  // order written here.
  enum class Viewer { Caster, OtherHider, Seeker, Spirit };
  struct Case {
    const char* skill;
    eMTFPlayerRole casterRole;
    Viewer viewer;
    bool shown;
  };
  // Compare the rows by viewer. Another hider sees none of these marks, a seeker sees the spray
  // but not the block, and spirit mode shows the block and the camera even where the role alone
  // would not.
  const Case cases[] = {
      {"skill0001", eMTFPlayerRole::RoleHider, Viewer::Caster, true},
      {"skill0001", eMTFPlayerRole::RoleHider, Viewer::OtherHider, false},
      {"skill0001", eMTFPlayerRole::RoleHider, Viewer::Seeker, false},
      {"skill0001", eMTFPlayerRole::RoleHider, Viewer::Spirit, true},
      {"skill0003", eMTFPlayerRole::RoleHider, Viewer::Caster, true},
      {"skill0003", eMTFPlayerRole::RoleHider, Viewer::OtherHider, false},
      {"skill0003", eMTFPlayerRole::RoleHider, Viewer::Seeker, true},
      {"skill0004", eMTFPlayerRole::RoleSeeker, Viewer::Caster, true},
      {"skill0004", eMTFPlayerRole::RoleSeeker, Viewer::OtherHider, false},
      {"skill0004", eMTFPlayerRole::RoleSeeker, Viewer::Seeker, true},
      {"skill0006", eMTFPlayerRole::RoleSeeker, Viewer::Caster, true},
      {"skill0006", eMTFPlayerRole::RoleSeeker, Viewer::OtherHider, false},
      {"skill0006", eMTFPlayerRole::RoleSeeker, Viewer::Seeker, true},
      {"skill0006", eMTFPlayerRole::RoleSeeker, Viewer::Spirit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skill) + " viewer " + std::to_string(static_cast<int>(c.viewer)));
    // Hiding and showing the set again clears the marks of the case before, camera included. The
    // hider is then put back into bush 1, and the sounds are emptied, so each row starts from the
    // same scene.
    bushes->HideAll();
    bushes->ActiveBush(9);
    hider->ExecuteHideServerMsg(1);
    sounds.clear();
    // Spirit falls into the last branch and gets the hider's role. It differs from OtherHider only
    // in the mode set below, so whatever else it sees comes from that mode.
    const eMTFPlayerRole viewerRole = c.viewer == Viewer::Caster        ? c.casterRole
                                      : c.viewer == Viewer::Seeker      ? eMTFPlayerRole::RoleSeeker
                                                                        : eMTFPlayerRole::RoleHider;
    infos.insert_or_assign("me", MtfInfo("me", viewerRole));
    skills->ActiveSpiritMode(c.viewer == Viewer::Spirit);
    // The caster "someone" has no character in the scene; the mark must be set from the message
    // alone.
    const std::string caster = c.viewer == Viewer::Caster ? "me" : "someone";
    const std::int32_t target = std::string(c.skill) == "skill0004" ? 0 : 1;
    skills->ExecuteServerPushMesshage(infos.at("me"), MTFPlayerUseSkillMessage{caster, c.skill, target});
    MTFBush* bush = bushes->GetBush(1);
    const std::string skill = c.skill;
    if (skill == "skill0001") {
      // The flag is expected in every case and only the picture depends on the viewer. Rules such
      // as a blocked bush work from the flag, so it must be right on clients that are shown
      // nothing.
      EXPECT_TRUE(bush->isBlocking);
      EXPECT_EQ(bush->BlockShown(), c.shown);
    } else if (skill == "skill0003") {
      EXPECT_TRUE(bush->isSplay);
      EXPECT_EQ(bush->SprayShown(), c.shown);
    } else if (skill == "skill0004") {
      EXPECT_TRUE(bush->isWarning) << "the hider's bush is marked";
      // The message carried target 0, and bush 0 stays unmarked. The scan goes by where the hiders
      // are and takes no notice of the index.
      EXPECT_FALSE(bushes->GetBush(0)->isWarning);
      EXPECT_EQ(bush->WarningShown(), c.shown);
      // The sound goes with the picture: a client that may not see the warning must not hear the
      // scan either, as that would give it away.
      EXPECT_EQ(sounds == std::vector<std::string>{"ububu_scan"}, c.shown);
    } else {
      EXPECT_TRUE(bush->isHasCCB);
      EXPECT_EQ(bush->CameraShown(), c.shown);
    }
  }
  skills->ActiveSpiritMode(false);
}

TEST_F(MTFSceneTest, AnOnlineSeekersAttackPlaysFromItsNameOrNumberAndOthersAreLogged) {
  MTFOnlineCharacterController* ben = Player<MTFOnlineCharacterController>("ben", {2, 0, 0});
  // Value1 holds the command as text, and both the enum's number and its name are accepted. Each
  // of the two messages plays one attack, which makes 2.
  for (const char* value : {"0", "PlayAttackAnimation"}) {
    PartyGameMessage message = CreatePartyGameMessage(PartyGameOpCodeState::Game, 0, std::nullopt);
    message[OperationHashKey::Value1] = MatchValue::Of(std::string(value));
    ben->ExecuteGameCommand(message, std::nullopt);
  }
  EXPECT_EQ(ben->attackAnimations, 2);
  lv::test::LogCapture logs;
  PartyGameMessage bad = CreatePartyGameMessage(PartyGameOpCodeState::Game, 0, std::nullopt);
  bad[OperationHashKey::Value1] = MatchValue::Of(std::string("Dance"));
  ben->ExecuteGameCommand(bad, std::nullopt);
  // An unknown name is logged and dropped, and the count stays at 2 instead of falling back to the
  // attack.
  EXPECT_EQ(ben->attackAnimations, 2);
  EXPECT_TRUE(logs.Contains("Can't parse enum <Dance> to kkr game commnad op code"));
  // The world's report of the attack keeps the attacker swinging; an unknown attacker is skipped.
  MTFOnlineCharacterController* cal = Player<MTFOnlineCharacterController>("cal", {4, 0, 0});
  // The state is set first so that the idle clip is surely playing; otherwise the change to
  // "mining" would prove little.
  cal->state.ChangeByType(eMTFCharacterStateType::Normal);
  EXPECT_EQ(Playing(cal->GetCharacter()), "idle_front");
  characters.PlayAttackAnimation("cal");
  EXPECT_EQ(Playing(cal->GetCharacter()), "mining");
  characters.PlayAttackAnimation("nobody");
  // Without a seeker vision object the vision calls do nothing.
  ben->seekerVision = nullptr;
  ben->ShowSeekerVision();
  ben->HideSeekerVision();
}

TEST_F(MTFSceneTest, TheLobbyWarpLandsInsideTheAreaAndTheManagerFindsControllersById) {
  // The size is the full width and depth around the centre: 10 gives x from -5 to 5, and 6 gives z
  // from -3 to 3.
  characters.areaSize = Vector3(10, 0, 6);
  characters.centerLobby = Vector3(0, 0, 0);
  // A fixed seed repeats the same 500 points on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 500; ++i) {
    const Vector3 at = characters.RandomLobbyPoint(random);
    ASSERT_GE(at.x, -5.0f);
    ASSERT_LE(at.x, 5.0f);
    ASSERT_GE(at.z, -3.0f);
    ASSERT_LE(at.z, 3.0f);
  }
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>("me");
  // The local controller is kept apart from the online ones, so a lookup has to try both; an id
  // known to neither gives null rather than an error.
  EXPECT_EQ(characters.GetCharController("me"), me) << "the local controller without any online one";
  EXPECT_EQ(characters.GetCharController(""), nullptr);
  EXPECT_EQ(characters.GetCharController("nobody"), nullptr);
  EXPECT_EQ(characters.GetCharacterName("nobody"), "");
}

// The local character's animation at a round's end.
// What the player sees: the town's camera brain takes the game's follow rig over the town's own,
// looks at the followed character from the game's view, and the scene renderer draws the shown
// set's bushes (a broken one as its stumps, a mark above its bush); the hidden set draws nothing.
TEST_F(MTFSceneTest, TheBushesShowThroughTheGamesFollowCameraIntactBrokenAndMarked) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 180;
  lv::engine::Screen::SetResolution(kWidth, kHeight);
  // The town's camera and rig, as the game finds them.
  lv::engine::GameObject* town = lv::engine::GameObject::Create("MainCamera");
  auto* camera = town->AddComponent<lv::engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(lv::engine::Color(0, 0, 0));
  town->AddComponent<lv::engine::CameraBrain>();
  lv::engine::GameObject* townRig = lv::engine::GameObject::Create("TownRig");
  // Far from the field on purpose: if the brain stayed with the town's rig, the bushes would be
  // out of the picture and the colour checks would fail.
  townRig->transform()->SetPosition(Vector3(500, 500, 500));
  townRig->AddComponent<lv::engine::VirtualCamera>();
  // The game's rigs, following a player amid the bushes.
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("GameCamera");
  auto* control = holder->AddComponent<PartyGameCameraControl>();
  PartyGame::RuDiruDivove::mtf_view::BuildCameraRigs(*control, holder->transform());
  MTFLocalCharacterController* me = Player<MTFLocalCharacterController>(PlayerData::UserId, Vector3(0, 0, 0));
  // The rigs follow nothing until they get a target. It has to be set before the ticks below, in
  // which the brain picks its rig and moves the camera.
  control->SetFollowTarget(dynamic_cast<PlayerCharacter*>(me->GetCharacter()));
  bushes->ActiveBush(16);
  Ticks(2);
  auto* brain = town->GetComponent<lv::engine::CameraBrain>();
  ASSERT_EQ(brain->activeVirtualCamera(), control->virtualCamera.Get()) << "the game's rig is the live shot";
  EXPECT_FALSE(control->offsetCamera->gameObject()->activeSelf()) << "the offset rig waits for the control";
  EXPECT_FLOAT_EQ(camera->orthographicSize(), PartyGame::RuDiruDivove::mtf_view::kDefaultLensSize);
  const Vector3 look = camera->transform()->forward();
  EXPECT_LT(look.y, -0.5f) << "the camera looks down at the field";

  std::vector<std::uint32_t> pixels;
  lv::engine::render::SceneRenderer view;
  ASSERT_TRUE(view.UseGpu(lv::test::TestGpu())) << "no GPU context without a display";
  const auto draw = [&] {
    // Cleared before each draw, so nothing from the last picture can pass for a new one. A row is
    // 320 pixels of 4 bytes, which is the stride handed over.
    pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    view.DrawScreen(reinterpret_cast<std::uint8_t*>(pixels.data()), kWidth * 4, kWidth, kHeight);
  };
  // The colour where the world point shows: red, green and blue bytes.
  const auto at = [&](Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(s.x), 0, kWidth - 1);
    // Screen y counts up from the bottom and the pixel rows down from the top, so screen y 0 is
    // row 179. The clamps keep a point outside the view from reading past the buffer.
    const int y = std::clamp(kHeight - 1 - static_cast<int>(s.y), 0, kHeight - 1);
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest 8: 0x102030 gives 16, 32
    // and 48.
    return std::vector<int>{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  };
  // The tests compare channels with a margin instead of exact colours, so shading may vary. The
  // black background is neither leafy nor woody, as 0 is not above 0 + 30 or 0 + 20.
  const auto leafy = [](const std::vector<int>& c) { return c[1] > c[0] + 30 && c[1] > c[2] + 30; };
  const auto woody = [](const std::vector<int>& c) { return c[0] > c[2] + 20 && c[0] >= c[1]; };
  MTFBush* near = bushes->GetBush(5);  // at (-2, -2)
  ASSERT_NE(near, nullptr);
  const Vector3 top = near->transform()->position() + Vector3(0, 0.85f, 0);
  draw();
  // At least 16 rather than exactly 16, because the player and other objects may be drawn as well.
  EXPECT_GE(view.stats().renderersDrawn, 16) << "the shown set's bushes are drawn";
  EXPECT_TRUE(leafy(at(top))) << "an intact bush shows its leaves";

  // Broken: the leaves go and the stumps show on the ground.
  bushes->BraakBush(5);
  draw();
  EXPECT_FALSE(leafy(at(top))) << "a broken bush has no leaves";
  EXPECT_TRUE(woody(at(near->transform()->position() + Vector3(0.5f, 0.01f, 0.2f)))) << "its stumps show";

  // A mark's object shows above its bush only when it is shown, not when set for the buffer.
  MTFBush* other = bushes->GetBush(6);  // at (2, -2)
  const Vector3 markAt = other->transform()->position() + Vector3(0, 1.35f, 0.35f);
  // Set for the buffer only, so the picture taken now is the reference without a mark. The same
  // point is read again after the mark is shown, which leaves the mark as the only change.
  other->ShowWarning(true);
  draw();
  const std::vector<int> unmarked = at(markAt);
  other->ShowWarning(false);
  draw();
  const std::vector<int> marked = at(markAt);
  EXPECT_NE(unmarked, marked);
  EXPECT_GT(marked[0], 200) << "the warning is yellow";
  EXPECT_GT(marked[1], 150);

  // The set of nine is hidden: what it would show is not drawn.
  const int shown = view.stats().renderersDrawn;
  bushes->HideAll();
  draw();
  // All sixteen bushes go but the rest of the scene stays, so the test asks for a drop of more
  // than ten and not for an empty picture.
  EXPECT_LT(view.stats().renderersDrawn, shown - 10);
  // The resolution is shared by the whole process; without the reset the tests that run later
  // would start with 320 by 180.
  lv::engine::Screen::ResetForTests();
}

TEST(MTFRoundEndTest, TheSeekerIsHappyOnlyWhenSomeoneDiedInTheRound) {
  using A = AvatarAnimationType;
  struct Case {
    eMTFPlayerRole role;
    bool alive;
    // Maps a player to whether they went out this round. An empty map means nobody did, and the
    // seeker is sad.
    std::map<std::string, bool> out;
    std::optional<A> animation;
  };
  // A living hider is happy even though someone went out. A dead hider and a player without a role
  // get no animation at all, which is why the result is an optional.
  const Case cases[] = {
      {eMTFPlayerRole::RoleSeeker, true, {{"a", false}, {"b", true}}, A::Happy},
      {eMTFPlayerRole::RoleSeeker, true, {{"a", false}, {"b", false}}, A::Sad},
      {eMTFPlayerRole::RoleSeeker, true, {}, A::Sad},
      {eMTFPlayerRole::RoleHider, true, {{"a", true}}, A::Happy},
      {eMTFPlayerRole::RoleHider, false, {{"a", true}}, std::nullopt},
      {eMTFPlayerRole::RoleUnassign, true, {{"a", true}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartyGame::RuDiruDivove::MTFRoundEndAnimation(c.role, c.alive, c.out), c.animation);
  }
}

}  // namespace
}  // namespace Lumaville::test
