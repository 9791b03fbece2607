// The objects a minigame spot shows for each player: the reward popup's drop (1.5 s, then reset,
// then the close action), the pools named after the templates that the spots share, the online
// players' pairs (one per player, gone with the player), a popup taken again while an earlier
// show of it still runs, and the fishing spots' rods through a round, the own and another player's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/gathering_spot.hpp"
#include "net/realtime/match_message.hpp"
#include "room/furniture/furniture_animation.hpp"
#include "support/engine_fixture.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"

namespace Lumaville {
namespace {

// A pool goes by the last part of its template's path, so this one is counted below as
// "FishingPopup" and the rod's as "SpotFishingAnimation".
constexpr const char* kFishingPopupTemplate = "Prefabs/Minigame/Fishing/FishingPopup";
constexpr const char* kRodAnimation = "Prefabs/Minigame/Fishing/SpotFishingAnimation";

// gtest builds a new fixture object for each test, so the templates are registered before each
// body runs and the clock in elapsed starts again from zero.
class SpotRewards : public lv::test::EngineFixture {
 protected:
  SpotRewards() { PublicMinigameRewardPopup::RegisterTemplates(); }

  lv::engine::Transform* Place(const char* name, lv::engine::Vector3 at) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(name);
    object->transform()->SetPosition(at);
    return object->transform();
  }
  // Counts only the objects lying returned in the pool, not those in use. After everything has
  // been given back, a count of 1 therefore also proves that no second object was ever made.
  static int Idle(const std::string& pool) { return Pooling::Instance()->IdleCount(pool); }

  // What the popup looked like when a close action ran, and when.
  struct Closed {
    // Below zero means that the close action has not run. The defaults of vfx and order are
    // likewise values a reset popup never shows, so a check on them cannot pass just because
    // nothing was recorded. The two strings start empty, as after a reset, and prove nothing
    // alone.
    double at = -1;
    std::string animation;
    std::string reward;
    bool vfx = true;
    int order = -1;
  };
  // The action writes through a reference, so the Closed must outlive the show it is passed to.
  // The popup is held by a Ref that is tested on each read, so a popup destroyed in the meantime
  // is recorded as "gone" instead of being dereferenced.
  std::function<void()> Recorder(PublicMinigameRewardPopup* popup, Closed& closed) {
    lv::engine::Ref<PublicMinigameRewardPopup> shown(popup);
    return [this, shown, &closed] {
      closed.at = elapsed;
      closed.animation = shown ? shown->CurrentAnimation() : "gone";
      closed.reward = shown ? shown->ShownRewardId() : "gone";
      closed.vfx = shown && shown->IsVfxShown();
      closed.order = shown ? shown->SortOrder() : -1;
    };
  }
  // Runs whole frames of 1/60 s. The 1e-9 keeps rounding in the summed t from adding a frame: for
  // 1.0 / 60 the loop runs once, for 0.5 it runs 30 times. elapsed moves on after the Tick, so an
  // action running inside a frame reads the time at which that frame began, which the 0.05
  // tolerances in the tests absorb.
  void TickFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
      Tick();
      elapsed += 1.0 / 60;
    }
  }
  // Ticks until the show is over; false when it never is.
  bool Finish(const lv::engine::Task<void>& show) {
    // Gives up after 600 frames, ten seconds of game time, so a show that hangs fails the test and
    // does not block it. Stepping through TickFor keeps elapsed right; a show already over costs
    // no frame.
    for (int i = 0; i < 60 * 10 && !show.IsCompleted(); ++i) TickFor(1.0 / 60);
    return show.IsCompleted();
  }
  // Game time since the test began, counted by TickFor alone. A bare Tick() does not move it, so
  // tests that measure times must step with TickFor or Finish.
  double elapsed = 0;
};

