/*
 * Sets a character up for its player, keeps its name plate and visibility, and builds the
 * character templates. InitAsync is the main path: it drops the old move handlers, waits for
 * InitAvatarData to fill metadata_ and avatarData_, then binds the control and starts the
 * animator. The same object can be given to another player while a server read is pending, so a
 * record is applied only after a check of the object and its UserId. PlayerCharacterBuilder builds
 * the hierarchy in Awake, on objects made by the factory that Register stores.
 */
#include "world/player_character.hpp"

#include <exception>
#include <utility>

#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_template.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/input/character_radar.hpp"
#include "world/managers/character_pool.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

// An empty text gives an empty record and a text that fails to parse gives nullopt, so a caller
// can tell missing data from bad data.
std::optional<::Lumaville::Metadata> PlayerCharacter::ReadMetadataText(const std::string& userId,
                                                                      const std::string& text) {
  if (text.empty()) return ::Lumaville::Metadata();
  try {
    return lv::json::Parse<::Lumaville::Metadata>(text);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("The record of player " + userId + " does not read: " + error.what());
    return std::nullopt;
  }
}

lv::engine::Vector3 PlayerCharacter::Position() const { return transform()->position(); }

bool PlayerCharacter::IsActive() const { return gameObject()->activeSelf(); }

lv::engine::Task<void> PlayerCharacter::InitAsync() {
  DeregisterEvent();
  // A reused character may still carry handlers from its last player; the mark is cleared together
  // with them so that HookedMoveEvents stays correct. AddEventMove has to come after this, since
  // hooks made earlier are lost.
  moveEvents_ = MoveEvents::None;
  SetExecuteType(ExecuteType::OnMouseUpAsButton);
  // The character can be destroyed while a step waits (its scene unloaded when the connection
  // went): nothing of it is touched after that.
  lv::engine::Ref<PlayerCharacter> self(this);
  // The record and the look are fetched before the control and the animator are given this
  // character.
  co_await InitAvatarData();
  if (!self) co_return;
  if (CharacterControl* control = Control()) {
    control->SetUserId(UserId);
    control->InitCharacter(this);
  }
  if (CharacterAnimator* animator = Animator()) {
    animator->ResetAnimationState();
    co_await animator->Init(this);
    if (!self) co_return;
  } else {
    SetNameText();
  }
  co_await BaseInteractableObject::InitAsync();
}

lv::engine::Task<void> PlayerCharacter::InitAvatarData() {
  if (!isOnlinePlayer) {
    metadata_ = PlayerData::Metadata;
    // A player without a look yet wears the empty one: its application is what uncovers the screen.
    avatarData_ = PlayerData::AvatarData ? PlayerData::AvatarData : std::make_shared<::Lumaville::AvatarData>();
    co_return;
  }
  // Copied because UserId can change during the wait; comparing the two afterwards tells whether
  // the answer still belongs to this character.
  const std::string userId = UserId;
  lv::engine::Ref<PlayerCharacter> self(this);
  std::optional<lv::services::gameserver::User> user = co_await NetworkService::GetUserById(userId);
  // The character went back to its pool (or to another player) while the record was on its way.
  if (!self || UserId != userId) co_return;
  if (!user) {
    // No record: the name and the look handed over stay, the record is empty.
    lv::engine::Debug::LogWarning("No server record for player " + userId + "; the character keeps its name");
    metadata_ = ::Lumaville::Metadata();
    co_return;
  }
  if (!user->DisplayName.empty() && user->DisplayName != CharacterName) {
    CharacterName = user->DisplayName;
    SetNameText();
  }
  // An unreadable record counts as an empty one here, so one bad text does not stop the character
  // from being set up.
  metadata_ = ReadMetadataText(userId, user->Metadata).value_or(::Lumaville::Metadata());
  // A record without a look leaves the one set earlier in place.
  if (metadata_.AvatarData) avatarData_ = metadata_.AvatarData;
}

std::string PlayerCharacter::PopularIconName() const {
  // The local player's icon comes from the current state in PlayerSocial, not from metadata_,
  // which is a copy taken when the character was set up.
  if (IsSelf()) return PlayerSocial::Popular().CurrentPopSpriteName;
  return PopularIconNameOf(metadata_);
}

std::string PlayerCharacter::PopularIconNameOf(const ::Lumaville::Metadata& metadata) {
  // The role marks come first, so a game master whose profile has its own icon still shows the
  // mark. PopularPoint is looked up only when the profile names no icon: a step id of s2 would
  // give icon_s2, and an empty id gives an empty name.
  if (metadata.IsGameMaster) return std::string(Popular::GameMasterPopSpriteName);
  if (metadata.IsCustomerService) return std::string(Popular::CustomerServicePopSpriteName);
  if (!metadata.Profile.Pop.empty()) return metadata.Profile.Pop;
  const std::string step =
      WorldTown::Database().CharacterProfileDataContainer().GetCurrentPopularId(metadata.Profile.PopularPoint);
  return step.empty() ? std::string() : "icon_" + step;
}

