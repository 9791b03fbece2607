#include "services/device/device_info.hpp"

#include "services/device/reachability.hpp"

namespace lv::services::device {

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ViaCarrier:
      return "ViaCarrier";
    case NetworkReachability::ViaLAN:
      return "ViaLAN";
  }
  return "NotReachable";
}

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Unknown:
      return "Unknown";
    case RuntimePlatform::Linux:
      return "Linux";
    case RuntimePlatform::Windows:
      return "Windows";
    case RuntimePlatform::MacOS:
      return "MacOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IOS:
      return "IOS";
  }
  return "Unknown";
}

std::string_view DeviceKindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Unknown:
      return "Unknown";
    case DeviceKind::Desktop:
      return "Desktop";
    case DeviceKind::Handheld:
      return "Handheld";
    case DeviceKind::Console:
      return "Console";
  }
  return "Unknown";
}

}  // namespace lv::services::device