TEST_F(SpotRewards, TheDropShowsForItsTimeAndTheCloseActionFindsThePopupReset) {
  SpotAnimationAndReward objects;
  objects.SetRewardPrefab("");
  ASSERT_NE(objects.RewardPopupPrefab.Get(), nullptr) << "an empty path takes the default popup";
  EXPECT_EQ(objects.RewardPopupPrefab->gameObject()->name(), "MinigameRewardPopup");
  lv::engine::Transform* spot = Place("Vein", {3, 0, 5});
  objects.SetRewardAndAnimation(spot);
  PublicMinigameRewardPopup* popup = objects.RewardPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(objects.MinigameAnimation(), nullptr) << "no animation template, no animation";
  // The popup takes the spot's world position but stays without a parent, so moving or destroying
  // the spot does not carry it along.
  EXPECT_EQ(popup->transform()->position(), (lv::engine::Vector3{3, 0, 5}));
  EXPECT_EQ(popup->transform()->parent(), nullptr);
  EXPECT_TRUE(popup->CurrentAnimation().empty()) << "taken idle";

  Closed closed;
  lv::engine::Task<void> show = popup->ShowRewardAsync("mat00003__", "Mining", Recorder(popup, closed));
  // No frame has passed yet: the animation, the reward id and the effect must be set by the call
  // itself, before the task first waits.
  EXPECT_EQ(popup->CurrentAnimation(), PublicMinigameRewardPopup::DropRewardAnimationName);
  EXPECT_EQ(popup->ShownRewardId(), "mat00003__");
  EXPECT_TRUE(popup->IsVfxShown());
  // 84 frames, 0.1 s short of the drop's end. elapsed runs on from here, so the 1.5 checked after
  // Finish is measured from the start of the show.
  TickFor(1.4);
  EXPECT_LT(closed.at, 0) << "the drop lasts 1500 ms";
  ASSERT_TRUE(Finish(show));
  EXPECT_NEAR(closed.at, 1.5, 0.05);
  EXPECT_EQ(closed.animation, "") << "the close action runs after the reset";
  EXPECT_EQ(closed.reward, "");
  // The recorder starts with true here and -1 for the order, so these two checks hold only if the
  // action ran and saw a popup already reset.
  EXPECT_FALSE(closed.vfx);
  EXPECT_EQ(closed.order, PublicMinigameRewardPopup::DefaultSortOrder);

  // A missing template gives no popup and no animation.
  SpotAnimationAndReward bare;
  bare.SetRewardPrefab("Prefabs/Minigame/NoSuchPopup");
  bare.SetAnimationPrefab("Prefabs/Minigame/NoSuchAnimation");
  bare.SetRewardAndAnimation(spot);
  EXPECT_EQ(bare.RewardPopup(), nullptr);
  EXPECT_EQ(bare.MinigameAnimation(), nullptr);
}

