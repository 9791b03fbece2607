#pragma once
// BundleKeep: while one lives, a bundle whose last load is released stays read and parsed in
// memory, and a later load of it takes it from there instead of reading and parsing its file
// again (the client's start loads and drops the same bundles several times). When the last keep
// of a system ends, the bundles no load holds are dropped. A keep may outlive its system.
// Main thread only.
#include <memory>

namespace lv::services::content {

namespace detail {
class SystemCore;
}  // namespace detail

class BundleKeep {
 public:
  BundleKeep() = default;
  ~BundleKeep() { Reset(); }
  BundleKeep(BundleKeep&& other) noexcept : core_(std::move(other.core_)) { other.core_.reset(); }
  BundleKeep& operator=(BundleKeep&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      other.core_.reset();
    }
    return *this;
  }
  BundleKeep(const BundleKeep&) = delete;
  BundleKeep& operator=(const BundleKeep&) = delete;

  // Ends the keep now (nothing when it ended already).
  void Reset();
  bool Active() const { return !core_.expired(); }

 private:
  friend class ContentSystem;
  explicit BundleKeep(std::weak_ptr<detail::SystemCore> core);
  std::weak_ptr<detail::SystemCore> core_;
};

}  // namespace lv::services::content
