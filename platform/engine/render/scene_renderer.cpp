#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_draw.hpp"
#include "engine/render/skeleton_geometry.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/video_player.hpp"

namespace lv::engine::render {
namespace {

namespace sk = skeleton;

// A picture to show: colours bottom row first, as textures keep them.
struct ScenePicture {
  int width = 0;
  int height = 0;
  const Color32* pixels = nullptr;
  std::vector<Color32> owned;
  // Not one pixel shows: a picture of its size that was never painted (a bundle's texture record
  // gives one), which holds nothing to show on a mesh.
  bool clear = false;
  // What names the picture on the GPU from frame to frame, and when its pixels changed.
  const void* key = nullptr;
  long long version = 0;
};

// An affine map, local space to the camera's view space (x right, y up, z forward).
struct SceneAffine {
  Vector3 c0, c1, c2, t;
  Vector3 Apply(Vector3 p) const {
    return {c0.x * p.x + c1.x * p.y + c2.x * p.z + t.x, c0.y * p.x + c1.y * p.y + c2.y * p.z + t.y,
            c0.z * p.x + c1.z * p.y + c2.z * p.z + t.z};
  }
};

// The camera's view mapped onto the surface.
struct SceneView {
  bool ortho = false;
  float nearZ = 0.3f;
  float farZ = 1000;
  float cx = 0, cy = 0, sx = 1, sy = 1;  // pixel = c + view * s (/ z when perspective)
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // the viewport's pixels, [x0, x1) x [y0, y1)
  Quaternion inverseRotation;
  Vector3 position;
};

// What one renderer gives the cameras.
struct SceneItem {
  enum class Kind { Mesh, Sprite, Skeleton };
  Kind kind = Kind::Mesh;
  const Renderer* renderer = nullptr;
  int layer = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool transparent = false;
  // Meshes: the mesh (null: a tile), the material.
  std::shared_ptr<const Mesh> mesh;
  const Material* material = nullptr;
  // A video plays on the mesh: without frames of its own it shows the video still.
  bool video = false;
  // Skeletons: the holder, and the slots of one part (empty: every visible slot).
  const sk::SkeletonHolder* holder = nullptr;
  const std::vector<int>* partSlots = nullptr;
};

// A triangle list in world space, built for sprites and skeletons once a frame.
struct SceneWorldTriangle {
  Vector3 p[3];
  Vector2 uv[3];
  Color color;
  const ScenePicture* picture = nullptr;
  bool tile = false;
};

Vector3 Transformed(const Quaternion& q, Vector3 scale, Vector3 v) {
  return q * Vector3{v.x * scale.x, v.y * scale.y, v.z * scale.z};
}

// Whether every textured triangle of the world-space vertices, seen through the camera's matrix
// in a viewport of width x height pixels, steps at most two texels of a texW x texH picture from
// one pixel to the next, in either direction and wherever it is on screen: the picture is shown
// at no less than half its size, where each pixel's filtering, over the texel on either side of
// it along each axis, still reaches every texel of the full-size picture (none is skipped, so
// none flickers). The steps are bounded by the sum of their texel components and grown by the
// squared ratio of the corners' depths under a perspective.
bool NearFullSize(const std::vector<GlVertex>& vertices, const GlMatrix& viewProjection, float width, float height,
                  float texW, float texH) {
  constexpr float kMostStep = 2;
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    if (vertices[i].u == GlDraw::kNoTexture) continue;
    float sx[3], sy[3];
    float wLeast = 0, wMost = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const GlVertex& p = vertices[i + k];
      const auto row = [&](int r) {
        return viewProjection.at(r, 0) * p.x + viewProjection.at(r, 1) * p.y + viewProjection.at(r, 2) * p.z +
               viewProjection.at(r, 3);
      };
      const float w = row(3);
      if (!(w > 1e-6f)) return false;
      sx[k] = row(0) / w * 0.5f * width;
      sy[k] = row(1) / w * 0.5f * height;
      wLeast = k == 0 ? w : std::min(wLeast, w);
      wMost = k == 0 ? w : std::max(wMost, w);
    }
    const float e1x = sx[1] - sx[0], e1y = sy[1] - sy[0];
    const float e2x = sx[2] - sx[0], e2y = sy[2] - sy[0];
    const float det = e1x * e2y - e1y * e2x;
    if (det == 0) continue;  // no area: no pixel is drawn
    if (!std::isfinite(det)) return false;
    const float t1u = (vertices[i + 1].u - vertices[i].u) * texW, t1v = (vertices[i + 1].v - vertices[i].v) * texH;
    const float t2u = (vertices[i + 2].u - vertices[i].u) * texW, t2v = (vertices[i + 2].v - vertices[i].v) * texH;
    const float grow = (wMost / wLeast) * (wMost / wLeast) / std::fabs(det);
    const float alongX = (std::fabs(t1u * e2y - t2u * e1y) + std::fabs(t1v * e2y - t2v * e1y)) * grow;
    const float alongY = (std::fabs(t2u * e1x - t1u * e2x) + std::fabs(t2v * e1x - t1v * e2x)) * grow;
    if (!(alongX <= kMostStep && alongY <= kMostStep)) return false;
  }
  return true;
}

}  // namespace

struct SceneRenderer::Impl {
  SceneStats stats;
  // The GPU's side, when the scene draws there.
  std::unique_ptr<GlDraw> gpu;
  long long nextGeneration = 1;
  long long frameNumber = 0;
  // The pictures of the textures drawn, kept from frame to frame (forgotten a few frames after
  // their last use): a readable picture's pixels are copied again only when they changed, so its
  // texture on the GPU is uploaded again only then; a render target's are read each frame. A new
  // texture at a freed one's address is told apart by its generation.
  struct KeptPicture {
    std::weak_ptr<const Texture> texture;
    long long generation = 0;
    long long changeCount = -1;  // the picture's, when its pixels were copied; -1: read each frame
    long long lastFrame = 0;
    std::unique_ptr<ScenePicture> picture;  // null: no pixels to read
  };
  std::map<const Texture*, KeptPicture> pictures;
  std::set<std::string, std::less<>> logged;
  // The pictures of sprite names, and this frame's of them (null: the source has none).
  std::function<const Picture*(const std::string&)> source;
  std::map<std::string, std::unique_ptr<ScenePicture>, std::less<>> named;
  // This frame's items and the world triangles of sprites and skeletons.
  std::vector<SceneItem> items;
  std::vector<std::vector<SceneWorldTriangle>> worldTriangles;
  std::vector<Bounds> worldBoxes;
  // The screen's cameras the last DrawScreen left out beneath a covering one.
  std::vector<const Camera*> hidden;

