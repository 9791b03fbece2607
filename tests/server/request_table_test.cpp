// Every procedure of the world answers a row of the client's request table, under the row's name.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "net/nakama_service.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using WorldAndClient = WorldFixture;

TEST_F(WorldAndClient, EveryProcedureIsNamedByTheClientsRequestTable) {
  std::set<std::string> named;
  for (const auto& [api, config] : NakamaService::ApiConfigDefine()) {
    if (config.rpcName) named.insert(*config.rpcName);
  }
  for (const std::string& procedure : world->ProcedureNames()) EXPECT_TRUE(named.count(procedure)) << procedure;
}

}  // namespace
}  // namespace Lumaville::Server::test
