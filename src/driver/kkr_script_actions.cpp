/*
 * Carries out the script's moves in a running round and prints what came of each. PlayVuduvAdido
 * finds the move named by the second word in MoveOf's table and awaits that coroutine, which
 * checks the rest of the line itself. Many moves place the player's character, send a request
 * through the game manager and then poll in WaitFor until the state changes, a refusal is logged
 * or the time is up. The size of the game's log, taken before a request, keeps older lines from
 * counting as its answer, and the root's awaitCursor lets one await go on where the last one
 * stopped. A round can end during a wait, so the moves ask Game() again for the manager instead of
 * relying on an earlier pointer.
 */
#include "driver/kkr_script_actions.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/vuduvadido/kkr_character_manager.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "games/vuduvadido/kkr_hud.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"
#include "engine/input.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;
using Clock = std::chrono::steady_clock;

// Beside someone who stands by a corner, a touch of the corner's door would take the player through
// it into the next room, and she would stand there instead of beside him.
KKRPoint BesideTowardsTheMiddle(const KKRHouse& house, KKRPoint at, float step) {
  const KKRRoom* room = house.RoomAt(at);
  // A place outside the rooms has no middle to turn to, so the step simply goes along x.
  if (room == nullptr) return KKRPoint{at.x + step, at.z};
  const float dx = room->at.x - at.x;
  const float dz = room->at.z - at.z;
  const float distance = Distance(at, room->at);
  // Nearer to the middle than one step, the step would overshoot, and at distance zero the
  // divisions below would have no direction. The step then goes along x, to the side the middle is
  // on, or to the positive side when both have the same x.
  if (distance < step) return KKRPoint{at.x + (dx >= 0 ? step : -step), at.z};
  // The door's sphere and the body's capsule (its radius half a unit) with a margin between them.
  constexpr float kClear = VuduvAdidoRoomManager::kDoorRadius + 0.5f + 0.25f;
  // How far a corner's door lies from the room's middle on each axis, as a share of the zone's
  // size.
  const float corner = house.ZoneSize() * VuduvAdidoRoomManager::kDoorPlace;
  // Looks at all four corners, whether or not the room has a door there, so the answer does not
  // depend on the room's layout.
  const auto byADoor = [&](KKRPoint p) {
    for (const float sx : {-1.f, 1.f}) {
      for (const float sz : {-1.f, 1.f}) {
        if (Distance(p, KKRPoint{room->at.x + sx * corner, room->at.z + sz * corner}) < kClear) return true;
      }
    }
    return false;
  };
  // One step along the line to the middle. From (0, 0) with the middle at (3, 4) the distance is
  // 5, and a step of 0.5 gives (0.3, 0.4).
  KKRPoint beside{at.x + dx * step / distance, at.z + dz * step / distance};
  // Goes on by quarter units while the place is within a door's reach, and stops short of the
  // middle. With a distance of 1 and a step of 0.5 it can reach 0.75 but no further, as 0.75 +
  // 0.25 is no longer below 1; the last place tried is returned even if a door is still near.
  for (float along = step; byADoor(beside) && along + 0.25f < distance;) {
    along += 0.25f;
    beside = KKRPoint{at.x + dx * along / distance, at.z + dz * along / distance};
  }
  return beside;
}

namespace {

// How long one request to the world may go unanswered before the move gives up on it.
constexpr std::chrono::seconds kStepLimit{10};
// The play logs' slideshow before the reward cards, with room to spare.
constexpr std::chrono::seconds kDealLimit{20};

// Null while there is no round. The manager is a member of the root, so the pointer is good only
// as long as that root lives: ask again after each co_await.
KKRGameManager* Game() { return KKRGameRoot::Root != nullptr ? &KKRGameRoot::Root->GameManager : nullptr; }

// The mark to take before a request: lines from this index on are newer than the request. Zero
// without a round.
std::size_t LineCount() {
  KKRGameManager* game = Game();
  return game != nullptr ? game->Lines().size() : 0;
}

// The index after the first line from `from` on that holds the text; none.
std::optional<std::size_t> FindLine(const std::string& text, std::size_t from) {
  KKRGameManager* game = Game();
  if (game == nullptr) return std::nullopt;
  const std::vector<std::string>& lines = game->Lines();
  // The result can serve as the next `from`, so that the same line is not found twice: a match at
  // index 3 gives 4. A `from` at or past the end finds nothing.
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return i + 1;
  }
  return std::nullopt;
}

// Waits until `ready` holds or a refusal line comes after `from`; true when it held.
Task<bool> WaitFor(std::function<bool()> ready, std::size_t from, std::chrono::seconds limit) {
  // The steady clock keeps the limit true when the wall clock is changed. `ready` is taken by
  // value, so the coroutine keeps its own copy across the waits.
  const Clock::time_point until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (Game() == nullptr) co_return false;
    // Asked before the refusals, so a condition that already holds wins over a refusal logged in
    // the same interval.
    if (ready()) co_return true;
    // The text names no request, so a refusal of something else logged after `from` ends the wait
    // too. A wait that must outlast refusals needs its own loop, as in KkrPick.
    if (FindLine("Refused:", from)) co_return false;
    co_await lv::engine::Delay(std::chrono::milliseconds(50), true);
  }
  co_return false;
}

// False also for an unknown id or without a round, so a wait on it just goes on until its limit.
bool Searched(const std::string& id) {
  KKRGameManager* game = Game();
  const KKRFurniture* furniture = game != nullptr ? game->House().FindFurniture(id) : nullptr;
  return furniture != nullptr && furniture->searched;
}

// Counts the different digit items, not their copies: two of one digit's item still count as one.
std::int32_t DigitsHeld() {
  KKRGameManager* game = Game();
  if (game == nullptr) return 0;
  std::int32_t digits = 0;
  for (const auto& [id, count] : game->Bag().Items()) {
    if (KKRInventory::GetItemTypeById(id) == KKRItemType::CipherDigit && count > 0) ++digits;
  }
  return digits;
}

Task<bool> SearchOne(ScriptPrint print, std::string id) {
  KKRGameManager* game = Game();
  // The request is sent only once the walk was accepted, so an unknown id ends here instead of
  // running into the time limit.
  if (game == nullptr || !game->WalkToFurniture(id)) {
    print("No furniture " + id);
    co_return false;
  }
  // Taken before the request, so that a refusal logged while the request is being made is still
  // found.
  const std::size_t from = LineCount();
  game->Search(id);
  // Holds the id and looks the furniture up at each poll, so no pointer into the house is kept
  // across the waits.
  std::function<bool()> ready = [id] { return Searched(id); };
  const bool done = co_await WaitFor(ready, from, kStepLimit);
  if (!done) print("The search of " + id + " did not end");
  co_return done;
}