  // The still a playing video without frames shows: a town square under a blue sky with a sun,
  // house fronts around it, a fountain on its paving and a play mark in a corner.
  ScenePicture videoStill;
  const ScenePicture& VideoStill() {
    if (videoStill.pixels) return videoStill;
    constexpr int w = 96;
    constexpr int h = 54;
    videoStill.width = w;
    videoStill.height = h;
    videoStill.owned.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color32(0, 0, 0, 255));
    const auto put = [&](int x, int top, Color32 c) {
      if (x < 0 || x >= w || top < 0 || top >= h) return;
      videoStill
          .owned[static_cast<std::size_t>(h - 1 - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = c;
    };
    static constexpr int kHouseTop[6] = {14, 20, 11, 17, 13, 19};
    static constexpr Color32 kHouse[6] = {Color32(232, 150, 110, 255), Color32(240, 214, 140, 255),
                                          Color32(170, 200, 230, 255), Color32(225, 170, 200, 255),
                                          Color32(180, 220, 170, 255), Color32(240, 190, 120, 255)};
    for (int top = 0; top < h; ++top) {
      for (int x = 0; x < w; ++x) {
        const int sky = 150 + top * 2;
        Color32 c(static_cast<std::uint8_t>(90 + top), static_cast<std::uint8_t>(std::min(255, sky)), 240, 255);
        const int house = x / 16;
        if (top >= kHouseTop[house] && top < 36) {
          c = kHouse[house];
          if ((x % 16) >= 3 && (x % 16) < 7 && (top - kHouseTop[house]) % 7 >= 2 && (top - kHouseTop[house]) % 7 < 5) {
            c = Color32(80, 110, 160, 255);  // windows
          }
          if ((x % 16) >= 10 && (x % 16) < 13 && (top - kHouseTop[house]) % 7 >= 2 && (top - kHouseTop[house]) % 7 < 5) {
            c = Color32(80, 110, 160, 255);
          }
        }
        if (top >= 36) c = ((x / 6 + top / 3) % 2) ? Color32(196, 186, 168, 255) : Color32(178, 168, 150, 255);
        const int fx = x - 48;
        const int fy = top - 42;
        if (fx * fx / 4 + fy * fy <= 16 && top >= 39) c = Color32(120, 170, 215, 255);  // the fountain's basin
        if (std::abs(fx) <= 1 && top >= 30 && top < 42) c = Color32(210, 235, 255, 255);  // its spout
        if ((x - 80) * (x - 80) + (top - 7) * (top - 7) <= 20) c = Color32(255, 214, 70, 255);  // the sun
        put(x, top, c);
      }
    }
    // A play mark: a white triangle on a dark disc, bottom left.
    for (int top = 42; top < 52; ++top) {
      for (int x = 2; x < 12; ++x) {
        const int dx = x - 7;
        const int dy = top - 47;
        if (dx * dx + dy * dy > 25) continue;
        const bool mark = x >= 5 && x - 5 <= 2 * (5 - std::abs(dy)) / 2 + 1 && std::abs(dy) <= 3;
        put(x, top, mark ? Color32(255, 255, 255, 255) : Color32(40, 40, 50, 255));
      }
    }
    videoStill.pixels = videoStill.owned.data();
    videoStill.key = &videoStill;
    return videoStill;
  }

  void LogOnce(const std::string& what) {
    if (logged.insert(what).second) Debug::LogWarning(what);
  }

  // The texture's picture as it is now (null: no pixels to read).
  const ScenePicture* PictureOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    KeptPicture& kept = pictures[texture.get()];
    if (kept.lastFrame == frameNumber) return kept.picture.get();
    kept.lastFrame = frameNumber;
    if (kept.texture.lock() != texture) {
      kept.texture = texture;
      kept.generation = nextGeneration++;
      kept.changeCount = -1;
    }
    const auto* image = dynamic_cast<const Texture2D*>(texture.get());
    // A target's pixels change with every draw; a picture's with each of its changes.
    const long long change = image ? image->changeCount() : -1;
    if (change >= 0 && change == kept.changeCount) return kept.picture.get();
    kept.picture = ReadPicture(texture.get());
    kept.changeCount = change;
    if (kept.picture) {
      kept.picture->key = texture.get();
      kept.picture->version = (kept.generation << 32) ^ (change >= 0 ? change : -frameNumber);
    }
    return kept.picture.get();
  }
  static std::unique_ptr<ScenePicture> ReadPicture(Texture* texture) {
    std::unique_ptr<ScenePicture> picture;
    if (texture->width() > 0 && texture->height() > 0) {
      if (auto* target = dynamic_cast<RenderTexture*>(texture); target && target->IsCreated()) {
        picture = std::make_unique<ScenePicture>();
        picture->pixels = target->pixels().data();
      } else if (auto* image = dynamic_cast<Texture2D*>(texture); image && image->isReadable()) {
        picture = std::make_unique<ScenePicture>();
        picture->owned = image->GetPixels32();
        picture->pixels = picture->owned.data();
        picture->clear = std::none_of(picture->owned.begin(), picture->owned.end(), [](Color32 c) { return c.a != 0; });
        if (picture->owned.size() != static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height())) {
          picture.reset();
        }
      }
      if (picture) {
        picture->width = texture->width();
        picture->height = texture->height();
      }
    }
    return picture;
  }

  // The picture the source gives for the name, whole.
  const ScenePicture* PictureNamed(const std::string& name) {
    if (!source || name.empty()) return nullptr;
    const auto it = named.find(name);
    if (it != named.end()) return it->second.get();
    std::unique_ptr<ScenePicture> picture;
    const Picture* found = source(name);
    if (found && found->width > 0 && found->height > 0 &&
        found->rgba.size() == static_cast<std::size_t>(found->width) * static_cast<std::size_t>(found->height)) {
      picture = std::make_unique<ScenePicture>();
      picture->width = found->width;
      picture->height = found->height;
      picture->pixels = found->rgba.data();
      picture->key = found;
      picture->version = reinterpret_cast<std::intptr_t>(found->rgba.data()) ^ found->width;
    }
    const ScenePicture* shown = picture.get();
    named.emplace(name, std::move(picture));
    return shown;
  }

  // The renderers of the loaded scenes, read once a frame.
  void Collect() {
    items.clear();
    named.clear();
    for (const Renderer* r : Object::FindObjectsOfType<Renderer>()) {
      if (!r->enabled) continue;
      SceneItem item;
      item.renderer = r;
      item.layer = r->gameObject()->layer();
      item.sortingLayer = r->sortingLayerID;
      item.sortingOrder = r->sortingOrder;
      const std::shared_ptr<Material> material = r->sharedMaterial();
      item.material = material && !material->destroyed() ? material.get() : nullptr;
      if (dynamic_cast<const SpriteRenderer*>(r)) {
        item.kind = SceneItem::Kind::Sprite;
        item.transparent = true;
      } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
        item.mesh = skinned->sharedMesh;
      } else {
        const GameObject* go = r->gameObject();
        if (const auto* part = go->GetComponent<sk::SkeletonPartsRenderer>()) {
          const auto* owner = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr;
          const sk::SkeletonAnimation* animation =
              owner ? owner->GetComponentInParent<sk::SkeletonAnimation>() : nullptr;
          if (!animation || !animation->valid()) continue;
          item.kind = SceneItem::Kind::Skeleton;
          item.holder = animation;
          item.partSlots = &part->slots();
          item.transparent = true;
        } else if (const auto* animation = go->GetComponent<sk::SkeletonAnimation>()) {
          if (!animation->valid()) continue;
          item.kind = SceneItem::Kind::Skeleton;
          item.holder = animation;
          item.transparent = true;
        } else {
          const auto* filter = go->GetComponent<MeshFilter>();
          item.mesh = filter ? filter->sharedMesh : nullptr;
          const auto* player = go->GetComponent<VideoPlayer>();
          item.video = player && player->enabled() && player->isPrepared();
        }
      }
      if (item.kind == SceneItem::Kind::Mesh) {
        const Color c = MaterialColor(item.material);
        item.transparent = c.a < 0.999f;
        if (!item.mesh || item.mesh->triangleCount() == 0) {
          LogOnce("The scene draws \"" + r->gameObject()->name() + "\" as a tile: its mesh " +
                  (item.mesh ? "\"" + item.mesh->name + "\" has no triangles" : std::string("is missing")));
        }
      }
      items.push_back(item);
    }
    worldTriangles.assign(items.size(), {});
    worldBoxes.assign(items.size(), Bounds());
    gpuFigures.assign(items.size(), {});
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind == SceneItem::Kind::Sprite) {
        BuildSprite(items[i], worldTriangles[i]);
        worldBoxes[i] = BoxOf(worldTriangles[i], items[i].renderer->transform()->position());
      }
      if (items[i].kind == SceneItem::Kind::Skeleton) worldBoxes[i] = BuildGpuFigure(items[i], gpuFigures[i]);
    }
  }

  // What is kept from frame to frame goes this many frames after its last use.
  static constexpr long long kKeepFrames = 3;
  void ForgetUnused() {
    std::erase_if(pictures, [this](const auto& kept) { return frameNumber - kept.second.lastFrame > kKeepFrames; });
    std::erase_if(gpuMeshes, [this](const auto& kept) { return frameNumber - kept.second.lastFrame > kKeepFrames; });
  }

  static Color MaterialColor(const Material* m) {
    if (!m) return Color::white();
    if (m->HasProperty("_BaseColor")) return m->GetColor("_BaseColor");
    return m->GetColor(Material::kColor);
  }
  std::shared_ptr<Texture> MaterialTexture(const Material* m) {
    if (!m) return nullptr;
    if (auto t = m->mainTexture()) return t;
    return m->GetTexture("_BaseMap");
  }

  static Bounds BoxOf(const std::vector<SceneWorldTriangle>& tris, Vector3 empty) {
    if (tris.empty()) return Bounds(empty, Vector3{0, 0, 0});
    Bounds box(tris[0].p[0], Vector3{0, 0, 0});
    for (const SceneWorldTriangle& t : tris) {
      for (const Vector3& p : t.p) box.Encapsulate(p);
    }
    return box;
  }

  // A quad in the object's plane, corners (x0, y0)-(x1, y1) in local units, uv (u0, v0)-(u1, v1).
  static void AddQuad(std::vector<SceneWorldTriangle>& out, const Transform* t, float x0, float y0, float x1, float y1,
                      Vector2 uv0, Vector2 uv1, Color color, const ScenePicture* picture, bool tile) {
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const Vector3 scale = t->lossyScale();
    const Vector3 p00 = pos + Transformed(rot, scale, {x0, y0, 0});
    const Vector3 p10 = pos + Transformed(rot, scale, {x1, y0, 0});
    const Vector3 p11 = pos + Transformed(rot, scale, {x1, y1, 0});
    const Vector3 p01 = pos + Transformed(rot, scale, {x0, y1, 0});
    out.push_back({{p00, p10, p11}, {uv0, {uv1.x, uv0.y}, uv1}, color, picture, tile});
    out.push_back({{p00, p11, p01}, {uv0, uv1, {uv0.x, uv1.y}}, color, picture, tile});
  }

  void BuildSprite(const SceneItem& item, std::vector<SceneWorldTriangle>& out) {
    const auto* sr = static_cast<const SpriteRenderer*>(item.renderer);
    const Sprite* sprite = sr->sprite.get();
    Vector2 size = sr->size();
    const ScenePicture* picture = sprite ? PictureOf(std::static_pointer_cast<Texture>(sprite->texture())) : nullptr;
    Vector2 pivot{0.5f, 0.5f};
    Vector2 uv0{0, 0};
    Vector2 uv1{1, 1};
    if (sprite) {
      pivot = sprite->normalizedPivot();
      if (picture) {
        const Rect r = sprite->rect();
        uv0 = {r.x / static_cast<float>(picture->width), r.y / static_cast<float>(picture->height)};
        uv1 = {(r.x + r.width) / static_cast<float>(picture->width), (r.y + r.height) / static_cast<float>(picture->height)};
      }
    }
    if (!picture && sprite) {
      // A sprite of the content without pixels of its own: the picture of its name, whole.
      picture = PictureNamed(sprite->name);
      if (!picture && sprite->texture()) picture = PictureNamed(sprite->texture()->name);
    }
    if (!picture) {
      LogOnce("The scene draws the sprite of \"" + sr->gameObject()->name() + "\" as a tile: " +
              (sprite ? "\"" + sprite->name + "\" has no pixels" : std::string("it has none")));
      if (!(size.x > 0) || !(size.y > 0)) size = {1, 1};
    }
    if (sr->flipX) std::swap(uv0.x, uv1.x);
    if (sr->flipY) std::swap(uv0.y, uv1.y);
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    AddQuad(out, sr->transform(), x0, y0, x0 + size.x, y0 + size.y, uv0, uv1, sr->color, picture, picture == nullptr);
  }

  // The attachment's picture and its texture coordinates' rectangle; null without a region
  // texture (the shape in its colour), or the tile flag when the texture has no pixels.
  const ScenePicture* RegionPicture(const sk::RenderableAttachment& a, Vector2& uv0, Vector2& uv1, bool& tile) {
    tile = false;
    uv0 = {0, 0};
    uv1 = {1, 1};
    if (!a.region || !a.region->texture) return nullptr;
    const ScenePicture* picture = PictureOf(std::static_pointer_cast<Texture>(a.region->texture));
    if (!picture) {
      LogOnce("The scene draws the attachment \"" + a.name() + "\" as a tile: its texture \"" +
              a.region->texture->name + "\" has no pixels");
      tile = true;
      return nullptr;
    }
    const Rect r = a.region->rect;
    if (r.width > 0 && r.height > 0) {
      uv0 = {r.x / static_cast<float>(picture->width), r.y / static_cast<float>(picture->height)};
      uv1 = {(r.x + r.width) / static_cast<float>(picture->width), (r.y + r.height) / static_cast<float>(picture->height)};
    }
    return picture;
  }

  // The camera's view onto a surface of width x height.
  static SceneView ViewOf(const Camera& camera, int width, int height) {
    SceneView v;
    const Rect r = camera.rect();
    const float rx0 = std::clamp(r.x, 0.0f, 1.0f);
    const float ry0 = std::clamp(r.y, 0.0f, 1.0f);
    const float rx1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    const float ry1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    const float left = rx0 * static_cast<float>(width);
    const float right = rx1 * static_cast<float>(width);
    const float top = (1 - ry1) * static_cast<float>(height);
    const float bottom = (1 - ry0) * static_cast<float>(height);
    v.x0 = std::clamp(static_cast<int>(std::lround(left)), 0, width);
    v.x1 = std::clamp(static_cast<int>(std::lround(right)), 0, width);
    v.y0 = std::clamp(static_cast<int>(std::lround(top)), 0, height);
    v.y1 = std::clamp(static_cast<int>(std::lround(bottom)), 0, height);
    const float vw = right - left;
    const float vh = bottom - top;
    v.cx = left + vw / 2;
    v.cy = top + vh / 2;
    v.ortho = camera.orthographic();
    v.nearZ = camera.nearClipPlane();
    v.farZ = camera.farClipPlane();
    const float aspect = camera.aspect();
    const float halfH = v.ortho ? camera.orthographicSize()
                                : std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect;
    v.sx = halfW != 0 ? vw / (2 * halfW) : 0;
    v.sy = halfH != 0 ? -vh / (2 * halfH) : 0;
    v.position = camera.transform()->position();
    v.inverseRotation = Quaternion::Inverse(camera.transform()->rotation());
    return v;
  }

  static Vector3 ToView(const SceneView& v, Vector3 world) { return v.inverseRotation * (world - v.position); }

  // Where a point of the view lands in the surface's pixels.
  static Vector2 Project(const SceneView& v, Vector3 p) {
    if (v.ortho) return {v.cx + p.x * v.sx, v.cy + p.y * v.sy};
    const float w = 1.0f / p.z;
    return {v.cx + p.x * v.sx * w, v.cy + p.y * v.sy * w};
  }

  // Whether a world box can show in the view: some of it between the clip planes and, once wholly
  // in front of the camera, some of it inside the viewport.
  bool BoxInView(const SceneView& v, const Vector3 corners[8]) const {
    float minZ = corners[0].z, maxZ = corners[0].z;
    for (int i = 1; i < 8; ++i) {
      minZ = std::min(minZ, corners[i].z);
      maxZ = std::max(maxZ, corners[i].z);
    }
    if (maxZ < v.nearZ || minZ > v.farZ) return false;
    if (!v.ortho && minZ < v.nearZ) return true;
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
      const Vector2 r = Project(v, corners[i]);
      x0 = std::min(x0, r.x);
      x1 = std::max(x1, r.x);
      y0 = std::min(y0, r.y);
      y1 = std::max(y1, r.y);
    }
    return x1 >= static_cast<float>(v.x0) && x0 <= static_cast<float>(v.x1) && y1 >= static_cast<float>(v.y0) &&
           y0 <= static_cast<float>(v.y1);
  }

  static void BoxCorners(const Bounds& box, Vector3 out[8]) {
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    for (int i = 0; i < 8; ++i) out[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  }

  // Whether the material takes light: shaders named "Unlit", "Sprites/..." or "UI/..." do not.
  static bool Lit(const Material* material) {
    const std::string shader = material ? material->shaderName() : std::string();
    return shader.find("Unlit") == std::string::npos && shader.rfind("Sprites/", 0) != 0 && shader.rfind("UI/", 0) != 0;
  }

  // From the mesh's own space to the camera's view space.
  static SceneAffine MeshToView(const SceneView& v, const Transform* t) {
    const Quaternion rot = t->rotation();
    const Vector3 scale = t->lossyScale();
    SceneAffine m;
    m.c0 = v.inverseRotation * Transformed(rot, scale, {1, 0, 0});
    m.c1 = v.inverseRotation * Transformed(rot, scale, {0, 1, 0});
    m.c2 = v.inverseRotation * Transformed(rot, scale, {0, 0, 1});
    m.t = ToView(v, t->position());
    return m;
  }

  // Whether the mesh's box shows in the view (counted as drawn or culled).
  bool MeshInView(const SceneView& v, const Mesh& mesh, const SceneAffine& m) {
    Vector3 corners[8];
    BoxCorners(mesh.bounds(), corners);
    for (Vector3& c : corners) c = m.Apply(c);
    if (!BoxInView(v, corners)) {
      ++stats.renderersCulled;
      return false;
    }
    ++stats.renderersDrawn;
    return true;
  }

  // Whether a sprite's or a skeleton's triangles of this frame show in the view (counted as drawn
  // or culled). A skeleton stands in the plane facing the camera at its object's place: `origin` is
  // that place in the view, its points offsets from it in the camera's axes (zero for a sprite,
  // whose points are in the world).
  bool WorldItemInView(const SceneView& v, std::size_t index, Vector3& origin) {
    const SceneItem& item = items[index];
    const bool facing = item.kind == SceneItem::Kind::Skeleton;
    origin = facing ? ToView(v, item.renderer->transform()->position()) : Vector3{0, 0, 0};
    Vector3 corners[8];
    BoxCorners(worldBoxes[index], corners);
    for (Vector3& c : corners) c = facing ? origin + c : ToView(v, c);
    const bool empty = facing ? gpuFigures[index].parts.empty() : worldTriangles[index].empty();
    if (empty || !BoxInView(v, corners)) {
      ++stats.renderersCulled;
      return false;
    }
    ++stats.renderersDrawn;
    return true;
  }

  // The picture a mesh shows (null: its colour alone), `tile` when its texture has no pixels
  // (logged once) and `color` white when a video's still stands in.
  const ScenePicture* MeshPicture(const SceneItem& item, Color& color, bool& tile) {
    const std::shared_ptr<Texture> texture = MaterialTexture(item.material);
    const ScenePicture* picture = texture ? PictureOf(texture) : nullptr;
    // A texture never painted hides the mesh under it entirely: it has no pixels to show.
    if (picture != nullptr && picture->clear) picture = nullptr;
    if (item.video && !picture) {
      // The player decodes no frames: the screen shows a still of the square instead of its
      // material's plain colour.
      color = Color::white();
      return &VideoStill();
    }
    if (texture && !picture) {
      tile = true;
      LogOnce("The scene draws \"" + item.renderer->gameObject()->name() + "\" as a tile: its texture \"" +
              texture->name + "\" has no pixels");
    }
    return picture;
  }

  // Far to near within a sorting layer and order.
  void SortFarToNear(const SceneView& v, std::vector<std::size_t>& blended) const {
    std::vector<float> distance(items.size(), 0.0f);
    for (const std::size_t i : blended) {
      const Vector3 at = items[i].kind == SceneItem::Kind::Sprite ? worldBoxes[i].center
                                                                  : items[i].renderer->transform()->position();
      distance[i] = ToView(v, at).z;
    }
    std::stable_sort(blended.begin(), blended.end(), [&](std::size_t a, std::size_t b) {
      if (items[a].sortingLayer != items[b].sortingLayer) return items[a].sortingLayer < items[b].sortingLayer;
      if (items[a].sortingOrder != items[b].sortingOrder) return items[a].sortingOrder < items[b].sortingOrder;
      return distance[a] > distance[b];
    });
  }

  void BeginFrame() {
    stats = {};
    ++frameNumber;
    ForgetUnused();
    Collect();
  }

  // ---- The items drawn by GlDraw.

  // The camera's projection times its view, as the view maps points (x right, y up, z forward;
  // depth growing with the distance).
  static GlMatrix ViewProjection(const Camera& camera, const SceneView& v) {
    const float aspect = camera.aspect();
    const float halfH = v.ortho ? camera.orthographicSize() : std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect;
    const float n = v.nearZ;
    const float f = v.farZ;
    GlMatrix p;
    p.at(0, 0) = halfW != 0 ? 1 / halfW : 0;
    p.at(1, 1) = halfH != 0 ? 1 / halfH : 0;
    if (v.ortho) {
      p.at(2, 2) = 2 / (f - n);
      p.at(2, 3) = -(f + n) / (f - n);
    } else {
      p.at(2, 2) = (f + n) / (f - n);
      p.at(2, 3) = -2 * f * n / (f - n);
      p.at(3, 2) = 1;
      p.at(3, 3) = 0;
    }
    const GlMatrix turn = GlMatrix::Place({0, 0, 0}, v.inverseRotation, {1, 1, 1});
    GlMatrix shift;
    shift.at(0, 3) = -v.position.x;
    shift.at(1, 3) = -v.position.y;
    shift.at(2, 3) = -v.position.z;
    return p * turn * shift;
  }

  static GlPicture GpuPicture(const ScenePicture& p) {
    return GlPicture{p.key ? p.key : p.pixels, p.version, p.width, p.height, p.pixels};
  }

  // A mesh's triangles, three vertices each with their face's normal (so that a lit face takes
  // its light once), made for all its renderers and kept while the mesh is unchanged (forgotten a
  // few frames after its last use).
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    long long changeCount = -1;
    long long lastFrame = 0;
    std::vector<GlVertex> vertices;
  };
  std::map<const Mesh*, GpuMesh> gpuMeshes;

  const GpuMesh& GpuMeshOf(const std::shared_ptr<const Mesh>& shared) {
    GpuMesh& g = gpuMeshes[shared.get()];
    if (g.lastFrame == frameNumber) return g;
    g.lastFrame = frameNumber;
    const Mesh& mesh = *shared;
    if (g.changeCount == mesh.changeCount() && g.mesh.lock() == shared) return g;
    g.mesh = shared;
    g.changeCount = mesh.changeCount();
    g.vertices.clear();
    const std::vector<Vector3>& verts = mesh.vertices();
    const std::vector<Vector2>& uvs = mesh.uv();
    const bool hasUv = uvs.size() == verts.size();
    const std::vector<int>& tris = mesh.triangles();
    g.vertices.reserve(tris.size());
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const bool ok =
          std::all_of(tris.begin() + static_cast<std::ptrdiff_t>(i), tris.begin() + static_cast<std::ptrdiff_t>(i + 3),
                      [&](int idx) { return idx >= 0 && static_cast<std::size_t>(idx) < verts.size(); });
      if (!ok) continue;
      const auto corner = [&](std::size_t k) { return static_cast<std::size_t>(tris[i + k]); };
      const Vector3 normal = Vector3::Cross(verts[corner(1)] - verts[corner(0)], verts[corner(2)] - verts[corner(0)]);
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t at = corner(k);
        GlVertex out;
        out.x = verts[at].x;
        out.y = verts[at].y;
        out.z = verts[at].z;
        if (hasUv) {
          out.u = uvs[at].x;
          out.v = uvs[at].y;
        }
        out.nx = normal.x;
        out.ny = normal.y;
        out.nz = normal.z;
        g.vertices.push_back(out);
      }
    }
    return g;
  }

  // A skeleton's figure for the GPU: its attachments' corners on their bones, each vertex naming
  // its bone, and the bones' places in the skeleton's units (parent before child: each bone's
  // translation, rotation and scale applied within its parent's).
  struct GpuFigure {
    std::vector<GlBone> bones;
    struct Part {
      std::vector<GlVertex> vertices;
      const ScenePicture* picture = nullptr;
      bool tile = false;
    };
    std::vector<Part> parts;
  };
  std::vector<GpuFigure> gpuFigures;

  static std::vector<GlBone> PlaceBoneMatrices(const sk::Skeleton& skel) {
    const std::vector<sk::Bone>& bones = skel.bones();
    std::vector<GlBone> out(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
      const sk::Bone& bone = bones[i];
      const float r = bone.rotation * Mathf::Deg2Rad;
      const float cr = std::cos(r);
      const float sr = std::sin(r);
      GlBone local{cr * bone.scaleX, sr * bone.scaleX, -sr * bone.scaleY, cr * bone.scaleY, bone.x, bone.y};
      const int parent = bone.data ? bone.data->parent : -1;
      if (parent >= 0 && static_cast<std::size_t>(parent) < i) {
        const GlBone& p = out[static_cast<std::size_t>(parent)];
        out[i] = GlBone{p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
                        p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
                        p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
      } else {
        out[i] = local;
      }
    }
    return out;
  }

  // A vertex of the figure on its bone, in the skeleton's units.
  static Vector2 OnFigureBone(const GpuFigure& figure, const GlVertex& vertex) {
    const std::size_t bones = figure.bones.size();
    if (bones == 0) return {vertex.x, vertex.y};
    const GlBone& b = figure.bones[std::min(bones - 1, static_cast<std::size_t>(std::max(0.0f, vertex.bone + 0.5f)))];
    return {b.a * vertex.x + b.c * vertex.y + b.tx, b.b * vertex.x + b.d * vertex.y + b.ty};
  }

  // Builds the skeleton's figure and gives the box of its points in the plane facing the camera,
  // as offsets from its object's place along the camera's axes (see DrawItemGpu).
  Bounds BuildGpuFigure(const SceneItem& item, GpuFigure& out) {
    const sk::Skeleton* skel = item.holder->skeleton();
    if (!skel) return Bounds();
    out.bones = PlaceBoneMatrices(*skel);
    // Too many bones for the GPU's list: the vertices are placed here instead.
    const bool placeHere = out.bones.size() > static_cast<std::size_t>(GlDraw::kMaxBones);
    const std::vector<int>& drawOrder = item.partSlots ? *item.partSlots : skel->drawOrder();
    const auto vertex = [&](std::size_t bone, Vector2 p, Vector2 uv, Color c) {
      GlVertex v;
      if (placeHere && bone < out.bones.size()) {
        const GlBone& b = out.bones[bone];
        p = {b.a * p.x + b.c * p.y + b.tx, b.b * p.x + b.d * p.y + b.ty};
      }
      v.x = p.x;
      v.y = p.y;
      v.u = uv.x;
      v.v = uv.y;
      v.r = c.r;
      v.g = c.g;
      v.b = c.b;
      v.a = c.a;
      v.bone = static_cast<float>(bone);
      return v;
    };
    for (const int slotIndex : drawOrder) {
      if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= skel->slots().size()) continue;
      const sk::Slot& slot = skel->slots()[static_cast<std::size_t>(slotIndex)];
      const auto* a = dynamic_cast<const sk::RenderableAttachment*>(slot.attachment.get());
      if (!a) continue;
      const Color color = slot.color * a->color;
      if (color.a <= 0.001f) continue;
      const std::size_t bone = static_cast<std::size_t>(std::max(0, slot.data->boneIndex));
      Vector2 uv0, uv1;
      bool tile = false;
      const ScenePicture* picture = RegionPicture(*a, uv0, uv1, tile);
      // Parts in a row that share their picture are one draw, in the same order: the slot's
      // vertices go on at the end of the last part's when it has the same picture.
      const bool joins = !out.parts.empty() && out.parts.back().picture == picture && out.parts.back().tile == tile;
      if (!joins) out.parts.push_back(GpuFigure::Part{{}, picture, tile});
      GpuFigure::Part& part = out.parts.back();
      if (const auto* region = dynamic_cast<const sk::RegionAttachment*>(a)) {
        const std::array<Vector2, 4> c = RegionCorners(*region, kAttachmentPixelsPerUnit);
        const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
        for (const int k : {0, 1, 2, 0, 2, 3})
          part.vertices.push_back(vertex(bone, c[static_cast<std::size_t>(k)], uv[k], color));
      } else if (const auto* mesh = dynamic_cast<const sk::MeshAttachment*>(a)) {
        const sk::MeshAttachment& geometry = mesh->parentMesh ? *mesh->parentMesh : *mesh;
        const std::vector<float>& v = geometry.vertices;
        const std::vector<float>& uvs = geometry.uvs;
        const std::size_t count = v.size() / 2;
        for (std::size_t i = 0; i + 2 < geometry.triangles.size(); i += 3) {
          const bool ok = std::all_of(geometry.triangles.begin() + static_cast<std::ptrdiff_t>(i),
                                      geometry.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                      [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < count; });
          if (!ok) continue;
          for (int k = 0; k < 3; ++k) {
            const auto j = static_cast<std::size_t>(geometry.triangles[i + static_cast<std::size_t>(k)]);
            const Vector2 local = 2 * j + 1 < uvs.size() ? Vector2{uvs[2 * j], uvs[2 * j + 1]} : Vector2{0, 0};
            part.vertices.push_back(vertex(bone, Vector2{v[2 * j], v[2 * j + 1]} * (1.0f / kAttachmentPixelsPerUnit),
                                           {uv0.x + (uv1.x - uv0.x) * local.x, uv0.y + (uv1.y - uv0.y) * local.y},
                                           color));
          }
        }
      }
      if (part.vertices.empty()) out.parts.pop_back();
    }
    if (placeHere) out.bones.clear();
    const Vector3 scale = item.renderer->transform()->lossyScale();
    const float sx = skel->scaleX * scale.x;
    const float sy = skel->scaleY * scale.y;
    std::optional<Bounds> box;
    for (const GpuFigure::Part& part : out.parts) {
      for (const GlVertex& vertex : part.vertices) {
        const Vector2 p = OnFigureBone(out, vertex);
        const Vector3 at{p.x * sx, p.y * sy, 0};
        if (box) {
          box->Encapsulate(at);
        } else {
          box = Bounds(at, Vector3{0, 0, 0});
        }
      }
    }
    return box ? *box : Bounds();
  }

  void DrawItemGpu(const SceneView& v, const Quaternion& cameraTurn, std::size_t index, bool blendPass) {
    const SceneItem& item = items[index];
    GlDraw& g = *gpu;
    GlDrawState state;
    state.blend = blendPass;
    if (item.kind == SceneItem::Kind::Mesh) {
      const Transform* t = item.renderer->transform();
      state.model = GlMatrix::Place(t->position(), t->rotation(), t->lossyScale());
      state.tint = MaterialColor(item.material);
      state.lit = Lit(item.material);
      state.vertexColors = false;
      if (!item.mesh || item.mesh->triangleCount() == 0) {
        // The tile of a mesh that is not there: a unit square facing the camera at the object.
        state.model = GlMatrix::Place(t->position(), cameraTurn, {1, 1, 1});
        state.tile = true;
        state.lit = false;
        GlVertex q[6];
        const float xs[6] = {-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f};
        const float ys[6] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
        for (int k = 0; k < 6; ++k) {
          q[k].x = xs[k];
          q[k].y = ys[k];
        }
        g.Draw(q, 6, state);
        ++stats.gpuDraws;
        return;
      }
      if (!MeshInView(v, *item.mesh, MeshToView(v, t))) return;
      const ScenePicture* picture = MeshPicture(item, state.tint, state.tile);
      if (picture) {
        state.texture = g.TextureOf(GpuPicture(*picture));
        state.alphaCut = !blendPass;
      }
      const GpuMesh& mesh = GpuMeshOf(item.mesh);
      stats.trianglesDrawn += static_cast<int>(mesh.vertices.size() / 3);
      g.Draw(mesh.vertices.data(), mesh.vertices.size(), state);
      ++stats.gpuDraws;
      return;
    }
    const bool facing = item.kind == SceneItem::Kind::Skeleton;
    Vector3 origin;
    if (!WorldItemInView(v, index, origin)) return;
    if (!facing) {
      // Sprites: their quads in world space, into the batch by their pictures.
      for (const SceneWorldTriangle& t : worldTriangles[index]) {
        const unsigned texture = t.picture ? g.TextureOf(GpuPicture(*t.picture)) : 0;
        const bool tile = t.tile && !t.picture;
        GlVertex* out = BatchVertices(texture ? t.picture : nullptr, texture, tile, 3);
        for (int k = 0; k < 3; ++k) {
          out[k].x = t.p[k].x;
          out[k].y = t.p[k].y;
          out[k].z = t.p[k].z;
          out[k].u = texture == 0 && !tile ? GlDraw::kNoTexture : t.uv[k].x;
          out[k].v = t.uv[k].y;
          out[k].r = t.color.r;
          out[k].g = t.color.g;
          out[k].b = t.color.b;
          out[k].a = t.color.a;
        }
      }
      return;
    }
    // A figure: in the plane facing the camera at its object's place, its vertices on their bones,
    // placed in the world here so that the figures in a row that share a picture are one draw.
    const Transform* t = item.renderer->transform();
    const sk::Skeleton* skel = item.holder->skeleton();
    const Vector3 scale = t->lossyScale();
    const Vector3 position = t->position();
    const float sx = skel->scaleX * scale.x;
    const float sy = skel->scaleY * scale.y;
    const Vector3 right = cameraTurn * Vector3{sx, 0, 0};
    const Vector3 up = cameraTurn * Vector3{0, sy, 0};
    const GpuFigure& figure = gpuFigures[index];
    for (const GpuFigure::Part& part : figure.parts) {
      const unsigned texture = part.picture ? g.TextureOf(GpuPicture(*part.picture)) : 0;
      GlVertex* out = BatchVertices(texture ? part.picture : nullptr, texture, part.tile, part.vertices.size());
      for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        GlVertex vertex = part.vertices[i];
        const Vector2 p = OnFigureBone(figure, vertex);
        const Vector3 w = position + right * p.x + up * p.y;
        vertex.x = w.x;
        vertex.y = w.y;
        vertex.z = w.z;
        if (texture == 0 && !part.tile) vertex.u = GlDraw::kNoTexture;
        out[i] = vertex;
      }
    }
  }

  // The blended sprites and figures of a camera in their order, drawn as few draws as their
  // pictures allow: a run of them sharing a picture is one draw of world-space vertices.
  struct GpuBatch {
    std::vector<GlVertex> vertices;
    unsigned texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool tile = false;
  };
  GpuBatch batch;
  // The camera the batch is drawn with, and its viewport's size in pixels.
  GlMatrix batchViewProjection;
  float batchViewportWidth = 0;
  float batchViewportHeight = 0;

  // Room for `count` more vertices of the picture (on the GPU as `texture`; or of the tile) at the
  // batch's end; the batch drawn first when it holds another picture. Shapes without a picture or
  // a tile (their vertices marked GlDraw::kNoTexture) join the batch whatever picture it holds,
  // and a batch of such shapes alone takes the picture that comes next.
  GlVertex* BatchVertices(const ScenePicture* picture, unsigned texture, bool tile, std::size_t count) {
    const bool joins =
        batch.tile == tile && (batch.texture == texture || (!tile && (texture == 0 || batch.texture == 0)));
    if (!batch.vertices.empty() && !joins) FlushBatch();
    if (batch.vertices.empty() || texture != 0) {
      batch.texture = texture;
      batch.textureWidth = picture ? picture->width : 0;
      batch.textureHeight = picture ? picture->height : 0;
    }
    batch.tile = tile;
    const std::size_t at = batch.vertices.size();
    batch.vertices.resize(at + count);
    return batch.vertices.data() + at;
  }

  void FlushBatch() {
    if (batch.vertices.empty()) return;
    GlDrawState state;
    state.blend = true;
    state.texture = batch.texture;
    state.tile = batch.tile && batch.texture == 0;
    // A picture shown at no less than half its size is filtered from its full size alone, without
    // the driver choosing and blending two mipmap levels at each pixel.
    state.fullSize = batch.texture != 0 && batch.textureWidth > 0 && batch.textureHeight > 0 &&
                     NearFullSize(batch.vertices, batchViewProjection, batchViewportWidth, batchViewportHeight,
                                  static_cast<float>(batch.textureWidth), static_cast<float>(batch.textureHeight));
    gpu->Draw(batch.vertices.data(), batch.vertices.size(), state);
    stats.trianglesDrawn += static_cast<int>(batch.vertices.size() / 3);
    ++stats.gpuDraws;
    batch.vertices.clear();
  }

  // Clears as the camera asks and draws what it sees into the GPU's current target of
  // width x height.
  void DrawCameraGpu(const Camera& camera, int width, int height, bool clearColour) {
    const SceneView v = ViewOf(camera, width, height);
    if (v.x0 >= v.x1 || v.y0 >= v.y1) return;
    ++stats.cameras;
    GlDraw& g = *gpu;
    g.SetViewport(v.x0, height - v.y1, v.x1 - v.x0, v.y1 - v.y0);
    const CameraClearFlags flags = camera.clearFlags();
    if (clearColour && (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor)) {
      g.ClearColor(camera.backgroundColor());
    }
    const std::int32_t mask = camera.cullingMask();
    const auto seen = [mask](const SceneItem& item) {
      return item.layer >= 0 && item.layer <= 31 && (mask & (std::int32_t{1} << item.layer)) != 0;
    };
    if (std::none_of(items.begin(), items.end(), seen)) return;
    if (flags != CameraClearFlags::Nothing) g.ClearDepth();
    batchViewProjection = ViewProjection(camera, v);
    batchViewportWidth = static_cast<float>(v.x1 - v.x0);
    batchViewportHeight = static_cast<float>(v.y1 - v.y0);
    g.SetCamera(batchViewProjection, Vector3{-0.35f, 1.0f, -0.55f}.normalized());
    const Quaternion cameraTurn = camera.transform()->rotation();
    std::vector<std::size_t> blended;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!seen(items[i])) continue;
      if (items[i].transparent) {
        blended.push_back(i);
        continue;
      }
      DrawItemGpu(v, cameraTurn, i, false);
    }
    SortFarToNear(v, blended);
    for (const std::size_t i : blended) {
      if (items[i].kind == SceneItem::Kind::Mesh) FlushBatch();
      DrawItemGpu(v, cameraTurn, i, true);
    }
    FlushBatch();
  }

  // Whether clearing the camera's view paints every pixel of its target of width x height in an
  // opaque colour (as DrawCameraGpu clears it).
  static bool ClearsWholeTarget(const Camera& camera, int width, int height) {
    const CameraClearFlags flags = camera.clearFlags();
    if (flags != CameraClearFlags::Skybox && flags != CameraClearFlags::SolidColor) return false;
    if (camera.backgroundColor().a < 0.998f) return false;
    const SceneView v = ViewOf(camera, width, height);
    return v.x0 == 0 && v.y0 == 0 && v.x1 == width && v.y1 == height;
  }

  // The camera into its target on the GPU, then the target's pixels back into the texture.
  bool DrawIntoTargetGpu(const Camera& camera, bool clear, bool collect) {
    const std::shared_ptr<RenderTexture>& target = camera.targetTexture();
    if (!target || target->released()) return false;
    target->Create();
    const int w = target->width();
    const int h = target->height();
    if (collect) {
      // A camera's render of its own is a frame of its own.
      gpu->EndFrame();
      BeginFrame();
    }
    gpu->BeginTarget(target.get(), w, h);
    // What the target held shows only where the camera's clear does not paint over all of it.
    if (!clear || !ClearsWholeTarget(camera, w, h)) gpu->LoadTarget(target->pixels().data());
    DrawCameraGpu(camera, w, h, clear);
    gpu->ReadColors(targetColors);
    target->SetPixels32(targetColors);
    return true;
  }
  std::vector<Color32> targetColors;
};

