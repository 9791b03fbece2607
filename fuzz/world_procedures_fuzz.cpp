// The game's server side: any payload for any procedure of the world answers the reply envelope
// (a refusal or an answer), never crashes, and leaves a state file that reads back. Input: one
// byte picking the procedure, then the payload.
#include <string>

#include "base/json/document.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/debug.hpp"
#include "fuzz_support.hpp"
#include "server/masterdata_world.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"

namespace gs = lv::services::gameserver;

namespace {

struct Fixture {
  gs::LocalServer server;
  Lumaville::Server::World world;
  std::vector<std::string> names;
  gs::Session player;
  gs::Session other;

  Fixture()
      : world(server, Lumaville::Server::WorldRules::Load(Lumaville::Server::WorldRules::SourceTreeFile())) {
    lv::engine::Debug::SetLogEnabled(false);
    Lumaville::MasterdataWorld::SeedLocalServer(server, Lumaville::MasterdataBundle::SourceTreeFolder());
    Lumaville::Server::AddFeatures(world);
    world.Install();
    names = world.ProcedureNames();
    player = server.AuthenticateCustom("fuzz-player-0001", std::nullopt, true, {});
    other = server.AuthenticateCustom("fuzz-player-0002", std::nullopt, true, {});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size == 0 || fixture.names.empty()) return 0;
  std::string payload(lv::fuzz::Text(data + 1, size - 1));
  // The other account's id stands where a payload names "@other".
  for (std::size_t at = payload.find("@other"); at != std::string::npos; at = payload.find("@other", at)) {
    payload.replace(at, 6, fixture.other.UserId);
  }
  const std::string& name = fixture.names[data[0] % fixture.names.size()];
  gs::Rpc answer;
  try {
    answer = fixture.server.CallRpc(fixture.player, name, payload);
  } catch (const gs::Exception&) {
    return 0;  // refused by the server before any procedure runs (a payload that is not UTF-8)
  }
  const boost::json::value envelope = lv::json::ParseValue(answer.Payload);
  if (!envelope.is_object() || !envelope.as_object().contains("ok")) __builtin_trap();
  const std::filesystem::path path = lv::fuzz::ScratchFolder() / "world-state.json";
  fixture.server.SaveToFile(path);
  gs::LocalServer reloaded;
  if (!reloaded.LoadFromFile(path)) __builtin_trap();
  return 0;
}
