// Characters and their animation: the name plate, pop icon and progress, visibility, facing and
// mirroring, walk and idle, the action that waits for the end of a walk, the pose states that
// movement respects, face emotions, the skin in and out of the onsen, and the main character of
// each game mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "content/in_game_color_const.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/layer_mask.hpp"
#include "engine/physics/collider.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "minigame/gathering_spot.hpp"
#include "social/chat/bubble_chat.hpp"
#include "support/log_capture.hpp"
#include "town/town.hpp"
#include "world/match/match_player_manager.hpp"
#include "games/party/external_game_root.hpp"
#include "world/areas/area_data.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville::test {
namespace {

using InGameColor::InGameColorConst;

// Adds nothing to the fixture and only names the suite. GoogleTest builds a new fixture object for
// each test, but the static state some tests change (colours, game message, onsen mode, item data)
// outlives that object, so those tests put it back themselves.
class CharacterTest : public CharacterFixture {};

// An empty text asks for the colour of the role, and the role comes from the control type the
// character was made with: local gives Self, online gives Other.
TEST_F(CharacterTest, TheNameColourFollowsWhoseCharacterItIsAndRefusedTextsKeepTheColour) {
  InGameColor::InGameColorData colours;
  colours.nameColor.Self = lv::engine::Color(0, 1, 0);
  colours.nameColor.Other = lv::engine::Color(0, 0, 1);
  InGameColorConst::SetInGameColorData(colours);
  TestCharacter* me = Make<LocalCharacterControl>("me");
  TestCharacter* other = Make<OnlineCharacterControl>("bob");
  me->SetNameTextColor(std::string());
  other->SetNameTextColor(std::string());
  EXPECT_EQ(me->nameText->color(), colours.nameColor.Self);
  EXPECT_EQ(other->nameText->color(), colours.nameColor.Other);

  // Each pair of hex digits is one channel out of 255, so ff, 00, 00 becomes 1, 0, 0.
  other->SetNameTextColor("#ff0000");
  EXPECT_EQ(other->nameText->color(), lv::engine::Color(1, 0, 0));
  // The colour before this call is red, not the blue of the role, so the check tells keeping the
  // last colour apart from falling back to the role's colour.
  other->SetNameTextColor("abc");
  EXPECT_EQ(other->nameText->color(), lv::engine::Color(1, 0, 0)) << "a text of fewer than six characters changes nothing";
  // The colour table is static, so default data replaces the test colours before the next test
  // runs.
  InGameColorConst::SetInGameColorData({});
}

TEST_F(CharacterTest, ThePopIconShowsOnlyForANameAndTheProgressFollowsItsGroup) {
  TestCharacter* me = Make<LocalCharacterControl>("me");
  lv::engine::GameObject* icon = me->popImage->gameObject();
  me->SetPopImage("");
  EXPECT_FALSE(icon->activeSelf());
  // Hiding has to be repeatable: a second empty name must not toggle the icon back on.
  me->SetPopImage("");
  EXPECT_FALSE(icon->activeSelf());
  {
    // The capture lives only in this block, so the message it finds belongs to this one failed
    // load.
    lv::test::LogCapture log;
    me->SetPopImage("icon_pop_star");
    EXPECT_FALSE(icon->activeSelf()) << "an icon that cannot be loaded stays hidden";
    EXPECT_TRUE(log.Contains("icon_pop_star"));
  }

  me->SetActiveInteractProgress(true);
  me->SetInteractProgress(0.25f);
  me->SetInteractTitle("Fishing");
  EXPECT_TRUE(me->interactProgress->activeSelf());
  EXPECT_FLOAT_EQ(me->interactProgressImage->fillAmount(), 0.25f);
  EXPECT_EQ(me->interactTitleText->text(), "Fishing");
}

// The name tag, in canvas units: the pop icon a small gap before the name's first letter (the
// name's extent as it is drawn), both centred on the name's line, the pair centred over the head,
// for names of every length; with the icon hidden the name alone is centred there.
TEST_F(CharacterTest, ThePopIconStandsJustBeforeTheNameOnItsLineAndThePairIsCentredOverTheHead) {
  // Edges of a rectangle in canvas units, which lets the icon and the drawn name be compared
  // directly.
  struct Box {
    float left, right, bottom, top;
    float midX() const { return (left + right) / 2; }
    float midY() const { return (bottom + top) / 2; }
  };
  constexpr float kUnits = 100;  // canvas units in a world unit
  // Corners 0 and 2 are diagonal, bottom left and top right, so together they give all four edges
  // as long as the rectangle is not rotated.
  const auto placed = [&](const lv::engine::RectTransform* rect) {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
    return Box{corners[0].x * kUnits, corners[2].x * kUnits, corners[0].y * kUnits, corners[2].y * kUnits};
  };
  TestCharacter* me = Make<LocalCharacterControl>("me", {2, 0, 1});
  const float head = 2 * kUnits;
  lv::engine::GameObject* icon = me->popImage->gameObject();
  lv::engine::ui::Text* name = me->nameText.Get();
  // The rectangle of the text can be wider than its letters, so the drawn extent is rebuilt from
  // the preferred size around the middle of the cell. A cell centred on 200 with a preferred width
  // of 60 gives 170 to 230. This holds only while the text is centred in its cell.
  const auto drawnName = [&] {
    const Box cell = placed(name->rectTransform());
    const float width = name->preferredWidth();
    const float height = name->preferredHeight();
    return Box{cell.midX() - width / 2, cell.midX() + width / 2, cell.midY() - height / 2, cell.midY() + height / 2};
  };
  // The names run from a single letter to a long Thai one, whose combining marks make the number
  // of characters a poor measure of the width.
  for (const char* shown : {"W", "Walker16", "Bartholomew_Featherstonehaugh", "สมศักดิ์ศรีสุวรรณภูมิวัฒนาพงษ์ไพศาล"}) {
    SCOPED_TRACE(shown);
    me->CharacterName = shown;
    me->SetNameText();
    // The icon object is switched on directly rather than through SetPopImage, which would first
    // have to load a picture. The tick after it lets the layout settle before anything is
    // measured.
    icon->SetActive(true);
    Ticks(1);
    ASSERT_EQ(name->lineCount(), 1) << "a name reads on one line";
    const Box pop = placed(me->popImage->rectTransform());
    const Box text = drawnName();
    EXPECT_GT(pop.right - pop.left, 16);
    EXPECT_NEAR(pop.right - pop.left, pop.top - pop.bottom, 0.5) << "the icon keeps its square, whatever the name";
    // Positive when the icon ends before the first letter; a negative value would mean that the
    // two overlap.
    const float gap = text.left - pop.right;
    EXPECT_GE(gap, 2) << "the icon clear of the first letter";
    EXPECT_LE(gap, 12) << "and close to it";
    EXPECT_NEAR(pop.midY(), text.midY(), 1) << "on the name's line";
    // The pair is measured from the icon's left edge to the name's right edge. With an icon from
    // 170 to 190 and a name from 195 to 230 the middle is 200, which is the head of a character at
    // x = 2.
    EXPECT_NEAR((pop.left + text.right) / 2, head, 1) << "the pair over the head";

    // Without the icon the name has to move back by itself, so another tick runs before it is
    // measured again.
    icon->SetActive(false);
    Ticks(1);
    EXPECT_NEAR(drawnName().midX(), head, 1) << "a name without its icon";
  }
}

TEST_F(CharacterTest, VisibilityTurnsTheAvatarCanvasAndColliderTogetherWithoutRecordingIt) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob");
  // The field holds a more general type, so the cast is checked before its enabled flag is read.
  auto* collider = dynamic_cast<lv::engine::Collider*>(bob->capsuleCollider.Get());
  ASSERT_NE(collider, nullptr);
  bob->SetVisible(false);
  EXPECT_FALSE(bob->Animator()->gameObject()->activeSelf());
  EXPECT_FALSE(bob->playerCanvasObject->activeSelf());
  EXPECT_FALSE(collider->enabled());
  // IsVisible stays true although everything was just hidden, so after a bare SetVisible call it
  // does not tell what is on screen.
  EXPECT_TRUE(bob->IsVisible) << "the subclass records what it applied";
  bob->SetVisible(true);
  EXPECT_TRUE(bob->Animator()->gameObject()->activeSelf());
  EXPECT_TRUE(collider->enabled());
}