// Every piece of furniture not searched yet, from a place of the house that differs by player.
Task<void> SearchHouse(ScriptPrint print) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return;
  // Ids are copied out because the loop below is suspended many times, and the house's list is not
  // to be held over that.
  std::vector<std::string> order;
  for (const KKRFurniture& f : game->House().Furniture()) {
    if (f.type == KKRFurnitureType::Furniture) order.push_back(f.id);
  }
  std::vector<std::string> ids;
  for (const auto& [id, player] : game->Players()) ids.push_back(id);
  const auto me = std::find(ids.begin(), ids.end(), PlayerData::UserId);
  // The player's place in the round's list of players; one who is not in it starts at the
  // beginning like the first.
  const std::size_t index = me == ids.end() ? 0 : static_cast<std::size_t>(me - ids.begin());
  if (!order.empty() && !ids.empty()) {
    // Spreads the players' starting points evenly over the list. With 12 pieces and 3 players, the
    // player at index 1 starts at 1 * 12 / 3 = 4. The index is below the number of players, so the
    // offset stays inside the list; the check above keeps out a division by zero.
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(index * order.size() / ids.size()), order.end());
  }
  for (const std::string& id : order) {
    game = Game();
    // Once the round is over or no longer in play there is nothing left to search, and the bag is
    // not printed.
    if (game == nullptr || game->CurrentState() != KKRGameManager::kPlaying) co_return;
    // All keys and four digits are what the cipher and the escape need, so the remaining furniture
    // is left alone.
    if (game->Bag().HasAllKeys() && DigitsHeld() >= 4) break;
    // Asked just before each walk, since a piece may have been searched after the list was made.
    if (Searched(id)) continue;
    // The result is dropped on purpose of the loop's going on: one piece that cannot be reached or
    // does not answer does not end the search of the house.
    co_await SearchOne(print, id);
  }
  game = Game();
  if (game != nullptr) print("The bag: " + game->Bag().Describe());
}

Task<bool> Repair(ScriptPrint print) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return false;
  // A running generator counts as success, so callers can use this as "make sure the light is on"
  // without asking first.
  if (game->LightOn()) {
    print("The generator runs");
    co_return true;
  }
  game->WalkToFurniture("LIGHT");
  const std::size_t from = LineCount();
  game->Repair();
  // Looks at the light itself, not at who repaired it, so any repair that brings it back ends the
  // wait.
  std::function<bool()> ready = [] { return Game() != nullptr && Game()->LightOn(); };
  const bool done = co_await WaitFor(ready, from, kStepLimit);
  print(done ? "Repaired the generator" : "The generator was not repaired");
  co_return done;
}

// True only when the machine is solved after the attempt. A wrong code, a refusal, a timeout and a
// code that Decipher turns down all come back as false.
Task<bool> TryCode(std::vector<std::int32_t> digits) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return false;
  const std::size_t from = LineCount();
  if (!game->Decipher(digits)) co_return false;
  // Two answers end the wait: the machine is solved, or a wrong code is logged after the mark.
  // Without the mark, the line of an earlier attempt would answer for this one.
  std::function<bool()> answered = [from] { return Game() != nullptr && (Game()->Solved() || FindLine("Wrong code", from)); };
  // The wait also comes back true for a wrong code, so its result says nothing about the code and
  // Solved() is asked afterwards.
  co_await WaitFor(answered, from, kStepLimit);
  co_return Game() != nullptr && Game()->Solved();
}

// The digits side by side with leading zeros kept: 0, 4, 2, 7 gives "0427".
std::string CodeText(const std::vector<std::int32_t>& digits) {
  std::string text;
  for (std::int32_t d : digits) text += std::to_string(d);
  return text;
}

Task<bool> Cipher(ScriptPrint print, std::string code) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return false;
  if (game->Solved()) {
    print("The code is solved already");
    co_return true;
  }
  // The generator comes first; without the light no code is tried.
  const bool running = co_await Repair(print);
  if (!running) co_return false;
  game = Game();
  if (game == nullptr) co_return false;
  game->WalkToFurniture("CIPHER");
  std::vector<std::int32_t> digits;
  if (code == "auto") {
    for (const auto& [id, count] : game->Bag().Items()) {
      // One digit per item, however many copies the bag holds, and items that are not digits give
      // none.
      if (const std::optional<std::int32_t> digit = KKRInventory::DigitOf(id)) digits.push_back(*digit);
    }
    if (digits.size() < 4) {
      print("The bag holds " + std::to_string(digits.size()) + " cipher digits");
      co_return false;
    }
    // With more than four digits the first four in the bag's order are kept; combinations with the
    // others are not tried.
    digits.resize(4);
    // next_permutation goes upwards and ends after the highest order, so only a sorted start runs
    // through all of them. The digits 3, 1, 4, 2 are tried from 1234 to 4321, at most 24 codes;
    // equal digits are not swapped with each other, so 1, 1, 2, 3 makes 12.
    std::sort(digits.begin(), digits.end());
    do {
      // The machine can be solved or the round can end between two attempts, and then no further
      // code is sent.
      if (Game() == nullptr || Game()->Solved()) break;
      print("Trying the code " + CodeText(digits));
      const bool solved = co_await TryCode(digits);
      if (solved) break;
    } while (std::next_permutation(digits.begin(), digits.end()));
  } else {
    // A written code is checked in full before anything is sent: each character has to be a digit,
    // then there have to be four of them.
    for (char c : code) {
      if (c < '0' || c > '9') {
        print("A code is four digits");
        co_return false;
      }
      digits.push_back(c - '0');
    }
    if (digits.size() != 4) {
      print("A code is four digits");
      co_return false;
    }
    print("Trying the code " + code);
    co_await TryCode(digits);
  }
  // Read from the game once more instead of from the last attempt, so a machine solved in another
  // way counts too.
  const bool solved = Game() != nullptr && Game()->Solved();
  print(solved ? "The cipher machine opened" : "The cipher machine stays shut");
  co_return solved;
}

Task<bool> Escape(ScriptPrint print) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return false;
  // Asked before the generator is repaired, so that no repair is spent on an escape that cannot
  // work yet.
  if (!game->Bag().HasAllKeys()) {
    print("The bag does not hold the four keys: " + game->Bag().Describe());
    co_return false;
  }
  const bool running = co_await Repair(print);
  game = Game();
  // The repair was waited for, so the round is asked for again; the house must also know its exit
  // door's place, as the walk below reads it.
  if (!running || game == nullptr || !game->House().ExitDoor()) co_return false;
  const std::size_t from = LineCount();
  game->WalkTo(*game->House().ExitDoor());
  // The exit door's trigger asks the world; without the rooms on screen the request goes itself.
  if (Door::EscapDoor() == nullptr) game->Escape();
  // The local player's state is the proof, whether the door's trigger or the direct request
  // brought it about.
  std::function<bool()> out = [] {
    const KKRPlayerRuntimeInfo* local = Game() != nullptr ? Game()->LocalPlayer() : nullptr;
    return local != nullptr && local->state == KKRPlayerState::Escape;
  };
  const bool escaped = co_await WaitFor(out, from, kStepLimit);
  print(escaped ? "Escaped through the exit door" : "Did not escape");
  co_return escaped;
}

// Null without a round, without a character for the player, or when that character is not of the
// locally controlled kind.
VuduvAdidoLocalCharacterControl* LocalControl() {
  KKRGameManager* game = Game();
  return game != nullptr ? dynamic_cast<VuduvAdidoLocalCharacterControl*>(game->CharacterOf(PlayerData::UserId)) : nullptr;
}

