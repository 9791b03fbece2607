/*
 * Runs the scene's timed effects and decides which sounds are passed to the sound manager. An
 * effect goes from CreateEffect, through the delay queue if it has one, to Show, which takes a
 * pooled copy and records it; UpdateEffect later retires it by that record. The list, the id map
 * and the count are changed together in Show and UpdateEffect. The audio half keeps its own list
 * of running loops, so starting a loop twice has no effect.
 */
#include "games/vuduvadido/kkr_effects.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;

namespace {

// A standard exception from the callback is logged here, so it cannot cut short the UpdateEffect
// pass that showed the effect.
void KKREffectCall(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("VuduvAdido effect: its callback failed: ") + e.what());
  }
}

}  // namespace

// ---- KKREffectManager

void KKREffectManager::InitPool(const GameObject* prefab) {
  Pooling* pooling = VuduvAdidoTown::Pools();
  if (prefab == nullptr || pooling == nullptr) return;
  if (!pooling->CheckPoolIsLoad(prefab->name())) pooling->PreLoad(prefab->name(), prefab, kPreload);
}

void KKREffectManager::CreateEffect(const GameObject* prefab, lv::engine::Vector3 position, std::int32_t delayMillisecond,
                                    float lifeTime, std::function<void()> onCreated) {
  if (prefab == nullptr) {
    Debug::LogWarning("VuduvAdido effect: no template, nothing shown");
    return;
  }
  InitPool(prefab);
  if (delayMillisecond >= 1) {
    Delayed waiting;
    waiting.prefab = const_cast<GameObject*>(prefab);
    waiting.position = position;
    // Milliseconds become seconds because UpdateEffect subtracts the frame's delta time: 250 gives
    // 0.25.
    waiting.left = static_cast<float>(delayMillisecond) / 1000.0f;
    waiting.lifeTime = lifeTime;
    waiting.onCreated = std::move(onCreated);
    delayed_.push_back(std::move(waiting));
    return;
  }
  Show(prefab, position, lifeTime, onCreated);
}

void KKREffectManager::Show(const GameObject* prefab, lv::engine::Vector3 position, float lifeTime,
                            const std::function<void()>& onCreated) {
  Pooling* pooling = VuduvAdidoTown::Pools();
  GameObject* effect = pooling != nullptr ? pooling->GetObject(prefab->name(), prefab) : nullptr;
  if (effect == nullptr) {
    Debug::LogWarning("VuduvAdido effect: the pool \"" + prefab->name() + "\" gave nothing");
    return;
  }
  effect->SetActive(true);
  effect->transform()->SetPosition(position);
  // The record carries the pool's name and the object's id rather than the object, so it can be
  // retired even if the object is gone by then. Both records exist before the callback runs.
  effectUpdaterList.push_back(EffectUpdater{prefab->name(), effect->GetInstanceID(), lifeTime});
  effectObject[effect->GetInstanceID()] = effect;
  ++arriveCount;
  KKREffectCall(onCreated);
}

void KKREffectManager::UpdateEffect(float deltaTime) {
  // The delayed ones due now, in the order they were asked for.
  for (std::size_t i = 0; i < delayed_.size();) {
    delayed_[i].left -= deltaTime;
    if (delayed_[i].left > 0) {
      ++i;
      continue;
    }
    // The entry is moved out and erased before Show because the callback may call CreateEffect,
    // which can grow this vector and would invalidate a reference into it. The index stays put,
    // since the next entry has slid into this slot.
    Delayed due = std::move(delayed_[i]);
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    if (const GameObject* prefab = due.prefab.Get()) Show(prefab, due.position, due.lifeTime, due.onCreated);
  }
  if (arriveCount == 0) return;
  for (auto it = effectUpdaterList.begin(); it != effectUpdaterList.end(); ++it) {
    it->lifeTime -= deltaTime;
    if (it->lifeTime > 0) continue;
    // Retired by its record even when its object went elsewhere.
    const auto found = effectObject.find(it->objectId);
    if (found != effectObject.end()) {
      if (Pooling* pooling = VuduvAdidoTown::Pools(); pooling != nullptr && found->second) {
        pooling->ReturnObject(it->poolName, found->second.Get());
      }
      effectObject.erase(found);
    }
    // Erasing invalidates the iterator, hence the return right after. With lifetimes 0.01, 0.01
    // and 1.0 and a frame of 0.02, the first ends now while the other two are not aged until the
    // next frame.
    effectUpdaterList.erase(it);
    --arriveCount;
    return;
  }
}

void KKREffectManager::Update() { UpdateEffect(lv::engine::Time::DeltaTime()); }

// ---- KKRAudioPlayer

void KKRAudioPlayer::PlaySFX(SfxEnum sfx) {
  // The counters change before the sound manager is looked up, so they rise even when there is
  // none.
  ++heardCount_;
  lastHeard_ = sfx;
  const std::string name = SfxData::GetSfxName(sfx);
  Debug::Log("VuduvAdido sound: " + name);
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayOneShotSFX(name);
}

void KKRAudioPlayer::PlaySFXWithRoomOcclusion(SfxEnum sfx, const std::string& fromRoomId) {
  const KKRRoom* room = game != nullptr ? game->LocalRoom() : nullptr;
  // Without a game or a local room the sound is dropped, not played.
  if (room == nullptr || room->id != fromRoomId) return;
  PlaySFX(sfx);
}

void KKRAudioPlayer::PlayLoopSFX(SfxEnum sfx) {
  if (std::find(loopSfxPlaying.begin(), loopSfxPlaying.end(), sfx) != loopSfxPlaying.end()) return;
  loopSfxPlaying.push_back(sfx);
  Debug::Log("VuduvAdido sound: " + SfxData::GetSfxName(sfx) + " loops");
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayLoopSFX(SfxData::GetSfxName(sfx));
}

void KKRAudioPlayer::StopLoopSFX(SfxEnum sfx) {
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->StopLoopSFX(SfxData::GetSfxName(sfx));
  std::erase(loopSfxPlaying, sfx);
}

void KKRAudioPlayer::StopAllLoopSFX() {
  // Counted before the empty check, so the count tells how often a stop was asked for, not how
  // often a loop ended.
  ++stopCount_;
  if (loopSfxPlaying.empty()) return;
  // This also takes the knocking off the list, so the loop below does not stop it a second time.
  StopLoopSFX(SfxEnum::doorKnock);
  const std::vector<SfxEnum> loops = std::move(loopSfxPlaying);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  loopSfxPlaying.clear();
  SoundManager* sound = SoundManager::GetExitInstance();
  for (SfxEnum sfx : loops) {
    if (sound != nullptr) sound->StopLoopSFX(SfxData::GetSfxName(sfx));
  }
}

void KKRAudioPlayer::PlayLobbyBGM() {
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayBGM(kLobbyBgm);
}

void KKRAudioPlayer::PlayGamePlayBGM() {
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayBGM(kPlayingBgm);
}

void KKRAudioPlayer::CheckActiveGhostNearySound() {
  // Without a boss or a local player in a room there is nothing to start or stop.
  if (game == nullptr || !game->GhostManager().HasBoss() || game->LocalRoom() == nullptr) return;
  // The ghost manager decides whether a ghost is next door (it tells the round's loop cues too).
  if (game->GhostManager().Knocking()) {
    // Repeated calls do not restart the knocking, because PlayLoopSFX returns when the loop is
    // already listed.
    PlayLoopSFX(SfxEnum::doorKnock);
  } else {
    StopLoopSFX(SfxEnum::doorKnock);
  }
}

}  // namespace Lumaville
