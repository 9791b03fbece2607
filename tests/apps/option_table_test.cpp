/*
 * Exercises a command-line option table by parsing argument lists and reading back what its
 * handlers stored or which UsageError came out. Tests build the table over a local Read, pass
 * arguments through ParseAll, then check the results. The last test adds the world's switches to
 * the same table.
 */
#include "apps/option_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/world_switches.hpp"

namespace Lumaville {
namespace {

struct Read {
  bool flag = false;
  std::optional<std::string> value;
};

// The handlers keep a reference to read, so it must outlive the returned table.
OptionTable TableOf(Read& read) {
  OptionTable table;
  table.Flag("--flag", "a flag", [&read] { read.flag = true; })
      .Value("--value", "V", "a value", [&read](const std::string& v) {
        // The refusal test catches UsageError with this same text, so Parse has to pass a
        // handler's complaint on as a usage error.
        if (v == "bad") throw std::invalid_argument("--value refuses \"bad\"");
        read.value = v;
      });
  return table;
}

// The argv pointers point into args, so the program name goes in first; a later insert could leave
// them dangling.
void ParseAll(const OptionTable& table, std::vector<std::string> args) {
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  table.Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(OptionTable, ReadsFlagsAndValuesInBothSpellings) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--value", "x", "--flag"}, std::vector<std::string>{"--flag", "--value=x"}}) {
    Read read;
    ParseAll(TableOf(read), args);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.value, "x");
  }
}

// Each refusal names what is wrong, as a usage error the program answers with its usage and 2.
TEST(OptionTable, RefusesWhatTheTableDoesNotTake) {
  // An empty value counts as missing: "--value=" gets the same message as a bare "--value".
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"stray"}, "unknown option \"stray\""},
      {{"--value"}, "--value needs V"},
      {{"--value="}, "--value needs V"},
      {{"--flag=1"}, "--flag takes no value"},
      {{"--value", "bad"}, "--value refuses \"bad\""},
  };
  for (const auto& c : cases) {
    Read read;
    try {
      ParseAll(TableOf(read), c.args);
      ADD_FAILURE() << c.args.front() << " was taken";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// "--help" lists every option of the table, the world's switches included, each with its text.
TEST(OptionTable, TheUsageListsEveryOption) {
  Read read;
  OptionTable table = TableOf(read);
  WorldSwitches switches;
  switches.AddTo(table);
  const std::string usage = table.Usage("program", "What it is.");
  EXPECT_EQ(usage.rfind("usage: program [options]\nWhat it is.\n", 0), 0u) << usage;
  // The trailing space stops a longer option name from matching.
  for (const char* line : {"  --flag ", "  --value V ", "  --durable ", "  --sample-sign-in ", "  --world-notice NAME "}) {
    EXPECT_NE(usage.find(line), std::string::npos) << line << " missing from\n" << usage;
  }
  ParseAll(table, {"--durable", "--world-notice", "Ann"});
  EXPECT_TRUE(switches.durable);
  EXPECT_EQ(switches.worldNotice, "Ann");
}

}  // namespace
}  // namespace Lumaville
