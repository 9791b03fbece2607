/*
 * Builds the scene of a VuduvAdido round and connects the game manager, which holds the round's
 * state, to the network, sound, camera, effects and HUD. The scene builder puts the root, HUD,
 * zones, rooms and magic circle under one object, and Awake gives the manager the hooks through
 * which it reaches them. Server messages pass first through the shared lobby root, then into the
 * manager; a map push then places furniture and rooms from the house the manager has just drawn.
 * Update runs the timers, follows state changes, and hands the manager's state to the ghost looks
 * and the HUD. The HUD and the house are set after the root exists and may be missing, so the
 * hooks look them up when called.
 */
#include "games/vuduvadido/kkr_game_root.hpp"

#include <boost/json.hpp>

#include <exception>
#include <utility>

#include "data/records/party_game/party_game_records.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "protocol/vuduvadido_records.hpp"
#include "base/json/json.hpp"
#include "data/game_database.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/party/party_game_lobby_settings.hpp"
#include "localization/localization_system.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_hall_of_frame.hpp"
#include "data/default_animation.hpp"
#include "engine/particle_system.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_house_view.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "net/realtime/chat_records.hpp"
#include "world/characters/character_animator.hpp"
#include "games/vuduvadido/kkr_disguise_look.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "world/characters/character.hpp"
#include "world/player_character.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

namespace {

// The look a disguise asked for, handed on while the round's root is still there.
lv::engine::Task<void> FetchDisguiseLookFor(lv::engine::Ref<KKRGameRoot> root, std::string userId,
                                            std::function<void(std::optional<KKRDisguiseLook>)> done) {
  // The id and the callback are taken by value because the caller starts this task and does not
  // wait for it; references could dangle once the fetch suspends.
  std::optional<KKRDisguiseLook> look = co_await FetchDisguiseLook(userId);
  // The scene can be gone when the fetch returns. The reference is then empty and the callback is
  // dropped uncalled, since it leads back into the round's own state.
  if (root.Get() == nullptr) co_return;
  done(std::move(look));
}

}  // namespace

using lv::engine::Debug;
using lv::engine::Task;
namespace json = boost::json;

namespace {

// The reach of a piece of furniture's volume.
constexpr float kFurnitureRadius = 0.4f;
// The ghosts' effects: at eye height over the place.
constexpr float kGhostEffectHeight = 1.4f;

// Callers do not wait for the result, so the payload is owned by the task itself. A failed send
// shows up here as a warning; a request that was sent but refused comes back through
// IsAllowShowErrorPopup.
Task<void> SendRequest(std::int64_t code, std::optional<std::string> payload) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::move(payload),
                                                                   std::string());
  if (!sent) Debug::LogWarning("The VuduvAdido request " + std::to_string(code) + " was not sent");
}

// The codes of the round's requests whose errors the game answers itself.
bool IsRoundRequest(std::int64_t code) {
  // Both ends of the range count. The test relies on the numeric order of the codes: a new code
  // numbered between PlayerMoved and PutMythicToTorch becomes a round request without any change
  // here, while one outside must be named like the two below.
  return (code >= static_cast<std::int64_t>(KKRGameOpCode::PlayerMoved) &&
          code <= static_cast<std::int64_t>(KKRGameOpCode::PutMythicToTorch)) ||
         code == static_cast<std::int64_t>(KKRGameOpCode::MarkPickedReward) ||
         code == static_cast<std::int64_t>(KKRGameOpCode::Decipher);
}

