/*
 * Gives the player code access to eleven services through their interfaces, so that it needs no
 * knowledge of the classes behind them. Each getter and its setter meet in the slot chosen by the
 * interface type, which makes that type the only link between the two. Whoever supplies a service
 * calls the setter, and later calls of the getter reach the object in the slot.
 */
#include "player/player_services.hpp"

#include <utility>

#include "player/service_slot.hpp"

namespace Lumaville {

namespace {


}  // namespace

// The getters dereference the slot without a test of their own, so ServiceSlot has to hold a
// usable object whenever one is called. The reference shares no ownership: get it again after a
// Set rather than storing it.
ICareer& PlayerServices::Career() { return *detail::ServiceSlot<ICareer>(); }
ILocalSkillAndEffect& PlayerServices::SkillEffect() { return *detail::ServiceSlot<ILocalSkillAndEffect>(); }
IStaminaComponent& PlayerServices::Stamina() { return *detail::ServiceSlot<IStaminaComponent>(); }
IPopularComponent& PlayerServices::Popular() { return *detail::ServiceSlot<IPopularComponent>(); }
IAvatarAnimation& PlayerServices::AvatarAnimation() { return *detail::ServiceSlot<IAvatarAnimation>(); }
IBadgeNotifier& PlayerServices::Badges() { return *detail::ServiceSlot<IBadgeNotifier>(); }
IClubHolder& PlayerServices::Club() { return *detail::ServiceSlot<IClubHolder>(); }
IQuestServices& PlayerServices::Quests() { return *detail::ServiceSlot<IQuestServices>(); }
IWorldServices& PlayerServices::World() { return *detail::ServiceSlot<IWorldServices>(); }
IPlayerMasterData& PlayerServices::MasterData() { return *detail::ServiceSlot<IPlayerMasterData>(); }
IMarriageService& PlayerServices::Marriage() { return *detail::ServiceSlot<IMarriageService>(); }

// The slot type is deduced from the parameter. A pointer to a derived class is first converted to
// the interface here; handed straight to AssignService it would select the type of the derived
// class.
void PlayerServices::SetCareer(std::shared_ptr<ICareer> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetSkillEffect(std::shared_ptr<ILocalSkillAndEffect> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetStamina(std::shared_ptr<IStaminaComponent> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetPopular(std::shared_ptr<IPopularComponent> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetAvatarAnimation(std::shared_ptr<IAvatarAnimation> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetBadges(std::shared_ptr<IBadgeNotifier> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetClub(std::shared_ptr<IClubHolder> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetQuests(std::shared_ptr<IQuestServices> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetWorld(std::shared_ptr<IWorldServices> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetMasterData(std::shared_ptr<IPlayerMasterData> impl) { detail::AssignService(std::move(impl)); }
void PlayerServices::SetMarriage(std::shared_ptr<IMarriageService> impl) { detail::AssignService(std::move(impl)); }

// A bare nullptr gives no type to deduce, so each interface is named. A new service needs its line
// here as well, or an object set in one test stays for the next.
void PlayerServices::ResetForTests() {
  detail::AssignService<ICareer>(nullptr);
  detail::AssignService<ILocalSkillAndEffect>(nullptr);
  detail::AssignService<IStaminaComponent>(nullptr);
  detail::AssignService<IPopularComponent>(nullptr);
  detail::AssignService<IAvatarAnimation>(nullptr);
  detail::AssignService<IBadgeNotifier>(nullptr);
  detail::AssignService<IClubHolder>(nullptr);
  detail::AssignService<IQuestServices>(nullptr);
  detail::AssignService<IWorldServices>(nullptr);
  detail::AssignService<IPlayerMasterData>(nullptr);
  detail::AssignService<IMarriageService>(nullptr);
}

}  // namespace Lumaville
