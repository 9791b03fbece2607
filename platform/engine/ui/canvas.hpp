#pragma once
// Canvas (the root of a widget tree: render mode, camera, sorting), CanvasScaler (the scale of a
// screen-space canvas), CanvasGroup (alpha, interaction and pointer blocking of a subtree) and the
// named sorting layers. A root canvas in screen space covers the screen: its rectangle is the
// screen size divided by its scale factor, placed so that one world unit is one pixel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The sorting layers in drawing order (later layers draw on top). Starts as "Default", "UI".
class SortingLayers {
 public:
  // Replaces the list; "Default" is put first when missing.
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& Layers();
  // The layer's place in the drawing order; -1 for an unknown name.
  static int ValueOf(std::string_view name);
};

// A component that can turn a pointer hit on a graphic beneath it down (CanvasGroup, Mask, ...).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const = 0;
};

class Canvas final : public Cloneable<Canvas, UIBehaviour> {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // The camera of a camera-mode or world-space canvas (the event camera of its raycaster).
  Camera* worldCamera() const { return worldCamera_.Get(); }
  const Ref<Camera>& worldCameraRef() const { return worldCamera_; }
  void SetWorldCamera(const Ref<Camera>& camera) { worldCamera_ = camera; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float value) { planeDistance_ = value; }

  // Sorting: a root canvas, or a nested one with overrideSorting, sorts by its own layer and order;
  // any other nested canvas draws with the canvas above it, in hierarchy order.
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  // An unknown name is kept, with a warning, and sorts as "Default".
  void SetSortingLayerName(std::string name);
  int sortingLayerValue() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  // Canvas units per pixel of a screen-space canvas are 1 / scaleFactor (set by a CanvasScaler).
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float value);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }
  bool pixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool value) { pixelPerfect_ = value; }

  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting layer and order this one draws with.
  const Canvas* sortingCanvas() const;
  // Screen-space: overlay, or camera mode (which is laid out as an overlay canvas).
  bool IsScreenSpace() const { return renderMode_ != RenderMode::WorldSpace; }
  // The camera events on this canvas are seen through: null for overlay, else worldCamera.
  Ref<Camera> EventCamera() const;

  // Sizes and places a root screen-space canvas over the screen (done by every UI pass).
  void UpdateScreenPlacement();

  // Runs the UI pass now: canvas placement, pending layouts, pending graphic rebuilds.
  static void ForceUpdateCanvases();
  // The screen size in pixels the canvases cover; installed by the screen. Without a source it
  // is 1920 x 1080.
  static void SetScreenSizeSource(std::function<Vector2()> source);
  static Vector2 ScreenSize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  bool pixelPerfect_ = false;
};

// Sets the scale factor of a root screen-space canvas on the same object.
class CanvasScaler final : public Cloneable<CanvasScaler, UIBehaviour> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; Handle(); }
  // ConstantPixelSize: the canvas's scale factor.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float value) { scaleFactor_ = value; Handle(); }
  // ScaleWithScreenSize: the design resolution and how the screen is matched against it.
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 value) { referenceResolution_ = value; Handle(); }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; Handle(); }
  // 0 matches the width, 1 the height; between, the scales mix logarithmically.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float value) { matchWidthOrHeight_ = Mathf::Clamp01(value); Handle(); }
  // ConstantPhysicalSize: screen dots per inch (no device value: fallbackScreenDPI) over the
  // sprites' dots per inch.
  float fallbackScreenDPI() const { return fallbackScreenDPI_; }
  void SetFallbackScreenDPI(float value) { fallbackScreenDPI_ = value; Handle(); }
  float defaultSpriteDPI() const { return defaultSpriteDPI_; }
  void SetDefaultSpriteDPI(float value) { defaultSpriteDPI_ = value; Handle(); }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; Handle(); }

  // The scale factor for a screen size under the current settings.
  float ScaleFor(Vector2 screenSize) const;
  // Applies the scale to the canvas (done by the UI pass as well).
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void OnDisable() override;

 private:
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float fallbackScreenDPI_ = 96;
  float defaultSpriteDPI_ = 96;
  float referencePixelsPerUnit_ = 100;
};

// Alpha, interaction and pointer blocking for the object and everything below it. Groups combine
// down the hierarchy (alpha multiplies, the flags must all be on) up to a group that ignores its
// parent groups. A disabled group has no effect.
class CanvasGroup final : public Cloneable<CanvasGroup, UIBehaviour>, public ICanvasRaycastFilter {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float value) { alpha_ = Mathf::Clamp01(value); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  bool IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const override;

  // The combined values for an object (its own groups and those above it).
  static bool InteractableAt(const Transform* transform);
  static bool BlocksRaycastsAt(const Transform* transform);
  static float AlphaAt(const Transform* transform);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace lv::engine::ui
