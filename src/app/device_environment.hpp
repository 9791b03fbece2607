#pragma once
// DeviceEnvironment: what belongs to the one device a client runs on (its facts, crash reporter,
// reachability, the social network, device account and platform-id sign-ins, the voice client),
// built by each client beside the world it plays in. EnvironmentOf joins the two into the client's
// environment, for a world in this process and for a world reached over the network alike.
#include <memory>
#include <string>

#include "app/client_environment.hpp"
#include "services/world_services.hpp"

namespace lv::services {
namespace crash {
class LocalCrashReporter;
}
namespace device {
class LocalDeviceInfo;
class LocalReachability;
}  // namespace device
namespace social {
class LocalDeviceAccount;
class LocalPlatformId;
class LocalSocialNetwork;
}  // namespace social
namespace voice {
class LocalVoiceServer;
class VoiceService;
}  // namespace voice
}  // namespace lv::services

namespace Lumaville {

class DeviceEnvironment {
 public:
  // The sign-in providers sign with the world's provider tokens (a key of their own when the world
  // names none); the voice client reaches the world's voice server (in process or by its log-in
  // address). The world's services must outlive the device.
  explicit DeviceEnvironment(const lv::services::WorldServices& world);
  ~DeviceEnvironment();
  DeviceEnvironment(const DeviceEnvironment&) = delete;
  DeviceEnvironment& operator=(const DeviceEnvironment&) = delete;

  lv::services::device::LocalDeviceInfo& DeviceInfo() { return *deviceInfo_; }
  const std::shared_ptr<lv::services::crash::LocalCrashReporter>& CrashReporter() const { return crashReporter_; }
  const std::shared_ptr<lv::services::device::LocalReachability>& Reachability() const { return reachability_; }
  lv::services::social::LocalSocialNetwork& SocialNetwork() { return *socialNetwork_; }
  lv::services::social::LocalDeviceAccount& DeviceAccount() { return *deviceAccount_; }
  lv::services::social::LocalPlatformId& PlatformId() { return *platformId_; }
  // Null when no voice server can be reached.
  lv::services::voice::VoiceService* Voice() { return voice_.get(); }
  // The device's own voice channels for a world reached over the network (what they were asked, for
  // readouts); null for a world in this process.
  lv::services::voice::LocalVoiceServer* DeviceVoiceServer() { return deviceVoiceServer_.get(); }

 private:
  std::unique_ptr<lv::services::device::LocalDeviceInfo> deviceInfo_;
  std::shared_ptr<lv::services::crash::LocalCrashReporter> crashReporter_;
  std::shared_ptr<lv::services::device::LocalReachability> reachability_;
  std::unique_ptr<lv::services::social::LocalSocialNetwork> socialNetwork_;
  std::unique_ptr<lv::services::social::LocalDeviceAccount> deviceAccount_;
  std::unique_ptr<lv::services::social::LocalPlatformId> platformId_;
  // For a world reached over the network: the voice channels of this device, whose logins the
  // world's voice log-in checks. Declared before the client that uses it.
  std::unique_ptr<lv::services::voice::LocalVoiceServer> deviceVoiceServer_;
  std::unique_ptr<lv::services::voice::VoiceService> voice_;
};

// The client's environment over a world's services and this device's.
ClientEnvironment EnvironmentOf(const lv::services::WorldServices& world, DeviceEnvironment& device,
                                lv::services::analytics::AnalyticsService* analytics);

}  // namespace Lumaville
