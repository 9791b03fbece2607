#pragma once
// ProfileDoors: a player's profile opened from a feature's list (a friend, a club's applicant),
// through the profile's own rules (the block check, the account fetched again). The application
// implements it over the profile's navigator. Main thread.
#include <functional>
#include <memory>
#include <string>

namespace Lumaville {

struct Metadata;
struct User;
namespace CommunityUI {
struct CommunityActionData;
}

class ProfileDoors {
 public:
  // Runs when the profile closes: the friend or follow change made on it (null when none) and the
  // user it showed.
  using OnProfileClosed = std::function<void(std::shared_ptr<const CommunityUI::CommunityActionData>, const User&)>;

  virtual ~ProfileDoors() = default;
  // Starts the opening and returns at once; additive keeps the navigator's stack under the profile.
  virtual void ShowUserProfile(std::string userId, std::string name, Metadata metadata, OnProfileClosed onClose,
                               bool additive) = 0;
};

}  // namespace Lumaville
