/*
 * Checks how work that outlives its owner finds out that the owner is gone. A Panel queues
 * callbacks and hands out tokens and guarded pointers tied to its lifetime, which ends at
 * OnDestroy() or, failing that, at destruction. The tests then run the callbacks or read the
 * handles after that end. Cancellation tokens taken from a lifetime follow the same end.
 */
#include "core/lifetime.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using lv::core::Lifetime;
using lv::core::LifetimePtr;
using lv::core::LifetimeToken;
using lv::core::WithLifetime;

// An owner whose answers may come after it is gone.
class Panel : public WithLifetime {
 public:
  explicit Panel(std::vector<std::function<void()>>& pending) : pending_(pending) {}
  void Ask() {
    // The raw this is captured next to a token and may be used only after the token says alive;
    // the callback can still sit in the queue when the panel is gone.
    pending_.push_back([this, alive = AliveToken()] {
      if (alive) ++answers;
    });
  }
  void OnDestroy() { EndLifetime(); }
  LifetimeToken Token() const { return AliveToken(); }
  LifetimePtr<Panel> Self() { return AliveSelf(this); }
  int answers = 0;

 private:
  std::vector<std::function<void()>>& pending_;
};

TEST(LifetimeTest, WorkThatFinishesAfterItsOwnerSeesItGone) {
  std::vector<std::function<void()>> pending;
  // The optional lets the test destroy the panel while the queue, which the panel holds by
  // reference, lives on.
  std::optional<Panel> panel(std::in_place, pending);
  panel->Ask();
  panel->Ask();
  pending[0]();
  EXPECT_EQ(panel->answers, 1);
  panel.reset();
  pending[1]();  // no use of the destroyed panel: the sanitizer would say so
}

TEST(LifetimeTest, EndComesBeforeDestructionAndEveryTokenHearsIt) {
  std::vector<std::function<void()>> pending;
  Panel panel(pending);
  panel.Ask();
  const LifetimeToken kept = panel.Token();
  EXPECT_TRUE(kept.Alive());
  panel.OnDestroy();
  panel.OnDestroy();  // idempotent
  EXPECT_FALSE(kept.Alive());
  // The panel object still exists here, so answers can be read; the callback does nothing because
  // the lifetime has ended, not because the memory is gone.
  pending[0]();
  EXPECT_EQ(panel.answers, 0);
}

TEST(LifetimeTest, TokensOfNoOwnerAndOfACopiedOwner) {
  EXPECT_FALSE(LifetimeToken().Alive());

  Lifetime first;
  Lifetime copy(first);  // a copied owner lives on its own
  const LifetimeToken ofFirst = first.Token();
  const LifetimeToken ofCopy = copy.Token();
  first.End();
  EXPECT_FALSE(ofFirst.Alive());
  EXPECT_TRUE(ofCopy.Alive());
  copy = Lifetime();  // assignment keeps the owner's own lifetime
  EXPECT_TRUE(ofCopy.Alive());
}

TEST(LifetimeTest, TheCancellationIsCancelledWhenTheLifetimeEnds) {
  Lifetime lifetime;
  const auto token = lifetime.Cancellation();
  EXPECT_FALSE(token.IsCancellationRequested());
  lifetime.End();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(lifetime.Cancellation().IsCancellationRequested());  // asked for after the end

  // Cancellation() is first asked for after End() here, so it has to hand out a token that is
  // already cancelled, not a fresh one.
  Lifetime later;
  later.End();
  EXPECT_TRUE(later.Cancellation().IsCancellationRequested());
}

TEST(LifetimeTest, APointerToTheOwnerReadsNullOnceItIsGone) {
  std::vector<std::function<void()>> pending;
  std::optional<Panel> panel(std::in_place, pending);
  const LifetimePtr<Panel> self = panel->Self();
  EXPECT_EQ(self.Get(), &*panel);
  EXPECT_TRUE(self);
  panel->OnDestroy();
  EXPECT_EQ(self.Get(), nullptr) << "ended before destruction";
  panel.reset();
  EXPECT_FALSE(self);
  EXPECT_EQ(LifetimePtr<Panel>().Get(), nullptr);
}

}  // namespace
