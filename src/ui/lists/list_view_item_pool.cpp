/*
 * Keeps the waiting views as children of the pool's own transform, so the child count is the
 * number waiting, while head_ counts the views lent out.
 */
#include "ui/lists/list_view_item_pool.hpp"

#include "engine/debug.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

void ListViewItemPool::Awake() {
  head_ = 0;
  for (int i = 0; i < poolSize; ++i) CreateView();
  isReady_ = true;
}

lv::engine::GameObject* ListViewItemPool::CreateView() {
  const lv::engine::GameObject* prefab = poolObjectPrefab.Get();
  if (!prefab) {
    lv::engine::Debug::LogError("ListViewItemPool '" + gameObject()->name() + "' has no item view template");
    return nullptr;
  }
  lv::engine::GameObject* view = lv::engine::ui::InstantiateWidget(prefab, transform());
  if (view) view->SetActive(false);
  return view;
}

int ListViewItemPool::WaitingCount() const { return transform()->childCount(); }

lv::engine::GameObject* ListViewItemPool::ItemBorrow() {
  if (head_ >= WaitingCount() && !CreateView()) return nullptr;
  if (WaitingCount() == 0) return nullptr;
  ++head_;
  // The view stays a child of the pool until the borrower moves it, so it must be reparented
  // before the next borrow, or the same one is handed out again.
  return transform()->GetChild(0)->gameObject();
}

void ListViewItemPool::ItemReturn(lv::engine::GameObject* view) {
  if (head_ <= 0 || !view) return;
  --head_;
  view->SetActive(false);
  view->transform()->SetParent(transform(), false);
}

}  // namespace Lumaville
