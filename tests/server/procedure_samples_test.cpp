// The wire of every procedure of the world, pinned: procedure_samples.txt holds, one line per
// procedure, its name, the caller, a request and the answer's bytes (tab-separated), answered in
// order by one world of the fixture. The client and the world read and write these bytes; a change
// of a record, a name or a number that moves them fails here.
//
// A new procedure adds its line with an empty answer; LV_WRITE_PROCEDURE_SAMPLES=1 writes the file
// again with the answers the world gives (then read the difference before committing it).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/server/procedure_samples.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

void WriteSamples(const std::vector<Sample>& samples) {
  std::ofstream out(SamplesFile());
  out << "# procedure\tcaller\trequest\tanswer (tests/server/procedure_samples_test.cpp)\n";
  for (const Sample& s : samples) out << s.procedure << '\t' << s.caller << '\t' << s.request << '\t' << s.answer << '\n';
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The players of the samples, with ids of their own rather than the server's random ones: the
// world deals a new account's boards and draws from its id, so the same ids give the same answers.
// The accounts are made on the server before the world is installed, given fixed ids through the
// server's state file, and the world sets each up at its first sign-in.
class ProcedureSamples : public ::testing::Test {
 protected:
  // 2026-12-27 12:00:00 +07:00, the world fixture's noon.
  static constexpr std::int64_t kNoon = 1'798'347'600;

  ProcedureSamples() : samples(ReadSamples()) {
    server.SetClock([] { return kNoon; });
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    std::set<std::string> customIds;
    for (const Sample& sample : samples) {
      customIds.insert(sample.caller);
      for (std::size_t open = sample.request.find('<'); open != std::string::npos;
           open = sample.request.find('<', open + 1)) {
        const std::size_t close = sample.request.find('>', open);
        if (close != std::string::npos) customIds.insert(sample.request.substr(open + 1, close - open - 1));
      }
    }
    std::map<std::string, std::string> fixedIds;  // the server's id -> the player's own
    int number = 0;
    for (const std::string& customId : customIds) {
      const gs::Session made = server.AuthenticateCustom(customId, std::nullopt, true, {});
      char fixed[40];
      std::snprintf(fixed, sizeof fixed, "00000000-0000-4000-8000-%012d", ++number);
      fixedIds[made.UserId] = fixed;
    }
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("procedure-samples-" + std::to_string(::getpid()) + ".json");
    server.SaveToFile(state);
    std::string text;
    {
      std::ifstream in(state);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [made, fixed] : fixedIds) ReplaceAll(text, made, fixed);
    std::ofstream(state) << text;
    server.LoadFromFile(state);
    std::filesystem::remove(state);
    world = std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()));
    AddFeatures(*world);
    world->Install();
    for (const std::string& customId : customIds) Player(customId);
  }

  const gs::Session& Player(const std::string& customId) {
    auto found = players_.find(customId);
    if (found != players_.end()) return found->second;
    gs::Session session = server.AuthenticateCustom(customId, std::nullopt, true, {});
    PlayerRecords records(server);
    boost::json::object wallet = records.Wallet(session.UserId);
    for (const char* currency : {"currency01", "currency02", "currency03"}) wallet[currency] = 1'000'000;
    records.WriteWallet(session.UserId, wallet);
    return players_.emplace(customId, std::move(session)).first->second;
  }

  std::vector<Sample> samples;
  gs::LocalServer server;
  std::unique_ptr<World> world;  // after the server: it leaves the server first

  // The answer with the players' user ids written as "<custom id>" and every other id as "<id N>",
  // numbered as they first appear in the run (the server makes new ids at random), and what the
  // world deals at random to a new account (its bingo card's numbers, a made-up user name) as "<dealt>".
  std::string Stable(std::string answer) {
    static const std::regex dealt(R"re("(numberIds|username)":(\[[0-9,]*\]|"[a-z]*"))re");
    answer = std::regex_replace(answer, dealt, "\"$1\":\"<dealt>\"");
    for (const auto& [customId, session] : players_) ReplaceAll(answer, session.UserId, "<" + customId + ">");
    static const std::regex id("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::string out;
    std::sregex_iterator it(answer.begin(), answer.end(), id), end;
    std::size_t from = 0;
    for (; it != end; ++it) {
      out.append(answer, from, it->position() - from);
      auto [named, added] = otherIds_.emplace(it->str(), otherIds_.size() + 1);
      out += "<id " + std::to_string(named->second) + ">";
      from = it->position() + it->length();
    }
    out.append(answer, from, std::string::npos);
    return out;
  }

  std::string Answer(const Sample& sample) {
    const gs::Session& caller = Player(sample.caller);
    std::string request = sample.request;
    for (std::size_t open = request.find('<'); open != std::string::npos; open = request.find('<', open + 1)) {
      const std::size_t close = request.find('>', open);
      if (close == std::string::npos) break;
      const std::string customId = request.substr(open + 1, close - open - 1);
      const std::string userId = Player(customId).UserId;
      request.replace(open, close - open + 1, userId);
    }
    try {
      return Stable(server.CallRpc(caller, sample.procedure, request).Payload);
    } catch (const std::exception& error) {
      return std::string("call failed: ") + error.what();  // a procedure that fails the call itself
    }
  }

  std::map<std::string, gs::Session> players_;
  std::map<std::string, std::size_t> otherIds_;
};

TEST_F(ProcedureSamples, EveryProcedureAnswersItsSampleWithTheSameBytes) {
  ASSERT_FALSE(samples.empty()) << SamplesFile();
  const bool write = std::getenv("LV_WRITE_PROCEDURE_SAMPLES") != nullptr;
  for (Sample& sample : samples) {
    const std::string answer = Answer(sample);
    if (write) {
      sample.answer = answer;
    } else {
      EXPECT_EQ(answer, sample.answer) << sample.procedure << " " << sample.request;
    }
  }
  if (write) WriteSamples(samples);
}

TEST_F(ProcedureSamples, EveryRegisteredProcedureHasASample) {
  std::set<std::string> sampled;
  for (const Sample& sample : samples) sampled.insert(sample.procedure);
  for (const std::string& name : world->ProcedureNames()) EXPECT_TRUE(sampled.count(name)) << name;
}

}  // namespace
}  // namespace Lumaville::Server::test
