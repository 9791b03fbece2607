#pragma once
// The four settings of the voice-chat service: its configuration address, domain and issuer, and
// the application's token-signing key. They are configuration (empty unless set), read once at
// start-up; the key is a secret, never logged, shown or sent anywhere but to the voice client.
#include <string>

namespace lv::services::voice {

struct VoiceOptions {
  // Environment settings VoiceOptions::FromEnvironment reads.
  static constexpr const char* kServerVariable = "LUMAVILLE_VOICE_SERVER";
  static constexpr const char* kDomainVariable = "LUMAVILLE_VOICE_DOMAIN";
  static constexpr const char* kIssuerVariable = "LUMAVILLE_VOICE_ISSUER";
  static constexpr const char* kKeyVariable = "LUMAVILLE_VOICE_KEY";

  std::string server;  // the service's configuration address; its last path segment is the issuer
  std::string domain;
  std::string issuer;
  std::string key;

  // The settings the environment gives; each one not set stays empty.
  static VoiceOptions FromEnvironment();
  // True when none of the four is set.
  bool Empty() const { return server.empty() && domain.empty() && issuer.empty() && key.empty(); }
};

}  // namespace lv::services::voice