TEST_F(SpotRewards, SpotsOfOneTemplateShareItsPoolAndAReusedPopupShowsAtOrderZero) {
  SpotAnimationAndReward pier;
  SpotAnimationAndReward jetty;
  // Loops over pointers because the setters have to reach pier and jetty themselves; a list of the
  // objects would hold copies.
  for (SpotAnimationAndReward* objects : {&pier, &jetty}) {
    objects->SetRewardPrefab(kFishingPopupTemplate);
    objects->SetAnimationPrefab(kRodAnimation);
  }
  lv::engine::Transform* pierSpot = Place("Pier", {0, 0, 0});
  lv::engine::Transform* jettySpot = Place("Jetty", {10, 0, 0});
  pier.SetRewardAndAnimation(pierSpot);
  PublicMinigameRewardPopup* popup = pier.RewardPopup();
  FurnitureAnimation* rod = pier.MinigameAnimation();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(rod, nullptr);
  EXPECT_EQ(rod->transform()->parent(), pierSpot);
  EXPECT_EQ(rod->animationList.size(), 4u) << "rest, cast, playing, ending";
  // Leaves the rod looping so that the empty animation expected after its reuse shows a real
  // reset, not a rod that never played.
  rod->PlayAnimationState(2, true);
  // A second completion keeps the pair it has.
  pier.SetRewardAndAnimation(pierSpot);
  EXPECT_EQ(pier.RewardPopup(), popup);
  EXPECT_EQ(pier.MinigameAnimation(), rod);

  popup->SetSortOrder(1);  // as a selfie reward raises it
  // The spot drops its hold on both objects and each goes idle in its pool. The counts of 1 also
  // show that the repeated call above took no extra pair.
  pier.ReturnLocalMinigameObject();
  EXPECT_EQ(pier.RewardPopup(), nullptr);
  EXPECT_EQ(pier.MinigameAnimation(), nullptr);
  EXPECT_EQ(Idle("FishingPopup"), 1);
  EXPECT_EQ(Idle("SpotFishingAnimation"), 1);

  jetty.SetRewardAndAnimation(jettySpot);
  EXPECT_EQ(jetty.RewardPopup(), popup) << "the other spot of the template reuses the returned popup";
  EXPECT_EQ(jetty.MinigameAnimation(), rod);
  EXPECT_EQ(Idle("FishingPopup"), 0);
  EXPECT_EQ(popup->SortOrder(), PublicMinigameRewardPopup::DefaultSortOrder);
  // The two objects are placed differently: the popup is moved to the new spot in world space,
  // while the rod becomes the spot's child at local zero and so follows it.
  EXPECT_EQ(popup->transform()->position(), (lv::engine::Vector3{10, 0, 0}));
  EXPECT_EQ(rod->transform()->parent(), jettySpot);
  EXPECT_EQ(rod->transform()->localPosition(), (lv::engine::Vector3{0, 0, 0}));
  EXPECT_EQ(rod->CurrentAnimation(), "") << "taken at its setup pose, nothing playing";

  // The preload makes the pool once.
  SpotAnimationAndReward selfie;
  selfie.SetRewardPrefab("");
  // Nothing has used the default popup's pool in this test, so the first call has to create the
  // pool and leave one idle popup in it. The second call finds the pool and must not add another.
  selfie.SetPoolReward();
  EXPECT_EQ(Idle("MinigameRewardPopup"), 1);
  selfie.SetPoolReward();
  EXPECT_EQ(Idle("MinigameRewardPopup"), 1);
}

TEST_F(SpotRewards, AnOnlinePlayerHasOnePairFromHisFirstMessageUntilHeIsRemoved) {
  SpotAnimationAndReward objects;
  objects.SetRewardPrefab(kFishingPopupTemplate);
  objects.SetAnimationPrefab(kRodAnimation);
  lv::engine::Transform* spot = Place("Pier", {2, 0, 2});
  // Both calls come before the next pass, when no pair exists yet to be found. The queued work
  // must still end in one pair; the idle counts at the end of the test would be 2 if each call had
  // made its own.
  objects.SetRewardAndAnimationForOnlineUser("bob", spot);
  objects.SetRewardAndAnimationForOnlineUser("bob", spot);
  EXPECT_FALSE(objects.HasObjectsOf("bob")) << "made on the main thread's next pass";
  Tick();
  MinigameObject pair;
  ASSERT_TRUE(objects.TryGetMinigameObjectByUserId("bob", pair));
  ASSERT_TRUE(pair.RewardPopup);
  ASSERT_TRUE(pair.MinigameAnimation);
  EXPECT_EQ(objects.OnlinePlayers().size(), 1u);
  EXPECT_EQ(objects.RewardPopup(), nullptr) << "the local pair is apart";

  // An empty id and an unknown one must both be harmless. The tick before the check lets work left
  // for the next pass run, so a wrong removal could not slip by unseen.
  for (const char* nobody : {"", "carol"}) objects.RemoveMinigameObjectByUserId(nobody);
  Tick();
  EXPECT_TRUE(objects.HasObjectsOf("bob"));
  objects.RemoveMinigameObjectByUserId("bob");
  Tick();
  EXPECT_FALSE(objects.HasObjectsOf("bob"));
  EXPECT_EQ(objects.GetMinigameObjectByUserId("bob"), nullptr);
  EXPECT_EQ(Idle("FishingPopup"), 1) << "one popup was made, and it is back";
  EXPECT_EQ(Idle("SpotFishingAnimation"), 1);
}