namespace {
SceneRenderer*& InstalledSceneRenderer() {
  static SceneRenderer* renderer = nullptr;
  return renderer;
}
}  // namespace

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer() {
  if (InstalledSceneRenderer() == this) InstallForCameras(nullptr);
}

void SceneRenderer::InstallForCameras(SceneRenderer* renderer) {
  InstalledSceneRenderer() = renderer;
  if (!renderer) {
    Camera::SetPictureDrawer(nullptr);
    return;
  }
  Camera::SetPictureDrawer([renderer](const Camera& camera) { renderer->DrawToTarget(camera); });
}

const SceneStats& SceneRenderer::stats() const { return impl_->stats; }

void SceneRenderer::SetPictureSource(std::function<const Picture*(const std::string& name)> source) {
  impl_->source = std::move(source);
  impl_->named.clear();
}

// The screen's cameras to draw, lowest depth first: what lies under the last camera that clears
// the whole screen to an opaque colour never shows (a game's own scene over the room it was started
// in), and those left out are kept in `hidden`.
std::vector<Camera*> SceneRenderer::ScreenCameras() {
  Impl& d = *impl_;
  std::vector<Camera*> bases;
  for (Camera* c : Camera::allCameras()) {
    if (!c->targetTexture() && c->renderType() == CameraRenderType::Base) bases.push_back(c);
  }
  std::stable_sort(bases.begin(), bases.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  for (std::size_t i = bases.size(); i-- > 1;) {
    const Camera& c = *bases[i];
    const Rect r = c.rect();
    const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
    const bool clears = c.clearFlags() == CameraClearFlags::Skybox || c.clearFlags() == CameraClearFlags::SolidColor;
    if (whole && clears && c.backgroundColor().a >= 0.998f) {
      for (std::size_t k = 0; k < i; ++k) {
        d.hidden.push_back(bases[k]);
        for (const Camera* overlay : bases[k]->cameraStack().cameras()) d.hidden.push_back(overlay);
      }
      bases.erase(bases.begin(), bases.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return bases;
}

void SceneRenderer::DrawScreen(std::uint8_t* pixels, int stride, int width, int height) {
  Impl& d = *impl_;
  if (!d.gpu) {
    d.stats = {};
    d.hidden.clear();
    d.LogOnce("The scene draws nothing: it has no GPU to draw on");
    return;
  }
  if (!pixels || width < 1 || height < 1) return;
  DrawScreenOnGpu(width, height);
  d.gpu->ReadArgb(pixels, stride);
}

bool SceneRenderer::UseGpu(GlContext* context) {
  Impl& d = *impl_;
  d.gpu.reset();
  if (!context) return false;
  auto gpu = std::make_unique<GlDraw>(*context);
  if (!gpu->ok()) {
    Debug::LogWarning("The scene draws nothing: the GPU renderer cannot start");
    return false;
  }
  d.gpu = std::move(gpu);
  return true;
}

GlDraw* SceneRenderer::gpu() const { return impl_->gpu.get(); }

void SceneRenderer::DrawScreenOnGpu(int width, int height) {
  Impl& d = *impl_;
  if (!d.gpu || width < 1 || height < 1) return;
  d.gpu->EndFrame();
  d.BeginFrame();
  d.hidden.clear();
  GlDraw& g = *d.gpu;
  g.BeginTarget(nullptr, width, height);
  g.SetViewport(0, 0, width, height);
  g.ClearColor(Color(0, 0, 0, 1));
  g.ClearDepth();
  for (Camera* camera : ScreenCameras()) {
    d.DrawCameraGpu(*camera, width, height, true);
    for (Camera* overlay : camera->cameraStack().cameras()) {
      if (!overlay->isActiveAndEnabled() || overlay->renderType() != CameraRenderType::Overlay) continue;
      d.DrawCameraGpu(*overlay, width, height, false);
    }
  }
  g.SetViewport(0, 0, width, height);
}

bool SceneRenderer::Hides(const Camera* camera) const {
  return camera != nullptr && std::find(impl_->hidden.begin(), impl_->hidden.end(), camera) != impl_->hidden.end();
}

bool SceneRenderer::DrawToTarget(const Camera& camera) {
  if (!impl_->gpu) {
    impl_->LogOnce("The scene draws nothing: it has no GPU to draw on");
    return false;
  }
  return impl_->DrawIntoTargetGpu(camera, false, true);
}

void SceneRenderer::DrawTargets() {
  bool collected = false;
  for (Camera* camera : Camera::allCameras()) {
    const std::shared_ptr<RenderTexture>& target = camera->targetTexture();
    if (!target || target->released()) continue;
    if (!impl_->gpu) return;
    impl_->DrawIntoTargetGpu(*camera, true, !collected);
    collected = true;
  }
}

}  // namespace lv::engine::render
