#include "engine/render/canvas_renderer.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/png.hpp"
#include "engine/rect_transform.hpp"
#include "engine/render/icon_drawing.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/skeleton_geometry.hpp"
#include "engine/render/text_drawing.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/rounded_plate.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace lv::engine::render {
namespace {

constexpr int kMaxSide = 16384;

std::uint8_t Unpremultiply(std::uint8_t c, std::uint8_t a) {
  return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

// The pixels of a render target or a readable picture; false when there are none to read.
bool PictureOfTexture(Texture& texture, Picture& out) {
  out.width = texture.width();
  out.height = texture.height();
  if (auto* target = dynamic_cast<RenderTexture*>(&texture)) {
    if (!target->IsCreated()) return false;
    out.rgba = target->pixels();
    return true;
  }
  if (auto* picture = dynamic_cast<Texture2D*>(&texture); picture && picture->isReadable()) {
    out.rgba = picture->GetPixels32();
    return true;
  }
  return false;
}

// A picture as a drawing surface: premultiplied, the top row first.
cairo_surface_t* SurfaceOf(const Picture& picture) {
  if (picture.width < 1 || picture.height < 1 || picture.width > kMaxSide || picture.height > kMaxSide ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y) {
    // Picture rows run from the bottom up.
    const Color32* src = picture.rgba.data() + static_cast<std::size_t>(picture.height - 1 - y) * picture.width;
    auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      const Color32 c = src[x];
      const auto pre = [a = c.a](std::uint8_t v) { return static_cast<std::uint32_t>((v * a + 127) / 255); };
      dst[x] = (std::uint32_t{c.a} << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Whether every canvas on the object is enabled (a disabled canvas hides its subtree).
bool CanvasesEnabled(const GameObject* go) {
  for (const ui::Canvas* c : go->GetComponents<ui::Canvas>()) {
    if (!c->enabled()) return false;
  }
  return true;
}

// An enabled canvas on the object that sorts on its own below the canvas being drawn.
bool SortsOnItsOwn(const GameObject* go) {
  for (const ui::Canvas* c : go->GetComponents<ui::Canvas>()) {
    if (c->enabled() && c->overrideSorting()) return true;
  }
  return false;
}

struct DrawEntry {
  const ui::Canvas* canvas;
  bool overlay;
  int layer;
  int order;
  int index;
};

}  // namespace

Color32 Frame::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Bytes Frame::EncodePng() const { return Png::Encode(width, height, 4, rgba); }

struct CanvasRenderer::Impl {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  // The renderer's own font map (not the process's shared one), so that everything the fonts
  // cached goes with the renderer.
  PangoFontMap* fonts = nullptr;
  PangoContext* pango = nullptr;
  std::unique_ptr<LabelLayouts> labels;
  PictureSource source;
  SceneRenderer scene;
  // Surfaces of the names drawn so far (null for a name without pixels).
  std::map<std::string, cairo_surface_t*, std::less<>> pictures;
  // The names without pixels already logged.
  std::set<std::string, std::less<>> missing;
  // From the canvases' screen (pixels, y upwards) to the frame (pixels, y downwards).
  double scaleX = 1;
  double scaleY = 1;
  double screenHeight = 0;
  // A world-space canvas is turned about its own place to face its camera: every world point of
  // it goes to origin + turn * (point - origin).
  bool facing = false;
  Vector3 facingOrigin;
  Quaternion facingTurn;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    ClearPictures();
    labels.reset();
    if (pango) g_object_unref(pango);
    if (fonts) g_object_unref(fonts);
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }

  void ClearPictures() {
    for (auto& [name, s] : pictures) {
      if (s) cairo_surface_destroy(s);
    }
    pictures.clear();
  }

  cairo_surface_t* PictureFor(const std::string& name) {
    if (name.empty() || !source) return nullptr;
    const auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    const Picture* picture = source(name);
    cairo_surface_t* s = picture ? SurfaceOf(*picture) : nullptr;
    pictures.emplace(name, s);
    return s;
  }

  void Resize(int width, int height) {
    if (surface && cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height) {
      return;
    }
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    if (!pango) {
      fonts = pango_cairo_font_map_new();
      pango = pango_font_map_create_context(fonts);
      // Font sizes are in canvas units: one point is one unit.
      pango_cairo_context_set_resolution(pango, 72);
      labels = std::make_unique<LabelLayouts>(pango);
    }
  }

  // Sets the user space to the rectangle's own, (0, 0) at its upper-left corner, y downwards, in
  // frame pixels. False when the rectangle has no area on screen.
  bool EnterRect(const RectTransform* rect, const Ref<Camera>& camera, double& width, double& height) {
    const Rect r = rect->rect();
    width = r.width;
    height = r.height;
    if (!(width > 0) || !(height > 0)) return false;
    Vector3 corners[4];
    ui::RectTransformUtility::GetWorldCorners(rect, corners);
    if (facing) {
      for (Vector3& c : corners) c = facingOrigin + facingTurn * (c - facingOrigin);
    }
    double px[4];
    double py[4];
    for (int i = 0; i < 4; ++i) {
      const Vector2 s = ui::RectTransformUtility::WorldToScreenPoint(camera, corners[i]);
      px[i] = s.x * scaleX;
      py[i] = (screenHeight - s.y) * scaleY;
    }
    // Corners: lower-left, upper-left, upper-right, lower-right.
    cairo_matrix_t m;
    cairo_matrix_init(&m, (px[3] - px[0]) / width, (py[3] - py[0]) / width, (px[0] - px[1]) / height,
                      (py[0] - py[1]) / height, px[1], py[1]);
    const double det = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    cairo_set_matrix(cr, &m);
    return true;
  }

  void Draw() {
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // On the GPU the scene's frame, read back, covers the whole surface.
    if (!scene.gpu()) cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_surface_flush(surface);
    scene.DrawTargets();
    scene.DrawScreen(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                     cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_surface_mark_dirty(surface);
    DrawCanvases();
  }

  void DrawCanvases() {
    std::vector<DrawEntry> entries;
    int index = 0;
    for (const ui::Canvas* canvas : Object::FindObjectsOfType<ui::Canvas>()) {
      const int i = index++;
      if (!canvas->IsActive()) continue;
      if (!canvas->isRootCanvas() && !canvas->overrideSorting()) continue;
      // A canvas that sorts on its own still hides under a disabled canvas above it.
      bool shown = true;
      for (const Transform* t = canvas->transform()->parent(); t && shown; t = t->parent()) {
        shown = CanvasesEnabled(t->gameObject());
      }
      if (!shown) continue;
      entries.push_back({canvas, canvas->renderMode() == ui::RenderMode::ScreenSpaceOverlay,
                         canvas->sortingLayerValue(), canvas->sortingOrder(), i});
    }
    // Bottom first: the reverse of the order in which the pointer finds them.
    std::stable_sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
      if (a.overlay != b.overlay) return b.overlay;
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
    for (const DrawEntry& e : entries) {
      const bool world = e.canvas->renderMode() == ui::RenderMode::WorldSpace;
      Ref<Camera> camera = world ? e.canvas->worldCameraRef() : Ref<Camera>();
      // A world-space canvas without a camera of its own is seen by the main camera.
      if (world && !camera) camera = Ref<Camera>(Camera::main());
      // The camera that sees it is hidden beneath one over the whole screen: so is the canvas.
      if (world && camera && scene.Hides(camera.Get())) continue;
      facing = world && camera;
      if (facing) {
        const Transform* t = e.canvas->transform();
        facingOrigin = t->position();
        facingTurn = camera->transform()->rotation() * Quaternion::Inverse(t->rotation());
      }
      cairo_save(cr);
      DrawObject(e.canvas->transform(), e.canvas->transform(), camera);
      cairo_restore(cr);
      facing = false;
    }
    labels->EndFrame();
    cairo_surface_flush(surface);
  }

  // Whether the rectangle is a scroll view's visible area (its viewport, or the view itself
  // without one): what its content shows beyond it is clipped.
  static bool ScrollViewArea(const GameObject* go, const RectTransform* rect) {
    if (rect == nullptr) return false;
    const ui::ScrollRect* scroll = go->GetComponent<ui::ScrollRect>();
    if (scroll == nullptr && rect->parent() != nullptr) scroll = rect->parent()->gameObject()->GetComponent<ui::ScrollRect>();
    return scroll != nullptr && scroll->enabled() && scroll->viewRect() == rect;
  }

  void DrawObject(const Transform* t, const Transform* root, const Ref<Camera>& camera) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != root && (!CanvasesEnabled(go) || SortsOnItsOwn(go))) return;
    const auto* rect = dynamic_cast<const RectTransform*>(t);

    const ui::Mask* mask = go->GetComponent<ui::Mask>();
    const bool masking = mask && mask->MaskEnabled();
    const ui::RectMask2D* rectMask = go->GetComponent<ui::RectMask2D>();
    const bool clipping = masking || (rectMask && rectMask->IsActive()) || ScrollViewArea(go, rect);
    if (rect) {
      for (const ui::Graphic* g : go->GetComponents<ui::Graphic>()) {
        if (!g->IsActive()) continue;
        if (masking && !mask->showMaskGraphic()) continue;
        DrawGraphic(*g, rect, camera);
      }
    }
    cairo_save(cr);
    if (clipping && rect) {
      double w = 0;
      double h = 0;
      if (!EnterRect(rect, camera, w, h)) {
        cairo_restore(cr);
        return;  // a mask without area shows nothing below it
      }
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_identity_matrix(cr);
      cairo_clip(cr);
    }
    for (const Transform* child : t->children()) DrawObject(child, root, camera);
    cairo_restore(cr);
  }

  void DrawGraphic(const ui::Graphic& g, const RectTransform* rect, const Ref<Camera>& camera) {
    Color color = g.color() * g.canvasRendererColor();
    color.a *= ui::CanvasGroup::AlphaAt(g.transform());
    if (color.a <= 0.001f) return;
    double w = 0;
    double h = 0;
    cairo_save(cr);
    if (EnterRect(rect, camera, w, h)) {
      if (ShowsMesh(g)) {
        // A graphic whose mesh a modifier reshapes (a radar chart) shows the modifier's triangles.
        DrawMesh(const_cast<ui::Graphic&>(g).mesh(), rect->rect(), color);
      } else if (const auto* text = dynamic_cast<const ui::Text*>(&g)) {
        labels->Draw(cr, *text, w, h, color);
      } else if (const auto* image = dynamic_cast<const ui::Image*>(&g)) {
        DrawImage(*image, w, h, color);
      } else if (const auto* raw = dynamic_cast<const ui::RawImage*>(&g)) {
        DrawRawImage(*raw, w, h, color);
      } else if (const auto* figure = dynamic_cast<const skeleton::SkeletonGraphic*>(&g)) {
        DrawSkeletonGraphic(*figure, w, h, color);
      } else {
        // Any other graphic: the quad over its rectangle a graphic is by default.
        FillRect(0, 0, w, h, color);
      }
    }
    cairo_restore(cr);
  }

  // The colour a part's picture shows: the pixel in the middle of its region (the avatar's part
  // pictures are shapes of one colour); white without pixels.
  static Color PartColor(const skeleton::RenderableAttachment& a) {
    if (!a.region || !a.region->texture) return Color::white();
    Picture pixels;
    if (!PictureOfTexture(*a.region->texture, pixels) || pixels.width < 1 || pixels.height < 1) return Color::white();
    const Rect r = a.region->rect;
    const int x = std::clamp(static_cast<int>(r.width > 0 ? r.x + r.width / 2 : pixels.width / 2.0f), 0, pixels.width - 1);
    const int y = std::clamp(static_cast<int>(r.height > 0 ? r.y + r.height / 2 : pixels.height / 2.0f), 0, pixels.height - 1);
    return Color(pixels.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)]);
  }

