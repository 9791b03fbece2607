#pragma once
// The objects of the profile screen's parts as the client builds them: a named UI object of a size.
namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville::Profile {

// A new object under parent with a rectangle of that size.
lv::engine::GameObject* CreateUiPart(const char* name, lv::engine::Transform* parent, float width, float height);

}  // namespace Lumaville::Profile