TEST_F(SpotRewards, APopupTakenAgainDuringAnEarlierShowKeepsItsNewShow) {
  SpotAnimationAndReward first;
  SpotAnimationAndReward second;
  first.SetRewardPrefab(kFishingPopupTemplate);
  second.SetRewardPrefab(kFishingPopupTemplate);
  // The pool is empty, so this makes its only popup. That is why the second spot is bound to
  // receive the same object once the first has returned it.
  first.SetRewardAndAnimation(Place("Pier", {0, 0, 0}));
  PublicMinigameRewardPopup* popup = first.RewardPopup();
  ASSERT_NE(popup, nullptr);
  Closed firstClosed;
  lv::engine::Task<void> firstShow = popup->ShowRewardAsync("mat00003__", "Fishing", Recorder(popup, firstClosed));
  TickFor(0.5);
  // Returning the popup does not cancel the task of its show. That task keeps waiting for its 1.5
  // s while the popup is already free to be taken.
  first.ReturnLocalMinigameObject();  // the player left during the drop
  second.SetRewardAndAnimation(Place("Jetty", {5, 0, 0}));
  ASSERT_EQ(second.RewardPopup(), popup);
  Closed secondClosed;
  // Starts at 0.5 s on the test's clock, so it is due to end at 0.5 + 1.5 = 2.0, half a second
  // after the first show.
  lv::engine::Task<void> secondShow = popup->ShowRewardAsync("mat00002__", "Fishing", Recorder(popup, secondClosed));
  // Stops as soon as the first show is over, near 1.5 s, while the second still has about 0.5 s of
  // its drop left. A reset by the first show would leave the animation and the reward id empty at
  // this point.
  ASSERT_TRUE(Finish(firstShow));
  EXPECT_GE(firstClosed.at, 1.5 - 0.05) << "the earlier show's action still runs";
  EXPECT_EQ(popup->CurrentAnimation(), PublicMinigameRewardPopup::DropRewardAnimationName) << "not reset by the earlier show";
  EXPECT_EQ(popup->ShownRewardId(), "mat00002__");
  ASSERT_TRUE(Finish(secondShow));
  EXPECT_NEAR(secondClosed.at, 2.0, 0.05);
  EXPECT_EQ(secondClosed.animation, "");
}

TEST_F(SpotRewards, AnotherPlayersRewardDropsFromHisPopupAndAGoneSpotGivesItsPopupsBack) {
  auto* spot = lv::engine::GameObject::Create("Pier")->AddComponent<GatheringSpot>();
  spot->node = Node::Fishing;
  spot->spotAnimationAndReward.SetRewardPrefab(kFishingPopupTemplate);
  spot->GenerateAndSetupForOnlinePlayer("bob", GatheringState::Waiting, nullptr);
  Tick();
  // A copy holding its own references to the objects. It stays usable after the spot and its table
  // of players are gone, which the end of this test depends on.
  MinigameObject bob;
  ASSERT_TRUE(spot->spotAnimationAndReward.TryGetMinigameObjectByUserId("bob", bob));
  ASSERT_TRUE(bob.RewardPopup);
  lv::engine::Task<void> shown = spot->ShowRewardPopupForOnlinePlayer("bob", "mat00003__");
  TickFor(0.1);
  EXPECT_EQ(bob.RewardPopup->ShownRewardId(), "mat00003__");
  EXPECT_EQ(bob.RewardPopup->CurrentAnimation(), PublicMinigameRewardPopup::DropRewardAnimationName);
  ASSERT_TRUE(Finish(shown));
  EXPECT_EQ(bob.RewardPopup->CurrentAnimation(), "");
  // A player the spot holds nothing for shows nothing.
  lv::engine::Task<void> none = spot->ShowRewardPopupForOnlinePlayer("carol", "mat00002__");
  // The task has to complete even though there is no popup to play, or a caller awaiting it would
  // hang.
  ASSERT_TRUE(Finish(none));
  // Both calls are logged, carol's too, although nothing appeared for her: the log records rewards
  // asked for, not popups seen.
  EXPECT_EQ(spot->ShownRewards().size(), 2u);
  EXPECT_EQ(spot->LocalRewards().size(), 0u) << "another player's reward is not the own";

  // The popup has no parent here, so it does not go down with the spot's object. It has to come
  // back to the pool, or each spot removed would cost the pool a popup.
  lv::engine::Object::Destroy(spot->gameObject());
  Tick();
  ASSERT_TRUE(bob.RewardPopup) << "the popup in the world outlives the spot";
  EXPECT_EQ(Idle("FishingPopup"), 1);
}

