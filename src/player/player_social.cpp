#include "player/player_social.hpp"

#include <memory>

#include "player/player_services.hpp"

namespace Lumaville {

namespace {

struct SocialState {
  std::shared_ptr<::Lumaville::Popular> popular = std::make_shared<::Lumaville::Popular>();
  ::Lumaville::Trophy trophy;
  ::Lumaville::UnlockableManager unlockables;
  std::unique_ptr<::Lumaville::Community> community;
};

std::unique_ptr<SocialState>& State() {
  static std::unique_ptr<SocialState> state = std::make_unique<SocialState>();
  return state;
}

}  // namespace

::Lumaville::Popular& PlayerSocial::Popular() { return *State()->popular; }
::Lumaville::Trophy& PlayerSocial::Trophy() { return State()->trophy; }
::Lumaville::UnlockableManager& PlayerSocial::UnlockableManager() { return State()->unlockables; }

::Lumaville::Community& PlayerSocial::Community() {
  auto& community = State()->community;
  if (!community) community = std::make_unique<::Lumaville::Community>();
  return *community;
}

void PlayerSocial::Install() { PlayerServices::SetPopular(State()->popular); }

void PlayerSocial::ResetForTests() { State() = std::make_unique<SocialState>(); }

}  // namespace Lumaville
