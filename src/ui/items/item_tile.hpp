#pragma once
// The parts of an item tile of the item grids (the bag's, the craft panel's material list): on the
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

void BuildItemTile(BaseUsableItemButton& tile, float size);

// A vertical recycling grid named `name` under `at`, placed from its top-left corner at `offset`
// with `size`: cells of `cellSize` square 12 apart, `perRow` to a row, repeating the template
// `cell` (hidden here).
lv::engine::ui::LoopScrollRect* BuildItemTileGrid(lv::engine::Transform* at, const char* name,
                                                  lv::engine::Vector2 offset, lv::engine::Vector2 size, float cellSize,
                                                  int perRow, lv::engine::GameObject* cell);

}  // namespace Lumaville
