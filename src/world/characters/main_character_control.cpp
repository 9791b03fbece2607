#include "world/characters/main_character_control.hpp"

#include "world/characters/character.hpp"

namespace Lumaville {

Character* MainCharacterControl::MainGameCharacter() { return character_.Get(); }

Character* MainCharacterControl::GetCharacter() { return character_.Get(); }

void MainCharacterControl::ResetForTests() { character_.Reset(); }

}  // namespace Lumaville