// ---- the fishing spots' rods

class Angler : public Character {
 public:
  std::string CutsceneRefId() const override { return "angler"; }
};

// The states a character's control sends to the room: "2" or "1 facing 0".
class StateRecorder : public CharacterControl {
 public:
  // Takes the place of the real sending and keeps only the text of the message. The facing is
  // added just when Value1 is present, so "2" proves that it was left out, as "2 facing 1" proves
  // that it was sent.
  void MinigameSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) override {
    static_cast<void>(code);
    static_cast<void>(targetUserId);
    std::string told = data[OperationHashKey::State].Json();
    if (const auto facing = data.find(OperationHashKey::Value1); facing != data.end()) told += " facing " + facing->second.Json();
    sent.push_back(told);
  }
  std::vector<std::string> sent;
};

class FishingRods : public SpotRewards {
 protected:
  // A template so that the plain fishing spot and the festival's get the same setup. The prefabs
  // are only named here; no object is taken until a test asks for the pair.
  template <class SpotT>
  SpotT* Pier(lv::engine::Vector3 at) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create("Pier");
    object->transform()->SetPosition(at);
    auto* spot = object->AddComponent<SpotT>();
    spot->spotAnimationAndReward.SetRewardPrefab(kFishingPopupTemplate);
    spot->spotAnimationAndReward.SetAnimationPrefab(kRodAnimation);
    return spot;
  }
  // recorder points to the newest player's control after each call. A test with two players has to
  // keep the first one's pointer before it makes the second.
  Angler* Player(const char* name, lv::engine::Vector3 at) {
    lv::engine::GameObject* body = lv::engine::GameObject::Create(name);
    body->transform()->SetPosition(at);
    auto* character = body->AddComponent<Angler>();
    recorder = body->AddComponent<StateRecorder>();
    character->characterControl = lv::engine::Ref<CharacterControl>(recorder);
    return character;
  }
  // The local player's pair made and placed as the opening panel does.
  void Open(FishingSpot* spot, Angler* player) {
    // The player is set first and the pair taken next, since placing needs both the rod and the
    // player. A failed ASSERT leaves only this helper, not the test that called it.
    spot->CurrentExecuteChatacter = player;
    spot->spotAnimationAndReward.SetRewardAndAnimation(spot->transform());
    ASSERT_NE(spot->MinigameAnimation(), nullptr);
    spot->SetAnimationPos(spot->MinigameAnimation()->transform(), spot->spotAnimationAndReward.RewardPopup(), player);
  }
  // Puts a rod's state into one string for the tables below. An inactive rod is "hidden" whatever
  // it plays; an active one is "still" with no animation, otherwise its name and loop mode, such
  // as "cast looped" or "idle once".
  static std::string Shown(const FurnitureAnimation* rod) {
    if (!rod->gameObject()->activeSelf()) return "hidden";
    return rod->CurrentAnimation().empty() ? "still" : rod->CurrentAnimation() + (rod->IsLooping() ? " looped" : " once");
  }
  // Compares the local rotation, so the parent's turn plays no part, and allows a small angle
  // because computed rotations rarely match exactly.
  static bool Turned(const lv::engine::Transform* rod, lv::engine::Quaternion to) {
    return lv::engine::Quaternion::Angle(rod->localRotation(), to) < 0.5f;
  }
  StateRecorder* recorder = nullptr;
};

