#pragma once
// The composition root of the client: builds the client from its parts over the platform services
// of the environment and fills every slot and registry of the layers, one line each with its
// filler named (docs/architecture.md keeps the table slot | owner | filled by). Nothing else in the
// client installs a hook.
namespace Lumaville {

struct ClientEnvironment;

// Wires the client to the environment. The services must outlive UnwireClient. Main thread, once
// before the start-up runs.
void WireClient(const ClientEnvironment& environment);

// Drops the client's links into the environment (socket, session holder, game-server client,
// platform services, the master-data version lookup) before the services go. Main thread.
void UnwireClient();

}  // namespace Lumaville
