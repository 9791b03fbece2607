/*
 * Registers two Config functions with ConfigurationHooks; neither captures an object, so the hooks
 * depend on no instance's lifetime.
 */
#include "data/configuration_hooks_install.hpp"

#include "core/config.hpp"
#include "data/configuration_container.hpp"

namespace Lumaville {

void InstallConfigurationHooks() {
  ConfigurationHooks::SetSyncServerConfig(&Config::SyncServerConfig);
  ConfigurationHooks::SetStaticDataSetter([](const ConfigurationData& staticData) { Config::SetStaticData(staticData); });
}

}  // namespace Lumaville
