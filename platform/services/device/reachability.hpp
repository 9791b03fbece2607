#pragma once
// The device's internet reachability as the platform reports it: not reachable, through the
// carrier's data network, or through a local network. The game's error handling reads it first.
#include <atomic>
#include <string_view>

#include "base/event.hpp"

namespace lv::services::device {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLAN = 2 };
std::string_view NetworkReachabilityName(NetworkReachability reachability);

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReachability InternetReachability() const = 0;
};

// Reachability that tests and the embedded world set; a local network until told otherwise.
// Reading and setting are safe from any thread; Changed is raised on the setting thread when the
// value changes.
class LocalReachability final : public Reachability {
 public:
  explicit LocalReachability(NetworkReachability initial = NetworkReachability::ViaLAN)
      : value_(initial) {}

  NetworkReachability InternetReachability() const override { return value_.load(); }
  void Set(NetworkReachability reachability) {
    if (value_.exchange(reachability) != reachability) Changed.Invoke(reachability);
  }

  Event<NetworkReachability> Changed;

 private:
  std::atomic<NetworkReachability> value_;
};

}  // namespace lv::services::device