// Builds the tree from the root outwards: the component first, then the lobby parts it shares with
// the other party games, the HUD, and last the house. Callbacks stored in HUD parts hold a Ref to
// the root instead of a bare pointer, so a late press finds nothing rather than a destroyed root.
void BuildScene() {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("KKRGameRoot");
  auto* root = object->AddComponent<KKRGameRoot>();
  PartyGameLobbyRoot::AddLobbyParts(root, ePartyGame::vuduvadidorun);
  VuduvAdidoUIManager* hud = VuduvAdidoUIManager::Build(object->transform());
  lv::engine::Ref<KKRGameRoot> self(root);
  hud->optionPanel()->onLeave = [self] {
    if (KKRGameRoot* running = self.Get()) running->Leave();
  };
  root->UIManager = hud;
  // The players' faces from their avatar records in the world.
  hud->showAvatar = KKRFetchAvatarIcon;
  hud->rewardBoardPanel()->showAvatar = KKRFetchAvatarIcon;
  if (hud->logsPanel() != nullptr) hud->logsPanel()->showAvatar = KKRFetchAvatarIcon;
  if (KKRLobbyPanel* lobbyPanel = hud->gameLobbyPanel()) {
    lobbyPanel->lobby = root->lobby.Get();
    lobbyPanel->onLeave = [self] {
      if (KKRGameRoot* running = self.Get()) running->Leave();
    };
  }
  root->EffectManager = object->AddComponent<KKREffectManager>();
  // Each template is an inactive object under the root, so it does not show itself.
  // ApplyItemEffect hands it to the effect manager as the pattern to show at the user's place, and
  // writes its name into the game's line.
  auto effectTemplate = [object](const char* name) {
    lv::engine::GameObject* effect = lv::engine::GameObject::Create(name, object->transform());
    effect->SetActive(false);
    return lv::engine::Ref<lv::engine::GameObject>(effect);
  };
  root->hpPotionEffect = effectTemplate("HpPotionEffect");
  root->moveSpeedPotionEffect = effectTemplate("MoveSpeedPotionEffect");
  root->seachSpeedPotionEffect = effectTemplate("SearchSpeedPotionEffect");
  hud->voiceChatPanel = root->voice.Get();
  hud->cameraControl = object->AddComponent<PartyGameCameraControl>();
  // The game's own follow rigs over the house, which the town's camera takes while the scene stands.
  kkr_view::BuildCameraRigs(*hud->cameraControl, object->transform());
  hud->characterOf = [self](const std::string& userId) -> PlayerCharacter* {
    // Both steps can be missing: the root after the scene is gone, the character manager before
    // Awake has made it. The HUD gets null in either case.
    KKRGameRoot* running = self.Get();
    return running != nullptr && running->CharacterManager ? running->CharacterManager->GetPlayerCharacter(userId) : nullptr;
  };
  // A pressed slot watches its player (the local player's own slot takes the view back).
  hud->watchPlayer = [self](const std::string& userId) {
    if (KKRGameRoot* running = self.Get()) running->GameManager.SwitchToFocusOtherView(userId);
  };
  hud->rewardBoardPanel()->sendRankSNotice = [](const std::string& playerName) {
    TownChat* chat = VuduvAdidoTown::Chat();
    // The notice goes to the world chat, which outlives this scene and may not be connected;
    // without it the result is only logged.
    if (chat == nullptr || !chat->HasChat()) {
      Debug::LogWarning("No world chat to tell the rank s result in");
      return;
    }
    chat->SendNotice(
        NoticeType::KkrSSS, {LogMessageArgs(boost::json::string(playerName), LogMessageType::Default),
                             LogMessageArgs(boost::json::string("KKR_Game_Title"), LogMessageType::Minigame)});
  };
  // The panels on a canvas of their own over the town's HUD.
  ArcadeSceneView::ShowPanels(hud->gameObject());
  // The zones and the room templates' addresses from the house description.
  KKRHouse house;
  // Without the house description the scene stands with its HUD alone: ZoneManager, RoomManager,
  // the circle and MagicCircleManager stay unset. That is why the methods below test each of them
  // before use.
  if (!house.Load()) return;
  // BuildHouse takes both pointers by reference and fills them in; they are used straight after
  // it.
  KKRZoneManager* zones = nullptr;
  VuduvAdidoRoomManager* rooms = nullptr;
  VuduvAdidoRoomManager::BuildHouse(object->transform(), house, zones, rooms);
  // A plain pointer into the root. It holds because the rooms hang under the same scene object as
  // the root that owns the game manager.
  rooms->game = &root->GameManager;
  root->ZoneManager = zones;
  root->RoomManager = rooms;
  // The hall the players wait in at the spawn until the round's house is drawn.
  kkr_view::DressLobby(lv::engine::GameObject::Create("Lobby", object->transform()), rooms, house.ZoneSize());
  // The hall of fame's statue stands in the hall left of the players' spawn, turned to the camera.
  if (PartyGameHallOfFrame* hall = root->hallOfFame.Get()) {
    hall->transform()->SetLocalPosition(lv::engine::Vector3(-4, 0, -2));
    hall->transform()->SetLocalEulerAngles(lv::engine::Vector3(0, kkr_view::kViewYaw, 0));
  }
  // The house's magic circle (hidden until the world enables it) and the glow of a cast at it.
  lv::engine::GameObject* circle = lv::engine::GameObject::Create("MagicCircle", object->transform());
  kkr_view::DressMagicCircle(circle);
  circle->AddComponent<MagicCircle>();
  lv::engine::GameObject* casting = lv::engine::GameObject::Create("MagicCircleManager", object->transform());
  auto* casts = casting->AddComponent<KKRMagicCircleManager>();
  lv::engine::GameObject* glow = lv::engine::GameObject::Create("CastEffect", casting->transform());
  kkr_view::DressCastEffect(glow);
  casts->paritcleEffect = glow->AddComponent<lv::engine::ParticleSystem>();
  // The glow starts inactive, so nothing shows at the circle before a cast.
  glow->SetActive(false);
  // The two callbacks keep this address, which lies inside the root, so they must not be called
  // once the root is destroyed.
  KKRGameManager* game = &root->GameManager;
  casts->localId = [game] { return game->LocalId(); };
  casts->controllerOf = [game](const std::string& userId) { return game->CharacterOf(userId); };
  root->MagicCircleManager = casts;
}

}  // namespace

void KKRGameRoot::RegisterScene(lv::engine::SceneManager& scenes) {
  // Only the builder is handed over here; nothing of the scene exists until the scene manager
  // calls it.
  scenes.RegisterScene(std::string(PartyGameSceneKey::kVuduvAdidoScene), [](lv::engine::Scene&) { BuildScene(); });
}