// Both back facings end at ForwardLeft, so BackwardRight loses its side, while a front facing
// keeps the side it had.
TEST_F(CharacterTest, ForcingTheFrontTurnsBackFacingsToForwardLeftAndKeepsFrontFacings) {
  struct Case {
    FacingDirection from;
    FacingDirection to;
  };
  const Case cases[] = {{FacingDirection::BackwardRight, FacingDirection::ForwardLeft},
                        {FacingDirection::BackwardLeft, FacingDirection::ForwardLeft},
                        {FacingDirection::ForwardRight, FacingDirection::ForwardRight},
                        {FacingDirection::ForwardLeft, FacingDirection::ForwardLeft}};
  TestCharacter* me = Make<LocalCharacterControl>("me");
  for (const Case& c : cases) {
    // Flip sets the starting facing anew for each case, so no case depends on the result of the
    // one before.
    me->Animator()->Flip(c.from);
    me->Animator()->ForceRotateToForward();
    EXPECT_EQ(me->Animator()->GetFacingDirection(), c.to) << static_cast<int>(c.from);
    // The animator and the movement control each report a facing, and the two must agree after a
    // turn.
    EXPECT_EQ(me->Control()->CurrentFaceDirection(), c.to) << "every turn reaches the movement";
  }
}

// The unmirrored view faces left, so an x scale of -1 stands for the right. The mirroring depends
// on the side alone and the idle on front or back alone, which the four combinations show.
TEST_F(CharacterTest, RightFacingViewsAreMirroredAndEachHalfPlaysItsOwnIdle) {
  struct Case {
    FacingDirection facing;
    float scaleX;
    const char* idle;
  };
  const Case cases[] = {{FacingDirection::ForwardRight, -1, "idle_front"},
                        {FacingDirection::ForwardLeft, 1, "idle_front"},
                        {FacingDirection::BackwardLeft, 1, "idle_back"},
                        {FacingDirection::BackwardRight, -1, "idle_back"}};
  TestCharacter* me = Make<LocalCharacterControl>("me");
  me->Control()->SetMoveAnimationData({});  // empty ids: the default idles of each half
  for (const Case& c : cases) {
    // The front walk is passed even for the back facings, so the idle that Stop picks must come
    // from the facing and not from the name of the last animation.
    me->Animator()->SetAnimationDirection("walk_front", c.facing);
    me->Animator()->Stop();
    EXPECT_EQ(Playing(me), c.idle) << static_cast<int>(c.facing);
    EXPECT_FLOAT_EQ(ScaleX(me), c.scaleX) << static_cast<int>(c.facing);
  }
}

