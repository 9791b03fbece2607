/*
 * Builds the engine of one run and links the UI code to the screen and the cameras. The UI reaches
 * both through static hooks, which the constructor fills with callbacks and the destructor
 * empties.
 */
#include "engine/engine_host.hpp"

#include "engine/application.hpp"
#include "engine/camera.hpp"
#include "engine/paths.hpp"
#include "engine/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine {

// Evaluated as the argument of loop_, the first member, so the data folder and the version are set
// before the loop, the scheduler and the scenes are constructed.
std::shared_ptr<Clock> EngineHost::ClockOf(const EngineOptions& options) {
  if (options.dataDir) SetDataDirectory(*options.dataDir);
  if (!options.version.empty()) Application::SetVersion(options.version);
  return options.clock ? options.clock : std::make_shared<RealClock>();
}

EngineHost::EngineHost(EngineOptions options)
    : loop_(ClockOf(options)), scheduler_(loop_, options.workerThreads), scenes_(loop_) {
  // Canvases take their size from the screen, and world-space canvases project through cameras.
  ui::Canvas::SetScreenSizeSource(
      [] { return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); });
  ui::RectTransformUtility::SetCameraProjection(
      [](Camera* camera, Vector2 point) -> std::optional<ui::ScreenRay> {
        if (!camera) return std::nullopt;
        const Ray ray = camera->ScreenPointToRay(Vector3(point.x, point.y, 0));
        return ui::ScreenRay{ray.origin, ray.direction};
      },
      [](Camera* camera, Vector3 world) -> std::optional<Vector2> {
        if (!camera) return std::nullopt;
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return Vector2(screen.x, screen.y);
      });
}

EngineHost::~EngineHost() {
  // This body runs before the members are destroyed, so the scenes are torn down with both hooks
  // already empty.
  ui::RectTransformUtility::SetCameraProjection({}, {});
  ui::Canvas::SetScreenSizeSource({});
}

}  // namespace lv::engine
