// The local server's state file: any file content loads or fails with StateFileError, leaving the
// state as it was; a state that loaded saves and loads again.
#include <fstream>

#include "fuzz_support.hpp"
#include "services/gameserver/local_server.hpp"

namespace gs = lv::services::gameserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = lv::fuzz::ScratchFolder() / "state.json";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  gs::LocalServer server;
  try {
    if (!server.LoadFromFile(path)) return 0;
  } catch (const gs::StateFileError&) {
    return 0;
  }
  const std::filesystem::path again = lv::fuzz::ScratchFolder() / "state-again.json";
  server.SaveToFile(again);
  gs::LocalServer reloaded;
  if (!reloaded.LoadFromFile(again)) __builtin_trap();  // a written state always reads back
  return 0;
}