// Null both before Awake has made the manager and while the match has no local character yet, so
// callers must test it.
Character* KKRGameRoot::GetMainCharacter() { return CharacterManager ? CharacterManager->MainCharacter() : nullptr; }

bool KKRGameRoot::IsMainCharacterAbleEmotional() {
  Character* character = GetMainCharacter();
  return character != nullptr && character->GetIsAbleEmotional();
}

// Runs in a fixed order: characters, HUD, magic circle, then the lobby's own join step, and after
// that the panels that read the match record. A failure to set up the characters is logged and the
// join goes on; a cancellation ends it.
Task<void> KKRGameRoot::PrepareForJoin() {
  // The manager is held while its own steps are awaited.
  const std::shared_ptr<KKRCharacterManager> characters = CharacterManager;
  // The templates and pools only: the match layer makes the local character once the match is
  // joined, and the HUD takes it then (TakeLocalCharacter).
  if (characters) {
    std::exception_ptr failure;
    try {
      // The cancellation handler has to stand before the general one. Otherwise leaving during the
      // load would be logged as a failed setup and the join would carry on.
      co_await characters->Initialize();
    } catch (const lv::engine::OperationCanceled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      try {
        // Thrown again only to get at its text: an exception_ptr cannot be read directly.
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        Debug::LogError(std::string("The VuduvAdido characters could not be set up: ") + error.what());
      }
    }
  }
  PrepareHud();
  if (MagicCircleManager) MagicCircleManager->Initialize();
  co_await PartyGameLobbyRoot::PrepareForJoin();
  // The record is read after the lobby's join step has been awaited, so the panels show what that
  // step left in it. Later edits reach them through the callback set in PrepareHud.
  if (UIManager && UIManager->mainPanel() != nullptr) UIManager->mainPanel()->SetGhostInfoDisplay(MatchData());
  if (UIManager && UIManager->rewardBoardPanel() != nullptr) UIManager->rewardBoardPanel()->ghostType = MatchData().meta.ghostType;
}

// The local character may be there before or after the HUD. If it is already there it is taken
// here; if it comes later, the callback set in Awake calls TakeLocalCharacter, which returns early
// while there is no HUD.
void KKRGameRoot::PrepareHud() {
  if (!UIManager) return;
  UIManager->Initialize();
  KKRMainGamePanel* panel = UIManager->mainPanel();
  if (panel == nullptr) return;
  if (CharacterManager) {
    if (PlayerCharacter* local = CharacterManager->MainCharacter()) TakeLocalCharacter(*local);
  }
  // A saved edit of the room's settings shows its ghost and difficulty at once.
  if (settings) {
    // The settings keep this callback, so it holds references that turn empty when a panel is
    // destroyed. It changes only what the panels show; the manager's own difficulty is set in
    // OnMatchEdited.
    lv::engine::Ref<KKRMainGamePanel> shown(panel);
    lv::engine::Ref<KKRRewardPanel> rewards(UIManager->rewardBoardPanel());
    settings->onSettingSaved = [shown, rewards](const PartyGameMatchData& record) {
      if (KKRMainGamePanel* main = shown.Get()) main->SetGhostInfoDisplay(record);
      if (KKRRewardPanel* board = rewards.Get()) board->ghostType = record.meta.ghostType;
    };
  }
}

void KKRGameRoot::TakeLocalCharacter(PlayerCharacter& local) {
  KKRMainGamePanel* panel = UIManager ? UIManager->mainPanel() : nullptr;
  if (panel == nullptr) return;
  // Null when the character is driven by another kind of control. The panel and the bag are then
  // given null, which also removes the control of an earlier character.
  auto* control = dynamic_cast<VuduvAdidoLocalCharacterControl*>(local.Control());
  panel->SetCharacterControl(control);
  if (VuduvAdidoInventoryPanel* bag = UIManager->inventoryPanel()) bag->control = control;
  if (PartyGameCameraControl* camera = UIManager->cameraControl.Get()) {
    camera->ResetToDefaultOrthorGraphicSize();
    camera->SetFollowTarget(&local);
  }
}

