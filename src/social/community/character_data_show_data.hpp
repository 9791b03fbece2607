#pragma once
// BaseShowDataCharacterData: the base of each page of the character-data screen. A page sits twice
// on the screen, once in the target's column and once in the local player's own column; each fills
// its content once (isInit) with either the local player's data or another user's.
#include <string>

#include "engine/component.hpp"

namespace Lumaville::CharaterData {

class BaseShowDataCharacterData : public lv::engine::Behaviour {
 public:
  // Activates or deactivates the page's object.
  void Show();
  void Hide();
  // Shows the page and fills it, the first time, with the local player's data.
  virtual void ShowOwnData() = 0;
  // Fills the page, the first time, with the user's data (the panel shows it).
  virtual void ShowData(std::string userId) = 0;

  bool IsInit() const { return isInit; }

 protected:
  BaseShowDataCharacterData() = default;
  BaseShowDataCharacterData(const BaseShowDataCharacterData& other) : Behaviour(other) {}

  bool isInit = false;
};

}  // namespace Lumaville::CharaterData
