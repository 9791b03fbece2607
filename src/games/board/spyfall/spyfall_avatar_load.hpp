#pragma once
// The avatar icons of Spyfall's cards and panels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class LoadAction;

// A view's own load of its avatar icon; a copy (a pooled card) starts with none.
class SpyfallAvatarLoad {
 public:
  SpyfallAvatarLoad();
  SpyfallAvatarLoad(const SpyfallAvatarLoad&);
  SpyfallAvatarLoad& operator=(const SpyfallAvatarLoad&);
  ~SpyfallAvatarLoad();
  LoadAction* get() const { return action_.get(); }
  explicit operator bool() const { return action_ != nullptr; }
  LoadAction* operator->() const { return action_.get(); }
  // A load action whose cancel runs onCancel (none: nothing more).
  void Create(std::function<void()> onCancel = nullptr);
  // The current load stopped (also one still fetching the avatar) and its icon given back.
  void Cancel();
  void Dispose();
  // Counts the set-ups and cancels: a load started before the last one takes no icon.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::unique_ptr<LoadAction> action_;
  std::uint64_t generation_ = 0;
};

// The avatar icon load that the Spyfall cards and panels share: the player's avatar data fetched
// by user id; without any the view keeps its placeholder. Otherwise a new run of the view's load
// action borrows the still icon from the avatar skin loader, registers its return with the load
// action, puts it into the image in opaque white
// and then runs lastStep. Every view's load observes its cancellation: a card cleared, disabled or
// set up again meanwhile takes no icon. The load action is created (no cancel callback) when missing.
lv::engine::Task<void> LoadSpyfallAvatarIcon(lv::engine::Ref<lv::engine::Component> owner, SpyfallAvatarLoad* load,
                                             std::string userId, lv::engine::Ref<lv::engine::ui::RawImage> image,
                                             std::function<void()> lastStep);

}  // namespace Lumaville
