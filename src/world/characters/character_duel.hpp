#pragma once
// CharacterDuel: a character's part in a duel between two players of one match, a component on the
// character's object made by the duel's maker (`WorldKinds::characterDuel`). On the local player's
// own character it runs the local duel; on another player's it mirrors that player's answer. The
// character's control hands it the duel messages of the player the character stands for, once
// their sender has been checked. Main thread.
#include <functional>
#include <map>
#include <string>

#include "engine/component.hpp"
#include "net/realtime/match_message.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class Character;

class CharacterDuel : public lv::engine::Behaviour {
 public:
  using Data = std::map<OperationHashKey, MatchValue>;

  // The bubble built under the character's canvas in the world (hidden).
  virtual void BuildBubble(lv::engine::GameObject* canvas) = 0;
  // The local player's own character: its duel prepared; any other: its bubble hidden.
  virtual void Initialize() = 0;
  virtual void ResetActions() = 0;
  // A challenge (SendInvitation) and its acceptance (ConfirmInvitation) as the challenger's or the
  // accepter's client sent them; onConfirm runs once the local player accepts the challenge.
  virtual void ReceiveInvitation(const Data& data, std::function<void()> onConfirm) = 0;
  virtual void ReceiveAcceptance(const Data& data, const std::string& target) = 0;
  // On the main thread: a confirmation that starts the mirror over this character, and an answer
  // (RpsActionGame) of this character's player.
  virtual void MirrorConfirmation(Character* character, const Data& data) = 0;
  virtual void MirrorAnswer(Character* character, const Data& data) = 0;
};

}  // namespace Lumaville