// Whether the interaction system of the player's character now points at the furniture with this
// id; false while any link on the way to it is missing.
bool Targeted(const std::string& id) {
  VuduvAdidoLocalCharacterControl* local = LocalControl();
  const KKRInteractionSystem* system = local != nullptr ? local->interactionSystem.Get() : nullptr;
  return system != nullptr && system->currentInteractFurniture != nullptr && system->currentInteractFurniture->decorId == id;
}

// The body beside the furniture, the interaction system's target, then the interact button: a
// search, the generator's repair, the jar, the torch's pose or the cipher machine, as the
// furniture's kind asks. A search or repair is waited for until the world answers it.
Task<bool> InteractWith(ScriptPrint print, std::string id) {
  KKRGameManager* game = Game();
  if (game == nullptr || LocalControl() == nullptr || !game->WalkToFurniture(id)) {
    print("No furniture " + id + " to reach");
    co_return false;
  }
  const std::size_t from = LineCount();
  std::function<bool()> targeted = [id] { return Targeted(id); };
  // InteractObject takes no id and acts for the character as it stands, so the target has to be
  // this very furniture before the button is pressed.
  const bool reached = co_await WaitFor(targeted, from, std::chrono::seconds(3));
  // Fetched after the wait, since the character may have been replaced or removed in the meantime.
  VuduvAdidoLocalCharacterControl* local = LocalControl();
  if (!reached || local == nullptr) {
    print("Nothing to interact with at " + id);
    co_return false;
  }
  print("Interacting with " + id);
  const KKRFurniture* furniture = game->House().FindFurniture(id);
  const KKRFurnitureType type = furniture != nullptr ? furniture->type : KKRFurnitureType::None;
  // Read before the press: afterwards a light that is on could not be told from one this press has
  // brought back.
  const bool wasLit = game->LightOn();
  local->InteractObject();
  // For the other kinds the press itself is the whole move, so true means only that it was
  // pressed, not that the world has agreed.
  if (type != KKRFurnitureType::Furniture && type != KKRFurnitureType::Generator) co_return true;
  std::function<bool()> done = [id, type, wasLit] {
    KKRGameManager* now = Game();
    if (now == nullptr) return false;
    // A generator that ran before the press has nothing left to wait for and counts as done at the
    // first poll.
    return type == KKRFurnitureType::Generator ? (wasLit || now->LightOn()) : Searched(id);
  };
  const bool answered = co_await WaitFor(done, from, kStepLimit);
  if (!answered) print("The interaction with " + id + " did not end");
  co_return answered;
}

// Empty while the root, the room manager or the current room is missing.
std::string CurrentRoomId() {
  KKRGameRoot* root = KKRGameRoot::Root;
  return root != nullptr && root->RoomManager && root->RoomManager->currentRoom ? root->RoomManager->currentRoom->id
                                                                                : std::string();
}

// The body into the door at that corner of the current room; its trigger moves the player on.
Task<void> ThroughDoor(ScriptPrint print, std::int32_t corner) {
  KKRGameRoot* root = KKRGameRoot::Root;
  const std::string before = CurrentRoomId();
  Door* door = nullptr;
  // The range is checked before the cast, so that only 0 to 3 become a door anchor.
  if (root != nullptr && root->RoomManager && root->RoomManager->currentRoom && corner >= 0 && corner <= 3) {
    door = root->RoomManager->currentRoom->GetDoor(static_cast<DoorAnchor>(corner));
  }
  if (door == nullptr) {
    print("No door at corner " + std::to_string(corner) + " of this room");
    co_return;
  }
  const lv::engine::Vector3 at = door->transform()->position();
  const std::size_t from = LineCount();
  // The house is laid out on the ground, so the door's x and z make the point and its height is
  // left out.
  root->GameManager.WalkTo(KKRPoint{at.x, at.z});
  const std::string locked = LocalizationSystem::GetKKRLocalized("DoorLock");
  // Either the room changes or the locked message is logged. The message is looked up through the
  // localization, so it is compared in the language in use.
  std::function<bool()> passed = [before, locked, from] { return CurrentRoomId() != before || FindLine(locked, from); };
  co_await WaitFor(passed, from, std::chrono::seconds(3));
  // A changed room is the proof of passing, whichever condition ended the wait.
  if (CurrentRoomId() != before) {
    print("Through the door into room " + CurrentRoomId());
  } else {
    print(FindLine(locked, from) ? "The door is locked" : "The door did not open");
  }
  // Back off the door's threshold, so that the next touch counts again.
  if (KKRGameRoot::Root != nullptr && CurrentRoomId() == before) {
    const KKRRoom* room = KKRGameRoot::Root->GameManager.LocalRoom();
    if (room != nullptr) KKRGameRoot::Root->GameManager.WalkTo(room->at);
  }
}

