/*
 * Puts the game's scene together on the root's object and passes game events on to its parts.
 * Build makes the bushes, characters, spirit effect, skill effects and presenter in that order,
 * since later parts take pointers to earlier ones. The parts reach the root through callbacks that
 * look up its game manager and camera at call time, so either may be absent when Build runs.
 * BuildBushes then lays out the field and lobby from the settings, and OnSkillUsed and OnAttack
 * hand events to the parts Build stored.
 */
#include "games/rudirudivove/mtf_scene.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/party/party_game_town.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_character_manager.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_scene_view.hpp"
#include "games/rudirudivove/mtf_skill_effects.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville::PartyGame::RuDiruDivove {

namespace en = lv::engine;
using en::Debug;
using en::Task;

namespace {

void MtfSceneSound(const std::string& name) {
  if (SoundManager* sound = PartyGameTown::Sound()) sound->PlayOneShotSFX(name);
}

// Code and payload are taken by value because callers forget the task: both must live in the
// coroutine after the caller's own variables are gone. A failed send ends in the warning and is
// not retried.
Task<void> MtfSceneSend(std::int64_t code, std::optional<std::string> payload) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::move(payload),
                                                                   std::string());
  if (!sent) Debug::LogWarning("The RuDiruDivove request " + std::to_string(code) + " was not sent");
}

Task<void> MtfScenePeer(std::int64_t code) {
  PartyGameMessage peer = CreatePartyGameMessage(PartyGameOpCodeState::Game, code, std::nullopt);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg, std::move(peer), std::string(),
                                                     std::string());
}

}  // namespace

void MTFScene::RegisterTemplates() {
  MTFCharacterManager::RegisterTemplates();
  MTFTemplates::Register();
  // Build instantiates the effect by this key, so registration has to come before it. Build
  // accepts a null instance and then leaves the bush manager's bushBreakParticlePrefab as it was.
  en::PrefabRegistry::Register(kBushBreakEffect, [] {
    en::GameObject* object = en::GameObject::Create("BushBreak");
    object->AddComponent<en::ParticleSystem>();
    object->AddComponent<EffectPool>()->lifeTime = 1.5f;
    return object;
  });
}

MTFScene* MTFScene::Of(const MTFGameRoot& root) { return root.GetComponent<MTFScene>(); }

