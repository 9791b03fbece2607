#pragma once
// The parts of an item tile of the item grids (the bag's, the craft panel's material list): on the
// tile's own object of `size` x `size`, its picture (or the avatar-style icon of a costume) on its
// tier colours, its name, the owned amount (or the rent countdown), the favourite, lock and
// equipped marks, the red dot and a frame while it is chosen. The object gets its button and
// background. Main thread.

namespace Lumaville {

class BaseUsableItemButton;

void BuildItemTile(BaseUsableItemButton& tile, float size);

}  // namespace Lumaville
