#pragma once
// The pinned samples of the world's procedures (procedure_samples.txt beside this header): one line
// per procedure, its name, the caller, a request and the answer's bytes, tab-separated.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/masterdata_bundle.hpp"

namespace Lumaville::Server::test {

struct Sample {
  std::string procedure;
  std::string caller;   // the sign-in's custom id
  std::string request;  // "<custom id>" stands for that player's user id
  std::string answer;
};

// Beside this source: the master data's folder is assets/world/masterdata of the same tree.
inline std::string SamplesFile() {
  const std::filesystem::path root = MasterdataBundle::SourceTreeFolder().parent_path().parent_path().parent_path();
  return (root / "tests" / "server" / "procedure_samples.txt").string();
}

inline std::vector<Sample> ReadSamples() {
  std::vector<Sample> samples;
  std::ifstream in(SamplesFile());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    fields.resize(4);
    samples.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return samples;
}

}  // namespace Lumaville::Server::test
