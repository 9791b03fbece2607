#pragma once
// Installs the social server of the player state (SocialServices::Server) on the network facade:
// the popularity vote, the friend count of another player and the friend writes.
namespace Lumaville {

class SocialServerInstaller {
 public:
  // Called once at start-up, after the network facade is set up.
  static void Install();
};

}  // namespace Lumaville
