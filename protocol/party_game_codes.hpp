#pragma once
// What the client and the world share of the party games: the lobby's codes (peer codes in the
// party-game envelope, client requests and the ready push), the game-state push, the name of the
// party games' match handler, the texts of the join and lobby refusals and VuduvAdido's ghosts.
#include <array>
#include <cstdint>
#include <string_view>

namespace Lumaville {

enum class PartyGameLobbyOpCode : std::int64_t {
  UnitLeave = 2,                // declared: neither sent nor handled
  UnitKick = 3,                 // peer: Value2 names the kicked player
  ClientOnly_CancelStart = 98,  // declared: neither sent nor handled
  ClientOnly_Starting = 99,     // peer: the host's client started the start countdown
  MarkReady = 611,              // request, no payload
  MarkNotReady = 612,           // request, no payload
  EditMatch = 615,              // request: the whole match record; peer: the same as Value2
  UpdateReadyState = 616,       // push: {user id: ready}; peer: one player's lobby info
  StartGame = 617,              // request, no payload (the host)
};

namespace PartyGameProtocol {

// The push (type 5) of a game's state; its payload is the state's number as bare text.
inline constexpr std::int64_t kGameStatePush = 671;
// The state a started game is in (PartyGameMainState Playing).
inline constexpr std::int64_t kPlayingState = 3;
// The match handler every party-game match runs on.
inline constexpr std::string_view kMatchHandler = "party_game";
// The join metadata key of a private room's password.
inline constexpr std::string_view kPasswordMetadata = "password";
// The longest room name, in UTF-16 units.
inline constexpr std::size_t kMatchNameLimit = 20;
// The longest room password, in UTF-16 units.
inline constexpr std::size_t kPasswordLimit = 20;

// The refusals of a join and of the lobby's requests: keys of the party-game text table, shown as
// their texts; the password's is the table's key as it stands.
inline constexpr std::string_view kRoomIsFull = "Room_Is_Full";
inline constexpr std::string_view kGameHasStarted = "Game_Has_Started";
inline constexpr std::string_view kMatchIsExpaired = "Match_Is_Expaired";
inline constexpr std::string_view kPasswordIncorrect = "The password is incorrect.";
inline constexpr std::string_view kTicketNotEnough = "Ticket_Not_Enough";
inline constexpr std::string_view kPlayerIsNotReadyYet = "Player_Is_Not_Ready_Yet";
inline constexpr std::string_view kPlayerIsNotEnough = "Player_Is_Not_Enough";

// VuduvAdido's ghost choices: "0" (a random one) then the twelve bosses a match may name.
inline constexpr std::array<std::string_view, 13> kGhostTypes = {
    "0",         "ghost_030", "ghost_022", "ghost_023", "ghost_002", "ghost_003", "ghost_005",
    "ghost_010", "ghost_014", "ghost_026", "ghost_027", "ghost_028", "ghost_029"};

}  // namespace PartyGameProtocol

}  // namespace Lumaville
