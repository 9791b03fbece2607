#include <stdexcept>
#include <string>

#include "client_view.hpp"

namespace Lumaville {

ViewOptions ReadViewOptions(int argc, char** argv) {
  ViewOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screenshots") {
      if (i + 1 >= argc) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = argv[++i];
    } else if (arg.rfind("--screenshots=", 0) == 0) {
      if (arg.size() == 14) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = arg.substr(14);
    } else if (arg == "--window") {
      options.window = true;
    }
  }
  return options;
}

}  // namespace Lumaville