MTFScene* MTFScene::Build(MTFGameRoot& root) {
  en::GameObject* object = root.gameObject();
  auto* scene = object->AddComponent<MTFScene>();
  scene->root = &root;
  // The root and the scene now point at each other; OnDestroy takes this side back.
  root.characterModule = scene;

  en::GameObject* field = en::GameObject::Create("Bushes", object->transform());
  auto* bushes = field->AddComponent<MTFBushManager>();
  if (en::GameObject* effect = en::PrefabRegistry::Instantiate(kBushBreakEffect)) {
    effect->transform()->SetParent(field->transform());
    // The instance serves as the manager's prefab, so it is kept inactive under the field instead
    // of showing as an effect itself.
    effect->SetActive(false);
    bushes->bushBreakParticlePrefab = effect->GetComponent<EffectPool>();
  }
  // An empty result covers both a root without a game manager and a local player without a record,
  // so a caller can't tell the two apart.
  bushes->localRole = [&root]() -> std::optional<eMTFPlayerRole> {
    if (!root.gameManager) return std::nullopt;
    const std::optional<MTFPlayerRuntimeInfo> info = root.gameManager->LocalPlayerInfo();
    if (!info) return std::nullopt;
    return info->role;
  };
  bushes->Initialize();
  scene->bushes = bushes;

  en::GameObject* players = en::GameObject::Create("Characters", object->transform());
  // The scene owns the manager through this shared pointer. The context, the skill effects and the
  // presenter get bare pointers to it, so they must not be used once the last shared pointer is
  // gone.
  scene->characters = std::make_shared<MTFCharacterManager>();
  MTFCharacterManager& characters = *scene->characters;
  characters.group = players->transform();
  MTFCharacterContext& context = characters.context;
  context.bushes = bushes;
  context.characters = &characters;
  context.currentParse = [&root] {
    // Without a game manager the game counts as still waiting.
    return root.gameManager ? root.gameManager->CurrentPlayParse() : eMTFParseStateType::ParseWaiting;
  };
  context.playerInfo = [&root](const std::string& id) -> std::optional<MTFPlayerRuntimeInfo> {
    return root.gameManager ? root.gameManager->GetPlayerInfo(id) : std::nullopt;
  };
  context.sendRequest = [](std::int64_t code, std::string payload) { MtfSceneSend(code, std::move(payload)).Forget(); };
  context.sendPeer = [](std::int64_t code) { MtfScenePeer(code).Forget(); };
  context.announce = [&root](const std::string& key) { root.Log("RuDiruDivove: " + LocalizationSystem::GetMTFLocalized(key)); };
  context.kicked = [&root] { root.GetKicked(); };
  context.hostUserId = [&root]() -> std::string {
    // A logic_error from MatchData becomes an empty host id, so whoever compares ids must be ready
    // for an empty one. Other exceptions pass through.
    try {
      return root.MatchData().meta.hostUserId;
    } catch (const std::logic_error&) {
      return {};
    }
  };
  context.playSound = MtfSceneSound;
  context.followLocal = [&root](PlayerCharacter* local) {
    if (PartyGameCameraControl* camera = root.cameraController.Get()) camera->SetFollowTarget(local);
  };

  auto* spirit = object->AddComponent<MTFCameraScreenEffectController>();
  spirit->spiritVolume = en::GameObject::Create("SpiritVolume", object->transform());
  mtf_view::DressSpiritVolume(spirit->spiritVolume.Get());
  spirit->spiritVolume->SetActive(false);
  scene->spirit = spirit;

  auto* skills = object->AddComponent<MTFSkillEffectController>();
  skills->scene.bushes = bushes;
  skills->scene.characters = &characters;
  skills->scene.isLocalPlayer = [&root](const std::string& id) { return root.IsLocalPlayer(id); };
  skills->scene.playSound = MtfSceneSound;
  skills->Initialize();
  scene->skills = skills;
  // A dead local player watches as a spirit: the camera's spirit effect, and every bush's marks
  // shown as they stand, whoever cast them; both end when the player lives again.
  context.spiritEffect = [spiritRef = en::Ref<MTFCameraScreenEffectController>(spirit),
                          skillsRef = en::Ref<MTFSkillEffectController>(skills)](bool on) {
    if (MTFCameraScreenEffectController* effect = spiritRef.Get()) effect->ActiveSpiritEffect(on);
    if (MTFSkillEffectController* marks = skillsRef.Get()) marks->ActiveSpiritMode(on);
  };

  auto* presenter = object->AddComponent<MTFScenePresenter>();
  presenter->root = &root;
  presenter->bushes = bushes;
  presenter->skills = skills;
  presenter->characters = &characters;
  scene->presenter = presenter;
  return scene;
}

void MTFScene::BuildBushes(const MTFGameSettings& settings) {
  const MTFLobbyArea& area = settings.lobbyArea;
  if (MTFBushManager* manager = bushes.Get()) {
    manager->BuildFromSettings(settings);
    // The ground under every set's bushes, and the lobby's beside it.
    bool any = false;
    en::Vector3 min;
    en::Vector3 max;
    for (const auto& [name, points] : settings.bushSets) {
      for (const MTFBushPoint& point : points) {
        // The first point sets both corners, so the bounds don't start from a default vector and
        // take in a place without bushes. With points (2, 5) and (-1, 7) as x and z, both corners
        // start at (2, 5) and end as min (-1, 5) and max (2, 7).
        if (!any) min = max = en::Vector3(point.x, 0, point.z);
        min = en::Vector3(std::min(min.x, point.x), 0, std::min(min.z, point.z));
        max = en::Vector3(std::max(max.x, point.x), 0, std::max(max.z, point.z));
        any = true;
      }
    }
    // With no points in any set there are no bounds, and only the lobby gets ground.
    if (any) mtf_view::AddField(manager->transform(), min, max);
    // The area's x and z are its centre, so half the size goes to each side: centre (10, 0) with
    // width 8 and depth 6 runs from (6, -3) to (14, 3), before AddField adds its margin.
    mtf_view::AddField(manager->transform(), en::Vector3(area.x - area.width * 0.5f, 0, area.z - area.depth * 0.5f),
                       en::Vector3(area.x + area.width * 0.5f, 0, area.z + area.depth * 0.5f));
  }
  // The lobby values are set even when there is no bush manager. Players spawn at the lobby's
  // centre.
  if (!characters) return;
  characters->centerLobby = en::Vector3(area.x, 0, area.z);
  characters->areaSize = en::Vector3(area.width, 0, area.depth);
  characters->spawnPoint = characters->centerLobby;
}

