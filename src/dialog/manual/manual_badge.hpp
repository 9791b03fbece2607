#pragma once
// ManualBadge: the manual's badge (a page of the manual not read yet), handed to the mail's badges when the composition
// root registers the features (`ManualBadge::HandTo(MailTown::Own());`). Main thread.

namespace Lumaville {

class NotiPointKinds;

class ManualBadge {
 public:
  ManualBadge() = delete;

  // Hands the mail the makers of the manual category.
  static void HandTo(NotiPointKinds& kinds);
};

}  // namespace Lumaville
