#pragma once
// KKRFurnitureManager: the house's furniture pieces in the scene by decoration id, and the piece
// each player last worked at (searched, repaired, revived by), whose animation stops when that
// player leaves the match. It applies the round's changes to the pieces' looks: the generator's
// repair effect, a flame tower lit or cooling down after a failed lighting, the cipher machine
// solved.
#include <map>
#include <string>
#include <string_view>

#include "engine/object.hpp"

namespace Lumaville {

class KKRFurnitureObject;

class KKRFurnitureManager {
 public:
  // A piece registered under its decoration id; a second piece of the same id is refused (logged).
  bool SetupFurniture(KKRFurnitureObject* piece);
  // Every piece forgotten (the house is drawn anew); the players' last pieces go with them.
  void Clear();
  KKRFurnitureObject* GetFurniture(std::string_view decorId) const;
  KKRFurnitureObject* Generator() const;
  KKRFurnitureObject* CipherMachine() const;

  void SetLastInteractFurniture(const std::string& userId, KKRFurnitureObject* piece);
  KKRFurnitureObject* GetLastInteractFurnitureByUserId(const std::string& userId) const;
  // The player's last piece stops its animation (nothing without one).
  void StopFurnitureAnimationByUserId(const std::string& userId);

  // The generator's repair effect on or off.
  void ActiveGeneratorRepairVFX(bool active);
  // The tower lit, or on a failure its 20 s cooldown; an unknown tower is logged and skipped.
  void SetKindFrameTowerLight(const std::string& decorId, bool isSuccess);
  // The cipher machine shows itself solved.
  void SetDeciphered();

 private:
  std::map<std::string, lv::engine::Ref<KKRFurnitureObject>, std::less<>> furnitures_;
  std::map<std::string, lv::engine::Ref<KKRFurnitureObject>> eachPlayerLastInteract_;
};

}  // namespace Lumaville
