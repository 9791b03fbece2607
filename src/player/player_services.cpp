#include "player/player_services.hpp"

#include <utility>

#include "player/service_slot.hpp"

namespace Lumaville {

namespace {

template <class I>
std::shared_ptr<I>& Slot() {
  return detail::ServiceSlot<I>();
}

template <class I>
void Assign(std::shared_ptr<I> impl) {
  detail::AssignService<I>(std::move(impl));
}

}  // namespace

ICareer& PlayerServices::Career() { return *Slot<ICareer>(); }
ILocalSkillAndEffect& PlayerServices::SkillEffect() { return *Slot<ILocalSkillAndEffect>(); }
IStaminaComponent& PlayerServices::Stamina() { return *Slot<IStaminaComponent>(); }
IPopularComponent& PlayerServices::Popular() { return *Slot<IPopularComponent>(); }
IAvatarAnimation& PlayerServices::AvatarAnimation() { return *Slot<IAvatarAnimation>(); }
IBadgeNotifier& PlayerServices::Badges() { return *Slot<IBadgeNotifier>(); }
IClubHolder& PlayerServices::Club() { return *Slot<IClubHolder>(); }
IQuestServices& PlayerServices::Quests() { return *Slot<IQuestServices>(); }
IWorldServices& PlayerServices::World() { return *Slot<IWorldServices>(); }
IPlayerMasterData& PlayerServices::MasterData() { return *Slot<IPlayerMasterData>(); }
IMessagePopups& PlayerServices::Popups() { return *Slot<IMessagePopups>(); }
IMarriageService& PlayerServices::Marriage() { return *Slot<IMarriageService>(); }

void PlayerServices::SetCareer(std::shared_ptr<ICareer> impl) { Assign(std::move(impl)); }
void PlayerServices::SetSkillEffect(std::shared_ptr<ILocalSkillAndEffect> impl) { Assign(std::move(impl)); }
void PlayerServices::SetStamina(std::shared_ptr<IStaminaComponent> impl) { Assign(std::move(impl)); }
void PlayerServices::SetPopular(std::shared_ptr<IPopularComponent> impl) { Assign(std::move(impl)); }
void PlayerServices::SetAvatarAnimation(std::shared_ptr<IAvatarAnimation> impl) { Assign(std::move(impl)); }
void PlayerServices::SetBadges(std::shared_ptr<IBadgeNotifier> impl) { Assign(std::move(impl)); }
void PlayerServices::SetClub(std::shared_ptr<IClubHolder> impl) { Assign(std::move(impl)); }
void PlayerServices::SetQuests(std::shared_ptr<IQuestServices> impl) { Assign(std::move(impl)); }
void PlayerServices::SetWorld(std::shared_ptr<IWorldServices> impl) { Assign(std::move(impl)); }
void PlayerServices::SetMasterData(std::shared_ptr<IPlayerMasterData> impl) { Assign(std::move(impl)); }
void PlayerServices::SetPopups(std::shared_ptr<IMessagePopups> impl) { Assign(std::move(impl)); }
void PlayerServices::SetMarriage(std::shared_ptr<IMarriageService> impl) { Assign(std::move(impl)); }

void PlayerServices::ResetForTests() {
  Assign<ICareer>(nullptr);
  Assign<ILocalSkillAndEffect>(nullptr);
  Assign<IStaminaComponent>(nullptr);
  Assign<IPopularComponent>(nullptr);
  Assign<IAvatarAnimation>(nullptr);
  Assign<IBadgeNotifier>(nullptr);
  Assign<IClubHolder>(nullptr);
  Assign<IQuestServices>(nullptr);
  Assign<IWorldServices>(nullptr);
  Assign<IPlayerMasterData>(nullptr);
  Assign<IMessagePopups>(nullptr);
  Assign<IMarriageService>(nullptr);
}

}  // namespace Lumaville
