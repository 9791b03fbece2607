/*
 * Gathers what a client needs into a ClientEnvironment, half of it from the world and half from
 * the device. The DeviceEnvironment constructor builds the local services first and then picks a
 * voice route from what the world offers. EnvironmentOf copies the world's fields and adds
 * pointers to the device's services. Those pointers borrow from the device, so the device has to
 * outlive the environment.
 */
#include "app/device_environment.hpp"

#include "services/crash/local_crash_reporter.hpp"
#include "services/device/local_device_info.hpp"
#include "services/device/reachability.hpp"
#include "services/identity/provider_tokens.hpp"
#include "services/social/local_device_account.hpp"
#include "services/social/local_platform_id.hpp"
#include "services/social/local_social_network.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_routes.hpp"

namespace Lumaville {

DeviceEnvironment::DeviceEnvironment(const lv::services::WorldServices& world) {
  deviceInfo_ = std::make_unique<lv::services::device::LocalDeviceInfo>();
  crashReporter_ = std::make_shared<lv::services::crash::LocalCrashReporter>();
  reachability_ = std::make_shared<lv::services::device::LocalReachability>();
  // One issuer is shared by the three sign-ins below, so their tokens come from the same signer
  // whether it is the world's or a fresh one.
  const std::shared_ptr<lv::services::identity::ProviderTokenIssuer> tokens =
      world.providerTokens ? world.providerTokens : std::make_shared<lv::services::identity::ProviderTokenIssuer>();
  socialNetwork_ = std::make_unique<lv::services::social::LocalSocialNetwork>(tokens);
  deviceAccount_ = std::make_unique<lv::services::social::LocalDeviceAccount>(tokens);
  platformId_ = std::make_unique<lv::services::social::LocalPlatformId>(tokens);
  // A voice server in this process wins over a log-in address. With neither, voice_ stays empty
  // and Voice() returns null.
  if (world.voiceServer != nullptr) {
    voice_ = std::make_unique<lv::services::voice::LocalVoiceClient>(world.voiceServer);
  } else if (!world.voiceLoginUrl.empty()) {
    // A world elsewhere: its voice log-in checks the login; the device's channels mirror the
    // world's, whose members come and go over the realtime socket.
    deviceVoiceServer_ = std::make_unique<lv::services::voice::LocalVoiceServer>(world.voiceSettings);
    // The address is copied into the callback, so the check does not lean on the world's string
    // later.
    deviceVoiceServer_->SetLoginCheck([url = world.voiceLoginUrl](const std::string& account, const std::string& token) {
      return lv::services::voice::RemoteVoiceLoginAt(url, account, token);
    });
    deviceVoiceServer_->SetChannelRelay(world.voiceChannels);
    // The client gets a bare pointer to the server owned here. Members are destroyed in reverse
    // order of declaration, so the client goes before its server.
    voice_ = std::make_unique<lv::services::voice::LocalVoiceClient>(deviceVoiceServer_.get());
  }
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
DeviceEnvironment::~DeviceEnvironment() = default;

ClientEnvironment EnvironmentOf(const lv::services::WorldServices& world, DeviceEnvironment& device,
                                lv::services::analytics::AnalyticsService* analytics) {
  ClientEnvironment environment;
  environment.gameServer = world.gameServer;
  environment.identity = world.identity;
  environment.socialNetwork = &device.SocialNetwork();
  environment.deviceAccount = &device.DeviceAccount();
  environment.platformId = &device.PlatformId();
  environment.deviceAccountClientId = world.deviceAccountClientId;
  environment.functions = world.functions;
  environment.crashReporter = device.CrashReporter();
  environment.deviceInfo = &device.DeviceInfo();
  environment.reachability = device.Reachability();
  environment.remoteConfig = world.remoteConfig;
  environment.contentUrl = world.contentUrl;
  environment.contentHost = world.contentHost;
  environment.localDataOverlay = world.localDataOverlay;
  // The world serves the remote-configuration document beside its content.
  const std::string& base = world.contentUrl;
  // With the separator at index 5, the scheme is the first 5 characters and the host starts at
  // index 8, with whatever port or path follows. Without a separator the whole text is the host
  // and the scheme is "http".
  const std::size_t scheme = base.find("://");
  environment.remoteConfigScheme = scheme == std::string::npos ? std::string("http") : base.substr(0, scheme);
  environment.remoteConfigHost = scheme == std::string::npos ? base : base.substr(scheme + 3);
  environment.analytics = analytics;
  environment.voice = device.Voice();
  environment.voiceSettings = world.voiceSettings;
  return environment;
}

}  // namespace Lumaville
