#pragma once
// What the game reports about the device: the platform, graphics memory, operating system, a
// stable unique id, the processor, the model, the kind of device, and the Android API level.
#include <optional>
#include <string>
#include <string_view>

namespace lv::services::device {

// The numbers are this engine's own (the game sends them as integers).
enum class RuntimePlatform { Unknown = 0, Linux = 1, Windows = 2, MacOS = 3, Android = 4, IOS = 5 };
enum class DeviceKind { Unknown = 0, Desktop = 1, Handheld = 2, Console = 3 };

std::string_view RuntimePlatformName(RuntimePlatform platform);
std::string_view DeviceKindName(DeviceKind kind);

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;

  virtual RuntimePlatform Platform() const = 0;
  virtual int GraphicsMemorySize() const = 0;  // megabytes; 0 without a graphics device
  virtual std::string OperatingSystem() const = 0;
  // A stable id of this installation: the same text in every run.
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual std::string ProcessorType() const = 0;
  virtual std::string DeviceModel() const = 0;
  virtual DeviceKind DeviceType() const = 0;
  // The device's Android API level, as android.os.Build$VERSION.SDK_INT gives it; nothing on a
  // device that is not an Android one (so no "below level N" test holds there).
  virtual std::optional<int> AndroidApiLevel() const = 0;
};

}  // namespace lv::services::device
