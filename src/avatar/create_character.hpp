#pragma once
// CreateCharacter: the character-creation node in its least form. It asks the player for a user
// name, checks it with the game's rule (AccountHelper::IsLegalUsername), sets it on the
// game-server account and goes on to the main scene. A refused name shows why and the player
// tries again. The widgets are kept as the texts and switches they show. Main thread only.
#include <string>

#include "engine/component.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class CreateCharacter : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view kNameUsedKey = "create_name_used_popup";

  // The confirm button: checks the typed name, sets it on the account, then the main scene. True
  // when the name was taken; false with the reason in errorText.
  lv::engine::Task<bool> SubmitName(std::string name);

  std::string nameInput;
  std::string errorText;
  bool submitting = false;  // the confirm button waits for the server's answer
  bool nameSet = false;
};

}  // namespace Lumaville
