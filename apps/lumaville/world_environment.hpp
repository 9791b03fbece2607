#pragma once
// The client's environment over the embedded world: the world's platform services, as the
// application hands them to the client (the tests assemble the client the same way).
#include <string>

#include "app/client_environment.hpp"
#include "server/local_world.hpp"
#include "services/voice/local_voice_server.hpp"

namespace Lumaville {

inline ClientEnvironment EnvironmentOf(LocalWorld& world, lv::services::analytics::AnalyticsService* analytics) {
  ClientEnvironment environment;
  environment.gameServer = &world.Server();
  environment.identity = &world.Identity();
  environment.socialNetwork = &world.SocialNetwork();
  environment.deviceAccount = &world.DeviceAccount();
  environment.platformId = &world.PlatformId();
  environment.deviceAccountClientId = world.DeviceAccountClientId();
  environment.functions = &world.Functions();
  environment.crashReporter = world.CrashReporter();
  environment.deviceInfo = &world.DeviceInfo();
  environment.reachability = world.Reachability();
  environment.remoteConfig = &world.RemoteConfig();
  environment.contentUrl = world.ContentUrl();
  environment.localDataOverlay = world.BoardDataFolder().string();
  // The world serves the document on loopback beside its content.
  const std::string base = world.ContentUrl();
  const std::size_t scheme = base.find("://");
  environment.remoteConfigScheme = base.substr(0, scheme);
  environment.remoteConfigHost = scheme == std::string::npos ? base : base.substr(scheme + 3);
  environment.analytics = analytics;
  environment.voice = &world.VoiceClient();
  environment.voiceSettings = world.VoiceSettings();
  return environment;
}

}  // namespace Lumaville
