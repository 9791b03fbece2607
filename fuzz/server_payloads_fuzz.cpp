// The local server's entries: any text given as a name, a storage value or a procedure payload is
// accepted or refused with the server's error, and after every accepted change the state file
// still reads back. Input: one byte picking the entry, then the text.
#include <string>

#include "fuzz_support.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"

namespace gs = lv::services::gameserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(lv::fuzz::Text(data + 1, size - 1));
  gs::LocalServer server;
  const gs::Session session = server.AuthenticateCustom("fuzz-player-0001", std::nullopt, true, {});
  try {
    switch (data[0] % 6) {
      case 0: server.AuthenticateCustom("fuzz-player-0002", text, true, {}); break;
      case 1: {
        gs::AccountUpdate update;
        update.Username = text;
        server.UpdateAccount(session, update);
        break;
      }
      case 2: {
        gs::AccountUpdate update;
        update.DisplayName = text;
        update.Location = text;
        server.UpdateAccount(session, update);
        break;
      }
      case 3: {
        gs::GroupCreate group;
        group.Name = text;
        group.Description = text;
        (void)server.CreateGroup(session, group);
        break;
      }
      case 4: {
        gs::StorageObjectWrite write;
        write.Collection = "fuzz";
        write.Key = "value";
        write.Value = text;
        (void)server.WriteStorageObjects(session, {write});
        break;
      }
      case 5: {
        const auto [name, payload] = lv::fuzz::SplitLine(text);
        (void)server.CallRpc(session, std::string(name), std::string(payload));
        break;
      }
    }
  } catch (const gs::Exception&) {
    return 0;  // refused with the server's error
  }
  const std::filesystem::path path = lv::fuzz::ScratchFolder() / "payload-state.json";
  server.SaveToFile(path);
  gs::LocalServer reloaded;
  if (!reloaded.LoadFromFile(path)) __builtin_trap();
  return 0;
}
