#pragma once
// The switches both executables give the world they start (the world process, and the client's
// world in process): "--server-closed", "--client-too-old", "--no-remote-config",
// "--content-failing", "--durable", "--new-world", "--sample-sign-in" and "--world-notice NAME".
#include <optional>
#include <string>
#include <string_view>

#include "server/local_world.hpp"
#include "services/iap/iap_receipt.hpp"

namespace Lumaville {

struct WorldSwitches {
  // The application version a client too old is asked for.
  static constexpr const char* kFutureVersion = "999.0.0";

  bool serverClosed = false;
  bool clientTooOld = false;
  bool noRemoteConfig = false;
  bool contentFailing = false;
  // Every commit synced to the disk (survives a power loss).
  bool durable = false;
  // A damaged store or state file is moved aside, and a new world starts.
  bool newWorld = false;
  // A developer's world: the two sample players sign in by their custom ids alone.
  bool sampleSignIn = false;
  // The online notice of this player's name on the world chat.
  std::optional<std::string> worldNotice;

  // Takes a flag switch; false when the argument is none of them.
  bool Read(std::string_view arg) {
    bool* flag = arg == "--server-closed"      ? &serverClosed
                 : arg == "--client-too-old"   ? &clientTooOld
                 : arg == "--no-remote-config" ? &noRemoteConfig
                 : arg == "--content-failing"  ? &contentFailing
                 : arg == "--durable"          ? &durable
                 : arg == "--new-world"        ? &newWorld
                 : arg == "--sample-sign-in"   ? &sampleSignIn
                                               : nullptr;
    if (flag == nullptr) return false;
    *flag = true;
    return true;
  }
  // What the world is built with.
  void ApplyTo(LocalWorldSettings& settings) const {
    settings.serverOpen = !serverClosed;
    settings.durable = durable;
    settings.newWorld = newWorld;
    settings.sampleSignIn = sampleSignIn;
    settings.iapReceiptKey = lv::services::iap::ReceiptKeyFromEnvironment();
    if (clientTooOld) settings.minimumClientVersion = kFutureVersion;
  }
  // What the built world is told.
  void ApplyTo(LocalWorld& world) const {
    if (noRemoteConfig) world.SetRemoteConfigUnreachable(true);
    if (contentFailing) world.SetContentDownloadFailing(true);
  }
};

}  // namespace Lumaville
