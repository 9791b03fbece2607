#include "services/device/local_device_info.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <system_error>

#include "base/crypto.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"

namespace lv::services::device {

namespace {

// At most the first `limit` bytes of a file of the system; empty when it cannot be read.
std::string ReadSmallFile(const std::filesystem::path& path, std::size_t limit = 64 * 1024) {
  std::ifstream in(path);
  if (!in) return {};
  std::string text(limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string SystemOperatingSystem() {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release;
}

std::string SystemMachine() {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return names.machine;
}

std::string SystemModel() {
  std::string model = Trim(ReadSmallFile("/sys/class/dmi/id/product_name"));
  return model.empty() ? "Unknown" : SanitizeUtf8(model);
}

bool IsUniqueId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string LocalDeviceInfo::ProcessorFromCpuInfo(std::string_view cpuinfo) {
  for (const std::string& line : Split(cpuinfo, '\n')) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (Trim(std::string_view(line).substr(0, colon)) != "model name") continue;
    return SanitizeUtf8(Trim(std::string_view(line).substr(colon + 1)));
  }
  return {};
}

LocalDeviceInfo::LocalDeviceInfo(LocalDeviceSettings settings) : settings_(std::move(settings)) {
  if (!settings_.platform) settings_.platform = RuntimePlatform::Linux;
  if (!settings_.graphicsMemoryMb) settings_.graphicsMemoryMb = 0;
  if (!settings_.operatingSystem) settings_.operatingSystem = SystemOperatingSystem();
  if (!settings_.processorType) {
    // The first processor's entry is all the model needs, and the kernel asks every processor
    // for its clock while it writes the whole table.
    std::string cpu = ProcessorFromCpuInfo(ReadSmallFile("/proc/cpuinfo", 8192));
    settings_.processorType = cpu.empty() ? SystemMachine() : cpu;
  }
  if (!settings_.deviceModel) settings_.deviceModel = SystemModel();
  if (!settings_.deviceKind) settings_.deviceKind = DeviceKind::Desktop;
}

RuntimePlatform LocalDeviceInfo::Platform() const {
  std::lock_guard lock(mutex_);
  return *settings_.platform;
}

int LocalDeviceInfo::GraphicsMemorySize() const {
  std::lock_guard lock(mutex_);
  return *settings_.graphicsMemoryMb;
}

std::string LocalDeviceInfo::OperatingSystem() const {
  std::lock_guard lock(mutex_);
  return *settings_.operatingSystem;
}

std::string LocalDeviceInfo::DeviceUniqueIdentifier() const {
  std::lock_guard lock(mutex_);
  if (uniqueId_) return *uniqueId_;
  std::filesystem::path file = settings_.uniqueIdFile;
  try {
    if (file.empty()) file = std::filesystem::path(engine::PersistentDataPath()) / "device_id";
    if (engine::File::Exists(file)) {
      std::string stored = Trim(engine::File::ReadAllText(file));
      if (IsUniqueId(stored)) {
        uniqueId_ = stored;
        return *uniqueId_;
      }
      engine::Debug::LogWarning("The device id file " + file.string() +
                                " holds no device id; a new id replaces it");
    }
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("The device id file could not be read: ") + e.what());
  }
  uniqueId_ = ToHexLower(RandomBytes(16));
  try {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    engine::File::WriteAllText(file, *uniqueId_ + "\n");
  } catch (const std::exception& e) {
    engine::Debug::LogError(
        std::string("The device id could not be stored; it holds for this run only: ") + e.what());
  }
  return *uniqueId_;
}

std::string LocalDeviceInfo::ProcessorType() const {
  std::lock_guard lock(mutex_);
  return *settings_.processorType;
}

std::string LocalDeviceInfo::DeviceModel() const {
  std::lock_guard lock(mutex_);
  return *settings_.deviceModel;
}

DeviceKind LocalDeviceInfo::DeviceType() const {
  std::lock_guard lock(mutex_);
  return *settings_.deviceKind;
}

std::optional<int> LocalDeviceInfo::AndroidApiLevel() const {
  std::lock_guard lock(mutex_);
  return settings_.androidApiLevel;
}

void LocalDeviceInfo::SetPlatform(RuntimePlatform platform) {
  std::lock_guard lock(mutex_);
  settings_.platform = platform;
}

void LocalDeviceInfo::SetGraphicsMemorySize(int megabytes) {
  std::lock_guard lock(mutex_);
  settings_.graphicsMemoryMb = megabytes;
}

void LocalDeviceInfo::SetOperatingSystem(std::string text) {
  std::lock_guard lock(mutex_);
  settings_.operatingSystem = std::move(text);
}

void LocalDeviceInfo::SetProcessorType(std::string text) {
  std::lock_guard lock(mutex_);
  settings_.processorType = std::move(text);
}

void LocalDeviceInfo::SetDeviceModel(std::string text) {
  std::lock_guard lock(mutex_);
  settings_.deviceModel = std::move(text);
}

void LocalDeviceInfo::SetDeviceType(DeviceKind kind) {
  std::lock_guard lock(mutex_);
  settings_.deviceKind = kind;
}

void LocalDeviceInfo::SetAndroidApiLevel(std::optional<int> level) {
  std::lock_guard lock(mutex_);
  settings_.androidApiLevel = level;
}

}  // namespace lv::services::device