// What the HUD shows now, in one line.
std::string DescribeHud() {
  KKRGameRoot* root = KKRGameRoot::Root;
  const VuduvAdidoUIManager* hud = root != nullptr ? root->UIManager.Get() : nullptr;
  const KKRMainGamePanel* panel = hud != nullptr ? hud->mainPanel() : nullptr;
  // From here on the root, the HUD and the panel are known to exist, so they are used below
  // without another check.
  if (panel == nullptr) return "HUD: none";
  std::string text = std::string("HUD: ") + (panel->gameObject()->activeSelf() ? "shown" : "hidden");
  if (panel->gameplayDisplay && panel->gameplayDisplay->activeSelf()) text += ", in play";
  const lv::engine::Transform* slots = panel->playerHUDContain.Get();
  for (std::size_t i = 0; slots != nullptr && i < slots->children().size(); ++i) {
    // Children without a player slot, or with a slot that has no health image, are passed over
    // rather than counted.
    const KKRPlayerHUD* slot = slots->children()[i]->gameObject()->GetComponent<KKRPlayerHUD>();
    if (slot == nullptr || !slot->hpImage) continue;
    // The user id stands in for a missing name label. The fill from 0 to 1 is printed as a rounded
    // percentage: 0.666 becomes 67%.
    text += "; " + (slot->nameText ? slot->nameText->text() : slot->playerInfo.userId) + " " +
            std::to_string(std::lround(slot->hpImage->fillAmount() * 100)) + "%";
    if (slot->deadImage && slot->deadImage->gameObject()->activeSelf()) text += " down";
    if (slot->escapeImage && slot->escapeImage->gameObject()->activeSelf()) text += " escaped";
    if (slot->disconnectIcon && slot->disconnectIcon->activeSelf()) text += " gone";
  }
  // The local player's characters in the scene (one), and whether the panel's controls and the
  // camera are on the match's own.
  const std::size_t locals = root->GetComponentsInChildren<VuduvAdidoLocalCharacterControl>().size();
  text += "; local characters " + std::to_string(locals);
  // Without a main character there is nothing to compare with, so neither the controls nor the
  // camera is told.
  if (const PlayerCharacter* main = root->CharacterManager ? root->CharacterManager->MainCharacter() : nullptr) {
    // Compares the control objects themselves: a panel still tied to a former character's control
    // shows up as "elsewhere".
    text += panel->CharacterControl() != nullptr && panel->CharacterControl() == main->Control() ? ", the controls on it"
                                                                                                : ", the controls elsewhere";
    const PartyGameCameraControl* camera = hud->cameraControl.Get();
    // Watching another player, the camera follows his character.
    const std::string& focused = root->GameManager.FocusedUserId();
    // The own character is tested first, then the player being watched; a camera on neither, or no
    // camera at all, is told as "elsewhere".
    if (camera != nullptr && camera->currentTargetFocus.Get() == main) {
      text += ", the camera on it";
    } else if (camera != nullptr && camera->IsCurrentFocusTarget(focused)) {
      text += ", the camera on " + root->GameManager.NameOfPlayer(focused);
      const IKKRCharacterController* watched = root->GameManager.CharacterOf(focused);
      if (watched != nullptr && root->RoomManager &&
          root->RoomManager->IsMatchesPreviewRoom(watched->currentArriveRoomId())) {
        text += ", room " + watched->currentArriveRoomId() + " previewed";
      }
    } else {
      text += ", the camera elsewhere";
    }
  }
  if (panel->generatorDisplay && panel->generatorDisplay->activeSelf()) text += "; the generator is out";
  if (panel->coolFilterDisplay && panel->coolFilterDisplay->activeSelf()) text += "; the cool filter";
  if (panel->blindDisplay && panel->blindDisplay->activeSelf()) text += "; blind";
  if (const lv::engine::RectTransform* area = panel->rootEffectRectTransform.Get()) {
    for (const lv::engine::Transform* child : area->children()) {
      const KKRStatusBox* box = child->gameObject()->GetComponent<KKRStatusBox>();
      if (box == nullptr || !box->gameObject()->activeSelf()) continue;
      text += "; status " + box->gameObject()->name() + (box->durationText ? " " + box->durationText->text() + "s" : "");
    }
  }
  int towers = 0;
  // Only slots that have an icon, and whose icon is switched on, count as lit.
  for (const auto& icon : panel->flameTowerSlot) towers += icon && icon->gameObject()->activeSelf() ? 1 : 0;
  text += "; towers lit " + std::to_string(towers);
  if (hud->cipherMissionPanel() != nullptr && hud->cipherMissionPanel()->IsOpen()) text += "; the cipher panel is open";
  if (const KKRRewardPanel* rewards = hud->rewardBoardPanel(); rewards != nullptr && rewards->gameObject()->activeSelf()) {
    text += std::string("; ") + (rewards->winElement && rewards->winElement->activeSelf() ? "win" : "fail") + ", cards";
    if (rewards->localPlayerReward) {
      for (std::size_t i = 0; i < rewards->localPlayerReward->rewardSlot.size(); ++i) {
        const RewardSlot* card = rewards->localPlayerReward->rewardSlot[i].Get();
        if (card == nullptr) continue;
        // Each card is its number and item, "?" while it has no item id and "*" when chosen: " 1:?
        // 2:ITEM*" is an unknown first card and a chosen second one.
        text += " " + std::to_string(i + 1) + ":" + (card->itemId.empty() ? std::string("?") : card->itemId) +
                (card->isSelected ? "*" : "");
      }
    }
    if (rewards->currencyRewardText && rewards->currencyRewardText->gameObject()->activeSelf()) {
      text += ", currency " + rewards->currencyRewardText->text();
    }
  }
  return text;
}

// Into a room a door joins to the boss's room as this client shows it (waiting while it is in no
// room yet), where its knocking is heard.
Task<void> WalkNextToTheGhostsRoom(ScriptPrint print, std::chrono::seconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (Clock::now() < end) {
    KKRGameManager* game = Game();
    if (game == nullptr) co_return;
    // Asked for again in each pass, since the ghost can change rooms, die or vanish between two
    // polls.
    const KKRGhostCharacter* boss = game->GhostManager().GhostBoss();
    if (boss == nullptr || boss->IsDead()) {
      print("No ghost to walk to");
      co_return;
    }
    const std::string bossRoom = boss->arriveRoomId();
    // An empty id means that the boss is in no room at the moment, and the loop tries again after
    // a short delay.
    if (!bossRoom.empty()) {
      for (const KKRRoom& room : game->House().Rooms()) {
        // The first neighbour in the house's order is taken, not the nearest one.
        if (!game->House().AreNeighbours(room.id, bossRoom)) continue;
        if (!game->WalkToRoom(room.id)) {
          print("The player cannot walk now");
        } else {
          print("Next to the ghost's room " + bossRoom + " in room " + room.id);
        }
        // One attempt is made: the move ends here whether or not the walk was accepted.
        co_return;
      }
      print("No room next to the ghost's room " + bossRoom);
      co_return;
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
  }
  print("The ghost is in no room");
}

// The first baby ghost in the house (clones of the boss left out), or none.
const KKRGhostCharacter* FirstBaby(const KKRGhostManager& ghosts) {
  // The result points into the ghost manager's own list, so it is for use before the next wait and
  // has to be asked for again after it.
  for (const auto& [index, ghost] : ghosts.Ghosts()) {
    if (index != KKRGhostManager::kBossIndex && !ghost.IsDead() && ghost.avatarId() != "ghost_024") return &ghost;
  }
  return nullptr;
}

// Beside the boss (or a baby ghost) until it turns on the player or the awaited line comes (one
// after the line the last await saw, which it then counts as seen). A baby is waited for while
// there is none; one that leaves gives way to the next.
Task<void> WalkToGhost(ScriptPrint print, std::chrono::seconds limit, std::string until, bool baby = false) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return;
  // An awaited line counts from the one the last await saw on: it may come before the walk begins.
  const std::size_t from = until.empty() ? LineCount() : KKRGameRoot::Root->awaitCursor;
  // The log names players by name, not by id, so this is the text to look for in its "chases" and
  // "attacks" lines.
  const std::string me = game->NameOfPlayer(game->LocalId());
  const Clock::time_point end = Clock::now() + limit;
  while (Clock::now() < end) {
    game = Game();
    if (game == nullptr) co_return;
    const KKRGhostCharacter* boss = baby ? FirstBaby(game->GhostManager()) : game->GhostManager().GhostBoss();
    // Only a missing baby is waited for; a missing or dead boss ends the walk below.
    if (baby && boss == nullptr) {
      co_await lv::engine::Delay(std::chrono::milliseconds(1000), true);
      continue;
    }
    if (boss == nullptr || boss->IsDead()) {
      print("No ghost to walk to");
      co_return;
    }
    const std::optional<std::size_t> awaited = until.empty() ? std::nullopt : FindLine(until, from);
    // Without an awaited text the ghost has to turn on this player, by a chase or an attack; with
    // one, only that text ends the walk and a chase is ignored.
    if (until.empty() ? FindLine("chases " + me, from) || FindLine("attacks " + me, from) : awaited.has_value()) {
      // Moves the shared cursor behind the line, so a later await starts after it. A walk without
      // an awaited text leaves the cursor alone.
      if (awaited && KKRGameRoot::Root != nullptr) KKRGameRoot::Root->awaitCursor = *awaited;
      print(std::string(baby ? "Beside the baby ghost " : "Beside the ghost ") + boss->avatarId() +
            (until.empty() ? std::string() : " until " + until));
      co_return;
    }
    // Struck or down before the awaited line came: the player stays where he is and the wait goes on.
    if (!game->WalkTo(BesideTowardsTheMiddle(game->House(), boss->targetMovePosition(), 0.5f)) && until.empty()) {
      print("The player cannot walk now");
      co_return;
    }
    // The ghost moves on, so about once a second the place beside it is worked out again and the
    // player sent there.
    co_await lv::engine::Delay(std::chrono::milliseconds(1000), true);
  }
  print("The ghost did not turn on the player");
}