TEST_F(CharacterTest, TheFacingTableGivesNothingForAValueOutsideTheFour) {
  using C = CharacterAnimationControl;
  EXPECT_EQ(C::GetCorrespondentAnimationWithFacingDir("f", "b", FacingDirection::ForwardLeft), std::make_pair(std::string("f"), true));
  EXPECT_EQ(C::GetCorrespondentAnimationWithFacingDir("f", "b", FacingDirection::BackwardRight), std::make_pair(std::string("b"), false));
  // The empty name is what marks an unknown facing; the false flag alone does not, since
  // BackwardRight returns it as well.
  EXPECT_EQ(C::GetCorrespondentAnimationWithFacingDir("f", "b", static_cast<FacingDirection>(7)), std::make_pair(std::string(), false));
}

TEST_F(CharacterTest, AnActionAskedForDuringAWalkToAPointPlaysAtTheStopTurnedTowardTheTarget) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
  lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Spot");
  auto* spot = spotObject->AddComponent<GatheringSpot>();
  spotObject->transform()->SetPosition({0, 0, -3});
  // The target has to be set before the stop, because the turn at the end of the walk is taken
  // from its position.
  bob->Control()->StateReceiver().SetCurrentTargetCharacter(spot);

  bob->Control()->SetMoveAnimationData({"walk_front", "walk_back", "idle_front", "idle_back"});
  // While this flag is set, PlayExecuteAnimation keeps the action waiting instead of playing it.
  // The flag has to be cleared before Stop, which then plays the waiting action in place of the
  // idle.
  bob->Control()->SetIsMoveToPosition(true);
  bob->Animator()->PlayExecuteAnimation("fishing");
  EXPECT_NE(Playing(bob), "fishing") << "nothing plays while it walks";
  bob->Control()->SetIsMoveToPosition(false);
  bob->Animator()->Stop();
  EXPECT_EQ(Playing(bob), "fishing");
  EXPECT_EQ(bob->Animator()->GetFacingDirection(), FacingDirection::ForwardLeft) << "the spot lies ahead on the left";
  // The first Stop used up the waiting action, so the second finds none and falls through to the
  // idle of the current facing.
  bob->Animator()->Stop();
  EXPECT_EQ(Playing(bob), "idle_front") << "the waiting action plays once";
}

