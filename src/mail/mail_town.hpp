#pragma once
// MailTown: the town the mail, the notices and the notifications stand on,
// handed by the composition root when it registers the feature, with the badge evaluators and the
// notifications' handlers of the features above the mail (MailKinds).
#include "mail/mail_kinds.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct MailTown : TownHold<MailTown, MailKinds> {};

}  // namespace Lumaville
