/*
 * Defines the destructor out of line, where the AvatarManager header is included.
 */
#include "avatar/view/avatar_figure.hpp"

#include "avatar/view/avatar_manager.hpp"

namespace Lumaville {

AvatarFigure::~AvatarFigure() = default;

}  // namespace Lumaville
