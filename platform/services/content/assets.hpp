#pragma once
// The assets a bundle holds, as the content service hands them out: texts, data documents with a
// "Datas" array, sprites, sprite atlases, prefabs (templates built by a factory of the engine's
// PrefabRegistry), sound clips and audio mixers. Loaded assets are immutable and shared (a mixer's
// exposed parameters excepted: the game sets them); a Bundle is the parsed file.
#include <boost/json.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "services/content/content_types.hpp"

namespace lv::engine {
class AnimatorController;
class AudioClip;
class AudioMixer;
class GameObject;
class Material;
class Mesh;
class Sprite;
class Texture2D;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class SkeletonData;
}

namespace lv::services::content {

class Asset {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  static constexpr AssetType kType = AssetType::Any;
  // The object's name: the file name of the address without folders and extension
  // ("Assets/QvResources/Data/Greeting.json" is "Greeting"), or the name the bundle gives.
  const std::string& name() const { return name_; }
  const std::string& address() const { return address_; }
  AssetType type() const { return type_; }

 protected:
  Asset(AssetType type, std::string address, std::string name)
      : type_(type), address_(std::move(address)), name_(std::move(name)) {}

 private:
  AssetType type_;
  std::string address_;
  std::string name_;
};

class TextAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::TextAsset;
  TextAsset(std::string address, std::string name, std::string text)
      : Asset(kType, std::move(address), std::move(name)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A data document: a JSON object whose "Datas" member is the array of its records.
class DataAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::DataAsset;
  DataAsset(std::string address, std::string name, boost::json::object value);
  const boost::json::object& value() const { return value_; }
  // The "Datas" array (empty when the document has none).
  const boost::json::array& Datas() const;
  // The document as JSON text.
  std::string text() const;

 private:
  boost::json::object value_;
  boost::json::array empty_;
};

class Sprite final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Sprite;
  Sprite(std::string address, std::string name, lv::engine::Rect rect, float pixelsPerUnit, std::string atlas,
         std::size_t pixelBytes, std::vector<lv::engine::Color32> rgba = {});
  // The sprite's rectangle in its texture (its atlas's texture for an atlas sprite).
  const lv::engine::Rect& rect() const { return rect_; }
  lv::engine::Vector2 size() const { return {rect_.width, rect_.height}; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The atlas it belongs to, "" for a loose image.
  const std::string& atlas() const { return atlas_; }
  std::size_t pixelBytes() const { return pixelBytes_; }
  // The picture's pixels, rows bottom up, when the record holds exactly width x height RGBA pixels
  // (a loose picture); empty otherwise.
  const std::vector<lv::engine::Color32>& rgba() const { return rgba_; }
  // A runtime sprite over a new texture of those pixels (pivot at the centre); null without them.
  std::shared_ptr<lv::engine::Sprite> CreateEngineSprite() const;

 private:
  std::vector<lv::engine::Color32> rgba_;
  lv::engine::Rect rect_;
  float pixelsPerUnit_;
  std::string atlas_;
  std::size_t pixelBytes_;
};

class SpriteAtlas final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::SpriteAtlas;
  SpriteAtlas(std::string address, std::string name, std::vector<std::shared_ptr<const Sprite>> sprites);
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // The sprite of that name, or null.
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  const std::vector<std::shared_ptr<const Sprite>>& GetSprites() const { return sprites_; }

 private:
  std::vector<std::shared_ptr<const Sprite>> sprites_;
};

// A template: instantiating it runs the PrefabRegistry factory registered under prefabAddress.
class PrefabAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Prefab;
  PrefabAsset(std::string address, std::string name, std::string prefabAddress);
  ~PrefabAsset() override;
  const std::string& prefabAddress() const { return prefabAddress_; }
  // The template object: built once by the factory under an inactive holder (so it never wakes),
  // kept until the asset is unloaded. Null when the factory is unknown or fails. Main thread.
  lv::engine::GameObject* Template() const;

 private:
  std::string prefabAddress_;
  mutable lv::engine::Ref<lv::engine::GameObject> template_;
  mutable bool built_ = false;
};

// A sound clip: the engine's clip record (the headless engine keeps its length and format only).
class AudioClipAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AudioClip;
  AudioClipAsset(std::string address, std::string name, std::shared_ptr<lv::engine::AudioClip> clip);
  // The same clip for every holder of this asset, so a clip compares equal to itself.
  const std::shared_ptr<lv::engine::AudioClip>& clip() const { return clip_; }

 private:
  std::shared_ptr<lv::engine::AudioClip> clip_;
};

// An audio mixer with its groups and its exposed parameters.
class AudioMixerAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AudioMixer;
  AudioMixerAsset(std::string address, std::string name, std::shared_ptr<lv::engine::AudioMixer> mixer);
  const std::shared_ptr<lv::engine::AudioMixer>& mixer() const { return mixer_; }

 private:
  std::shared_ptr<lv::engine::AudioMixer> mixer_;
};