// Gives the game manager its identity, senders and hooks. Hooks stored in the manager capture the
// root directly, since the manager is a member of the root and goes with it; callbacks kept
// elsewhere or run after an await use a Ref.
void KKRGameRoot::Awake() {
  Root = this;
  // Shared so that PrepareForJoin can hold its own copy while it awaits the manager's setup.
  CharacterManager = std::make_shared<KKRCharacterManager>(GameManager);
  CharacterManager->group = transform();
  lv::engine::Ref<KKRGameRoot> self(this);
  CharacterManager->onLocalCharacterReady = [self](PlayerCharacter& local) {
    if (KKRGameRoot* root = self.Get()) root->TakeLocalCharacter(local);
  };
  GameManager.SetLocalPlayer(PlayerData::UserId);
  GameManager.ItemDropManager.Initialize();
  GameManager.SetPlayerName(PlayerData::UserId, PlayerData::Name);
  // The manager does not learn whether the send worked; it changes its state when the server's
  // push arrives.
  GameManager.SetSender([](std::int64_t code, std::optional<std::string> payload) {
    SendRequest(code, std::move(payload)).Forget();
  });
  // Messages to the other clients travel in the party games' common envelope, whose state tells
  // the game's codes from the lobby's. A missing payload stays an empty value instead of becoming
  // an empty text.
  GameManager.SetPeerSender([](std::int64_t code, std::optional<std::string> payload) {
    std::optional<MatchValue> value;
    if (payload) value = MatchValue::Of(*payload);
    NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg,
                                              CreatePartyGameMessage(PartyGameOpCodeState::Game, code, std::move(value)),
                                              std::string(), std::string())
        .Forget();
  });
  // The same envelope under the Lobby state and without a payload, as these messages are nothing
  // but a code.
  GameManager.SetLobbyPeerSender([](std::int64_t code) {
    NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg,
                                              CreatePartyGameMessage(PartyGameOpCodeState::Lobby, code, std::nullopt),
                                              std::string(), std::string())
        .Forget();
  });
  AudioPlayer.game = &GameManager;
  // Only a one-shot uses the room id: without one it is heard anywhere, with one it is played
  // through the room's occlusion. Loops and music ignore the id.
  GameManager.SetSoundHook([this](KKRGameManager::SoundCue cue, SfxEnum sfx, const std::string& roomId) {
    switch (cue) {
      case KKRGameManager::SoundCue::Once:
        if (roomId.empty()) {
          AudioPlayer.PlaySFX(sfx);
        } else {
          AudioPlayer.PlaySFXWithRoomOcclusion(sfx, roomId);
        }
        break;
      case KKRGameManager::SoundCue::Loop:
        AudioPlayer.PlayLoopSFX(sfx);
        break;
      case KKRGameManager::SoundCue::StopLoop:
        AudioPlayer.StopLoopSFX(sfx);
        break;
      case KKRGameManager::SoundCue::StopAll:
        AudioPlayer.StopAllLoopSFX();
        break;
      case KKRGameManager::SoundCue::LobbyMusic:
        AudioPlayer.PlayLobbyBGM();
        break;
      case KKRGameManager::SoundCue::PlayingMusic:
        AudioPlayer.PlayGamePlayBGM();
        break;
    }
  });
  // The boss's room-wide blow shakes the party camera.
  GameManager.SetShakeHook([this](float intensity, float smoothTime) {
    // Looked up at each call because BuildScene sets UIManager after the root has been made.
    PartyGameCameraControl* camera = UIManager ? UIManager->cameraControl.Get() : nullptr;
    if (camera == nullptr) return;
    camera->Shake(intensity, smoothTime);
    Debug::Log("VuduvAdido camera shake: gain " + std::to_string(camera->ShakeAmplitudeGain()));
  });
  // The generator's lamps: its piece of furniture shows them lit or dark.
  GameManager.SetGeneratorLookHook([this](bool working) {
    // Before the map push there is no generator piece and the change is not shown. It is not lost:
    // PlaceFurniture copies the manager's current value into the new piece.
    if (KKRFurnitureObject* generator = GameManager.FurnitureManager.Generator()) generator->working = working;
  });
  // The ghosts' effects from the scene's templates, each made once under the root by its name and
  // shown for its own lifetime.
  GameManager.SetGhostEffectHook([this](const std::string& effect, KKRPoint at, std::int32_t delayMs) {
    if (!EffectManager) return;
    // The lookup adds an empty entry for a name not met before, and the next line fills it. A
    // second effect of the same name reuses that object, and one that has been destroyed meanwhile
    // is made again.
    lv::engine::Ref<lv::engine::GameObject>& made = ghostEffectTemplates_[effect];
    if (!made) made = lv::engine::Ref<lv::engine::GameObject>(kkr_view::MakeGhostEffect(effect, transform()));
    EffectManager->CreateEffect(made.Get(), lv::engine::Vector3{at.x, kGhostEffectHeight, at.z}, delayMs,
                                kkr_view::GhostEffectLifetime(effect));
    Debug::Log("VuduvAdido effect: " + effect);
  });
  // The circle shown or hidden; a cast: the caster cheers in a loop where it stands, held for the
  // cast's three seconds.
  GameManager.SetCircleHook([](bool active) {
    // There is no circle when the house description could not be loaded.
    if (MagicCircle* circle = MagicCircle::Instance()) circle->Active(active);
  });
  GameManager.SetCastHook([this](const std::string& casterId) {
    // A caster without a character here still gets his cast started: the pose is skipped and the
    // default position is passed instead of his own.
    PlayerCharacter* caster = CharacterManager ? CharacterManager->GetPlayerCharacter(casterId) : nullptr;
    if (caster != nullptr && caster->Animator() != nullptr) {
      caster->Animator()->PlayLoopAnimation(
          DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Happy, AvatarAnimationSubtype::None), true,
          ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget::Skipped, true, false);
    }
    if (!MagicCircleManager) return;
    const lv::engine::Vector3 at = caster != nullptr ? caster->transform()->position() : lv::engine::Vector3{};
    MagicCircleManager->StartCast(casterId, at);
  });
  // A disguise wears the avatar of that player's character in this scene.
  GameManager.SetAvatarHook([this](const std::string& userId) -> std::shared_ptr<const AvatarData> {
    PlayerCharacter* character = CharacterManager ? CharacterManager->GetPlayerCharacter(userId) : nullptr;
    return character != nullptr ? character->GetAvatarData() : nullptr;
  });
  // The icon follows the player's own (the local player's popularity, a game master's or customer
  // service's mark, the profile's icon or its popularity step).
  GameManager.SetPopIconHook([this](const std::string& userId) {
    PlayerCharacter* character = CharacterManager ? CharacterManager->GetPlayerCharacter(userId) : nullptr;
    return character != nullptr ? character->PopularIconName() : std::string();
  });
  // A disguise as a player without a character here takes his look from his account.
  GameManager.SetFetchLookHook([this](const std::string& userId, std::function<void(std::optional<KKRDisguiseLook>)> done) {
    // The fetch runs past the end of this call, so it takes a Ref to the root rather than the
    // captured pointer.
    FetchDisguiseLookFor(lv::engine::Ref<KKRGameRoot>(this), userId, std::move(done)).Forget();
  });
  // Watching a player: the camera on his character, his room previewed (none for the local player).
  GameManager.SetViewHook([this](const std::string& userId, const std::string& previewRoomId) {
    PartyGameCameraControl* camera = UIManager ? UIManager->cameraControl.Get() : nullptr;
    PlayerCharacter* character = CharacterManager ? CharacterManager->GetPlayerCharacter(userId) : nullptr;
    // Camera and preview are set apart from each other: without a character the camera stays on
    // its last target, while the room preview still changes.
    if (camera != nullptr && character != nullptr) camera->SetFollowTarget(character);
    if (!RoomManager) return;
    if (previewRoomId.empty()) {
      RoomManager->HidePreviewRoom();
    } else {
      RoomManager->ShowPreviewRoom(previewRoomId);
    }
  });
  GameManager.SetItemEffectHook(
      [this](const std::string& itemId, const std::string& userId) { ApplyItemEffect(itemId, userId); });
  // Health is shown as a share of these master values, and KKRGameManager::Health gives 0 while
  // the default is not above 0, so they are set before any push can bring hit points.
  GameManager.DefaultPlayerStats = VuduvAdidoTown::Database().VuduvAdidoDataContainer().DefaultStatsPlayer();
}

