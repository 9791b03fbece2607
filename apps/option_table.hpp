#pragma once
// The command line of a program as one table: each option with the name of its value and what it
// does, so that the parser and "--help" read the same list. An option with a value takes it as
// the next argument or after "=" ("--data DIR", "--data=DIR"); an argument the table does not
// name is an error, as is an option without its value or a flag given a value.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumaville {

// A command line the table refuses; the program prints it with its usage and exits 2.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

class OptionTable {
 public:
  using FlagAction = std::function<void()>;
  using ValueAction = std::function<void(const std::string&)>;

  // A flag; `help` is what "--help" says of it.
  OptionTable& Flag(std::string name, std::string help, FlagAction action) {
    entries_.push_back({std::move(name), {}, std::move(help), std::move(action), {}});
    return *this;
  }
  // An option with a value; the action may refuse the value with std::invalid_argument.
  OptionTable& Value(std::string name, std::string valueName, std::string help, ValueAction action) {
    entries_.push_back({std::move(name), std::move(valueName), std::move(help), {}, std::move(action)});
    return *this;
  }

  // Runs the actions of the arguments in their order.
  void Parse(int argc, char** argv) const {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const Entry* entry = Find(name);
      if (entry == nullptr) throw UsageError("unknown option \"" + arg + "\"");
      if (entry->flag) {
        if (equals != std::string::npos) throw UsageError(name + " takes no value");
        entry->flag();
        continue;
      }
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        throw UsageError(name + " needs " + entry->valueName);
      }
      if (value.empty()) throw UsageError(name + " needs " + entry->valueName);
      try {
        entry->value(value);
      } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
      }
    }
  }

  // "usage: PROGRAM [options]" and a line for every option, in the table's order.
  std::string Usage(std::string_view program, std::string_view summary) const {
    std::size_t width = 0;
    for (const Entry& e : entries_) width = std::max(width, Head(e).size());
    std::string text = "usage: " + std::string(program) + " [options]\n";
    if (!summary.empty()) text += std::string(summary) + "\n";
    for (const Entry& e : entries_) {
      const std::string head = Head(e);
      text += "  " + head + std::string(width - head.size() + 2, ' ') + e.help + "\n";
    }
    return text;
  }

 private:
  struct Entry {
    std::string name;
    std::string valueName;
    std::string help;
    FlagAction flag;
    ValueAction value;
  };
  static std::string Head(const Entry& e) { return e.valueName.empty() ? e.name : e.name + " " + e.valueName; }
  const Entry* Find(std::string_view name) const {
    for (const Entry& e : entries_) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace Lumaville