  // A skeleton figure on the canvas: its parts in draw order, the whole figure fitted into the
  // graphic's rectangle (standing on its bottom, centred across). A region attachment whose
  // texture has pixels shows its part of the picture over its rectangle, times its colour (the
  // figure's face, hair and clothes as the scene shows them); any other part is a flat shape in
  // its colour.
  void DrawSkeletonGraphic(const skeleton::SkeletonGraphic& figure, double w, double h, Color tint) {
    const skeleton::Skeleton* skel = figure.skeleton();
    if (skel == nullptr) return;
    struct Shape {
      std::vector<Vector2> points;
      Color color;
      // A region's picture (owned by `surfaces`) and its rectangle in the picture's pixels, the
      // bottom row first; none for a flat shape.
      cairo_surface_t* picture = nullptr;
      Rect part;
    };
    std::vector<Shape> shapes;
    // One drawing surface a texture while the figure is drawn (the parts share their atlas).
    std::vector<std::pair<const Texture*, cairo_surface_t*>> surfaces;
    const auto surfaceOf = [&surfaces](Texture& texture) -> cairo_surface_t* {
      for (const auto& [known, surface] : surfaces) {
        if (known == &texture) return surface;
      }
      Picture pixels;
      cairo_surface_t* surface = PictureOfTexture(texture, pixels) ? SurfaceOf(pixels) : nullptr;
      surfaces.emplace_back(&texture, surface);
      return surface;
    };
    for (const int slotIndex : skel->drawOrder()) {
      if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= skel->slots().size()) continue;
      const skeleton::Slot& slot = skel->slots()[static_cast<std::size_t>(slotIndex)];
      const auto* a = dynamic_cast<const skeleton::RenderableAttachment*>(slot.attachment.get());
      if (a == nullptr) continue;
      const skeleton::Bone* bone = BoneAt(*skel, static_cast<std::size_t>(slot.data->boneIndex));
      if (const auto* region = dynamic_cast<const skeleton::RegionAttachment*>(a)) {
        // Sizes in pictures' pixels, places in the skeleton's units, as the scene draws them.
        const std::array<Vector2, 4> corners =
            RegionCornersOnBone(*region, bone, SceneRenderer::kAttachmentPixelsPerUnit);
        Shape shape{std::vector<Vector2>(corners.begin(), corners.end()), tint * slot.color * a->color};
        if (a->region && a->region->texture) shape.picture = surfaceOf(*a->region->texture);
        if (shape.picture != nullptr) {
          const double pw = cairo_image_surface_get_width(shape.picture);
          const double ph = cairo_image_surface_get_height(shape.picture);
          const Rect r = a->region->rect;
          shape.part = r.width > 0 && r.height > 0 ? r : Rect{0, 0, static_cast<float>(pw), static_cast<float>(ph)};
        } else {
          shape.color = shape.color * PartColor(*a);
        }
        if (shape.color.a <= 0.001f) continue;
        shapes.push_back(std::move(shape));
        continue;
      }
      const Color color = tint * slot.color * a->color * PartColor(*a);
      if (color.a <= 0.001f) continue;
      if (const auto* mesh = dynamic_cast<const skeleton::MeshAttachment*>(a)) {
        const skeleton::MeshAttachment& geometry = mesh->parentMesh ? *mesh->parentMesh : *mesh;
        const std::size_t count = geometry.vertices.size() / 2;
        for (std::size_t i = 0; i + 2 < geometry.triangles.size(); i += 3) {
          Shape shape{{}, color};
          for (std::size_t k = 0; k < 3; ++k) {
            const int index = geometry.triangles[i + k];
            if (index < 0 || static_cast<std::size_t>(index) >= count) break;
            const std::size_t j = static_cast<std::size_t>(index);
            shape.points.push_back(OnBone(bone, Vector2{geometry.vertices[2 * j], geometry.vertices[2 * j + 1]} *
                                                    (1.0f / SceneRenderer::kAttachmentPixelsPerUnit)));
          }
          if (shape.points.size() == 3) shapes.push_back(std::move(shape));
        }
      }
    }
    const auto release = [&surfaces] {
      for (const auto& entry : surfaces) {
        if (entry.second != nullptr) cairo_surface_destroy(entry.second);
      }
    };
    if (shapes.empty()) {
      release();
      return;
    }
    Vector2 low = shapes.front().points.front(), high = low;
    for (const Shape& shape : shapes) {
      for (const Vector2 p : shape.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      }
    }
    const double bw = std::max(1e-3f, high.x - low.x);
    const double bh = std::max(1e-3f, high.y - low.y);
    const double scale = std::min(w / bw, h / bh);
    const double left = (w - bw * scale) / 2;
    const auto onScreen = [&](Vector2 p) { return Vector2d{left + (p.x - low.x) * scale, h - (p.y - low.y) * scale}; };
    for (const Shape& shape : shapes) {
      for (std::size_t i = 0; i < shape.points.size(); ++i) {
        const Vector2d at = onScreen(shape.points[i]);
        if (i == 0) {
          cairo_move_to(cr, at.x, at.y);
        } else {
          cairo_line_to(cr, at.x, at.y);
        }
      }
      cairo_close_path(cr);
      if (shape.picture == nullptr || !PaintRegion(shape.picture, shape.part, onScreen(shape.points[0]),
                                                   onScreen(shape.points[1]), onScreen(shape.points[3]), shape.color)) {
        cairo_set_source_rgba(cr, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
        cairo_fill(cr);
      }
    }
    release();
  }