bool TotemsAndRelicHeld() {
  KKRGameManager* game = Game();
  // Without a known relic item, or without the relic in the bag, nothing else needs counting.
  if (game == nullptr || game->RelicItem().empty() || game->Bag().Count(game->RelicItem()) < 1) return false;
  std::int32_t lit = 0;
  for (const KKRFurniture& f : game->House().Furniture()) lit += f.type == KKRFurnitureType::FlameTower && f.lit ? 1 : 0;
  std::int32_t held = 0;
  for (const std::string& totem : game->TotemItems()) held += game->Bag().Count(totem) > 0 ? 1 : 0;
  // A lit tower stands for a totem already used, so lit towers and held totems add up. With three
  // totems, one tower lit and two totems held, 1 + 2 reaches 3.
  return lit + held >= static_cast<std::int32_t>(game->TotemItems().size());
}

// The mystic items in the bag that are neither a totem nor the piece of relationship.
std::vector<std::string> OtherMysticItemsHeld() {
  // Each item appears once whatever its count, so the size of the list is the number of different
  // items.
  std::vector<std::string> held;
  KKRGameManager* game = Game();
  if (game == nullptr) return held;
  const std::vector<std::string>& totems = game->TotemItems();
  for (const auto& [item, count] : game->Bag().Items()) {
    if (count < 1 || item == game->RelicItem() || KKRInventory::GetItemTypeById(item) != KKRItemType::Mystic) continue;
    if (std::find(totems.begin(), totems.end(), item) != totems.end()) continue;
    held.push_back(item);
  }
  return held;
}

// How many different items the way to hell takes; the readiness check and the casting loop both go
// by it, so they cannot drift apart.
constexpr std::size_t kHellCasts = 3;

// The totems (held or lit) and, for heaven, the piece of relationship; for hell three other
// mystic items.
bool ReadyForTheCircle(bool hell) {
  // Heaven needs the relic but no other mystic items, and hell the other way round; the totems are
  // needed for both.
  if (!hell) return TotemsAndRelicHeld();
  KKRGameManager* game = Game();
  if (game == nullptr) return false;
  std::int32_t lit = 0;
  for (const KKRFurniture& f : game->House().Furniture()) lit += f.type == KKRFurnitureType::FlameTower && f.lit ? 1 : 0;
  std::int32_t held = 0;
  for (const std::string& totem : game->TotemItems()) held += game->Bag().Count(totem) > 0 ? 1 : 0;
  // The totems are counted as in TotemsAndRelicHeld, lit towers included, so the answer stays true
  // while totems go from the bag into the towers.
  return lit + held >= static_cast<std::int32_t>(game->TotemItems().size()) && OtherMysticItemsHeld().size() >= kHellCasts;
}

// The house searched until what the circle needs is in the bag, the totems into the flame towers,
// and then at the magic circle: the piece of relationship cast sends the boss to heaven, three
// other mystic items cast one after another send it to hell.
Task<void> SendTheBossAway(ScriptPrint print, bool hell) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return;
  std::vector<std::string> order;
  for (const KKRFurniture& f : game->House().Furniture()) {
    if (f.type == KKRFurnitureType::Furniture) order.push_back(f.id);
  }
  for (const std::string& id : order) {
    // Asked before each search, so the searching stops as soon as the bag is sufficient, at once
    // if it already was.
    if (ReadyForTheCircle(hell)) break;
    if (Searched(id)) continue;
    // Unlike SearchHouse, this gives up at the first search that fails.
    if (!co_await SearchOne(print, id)) co_return;
  }
  // The loop also ends when the furniture runs out, so the need is checked once more before
  // anything is used.
  if (!ReadyForTheCircle(hell)) {
    print(hell ? "The totems and three other mystic items are not in the bag"
               : "The totems and the piece of relationship are not in the bag");
    co_return;
  }
  game = Game();
  if (game == nullptr) co_return;
  // The unlit towers' ids, copied because the loop below waits between them.
  std::vector<std::string> towers;
  for (const KKRFurniture& f : game->House().Furniture()) {
    if (f.type == KKRFurnitureType::FlameTower && !f.lit) towers.push_back(f.id);
  }
  std::size_t next = 0;
  // Goes through a copy of the list, as the manager's own list may be gone by the time a wait
  // returns.
  for (const std::string& totem : std::vector<std::string>(game->TotemItems())) {
    game = Game();
    if (game == nullptr || game->Bag().Count(totem) < 1 || next >= towers.size()) continue;
    // The index moves on only for a totem that is in the bag, so no tower is skipped: with towers
    // A and B and the first totem missing, the second totem goes to A.
    const std::string tower = towers[next++];
    game->WalkToFurniture(tower);
    const std::size_t from = LineCount();
    game->Torch(tower, totem);
    std::function<bool()> lit = [tower] {
      KKRGameManager* g = Game();
      const KKRFurniture* f = g != nullptr ? g->House().FindFurniture(tower) : nullptr;
      return f != nullptr && f->lit;
    };
    // The next totem is placed only after this tower burns; one that stays dark ends the whole
    // move.
    if (!co_await WaitFor(lit, from, kStepLimit)) {
      print("The tower " + tower + " did not light");
      co_return;
    }
  }
  // The circle takes its part only once the ring is enabled, which is waited for after the last
  // tower.
  std::function<bool()> ring = [] { return Game() != nullptr && Game()->RingEnabled(); };
  if (!co_await WaitFor(ring, LineCount(), kStepLimit)) {
    print("The magic ring did not glow");
    co_return;
  }
  game = Game();
  if (game == nullptr || !game->House().MagicCircle()) co_return;
  game->WalkTo(*game->House().MagicCircle());
  // Taken before the first cast and kept for the final wait, so the line about the boss is found
  // even if it comes during the casts.
  const std::size_t from = LineCount();
  if (hell) {
    const std::vector<std::string> items = OtherMysticItemsHeld();
    for (std::size_t i = 0; i < kHellCasts; ++i) {
      game = Game();
      if (game == nullptr) co_return;
      const std::string& item = items[i];
      // The number of casts before this one; its growing is the sign that the world took the cast,
      // as the bag does not show it.
      const std::int32_t castsBefore = game->CircleCasts();
      // Sent one at a time, each after the last was answered, so the count above tells the casts
      // apart.
      game->CastCircle(item);
      // The world answers each cast with its push; the item stays in the bag.
      std::function<bool()> taken = [castsBefore] { return Game() == nullptr || Game()->CircleCasts() > castsBefore; };
      if (!co_await WaitFor(taken, LineCount(), kStepLimit)) {
        print("The cast of " + item + " at the circle did not end");
        co_return;
      }
      print("Cast " + item + " at the circle");
    }
  } else {
    // Cast without naming an item: this is the way to heaven.
    game->CastCircle();
  }
  std::function<bool()> gone = [from] { return FindLine("The boss is sent to", from).has_value(); };
  if (!co_await WaitFor(gone, from, kStepLimit)) {
    print("The boss was not sent away");
    co_return;
  }
  print("The boss is sent away");
}

