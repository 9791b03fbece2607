/*
 * Carries out a script's minigame actions at the room's gathering spots and prints what came of
 * them. RunMinigameAction picks the action by its words; those that must wait are coroutines that
 * look at the game once a frame until their goal shows or the time limit passes. The open panel is
 * read from the navigator and spots are looked up afresh, so actions pass nothing to one another
 * except through the game itself. Their order therefore matters: sit, or walk and then use, must
 * open a panel before play or leave can find one. Walk, use and the side buttons go through the
 * HUD, while sit and equip call the spot and its equipment directly.
 */
#include "driver/gathering_script_actions.hpp"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/hud/ui_main_game.hpp"
#include "data/interaction_records.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/fight_pirate.hpp"
#include "minigame/gathering/fill_bar.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering/minigame_items.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/gathering/sea_fishing.hpp"
#include "minigame/gathering/select_item_button.hpp"
#include "minigame/gathering/stargazing.hpp"
#include "minigame/gathering_spot.hpp"
#include "room/furniture/furniture_animation.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// The name of the match's player of that user id (the id when none).
std::string NameOf(const std::string& userId) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return userId;
  for (const auto& [id, character] : characters->OnlineCharacters()) {
    // An id that is listed without a character falls through to the plain id, so a printed line
    // still tells who is meant.
    if (id == userId && character != nullptr) return character->CharacterName;
  }
  return userId;
}

// What this client shows of that user's character: the animation it plays (none when it is gone).
std::string ShownAnimationOf(const std::string& userId) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return "none";
  for (const auto& [id, character] : characters->OnlineCharacters()) {
    if (id != userId || character == nullptr) continue;
    CharacterAnimator* animator = character->Animator();
    const std::string playing = animator != nullptr ? animator->GetCurrentAnimation() : std::string();
    // A missing manager, character or animator and an animator that plays nothing give the same
    // word, so Watch can compare two looks as plain strings and a player who goes away shows as a
    // change to "none".
    return playing.empty() ? std::string("none") : playing;
  }
  return "none";
}

// These names are part of the script's language: Await compares its word with them letter for
// letter, and Watch prints them. Renaming one breaks scripts that wait for it. Without a default
// case, a compiler that checks enum switches can point out a state added later.
const char* StateName(GatheringState state) {
  switch (state) {
    case GatheringState::Idle: return "Idle";
    case GatheringState::Waiting: return "Waiting";
    case GatheringState::Playing: return "Playing";
    case GatheringState::Ending: return "Ending";
    case GatheringState::Reward: return "Reward";
    case GatheringState::Leave: return "Leave";
  }
  return "Unknown";
}

// The gathering spots of the room, by world object id.
std::vector<GatheringSpot*> Spots() {
  std::vector<GatheringSpot*> spots;
  for (const auto& [id, object] : InteractableObjectByCondition::AllObject()) {
    // The cast does the filtering: an interactable of another kind, or an entry whose object is
    // gone, yields null and is left out. The list holds plain pointers, so a caller that waits
    // across frames keeps a Ref or calls Spots again.
    if (auto* spot = dynamic_cast<GatheringSpot*>(object.Get())) spots.push_back(spot);
  }
  return spots;
}

// The first spot with the id wins if two share it, in the order of the object table. The result is
// a plain pointer; Sit and WalkOnto wrap it in a Ref before they wait.
GatheringSpot* SpotOf(const std::string& functionId) {
  for (GatheringSpot* spot : Spots()) {
    if (spot->FunctionId == functionId) return spot;
  }
  return nullptr;
}

