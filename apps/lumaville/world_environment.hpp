#pragma once
// The client's environment over the embedded world: the world's platform services, as the
// application hands them to the client (the tests assemble the client the same way).
#include "app/client_environment.hpp"
#include "server/local_world.hpp"

namespace Lumaville {

inline ClientEnvironment EnvironmentOf(LocalWorld& world, lv::services::analytics::AnalyticsService* analytics) {
  ClientEnvironment environment;
  environment.gameServer = &world.Server();
  environment.identity = &world.Identity();
  environment.functions = &world.Functions();
  environment.crashReporter = world.CrashReporter();
  environment.deviceInfo = &world.DeviceInfo();
  environment.reachability = world.Reachability();
  environment.remoteConfig = &world.RemoteConfig();
  environment.contentUrl = world.ContentUrl();
  environment.remoteConfigUrl = world.RemoteConfigUrl();
  environment.analytics = analytics;
  return environment;
}

}  // namespace Lumaville
