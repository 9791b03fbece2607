#pragma once
// LocalDeviceInfo: the device facts of the machine the client runs on (read from the system once),
// each replaceable by a setting, and a unique id kept in a file under the data folder.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/device/device_info.hpp"

namespace lv::services::device {

struct LocalDeviceSettings {
  std::optional<RuntimePlatform> platform;     // default Linux
  std::optional<int> graphicsMemoryMb;         // default 0 (the headless client has none)
  std::optional<std::string> operatingSystem;  // default "<system> <release>" of uname
  std::optional<std::string> processorType;    // default the first "model name" of /proc/cpuinfo
  std::optional<std::string> deviceModel;      // default the DMI product name
  std::optional<DeviceKind> deviceKind;        // default Desktop
  std::optional<int> androidApiLevel;          // default none (not an Android device)
  // The unique id's file; empty: "device_id" in the data folder (engine::PersistentDataPath).
  std::filesystem::path uniqueIdFile;
};

// Safe from any thread.
class LocalDeviceInfo final : public DeviceInfo {
 public:
  explicit LocalDeviceInfo(LocalDeviceSettings settings = {});

  RuntimePlatform Platform() const override;
  int GraphicsMemorySize() const override;
  std::string OperatingSystem() const override;
  // 32 lowercase hex digits, made at random the first time and kept in the id file. A file that
  // does not hold such an id is replaced with a warning; a file that cannot be written leaves the
  // id for this run only, with an error in the log.
  std::string DeviceUniqueIdentifier() const override;
  std::string ProcessorType() const override;
  std::string DeviceModel() const override;
  DeviceKind DeviceType() const override;
  std::optional<int> AndroidApiLevel() const override;

  void SetPlatform(RuntimePlatform platform);
  void SetGraphicsMemorySize(int megabytes);
  void SetOperatingSystem(std::string text);
  void SetProcessorType(std::string text);
  void SetDeviceModel(std::string text);
  void SetDeviceType(DeviceKind kind);
  void SetAndroidApiLevel(std::optional<int> level);

  // The first "model name" of a /proc/cpuinfo text, else "".
  static std::string ProcessorFromCpuInfo(std::string_view cpuinfo);

 private:
  mutable std::mutex mutex_;
  LocalDeviceSettings settings_;
  mutable std::optional<std::string> uniqueId_;
};

}  // namespace lv::services::device
