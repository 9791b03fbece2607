#pragma once
// OverlayObject: full-screen overlay effects over everything else. Each request names a template
// in the content and a duration in seconds of game time; the effect is made under the overlay's
// own object, kept that long and released. Requests run strictly one after another on a serial
// queue, so only one overlay exists at a time. Main thread.
#include <memory>
#include <string>

#include "content/pin_asset.hpp"
#include "core/task_queue.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class OverlayObject : public lv::engine::Behaviour {
 public:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<lv::engine::GameObject>;

  std::shared_ptr<Loader> instantiateAsset;  // the overlay shown now; none between overlays

  // Queues a request; it runs after every earlier one has ended.
  void AddNewOverlayObject(std::string objectKey, float duration);
  // One overlay: an empty key or a negative duration ends at once; a failed look-up too; otherwise
  // the instance, the next frame, the duration, then the release. An address without a location
  // shows nothing but still holds the queue for the duration.
  static lv::engine::Task<void> SetOverlayObject(lv::engine::Ref<OverlayObject> self, std::string objectKey,
                                                 float duration);
  bool IsShowing() const { return static_cast<bool>(instantiateAsset); }
  std::size_t Waiting() const { return taskQueue_.Count(); }

 protected:
  void OnDestroy() override;

 private:
  Tools::UnitaskQueueExecution taskQueue_;
};

}  // namespace Lumaville
