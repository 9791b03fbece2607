/*
 * Queues overlay requests and runs each as a coroutine that loads, instantiates, waits and
 * disposes. The coroutine holds its own share of the loader, and instantiateAsset holds another so
 * that OnDestroy can release an overlay early.
 */
#include "ui/widgets/overlay_object.hpp"

#include <chrono>
#include <utility>

#include "engine/debug.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

void OverlayObject::AddNewOverlayObject(std::string objectKey, float duration) {
  const lv::engine::Ref<OverlayObject> self(this);
  taskQueue_.EnqueueTask([self, objectKey = std::move(objectKey), duration] {
    return SetOverlayObject(self, objectKey, duration);
  });
}

lv::engine::Task<void> OverlayObject::SetOverlayObject(lv::engine::Ref<OverlayObject> self, std::string objectKey,
                                                       float duration) {
  if (!self || objectKey.empty() || duration < 0) co_return;
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("[OverlayObject] No overlay " + objectKey + ": the content system is not running");
    co_return;
  }
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(objectKey);
  // The owner can be destroyed during the load, so self is tested again after the await, and a
  // loader that will not be used is disposed here.
  if (!self || !loader) {
    if (loader) loader->Dispose();
    co_return;
  }
  self->instantiateAsset = loader;
  lv::engine::GameObject* instance = co_await loader->InstantiateAsync(self->transform());
  if (instance == nullptr && loader->IsValid()) {
    lv::engine::Debug::LogWarning("[OverlayObject] The overlay " + objectKey + " could not be made");
  }
  co_await lv::engine::NextFrame();
  const auto wait = std::chrono::duration<double>(static_cast<double>(duration));
  // The wait is cut to whole milliseconds: 1.5 seconds waits 1500.
  co_await lv::engine::Delay(std::chrono::duration_cast<std::chrono::milliseconds>(wait));
  // Dispose runs even when the owner is gone; the member is cleared only if it still holds this
  // loader.
  loader->Dispose();
  if (self && self->instantiateAsset == loader) self->instantiateAsset.reset();
}

void OverlayObject::OnDestroy() {
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

}  // namespace Lumaville