// Chooses the template by item id and shows it where the user stands. An id other than the three
// potions has no template and is passed over without a log.
void KKRGameRoot::ApplyItemEffect(const std::string& itemId, const std::string& userId) {
  const lv::engine::GameObject* effect = itemId == "item015"   ? hpPotionEffect.Get()
                                         : itemId == "item016" ? moveSpeedPotionEffect.Get()
                                         : itemId == "item017" ? seachSpeedPotionEffect.Get()
                                                               : nullptr;
  if (effect == nullptr || !EffectManager) return;
  PlayerCharacter* user = CharacterManager ? CharacterManager->GetPlayerCharacter(userId) : nullptr;
  if (user == nullptr) {
    Debug::LogWarning("VuduvAdido: no character of " + userId + " to show " + itemId + "'s effect on");
    return;
  }
  // No delay and a lifetime of 1.5. The effect is given a place, not the character, so a user who
  // runs on leaves it behind.
  EffectManager->CreateEffect(effect, user->transform()->position(), 0, 1.5f);
  GameManager.AddLine(GameManager.NameOfPlayer(userId) + " glows with " + effect->name());
}

// Does nothing for a player who is not the host, during the lobby's cooldown, or while a countdown
// runs, so a second press cannot start a second countdown. The cooldown starts before the message
// goes out.
void KKRGameRoot::RequestStart() {
  if (!IsLocalPlayeerIsHost() || (lobby && lobby->StartLocked()) || GameManager.StartingCountdown()) return;
  if (lobby) lobby->StartCooldown();
  GameManager.SendClientStartingGameMessage();
}

void KKRGameRoot::GetKicked() {
  ShowThenLeave(LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::HostKicked), true);
}

// A guest withdraws his ready mark because he agreed to the old settings; the host has none to
// withdraw here. The difficulty is copied into the manager for host and guests alike.
void KKRGameRoot::OnMatchEdited() {
  if (!IsLocalPlayeerIsHost()) {
    SendRequest(static_cast<std::int64_t>(PartyGameLobbyOpCode::MarkNotReady), std::nullopt).Forget();
  }
  GameManager.difficulty = MatchData().meta.difficulty;
  GameManager.AddLine(LocalizationSystem::GetPartyGameLocalized("Setting_Was_Edited"));
}

