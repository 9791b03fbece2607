#pragma once
// The switches both executables give the world they start (the world process, and the client's
// world in process): "--server-closed", "--client-too-old", "--no-remote-config",
// "--content-failing", "--durable", "--new-world", "--sample-sign-in" and "--world-notice NAME".
#include <optional>
#include <string>
#include <string_view>

#include "apps/option_table.hpp"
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

  // The switches' lines of a program's option table.
  void AddTo(OptionTable& table) {
    table.Flag("--server-closed", "the world answers that the server is closed (maintenance)", [this] { serverClosed = true; })
        .Flag("--client-too-old", "the world asks every client for a newer version", [this] { clientTooOld = true; })
        .Flag("--no-remote-config", "the remote configuration cannot be reached", [this] { noRemoteConfig = true; })
        .Flag("--content-failing", "every content download fails", [this] { contentFailing = true; })
        .Flag("--durable", "every commit synced to the disk (survives a power loss)", [this] { durable = true; })
        .Flag("--new-world", "a damaged store or state file, or a lost token key, is moved aside and a new world starts",
              [this] { newWorld = true; })
        .Flag("--sample-sign-in", "the sample players sign in by their custom ids alone (a developer's world)",
              [this] { sampleSignIn = true; })
        .Value("--world-notice", "NAME", "the online notice of NAME on the world chat once the world is up",
               [this](const std::string& name) { worldNotice = name; });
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
