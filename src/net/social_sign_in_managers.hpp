#pragma once
// The device-side sign-ins the identity sign-in is built on: the social network's login
// (FacebookManager), the device's account sign-in (GoogleSigninManager) and the platform's id
// sign-in (AppleSigninManager), each over a platform service installed at start-up.
#include <cstddef>
#include <string>
#include <utility>

#include "core/singleton.hpp"
#include "engine/tasks.hpp"
#include "services/social/device_account.hpp"
#include "services/social/platform_id.hpp"
#include "services/social/social_network.hpp"

namespace Lumaville {

class SlotList;

class FacebookManager : public Singleton<FacebookManager> {
 public:
  static constexpr std::string_view kReadPermission = "public_profile";

  // The SDK (must outlive its use); null: no social network on this device.
  void SetSdk(lv::services::social::SocialNetworkSdk* sdk) { sdk_ = sdk; }
  bool HasSdk() const { return sdk_ != nullptr; }

  // Activates the application when the SDK is initialised, else initialises it (activation on
  // success, an error line otherwise) with a visibility callback that pauses the game's time
  // while the social network's screens hide it.
  void Initialized();
  // Logs out, then logs in with ["public_profile"]: (access token, empty nonce), or (empty,
  // empty) after a failure (an alert with the SDK's error text unless the login was cancelled).
  lv::engine::Task<std::pair<std::string, std::string>> FacebookSignin();
  void FacebookSignOut();

 private:
  lv::services::social::SocialNetworkSdk* sdk_ = nullptr;
};

class GoogleSigninManager : public Singleton<GoogleSigninManager> {
 public:
  // The web client id the game is registered under (a setting).
  static std::string WebClientId();
  static void SetWebClientId(std::string webClientId);

  void SetSignIn(lv::services::social::DeviceAccountSignIn* signIn) { signIn_ = signIn; }
  bool HasSignIn() const { return signIn_ != nullptr; }

  void Initialized();
  bool IsInitialized() const { return isInitialized_; }
  // Signs in with the device account and out again at once; the id token, or empty after any
  // failure or a cancel (no popup).
  lv::engine::Task<std::string> OnSignIn();
  // Writes "Calling SignOut": no session is kept between sign-ins.
  void SignOutFromGoogle();

  // Forgets the installed configuration (tests).
  static void ResetForTests() {
    isConfigSetup = false;
    Instance().isInitialized_ = false;
  }

 private:
  static inline bool isConfigSetup = false;
  lv::services::social::DeviceAccountSignIn* signIn_ = nullptr;
  lv::services::social::DeviceAccountConfiguration configuration_;
  bool isInitialized_ = false;
};

class AppleSigninManager : public Singleton<AppleSigninManager> {
 public:
  static constexpr std::size_t kNonceLength = 32;

  // The platform's id sign-in (must outlive its use); null where the platform has none.
  void SetPlatform(lv::services::social::PlatformIdSignIn* platform) { platform_ = platform; }

  // Takes the platform's manager when the platform supports the id sign-in.
  void Initialized();
  bool HasManager() const { return appleAuthManager_ != nullptr; }
  // Makes the raw nonce first, logs in with its SHA-256 and the full name asked for, and yields
  // (identity token, raw nonce): the identity service refuses the credential unless the token
  // carries the hash of that raw nonce. (empty, empty) after a failure, a credential of another
  // kind or without a manager (an error line, nothing shown).
  lv::engine::Task<std::pair<std::string, std::string>> SignIn();
  // Lets the platform deliver its pending answers (each frame while a sign-in waits).
  void Update();
  // length characters of "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._" from
  // cryptographic random bytes (bytes of 64 and above skipped). std::invalid_argument
  // "Expected nonce to have positive length" below 1.
  static std::string GenerateRandomString(int length);

 private:
  lv::services::social::PlatformIdSignIn* platform_ = nullptr;
  lv::services::social::PlatformIdSignIn* appleAuthManager_ = nullptr;
};

// The sign-in managers' entries in the client's slot list (core/slot_list.hpp).
void AddSignInSlots(SlotList& list);

}  // namespace Lumaville
