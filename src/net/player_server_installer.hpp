#pragma once
// Installs the game server of the player state (PlayerServer) on the network facade: storage
// reads and writes, the signed-in account, the account-binding gift and the socket's state.
namespace Lumaville {

class PlayerServerInstaller {
 public:
  // Called once at start-up, after the network facade is set up.
  static void Install();
};

}  // namespace Lumaville
