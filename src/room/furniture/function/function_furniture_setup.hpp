#pragma once
// FunctionFurnitureSetup: what a piece whose item has a main function becomes once it is built:
// one handler per main function sets the piece up (components, placeholders, colliders, layers);
// the behaviour at run time belongs to the components the handlers add. One set-up exists per
// furniture construction, so every room load has its own handlers; a handler's per-piece fields
// are meaningful only while it sets a piece up. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "data/item/item_function.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class MeshRenderer;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;
class RoomManager;
class Segment;

// The visible substitute of a piece without a model of its own or switched off: shown only while
// the room is edited (and never once its renderer is switched off for good), with a text label.
class FunctionPlaceholder : public lv::engine::Cloneable<FunctionPlaceholder> {
 public:
  static constexpr std::string_view TemplatePath = "Prefabs/Furniture/FunctionFurniture/FunctionFurniturePrefab";
  static constexpr std::string_view LabelName = "Label";

  std::string label;
  // False: the renderer stays off even in build mode.
  bool showInBuildMode = true;

  void SetLabel(const std::string& text);
  // Applies build mode to the renderer now (also every frame).
  void Refresh();
  static void RegisterTemplate();

 protected:
  void Update() override { Refresh(); }
};

class AlphaFurnitureProperty {
 public:
  AlphaFurnitureProperty() = delete;
  // The placeholder becomes the piece's model: hidden outside build mode, the piece not editable in
  // the player's own room, the label showing the text (hidden when empty). The piece, or null
  // without a template.
  static BaseFurnitureObject* CreateAlphaModel(RoomManager* roomManager, BaseFurnitureObject& furniture,
                                               const std::string& textOnModel);
  // The same for a piece switched off: every box collider of the piece becomes a trigger, so
  // characters walk through it.
  static BaseFurnitureObject* CreateAlphaModelForInactiveFurniture(RoomManager* roomManager,
                                                                   BaseFurnitureObject& furniture,
                                                                   const std::string& textOnModel);
  // The placeholder of the piece, or null.
  static FunctionPlaceholder* PlaceholderOf(const BaseFurnitureObject& furniture);
};

// The base of every handler.
class BaseFunctionFurniture {
 public:
  BaseFunctionFurniture(RoomManager* roomManager, Segment* segment);
  virtual ~BaseFunctionFurniture() = default;
  BaseFunctionFurniture(const BaseFunctionFurniture&) = delete;
  BaseFunctionFurniture& operator=(const BaseFunctionFurniture&) = delete;

  // The base only reads the active window.
  virtual void Initialize(BaseFurnitureObject& furnitureObject, const Function::ItemFunction& itemFunction);
  // The window of "active<seconds>" and "inactive<seconds>" among the values; without both the
  // piece is active and both times are empty.
  void ParseProperties(const Function::ItemFunction& itemFunction);

  bool isActive = true;
  lv::DateTimeOffset activeStart;
  lv::DateTimeOffset activeEnd;

 protected:
  // The segment the pieces are built into: the construction's, else the room's current one.
  Segment* CurrentSegment() const;
  RoomManager* roomManager;
  lv::engine::Ref<Segment> segment;
};

class FunctionFurnitureSetup {
 public:
  FunctionFurnitureSetup(RoomManager* roomManager, Segment* segment);
  ~FunctionFurnitureSetup();
  FunctionFurnitureSetup(const FunctionFurnitureSetup&) = delete;
  FunctionFurnitureSetup& operator=(const FunctionFurnitureSetup&) = delete;

  // The handler of the main function sets the piece up; a main function without one leaves it plain.
  void SetupFunctionFurniture(BaseFurnitureObject& furniture, const Function::ItemFunction& itemFunction);
  // The handler of a main function, or null.
  BaseFunctionFurniture* HandlerOf(Function::MainItemFunction mainFunction) const;

  // The templates the handlers instantiate.
  static void RegisterTemplates();

 private:
  std::map<Function::MainItemFunction, std::unique_ptr<BaseFunctionFurniture>> mapFunctions;
};

}  // namespace Lumaville
