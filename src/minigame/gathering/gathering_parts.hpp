#pragma once
// What the sources of the gathering minigames share: a character's animator (none without a
// character) and an object shown or hidden, touched only when that changes. Main thread only.
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "world/characters/character.hpp"

namespace Lumaville::gathering_parts {

inline CharacterAnimator* AnimatorOf(const lv::engine::Ref<Character>& character) {
  return character ? character->Animator() : nullptr;
}

inline void Show(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace Lumaville::gathering_parts