// An auto spot (mining, bird watching) walks the character that uses it to the spot's area; the
// spot and the walk share the one executing character.
TEST_F(CharacterTest, AnAutoGatheringSpotWalksItsUserToTheSpotsArea) {
  // The character starts three units from the area, so there is a real distance to walk.
  TestCharacter* me = Make<LocalCharacterControl>("me", {0, 0, 0});
  lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Spot");
  auto* spot = spotObject->AddComponent<GatheringSpot>();
  spotObject->transform()->SetPosition({3, 0, -1});
  spot->SetExecuteType(ExecuteType::OnAutoInteract);
  spot->SetActiveAreaPosition({3, 0, 0}, true);
  spot->CurrentExecuteChatacter = me;
  // The message is static state, so the old value is saved, Playing is set only around the
  // interaction, and the old value returns before the checks.
  const MainGameMessage before = MainGameMessageState::CurrentMessage();
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  EXPECT_TRUE(spot->ExecuteInteraction());
  MainGameMessageState::SetCurrentMessage(before);
  EXPECT_TRUE(me->Control()->IsMoveToPosition()) << "the walk to the spot started";
  // Reading through the base class shows that the spot has no second field of the same name. If it
  // hid the base field with its own, the assignment above would leave the base one unset.
  EXPECT_EQ(static_cast<Character*>(spot)->CurrentExecuteChatacter.Get(), me);
}

// Sitting shifts both the model and the name. Receiving an action has to undo both shifts and
// leave the Sit state, or the action would play at the seat's offset.
TEST_F(CharacterTest, ASittingCharacterThatReceivesAnActionStandsUpAtTheRoot) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob");
  CharacterAnimationController& poses = bob->Control()->AnimationController();
  // The name stands over the head as built, a little lower while the character sits, and back in
  // its place once it stands.
  const auto nameHeight = [bob] { return bob->nameRect->position().y; };
  // Taken before the character sits, so the later heights are compared with the built position
  // rather than with a fixed number.
  const float standing = nameHeight();
  EXPECT_GT(standing, 1.5f) << "over the head";
  poses.SetModelOffsetPosition("sit_front", FacingDirection::ForwardRight);
  EXPECT_EQ(poses.GetAnimationState(), AnimationState::Sit);
  EXPECT_FLOAT_EQ(bob->NamePos().y, -360);
  // The name drops from -320 to -360, which is 40 canvas units; at a hundredth of a world unit
  // each that makes 0.4.
  EXPECT_NEAR(nameHeight(), standing - 0.4f, 1e-4f);
  EXPECT_EQ(bob->Animator()->GetLocalPosition(), Vector3(0.4f, -0.75f, 0));

  poses.SetAnimationStateToActionState();
  EXPECT_EQ(poses.GetAnimationState(), AnimationState::Action);
  EXPECT_FLOAT_EQ(bob->NamePos().y, -320);
  EXPECT_NEAR(nameHeight(), standing, 1e-4f);
  EXPECT_EQ(bob->Animator()->GetLocalPosition(), Vector3()) << "the model is back at the root";
  poses.SetAnimationStateToDefault();
  EXPECT_EQ(poses.GetAnimationState(), AnimationState::Default);

  // The state was put back to Default just before, so this call would show it if a pose without
  // offsets were taken for a sit.
  poses.SetModelOffsetPosition("wave", FacingDirection::ForwardLeft);
  EXPECT_EQ(poses.GetAnimationState(), AnimationState::Default) << "an animation without offsets is no sit";
}

