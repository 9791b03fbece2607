#pragma once
// UILayerHandler and UIOrderer: a fixed set of layer containers, and an element that moves between
// them by an order number (the avatar preview puts parts in front of or behind others).
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

class UILayerHandler : public lv::engine::Cloneable<UILayerHandler> {
 public:
  // Index = order number.
  std::vector<lv::engine::Ref<lv::engine::Transform>> orders;

  // Makes the child a child of the container of that order; an order without a container is
  // logged and changes nothing.
  void SetOrder(lv::engine::Transform* child, int order);
};

class UIOrderer : public lv::engine::Cloneable<UIOrderer> {
 public:
  lv::engine::Ref<UILayerHandler> layerHandler;
  int m_Order = 0;
  bool isInitialized = false;

  // The first time only: the element's current place among its siblings becomes its order.
  void Initialize();
  int Order() const { return m_Order; }
  // A new value is stored and the element moves into that container; the same value does nothing.
  void SetOrder(int order);
};

}  // namespace Lumaville
