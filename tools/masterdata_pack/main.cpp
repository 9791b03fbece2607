// masterdata_pack: packs a folder of master data (<collection>/<key>.json) into the encrypted
// master-data bundle and prints the bundle's version hash (SHA-256, uppercase hex).
//
//   masterdata_pack [--input FOLDER] [--output FILE]
//   masterdata_pack [--input FOLDER] --publish ROOT --app-version VERSION [--server NAME]
//
// FOLDER defaults to assets/world/masterdata of the source tree, FILE to "masterdata" in the current
// folder. --publish stores the bundle where a content host rooted at ROOT serves it for that
// application version and server environment (default "production"):
// ROOT/Masterdata/NAME/VERSION/HASH/masterdata. The printed hash is the value the remote
// configuration publishes for the version. The key and IV are the master-data settings (their
// defaults, or the environment settings LUMAVILLE_MASTERDATA_KEY / LUMAVILLE_MASTERDATA_IV).
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"

namespace {

int Usage() {
  std::cerr << "usage: masterdata_pack [--input FOLDER] [--output FILE]\n"
               "       masterdata_pack [--input FOLDER] --publish ROOT --app-version VERSION [--server NAME]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path input = Lumaville::MasterdataBundle::SourceTreeFolder();
  std::filesystem::path output = "masterdata";
  std::optional<std::filesystem::path> publishRoot;
  std::string appVersion;
  std::string server = "production";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--input" && hasValue) {
      input = argv[++i];
    } else if (arg == "--output" && hasValue) {
      output = argv[++i];
    } else if (arg == "--publish" && hasValue) {
      publishRoot = argv[++i];
    } else if (arg == "--app-version" && hasValue) {
      appVersion = argv[++i];
    } else if (arg == "--server" && hasValue) {
      server = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      return Usage();
    }
  }
  if (publishRoot && (appVersion.empty() || server.empty())) return Usage();
  try {
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    const std::string hash = publishRoot ? Lumaville::MasterdataWorld::Publish(input, *publishRoot, server, appVersion)
                                         : Lumaville::MasterdataBundle::PackFolder(input, output);
    std::cout << hash << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "masterdata_pack: " << error.what() << "\n";
    return 1;
  }
}