void PlayerCharacter::SetNameText() {
  Character::SetNameText();
  popImageName_ = PopularIconName();
  SetPopImage(popImageName_);
}

std::string PlayerCharacter::NameText() const { return nameText ? nameText->text() : std::string(); }

// Writes the local player's name without checking whose character this is, so it is meant for the
// local player's own character only.
void PlayerCharacter::UpdateAndSetNameText() {
  CharacterName = PlayerData::Name;
  SetNameText();
}

void PlayerCharacter::SetVisible(bool isVisible) {
  if (IsVisible == isVisible) return;
  // The flag is stored before the game master test, so for a game master's own character IsVisible
  // holds the last request, not what is drawn.
  IsVisible = isVisible;
  if (IsSelf() && PlayerData::Metadata.IsGameMaster) return;
  Character::SetVisible(isVisible);
}

void PlayerCharacter::AddEventMove(bool isOnline) {
  // The handlers hold a Ref and check it on each call, because the animator may be gone by the
  // time the character moves.
  lv::engine::Ref<CharacterAnimator> animator(Animator());
  AddEventOnMove([animator](const std::string& animationId, FacingDirection facing) {
    if (animator) animator->SetAnimationDirection(animationId, facing);
  });
  if (!isOnline) {
    AddEventOnStop([animator] {
      if (animator) animator->Stop();
    });
  }
  moveEvents_ = isOnline ? MoveEvents::Online : MoveEvents::Local;
}

bool PlayerCharacter::ExecuteInteraction() {
  // Without a WorldDoors the tap opens nothing, yet it still returns true.
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->SelectCharacter(UserId, CharacterName, metadata_);
  return true;
}

// ---- templates

namespace {

// The radar reach of the local player's character, in world units.
constexpr float kRadarRadius = 1.5f;

// The local player's character is the one warps and interactions look for: its object is tagged
// "Player" and it carries the radar that collects the interactables in reach.
void AddLocalPlayerReach(lv::engine::GameObject* root, PlayerCharacter& character) {
  root->SetTag(lv::engine::Tags::Player);
  lv::engine::GameObject* reach = lv::engine::GameObject::Create("Radar", root->transform());
  auto* volume = reach->AddComponent<lv::engine::SphereCollider>();
  volume->radius = kRadarRadius;
  // A trigger reports overlaps without pushing anything, so the radar does not block movement. As
  // a child of the root it travels with the character.
  volume->isTrigger = true;
  character.radar = lv::engine::Ref<CharacterRadar>(reach->AddComponent<CharacterRadar>());
}

}  // namespace

void PlayerCharacterBuilder::Awake() {
  lv::engine::GameObject* root = gameObject();
  PlayerCharacter* character = nullptr;
  // When Build throws, character is still null, so the handler logs the error and returns before
  // the settings below would use it.
  try {
    if (isOnlinePlayer) {
      character = CharacterTemplate::Build<PlayerCharacter, OnlineCharacterControl>(root, body, face);
    } else {
      character = CharacterTemplate::Build<PlayerCharacter, LocalCharacterControl>(root, body, face);
      AddLocalPlayerReach(root, *character);
    }
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("The player character template " + templateName + " could not be built: " + error.what());
    return;
  }
  character->isOnlinePlayer = isOnlinePlayer;
  character->SetTemplateName(templateName);
  character->ZoomOffset = root;
  if (!withAvatar) {
    // A figure without an avatar: its looks are kept and count as applied at once.
    if (CharacterAnimator* animator = character->Animator()) animator->avatarManager = nullptr;
  }
}

void PlayerCharacterBuilder::Register(const std::string& address, bool isOnlinePlayer, SkeletonData body,
                                      SkeletonData face, bool withAvatar) {
  // The part after the last slash becomes the name: Prefabs/CharacterBase/PlayerV2 gives PlayerV2,
  // and an address without a slash is used whole. The same name goes to the root object and,
  // through templateName, to the character.
  const std::size_t slash = address.rfind('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  // The factory can run long after Register has returned, so it captures by value. body and face
  // are shared pointers: the capture keeps the skeletons alive, and the copies share them.
  lv::engine::PrefabRegistry::Register(address, [name, isOnlinePlayer, body, face, withAvatar] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
    auto* builder = root->AddComponent<PlayerCharacterBuilder>();
    builder->isOnlinePlayer = isOnlinePlayer;
    builder->templateName = name;
    builder->body = body;
    builder->face = face;
    builder->withAvatar = withAvatar;
    return root;
  });
}

void PlayerCharacterBuilder::RegisterMainGameTemplates() {
  const std::string path = CharacterTemplates::kPrefabPath;
  // Path and name are joined as they stand, so kPrefabPath has to end in a slash for Register to
  // cut out the right name. The arguments left out take their defaults: no skeletons, and an
  // avatar.
  Register(path + CharacterTemplates::kLocalPlayer, false);
  Register(path + CharacterTemplates::kOnlinePlayer, true);
}

}  // namespace Lumaville