Task<void> MTFScene::PrepareCharacters() {
  // The local copy keeps the manager alive while the coroutine is suspended, even if the scene is
  // destroyed meanwhile; nothing after the await touches this.
  std::shared_ptr<MTFCharacterManager> manager = characters;
  if (!manager) co_return;
  co_await manager->PrepareLocalCharacter("RuDiruDivove");
}

void MTFScene::OnSkillUsed(const MTFPlayerUseSkillMessage& message) {
  if (!root || skills.Get() == nullptr || presenter.Get() == nullptr) return;
  // The presenter syncs first, so that the effect is applied on top of the current records and not
  // on an older picture of them.
  presenter->Sync();
  MTFPlayerUseSkillMessage scene = message;
  // The message numbers bushes differently from the scene, and the skill controller looks them up
  // by scene index. The index is changed in a copy because the message is const and belongs to the
  // caller.
  scene.targetIndex = MTFScenePresenter::SceneIndex(root->bushManager, message.targetIndex);
  const std::optional<MTFPlayerRuntimeInfo> local = root->gameManager ? root->gameManager->LocalPlayerInfo() : std::nullopt;
  skills->ExecuteServerPushMesshage(local, scene);
}

void MTFScene::OnAttack(const std::string& playerId) {
  if (characters) characters->PlayAttackAnimation(playerId);
}

std::vector<std::string> MTFScene::DescribeBushes() const {
  return presenter.Get() != nullptr ? presenter->DescribeBushes() : std::vector<std::string>{};
}

std::vector<std::string> MTFScene::DescribeCharacters() const {
  return presenter.Get() != nullptr ? presenter->DescribeCharacters() : std::vector<std::string>{};
}

// Gives no line without a game manager, one "no skills" line without a local record, and otherwise
// a single line such as "RuDiruDivove: skills: skill0001 ready (only while hidden); skill0003
// used;".
std::vector<std::string> MTFScene::DescribeSkills() const {
  std::vector<std::string> lines;
  if (!root || !root->gameManager) return lines;
  const std::optional<MTFPlayerRuntimeInfo> info = root->gameManager->LocalPlayerInfo();
  if (!info) {
    lines.emplace_back("RuDiruDivove: no skills (no role)");
    return lines;
  }
  const MTFLocalCharacterController* local = characters ? characters->LocalController() : nullptr;
  std::string line = "RuDiruDivove: skills:";
  for (const auto& skill : info->skills) {
    if (!skill) continue;
    line += " " + skill->id + (skill->isReady ? " ready" : " used");
    // The note needs a local controller that reports the skill as not usable now; without a
    // controller the skill is listed plainly.
    if (skill->id == "skill0001" && local != nullptr && !local->blockSkillUsable) line += " (only while hidden)";
    line += ";";
  }
  lines.push_back(std::move(line));
  return lines;
}

Character* MTFScene::GetMainCharacter() { return characters ? characters->MainCharacter() : nullptr; }

ICharacterManager* MTFScene::GetCharacterManager() { return characters.get(); }

void MTFScene::OnDestroy() {
  // Clears the root's pointer only while it still names this scene, so a module set in its place
  // stays.
  if (root && root->characterModule == this) root->characterModule = nullptr;
}

}  // namespace Lumaville::PartyGame::RuDiruDivove
