/*
 * Copies the voice settings out of the process environment; a variable that is unset and one set
 * to nothing both come out as an empty string.
 */
#include "services/voice/voice_settings.hpp"

#include <cstdlib>

namespace lv::services::voice {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

VoiceOptions VoiceOptions::FromEnvironment() {
  VoiceOptions options;
  options.server = Variable(kServerVariable);
  options.domain = Variable(kDomainVariable);
  options.issuer = Variable(kIssuerVariable);
  options.key = Variable(kKeyVariable);
  return options;
}

}  // namespace lv::services::voice