// Each state of the own round turns and plays the rod and tells the room (the reward's own
// message comes from the panel); another player's message does the same to his rod, which stands
// beside his character with his popup under it. The float festival's rod shows only once play
// starts and stands at its offset.
TEST_F(FishingRods, TheRodFollowsEachStateOfTheRoundForThePlayerAndForTheOthers) {
  // One row is one state change and what must hold right after it. An empty told means that this
  // step sent nothing at all.
  struct Step {
    GatheringState state;
    const char* rod;
    bool fishing;  // turned as while fishing, else at rest
    const char* told;
  };
  struct Kind {
    const char* name;
    bool festival;
    std::vector<Step> own;
    std::vector<Step> other;
  };
  // Where the kinds differ: the plain spot casts while waiting and sends its facing only then,
  // while the festival hides its rod while waiting and sends the facing with both Waiting and
  // Playing. Facing 0 belongs to ForwardRight and 1 to ForwardLeft, as set on each spot below.
  const Kind kinds[] = {
      {"Fishing",
       false,
       {{GatheringState::Waiting, "cast looped", true, "1 facing 0"},
        {GatheringState::Playing, "playing looped", true, "2"},
        {GatheringState::Ending, "ending looped", true, "3"},
        {GatheringState::Reward, "idle once", false, ""},
        {GatheringState::Idle, "idle once", false, ""}},
       {{GatheringState::Waiting, "cast looped", true, ""},
        {GatheringState::Playing, "playing looped", true, ""},
        {GatheringState::Ending, "ending looped", true, ""},
        {GatheringState::Reward, "idle once", false, ""}}},
      {"FloatFestival",
       true,
       {{GatheringState::Waiting, "hidden", false, "1 facing 1"},
        {GatheringState::Playing, "playing looped", true, "2 facing 1"},
        {GatheringState::Ending, "ending looped", true, "3"},
        {GatheringState::Reward, "idle once", false, ""}},
       {{GatheringState::Waiting, "hidden", false, ""},
        {GatheringState::Playing, "playing looped", true, ""},
        {GatheringState::Ending, "ending looped", true, ""},
        {GatheringState::Reward, "idle once", false, ""}}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Both kinds are driven through a FishingSpot pointer, so the festival's differences must come
    // from its own overrides and data.
    FishingSpot* spot = kind.festival ? Pier<LoykratongSpot>({0, 0, 0}) : Pier<FishingSpot>({0, 0, 0});
    spot->LookDirection = kind.festival ? FacingDirection::ForwardLeft : FacingDirection::ForwardRight;
    // Stands well away from the spot at the origin, so a rod left at the spot cannot pass for one
    // placed beside the player.
    Angler* albina = Player("Albina", {10, 0, 20});
    StateRecorder* own = recorder;
    Open(spot, albina);
    FurnitureAnimation* rod = spot->MinigameAnimation();
    // The plain rod stands 4.5 along x from the player: 10 + 4.5 = 14.5, and for the other player
    // further down -6 + 4.5 = -1.5. The festival adds its own offset instead.
    const lv::engine::Vector3 beside = kind.festival ? lv::engine::Vector3{10, 0, 20} + LoykratongSpot::animatorPoisition
                                                     : lv::engine::Vector3{14.5f, 0, 20};
    EXPECT_LT(lv::engine::Vector3::Distance(rod->transform()->position(), beside), 1e-3f);
    EXPECT_TRUE(Turned(rod->transform(), spot->defaultRotate)) << "placed at rest";
    ASSERT_NE(spot->spotAnimationAndReward.RewardPopup(), nullptr);
    EXPECT_EQ(spot->spotAnimationAndReward.RewardPopup()->transform()->parent(), rod->transform()) << "the popup rides the rod";
    for (const Step& step : kind.own) {
      SCOPED_TRACE(static_cast<int>(step.state));
      // The count taken before the change tells silence from an old message. At Reward the last
      // entry is still the "3" sent for Ending; as the count has not grown, told becomes empty.
      const std::size_t before = own->sent.size();
      spot->OnGatheringStateChange(step.state);
      EXPECT_EQ(Shown(rod), step.rod);
      // The turn is checked only on a visible rod, so the false in the festival's Waiting rows is
      // never compared.
      if (rod->gameObject()->activeSelf()) {
        EXPECT_TRUE(Turned(rod->transform(), step.fishing ? spot->fishingAnimationRotate : spot->defaultRotate));
      }
      const std::string told = own->sent.size() > before ? own->sent.back() : "";
      EXPECT_EQ(told, step.told);
    }

    // Another player's messages: his objects are made on the next pass, then his rod is placed
    // and set to each state.
    Angler* bruno = Player("Bruno", {-6, 0, 3});
    for (const Step& step : kind.other) {
      SCOPED_TRACE(static_cast<int>(step.state));
      // The same call serves each message: the first has to make the pair, the later ones find it.
      // The lookup comes after the tick because nothing exists for bruno before the first pass.
      spot->GenerateAndSetupForOnlinePlayer("bruno", step.state, bruno);
      Tick();
      MinigameObject* his = spot->spotAnimationAndReward.GetMinigameObjectByUserId("bruno");
      ASSERT_NE(his, nullptr);
      ASSERT_TRUE(his->MinigameAnimation);
      EXPECT_NE(his->MinigameAnimation.Get(), rod) << "a rod of his own";
      EXPECT_EQ(Shown(his->MinigameAnimation.Get()), step.rod);
      if (his->MinigameAnimation->gameObject()->activeSelf()) {
        EXPECT_TRUE(Turned(his->MinigameAnimation->transform(), step.fishing ? spot->fishingAnimationRotate : spot->defaultRotate));
      }
      const lv::engine::Vector3 hisPlace = kind.festival ? lv::engine::Vector3{-6, 0, 3} + LoykratongSpot::animatorPoisition
                                                          : lv::engine::Vector3{-1.5f, 0, 3};
      EXPECT_LT(lv::engine::Vector3::Distance(his->MinigameAnimation->transform()->position(), hisPlace), 1e-3f);
      EXPECT_EQ(his->RewardPopup->transform()->parent(), his->MinigameAnimation->transform());
    }
    EXPECT_EQ(spot->spotAnimationAndReward.OnlinePlayers().size(), 1u) << "one pair for all his messages";
    // One entry for each message, four for either kind. A state applied twice or skipped would
    // change the count even if the rod ended up right.
    ASSERT_EQ(spot->OnlineRodLog().size(), kind.other.size()) << "his rod after each message";
    EXPECT_EQ(spot->OnlineRodLog().back(), (std::pair<std::string, std::string>{"bruno", "idle"}));
    // Both rods come from one template and one spot, so this catches a message for bruno being
    // applied to the local player's rod.
    EXPECT_EQ(Shown(rod), kind.own.back().rod) << "his messages leave the own rod alone";
    // Clears this kind's spot away, with a tick for the destruction to take effect, before the
    // next kind builds its own from the same templates.
    lv::engine::Object::Destroy(spot->gameObject());
    Tick();
  }
}

// Without a rod the spot tells the room nothing and shows nothing; another player's message makes
// him a popup only.
TEST_F(FishingRods, ASpotWithoutARodIsSilent) {
  auto* spot = Pier<FishingSpot>({0, 0, 0});
  // Replaces the rod template that Pier has set, and must come before the pair is taken. The popup
  // template stays, so only the rod is missing.
  spot->spotAnimationAndReward.SetAnimationPrefab("Prefabs/Minigame/NoSuchAnimation");
  Angler* albina = Player("Albina", {1, 0, 1});
  spot->CurrentExecuteChatacter = albina;
  spot->spotAnimationAndReward.SetRewardAndAnimation(spot->transform());
  EXPECT_EQ(spot->MinigameAnimation(), nullptr);
  // The same states in which a spot with a rod does send messages, so the empty list below is due
  // to the missing rod.
  for (GatheringState state : {GatheringState::Waiting, GatheringState::Playing, GatheringState::Ending, GatheringState::Reward}) {
    spot->OnGatheringStateChange(state);
  }
  // Has to stand before the next Player call, which points recorder at bruno's control and would
  // make the check pass for the wrong player.
  EXPECT_TRUE(recorder->sent.empty());
  spot->GenerateAndSetupForOnlinePlayer("bruno", GatheringState::Waiting, Player("Bruno", {2, 0, 2}));
  Tick();
  MinigameObject bruno;
  ASSERT_TRUE(spot->spotAnimationAndReward.TryGetMinigameObjectByUserId("bruno", bruno));
  EXPECT_FALSE(bruno.MinigameAnimation);
  EXPECT_TRUE(bruno.RewardPopup);
}

}  // namespace
}  // namespace Lumaville
