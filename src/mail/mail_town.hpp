#pragma once
// MailTown: the town the mail, the notices and the notifications stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct MailTown : TownHold<MailTown> {};

}  // namespace Lumaville
