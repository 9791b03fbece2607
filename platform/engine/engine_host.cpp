#include "engine/engine_host.hpp"

#include "engine/application.hpp"
#include "engine/paths.hpp"

namespace lv::engine {

std::shared_ptr<Clock> EngineHost::ClockOf(const EngineOptions& options) {
  if (options.dataDir) SetDataDirectory(*options.dataDir);
  if (!options.version.empty()) Application::SetVersion(options.version);
  return options.clock ? options.clock : std::make_shared<RealClock>();
}

EngineHost::EngineHost(EngineOptions options)
    : loop_(ClockOf(options)), scheduler_(loop_, options.workerThreads), scenes_(loop_) {}

EngineHost::~EngineHost() = default;

}  // namespace lv::engine
