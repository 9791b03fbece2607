#pragma once
// The device's account sign-in as the game uses it: a configuration, a sign-in that gives the
// account's id token (or a cancel, or an error), and a sign-out.
#include <optional>
#include <string>

#include "engine/tasks/task.hpp"

namespace lv::services::social {

struct DeviceAccountConfiguration {
  std::string WebClientId;  // the client the id token is issued to
  bool RequestIdToken = false;
  bool RequestEmail = false;
  bool UseGameSignIn = false;  // the games profile sign-in, which gives no id token
};

enum class DeviceSignInStatus {
  Success,
  Canceled,        // the player closed the account chooser
  Error,           // the sign-in failed (Message says why)
  DeveloperError,  // the configuration is missing or cannot give what it asks for
};

struct DeviceAccount {
  std::string UserId;   // the account's id at the provider
  std::string IdToken;  // a secret: never log it. Empty unless the configuration asks for it
  std::string Email;    // empty unless the configuration asks for it
  std::string DisplayName;
};

struct DeviceSignInResult {
  DeviceSignInStatus Status = DeviceSignInStatus::Error;
  std::optional<DeviceAccount> Account;  // with Success
  std::string Message;                   // with the other statuses
};

// The task completes on the main thread. The service must outlive it.
class DeviceAccountSignIn {
 public:
  virtual ~DeviceAccountSignIn() = default;

  // Installs the configuration the next sign-ins use (a later call replaces it).
  virtual void Configure(DeviceAccountConfiguration configuration) = 0;
  virtual std::optional<DeviceAccountConfiguration> Configuration() const = 0;
  virtual engine::Task<DeviceSignInResult> SignIn() = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
};

}  // namespace lv::services::social
