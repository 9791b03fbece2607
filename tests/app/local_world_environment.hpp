/*
 * Gathers an embedded world's services into the one environment structure that the client is wired
 * with.
 */
#pragma once
// The client's environment over an embedded world, as the application assembles it.
#include "app/client_environment.hpp"
#include "app/local_world.hpp"

namespace Lumaville::test {

// The pointers refer to services that world hands out, so the world and the analytics service must
// outlive the returned environment and its copies.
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
  environment.analytics = analytics;
  return environment;
}

}  // namespace Lumaville::test
