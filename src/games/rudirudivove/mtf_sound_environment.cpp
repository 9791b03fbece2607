/*
 * Plays the game's music and effects through the town's sound manager and counts down the seconds
 * of a phase. A request notes its clip name before it tries to play, so the record also holds
 * clips that failed or found no sound manager. The timer moves only when its owner calls Update,
 * and a finished countdown lets go of both callbacks before the completion runs.
 */
#include "games/rudirudivove/mtf_sound_environment.hpp"

#include <exception>
#include <string>
#include <utility>

#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "games/party/party_game_town.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

void MTFSoundManager::Note(std::string name) {
  played_.push_back(std::move(name));
  // The 65th name pushes out the first; the order of the rest stays.
  if (played_.size() > 64) played_.erase(played_.begin());
}

// A sound that cannot play is logged; the game goes on without it.
void MtfPlayThrough(const std::string& name, bool music) {
  try {
    SoundManager* sound = PartyGameTown::Sound();
    if (sound == nullptr) return;
    if (music) {
      sound->PlayBGM(name);
    } else {
      sound->PlayOneShotSFX(name);
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("RuDiruDivove's sound " + name + " did not play: " + e.what());
  }
}

void MTFSoundManager::PlayLobbyModeBGM() {
  Note(std::string(kLobbyMusic));
  MtfPlayThrough(std::string(kLobbyMusic), true);
}

void MTFSoundManager::PlayGameModeBGM() {
  Note(std::string(kGameMusic));
  MtfPlayThrough(std::string(kGameMusic), true);
}

void MTFSoundManager::PlayOneShot(SfxEnum sfx) {
  // The member's clip (SfxData): "ububu_scream" plays "partygame_scream".
  const std::string name = SfxData::GetSfxName(sfx);
  Note(name);
  MtfPlayThrough(name, false);
}

void MTFTimer::Start(float duration, std::function<void(float)> onUpdate, std::function<void()> onCompleted) {
  m_onUpdate = std::move(onUpdate);
  m_onCompleted = std::move(onCompleted);
  m_timeDuration = duration;
  if (m_onUpdate) m_onUpdate(m_timeDuration);
}

void MTFTimer::Update(float deltaTime) {
  m_timeDuration -= deltaTime;
  if (m_onUpdate) m_onUpdate(m_timeDuration);
  if (m_timeDuration > 0) return;
  // With 0.1 s left and a tick of 0.3 s, the listener gets about -0.2 above and then 0 here.
  m_timeDuration = 0;
  if (m_onUpdate) m_onUpdate(0);
  Completed();
}

void MTFTimer::Completed() {
  m_onUpdate = nullptr;
  // The completion may start the timer again: it runs from a moved-out copy.
  std::function<void()> done = std::move(m_onCompleted);
  // A moved-from std::function has no specified content, so it is emptied by hand before done()
  // can set a new one.
  m_onCompleted = nullptr;
  if (done) done();
}

void MTFTimer::UpdateListener() {
  if (m_onUpdate) m_onUpdate(m_timeDuration);
}

void MTFTimer::Clear() {
  m_onUpdate = nullptr;
  m_onCompleted = nullptr;
  m_timeDuration = 0;
}

}  // namespace Lumaville
