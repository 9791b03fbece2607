#pragma once
// Connects the configuration container's hooks to the static game configuration (core's Config):
// the server-configuration sync and the feature costs. Installed once at start-up.
namespace Lumaville {

// ConfigurationHooks' sync becomes Config::SyncServerConfig (which reads through ConfigStorage,
// installed by the network facade) and its setter Config::SetStaticData. Main thread.
void InstallConfigurationHooks();

}  // namespace Lumaville
