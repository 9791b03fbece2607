#pragma once
// Spyfall's words.
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "protocol/board_game_codes.hpp"

namespace Lumaville {

// The word data: the records of "Word" whose words can be dealt.
class SpyfallWordContainer {
 public:
  // Reads the word file once; a later call does nothing.
  void Initialize();
  // Takes these records in place of the file's (and counts as initialised).
  void SetRecords(std::vector<SpyfallWordMissionData> records);
  // Whether a record of two or more distinct words is there to deal.
  bool HasDealableRecord();
  // The words of one dealable record drawn at random; empty when there is none.
  std::vector<std::string> GetTemplateWordList();
  std::string ResultCatagory = std::string(BoardGameProtocol::kWordCategory);

 private:
  bool isInitialized_ = false;
  std::vector<SpyfallWordMissionData> wordsMission_;
};

}  // namespace Lumaville
