#pragma once
// What the client and the world share of the board games: the match's client requests and pushes,
// the match handler and label, the Spyfall peer-message kinds carried in the board-game envelope
// (match operation 16, the kind under "BoardGameSmg", the values under "Value1" to "Value4"), the
// round's states and roles, the game's counts and the word data's key.
#include <cstdint>
#include <string_view>

namespace Lumaville {

// Codes inside a board-game match; on the wire type x 1000 + code.
enum class BoardGameOpCode : std::int64_t {
  MarkReady = 601,     // request of the host's client, no payload: the match is playing
  MarkUnready = 602,   // request of the host's client, no payload: the match is in its lobby
  HoseSelected = 605,  // push: the host's user id as plain text
  GetHostId = 606,     // request, no payload; response {"ok","data": host id}
};

enum class SpyfallClientMessage : std::int32_t {
  RequestUpdateLobbyDataOnPlayerJoined = 0,
  UpdateLobbyData = 1,
  StartGameCountdownCommand = 2,
  ReadyStatus = 3,
  GetMatchStatus = 4,
  SetMatchStatus = 5,
  StartGame = 6,
  UpdateGameState = 7,
  EnterInitRole = 8,
  EnterInitAndShowKeyword = 9,
  EnterHintKeyword = 10,
  EnterHintKeywordResult = 11,
  EnterVote = 12,
  EnterVoteResult = 13,
  EnterOutcastResult = 14,
  EnterSpyAnswer = 15,
  EnterSpyAnswerResult = 16,
  Hint = 17,
  Voted = 18,
  SpySelectAnswer = 19,
  EndGameOnPlayerDisconnect = 20,
  EndGameAndWinnerRole = 21,
  ActiveHintStepVoiceMode = 22,
  StopHintStepVoiceMode = 23,
  FinishVoiceHint = 24,
  ChatMessage = 25,
};

enum class SpyfallGameState : std::int32_t {
  None = 0,
  Default = 1,
  InitRole = 2,
  InitKeyword = 3,
  HintKeyword = 4,
  HintKeywordResult = 5,
  Vote = 6,
  VoteResult = 7,
  OutcastResult = 8,
  SpyAnswer = 9,
  SpyAnswerResult = 10,
  End = 11,
};

enum class SpyfallPlayerRole : std::int32_t { villager = 0, Spy = 1 };

// The kinds only the current host may send.
constexpr bool IsHostOnlySpyfallMessage(SpyfallClientMessage kind) {
  const auto k = static_cast<std::int32_t>(kind);
  return k == 1 || k == 2 || k == 5 || k == 6 || (k >= 8 && k <= 16) || (k >= 20 && k <= 23);
}

namespace BoardGameProtocol {

inline constexpr std::string_view kMatchHandler = "board_game";
inline constexpr std::string_view kGameId = "boardgame";
// The match operation of the board-game envelope and the data keys it uses.
inline constexpr std::int64_t kEnvelopeOperation = 16;
inline constexpr std::string_view kKindKey = "BoardGameSmg";
inline constexpr std::string_view kValueKeys[4] = {"Value1", "Value2", "Value3", "Value4"};
// Players of a match when the configuration names no matchLimit.boardGame.
inline constexpr std::int64_t kDefaultCapacity = 8;
// Up to this many players one spy, above it two.
inline constexpr std::int32_t kSmallPartySize = 5;
inline constexpr std::int32_t kMinSpy = 1;
inline constexpr std::int32_t kMaxSpy = 2;
// The most words offered to the spy.
inline constexpr std::size_t kAnswerGroupLimit = 7;
// The longest typed hint, in UTF-16 units (the hint panel's field).
inline constexpr std::size_t kHintLimit = 40;
inline constexpr std::size_t kWordsPerRecord = 14;
inline constexpr std::string_view kWordCategory = "Word";
inline constexpr std::string_view kWordDataKey = "Data/GameData/BoardGames/Spyfall/SpyfallWordMissionData";

// Spies dealt to a party of that size.
constexpr std::int32_t SpyCountFor(std::size_t players) {
  return players > static_cast<std::size_t>(kSmallPartySize) ? kMaxSpy : kMinSpy;
}

}  // namespace BoardGameProtocol

}  // namespace Lumaville
