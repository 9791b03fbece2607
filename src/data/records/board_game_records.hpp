#pragma once
// The board games' records: the game played (its member name names the scene, the creation's meta
// and the match label), the creation of a board-game match, and Spyfall's word records and player
// record; the codes and enums the world shares are protocol/board_game_codes.hpp's.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/board_game_codes.hpp"
#include "protocol/board_game_records.hpp"

namespace Lumaville {

enum class BoardGameType : std::int32_t { None = 0, SpyfallTextMode = 1, SpyfallVoiceMode = 2 };
LV_JSON_ENUM_NAMES(BoardGameType, None, SpyfallTextMode, SpyfallVoiceMode)

// One record of the Spyfall word data: only records of the category "Word" are dealt.
struct SpyfallWordMissionData {
  std::string id;
  std::string catagory;
  std::string word_1, word_2, word_3, word_4, word_5, word_6, word_7;
  std::string word_8, word_9, word_10, word_11, word_12, word_13, word_14;

  // word_1 to word_14 in order, the empty ones left out.
  std::vector<std::string> WordGroup() const;
};
LV_JSON_STRUCT(SpyfallWordMissionData, (), (id, catagory, word_1, word_2, word_3, word_4, word_5, word_6, word_7,
                                            word_8, word_9, word_10, word_11, word_12, word_13, word_14))

LV_JSON_ENUM(SpyfallPlayerRole, villager, Spy)

// One player of a Spyfall match, as the host sends it in the lobby data.
struct SpyfallPlayerInfo {
  std::string name;
  std::string id;
  SpyfallPlayerRole role = SpyfallPlayerRole::villager;
  bool isReady = false;
  bool isOutcast = false;
  std::int32_t voteCount = 0;

  // The role, ready mark, outcast mark and votes of a new game; name and id stay.
  void SetDefault() {
    role = SpyfallPlayerRole::villager;
    isReady = false;
    isOutcast = false;
    voteCount = 0;
  }
};
LV_JSON_STRUCT(SpyfallPlayerInfo, (), (name, id, role, isReady, isOutcast, voteCount))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SpyfallWordMissionData, Lumaville::SpyfallPlayerInfo)