  struct Vector2d {
    double x, y;
  };

  // Fills the current path (a region's quad on the screen, its corners (-,-) at p00, (+,-) at p10
  // and (-,+) at p01) with the picture's part `part` (pixels, the bottom row first) stretched over
  // it, times the colour. False, the path kept, when the quad has no area.
  bool PaintRegion(cairo_surface_t* picture, Rect part, Vector2d p00, Vector2d p10, Vector2d p01, Color color) {
    const double ph = cairo_image_surface_get_height(picture);
    // The picture's pixel (sx, sy) (rows top first) -> the screen: the part's bottom-left corner
    // at p00, its right edge along p10 - p00, its top edge along p01 - p00.
    const double xx = (p10.x - p00.x) / part.width;
    const double yx = (p10.y - p00.y) / part.width;
    const double xy = -(p01.x - p00.x) / part.height;
    const double yy = -(p01.y - p00.y) / part.height;
    const double bottom = ph - part.y;
    cairo_matrix_t m;
    cairo_matrix_init(&m, xx, yx, xy, yy, p00.x - xx * part.x - xy * bottom, p00.y - yx * part.x - yy * bottom);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_clip(cr);
    PaintTinted(pattern, color);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    return true;
  }

  // Paints the pattern within the clip, tinted: the colour multiplies the picture's colours and keeps
  // its alpha (white paints it as it is).
  void PaintTinted(cairo_pattern_t* pattern, Color color) {
    if (color.r >= 0.999f && color.g >= 0.999f && color.b >= 0.999f) {
      cairo_set_source(cr, pattern);
      cairo_paint_with_alpha(cr, color.a);
      return;
    }
    cairo_push_group(cr);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr, color.r, color.g, color.b);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, color.a);
  }

  // Whether the graphic is drawn as its mesh: a plain shape (no text, no picture of its own) with an
  // enabled mesh modifier on its object.
  static bool ShowsMesh(const ui::Graphic& g) {
    const ui::BaseMeshEffect* effect = g.GetComponent<ui::BaseMeshEffect>();
    if (effect == nullptr || !effect->isActiveAndEnabled()) return false;
    if (dynamic_cast<const ui::Text*>(&g) != nullptr || dynamic_cast<const ui::RawImage*>(&g) != nullptr) return false;
    if (dynamic_cast<const skeleton::SkeletonGraphic*>(&g) != nullptr) return false;
    const auto* image = dynamic_cast<const ui::Image*>(&g);
    return image == nullptr || !image->hasSprite();
  }

  // The mesh's triangles in one colour, its vertices in the rectangle's own coordinates (y up) and
  // drawn in the entered rectangle's (origin at its upper left, y down).
  void DrawMesh(const ui::UiMesh& mesh, Rect r, Color color) {
    const std::size_t count = mesh.vertices.size();
    const auto point = [&mesh, r](int index) {
      const Vector3& p = mesh.vertices[static_cast<std::size_t>(index)].position;
      return std::pair<double, double>{p.x - r.x, r.y + r.height - p.y};
    };
    bool any = false;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const int a = mesh.indices[i];
      const int b = mesh.indices[i + 1];
      const int c = mesh.indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= count) continue;
      const auto [ax, ay] = point(a);
      const auto [bx, by] = point(b);
      const auto [cx, cy] = point(c);
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, bx, by);
      cairo_line_to(cr, cx, cy);
      cairo_close_path(cr);
      any = true;
    }
    if (!any) return;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
  }

  void FillRect(double x, double y, double w, double h, Color color) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
  }

  void FillRoundedRect(double x, double y, double w, double h, double r, Color color) {
    RoundedRect(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
  }

  // Paints the surface's part (u0, v0)-(u1, v1) (texture coordinates, v upwards) over the box
  // (x, y, w, h), tinted: each pixel multiplied by the colour.
  void PaintPicture(cairo_surface_t* picture, double x, double y, double w, double h, Color color, Rect uv = {0, 0, 1, 1},
                    bool tiled = false) {
    const double pw = cairo_image_surface_get_width(picture);
    const double ph = cairo_image_surface_get_height(picture);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_matrix_t m;
    if (tiled) {
      cairo_matrix_init_translate(&m, -x, -y);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    } else {
      const double su = uv.width * pw / w;
      const double sv = uv.height * ph / h;
      // Box point (bx, by) -> picture pixel: u runs left to right, v bottom up (rows top first).
      cairo_matrix_init(&m, su, 0, 0, sv, uv.x * pw - x * su, (1 - uv.y - uv.height) * ph - y * sv);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    }
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    PaintTinted(pattern, color);
    cairo_pattern_destroy(pattern);
  }

  // A sprite name without pixels: a tile tinted by the name (times the graphic's colour) with its
  // short name on it, logged once. Without a name, a button's or a toggle's image shows its label: its
  // object's name, when no text or icon below it says anything; one in plain white under a label as light
  // shows its object's tile under the label rather than a white box.
  void DrawPlaceholder(const ui::Graphic& graphic, const std::string& name, double x, double y, double w, double h,
                       Color color) {
    std::string shown;
    if (!name.empty()) {
      if (missing.insert(name).second) {
        Debug::LogWarning("No picture for \"" + name + "\": it is drawn as its tile");
      }
      color = color * Color(TintOfName(name));
      shown = ShortName(name);
    } else if (const GameObject* go = graphic.gameObject(); IsBareButton(go)) {
      color = color * Color(TintOfName(go->name()));
      shown = ShortName(go->name());
    } else if (IsPlainWhite(color) && (go->GetComponent<ui::Button>() || go->GetComponent<ui::Toggle>()) &&
               OnlyLightText(go)) {
      // A button or a tab left without a sprite in the plain white it starts with, under a label
      // as light (unreadable there): its object's tile, darkened so that the light label reads on it.
      color = color * Color(TintOfName(go->name())) * Color(kUnderLightLabel, kUnderLightLabel, kUnderLightLabel, 1);
    }
    // LV_TRACE_PLACEHOLDERS=1 names every labelled tile and its object's path on each frame (the
    // environment is read once, not per tile).
    static const bool trace = std::getenv("LV_TRACE_PLACEHOLDERS") != nullptr;
    if (trace && !shown.empty()) {
      std::string path;
      for (const Transform* t = graphic.gameObject()->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
      std::fprintf(stderr, "PLACEHOLDER %s [%s] at %.0f,%.0f %.0fx%.0f: %s\n", shown.c_str(), name.c_str(), x, y, w, h, path.c_str());
    }
    FillRect(x, y, w, h, color);
    if (shown.empty() || w < 8 || h < 8) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    const double lum = 0.3 * color.r + 0.59 * color.g + 0.11 * color.b;
    const float ink = lum > 0.5 ? 0.0f : 1.0f;
    labels->DrawName(cr, shown, w, h, Color(ink, ink, ink, 0.85f * color.a));
    cairo_restore(cr);
  }

  // How much of its tile's brightness a plain white button under a light label keeps.
  static constexpr float kUnderLightLabel = 0.55f;

  static bool IsPlainWhite(Color color) { return color.r > 0.99f && color.g > 0.99f && color.b > 0.99f; }

  // Whether every text on the object or below it that shows something is light.
  static bool OnlyLightText(const GameObject* go) {
    for (const ui::Text* text : go->GetComponentsInChildren<ui::Text>()) {
      if (!text->IsActive() || text->text().empty()) continue;
      const Color c = text->color();
      if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.75f) return false;
    }
    return true;
  }

  // A button's object whose texts show nothing.
  // A button or a toggle (a tab, a choice) that says nothing itself.
  static bool IsBareButton(const GameObject* go) {
    return (go->GetComponent<ui::Button>() || go->GetComponent<ui::Toggle>()) && !ShowsText(go) && !ShowsIcon(go);
  }

  // Whether an active image below the object shows a picture: the icon that labels the button.
  static bool ShowsIcon(const GameObject* go) {
    for (const ui::Image* image : go->GetComponentsInChildren<ui::Image>()) {
      if (image->gameObject() != go && image->IsActive() && image->hasSprite()) return true;
    }
    return false;
  }

  // Whether an active text on the object or below it has something to show.
  static bool ShowsText(const GameObject* go) {
    for (const ui::Text* text : go->GetComponentsInChildren<ui::Text>()) {
      if (text->IsActive() && !text->text().empty()) return true;
    }
    return false;
  }

  // The pie a radial fill keeps, as the current path. Angles are in half turns, y downwards
  // (0 points right, 0.5 down).
  void RadialPath(const ui::Image& image, double w, double h) {
    struct Pie {
      double turn;        // the whole sweep
      double cx[4];       // the centre by origin, in parts of the width
      double cy[4];       // and of the height, from the top
      double start[4];    // where the sweep starts
    };
    // 360: the centre, starting at the bottom, right, top or left. 180: the centre of the bottom,
    // left, top or right edge. 90: the bottom-left, top-left, top-right or bottom-right corner.
    static constexpr Pie k360{2, {0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}, {0.5, 0, 1.5, 1}};
    static constexpr Pie k180{1, {0.5, 0, 0.5, 1}, {1, 0.5, 0, 0.5}, {1, 1.5, 0, 0.5}};
    static constexpr Pie k90{0.5, {0, 0, 1, 1}, {1, 0, 0, 1}, {1.5, 0, 0.5, 1}};
    const Pie& pie = image.fillMethod() == ui::Image::FillMethod::Radial360   ? k360
                     : image.fillMethod() == ui::Image::FillMethod::Radial180 ? k180
                                                                              : k90;
    const int o = std::clamp(image.fillOrigin(), 0, 3);
    const double cx = pie.cx[o] * w;
    const double cy = pie.cy[o] * h;
    const double start = pie.start[o] * std::numbers::pi;
    const double sweep = pie.turn * std::numbers::pi * image.fillAmount();
    const double radius = std::hypot(w, h);
    cairo_move_to(cr, cx, cy);
    if (image.fillClockwise()) {
      cairo_arc(cr, cx, cy, radius, start, start + sweep);
    } else {
      cairo_arc_negative(cr, cx, cy, radius, start, start - sweep);
    }
    cairo_close_path(cr);
  }

  void DrawImage(const ui::Image& image, double w, double h, Color color) {
    double x = 0;
    double y = 0;
    Rect uv{0, 0, 1, 1};
    if (image.type() == ui::Image::Type::Filled) {
      const double f = image.fillAmount();
      if (f < 0.001) return;
      if (image.fillMethod() == ui::Image::FillMethod::Horizontal) {
        const bool right = image.fillOrigin() == static_cast<int>(ui::Image::OriginHorizontal::Right);
        if (right) x = w * (1 - f);
        uv = Rect(right ? static_cast<float>(1 - f) : 0.0f, 0, static_cast<float>(f), 1);
        w *= f;
      } else if (image.fillMethod() == ui::Image::FillMethod::Vertical) {
        const bool top = image.fillOrigin() == static_cast<int>(ui::Image::OriginVertical::Top);
        if (!top) y = h * (1 - f);
        uv = Rect(0, top ? static_cast<float>(1 - f) : 0.0f, 1, static_cast<float>(f));
        h *= f;
      } else if (f < 0.999) {
        RadialPath(image, w, h);
        cairo_clip(cr);
      }
    }
    cairo_surface_t* picture = PictureFor(image.sprite());
    bool label = false;
    if (!picture && image.sprite().empty() && IsBareButton(image.gameObject())) {
      // A button without a sprite or a text: its label's picture (its object's name), fitted.
      picture = PictureFor(image.gameObject()->name());
      label = picture != nullptr;
    }
    if (!picture && !image.hasSprite() && image.material() == ui::kRoundedPlateMaterial) {
      FillRoundedRect(x, y, w, h, std::min(w, h) / 4, color);
      return;
    }
    if (!picture) {
      DrawPlaceholder(image, image.sprite(), x, y, w, h, color);
      return;
    }
    if ((label || image.preserveAspect()) &&
        (image.type() == ui::Image::Type::Simple || image.type() == ui::Image::Type::Filled)) {
      const double pw = cairo_image_surface_get_width(picture) * uv.width;
      const double ph = cairo_image_surface_get_height(picture) * uv.height;
      const double scale = std::min(w / pw, h / ph);
      x += (w - pw * scale) / 2;
      y += (h - ph * scale) / 2;
      w = pw * scale;
      h = ph * scale;
    }
    PaintPicture(picture, x, y, w, h, color, uv, image.type() == ui::Image::Type::Tiled);
  }

  void DrawRawImage(const ui::RawImage& raw, double w, double h, Color color) {
    if (const std::shared_ptr<Texture>& object = raw.textureObject()) {
      DrawTextureObject(*object, raw.uvRect(), w, h, color);
      return;
    }
    cairo_surface_t* picture = PictureFor(raw.texture());
    if (!picture) {
      DrawPlaceholder(raw, raw.texture(), 0, 0, w, h, color);
      return;
    }
    const Rect uv = raw.uvRect();
    if (!(uv.width > 0) || !(uv.height > 0)) return;
    PaintPicture(picture, 0, 0, w, h, color, uv);
  }

  // A texture object's pixels as they are now (a target nothing has drawn into shows nothing).
  void DrawTextureObject(Texture& texture, Rect uv, double w, double h, Color color) {
    if (!(uv.width > 0) || !(uv.height > 0)) return;
    Picture pixels;
    if (!PictureOfTexture(texture, pixels)) return;
    cairo_surface_t* picture = SurfaceOf(pixels);
    if (!picture) return;
    PaintPicture(picture, 0, 0, w, h, color, uv);
    cairo_surface_destroy(picture);
  }
};

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {}
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::SetPictureSource(PictureSource source) {
  impl_->source = std::move(source);
  impl_->ClearPictures();
  // The scene's sprites without pixels show the same pictures of their names.
  impl_->scene.SetPictureSource(impl_->source);
}