// Beside the down player of that name, then the revive until the world tells it.
Task<void> ReviveByName(ScriptPrint print, std::string name) {
  KKRGameManager* game = Game();
  if (game == nullptr) co_return;
  std::string userId;
  for (const auto& [id, player] : game->Players()) {
    // Only players who are down count. If several of them share the name, the last in the round's
    // order is taken.
    if (player.name == name && player.state == KKRPlayerState::Dead) userId = id;
  }
  if (userId.empty()) {
    print("Nobody named " + name + " is down");
    co_return;
  }
  // Where the player lies: the own place, or the down place the player's client tells.
  std::function<bool()> known = [userId] {
    KKRGameManager* g = Game();
    // The own place needs no message, so reviving oneself does not wait here.
    return g != nullptr && (userId == g->LocalId() || g->DownPlaceOf(userId).has_value());
  };
  if (!co_await WaitFor(known, LineCount(), kStepLimit)) {
    print("Where " + name + " lies is not known");
    co_return;
  }
  // A revive the world refuses (the reviver frozen, charmed or caught in a nightmare for a moment) or
  // that a strike breaks off is tried again, as a player taps again, while both are still where they were.
  const std::string line = "revived " + name;
  // The mark for the whole move, while each attempt takes its own further down; the last line
  // needs the earlier one to see a revive from any attempt.
  const std::size_t started = LineCount();
  // Three times the step limit, 30 seconds, for all attempts together.
  const Clock::time_point until = Clock::now() + 3 * kStepLimit;
  while (Clock::now() < until) {
    game = Game();
    if (game == nullptr) co_return;
    const auto lying = game->Players().find(userId);
    if (lying == game->Players().end()) co_return;
    // Up again, perhaps by someone else's doing: no more attempts, and the log decides below
    // whether the revive is reported as not ended.
    if (lying->second.state != KKRPlayerState::Dead) break;
    // The place told by the player's client comes first; the place in the player list serves when
    // there is none.
    const KKRPoint at = game->DownPlaceOf(userId).value_or(lying->second.at);
    if (!game->WalkTo(BesideTowardsTheMiddle(game->House(), at, 0.8f))) break;  // the reviver is down too
    const std::size_t from = LineCount();
    game->Revive(userId);
    std::function<bool()> ready = [line, from] { return FindLine(line, from).has_value(); };
    // A refusal ends this wait early and four seconds without an answer end it too; both lead to
    // another attempt.
    if (co_await WaitFor(ready, from, std::chrono::seconds(4))) co_return;
    co_await lv::engine::Delay(std::chrono::milliseconds(500), true);
  }
  // Prints only if no revive of this player was logged since the start, so a success stays silent.
  if (!FindLine(line, started)) print("The revive of " + name + " did not end");
}

// ---- the moves, one a word after "kkr"

// A move's line: the script's output and limit, the line's words and the running round.
struct KkrMove {
  ScriptPrint print;
  // Word 1 is the move and its arguments begin at word 2, so the sizes the moves check include
  // both leading words: "search all" belongs to a size of 3.
  std::vector<std::string> words;
  std::chrono::seconds limit{0};
  // Set when the line starts and not refreshed. It is null for an await outside a round, and a
  // move that waits has to ask Game() again.
  KKRGameManager* game = nullptr;

