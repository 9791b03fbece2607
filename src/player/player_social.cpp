/*
 * Keeps the social components in one process-wide state object behind static accessors.
 * Popularity, trophies and unlockables exist from the first access, while the community pointer
 * stays empty until Install fills it, so Install has to run before Community is called.
 */
#include "player/player_social.hpp"

#include "core/slot_list.hpp"

#include <memory>
#include <stdexcept>

namespace Lumaville {

namespace {

struct SocialState {
  std::shared_ptr<::Lumaville::Popular> popular = std::make_shared<::Lumaville::Popular>();
  ::Lumaville::Trophy trophy;
  ::Lumaville::UnlockableManager unlockables;
  std::unique_ptr<::Lumaville::Community> community;
};

std::unique_ptr<SocialState>& PlayerSocialState() {
  // Built on first use, so it does not depend on the initialisation order of other statics. The
  // owning pointer itself is returned by reference, which lets ResetForTests swap the whole state.
  static std::unique_ptr<SocialState> state = std::make_unique<SocialState>();
  return state;
}

}  // namespace

::Lumaville::Popular& PlayerSocial::Popular() { return *PlayerSocialState()->popular; }
::Lumaville::Trophy& PlayerSocial::Trophy() { return PlayerSocialState()->trophy; }
::Lumaville::UnlockableManager& PlayerSocial::UnlockableManager() { return PlayerSocialState()->unlockables; }

::Lumaville::Community& PlayerSocial::Community() {
  auto& community = PlayerSocialState()->community;
  if (!community) throw std::logic_error("The community is not installed (PlayerSocial::Install)");
  return *community;
}

// A second call destroys the previous community, so references taken from Community() must not be
// kept across it.
void PlayerSocial::Install() { PlayerSocialState()->community = std::make_unique<::Lumaville::Community>(); }

void PlayerSocial::ResetForTests() { PlayerSocialState() = std::make_unique<SocialState>(); }

void PlayerSocial::AddSlots(SlotList& list) {
  // The community stays until the process ends: what goes down after the client is unwired may
  // still ask it.
  list.Add("the player's social components (`PlayerSocial` community)", "player", "`PlayerSocial::Install();`",
           [] { return PlayerSocialState()->community != nullptr; }, {});
}

}  // namespace Lumaville
