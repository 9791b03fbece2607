/*
 * Holds the scene's furniture in two maps, one by decoration id and one by user for the last piece
 * worked at, and turns the round's events into changes on the pieces. The lookups give null for an
 * unknown key, and the methods that change a piece go through them first, so without a matching
 * piece nothing changes. Pieces have to be registered before an event can reach them.
 */
#include "games/vuduvadido/kkr_furniture_manager.hpp"

#include "engine/debug.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"

namespace Lumaville {

using lv::engine::Debug;

bool KKRFurnitureManager::SetupFurniture(KKRFurnitureObject* piece) {
  if (piece == nullptr) return false;
  const auto [it, added] = furnitures_.try_emplace(piece->decorId, piece);
  // An entry whose reference reads empty is taken over by the new piece; one that still points at
  // a piece keeps it.
  if (!added && it->second) {
    Debug::LogError("The house holds two pieces of furniture " + piece->decorId + ": the second is not registered");
    return false;
  }
  it->second = piece;
  return true;
}

void KKRFurnitureManager::Clear() {
  furnitures_.clear();
  eachPlayerLastInteract_.clear();
}

KKRFurnitureObject* KKRFurnitureManager::GetFurniture(std::string_view decorId) const {
  const auto it = furnitures_.find(decorId);
  return it == furnitures_.end() ? nullptr : it->second.Get();
}

KKRFurnitureObject* KKRFurnitureManager::Generator() const {
  // The map is sorted by id, so with several generators the one with the lowest id is returned.
  for (const auto& [id, piece] : furnitures_) {
    if (piece && piece->furnitureType == KKRFurnitureType::Generator) return piece.Get();
  }
  return nullptr;
}

KKRFurnitureObject* KKRFurnitureManager::CipherMachine() const {
  for (const auto& [id, piece] : furnitures_) {
    if (piece && piece->furnitureType == KKRFurnitureType::Decipher) return piece.Get();
  }
  return nullptr;
}

void KKRFurnitureManager::SetLastInteractFurniture(const std::string& userId, KKRFurnitureObject* piece) {
  eachPlayerLastInteract_[userId] = piece;
}

KKRFurnitureObject* KKRFurnitureManager::GetLastInteractFurnitureByUserId(const std::string& userId) const {
  const auto it = eachPlayerLastInteract_.find(userId);
  return it == eachPlayerLastInteract_.end() ? nullptr : it->second.Get();
}

void KKRFurnitureManager::StopFurnitureAnimationByUserId(const std::string& userId) {
  if (KKRFurnitureObject* piece = GetLastInteractFurnitureByUserId(userId)) piece->StopAnimation();
}

void KKRFurnitureManager::ActiveGeneratorRepairVFX(bool active) {
  if (KKRFurnitureObject* generator = Generator()) generator->repairing = active;
}

void KKRFurnitureManager::SetKindFrameTowerLight(const std::string& decorId, bool isSuccess) {
  KKRFurnitureObject* tower = GetFurniture(decorId);
  if (tower == nullptr || tower->furnitureType != KKRFurnitureType::FlameTower) {
    Debug::LogWarning("No flame tower " + decorId + " in the scene to light");
    return;
  }
  if (isSuccess) {
    tower->KindledFlameTower();
  } else {
    // A failed lighting starts the cooldown on the same tower, which therefore has to be
    // registered too.
    tower->StartFlameTowerCooldown();
  }
}

void KKRFurnitureManager::SetDeciphered() {
  if (KKRFurnitureObject* machine = CipherMachine()) machine->deciphered = true;
}

}  // namespace Lumaville
