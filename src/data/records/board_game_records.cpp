/*
 * Compiles the JSON conversion of the Spyfall records and gathers a word record's numbered fields
 * into one list.
 */
#include "data/records/board_game_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SpyfallWordMissionData, Lumaville::SpyfallPlayerInfo)

namespace Lumaville {

std::vector<std::string> SpyfallWordMissionData::WordGroup() const {
  std::vector<std::string> words;
  for (const std::string* word : {&word_1, &word_2, &word_3, &word_4, &word_5, &word_6, &word_7, &word_8, &word_9,
                                  &word_10, &word_11, &word_12, &word_13, &word_14}) {
    // Skipping closes the gap: with word_2 empty, word_3 lands at index 1.
    if (!word->empty()) words.push_back(*word);
  }
  return words;
}

}  // namespace Lumaville
