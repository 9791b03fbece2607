#pragma once
// CanvasApplyer: forces the canvas of its object onto a sorting layer and order (overriding its
// parent's sorting), once when it starts (isApplyOnAwake) and again at the end of that frame, and
// whenever the layer or order is changed.
#include <memory>
#include <string>

#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/canvas.hpp"

namespace Lumaville {

class CanvasApplyer : public lv::engine::Cloneable<CanvasApplyer>, public lv::core::WithLifetime {
 public:
  CanvasApplyer() = default;
  CanvasApplyer(const CanvasApplyer& other)
      : Cloneable(other),
        lv::core::WithLifetime(other),
        sortingLayerName(other.sortingLayerName),
        sortingOrder(other.sortingOrder),
        isApplyOnAwake(other.isApplyOnAwake) {}
  ~CanvasApplyer() override;

  std::string sortingLayerName;
  int sortingOrder = 0;
  bool isApplyOnAwake = true;

  void ChangeSortingOrder(int order);
  void ChangeSortingLayer(const std::string& layerName);
  void ChangeSortingProperty(const std::string& layerName, int order);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  lv::engine::ui::Canvas* TargetCanvas();
  void SetProperties();
  void Apply();
  lv::engine::Task<void> ApplyAgainAtEndOfFrame(lv::engine::CancellationToken token);

  lv::engine::Ref<lv::engine::ui::Canvas> canvas_;
};

}  // namespace Lumaville
