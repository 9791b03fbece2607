/*
 * Switches the page's object on or off; isInit is untouched, so hiding a page does not make it
 * fill again.
 */
#include "social/community/character_data_show_data.hpp"

#include "engine/game_object.hpp"

namespace Lumaville::CharaterData {

void BaseShowDataCharacterData::Show() {
  if (lv::engine::GameObject* object = gameObject()) object->SetActive(true);
}

void BaseShowDataCharacterData::Hide() {
  if (lv::engine::GameObject* object = gameObject()) object->SetActive(false);
}

}  // namespace Lumaville::CharaterData
