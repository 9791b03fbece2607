#pragma once
// StoreNotices: what the store hands the mail when the composition root registers the features
// (`StoreNotices::HandTo(MailTown::Own());`): the badges of the two refill events' rewards, and the
// notice banners' answers of the store (a first-step package's step open, a package shown by its
// display condition, a product's in-game cost text). Main thread.

namespace Lumaville {

class MailKinds;

class StoreNotices {
 public:
  StoreNotices() = delete;

  static void HandTo(MailKinds& kinds);
};

}  // namespace Lumaville
