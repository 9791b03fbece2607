#include "app/client_player_load_steps.hpp"

#include <functional>
#include <utility>
#include <vector>

#include "player/player_hub.hpp"

namespace Lumaville {

namespace {

std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

lv::engine::Task<void> ClientPlayerLoadSteps::SubscribeRestart() {
  Resets().push_back(&PlayerHub::Reset);
  co_return;
}

void ClientPlayerLoadSteps::RunRestartResets() {
  std::vector<std::function<void()>> resets = std::move(Resets());
  Resets().clear();
  for (const auto& reset : resets) reset();
}

int ClientPlayerLoadSteps::PendingRestartResets() { return static_cast<int>(Resets().size()); }

void ClientPlayerLoadSteps::ResetForTests() { Resets().clear(); }

}  // namespace Lumaville
