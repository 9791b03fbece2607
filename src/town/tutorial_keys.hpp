/*
 * Fixes the text of the tutorial keys at compile time, as string views over literals, so a lookup
 * or a stored done mark compares plain text and needs no object. The named constants come first
 * because the array at the end is built from them. A new key needs its constant, its entry in that
 * array and a larger array size: an entry too many fails to compile, while a size too large leaves
 * an empty key at the end.
 */
#pragma once
// The keys of the game's tutorials, which the screens that have one ask for by
// (BeginnerGuideEvents::ShowTutorial) and the tutorial panel keeps as done.
#include <array>
#include <string_view>

namespace Lumaville {

// The names of the tutorials: each is the stored done key and the key of its steps in the tutorial
// data.
struct TutorialKey {
  // The text, not the identifier, is what gets stored and looked up, so rewording a value orphans
  // done marks saved under the old text and the steps filed under it.
  static constexpr std::string_view Tutorial_Skip_Popup = "Tutorial Skip Popup";
  static constexpr std::string_view Player_Status = "Player Status";
  // The value is spelled out in full here, so it can't be derived from the identifier.
  static constexpr std::string_view Character_Info = "Character Information";
  static constexpr std::string_view Character_Data = "Character Data";
  static constexpr std::string_view Build_Mode = "Build Mode";
  static constexpr std::string_view Costume_Mode = "Costume Mode";
  static constexpr std::string_view Career_System = "Career System";
  static constexpr std::string_view Workboard_System = "Workboard System";
  static constexpr std::string_view Craft_System = "Craft System";
  static constexpr std::string_view Party_Game_System = "Party Game System";
  // Word order differs from the identifier: Minigame_System_Fishing holds "Fishing Minigame
  // System", a separate key from "Minigame Fishing Guide" below.
  static constexpr std::string_view Minigame_System_Fishing = "Fishing Minigame System";
  static constexpr std::string_view Minigame_System_Mining = "Mining Minigame System";
  static constexpr std::string_view Minigame_System_Bird = "Bird Minigame System";
  // The text says Insect where the identifier says Bug; search data by the text.
  static constexpr std::string_view Minigame_System_Bug = "Insect Minigame System";
  static constexpr std::string_view Minigame_System_Selfie = "Selfie Minigame System";
  static constexpr std::string_view Onsen_System = "Onsen System";
  static constexpr std::string_view Park_Travel_Guide = "Park Travel Guide";
  static constexpr std::string_view Mall_Travel_Guide = "Mall Travel Guide";
  static constexpr std::string_view Minigame_Fishing_Guide = "Minigame Fishing Guide";
  static constexpr std::string_view Quest_Guide = "Quest Guide";
  static constexpr std::string_view Workboard_Guide = "Workboard Guide";
  static constexpr std::string_view Costume_Guide = "Costume Guide";
  static constexpr std::string_view Build_Guide = "Build Guide";
  static constexpr std::string_view Mypark02_Guide = "Mypark02 Guide";
  static constexpr std::string_view Quest_Done_Guide = "Quest Done Guide";
  static constexpr std::string_view All_Tutorial_Guide_Done = "All Tutorial Guide Done";
  // Holds "Chair Reward", which shares only its last word with the identifier.
  static constexpr std::string_view Tutorial_Reward = "Chair Reward";

  // Every key, in the table's order.
  static constexpr std::array<std::string_view, 27> All = {
      Tutorial_Skip_Popup, Player_Status, Character_Info, Character_Data, Build_Mode, Costume_Mode,
      Career_System, Workboard_System, Craft_System, Party_Game_System, Minigame_System_Fishing,
      Minigame_System_Mining, Minigame_System_Bird, Minigame_System_Bug, Minigame_System_Selfie,
      Onsen_System, Park_Travel_Guide, Mall_Travel_Guide, Minigame_Fishing_Guide, Quest_Guide,
      Workboard_Guide, Costume_Guide, Build_Guide, Mypark02_Guide, Quest_Done_Guide,
      All_Tutorial_Guide_Done, Tutorial_Reward};
};

}  // namespace Lumaville
