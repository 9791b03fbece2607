#include "app/client_player_load_steps.hpp"

#include <utility>
#include <vector>

namespace Lumaville {

namespace {

std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

void ClientPlayerLoadSteps::SubscribeRestart(std::function<void()> reset) {
  if (reset) Resets().push_back(std::move(reset));
}

void ClientPlayerLoadSteps::RunRestartResets() {
  std::vector<std::function<void()>> resets = std::move(Resets());
  Resets().clear();
  for (const auto& reset : resets) reset();
}

int ClientPlayerLoadSteps::PendingRestartResets() { return static_cast<int>(Resets().size()); }

void ClientPlayerLoadSteps::ResetForTests() { Resets().clear(); }

}  // namespace Lumaville
