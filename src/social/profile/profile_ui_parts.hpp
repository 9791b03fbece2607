#pragma once
// The objects of the profile screen's parts as the client builds them: a named UI object of a size;
// and the small steps its buttons share.
#include <functional>
#include <string>

#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine::ui {
class Button;
}

namespace Lumaville::Profile {

// A new object under parent with a rectangle of that size.
lv::engine::GameObject* CreateUiPart(const char* name, lv::engine::Transform* parent, float width, float height);

// A confirmation with the stock "ok" and "cancel" labels; cancelling does nothing.
void ShowConfirmation(std::string title, std::string message, std::function<void()> onConfirm);


}  // namespace Lumaville::Profile
