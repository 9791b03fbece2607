#pragma once
// ClientScenes: the client's scenes on its road from the splash to the main scene, registered with
// the engine's scene manager by the composition root: the splash ("Splash", which checks the remote
// configuration), the title ("StartGame", which signs in to the game server the root set the client
// up for), character creation ("CreateCharacter"), the main scene ("MainGame", its
// MainGameController) and the additive scenes opened from it (the friend suggestion, the multiverse
// travel, the profile, the ring bell, the manual, the club, the club's gacha, the sticker book, the
// event menu, the item index, the protection house).
#include <string_view>

#include "engine/scene_manager.hpp"

namespace Lumaville {

class ClientScenes {
 public:
  static constexpr std::string_view kCreationScene = "CreateCharacter";
  static constexpr std::string_view kMainScene = "MainGame";

  static void Register(lv::engine::SceneManager& scenes);
};

}  // namespace Lumaville
