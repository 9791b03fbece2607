/*
 * Brings the local player's character into the current segment and reports that play has begun.
 * OnCreateAndInitlocalCharater creates the character or keeps the existing one, initialises it,
 * places it, hands it to the follow camera and then sends Playing. The spawn position comes from
 * the level, whose lookup reads the current segment's points.
 */
#include "world/main_game_character_manager.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "player/player_data.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/level/level_controller.hpp"
#include "world/player_character.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {
// Returning a reference to the local static lets the constructor and destructor assign it, and it
// is initialised on first use whatever the order of other statics.
MainGameCharacterManager*& CurrentManager() {
  static MainGameCharacterManager* current = nullptr;
  return current;
}
}  // namespace

MainGameCharacterManager::MainGameCharacterManager() { CurrentManager() = this; }

MainGameCharacterManager::~MainGameCharacterManager() {
  // A newer manager may have registered before this one is destroyed; the test keeps its
  // registration in place.
  if (CurrentManager() == this) CurrentManager() = nullptr;
}

MainGameCharacterManager* MainGameCharacterManager::Current() { return CurrentManager(); }

lv::engine::Transform* MainGameCharacterManager::parent() const {
  LevelController* level = WorldTown::Level();
  lv::engine::GameObject* area = level != nullptr ? level->PlayArea() : nullptr;
  return area != nullptr ? area->transform() : nullptr;
}

lv::engine::Task<void> MainGameCharacterManager::OnCreateAndInitlocalCharater() {
  if (!IsInitialized()) co_await InitializeModule();
  // Three cases: no living character makes one, a character with another user id is re-keyed, and
  // one with the same id goes straight to initialisation.
  if (!localCharacter) {
    std::string userId = PlayerData::UserId;
    std::string name = PlayerData::Name;
    PlayerCharacter* made = co_await CreateLocalCharacter(std::move(userId), std::move(name));
    localCharacter = made;
    made->SetVisible(true);
    // The HUD's joystick and interaction panel act for the main character.
    MainSceneDoors* doors = WorldTown::MainScene();
    if (CharacterControlPanel* panel = doors != nullptr ? doors->InteractionPanel() : nullptr) {
      panel->Initialize(made);
    }
    if (CharacterAnimator* animator = made->Animator()) animator->Flip(FacingDirection::ForwardRight);
  } else if (localCharacter->UserId != PlayerData::UserId) {
    // Another account signed in: the kept character becomes that player's.
    activeCharacters.erase(localCharacter->UserId);
    // The table key and UserId must change together. The erase above needs the old id, which this
    // line overwrites.
    localCharacter->UserId = PlayerData::UserId;
    localCharacter->CharacterName = PlayerData::Name;
    activeCharacters[PlayerData::UserId] = localCharacter;
  }
  lv::engine::Ref<PlayerCharacter> character = localCharacter;
  co_await character->InitAsync();
  // The character can be destroyed while it initialises; then nothing is placed and Playing is not
  // sent.
  if (!character) co_return;
  character->AddEventMove(false);
  if (IsResetPosition) {
    SetLocalCharacterPosition();
  } else {
    // Set again where it stands, which also resets its move state.
    if (CharacterControl* control = character->Control()) {
      control->SetCharacterPosition(character->Position(), std::nullopt, control->CurrentFaceDirection());
    }
    IsResetPosition = true;
  }
  // The follow camera on the main character in the current segment.
  if (followCamera_) followCamera_(character.Get());
  // Sent last, once the character is placed and the camera follows it: WalkingArea obeys taps only
  // while the current message is Playing.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
}

void MainGameCharacterManager::SetLocalCharacterPosition() { SetLocalCharacterPositionByPostion(CurrentSpawnPointPosition()); }

void MainGameCharacterManager::SetLocalCharacterPositionByPostion(lv::engine::Vector3 positon) {
  PlayerCharacter* character = localCharacter.Get();
  if (character == nullptr) return;
  if (CharacterControl* control = character->Control()) {
    control->SetFacingDirectionValue(FacingDirection::ForwardRight);
    control->SetCharacterPosition(positon, std::nullopt, FacingDirection::ForwardRight);
  } else {
    // Without a control the transform is moved directly, so the character still reaches the
    // position.
    character->transform()->SetPosition(positon);
  }
  // Applies to both branches, so no earlier local rotation is carried over.
  character->transform()->SetLocalRotation(lv::engine::Quaternion::identity());
}

lv::engine::Vector3 MainGameCharacterManager::CurrentSpawnPointPosition() {
  LevelController* level = WorldTown::Level();
  return level != nullptr ? level->LevelSpawnPoint.GetCurrentSpawnPointPosition() : lv::engine::Vector3{};
}

}  // namespace Lumaville