// The description of a skeleton of the skeletal animation runtime (engine/skeleton), read when the
// asset is loaded.
class SkeletonDataAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::SkeletonData;
  SkeletonDataAsset(std::string address, std::string name, std::shared_ptr<const lv::engine::skeleton::SkeletonData> data);
  const std::shared_ptr<const lv::engine::skeleton::SkeletonData>& data() const { return data_; }

 private:
  std::shared_ptr<const lv::engine::skeleton::SkeletonData> data_;
};

// A triangle mesh (".mesh").
class MeshAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Mesh;
  MeshAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Mesh> mesh);
  // The one mesh every holder of this asset shares (not to be changed).
  const std::shared_ptr<lv::engine::Mesh>& mesh() const { return mesh_; }

 private:
  std::shared_ptr<lv::engine::Mesh> mesh_;
};

// A 3D model (".fbx"): its mesh and an object template drawing it with a number of material slots.
class ModelAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Model;
  ModelAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Mesh> mesh, int materialSlots,
             std::optional<lv::engine::Color> color = std::nullopt);
  ~ModelAsset() override;
  const std::shared_ptr<lv::engine::Mesh>& mesh() const { return mesh_; }
  int materialSlots() const { return materialSlots_; }
  // The record's "color" ("#RRGGBB" or "#RRGGBBAA"), when it has one.
  const std::optional<lv::engine::Color>& color() const { return color_; }
  // The template object, named like the asset: a MeshFilter with the mesh and a MeshRenderer with
  // one material per slot (named "<asset> <slot>", its "_Color" the record's colour when it has
  // one). Built once under an inactive holder and kept until the asset is unloaded; null without a
  // scene manager. Main thread.
  lv::engine::GameObject* Template() const;

 private:
  std::shared_ptr<lv::engine::Mesh> mesh_;
  int materialSlots_;
  std::optional<lv::engine::Color> color_;
  mutable lv::engine::Ref<lv::engine::GameObject> template_;
};

// A picture (".png") as a texture of its size.
class TextureAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Texture;
  TextureAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Texture2D> texture);
  const std::shared_ptr<lv::engine::Texture2D>& texture() const { return texture_; }

 private:
  std::shared_ptr<lv::engine::Texture2D> texture_;
};

// A material: its shader and properties. Users copy it before they change it.
class MaterialAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Material;
  MaterialAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Material> material);
  const std::shared_ptr<lv::engine::Material>& material() const { return material_; }

 private:
  std::shared_ptr<lv::engine::Material> material_;
};

// An animation controller (".controller") with its states.
class AnimatorControllerAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AnimatorController;
  AnimatorControllerAsset(std::string address, std::string name,
                          std::shared_ptr<lv::engine::AnimatorController> controller);
  const std::shared_ptr<lv::engine::AnimatorController>& controller() const { return controller_; }

 private:
  std::shared_ptr<lv::engine::AnimatorController> controller_;
};

// One bundle file: a JSON object {"bundle": name, "assets": [records]}. Each record has "address"
// and "type" and, by type: TextAsset "text" (or "json", any value kept as its text); DataAsset
// "value" (an object with "Datas"); Sprite "name", "x", "y", "width", "height", "pixelsPerUnit",
// "pixels" (base64); SpriteAtlas "sprites" (sprite records); Prefab "prefab" (the factory's
// address, default the address); Scene "scene" (the registered scene's name, default the address
// without its ".scene" extension); AudioClip "length" (seconds), "channels" (2), "frequency"
// (44100); AudioMixer "parameters" (exposed name -> default value in dB) and "groups" (paths such
// as "Master/BGM"); SkeletonData "skeleton" (the skeleton document, see
// engine/skeleton/skeleton_data.hpp); Mesh "vertices" (x, y, z numbers in turn), "triangles"
// (vertex indices, three a triangle), "uv" (u, v in turn, optional); Model the same and
// "materialSlots" (1); Texture "width", "height" (4 x 4); Material "shader" (the default
// "Universal Render Pipeline/Lit"), "floats" and "ints" (property -> number); AnimatorController
// "states" (state names, the first the default).
class Bundle {
 public:
  // Throws ContentException for text that is not such a bundle.
  static std::shared_ptr<const Bundle> Parse(std::string name, std::string_view text);

  const std::string& name() const { return name_; }
  bool Contains(std::string_view address, AssetType type) const;
  // A new asset object for the location (a sprite of an atlas for a location with a subObject);
  // throws ContentException when the bundle lacks it or holds another kind.
  std::shared_ptr<const Asset> CreateAsset(const ResourceLocation& location) const;
  // The scene name for a Scene address (throws when absent).
  std::string SceneName(std::string_view address) const;

 private:
  struct Record {
    AssetType type = AssetType::Any;
    boost::json::object json;
  };
  const Record& Find(std::string_view address, AssetType type) const;

  std::string name_;
  std::multimap<std::string, Record, std::less<>> records_;
};

// "Assets/QvResources/Data/Greeting.json" -> "Greeting"; "UI" -> "UI".
std::string AssetNameOf(std::string_view address);

}  // namespace lv::services::content
