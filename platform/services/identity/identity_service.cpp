/*
 * Hashes a user id into a short label that logs can show in its place.
 */
#include "services/identity/identity_service.hpp"

#include "base/crypto.hpp"

namespace lv::services::identity {

std::string UserIdFingerprint(std::string_view userId) {
  if (userId.empty()) return "uid#none";
  return "uid#" + ToHexLower(Sha256(userId)).substr(0, 8);
}

}  // namespace lv::services::identity