// The order within a frame matters: joins and departures first, then the timers that can change
// the state, then what follows the state, and last the looks and the HUD, which read the result.
void KKRGameRoot::Update() {
  // The names of the match's players, and the players who left during the round.
  const std::map<std::string, std::string>& presences = HandleJoinLeaveMatch::PlayerPresences();
  for (const auto& [id, name] : presences) {
    GameManager.SetPlayerName(id, name);
    // The insert succeeds only for an id not seen in the last frame, so a join is reported once.
    // On the first frame everyone already in the match counts as joining, which matters only to a
    // running start countdown.
    if (present_.insert(id).second && id != PlayerData::UserId) GameManager.OnPlayerJoined();
  }
  // Ids no longer present are dropped, so a player who comes back counts as joining again. The
  // erase returns the next position, which keeps the walk valid.
  for (auto it = present_.begin(); it != present_.end();) it = presences.contains(*it) ? std::next(it) : present_.erase(it);
  for (const auto& [id, player] : GameManager.Players()) {
    // Stops after one departure, as OnPlayerLeft changes the players being walked. Two players
    // leaving together are handled in two successive frames; the Disconnected state keeps the
    // first from being reported again.
    if (id != PlayerData::UserId && player.state != KKRPlayerState::Disconnected && !presences.contains(id)) {
      GameManager.OnPlayerLeft(id);
      break;
    }
  }
  // Unscaled time, so the start countdown and the wait after a defeat keep real seconds even if
  // the game's time is slowed or halted.
  GameManager.UpdateStartCountdown(lv::engine::Time::UnscaledDeltaTime());
  GameManager.UpdateStates(lv::engine::Time::UnscaledDeltaTime());
  FollowState();
  if (cheat) GameManager.ChestInputDetection();
  KeepCameraOnAPlayer();
  GameManager.UpdateGhosts(lv::engine::Time::DeltaTime());
  // Comes after UpdateGhosts so that the bodies are drawn where this frame has moved them.
  ghostLooks_.Sync(GameManager.GhostManagerForCharacters(), transform());
  shadowLooks_.Sync(GameManager.GhostManagerForCharacters().Shadows(), GameManager.LightOn(), transform());
  // Must come before the ended statuses are dropped: a buff that ended stands at 0 for this one
  // pass, which lets the HUD hide its box.
  if (UIManager) UIManager->Follow(GameManager);
  // The HUD has hidden the boxes of the buffs that ended.
  GameManager.DropEndedStatuses();
  secondTimer_ += lv::engine::Time::UnscaledDeltaTime();
  // The remainder is kept so the seconds do not drift: 0.9 plus a frame of 0.2 gives 1.1, fires
  // once and leaves 0.1. After a stall of 3 s it fires once in this frame and catches up over the
  // next two.
  if (secondTimer_ >= 1.0f) {
    secondTimer_ -= 1.0f;
    GameManager.OnSecond();
  }
}

// Called from the frame and after each game push, and acts once per change because the state is
// remembered first. Entering play needs nothing here; any other state silences the loops, and only
// the lobby takes the rooms down, so they still stand behind the result of a round.
void KKRGameRoot::FollowState() {
  const KKRGameManager::State state = GameManager.CurrentState();
  if (state == followedState_) return;
  followedState_ = state;
  if (state == KKRGameManager::kPlaying) return;
  AudioPlayer.StopAllLoopSFX();
  if (state == KKRGameManager::kLobby) ClearRooms();
}

void KKRGameRoot::KeepCameraOnAPlayer() {
  PartyGameCameraControl* camera = UIManager ? UIManager->cameraControl.Get() : nullptr;
  PlayerCharacter* main = CharacterManager ? CharacterManager->MainCharacter() : nullptr;
  if (camera == nullptr || main == nullptr) return;
  // A watched player keeps the view; a character that is no longer the match's gives it back.
  PlayerCharacter* focus = camera->currentTargetFocus.Get();
  // The focus is looked up again by its id and compared as an object. A character that was
  // removed, or replaced by a new one under the same id, no longer matches and the view returns to
  // the local player.
  if (focus == main || (focus != nullptr && CharacterManager->GetPlayerCharacter(focus->UserId) == focus)) return;
  camera->SetFollowTarget(main);
}

void KKRGameRoot::EnableDeveloperTools() {
  // Placed once. Its presence is also what makes Update read the developer keys.
  if (cheat) return;
  lv::engine::Ref<KKRGameRoot> self(this);
  cheat = KKRCheat::Place(UIManager ? UIManager->transform() : transform(), &GameManager, [self] {
    if (KKRGameRoot* root = self.Get()) root->Leave();
  });
}

void KKRGameRoot::OnOpenWorldChat() {
  if (UIManager) UIManager->UnfocusMode(true);
}

void KKRGameRoot::OnCloseWorldChat() {
  if (UIManager) UIManager->FocusMode();
}

