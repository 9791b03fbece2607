#pragma once
// CharacterCreationDoors: the doors of the character creation into the client above it, on its way
// to the main game: the tutorial started again for the new character, and the main scene's loading
// screen (its fraction started again at 0, the writer of its label). The application fills them
// with the tutorial's and the main scene's; the composition root hands them into the avatar's town
// (`AvatarTown::Door<const CharacterCreationDoors>()`). A door left empty does nothing. Main thread.
#include <functional>

namespace Lumaville {

class ITextTarget;

struct CharacterCreationDoors {
  std::function<void()> resetTutorial;
  std::function<void()> beginMainGameLoading;
  std::function<void(ITextTarget* label)> mainGameLoadingLabel;
};

}  // namespace Lumaville
