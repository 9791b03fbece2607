// masterdata_pack: packs a folder of master data (<collection>/<key>.json) into the encrypted
// master-data bundle and prints the bundle's version hash (SHA-256, uppercase hex).
//
//   masterdata_pack [--input FOLDER] [--output FILE]
//
// FOLDER defaults to assets/world/masterdata of the source tree, FILE to "masterdata" in the current
// folder. The key and IV are the master-data settings (their defaults, or the environment settings
// LUMAVILLE_MASTERDATA_KEY / LUMAVILLE_MASTERDATA_IV).
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "data/data_storage_version_helper.hpp"
#include "data/masterdata_bundle.hpp"

namespace {

int Usage() {
  std::cerr << "usage: masterdata_pack [--input FOLDER] [--output FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path input = Lumaville::MasterdataBundle::SourceTreeFolder();
  std::filesystem::path output = "masterdata";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--input" || arg == "--output") && i + 1 < argc) {
      (arg == "--input" ? input : output) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      return Usage();
    }
  }
  try {
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    const std::string hash = Lumaville::MasterdataBundle::PackFolder(input, output);
    std::cout << hash << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "masterdata_pack: " << error.what() << "\n";
    return 1;
  }
}
