#pragma once
// The look a VuduvAdido disguise takes of a player: the looks his active skills give it (the floor
// aura of a skill that puts an asset at the avatar's feet, the colour of one that colours the
// name), and, for a player with no character in the scene, his whole look read from his account as
// the world tells it (NetworkService.GetAccount): the display name, the avatar, the popularity
// icon and the skills' looks. Main thread.
#include <optional>
#include <string>

#include "engine/tasks.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"

namespace Lumaville {

struct Metadata;
struct SkillAndEffectGroup;

// The group walked pairwise, skill i with effect i: an effect of feature 3 at point 6 gives the
// floor aura, one of feature 2 and method 2 the name's colour (each the skill's result); the last
// of each wins, the other effects show nothing on a disguise.
KKRGhostManager::Hooks::SkillLooks SkillLooksOf(const std::optional<SkillAndEffectGroup>& group);

// The look an account's metadata gives a disguise as that player.
KKRDisguiseLook DisguiseLookOf(const std::string& userId, const std::string& displayName, const Metadata& metadata);

// The player's account asked of the world and read; none (logged) when the request fails or its
// metadata does not read.
lv::engine::Task<std::optional<KKRDisguiseLook>> FetchDisguiseLook(std::string userId);

}  // namespace Lumaville