// What a reward popup shows once its drop started (a few frames at most: its picture loads first):
// "FishingPopup drops Fishing[mat00003__]" (or "... drops no picture"), or why it shows nothing.
lv::engine::Task<std::string> PopupShowing(lv::engine::Ref<PublicMinigameRewardPopup> popup, std::string rewardId) {
  // The parameters are taken by value because a coroutine outlives the call's temporaries: they
  // must live in its own frame across the waits. The same goes for the other tasks here.
  if (!popup) co_return std::string("no reward popup");
  // An empty animation name means the drop has not started. The popup is tested again in each
  // round because it may be destroyed between two frames. After 120 frames without a drop the wait
  // ends and the text below says that it shows nothing.
  for (int frame = 0; frame < 120 && popup && popup->CurrentAnimation().empty(); ++frame) co_await lv::engine::NextFrame();
  if (!popup) co_return std::string("no reward popup");
  // The id is compared too, so a popup still showing an earlier reward is not reported as this
  // one's drop.
  if (popup->ShownRewardId() != rewardId || popup->CurrentAnimation().empty()) {
    co_return popup->gameObject()->name() + " shows nothing";
  }
  std::string shown = popup->gameObject()->name() + " drops " +
                      (popup->ShownSprite().empty() ? std::string("no picture") : popup->ShownSprite());
  co_return shown;
}

// The spot's objects of the local player: "popup FishingPopup, animation SpotFishingAnimation".
std::string LocalObjectsOf(const GatheringSpot& spot) {
  const PublicMinigameRewardPopup* popup = spot.spotAnimationAndReward.RewardPopup();
  const FurnitureAnimation* animation = spot.spotAnimationAndReward.MinigameAnimation();
  return std::string("popup ") + (popup != nullptr ? popup->gameObject()->name() : std::string("none")) + ", animation " +
         (animation != nullptr ? animation->gameObject()->name() : std::string("none"));
}

// The gathering panel on top of the navigator, done with its opening.
BaseGatheringMinigameController* OpenPanel() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // While the overlay is shown the panel counts as not open, even if its node is already on top.
  // Callers thus act on a panel that has finished opening, and a null result can also mean that a
  // transition is running.
  if (navigator == nullptr || navigator->IsStackEmpty() || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  return dynamic_cast<BaseGatheringMinigameController*>(navigator->GetCurrentNode().nodeObject);
}

// Looks through the room's spots for a minigame that lists the item, left side before right, and
// equips it at the first match. Later spots that would take the item too are left as they are.
// Nothing is clicked in the HUD here; PressHudSide is the way that does.
lv::engine::Task<void> Equip(ScriptPrint print, std::string itemId) {
  for (GatheringSpot* spot : Spots()) {
    const MinigameData* minigame = spot->InteractableObjectData ? spot->InteractableObjectData->MinigameData.get() : nullptr;
    SpotEquipmentAndComsume* equipment = spot->Equipment();
    if (minigame == nullptr || equipment == nullptr) continue;
    for (const ButtonSide side : {ButtonSide::Left, ButtonSide::Right}) {
      // The lists come from the minigame's own data, so an item is accepted just on the side that
      // data names for it.
      const std::vector<std::string> ids = side == ButtonSide::Left ? MinigameItems::PossibleLeftButtonItemIds(*minigame)
                                                                     : MinigameItems::PossibleRightButtonItemIds(*minigame);
      if (std::find(ids.begin(), ids.end(), itemId) == ids.end()) continue;
      equipment->OnClickItem(itemId, side);
      print("Minigame equipped: " + itemId + " for " + equipment->SideToolItemStringKey(side));
      co_return;
    }
  }
  print("Minigame equipment: no spot of the room takes " + itemId);
}

