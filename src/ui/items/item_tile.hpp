#pragma once
// The parts of an item tile of the item grids (the bag's, the craft panel's material list, the
// shops'): on the
// tile's own object of `size` x `size`, its picture (or the avatar-style icon of a costume) on its
// tier colours, its name, the owned amount (or the rent countdown), the favourite, lock and
// equipped marks, the red dot and a frame while it is chosen. The object gets its button and
// background. Beside it, the vertical recycling grid such tiles are listed in. Main thread.

namespace lv::engine {
class GameObject;
class Transform;
struct Vector2;
namespace ui {
class LoopScrollRect;
}
}  // namespace lv::engine

namespace Lumaville {

class BaseUsableItemButton;
class ShopComponentUI;

void BuildItemTile(BaseUsableItemButton& tile, float size);

// The shop part of a tile built by BuildItemTile: the price the shop asks with its currency's icon
// in a row over the name band (the picture made smaller above it), and the veil naming an item the player must own
// first. Given to the tile as its shopComponentUI, which shows the price of a tile whose record has a shop entry.
ShopComponentUI* BuildItemTileShopPart(BaseUsableItemButton& tile);
// The shop part's veil over a tile not to be had yet, with the words of what it takes.
void BuildItemTileVeil(ShopComponentUI& group);

// A vertical recycling grid named `name` under `at`, placed from its top-left corner at `offset`
// with `size`: cells of `cellSize` square 12 apart, `perRow` to a row, repeating the template
// `cell` (hidden here).
lv::engine::ui::LoopScrollRect* BuildItemTileGrid(lv::engine::Transform* at, const char* name,
                                                  lv::engine::Vector2 offset, lv::engine::Vector2 size, float cellSize,
                                                  int perRow, lv::engine::GameObject* cell);

}  // namespace Lumaville
