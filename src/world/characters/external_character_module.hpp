#pragma once
// ExternalCharacterModule: the characters of a game that runs over the town on a match and an
// additive scene of its own (a party game, a board game), as the world's main character, emotions
// and match players see them. The running game's root sets one; the world finds it through its
// doors (`WorldDoors::ExternalGameCharacters`). Main thread.

namespace Lumaville {

class Character;
class ICharacterManager;

// The characters of an external game.
class ExternalCharacterModule {
 public:
  virtual ~ExternalCharacterModule() = default;
  // The local player's character in the game, or none.
  virtual Character* GetMainCharacter() { return nullptr; }
  // Whether the local player's character may play emotions now.
  virtual bool IsMainCharacterAbleEmotional() { return true; }
  // The game's character manager, which the match's players are handed to while the game runs; none
  // for a game without characters of its own.
  virtual ICharacterManager* GetCharacterManager() { return nullptr; }
};

}  // namespace Lumaville
