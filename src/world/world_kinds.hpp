#pragma once
// WorldKinds: what the composition root hands the world of its own at registration
// (`WorldTown::Own()`): the makers of what the features above the world give its objects. A maker
// not handed (a test that builds the world alone) leaves the object without it. Main thread.
#include <memory>

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class CharacterDuel;
class NpcConversation;
class PhotoSelfies;

struct WorldKinds {
  // An NPC's conversation (world/npc_conversation.hpp), the dialogs'.
  std::unique_ptr<NpcConversation> (*npcConversation)() = nullptr;
  // The photo mode's selfie spots (world/photo/photo_selfies.hpp), the minigame's.
  std::unique_ptr<PhotoSelfies> (*photoSelfies)() = nullptr;
  // A character's duel part (world/characters/character_duel.hpp), the arcade's: added to the
  // character's object, which owns it.
  CharacterDuel* (*characterDuel)(lv::engine::GameObject* object) = nullptr;
};

}  // namespace Lumaville