// The HUD's side button of the interactable in front of the player pressed, its panel printed, and
// with an item that item's button pressed.
lv::engine::Task<void> PressHudSide(ScriptPrint print, ButtonSide side, std::string itemId) {
  UiMainGame* hud = UiMainGame::Current();
  CharacterControlPanel* panel = hud != nullptr ? hud->characterControlPanel.get() : nullptr;
  const char* name = side == ButtonSide::Left ? "left" : "right";
  lv::engine::ui::Button* button =
      panel == nullptr ? nullptr
                       : (side == ButtonSide::Left ? panel->subInteractionLeftButton : panel->subInteractionRightButton).Get();
  // Clicking needs the button assigned, visible and enabled. If one of these fails, the line names
  // the interactable in front of the player, if there is one, which helps to tell a wrong place
  // from a disabled button.
  if (button == nullptr || !button->gameObject()->activeInHierarchy() || !button->interactable()) {
    InteractableObjectByCondition* target = panel != nullptr ? panel->interactableObject.Get() : nullptr;
    print(std::string("Minigame: the HUD shows no ") + name + " button" +
          (target != nullptr ? " for " + target->FunctionId : std::string()));
    co_return;
  }
  button->Click();
  // The click's effect is read a frame later, so that the panel has had time to open or close and
  // to fill its list.
  co_await lv::engine::NextFrame();
  const bool open = side == ButtonSide::Left ? panel->IsLeftPanelActive() : panel->IsRightPanelActive();
  lv::engine::Transform* container =
      side == ButtonSide::Left ? panel->SubInteractionLeftContainer() : panel->SubInteractionRightContainer();
  std::vector<PublicMinigameSelectItemButton*> items;
  std::string listed;
  // A closed panel is not listed, even if its container still has children. The item list then
  // stays empty, and a request for an item ends in the "has no" line at the bottom.
  for (int i = 0; open && container != nullptr && i < container->childCount(); ++i) {
    auto* item = container->GetChild(i)->gameObject()->GetComponent<PublicMinigameSelectItemButton>();
    if (item == nullptr) continue;
    items.push_back(item);
    // Each entry brings its own leading blank: an item rod01 with the amount 3 that is selected
    // adds " rod01 x3 (chosen)". That is why the texts " none" and " closed" below start with a
    // blank as well.
    listed += " " + item->ItemId() + (item->ShownAmount().empty() ? "" : " x" + item->ShownAmount()) +
              (item->IsSelected() ? " (chosen)" : "");
  }
  print(std::string("Minigame ") + name + " panel: " + (open ? (listed.empty() ? " none" : listed) : " closed"));
  if (itemId.empty()) co_return;
  for (PublicMinigameSelectItemButton* item : items) {
    if (item->ItemId() != itemId || item->button.Get() == nullptr) continue;
    item->button->Click();
    co_await lv::engine::NextFrame();
    lv::engine::ui::Image* icon =
        (side == ButtonSide::Left ? panel->subInteractionLeftImage : panel->subInteractionRightImage).Get();
    // The target is read again after the frame, since the pick may have changed what the HUD
    // points at. Without a gathering spot there the cast gives null and the line prints "?" in
    // place of the tool.
    InteractableObjectByCondition* target = panel->interactableObject.Get();
    auto* spot = dynamic_cast<GatheringSpot*>(target);
    print("Minigame picked: " + itemId + " for " +
          (spot != nullptr && spot->Equipment() != nullptr ? spot->Equipment()->SideToolItemStringKey(side) : std::string("?")) +
          ", the button shows " + (icon != nullptr && !icon->sprite().empty() ? icon->sprite() : std::string("nothing")) +
          ", the panel " + ((side == ButtonSide::Left ? panel->IsLeftPanelActive() : panel->IsRightPanelActive()) ? "open" : "closed"));
    co_return;
  }
  print("Minigame: the " + std::string(name) + " panel has no " + itemId);
}

// Waits until the spot's panel is open ("Minigame opened: ...") or the use was refused.
lv::engine::Task<void> UntilOpened(ScriptPrint print, lv::engine::Ref<GatheringSpot> spot, std::string functionId,
                                   std::size_t notices, std::chrono::seconds limit) {
  // The steady clock keeps the limit right if the system time is changed meanwhile. The limit is
  // tested before each look, so a limit of zero gives up without looking once.
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (!spot) break;
    // A panel of another spot does not count: the controller's spot must be the very object that
    // was used.
    if (BaseGatheringMinigameController* panel = OpenPanel(); panel != nullptr && panel->gatheringSpot.Get() == spot.Get()) {
      Character* own = spot->CurrentExecuteChatacter.Get();
      CharacterAnimator* animator = own != nullptr ? own->Animator() : nullptr;
      const std::string playing = animator != nullptr ? animator->GetCurrentAnimation() : std::string();
      print("Minigame opened: " + std::string(NodeName(spot->node)) + " at " + functionId + " (playing " +
            (playing.empty() ? std::string("none") : playing) + "; " + LocalObjectsOf(*spot) + ")");
      co_return;
    }
    // A refusal is one notification: the round does not start.
    if (NavigatorState::Notices().size() > notices && !spot->CurrentController) {
      co_await lv::engine::Delay(500);
      if (OpenPanel() == nullptr) {
        print("Minigame refused at " + functionId);
        co_return;
      }
    }
    co_await lv::engine::NextFrame();
  }
  print("Minigame: " + functionId + " did not open");
}

