/*
 * Loads the word records on first use and deals the word list of one random record. Only records
 * of the category ResultCatagory with at least two distinct words count, and both public queries
 * apply that same test, so HasDealableRecord returning true means GetTemplateWordList has
 * something to return.
 */
#include "games/board/spyfall/spyfall_word_container.hpp"

#include <algorithm>
#include <utility>

#include <boost/json.hpp>

#include "data/data_resource.hpp"
#include "engine/debug.hpp"
#include "engine/random.hpp"

namespace Lumaville {

using lv::engine::Debug;

void SpyfallWordContainer::Initialize() {
  if (isInitialized_) return;
  // Set before the load, so a failed load is not tried again and the container stays empty.
  isInitialized_ = true;
  std::optional<std::vector<SpyfallWordMissionData>> records;
  try {
    records = DataResource::GetData<std::vector<SpyfallWordMissionData>>(BoardGameProtocol::kWordDataKey);
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("The Spyfall word data did not load: ") + error.what());
  }
  if (!records) {
    Debug::LogWarning("The Spyfall word data is missing or does not read");
    return;
  }
  wordsMission_ = std::move(*records);
}

void SpyfallWordContainer::SetRecords(std::vector<SpyfallWordMissionData> records) {
  // Keeps a later Initialize from replacing these records with the loaded ones.
  isInitialized_ = true;
  wordsMission_ = std::move(records);
}

namespace {
// Keeps the first of equal words in their order: A, A, B gives A, B and can be dealt, while A, A
// gives one word and cannot.
std::vector<std::string> DistinctWords(const SpyfallWordMissionData& record) {
  std::vector<std::string> words;
  for (std::string& word : record.WordGroup()) {
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
  }
  return words;
}
}  // namespace

bool SpyfallWordContainer::HasDealableRecord() {
  Initialize();
  return std::any_of(wordsMission_.begin(), wordsMission_.end(), [&](const SpyfallWordMissionData& record) {
    return record.catagory == ResultCatagory && DistinctWords(record).size() >= 2;
  });
}

std::vector<std::string> SpyfallWordContainer::GetTemplateWordList() {
  Initialize();
  std::vector<const SpyfallWordMissionData*> dealable;
  for (const SpyfallWordMissionData& record : wordsMission_) {
    if (record.catagory == ResultCatagory && DistinctWords(record).size() >= 2) dealable.push_back(&record);
  }
  if (dealable.empty()) return {};
  // Three dealable records give Range(0, 3) for the indices 0 to 2; a single record needs no draw.
  const std::size_t at =
      dealable.size() == 1 ? 0 : static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(dealable.size())));
  return DistinctWords(*dealable[at]);
}

}  // namespace Lumaville
