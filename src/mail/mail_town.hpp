#pragma once
// MailTown: the town the mail, the notices and the notifications stand on,
// handed by the composition root when it registers the feature, with the badge evaluators of the
// features above the mail (NotiPointKinds).
#include "mail/noti_point_kinds.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct MailTown : TownHold<MailTown, NotiPointKinds> {};

}  // namespace Lumaville