TEST_F(CharacterTest, ATriggerEmoteItemPlaysOnceAndAnythingElseLoopsForFiveSeconds) {
  ItemDataContainer::ItemDataMap items;
  // The map key and itemId carry the trailing underscores while masterItemId does not. The lookup
  // is made with the full item id, and the function id of the master item makes it a trigger.
  RawItemData trigger;
  trigger.itemId = "emo00001__";
  trigger.masterItemId = "emo00001";
  trigger.masterItem.functionId = "trigger";
  items["emo00001__"] = trigger;
  GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(items);
  TestCharacter* bob = Make<OnlineCharacterControl>("bob");
  auto* face = Avatar(bob).FaceSkeletonAnimation();
  ASSERT_NE(face, nullptr);

  ASSERT_TRUE(CharacterAnimationController::IsTriggerItem("emo00001__"));
  bob->Control()->AnimationController().SetFaceEmotion("emo00001__");
  // A few ticks let the emotion reach the skeleton; before that the track may have no current
  // entry, hence the null check.
  Ticks(3);
  ASSERT_NE(face->state()->GetCurrent(0), nullptr);
  EXPECT_FALSE(face->state()->GetCurrent(0)->loop) << "a trigger item plays once";

  bob->Control()->AnimationController().SetFaceEmotion("emo_smile");
  Ticks(3);
  ASSERT_NE(face->state()->GetCurrent(0), nullptr);
  EXPECT_TRUE(face->state()->GetCurrent(0)->loop);
  // Forty ticks of 0.1 seconds make four seconds, and the twenty that follow bring the total to
  // about six, so the two checks lie on either side of the five-second limit.
  Ticks(4.0 / 0.1, 0.1);
  EXPECT_TRUE(face->gameObject()->activeSelf()) << "still within its five seconds";
  Ticks(2.0 / 0.1, 0.1);
  EXPECT_FALSE(face->gameObject()->activeSelf()) << "the loop ends after five seconds";
  // An empty map takes the test item out of the shared database again.
  GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
}

TEST_F(CharacterTest, InTheOnsenAPlayerKeepsItsAppearanceButNoneOfItsOwnCostumes) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob");
  auto look = std::make_shared<AvatarData>();
  look->info.gender = Gender::female;
  look->skin = "skin_03";
  look->appearances[ItemSubtype::hair] = "ahr00002__";
  look->costumes[ItemSubtype::hat] = "cht00001__";
  // The look must be in place before ApplyAvatar, which dresses the character from it.
  bob->look = look;

  // The mode is derived from the zone id: this one turns the onsen on, and the market id further
  // down turns it off.
  AreaConfig::SetOnsenMode("zone_onsen01");
  bob->Animator()->AvatarSkinControl().ApplyAvatar(false);
  Ticks(5);
  ASSERT_TRUE(bob->Animator()->CurrentAvatarData().has_value());
  const AvatarData& worn = *bob->Animator()->CurrentAvatarData();
  EXPECT_EQ(worn.skin, "skin_03");
  EXPECT_EQ(worn.appearances, look->appearances);
  EXPECT_EQ(worn.costumes.Find(ItemSubtype::hat), nullptr) << "none of the player's own costumes";
  EXPECT_TRUE(bob->Animator()->AvatarSkinControl().IsOnsenSkin());

  // The onsen mode is still on here, so it is the argument that brings the player's own costumes
  // back. The mode is reset only after the avatar has been applied.
  bob->Animator()->AvatarSkinControl().ApplyAvatar(true);
  Ticks(5);
  AreaConfig::SetOnsenMode("zone_market01");
  EXPECT_EQ(bob->Animator()->CurrentAvatarData()->costumes, look->costumes);
  EXPECT_FALSE(bob->Animator()->AvatarSkinControl().IsOnsenSkin());
}