// The lobby root sees each push first; a ready-state push ends there. The manager must take the
// map push before the scene is built, since furniture and rooms are read from its house and draw.
void KKRGameRoot::OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) {
  PartyGameLobbyRoot::OnServerPush(opCode, response, targetUserId);
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::UpdateReadyState)) return;
  GameManager.OnServerPush(opCode, response);
  if (opCode == static_cast<std::int64_t>(KKRGameOpCode::GenerateMap)) {
    PlaceFurniture();
    BuildRooms();
  }
  FollowState();
  // The exit opens once the bag's key slots are full.
  if (GameManager.Bag().HasAllKeys()) {
    // Tested after each game push, as a key can arrive with any of them or before the door stands.
    // The door's own flag keeps the line from being written again.
    if (Door* exit = Door::EscapDoor(); exit != nullptr && !exit->isEscapValide) {
      exit->SetEscapValide();
      GameManager.AddLine("The exit door opens");
    }
  }
}

// Two answers are used here, the decipher's and the debug status; the lobby root has already had
// its turn with both.
void KKRGameRoot::OnServerResponse(std::int64_t opCode, const std::string& response) {
  PartyGameLobbyRoot::OnServerResponse(opCode, response);
  if (opCode != static_cast<std::int64_t>(KKRGameOpCode::Decipher) && opCode != kKKRDebugMatchMessageCode) return;
  // The answer's data; a whole envelope gives its "data".
  boost::system::error_code error;
  // Parsing with an error code does not throw; a broken text simply yields no data. The pointer
  // below reaches into this value, so the value has to stay in scope until the data is used.
  const json::value parsed = json::parse(response, error);
  const json::value* data = !error && parsed.is_object() ? parsed.as_object().if_contains("data") : nullptr;
  if (opCode == kKKRDebugMatchMessageCode) {
    ShowDebugMatchStatus(data != nullptr ? *data : parsed, response);
    return;
  }
  if (data == nullptr) {
    GameManager.OnDecipherResponse(response);
    return;
  }
  // A text is passed on as it stands, since serializing it would add quotes and escapes. So "data"
  // given as the object {"a":1} or as a text holding {"a":1} reaches the manager in the same form.
  GameManager.OnDecipherResponse(data->is_string() ? std::string(data->as_string()) : json::serialize(*data));
}

void KKRGameRoot::ShowDebugMatchStatus(const json::value& data, const std::string& response) {
  DebugMatchStatus status;
  try {
    // Throws when the data lacks the expected shape; the status is then logged with the raw answer
    // and no line is written.
    status = lv::json::Read<DebugMatchStatus>(data, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& fault) {
    Debug::LogWarning(std::string("The round's debug status does not fit: ") + fault.what() + ": " + response);
    return;
  }
  std::string bag;
  for (const KKRBagCount& held : status.bag)
    bag += (bag.empty() ? "" : ", ") + held.itemId + " x" + std::to_string(held.count);
  // With the light on and two items held this reads "Developer: playing, light on, not solved, 3
  // players, bag: item011 x1, item030 x2".
  GameManager.AddLine(std::string("Developer: ") + (status.playing ? "playing" : "not playing") +
                      (status.light ? ", light on" : ", light off") + (status.solved ? ", solved" : ", not solved") +
                      ", " + std::to_string(status.players) + " players, bag: " + (bag.empty() ? "empty" : bag));
}

// Decides whether the network layer shows its error popup (true) and does the game's own clean-up
// for the refused request on the way. Three groups are told apart: developer requests, requests of
// the round, and all others.
bool KKRGameRoot::IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) {
  // A refused start takes the host's loading cover away (Start is usable again after its cooldown).
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame)) GameManager.HideLoadingCover();
  // A developer request the world refused keeps the network error popup, with its line.
  if ((opCode >= static_cast<std::int64_t>(KKRGameOpCode::CheatGetKeys) &&
       opCode <= static_cast<std::int64_t>(KKRGameOpCode::CheatGetCipherItem)) ||
      opCode == kKKRDebugMatchMessageCode) {
    boost::system::error_code error;
    const json::value parsed = json::parse(response.Data, error);
    const json::value* message = !error && parsed.is_object() ? parsed.as_object().if_contains("message") : nullptr;
    // The envelope's message when there is one, else the raw answer, so the line says something
    // even if the text cannot be parsed.
    GameManager.AddLine("Refused: developer request " + std::to_string(opCode) + ": " +
                        (message && message->is_string() ? std::string(message->as_string()) : response.Data));
    return true;
  }
  // Every other request of the game, the lobby's 611, 612, 615 and 617 among them, keeps the
  // network error popup.
  if (!IsRoundRequest(opCode)) return true;
  boost::system::error_code error;
  const json::value parsed = json::parse(response.Data, error);
  const json::value* ok = !error && parsed.is_object() ? parsed.as_object().if_contains("ok") : nullptr;
  // Without a boolean "ok" it cannot be told what was refused, so the answer is logged and no
  // popup appears.
  if (ok == nullptr || !ok->is_bool()) {
    Debug::LogWarning("A refused VuduvAdido request without its envelope: " + response.Data);
    return false;
  }
  // With "ok" false the game answers by itself: the manager stops what the request had started, a
  // line gives the reason, and the popup stays away. With "ok" true the popup is allowed. The test
  // above has already shown that the answer is an object, so reading its message cannot throw.
  if (!ok->as_bool()) {
    GameManager.OnRequestRefused(opCode);
    const json::value* message = parsed.as_object().if_contains("message");
    GameManager.AddLine("Refused: " + (message && message->is_string() ? std::string(message->as_string()) : std::string()));
  }
  return ok->as_bool();
}