SceneRenderer& CanvasRenderer::scene() { return impl_->scene; }

void CanvasRenderer::ClearPictureCache() { impl_->ClearPictures(); }

void CanvasRenderer::Draw(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxSide));
  }
  impl_->Resize(width, height);
  const Vector2 screen = ui::Canvas::ScreenSize();
  impl_->screenHeight = screen.y;
  impl_->scaleX = screen.x > 0 ? width / static_cast<double>(screen.x) : 1;
  impl_->scaleY = screen.y > 0 ? height / static_cast<double>(screen.y) : 1;
  impl_->Draw();
}

bool CanvasRenderer::UseGpu(GlContext* context) { return impl_->scene.UseGpu(context); }

Frame CanvasRenderer::ReadFrame() const {
  Frame frame;
  if (!impl_->surface) return frame;
  frame.width = cairo_image_surface_get_width(impl_->surface);
  frame.height = cairo_image_surface_get_height(impl_->surface);
  frame.rgba.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  const int stride = cairo_image_surface_get_stride(impl_->surface);
  std::size_t o = 0;
  for (int y = 0; y < frame.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t p = row[x];
      const auto a = static_cast<std::uint8_t>(p >> 24);
      frame.rgba[o++] = Unpremultiply(static_cast<std::uint8_t>(p >> 16), a);
      frame.rgba[o++] = Unpremultiply(static_cast<std::uint8_t>(p >> 8), a);
      frame.rgba[o++] = Unpremultiply(static_cast<std::uint8_t>(p), a);
      frame.rgba[o++] = a;
    }
  }
  return frame;
}

bool CanvasRenderer::DrawTexturePixels(int width, int height, std::vector<Color32>& pixels) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
  Draw(width, height);
  const Frame frame = ReadFrame();
  if (frame.width != width || frame.height != height) return false;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        frame.rgba.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    Color32* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x, row += 4) out[x] = Color32(row[0], row[1], row[2], row[3]);
  }
  return true;
}

const std::uint8_t* CanvasRenderer::SurfaceData() const {
  return impl_->surface ? cairo_image_surface_get_data(impl_->surface) : nullptr;
}
int CanvasRenderer::SurfaceStride() const {
  return impl_->surface ? cairo_image_surface_get_stride(impl_->surface) : 0;
}
int CanvasRenderer::width() const { return impl_->surface ? cairo_image_surface_get_width(impl_->surface) : 0; }
int CanvasRenderer::height() const { return impl_->surface ? cairo_image_surface_get_height(impl_->surface) : 0; }

}  // namespace lv::engine::render