// Starts the spot's interaction directly, without walking there or asking whether the HUD offers
// it. UseOffered is the counterpart that goes through the HUD's button.
lv::engine::Task<void> Sit(ScriptPrint print, std::string functionId, std::chrono::seconds limit) {
  GatheringSpot* found = SpotOf(functionId);
  if (found == nullptr) {
    print("Minigame: no spot " + functionId + " in the room");
    co_return;
  }
  lv::engine::Ref<GatheringSpot> spot(found);
  // Counted before the interaction starts, because a refusal may be notified within that very
  // call; counted later, it would look old and UntilOpened would run to its limit.
  const std::size_t notices = NavigatorState::Notices().size();
  found->ExecuteInteraction();
  co_await UntilOpened(print, spot, functionId, notices, limit);
}

CharacterControlPanel* HudPanel() {
  UiMainGame* hud = UiMainGame::Current();
  return hud != nullptr ? hud->characterControlPanel.get() : nullptr;
}

// The HUD offers the spot: its interaction panel names it and shows its button.
bool HudOffers(const GatheringSpot* spot) {
  CharacterControlPanel* panel = HudPanel();
  lv::engine::ui::Button* button = panel != nullptr ? panel->interactionButton.Get() : nullptr;
  // The panel must point at this very spot and the button must be visible. Whether the button can
  // be pressed is not part of the answer; UseOffered asks that separately.
  return spot != nullptr && panel != nullptr && panel->interactableObject.Get() == spot && button != nullptr &&
         button->gameObject()->activeInHierarchy();
}