// Replaces the furniture of the last house: objects destroyed, the manager's list emptied, then
// one object with a collider made for each piece of the new house. A repeated map push therefore
// leaves no doubles.
void KKRGameRoot::PlaceFurniture() {
  for (const lv::engine::Ref<lv::engine::GameObject>& object : furnitureObjects_) {
    if (object) lv::engine::Object::Destroy(object);
  }
  furnitureObjects_.clear();
  GameManager.FurnitureManager.Clear();
  for (const KKRFurniture& furniture : GameManager.House().Furniture()) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create("Furniture " + furniture.id, transform());
    object->SetLayer(KKRCharacterManager::kFurnitureLayer);
    object->transform()->SetPosition(lv::engine::Vector3{furniture.at.x, 0, furniture.at.z});
    auto* volume = object->AddComponent<lv::engine::SphereCollider>();
    volume->radius = kFurnitureRadius;
    auto* piece = object->AddComponent<KKRFurnitureObject>();
    piece->decorId = furniture.id;
    piece->furnitureType = furniture.type;
    // Taken from the collider's bounds, so the object has to be in its place first; read earlier,
    // it would give the centre of a piece at its starting position.
    piece->Center = lv::engine::Physics::BoundsCenter(*volume);
    // The manager may already know these states when the pieces are made. Copying them in keeps a
    // new piece from showing a dark generator or an unsolved cipher against the round's state.
    piece->working = furniture.type == KKRFurnitureType::Generator && GameManager.GeneratorWorking();
    piece->deciphered = furniture.type == KKRFurnitureType::Decipher && GameManager.Solved();
    GameManager.FurnitureManager.SetupFurniture(piece);
    kkr_view::DressFurniture(*piece, [this](std::string_view id) -> const KKRFurniture* { return GameManager.House().FindFurniture(id); });
    furnitureObjects_.emplace_back(object);
  }
}

void KKRGameRoot::BuildRooms() {
  // An empty draw means there is no house to build, and the two managers are missing when the
  // house description did not load.
  if (!ZoneManager || !RoomManager || GameManager.Draw().empty()) return;
  // On failure the player is not moved into a first room, and the game's lines say why the house
  // is missing.
  if (!ZoneManager->GenerateRoom(GameManager.Draw())) {
    GameManager.AddLine("The rooms of the house could not be built");
    return;
  }
  RoomManager->ChangeToFirstRoom();
  // The circle stands where the drawn house holds it.
  if (MagicCircle* circle = MagicCircle::Instance()) {
    // The circle is moved even while it is hidden, so it is in place when the world enables it. A
    // house without one leaves it where it was.
    if (const std::optional<KKRPoint> at = GameManager.House().MagicCircle()) circle->transform()->SetPosition(lv::engine::Vector3{at->x, 0, at->z});
  }
  std::string locked;
  for (const auto& [id, created] : RoomManager->createdRoomDictionary) {
    std::int32_t open = 0;
    // A room whose object or doors are gone counts as 0 open doors. A room with three doors, one
    // of them locked, is listed with ":2" after its id.
    if (created.room) {
      for (const lv::engine::Ref<Door>& door : created.room->doors) open += door && !door->isLocked ? 1 : 0;
    }
    locked += (locked.empty() ? "" : ", ") + id + ":" + std::to_string(open);
  }
  GameManager.AddLine("The rooms stand, open doors by room " + locked);
}

// The rooms go before the view returns to the lobby hall, and the zones' ready marks are cleared
// last so that the next draw starts afresh.
void KKRGameRoot::ClearRooms() {
  if (RoomManager) {
    RoomManager->ClearRoom();
    RoomManager->ChangeToLobby();
  }
  if (ZoneManager) ZoneManager->ClearReady();
}

// The caller keeps the position, so several readers can follow the lines independently. With next
// at 3 and five lines it returns the last two and sets next to 5; a call without new lines returns
// nothing and leaves it alone.
std::vector<std::string> KKRGameRoot::LinesFrom(std::size_t& next) const {
  const std::vector<std::string>& lines = GameManager.Lines();
  std::vector<std::string> fresh;
  for (; next < lines.size(); ++next) fresh.push_back(lines[next]);
  return fresh;
}

void KKRGameRoot::OnDestroy() {
  // Cleared only while it still points here: the next scene's root may have set itself in Awake
  // before this one is destroyed.
  if (Root == this) Root = nullptr;
  // The looks are cleared while the ghost manager they take is still alive, and before the lobby
  // root ends its own part.
  ghostLooks_.Clear(GameManager.GhostManagerForCharacters());
  shadowLooks_.Clear();
  PartyGameLobbyRoot::OnDestroy();
}

}  // namespace Lumaville
