/*
 * Holds the party-game text keys as compile-time constants and maps a difficulty number or a game
 * value to its key. Nothing is translated here: a caller passes the key on to LocalizationSystem,
 * as the lobby view does for its button labels. The two lookups treat values outside their range
 * differently: a difficulty is clamped to the nearest end, while a game with no title gives an
 * empty view.
 */
#pragma once
// The keys of the party-game text table (LocalizationSystem::GetPartyGameLocalized), the keys of
// the six difficulties and each game's title key.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/records/party_game/party_game_records.hpp"

namespace Lumaville {

// Each value is the exact string looked up, so changing one needs the same change in the text
// table. The constant's own name plays no part in the lookup and may differ from the key, as
// QuitAlart does from "Quit_Question". The views point at string literals, so they can be stored
// and returned freely.
class PartyGameLocalizeKey {
 public:
  PartyGameLocalizeKey() = delete;
  static constexpr std::string_view DefaultRoomTitle = "Default_Room";
  // In the lobby view a row shows its player's present state, while the Ready button names the
  // state a press leads to: a ready player's button reads "Lobby_NotReady".
  static constexpr std::string_view NotReady = "Lobby_NotReady";
  static constexpr std::string_view Ready = "Lobby_Ready";
  static constexpr std::string_view PlayerCountLabel = "Player_Count";
  static constexpr std::string_view RoomIDLabel = "Room_ID";
  static constexpr std::string_view RoomNameLabel = "Room_Name";
  static constexpr std::string_view RoomOwnerLabel = "Room_Owner";
  static constexpr std::string_view PasswordLabel = "Password";
  static constexpr std::string_view DifficultyLabel = "Difficulty";
  static constexpr std::string_view GameTypeLabel = "Game_Type";
  static constexpr std::string_view StatusLabel = "Status";
  static constexpr std::string_view RoomEmptyLabel = "Room_Is_Empty";
  static constexpr std::string_view Create = "Create";
  static constexpr std::string_view FindRoom = "Find_Room";
  static constexpr std::string_view QuickJoin = "Quick_Join";
  static constexpr std::string_view Refresh = "Refresh";
  static constexpr std::string_view PrivateMiniGamePanelHeader = "Create_Game_Header";
  static constexpr std::string_view OptionHeader = "Option_Header";
  // The lobby view and its room line write "Leave", "Start", "Host" and "Lobby" as literals, so a
  // new value here does not reach them.
  static constexpr std::string_view Leave = "Leave";
  static constexpr std::string_view Announce = "Announce";
  static constexpr std::string_view Start = "Start";
  static constexpr std::string_view Lobby = "Lobby";
  static constexpr std::string_view Host = "Host";
  static constexpr std::string_view Resume = "Resume";
  static constexpr std::string_view HostLeave = "Host_Leave";
  static constexpr std::string_view Score = "Score";
  static constexpr std::string_view No = "No";
  static constexpr std::string_view Join = "Join";
  static constexpr std::string_view HostKicked = "Had_Kicked_By_Host";
  static constexpr std::string_view SystemNotAvaliableYet = "System_Not_Avaliable_Yet";
  static constexpr std::string_view YouWantToLeave = "Want_To_Leave";
  static constexpr std::string_view RoomIsFull = "Room_Is_Full";
  static constexpr std::string_view GameHasStarted = "Game_Has_Started";
  static constexpr std::string_view OK = "OK";
  static constexpr std::string_view Cancel = "Cancel";
  static constexpr std::string_view PlayerIsNotReadyYet = "Player_Is_Not_Ready_Yet";
  static constexpr std::string_view PlayerIsNotEnough = "Player_Is_Not_Enough";
  static constexpr std::string_view TicketNotEnough = "Ticket_Not_Enough";
  static constexpr std::string_view MatchIsExpaired = "Match_Is_Expaired";
  // The six difficulty strings are written out again in difficultyKey, so a change to one belongs
  // in both places.
  static constexpr std::string_view VeryEasy = "Very_Easy";
  static constexpr std::string_view Easy = "Easy";
  static constexpr std::string_view Medium = "Medium";
  static constexpr std::string_view Hard = "Hard";
  static constexpr std::string_view VeryHard = "Very_Hard";
  static constexpr std::string_view Impossible = "Impossible";
  static constexpr std::string_view SaveSettingSuccess = "Save_Setting_Success";
  static constexpr std::string_view SettingWasEdited = "Setting_Was_Edited";
  static constexpr std::string_view QuitAlart = "Quit_Question";
  static constexpr std::string_view All = "All";
  // GetGameTitle ties this key to vuduvadidorun and the next one to hideandseek.
  static constexpr std::string_view KKRGameTitle = "KKR_Game_Title";
  static constexpr std::string_view MTFGameTitle = "MTF_Game_Title";
  static constexpr std::string_view OtherPlayerJoin = "OtherPlayerJoin";
  static constexpr std::string_view Boss = "Boss";
  static constexpr std::string_view Quest = "Quest";
  // Shares its key with GameTypeLabel, so both captions show the same text.
  static constexpr std::string_view Mission = "Game_Type";
  static constexpr std::string_view PleaseSelectRoom = "Please_Select_Match";
  // The wrong password's key, the text as it stands.
  static constexpr std::string_view PasswordIncorrect = "The password is incorrect.";

  // Index = difficulty - 1.
  static constexpr std::array<std::string_view, 6> difficultyKey = {"Very_Easy", "Easy",      "Medium",
                                                                    "Hard",      "Very_Hard", "Impossible"};
  // The key of a difficulty 1..6; below 1 the first, above 6 the last.
  static std::string_view DifficultyKeyOf(std::int32_t difficulty) {
    // Clamping comes before the subtraction, so no input can overflow or index outside the array:
    // -3 gives 0 (Very_Easy), 3 gives 2 (Medium) and 9 gives 5 (Impossible).
    const std::int32_t index = difficulty < 1 ? 0 : (difficulty > 6 ? 5 : difficulty - 1);
    return difficultyKey[static_cast<std::size_t>(index)];
  }
  // "All", "KKR_Game_Title", "MTF_Game_Title"; "" for any other value.
  static std::string_view GetGameTitle(ePartyGame game) {
    switch (game) {
      case ePartyGame::All:
        return All;
      case ePartyGame::vuduvadidorun:
        return KKRGameTitle;
      case ePartyGame::hideandseek:
        return MTFGameTitle;
    }
    // Reached by a game value with no case above; the empty view lets a caller test for a missing
    // title.
    return {};
  }
};

}  // namespace Lumaville
