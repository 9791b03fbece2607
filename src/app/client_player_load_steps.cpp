#include "app/client_player_load_steps.hpp"

#include "player/player_hub.hpp"

namespace Lumaville {

namespace {

// The hub's reset waits for the next restart (subscribed once, whatever the number of loads).
bool& HubResetPending() {
  static bool pending = false;
  return pending;
}

}  // namespace

lv::engine::Task<void> ClientPlayerLoadSteps::SubscribeRestart() {
  HubResetPending() = true;
  co_return;
}

void ClientPlayerLoadSteps::RunRestartResets() {
  if (!HubResetPending()) return;
  HubResetPending() = false;
  PlayerHub::Reset();
}

int ClientPlayerLoadSteps::PendingRestartResets() { return HubResetPending() ? 1 : 0; }

void ClientPlayerLoadSteps::ResetForTests() { HubResetPending() = false; }

}  // namespace Lumaville
