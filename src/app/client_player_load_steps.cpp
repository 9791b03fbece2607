/*
 * Loads the player's club and keeps at most one pending reset of the loaded player, run by the
 * restart event or by RunRestartResets. The id in HubReset is the shared state: nonzero means a
 * reset waits.
 */
#include "app/client_player_load_steps.hpp"

#include "core/restart_event.hpp"
#include "player/player_hub.hpp"
#include "social/club/club_manager.hpp"

namespace Lumaville {

namespace {

// The hub's reset subscribed to the next restart (once, whatever the number of loads); 0 for none.
RestartEvent::HandlerId& HubReset() {
  static RestartEvent::HandlerId id = 0;
  return id;
}

}  // namespace

lv::engine::Task<void> ClientPlayerLoadSteps::InitClub() {
  ClubManager::Instance().SubscribeDailyReset();
  co_await ClubManager::Instance().PlayerClub().InitSelf(true, true);
}

lv::engine::Task<void> ClientPlayerLoadSteps::SubscribeRestart() {
  if (HubReset() != 0) co_return;
  HubReset() = RestartEvent::Add([] {
    // Cleared first, so the next load can subscribe again and RunRestartResets finds nothing left
    // to run.
    HubReset() = 0;
    PlayerHub::Reset();
    ClubManager::Instance().PlayerClub().Reset(true);
  });
  co_return;
}

void ClientPlayerLoadSteps::RunRestartResets() {
  if (HubReset() == 0) return;
  // Unsubscribed before the resets run, so a later restart does not repeat them.
  RestartEvent::Remove(HubReset());
  HubReset() = 0;
  PlayerHub::Reset();
  ClubManager::Instance().PlayerClub().Reset(true);
}

int ClientPlayerLoadSteps::PendingRestartResets() { return HubReset() != 0 ? 1 : 0; }

void ClientPlayerLoadSteps::ResetForTests() {
  // The waiting reset is dropped here without being run.
  if (HubReset() != 0) RestartEvent::Remove(HubReset());
  HubReset() = 0;
}

}  // namespace Lumaville