  std::size_t Size() const { return words.size(); }
  // The words from `from` on, joined by blanks.
  std::string TextFrom(std::size_t from) const {
    std::string text;
    // The blank goes before each word but the first. From index 2, the words "kkr", "await",
    // "the", "door" give "the door".
    for (std::size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
  }
  void NotAMove() const { print("Not a VuduvAdido action: " + words[1]); }
};

Task<void> KkrAwaitLine(KkrMove move) {
  if (move.Size() < 3) {
    move.NotAMove();
    co_return;
  }
  const std::string text = move.TextFrom(2);
  const Clock::time_point until = Clock::now() + move.limit;
  while (Clock::now() < until) {
    // No round yet is no failure: the loop goes on, so an await can be started before the game
    // exists.
    if (KKRGameRoot* root = KKRGameRoot::Root) {
      // The search starts at the shared cursor, not at the end of the log, so a line that came
      // before this await began is still found.
      if (const std::optional<std::size_t> after = FindLine(text, root->awaitCursor)) {
        // The same text awaited twice needs two lines, as the cursor now stands behind the first.
        root->awaitCursor = *after;
        move.print("Seen in the game: " + text);
        co_return;
      }
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(50), true);
  }
  move.print("Not seen in the game within " + std::to_string(move.limit.count()) + " seconds: " + text);
}

// "walk ghost|baby [until TEXT]", "walk next ghost" or "walk ROOM".
Task<void> KkrWalk(KkrMove move) {
  const std::string target = move.Size() >= 3 ? move.words[2] : std::string();
  const bool ghost = target == "ghost" || target == "baby";
  // The ghost words are tested before the rooms, so "ghost" and "baby" are not taken as room ids.
  if (move.Size() == 3 && ghost) {
    co_await WalkToGhost(move.print, move.limit, std::string(), target == "baby");
  } else if (move.Size() >= 5 && ghost && move.words[3] == "until") {
    // The text starts after "until" and may have several words, hence a size of 5 or more.
    co_await WalkToGhost(move.print, move.limit, move.TextFrom(4), target == "baby");
  } else if (move.Size() == 4 && target == "next" && move.words[3] == "ghost") {
    co_await WalkNextToTheGhostsRoom(move.print, move.limit);
  } else if (move.Size() == 3) {
    // Any other single word is tried as a room's id; the walk is only started here, not waited
    // for.
    if (!move.game->WalkToRoom(target)) move.print("No room " + target + " to walk to");
  } else {
    move.NotAMove();
  }
}

Task<void> KkrCircle(KkrMove move) {
  if (move.Size() == 2 || (move.Size() == 3 && move.words[2] == "hell")) {
    // The check above lets a third word through only if it is "hell", so the size alone tells the
    // destination.
    co_await SendTheBossAway(move.print, move.Size() == 3);
  } else {
    move.NotAMove();
  }
}

Task<void> KkrGhosts(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  move.print("Ghosts: " + move.game->GhostManager().Describe());
  move.print("Ghost looks: " + KKRGameRoot::Root->GhostLooks().Describe());
}

Task<void> KkrRevive(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  co_await ReviveByName(move.print, move.words[2]);
}

// "search all", "search N" (the N-th piece of furniture of the room) or "search ID".
Task<void> KkrSearch(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  if (move.words[2] == "all") {
    co_await SearchHouse(move.print);
    co_return;
  }
  std::string id = move.words[2];
  // A number is a place in the room's list, and anything else is taken as a furniture id.
  if (const std::optional<std::int32_t> n = lv::TryParseInt32(move.words[2])) {
    const KKRRoom* room = move.game->LocalRoom();
    std::vector<std::string> here;
    if (room != nullptr) {
      for (KKRFurniture* f : move.game->House().FurnitureOf(room->id)) {
        if (f->type == KKRFurnitureType::Furniture) here.push_back(f->id);
      }
    }
    // Numbers start at 1. Ruling out values below 1 first keeps the cast from turning a negative
    // number into a huge one; outside a room the list is empty and every number is refused.
    if (*n < 1 || static_cast<std::size_t>(*n) > here.size()) {
      move.print("No furniture " + move.words[2] + " in this room");
      co_return;
    }
    // "search 2" in a room with three pieces takes index 1.
    id = here[static_cast<std::size_t>(*n - 1)];
  }
  co_await SearchOne(move.print, id);
}

Task<void> KkrRepair(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  co_await Repair(move.print);
}

Task<void> KkrHide(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  const KKRRoom* room = move.game->LocalRoom();
  std::string jar;
  if (room != nullptr) {
    for (KKRFurniture* f : move.game->House().FurnitureOf(room->id)) {
      // If the room has several jars, the last one listed is used.
      if (f->type == KKRFurnitureType::HidePoint) jar = f->id;
    }
  }
  if (jar.empty()) {
    move.print("No jar in this room");
    co_return;
  }
  move.game->WalkToFurniture(jar);
  // The request is sent and the move ends; whether the player got into the jar is not waited for.
  move.game->Hide(jar);
}

Task<void> KkrTorch(KkrMove move) {
  if (move.Size() != 4) {
    move.NotAMove();
    co_return;
  }
  move.game->WalkToFurniture(move.words[2]);
  // The first argument is the tower and the second the item put into it; the lighting is not
  // waited for here, unlike in SendTheBossAway.
  move.game->Torch(move.words[2], move.words[3]);
}

Task<void> KkrUse(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  move.game->UseItem(move.words[2]);
}

Task<void> KkrCipher(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  co_await Cipher(move.print, move.words[2]);
}

Task<void> KkrEscape(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  co_await Escape(move.print);
}

// The whole round: the house searched, the cipher solved, the way out.
Task<void> KkrPlay(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  // The stages run one after another without looking at each other's results, since Cipher and
  // Escape check what they need themselves and print what is missing.
  co_await SearchHouse(move.print);
  co_await Cipher(move.print, "auto");
  co_await Escape(move.print);
}

// The card pressed on the reward screen; the request alone while it shows none.
Task<void> KkrPick(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  const std::optional<std::int32_t> card = lv::TryParseInt32(move.words[2]);
  // Cards are 1 to 4 in the script and 0 to 3 in the game, hence the "- 1" further down.
  if (!card || *card < 1 || *card > 4) {
    move.print("A card is 1 to 4");
    co_return;
  }
  // The cards are dealt once the play logs have shown.
  std::function<bool()> dealt = [] {
    // A missing or hidden panel also counts as dealt: there is nothing to wait for then, and the
    // request goes out directly.
    KKRGameRoot* shown = KKRGameRoot::Root;
    KKRRewardPanel* panel = shown != nullptr && shown->UIManager ? shown->UIManager->rewardBoardPanel() : nullptr;
    return panel == nullptr || !panel->gameObject()->activeSelf() ||
           (panel->localPlayerReward && panel->localPlayerReward->rewardGroup &&
            panel->localPlayerReward->rewardGroup->activeSelf());
  };
  // The round's refused requests of the end (a place after the escape) do not end this wait.
  const Clock::time_point until = Clock::now() + kDealLimit;
  while (Clock::now() < until && Game() != nullptr && !dealt()) {
    co_await lv::engine::Delay(std::chrono::milliseconds(50), true);
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  // Looked up after the wait, as the panel may have appeared or gone during it.
  KKRRewardPanel* rewards = root != nullptr && root->UIManager ? root->UIManager->rewardBoardPanel() : nullptr;
  KKRGameManager* game = Game();
  if (game == nullptr) co_return;
  // With the reward screen up, the card's own button is pressed, so the pick goes the way a
  // player's does.
  if (rewards != nullptr && rewards->gameObject()->activeSelf() && rewards->localPlayerReward &&
      static_cast<std::size_t>(*card - 1) < rewards->localPlayerReward->rewardSlot.size()) {
    if (!rewards->localPlayerReward->rewardSlot[*card - 1]->rewardButton->Click()) move.print("The card could not be pressed");
  } else {
    // No screen to press on: "pick 3" sends index 2.
    game->PickReward(*card - 1);
  }
}

Task<void> KkrInteract(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  co_await InteractWith(move.print, move.words[2]);
}

Task<void> KkrDoor(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  // Only whether it is a number is settled here; ThroughDoor refuses corners outside 0 to 3.
  const std::optional<std::int32_t> corner = lv::TryParseInt32(move.words[2]);
  if (!corner) {
    move.print("A door is its corner, 0 to 3");
    co_return;
  }
  co_await ThroughDoor(move.print, *corner);
}

// The quick-chat button pressed, then the wheel's N-th phrase.
Task<void> KkrQuickChat(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  VuduvAdidoUIManager* hud = root != nullptr ? root->UIManager.Get() : nullptr;
  QuickChatPanel* wheel = hud != nullptr ? hud->chatWeelPanel() : nullptr;
  const std::optional<std::int32_t> n = lv::TryParseInt32(move.words[2]);
  // The missing wheel is tested first, as the later tests read its phrases. The message then gives
  // the range "1 to 0".
  if (wheel == nullptr || !n || *n < 1 || static_cast<std::size_t>(*n) > wheel->messageElementBox.size()) {
    move.print("A quick-chat phrase is 1 to " + std::to_string(wheel != nullptr ? wheel->messageElementBox.size() : 0));
    co_return;
  }
  // The order matters: the button has to exist, then take the click, and only then is the wheel
  // asked whether it is open.
  if (hud->chatWeelButton() == nullptr || !hud->chatWeelButton()->openButton->Click() || !wheel->IsOpen()) {
    move.print("The quick-chat wheel could not be opened");
    co_return;
  }
  const QuickChatElementBox* phrase = wheel->messageElementBox[static_cast<std::size_t>(*n - 1)].Get();
  if (!phrase->selectButton->Click()) {
    move.print("The phrase could not be pressed");
    co_return;
  }
  // Prints the newest line of the game's log at that moment, or nothing after the colon while the
  // log is empty.
  move.print("Quick chat: " + (move.game->Lines().empty() ? std::string() : move.game->Lines().back()));
}

// One of the HUD's panels opened and left open to be looked at (the option panel by the settings
// button, the cipher machine as its furniture opens it, the quick-chat wheel by its button), or the
// open one closed.
Task<void> KkrPanel(KkrMove move) {
  KKRGameRoot* root = KKRGameRoot::Root;
  VuduvAdidoUIManager* hud = root != nullptr ? root->UIManager.Get() : nullptr;
  const std::string what = move.Size() == 3 ? move.words[2] : std::string();
  // An unknown or missing word is refused before any panel is touched.
  if (hud == nullptr || (what != "option" && what != "cipher" && what != "chat" && what != "close")) {
    move.print("A panel is option, cipher or chat, or close");
    co_return;
  }
  if (what == "option" && hud->mainPanel() != nullptr) hud->mainPanel()->settingButton->Click();
  if (what == "cipher") move.game->OpenCipherPanel();
  if (what == "chat" && hud->chatWeelButton() != nullptr) hud->chatWeelButton()->openButton->Click();
  if (what == "close") {
    // The panels are closed independently of each other, so "close" also works with several open
    // or none.
    if (hud->optionPanel() != nullptr && hud->optionPanel()->gameObject()->activeSelf()) hud->optionPanel()->Close();
    if (hud->chatWeelPanel() != nullptr) hud->chatWeelPanel()->Active(false);
    if (hud->cipherMissionPanel() != nullptr && hud->cipherMissionPanel()->IsOpen()) hud->cipherMissionPanel()->Close();
  }
  hud->Follow(*move.game);
  move.print("Panel shown: " + hud->ShownScreen());
}

Task<void> KkrHud(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  move.print(DescribeHud());
}

// What the player heard last, how many one-shots, the loops playing.
Task<void> KkrSound(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  if (root == nullptr) {
    move.print("No VuduvAdido round");
    co_return;
  }
  const KKRAudioPlayer& audio = root->AudioPlayer;
  std::string loops;
  // Joined with commas; the blank text before the first loop keeps the list from starting with
  // one.
  for (SfxEnum sfx : audio.loopSfxPlaying) loops += (loops.empty() ? "" : ", ") + SfxData::GetSfxName(sfx);
  move.print("Sound: last " + (audio.LastHeard() ? SfxData::GetSfxName(*audio.LastHeard()) : std::string("none")) + ", heard " +
             std::to_string(audio.HeardCount()) + ", loops " + (loops.empty() ? std::string("none") : loops));
}

Task<void> KkrLobby(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  KKRLobbyPanel* lobby = root != nullptr && root->UIManager ? root->UIManager->gameLobbyPanel() : nullptr;
  if (lobby == nullptr) {
    move.print("No VuduvAdido lobby");
    co_return;
  }
  move.print(lobby->Describe() + (lobby->gameObject()->activeInHierarchy() ? " (open)" : " (closed)"));
}

// The bag of the round and what its cells on the HUD show.
Task<void> KkrBag(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  // The cells belong to the HUD and may be missing, in which case the bag is printed alone.
  VuduvAdidoInventoryPanel* cells = root != nullptr && root->UIManager ? root->UIManager->inventoryPanel() : nullptr;
  move.print("The bag: " + move.game->Bag().Describe() + (cells != nullptr ? "; cells: " + cells->Describe() : std::string()));
}

// The buffs of every player's character here, the local player's first, and its status boxes.
Task<void> KkrBuffs(KkrMove move) {
  if (move.Size() != 2) {
    move.NotAMove();
    co_return;
  }
  KKRGameManager* game = move.game;
  KKRGameRoot* root = KKRGameRoot::Root;
  std::string text = "Buffs: me ";
  KKRBuffController* mine = game->BuffsOf(PlayerData::UserId);
  text += mine != nullptr ? mine->Describe() : std::string("(no character)");
  for (const auto& [id, player] : game->Players()) {
    // The local player was told first, outside the loop, and would otherwise appear twice.
    if (id == PlayerData::UserId) continue;
    KKRBuffController* theirs = game->BuffsOf(id);
    // A player without a name is listed by id, and one whose character is missing here still gets
    // an entry.
    text += "; " + (player.name.empty() ? id : player.name) + " " + (theirs != nullptr ? theirs->Describe() : std::string("(no character)"));
  }
  KKRMainGamePanel* panel = root != nullptr && root->UIManager ? root->UIManager->mainPanel() : nullptr;
  if (panel != nullptr) text += "; boxes " + panel->DescribeStatusBoxes();
  if (game->LocalBlind()) text += "; blind";
  move.print(text);
}

// The developer aids on (the cheat panel and the key shortcuts); then a key tapped, a panel button
// pressed, or the debug message sent. The world answers only a developer account.
Task<void> KkrDeveloper(KkrMove move) {
  if (move.Size() != 3) {
    move.NotAMove();
    co_return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  // Done before the argument is looked at, so the tools are on after any of these words, even one
  // refused below.
  root->EnableDeveloperTools();
  const std::string& arg = move.words[2];
  // Only three words name a panel button. Null means that the word is none of them, and the tests
  // below go on with it.
  lv::engine::ui::Button* button = arg == "keys"     ? root->cheat->getKey.Get()
                                   : arg == "mystic" ? root->cheat->getKindTouch.Get()
                                   : arg == "leave"  ? root->cheat->leave.Get()
                                                     : nullptr;
  if (button != nullptr) {
    move.print(button->Click() ? "Developer panel: " + arg + " pressed" : "The developer panel's " + arg + " could not be pressed");
  } else if (arg == "debug") {
    move.game->SendDebugMatchMessage();
    move.print("Developer: the debug message sent");
  } else if (arg == "on") {
    move.print("Developer tools on");
  } else if (arg.size() == 1 && lv::engine::Input::KeyOf(arg[0]) != lv::engine::KeyCode::None) {
    lv::engine::InputDriver::TapKey(lv::engine::Input::KeyOf(arg[0]));
    // Read now too: this frame's update may have run before the tap.
    move.game->ChestInputDetection();
    move.print("Developer key " + arg + " tapped");
  } else {
    move.print("Not a developer action: " + arg);
  }
}

using KkrMoveRun = Task<void> (*)(KkrMove move);

// Maps a script word to its coroutine by exact match, or null. A new move needs its function above
// and an entry in this table, and each one checks its own number of words.
KkrMoveRun MoveOf(std::string_view word) {
  static constexpr std::pair<std::string_view, KkrMoveRun> kMoves[] = {
      {"await", &KkrAwaitLine}, {"walk", &KkrWalk},     {"circle", &KkrCircle},     {"ghosts", &KkrGhosts},
      {"revive", &KkrRevive},   {"search", &KkrSearch}, {"repair", &KkrRepair},     {"hide", &KkrHide},
      {"torch", &KkrTorch},     {"use", &KkrUse},       {"cipher", &KkrCipher},     {"escape", &KkrEscape},
      {"play", &KkrPlay},       {"pick", &KkrPick},     {"interact", &KkrInteract}, {"door", &KkrDoor},
      {"chat", &KkrQuickChat},  {"hud", &KkrHud},       {"sound", &KkrSound},       {"lobby", &KkrLobby},
      {"bag", &KkrBag},         {"buffs", &KkrBuffs},   {"dev", &KkrDeveloper},     {"panel", &KkrPanel},
  };
  for (const auto& [known, run] : kMoves) {
    if (known == word) return run;
  }
  return nullptr;
}

}  // namespace

Task<void> PlayVuduvAdido(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // A line without a second word leaves this empty, which matches no move and is refused below.
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  KKRGameManager* game = Game();
  // Await alone may start without a round, since it waits for one. The other moves can therefore
  // use the manager and the root without a check until their first wait. Outside a round this
  // message also comes before the one about an unknown move.
  if (what != "await" && (game == nullptr || KKRGameRoot::Root == nullptr)) {
    print("Not in a VuduvAdido game");
    co_return;
  }
  const KkrMoveRun run = MoveOf(what);
  if (run == nullptr) {
    print("Not a VuduvAdido action: " + what);
    co_return;
  }
  // The print function and the words are moved out here, so neither is to be used below. `what` is
  // a copy of its own, and the move travels by value so that the coroutine owns all it needs
  // across its waits.
  KkrMove move{std::move(print), std::move(words), limit, game};
  co_await run(std::move(move));
}

}  // namespace Lumaville
