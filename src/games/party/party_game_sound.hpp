#pragma once
// The party-game screens' sound effects: one played once through the running sound manager,
// nothing without one. Main thread.

namespace Lumaville {

void PlayPartyGameSound(const char* soundName);

}  // namespace Lumaville
