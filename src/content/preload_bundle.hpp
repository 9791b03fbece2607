#pragma once
// PreloadBundle: the content groups and the 26 preload tags the start-up brings up to date, in
// the order they are checked and downloaded. "g_FurnitureAniamtion" is a catalog label and is
// spelled as the content build spells it.
#include <string>
#include <vector>

namespace Lumaville {

class PreloadBundle {
 public:
  static inline const std::vector<std::string> Groups = {"Graphic",   "Font",    "Data",   "Frame",
                                                         "Furniture", "Prefabs", "Avatar", "Ui",
                                                         "Other",     "Scene",   "Audio",  "SpriteAtlas"};

  static inline const std::vector<std::string> SubGroups = {"g_Data",       "g_SpriteAtlas",  "g_Frame",
                                                            "g_Scene",      "g_Prefabs",      "g_Audio",
                                                            "g_BuildModel", "g_BuildTexture", "g_FurnitureAniamtion",
                                                            "g_Workboard",  "g_Npc",          "g_Map",
                                                            "g_Cutscene",   "g_Vfx",          "g_Other",
                                                            "g_Animation",  "g_Store",        "g_Partygame",
                                                            "g_Arcadegame", "g_Boardgame",    "g_Manual",
                                                            "g_Notice",     "g_GachaDetail",  "g_Event",
                                                            "g_Avatar",     "g_Profile"};
};

}  // namespace Lumaville