TEST_F(CharacterTest, MoveAndStopSubscribersAreCalledUntilDeregistered) {
  TestCharacter* me = Make<LocalCharacterControl>("me");
  std::vector<std::string> moves;
  int stops = 0;
  // The returned connection is the handle for removing this one subscriber. The stop subscriber
  // below keeps no handle, so only DeregisterEvent ends it.
  lv::Connection move = me->AddEventOnMove([&moves](const std::string& id, FacingDirection) { moves.push_back(id); });
  me->AddEventOnStop([&stops] { ++stops; });
  me->TriggerOnMove("walk_back", FacingDirection::BackwardLeft);
  me->TriggerOnStop();
  me->RemoveEventOnMove(move);
  // Raised after the removal, so the list must still hold walk_back alone.
  me->TriggerOnMove("walk_front", FacingDirection::ForwardLeft);
  EXPECT_EQ(moves, std::vector<std::string>{"walk_back"});
  me->DeregisterEvent();
  me->TriggerOnStop();
  EXPECT_EQ(stops, 1);
}

// The chat's bubble lookup: the active character of the sender carries the line; an idle (pooled)
// character, an unknown or empty id gets none.
TEST_F(CharacterTest, TheBubbleOfAUserIsTheOneOfItsActiveCharacterInTheScene) {
  TestCharacter* me = Make<LocalCharacterControl>("me");
  TestCharacter* other = Make<OnlineCharacterControl>("other", {2, 0, 0});
  TestCharacter* pooled = Make<OnlineCharacterControl>("pooled", {4, 0, 0});
  pooled->gameObject()->SetActive(false);
  ASSERT_NE(me->Control()->GetBubbleChat(), nullptr) << "binding the control gives every character a bubble";
  EXPECT_EQ(CharacterControl::FindBubbleOfUser("me"), me->Control()->GetBubbleChat());
  EXPECT_EQ(CharacterControl::FindBubbleOfUser("other"), other->Control()->GetBubbleChat());
  // Guards against a lookup that would hand out one shared bubble for every user.
  EXPECT_NE(CharacterControl::FindBubbleOfUser("other"), CharacterControl::FindBubbleOfUser("me"));
  for (const char* none : {"pooled", "nobody", ""}) {
    EXPECT_EQ(CharacterControl::FindBubbleOfUser(none), nullptr) << "user '" << none << "'";
  }
  // Activating the object again is enough to be found, so the lookup follows the present active
  // state and not the state at creation.
  pooled->gameObject()->SetActive(true);
  EXPECT_EQ(CharacterControl::FindBubbleOfUser("pooled"), pooled->Control()->GetBubbleChat());
}

