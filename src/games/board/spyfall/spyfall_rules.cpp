/*
 * Decides the course of a round without touching a panel: roles, keywords, tied votes, the end of
 * the game and the spy's guess. The functions work from their arguments and keep no round state
 * between calls, so the caller holds the roles, votes and counts. Only the deal and the draw of
 * words are random.
 */
#include "games/board/spyfall/spyfall_rules.hpp"

#include <algorithm>
#include <set>

#include "core/extensions.hpp"
#include "engine/random.hpp"
#include "social/chat/profanity_checker.hpp"

#include <boost/json.hpp>

namespace Lumaville::Spyfall {

std::string ResultName(const SpyfallPlayerInfo& info) { return ProfanityChecker::Censoring(info.name); }

std::string PlayerInfoText(const SpyfallPlayerInfo& info) {
  // The record is written as text and parsed back so that one more key can join the same object.
  boost::json::value record = boost::json::parse(lv::json::WriteText(info));
  record.as_object()["ResultName"] = ResultName(info);
  return boost::json::serialize(record);
}

Deal DealRoles(const std::vector<std::string>& playerIds) {
  Deal deal;
  deal.totalSpyCount = BoardGameProtocol::SpyCountFor(playerIds.size());
  std::vector<std::string> pool;
  for (const std::string& id : playerIds) {
    deal.roles[id] = SpyfallPlayerRole::villager;
    pool.push_back(id);
  }
  // Every player starts as a villager and a drawn spy overwrites his entry. The pool test ends the
  // loop early when there are fewer players than spies to draw.
  for (std::int32_t i = 0; i < deal.totalSpyCount && !pool.empty(); ++i) {
    deal.roles[ListUtils::GetRandomValueOut(pool)] = SpyfallPlayerRole::Spy;
  }
  return deal;
}

std::optional<Words> DrawWords(std::vector<std::string> wordGroup) {
  // A repeated word would let both sides hold the same keyword.
  std::vector<std::string> words;
  for (std::string& word : wordGroup) {
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
  }
  if (words.size() < 2) return std::nullopt;
  Words drawn;
  drawn.villagerWord = ListUtils::GetRandomValueOut(words);
  drawn.spyWord = ListUtils::GetRandomValueOut(words);
  // Both keywords have left the list by now. Ten distinct words leave eight, so with a limit of
  // seven n is 7: six further words and the villagers' word at index at.
  const auto n = static_cast<std::int32_t>(std::min(BoardGameProtocol::kAnswerGroupLimit, words.size()));
  const std::int32_t at = n > 0 ? lv::engine::Random::Range(0, n) : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    drawn.spyAnswerGroup.push_back(i == at ? drawn.villagerWord : ListUtils::GetRandomValueOut(words));
  }
  return drawn;
}

namespace {
std::int32_t VotesOf(const std::map<std::string, std::int32_t>& votes, const std::string& id) {
  const auto it = votes.find(id);
  return it == votes.end() ? 0 : it->second;
}
}  // namespace

std::vector<std::string> MatchesVotePlayers(const std::vector<std::string>& order,
                                            const std::map<std::string, std::int32_t>& votes) {
  std::vector<std::string> tied;
  // Starting at 0 lets players without votes tie until someone has one. Counts of 1, 2, 2 drop the
  // first player at the second and keep the last two.
  std::int32_t highest = 0;
  for (const std::string& id : order) {
    const std::int32_t count = VotesOf(votes, id);
    if (count > highest) {
      tied.clear();
      highest = count;
      tied.push_back(id);
    } else if (count == highest) {
      tied.push_back(id);
    }
  }
  return tied;
}

std::optional<SpyfallPlayerRole> EndWinner(std::int32_t players, std::int32_t totalSpyCount, std::int32_t spiesOut,
                                           std::int32_t villagersOut) {
  const std::int32_t spiesLeft = totalSpyCount - spiesOut;
  const std::int32_t villagersLeft = players - totalSpyCount - villagersOut;
  // Tested first, so the villagers win even at 0 against 0. With six players and two spies, one
  // spy and two villagers out leave 1 against 2 and the game goes on; one more villager out makes
  // 1 against 1, a spy win.
  if (spiesLeft <= 0) return SpyfallPlayerRole::villager;
  if (spiesLeft >= villagersLeft) return SpyfallPlayerRole::Spy;
  return std::nullopt;
}

bool IsSpyAnswerCorrect(const std::map<std::string, std::string>& answers, const std::string& villagerWord) {
  return std::any_of(answers.begin(), answers.end(), [&](const auto& answer) { return answer.second == villagerWord; });
}

}  // namespace Lumaville::Spyfall