// Gives 12.34 as "12.3". A text too long for the buffer is cut by snprintf, not written past its
// end.
std::string MinigameOneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The player's character walks to the spot, as a tap on the floor beside it would, until its HUD
// offers the spot (the character's reach meets the spot's area).
lv::engine::Task<void> WalkOnto(ScriptPrint print, std::string functionId, std::chrono::seconds limit) {
  GatheringSpot* found = SpotOf(functionId);
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (found == nullptr || control == nullptr) {
    print(found == nullptr ? "Minigame: no spot " + functionId + " in the room" : std::string("Minigame: no character to walk"));
    co_return;
  }
  lv::engine::Ref<GatheringSpot> spot(found);
  lv::engine::Ref<Character> walker(character);
  // Describes the two side buttons at the moment it is called, not when it is defined: "none" for
  // a hidden button, the picture's name for one with a picture, "shown" for a visible one without.
  auto describe = [&] {
    CharacterControlPanel* panel = HudPanel();
    auto side = [&](bool left) {
      const lv::engine::ui::Button* button =
          panel == nullptr ? nullptr : (left ? panel->subInteractionLeftButton : panel->subInteractionRightButton).Get();
      const lv::engine::ui::Image* icon =
          panel == nullptr ? nullptr : (left ? panel->subInteractionLeftImage : panel->subInteractionRightImage).Get();
      if (button == nullptr || !button->gameObject()->activeInHierarchy()) return std::string("none");
      return icon != nullptr && !icon->sprite().empty() ? icon->sprite() : std::string("shown");
    };
    return "left " + side(true) + ", right " + side(false);
  };
  const lv::engine::Vector3 from = control->Position();
  const lv::engine::Vector3 target = spot->transform()->position();
  // If the character already stands within reach, no walk is started and the success line is the
  // same as after a walk.
  if (HudOffers(spot.Get())) {
    print("Minigame walked to " + functionId + ": the HUD offers it (" + describe() + ")");
    co_return;
  }
  // Shared with the stop callback, which may be called after this coroutine has ended; the flag
  // must still exist then. Empty means the walk has not stopped yet.
  auto stopped = std::make_shared<std::optional<bool>>();
  bool accepted = false;
  std::function<void(lv::engine::Vector3)> validate = [&accepted](lv::engine::Vector3) { accepted = true; };
  std::function<void(bool)> onStop = [stopped](bool complete) { *stopped = complete; };
  // The goal takes x and z from the spot but the height from the character: for a spot at (4, 1,
  // 7) and a character at height 0 it is (4, 0, 7).
  control->MoveToPosition(lv::engine::Vector3(target.x, from.y, target.z), std::move(validate), std::move(onStop),
                          std::nullopt, false);
  // Read right after the call, so the walk counts as accepted just when the validate callback has
  // run during MoveToPosition.
  if (!accepted) {
    print("Minigame: no way to " + functionId);
    co_return;
  }
  const auto started = Clock::now();
  std::optional<Clock::time_point> stoppedAt;
  while (Clock::now() - started < limit) {
    if (!spot || !walker) break;
    if (HudOffers(spot.Get())) {
      // Stand where the spot was offered.
      if (CharacterControl* own = walker->Control(); own != nullptr && own->IsMoveToPosition()) own->StopMoving(false);
      print("Minigame walked to " + functionId + ": the HUD offers it (" + describe() + ")");
      co_return;
    }
    // The walk ended short of the spot: a moment for the reach to tell, then give up.
    if (stopped->has_value() && !stoppedAt) stoppedAt = Clock::now();
    if (stoppedAt && Clock::now() - *stoppedAt > std::chrono::seconds(2)) {
      const lv::engine::Vector3 at = walker->Control() != nullptr ? walker->Control()->Position() : from;
      print("Minigame: the walk ended at " + MinigameOneDecimal(at.x) + ", " + MinigameOneDecimal(at.z) + " and the HUD does not offer " + functionId);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Minigame: the HUD did not offer " + functionId + " within " + std::to_string(limit.count()) + " seconds");
}

// The HUD's interaction button pressed on the spot it offers; done once that spot's panel is open.
lv::engine::Task<void> UseOffered(ScriptPrint print, std::chrono::seconds limit) {
  CharacterControlPanel* panel = HudPanel();
  auto* spot = panel != nullptr ? dynamic_cast<GatheringSpot*>(panel->interactableObject.Get()) : nullptr;
  // The order matters: HudOffers has proved the button exists before it is asked whether it can be
  // pressed.
  if (spot == nullptr || !HudOffers(spot) || !panel->interactionButton->interactable()) {
    print("Minigame: the HUD offers no spot");
    co_return;
  }
  lv::engine::Ref<GatheringSpot> kept(spot);
  // The id is copied before the click so that the report can still name the spot if it goes away
  // during the wait.
  const std::string functionId = spot->FunctionId;
  const std::size_t notices = NavigatorState::Notices().size();
  panel->interactionButton->Click();
  co_await UntilOpened(print, kept, functionId, notices, limit);
}

// Sea fishing as a player plays it: a press on the press area while the star is over the note
// (fever), or while it is beside it (a miss), held until the round ends.
void SeaFishingTurn(SeaFishingGameplay& sea, bool fever) {
  SeaFishingInput* input = sea.seaFishingInput.Get();
  if (input == nullptr) return;
  // This branch also runs in the frames before the round starts, so Release is called there
  // without a press before it.
  if (!sea.isPlaying) {
    input->Release();
    return;
  }
  // One press a round is enough: while the button is down or the game is in a state other than
  // Move, the turn does nothing.
  if (sea.CurrentState() != SeaFishingGameplay::State::Move || input->IsMouseDown) return;
  // With fever wanted the press waits until the star is on the area; with a miss wanted it waits
  // until the star is off it.
  if (sea.IsTapOnArea() == fever) input->Press();
}

// Stargazing as a player plays it, through the event system's pointer: the first star pressed and
// the others dragged through as each ring is small (fever), or the first star pressed and let go
// at once (a miss). pressed: whether the pointer is held down.
void StargazingTurn(Minigame::Stargazing::StargazingGameplay& sky, bool fever, bool& pressed) {
  lv::engine::ui::EventSystem* events = lv::engine::ui::EventSystem::current();
  if (events == nullptr) return;
  if (!sky.isPlaying) {
    // The round is over, so a pointer still held is let go where it last was; otherwise it would
    // stay down for whatever the interface shows next.
    if (pressed) events->PointerUp(events->Pointer(0) != nullptr ? events->Pointer(0)->position : lv::engine::Vector2{});
    pressed = false;
    return;
  }
  // The star to aim at is the one after the last reached: an index of -1 gives star 0, an index of
  // 0 gives star 1. Past the last star there is nothing left to do.
  const std::int32_t next = sky.CurrentIndex() + 1;
  if (next >= static_cast<std::int32_t>(sky.stars.size())) return;
  Minigame::Stargazing::Star* star = sky.stars[static_cast<std::size_t>(next)].Get();
  if (star == nullptr || !star->RingRunning()) return;
  lv::engine::Vector2 point;
  if (!lv::engine::ui::EventSystem::ScreenPointOf(star->gameObject(), point)) return;
  if (!fever) {
    if (!pressed) {
      events->PointerDown(point);
      pressed = true;
    } else if (sky.CurrentIndex() >= 0) {
      events->PointerUp(point);
      pressed = false;
    }
    return;
  }
  if (!star->IsFever()) return;
  // The first star takes the press that starts the line; later stars are reached by moving the
  // pointer while it is still held.
  if (next == 0) {
    events->PointerDown(point);
    pressed = true;
  } else {
    events->PointerMove(point);
  }
}

// Plays one round on the open panel, aiming for fever or for a miss, and reports how it ended. It
// makes at most one move a frame and then reads the panel's state, so the effect of a move can
// show in the same frame.
lv::engine::Task<void> Play(ScriptPrint print, bool fever, std::chrono::seconds limit) {
  BaseGatheringMinigameController* opened = OpenPanel();
  if (opened == nullptr) {
    print("Minigame: no panel is open");
    co_return;
  }
  lv::engine::Ref<BaseGatheringMinigameController> panel(opened);
  lv::engine::Ref<GatheringSpot> spot = opened->gatheringSpot;
  // The reward is recognised by this list growing: with 2 rewards before the round, the round is
  // done when there are 3.
  const std::size_t rewards = spot ? spot->LocalRewards().size() : 0;
  // The pirate fight drops no reward: its round ends with the cheer.
  const bool pirates = dynamic_cast<FightPirateController*>(opened) != nullptr;
  bool played = false;
  bool starPressed = false;
  std::string effectSeen;
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    // Between two frames the panel or the spot may be destroyed, or the panel may let go of its
    // spot. This test must come before the rest of the loop, which uses both.
    if (!panel || !spot || panel->gatheringSpot.Get() == nullptr) {
      print("Minigame: the panel closed during the round");
      co_return;
    }
    BaseGatheringMinigameGameplay* play = panel->gameplay.Get();
    // The effect a round puts over the local player's character, told once as it shows.
    if (const std::string effect = CharacterMinigameEffect::Current(MainCharacterControl::GetCharacter());
        !effect.empty() && effectSeen.empty()) {
      effectSeen = effect;
      print("Minigame effect over the character: " + effectSeen);
    }
    // The taps a player makes: the gameplay tells whether a tap now counts as fever (a fill bar
    // takes none; mining takes one a star); sea fishing is pressed and held.
    if (auto* sea = dynamic_cast<SeaFishingGameplay*>(play)) {
      SeaFishingTurn(*sea, fever);
    } else if (auto* stars = dynamic_cast<Minigame::Stargazing::StargazingGameplay*>(play)) {
      StargazingTurn(*stars, fever, starPressed);
    } else if (play != nullptr && play->isPlaying && dynamic_cast<FillBarGameplay*>(play) == nullptr &&
               play->WouldBeFever() == fever) {
      play->OnTapArea();
    }
    // Remembers that Playing was seen since this action began. Without it, a pirate panel still in
    // Reward from an earlier round would be reported as a new one.
    played = played || panel->gatheringState == GatheringState::Playing;
    if (pirates && played && panel->gatheringState == GatheringState::Reward) {
      print(std::string("Minigame round: ") + (panel->isFever ? "fever" : "no fever") + ", the pirates hit, no reward shown");
      co_return;
    }
    if (spot->LocalRewards().size() > rewards) {
      if (!effectSeen.empty()) {
        const bool still = !CharacterMinigameEffect::Current(MainCharacterControl::GetCharacter()).empty();
        print("Minigame effect over the character " + std::string(still ? "still shown" : "gone") + " at the reward");
      }
      const std::string reward = spot->LocalRewards().back();
      print(std::string("Minigame round: ") + (panel->isFever ? "fever" : "no fever") + ", reward " + reward);
      lv::engine::Ref<PublicMinigameRewardPopup> popup(spot->spotAnimationAndReward.RewardPopup());
      const std::string showing = co_await PopupShowing(popup, reward);
      print("Minigame reward popup at " + spot->FunctionId + ": " + showing);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Minigame: no reward within " + std::to_string(limit.count()) + " seconds");
}

lv::engine::Task<void> Await(ScriptPrint print, std::string text, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    BaseGatheringMinigameController* panel = OpenPanel();
    // "closed" means that OpenPanel finds nothing, so it also holds while the overlay is shown or
    // another node is on top.
    if (text == "closed" && panel == nullptr) {
      print("Minigame: no panel is open");
      co_return;
    }
    // The match is exact: "Playing" works, while "playing" matches no state and runs to the limit.
    if (panel != nullptr && text == StateName(panel->gatheringState)) {
      print("Minigame state: " + text);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Minigame: not " + text + " within " + std::to_string(limit.count()) + " seconds");
}

// Tells what other players do at the spots until the first new reward shows, then describes that
// reward's popup and ends. It remembers how far it has read each spot's logs and prints the
// entries beyond that mark.
lv::engine::Task<void> Watch(ScriptPrint print, std::chrono::seconds limit) {
  // What was already seen at each spot counts as old.
  std::map<GatheringSpot*, std::pair<std::size_t, std::size_t>> seen;
  for (GatheringSpot* spot : Spots()) seen[spot] = {spot->SetupLog().size(), spot->ShownRewards().size()};
  // The animation last told of each player seen at a spot: a change is told as it shows.
  std::map<std::string, std::string> looks;
  std::map<GatheringSpot*, std::size_t> rods;
  for (GatheringSpot* spot : Spots()) {
    if (const auto* fishing = dynamic_cast<const FishingSpot*>(spot)) rods[spot] = fishing->OnlineRodLog().size();
  }
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    // Runs before the logs are read, so a player first met in this frame is told once below and
    // from the next frame on by changes.
    for (auto& [userId, look] : looks) {
      const std::string now = ShownAnimationOf(userId);
      if (now == look) continue;
      look = now;
      print("Minigame seen: " + NameOf(userId) + " playing " + now);
    }
    for (GatheringSpot* spot : Spots()) {
      // Another player's rod, after each of his messages.
      if (const auto* fishing = dynamic_cast<const FishingSpot*>(spot)) {
        const auto& rodLog = fishing->OnlineRodLog();
        // A spot that was not there at the start gets a mark of 0 here, so its whole log is told.
        // The marks of states and rewards below work the same way.
        std::size_t& told = rods[spot];
        for (; told < rodLog.size(); ++told) {
          print("Minigame seen: " + NameOf(rodLog[told].first) + "'s rod at " + spot->FunctionId + ": " + rodLog[told].second);
        }
      }
      auto& [states, rewards] = seen[spot];
      const auto& log = spot->SetupLog();
      for (; states < log.size(); ++states) {
        // Stores the look that the next line prints, so that later frames tell just a change from
        // it.
        looks[log[states].first] = ShownAnimationOf(log[states].first);
        print("Minigame seen: " + NameOf(log[states].first) + " at " + spot->FunctionId + ": " + StateName(log[states].second) +
              " (playing " + ShownAnimationOf(log[states].first) + ")");
      }
      const auto& shown = spot->ShownRewards();
      // One reward is enough, as the action ends with it. With 2 known at the start, the third
      // makes the size 3 and entry 2 is the one reported.
      if (rewards < shown.size()) {
        // Copied, since the list belongs to the spot and may change or vanish while the popup is
        // awaited. The Ref below serves the same end for the spot's id.
        const std::string userId = shown[rewards].first;
        const std::string reward = shown[rewards].second;
        lv::engine::Ref<GatheringSpot> at(spot);
        print("Minigame seen: " + NameOf(userId) + " got " + reward + " at " + spot->FunctionId + " (playing " +
              ShownAnimationOf(userId) + ")");
        MinigameObject pair;
        // If the spot keeps no objects for this user, the pair stays empty, PopupShowing returns
        // at once, and the line says "no objects" instead of its text.
        const bool hasPair = spot->spotAnimationAndReward.TryGetMinigameObjectByUserId(userId, pair);
        const std::string showing = co_await PopupShowing(pair.RewardPopup, reward);
        const std::string animation =
            pair.MinigameAnimation ? pair.MinigameAnimation->gameObject()->name() : std::string("none");
        print("Minigame seen: " + NameOf(userId) + "'s reward popup at " + (at ? at->FunctionId : std::string("?")) + ": " +
              (hasPair ? showing + ", animation " + animation : std::string("no objects")));
        co_return;
      }
    }
    co_await lv::engine::NextFrame();
  }
  print("Minigame: no other player's reward within " + std::to_string(limit.count()) + " seconds");
}

}  // namespace

// The first word is the action's own name, so the verb is words[1]: "minigame play fever" has
// three words and calls Play with fever true. A wrong number of words, or a play without fever or
// miss, falls through to the usage line.
lv::engine::Task<void> RunMinigameAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  if (what == "equip" && words.size() == 3) {
    co_await Equip(print, words[2]);
  } else if (what == "sit" && words.size() == 3) {
    co_await Sit(print, words[2], limit);
  } else if (what == "walk" && words.size() == 3) {
    co_await WalkOnto(print, words[2], limit);
  } else if (what == "use" && words.size() == 2) {
    co_await UseOffered(print, limit);
  } else if (what == "play" && words.size() == 3 && (words[2] == "fever" || words[2] == "miss")) {
    co_await Play(print, words[2] == "fever", limit);
  } else if (what == "await" && words.size() == 3) {
    co_await Await(print, words[2], limit);
  } else if (what == "leave" && words.size() == 2) {
    if (BaseGatheringMinigameController* panel = OpenPanel()) {
      // Asks the panel to close and does not wait for it; a script that needs it gone follows with
      // "await closed".
      panel->OnClose();
      print("Minigame left");
    } else {
      print("Minigame: no panel is open");
    }
  } else if (what == "watch" && words.size() == 2) {
    co_await Watch(print, limit);
  } else if ((what == "left" || what == "right") && words.size() <= 3) {
    std::string item;
    if (words.size() == 3) item = words[2];
    const ButtonSide side = what == "left" ? ButtonSide::Left : ButtonSide::Right;
    co_await PressHudSide(print, side, std::move(item));
  } else {
    print("A minigame action is \"minigame equip ITEM|sit SPOT|walk SPOT|use|play fever|miss|await STATE|leave|watch|"
          "left [ITEM]|right [ITEM]\"");
  }
}

}  // namespace Lumaville