// The name and the bubble float in the world above the head on canvases of their own, a hundredth
// of a unit to a canvas unit, in the layer the photo mode hides; they are not laid over the screen.
TEST_F(CharacterTest, TheNameAndTheBubbleAreCanvasesInTheWorldAboveTheHead) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {2, 0, 1});
  Ticks(2);
  const int names = lv::engine::LayerMask::NameToLayer("NameText");
  lv::engine::GameObject* label = me->playerCanvasObject.Get();
  ASSERT_NE(label, nullptr);
  BubbleChat* bubble = me->Control()->GetBubbleChat();
  ASSERT_NE(bubble, nullptr);
  float lastBottom = 0;
  // The order matters: the label comes first and the bubble second, because lastBottom requires
  // each canvas to start higher than the one before it.
  for (lv::engine::GameObject* holder : {label, bubble->gameObject()}) {
    SCOPED_TRACE(holder->name());
    const auto* canvas = holder->GetComponent<lv::engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), lv::engine::ui::RenderMode::WorldSpace);
    EXPECT_EQ(holder->layer(), names);
    // The lossy scale includes the parents, so a scaled parent would show up here as well.
    EXPECT_NEAR(holder->transform()->lossyScale().x, 0.01f, 1e-5);
    // Its rectangle is its own (a few hundred units), not the screen's.
    const auto* rect = holder->GetComponent<lv::engine::RectTransform>();
    EXPECT_LT(rect->rect().width, 500);
    EXPECT_LT(rect->rect().height, 200);
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
    // Corners 0 and 3 are the lower ones, 1 and 2 the upper ones.
    const float bottom = std::min(corners[0].y, corners[3].y);
    EXPECT_GT(bottom, 1.6f) << "above the head";
    EXPECT_LT(std::max(corners[1].y, corners[2].y), 4.0f);
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 2, 1e-3) << "over the character";
    EXPECT_GT(bottom, lastBottom);
    lastBottom = bottom;
  }
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// Gives the tests a town to find the characters through. It is reached by a static hand-over, so
// it is set up and withdrawn together with the fixture.
class MainCharacterControlTest : public CharacterFixture {
 protected:
  MainCharacterControlTest() {
    town.SetDoor<WorldDoors>(&worldDoors);  // the running game's characters, as the composition root hands them
    WorldTown::Hand(&town);
  }
  // Runs before the members are destroyed, so WorldTown drops its pointer while the town still
  // exists. The game mode is static and goes back to the main game, even when a test stops early.
  ~MainCharacterControlTest() override {
    WorldTown::Hand(nullptr);
    MatchPlayerManager::gameMode = GameMode::MainGame;
  }

  // The declaration order counts: the town is built from hud and chat, so they come before it, and
  // since members are destroyed in reverse, the town goes first.
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  Town town{hud, chat};
};

// Stands in for the characters of an external game. By default it has no main character and
// forbids emotions; it does not own the character it points to.
class TestGameCharacters final : public ExternalCharacterModule {
 public:
  Character* GetMainCharacter() override { return main; }
  bool IsMainCharacterAbleEmotional() override { return ableEmotional; }
  Character* main = nullptr;
  bool ableEmotional = false;
};

TEST_F(MainCharacterControlTest, TheMainCharacterIsTheGameModesOwnAndAnExternalGameMayForbidEmotions) {
  TestCharacter* me = Make<LocalCharacterControl>("me");
  Make<OnlineCharacterControl>("bob");
  EXPECT_EQ(MainCharacterControl::GetCharacter(), me);

  MatchPlayerManager::gameMode = GameMode::ExternalGame;
  EXPECT_EQ(MainCharacterControl::GetCharacter(), nullptr) << "no external game runs";
  // With no character to play on, the call must simply return.
  MainCharacterControl::PlayerLoopAnimationAndSendMessage("wave", "", false);

  lv::engine::GameObject* gameObject = lv::engine::GameObject::Create("Game");
  auto* root = gameObject->AddComponent<ExternalGameRoot>();
  TestGameCharacters characters;
  // It has the same id as the first character, so only the pointer comparison shows that the
  // result comes from the game's module and not from a lookup by id.
  TestCharacter* inGame = Make<LocalCharacterControl>("me");
  characters.main = inGame;
  root->characterModule = &characters;
  EXPECT_EQ(MainCharacterControl::GetCharacter(), inGame);
  MainCharacterControl::PlayerLoopAnimationAndSendMessage("wave", "", false);
  EXPECT_NE(Playing(inGame), "wave") << "the game forbids emotions";
  characters.ableEmotional = true;
  MainCharacterControl::PlayerLoopAnimationAndSendMessage("wave", "", false);
  EXPECT_EQ(Playing(inGame), "wave");
  EXPECT_EQ(inGame->Animator()->GetCharacterAnimationState(), CharacterAnimationState::Action);
  // The module is a local object, so the root must let go of it before the test ends.
  root->characterModule = nullptr;

  // The module is already gone, so the character returned here can only be the remembered one.
  MatchPlayerManager::gameMode = GameMode::PlayGroundGame;
  EXPECT_EQ(MainCharacterControl::GetCharacter(), inGame) << "the playground keeps the one found last";
}

}  // namespace
}  // namespace Lumaville::test
