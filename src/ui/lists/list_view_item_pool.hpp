#pragma once
// ListViewItemPool: lends item views to a pooled list view. It makes poolSize views from its
// template when it is set up (inactive children of the pool object) and one more whenever the
// views lent out reach the ones waiting; a returned view waits, inactive, under the pool again.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class PooledListViewVertical;

// The data item of a pooled list: any shared object, compared by identity.
using ListItemData = std::shared_ptr<const void>;

// Implemented by an item view: show `data`; id is the item's 1-based place in the list; the
// callback is the one given to AddItemModel (recycled views get none).
class IPoolingItem {
 public:
  virtual ~IPoolingItem() = default;
  virtual void Setup(const ListItemData& data, PooledListViewVertical* list, int id,
                     const std::function<void(const ListItemData&)>& callback) = 0;
};

class ListViewItemPool : public lv::engine::Cloneable<ListViewItemPool> {
 public:
  ListViewItemPool() = default;
  // A copy is set up again from its template.
  ListViewItemPool(const ListViewItemPool& other)
      : Cloneable(other), poolSize(other.poolSize), poolObjectPrefab(other.poolObjectPrefab) {}

  int poolSize = 1;
  lv::engine::Ref<lv::engine::GameObject> poolObjectPrefab;

  bool IsReady() const { return isReady_; }
  // Views lent out.
  int head() const { return head_; }
  // Views waiting under the pool.
  int WaitingCount() const;
  // Null without a template (logged).
  lv::engine::GameObject* ItemBorrow();
  // With nothing lent out the view is left where it is.
  void ItemReturn(lv::engine::GameObject* view);

 protected:
  void Awake() override;

 private:
  lv::engine::GameObject* CreateView();

  int head_ = 0;
  bool isReady_ = false;
};

}  // namespace Lumaville
