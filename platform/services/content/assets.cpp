/*
 * Turns the JSON text of a content bundle into typed assets. Bundle::Parse files the records by
 * address and checks only their address and type; CreateAsset later finds one record and builds
 * its asset, so another bad field comes to light only when that asset is asked for. The small
 * readers throw FieldError, which Parse, CreateAsset and SceneName turn into a ContentException
 * naming the bundle and the record. Prefab and model assets go a step further on demand: Template
 * builds an engine object under a shared inactive holder, and the asset destroys that object in
 * its destructor.
 */
#include "services/content/assets.hpp"

#include <boost/json/monotonic_resource.hpp>

#include <algorithm>

#include "base/base64.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "services/content/content_errors.hpp"

namespace lv::services::content {

namespace {

// SceneName strips this from an address to get the default scene name.
constexpr std::string_view kSceneExtension = ".scene";

// A malformed field of a record; reported as an invalid bundle.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it can end a catch block or a whole function that returns a value: CreateAsset
// and SceneName rely on that and have no return after it.
[[noreturn]] void BadBundle(std::string_view bundle, const std::string& reason) {
  throw ContentException("Invalid bundle " + std::string(bundle) + ": " + reason);
}

// A member that is present but null counts as absent, so every reader built on this gives its
// fallback for both. The pointer leads into the object and is good only while that object lives
// unchanged.
const boost::json::value* Member(const boost::json::object& o, std::string_view key) {
  auto it = o.find(key);
  return it == o.end() || it->value().is_null() ? nullptr : &it->value();
}

// The fallback stands in for an absent or null member only. A member holding "" gives "", and one
// of another type is an error rather than a fallback.
std::string StringMember(const boost::json::object& o, std::string_view key, std::string fallback = "") {
  const boost::json::value* v = Member(o, key);
  if (v == nullptr) return fallback;
  if (!v->is_string()) throw FieldError(std::string(key) + ": expected string");
  return std::string(v->as_string());
}

// The JSON parser keeps a number as signed, unsigned or double depending on how it is written (4,
// a value above the signed range, 4.5), so all three kinds must be accepted. The result is a
// float: whole numbers are exact up to 16777216 and may be rounded beyond that.
float NumberMember(const boost::json::object& o, std::string_view key, float fallback) {
  const boost::json::value* v = Member(o, key);
  if (v == nullptr) return fallback;
  if (v->is_int64()) return static_cast<float>(v->as_int64());
  if (v->is_uint64()) return static_cast<float>(v->as_uint64());
  if (v->is_double()) return static_cast<float>(v->as_double());
  throw FieldError(std::string(key) + ": expected number");
}

// Serves both a sprite with a record of its own (atlas is empty) and one listed in an atlas record
// (atlas is the atlas's name). Only the first kind can end up with pixel colours.
std::shared_ptr<const Sprite> MakeSprite(const boost::json::object& o, std::string address, std::string atlas) {
  std::string name = StringMember(o, "name", AssetNameOf(address));
  const lv::engine::Rect rect(NumberMember(o, "x", 0), NumberMember(o, "y", 0), NumberMember(o, "width", 0),
                              NumberMember(o, "height", 0));
  if (rect.width < 0 || rect.height < 0) throw FieldError("sprite " + name + " has a negative size");
  const std::string pixels = StringMember(o, "pixels");
  const auto decoded = pixels.empty() ? lv::Bytes() : lv::Base64Decode(pixels);
  std::vector<lv::engine::Color32> rgba;
  // The size is checked as not negative before this, since converting a negative float to an
  // unsigned type is undefined.
  const auto w = static_cast<std::size_t>(rect.width);
  const auto h = static_cast<std::size_t>(rect.height);
  // The colours are unpacked only for a whole-numbered size whose data fits it exactly: 2 x 2
  // needs 2 * 2 * 4 = 16 bytes. Comparing the converted size with the float catches fractions, as
  // 2.5 becomes 2. Anything else is no error here: the sprite is made with no colours.
  if (atlas.empty() && w > 0 && h > 0 && static_cast<float>(w) == rect.width && static_cast<float>(h) == rect.height &&
      decoded.size() == w * h * 4) {
    rgba.reserve(w * h);
    for (std::size_t i = 0; i < decoded.size(); i += 4) {
      rgba.emplace_back(static_cast<std::uint8_t>(decoded[i]), static_cast<std::uint8_t>(decoded[i + 1]),
                        static_cast<std::uint8_t>(decoded[i + 2]), static_cast<std::uint8_t>(decoded[i + 3]));
    }
  }
  // The decoded byte count is passed on even when no colours were unpacked, so the sprite still
  // reports how much data its record held.
  return std::make_shared<const Sprite>(std::move(address), std::move(name), rect,
                                        NumberMember(o, "pixelsPerUnit", 100), std::move(atlas), decoded.size(),
                                        std::move(rgba));
}

// An "#RRGGBB" or "#RRGGBBAA" colour member; nullopt when the record has none.
std::optional<lv::engine::Color> ColorMember(const boost::json::object& o, std::string_view key) {
  const std::string text = StringMember(o, key);
  if (text.empty()) return std::nullopt;
  // 7 is '#' with three pairs of digits, 9 adds the alpha pair. Since every character after '#' is
  // checked to be a hex digit, the stoi below can't throw.
  const bool plain = text.size() == 7 || text.size() == 9;
  if (!plain || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    throw FieldError(std::string(key) + ": expected #RRGGBB or #RRGGBBAA");
  }
  // Reads the two digits at i and scales 0..255 to 0..1. "#FF8000" gives 255/255 = 1, 128/255 =
  // about 0.5 and 0, with alpha 1 as there is no fourth pair.
  const auto channel = [&text](std::size_t i) { return std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f; };
  return lv::engine::Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
}

// The inactive holder of templates in the current scene manager's don't-destroy-on-load scene.
lv::engine::Transform* TemplateHolder() {
  // Both statics outlive a single scene manager, so the holder is remembered together with the
  // manager it was made under.
  static lv::engine::Ref<lv::engine::GameObject> holder;
  static lv::engine::SceneManager* owner = nullptr;
  lv::engine::SceneManager* current = lv::engine::SceneManager::Current();
  if (current == nullptr) return nullptr;
  // A holder made under another scene manager is not reused: a new one is made when the current
  // manager differs from the remembered one, and also when there is no holder yet.
  if (holder == nullptr || owner != current) {
    lv::engine::GameObject* go = lv::engine::GameObject::Create("(content templates)");
    // Everything placed under the holder is inactive in the hierarchy through it, so templates
    // need not be switched off one by one.
    go->SetActive(false);
    lv::engine::Object::DontDestroyOnLoad(go);
    holder = go;
    owner = current;
  }
  return holder->transform();
}

// Absent or null gives an empty list, the same as an empty array; one element that is not a number
// refuses the whole list.
std::vector<float> NumberList(const boost::json::object& o, std::string_view key) {
  std::vector<float> out;
  const boost::json::value* v = Member(o, key);
  if (v == nullptr) return out;
  if (!v->is_array()) throw FieldError(std::string(key) + ": expected an array");
  for (const boost::json::value& n : v->as_array()) {
    if (n.is_int64()) {
      out.push_back(static_cast<float>(n.as_int64()));
    } else if (n.is_uint64()) {
      out.push_back(static_cast<float>(n.as_uint64()));
    } else if (n.is_double()) {
      out.push_back(static_cast<float>(n.as_double()));
    } else {
      throw FieldError(std::string(key) + ": expected numbers");
    }
  }
  return out;
}

// The mesh of a Mesh or Model record; indices outside the vertices are refused.
std::shared_ptr<lv::engine::Mesh> MakeMesh(const boost::json::object& o, std::string name) {
  const std::vector<float> xyz = NumberList(o, "vertices");
  const std::vector<float> indices = NumberList(o, "triangles");
  const std::vector<float> uvs = NumberList(o, "uv");
  // The loops below read three values at a time, so a remainder would take them past the end of
  // the list.
  if (xyz.size() % 3 != 0) throw FieldError("vertices: not a whole number of points");
  if (indices.size() % 3 != 0) throw FieldError("triangles: not a whole number of triangles");
  std::vector<lv::engine::Vector3> vertices;
  for (std::size_t i = 0; i < xyz.size(); i += 3) vertices.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
  std::vector<int> triangles;
  for (float f : indices) {
    // The list was read as floats, so the index is converted back and compared: 1.5 becomes 1,
    // which differs from 1.5, and is refused. With 4 vertices the valid indices are 0 to 3.
    const int index = static_cast<int>(f);
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size() || static_cast<float>(index) != f) {
      throw FieldError("triangles: an index outside the vertices");
    }
    triangles.push_back(index);
  }
  std::vector<lv::engine::Vector2> uv;
  // Texture coordinates are optional, but when given they must cover every vertex: 4 vertices need
  // exactly 8 numbers.
  if (!uvs.empty()) {
    if (uvs.size() != vertices.size() * 2) throw FieldError("uv: not one coordinate per vertex");
    for (std::size_t i = 0; i < uvs.size(); i += 2) uv.push_back({uvs[i], uvs[i + 1]});
  }
  return std::make_shared<lv::engine::Mesh>(std::move(name), std::move(vertices), std::move(triangles),
                                            std::move(uv));
}

// Used for the materials made for a model's slots and for a Material record that names no shader.
constexpr std::string_view kDefaultShaderName = "Universal Render Pipeline/Lit";

}  // namespace

// Takes the part after the last '/' and drops its last extension: "ui/icons/coin.png" gives "coin"
// and "a.b.txt" gives "a.b". It is the default name of an asset whose record has no "name".
std::string AssetNameOf(std::string_view address) {
  std::string_view name = address;
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot in first place is kept as part of the name, so ".cfg" stays ".cfg" and does not become
  // empty.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

DataAsset::DataAsset(std::string address, std::string name, boost::json::object value)
    : Asset(kType, std::move(address), std::move(name)), value_(std::move(value)) {}

// When "Datas" is missing or is not an array, the asset's own empty array is returned, so the
// caller can always iterate. Either way the reference belongs to this asset and must not outlive
// it.
const boost::json::array& DataAsset::Datas() const {
  auto it = value_.find("Datas");
  if (it == value_.end() || !it->value().is_array()) return empty_;
  return it->value().as_array();
}

std::string DataAsset::text() const { return boost::json::serialize(value_); }

SkeletonDataAsset::SkeletonDataAsset(std::string address, std::string name,
                                     std::shared_ptr<const lv::engine::skeleton::SkeletonData> data)
    : Asset(kType, std::move(address), std::move(name)), data_(std::move(data)) {}

Sprite::Sprite(std::string address, std::string name, lv::engine::Rect rect, float pixelsPerUnit, std::string atlas,
               std::size_t pixelBytes, std::vector<lv::engine::Color32> rgba)
    : Asset(kType, std::move(address), std::move(name)),
      rgba_(std::move(rgba)),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit),
      atlas_(std::move(atlas)),
      pixelBytes_(pixelBytes) {}

// Each call makes a new texture and sprite. The result is null when the sprite has no unpacked
// colours, as for one that belongs to an atlas, so callers must check it.
std::shared_ptr<lv::engine::Sprite> Sprite::CreateEngineSprite() const {
  if (rgba_.empty()) return nullptr;
  const int w = static_cast<int>(rect_.width);
  const int h = static_cast<int>(rect_.height);
  // The casts lose nothing: MakeSprite fills the colours only when both sides are whole numbers,
  // and the colour count is then exactly w * h.
  auto texture = std::make_shared<lv::engine::Texture2D>(w, h, lv::engine::TextureFormat::RGBA32, false);
  texture->name = name();
  texture->SetPixels32(rgba_);
  texture->Apply(false);
  // The rectangle starts at 0,0 and not at the record's x and y, because this texture holds just
  // this sprite's pixels. The pivot is the centre, and a scale of zero or less is replaced by 100.
  auto sprite = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, rect_.width, rect_.height), {0.5f, 0.5f},
                                           pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 100);
  sprite->name = name();
  return sprite;
}

SpriteAtlas::SpriteAtlas(std::string address, std::string name, std::vector<std::shared_ptr<const Sprite>> sprites)
    : Asset(kType, std::move(address), std::move(name)), sprites_(std::move(sprites)) {}

// A linear search in record order: the first sprite of that name is returned, and null when there
// is none.
std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& s : sprites_) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

AudioClipAsset::AudioClipAsset(std::string address, std::string name, std::shared_ptr<lv::engine::AudioClip> clip)
    : Asset(kType, std::move(address), std::move(name)), clip_(std::move(clip)) {}

AudioMixerAsset::AudioMixerAsset(std::string address, std::string name,
                                 std::shared_ptr<lv::engine::AudioMixer> mixer)
    : Asset(kType, std::move(address), std::move(name)), mixer_(std::move(mixer)) {}

PrefabAsset::PrefabAsset(std::string address, std::string name, std::string prefabAddress)
    : Asset(kType, std::move(address), std::move(name)), prefabAddress_(std::move(prefabAddress)) {}

// The template sits in the don't-destroy-on-load scene, where a scene change doesn't remove it, so
// the asset that built it has to destroy it.
PrefabAsset::~PrefabAsset() {
  if (template_ != nullptr) lv::engine::Object::Destroy(template_.Get());
}

// Builds the template on the first call and hands out the same object afterwards; callers get a
// borrowed pointer, which the asset's destructor invalidates.
lv::engine::GameObject* PrefabAsset::Template() const {
  if (!built_) {
    // Set before the attempt, so there is only one: a null result, whether from having no scene
    // manager or from the registry, is remembered as well.
    built_ = true;
    lv::engine::Transform* holder = TemplateHolder();
    if (holder != nullptr) template_ = lv::engine::PrefabRegistry::Instantiate(prefabAddress_, holder);
  }
  return template_.Get();
}

MeshAsset::MeshAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Mesh> mesh)
    : Asset(kType, std::move(address), std::move(name)), mesh_(std::move(mesh)) {}

ModelAsset::ModelAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Mesh> mesh,
                       int materialSlots, std::optional<lv::engine::Color> color)
    : Asset(kType, std::move(address), std::move(name)),
      mesh_(std::move(mesh)),
      materialSlots_(materialSlots),
      color_(color) {}

ModelAsset::~ModelAsset() {
  if (template_ != nullptr) lv::engine::Object::Destroy(template_.Get());
}

// Builds the object from the mesh on first need. Unlike PrefabAsset::Template it keeps no record
// of a failed attempt: without a scene manager it returns null, and a later call tries again.
lv::engine::GameObject* ModelAsset::Template() const {
  if (template_ != nullptr) return template_.Get();
  lv::engine::Transform* holder = TemplateHolder();
  if (holder == nullptr) return nullptr;
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name(), holder);
  go->AddComponent<lv::engine::MeshFilter>()->sharedMesh = mesh_;
  auto* renderer = go->AddComponent<lv::engine::MeshRenderer>();
  std::vector<std::shared_ptr<lv::engine::Material>> materials;
  // Each slot gets a material of its own, named after the model and the slot: a model "crate" with
  // 2 slots has "crate 0" and "crate 1". With 0 slots the renderer is given an empty list.
  for (int i = 0; i < materialSlots_; ++i) {
    auto material = std::make_shared<lv::engine::Material>(std::string(kDefaultShaderName));
    material->name = name() + " " + std::to_string(i);
    // Without a colour in the record the material keeps whatever colour it was created with.
    if (color_) material->SetColor(lv::engine::Material::kColor, *color_);
    materials.push_back(std::move(material));
  }
  renderer->SetSharedMaterials(std::move(materials));
  template_ = go;
  return go;
}

TextureAsset::TextureAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Texture2D> texture)
    : Asset(kType, std::move(address), std::move(name)), texture_(std::move(texture)) {}

MaterialAsset::MaterialAsset(std::string address, std::string name, std::shared_ptr<lv::engine::Material> material)
    : Asset(kType, std::move(address), std::move(name)), material_(std::move(material)) {}

AnimatorControllerAsset::AnimatorControllerAsset(std::string address, std::string name,
                                                 std::shared_ptr<lv::engine::AnimatorController> controller)
    : Asset(kType, std::move(address), std::move(name)), controller_(std::move(controller)) {}

// Splits the document into records and checks just each one's address and type. One bad record
// refuses the whole bundle, so no partly filled bundle is returned.
std::shared_ptr<const Bundle> Bundle::Parse(std::string name, std::string_view text) {
  // The records keep their objects for the bundle's life and are only read: the document is made
  // in a memory resource of its own, its blocks freed with the last record, where each string,
  // object and array was an allocation and a free of its own. The value starts in that resource,
  // since a value moved into one of another resource is copied.
  const boost::json::storage_ptr storage = boost::json::make_shared_resource<boost::json::monotonic_resource>(text.size());
  boost::json::value doc(storage);
  try {
    // Parsing into the same storage as doc lets this assignment move the tree instead of copying
    // it.
    doc = lv::json::ParseValue(text, storage);
  } catch (const std::exception& e) {
    BadBundle(name, e.what());
  }
  if (!doc.is_object()) BadBundle(name, "expected an object");
  boost::json::object& root = doc.as_object();
  const auto assets = root.find("assets");
  if (assets == root.end() || !assets->value().is_array()) BadBundle(name, "no \"assets\" array");

  auto bundle = std::make_shared<Bundle>();
  bundle->name_ = name;
  // Each record takes its object out of the document.
  for (boost::json::value& item : assets->value().as_array()) {
    if (!item.is_object()) BadBundle(name, "an asset record is not an object");
    boost::json::object& o = item.as_object();
    AssetType type = AssetType::Any;
    std::string address;
    try {
      // The address is read first so that an error in the type can be reported with the address of
      // its record.
      address = StringMember(o, "address");
      const auto parsed = lv::TryParseEnum<AssetType>(StringMember(o, "type"));
      // Any is the wildcard of Contains and Find, so a record may not claim it as its own type.
      if (!parsed || *parsed == AssetType::Any) throw FieldError("unknown type");
      type = *parsed;
    } catch (const FieldError& e) {
      BadBundle(name, "record " + address + ": " + e.what());
    }
    if (address.empty()) BadBundle(name, "a record without an address");
    // Made by moving, so that the object keeps the document's resource (an assignment into an
    // object of another resource would copy it there).
    bundle->records_.emplace(std::move(address), Record{type, boost::json::object(std::move(o))});
  }
  return bundle;
}

// Uses the same matching as Find: any record at the address satisfies Any, otherwise the types
// must be equal. When this returns true, Find with the same arguments doesn't throw.
bool Bundle::Contains(std::string_view address, AssetType type) const {
  auto [b, e] = records_.equal_range(address);
  for (auto it = b; it != e; ++it) {
    if (type == AssetType::Any || it->second.type == type) return true;
  }
  return false;
}

// Several records may share an address, told apart by type; with Any the first of them is taken.
// The reference is to the bundle's own record and is valid only as long as the bundle.
const Bundle::Record& Bundle::Find(std::string_view address, AssetType type) const {
  auto [b, e] = records_.equal_range(address);
  for (auto it = b; it != e; ++it) {
    if (type == AssetType::Any || it->second.type == type) return it->second;
  }
  throw ContentException("Bundle " + name_ + " holds no " + std::string(lv::EnumName(type)) + " at " +
                         std::string(address));
}

// Builds a new asset on each call and caches nothing, so two calls for one location give two
// separate assets. The switch follows the type of the record found, not the requested type, which
// may be Any.
std::shared_ptr<const Asset> Bundle::CreateAsset(const ResourceLocation& location) const {
  const std::string& address = location.internalId;
  const bool sub = !location.subObject.empty();
  // For a location with a sub-object, the address is that of an atlas and the sub-object names a
  // sprite in it. The record to look for is therefore the atlas, whatever type the location asks
  // for.
  const AssetType stored = sub ? AssetType::SpriteAtlas : location.resourceType;
  const Record& record = Find(address, stored);
  const boost::json::object& o = record.json;
  try {
    switch (record.type) {
      case AssetType::TextAsset: {
        std::string text;
        // Inline JSON wins over "text" and is turned back into text: a "json" member of {"a": 1}
        // gives {"a":1}. A null "json" counts as absent, so "text" is read.
        if (const boost::json::value* json = Member(o, "json")) {
          text = boost::json::serialize(*json);
        } else {
          text = StringMember(o, "text");
        }
        return std::make_shared<const TextAsset>(address, StringMember(o, "name", AssetNameOf(address)),
                                                 std::move(text));
      }
      case AssetType::DataAsset: {
        const boost::json::value* value = Member(o, "value");
        if (value == nullptr || !value->is_object()) throw FieldError("\"value\" is not an object");
        // A copy of its own in the default resource: the bundle's is shared by every thread that reads
        // the bundle, and it is not one that may allocate from several.
        return std::make_shared<const DataAsset>(address, StringMember(o, "name", AssetNameOf(address)),
                                                 boost::json::object(value->as_object(), boost::json::storage_ptr()));
      }
      case AssetType::Sprite:
        return MakeSprite(o, address, "");
      case AssetType::SpriteAtlas: {
        const std::string atlasName = StringMember(o, "name", AssetNameOf(address));
        std::vector<std::shared_ptr<const Sprite>> sprites;
        if (const boost::json::value* list = Member(o, "sprites")) {
          if (!list->is_array()) throw FieldError("\"sprites\" is not an array");
          for (const boost::json::value& s : list->as_array()) {
            if (!s.is_object()) throw FieldError("a sprite record is not an object");
            const std::string spriteName = StringMember(s.as_object(), "name");
            // Each sprite gets an address formed from the atlas and its name, such as
            // "ui/main[coin]" for "coin" in "ui/main". Passing the atlas name also keeps
            // MakeSprite from unpacking colours.
            sprites.push_back(MakeSprite(s.as_object(), address + "[" + spriteName + "]", atlasName));
          }
        }
        // The whole atlas is built even for a single sprite, so a malformed neighbour fails this
        // request too. The first sprite with the name is returned.
        if (sub) {
          for (auto& s : sprites) {
            if (s->name() == location.subObject) return s;
          }
          throw ContentException("Atlas " + address + " has no sprite \"" + location.subObject + "\"");
        }
        return std::make_shared<const SpriteAtlas>(address, atlasName, std::move(sprites));
      }
      case AssetType::Prefab:
        // "prefab" is the address the template is later instantiated from, and it defaults to the
        // asset's own address. Nothing is instantiated here; that waits for Template.
        return std::make_shared<const PrefabAsset>(address, StringMember(o, "name", AssetNameOf(address)),
                                                   StringMember(o, "prefab", address));
      case AssetType::AudioClip: {
        std::string clipName = StringMember(o, "name", AssetNameOf(address));
        const float length = NumberMember(o, "length", 0);
        // Written as a negated test so that a NaN, which fails every comparison, is refused along
        // with negative values. The range test below takes the same form.
        if (!(length >= 0)) throw FieldError("the clip has a negative length");
        const float channels = NumberMember(o, "channels", 2);
        const float frequency = NumberMember(o, "frequency", 44100);
        // The bounds also keep the conversions to int below well defined. Fractions are cut off:
        // 2.5 channels become 2.
        if (!(channels >= 1 && channels <= 8) || !(frequency >= 1 && frequency <= 384000)) {
          throw FieldError("the clip's channels or frequency are out of range");
        }
        auto clip = lv::engine::AudioClip::Create(clipName, length, static_cast<int>(channels),
                                                  static_cast<int>(frequency));
        // Optional sound: the bytes of an encoded sound file (OGG Vorbis or WAV) in Base64.
        if (const std::string sound = StringMember(o, "sound"); !sound.empty()) {
          // Base64 that can't be decoded throws Base64Error, which the second handler at the end
          // reports like a bad field. The sound bytes are stored as they are, still encoded.
          const lv::Bytes decoded = lv::Base64Decode(sound);
          clip->sound = std::make_shared<const std::string>(decoded.begin(), decoded.end());
        }
        return std::make_shared<const AudioClipAsset>(address, std::move(clipName), std::move(clip));
      }
      case AssetType::AudioMixer: {
        std::string mixerName = StringMember(o, "name", AssetNameOf(address));
        std::map<std::string, float> parameters;
        if (const boost::json::value* list = Member(o, "parameters")) {
          if (!list->is_object()) throw FieldError("\"parameters\" is not an object");
          for (const auto& entry : list->as_object()) {
            // A parameter given as null is kept, with the value 0, because NumberMember treats
            // null as absent. A text or other type is refused.
            parameters[std::string(entry.key())] = NumberMember(list->as_object(), entry.key(), 0);
          }
        }
        std::vector<std::string> groups;
        if (const boost::json::value* list = Member(o, "groups")) {
          if (!list->is_array()) throw FieldError("\"groups\" is not an array");
          for (const boost::json::value& g : list->as_array()) {
            if (!g.is_string()) throw FieldError("a group is not a text");
            groups.emplace_back(g.as_string());
          }
        }
        // Optional volumes: a group's path -> the exposed parameter that is its volume.
        std::map<std::string, std::string> volumes;
        if (const boost::json::value* list = Member(o, "volumes")) {
          if (!list->is_object()) throw FieldError("\"volumes\" is not an object");
          for (const auto& entry : list->as_object()) {
            // Unlike a mixer parameter, a null here is an error: the type is tested on the entry
            // itself and not through Member.
            if (!entry.value().is_string()) throw FieldError("a group's volume is not a parameter's name");
            volumes[std::string(entry.key())] = std::string(entry.value().as_string());
          }
        }
        auto mixer =
            lv::engine::AudioMixer::Create(mixerName, std::move(parameters), std::move(groups), std::move(volumes));
        return std::make_shared<const AudioMixerAsset>(address, std::move(mixerName), std::move(mixer));
      }
      case AssetType::Scene:
        // Scene records stay in the bundle for SceneName to read. This exception is not a
        // FieldError, so it leaves with its own message and is not reported as an invalid bundle.
        throw ContentException("A scene is loaded as a scene, not as an asset: " + address);
      case AssetType::SkeletonData: {
        const boost::json::value* doc = Member(o, "skeleton");
        if (doc == nullptr || !doc->is_object()) throw FieldError("\"skeleton\" is not an object");
        std::string name = StringMember(o, "name", AssetNameOf(address));
        std::shared_ptr<const lv::engine::skeleton::SkeletonData> data;
        try {
          // The skeleton parser takes text, so the nested object is serialised again for it. Its
          // own exception is rethrown as a FieldError, which the outer handler completes with the
          // bundle and the record.
          data = lv::engine::skeleton::SkeletonData::Parse(boost::json::serialize(*doc), name);
        } catch (const lv::engine::skeleton::SkeletonDataException& e) {
          throw FieldError(e.what());
        }
        return std::make_shared<const SkeletonDataAsset>(address, std::move(name), std::move(data));
      }
      case AssetType::Mesh: {
        std::string meshName = StringMember(o, "name", AssetNameOf(address));
        auto mesh = MakeMesh(o, meshName);
        return std::make_shared<const MeshAsset>(address, std::move(meshName), std::move(mesh));
      }
      case AssetType::Model: {
        std::string modelName = StringMember(o, "name", AssetNameOf(address));
        const float slots = NumberMember(o, "materialSlots", 1);
        // 0 is allowed and gives a model without materials; 64 is the most. The test comes before
        // the mesh is built and before the conversion to int.
        if (!(slots >= 0 && slots <= 64)) throw FieldError("materialSlots: out of range");
        auto mesh = MakeMesh(o, modelName);
        return std::make_shared<const ModelAsset>(address, std::move(modelName), std::move(mesh),
                                                  static_cast<int>(slots), ColorMember(o, "color"));
      }
      case AssetType::Texture: {
        std::string textureName = StringMember(o, "name", AssetNameOf(address));
        const float width = NumberMember(o, "width", 4);
        const float height = NumberMember(o, "height", 4);
        // The limits are tested before the size is converted and multiplied. At the largest, 16384
        // * 16384 pixels * 4 bytes is 1073741824, which even a 32-bit size_t can hold.
        if (!(width >= 1 && width <= 16384 && height >= 1 && height <= 16384)) {
          throw FieldError("the texture's size is out of range");
        }
        auto texture = std::make_shared<lv::engine::Texture2D>(static_cast<int>(width), static_cast<int>(height));
        texture->name = textureName;
        // Optional pixels: width x height RGBA bytes in Base64, rows bottom up; another amount is an error.
        const std::string pixels = StringMember(o, "pixels");
        if (!pixels.empty()) {
          const auto decoded = lv::Base64Decode(pixels);
          const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
          // Stricter than MakeSprite, where data of another length just leaves the sprite without
          // colours. Without this test the loop below could read past the end of the data.
          if (decoded.size() != count * 4) throw FieldError("pixels: not width x height RGBA pixels");
          std::vector<lv::engine::Color32> rgba;
          rgba.reserve(count);
          for (std::size_t i = 0; i < decoded.size(); i += 4) {
            rgba.emplace_back(static_cast<std::uint8_t>(decoded[i]), static_cast<std::uint8_t>(decoded[i + 1]),
                              static_cast<std::uint8_t>(decoded[i + 2]), static_cast<std::uint8_t>(decoded[i + 3]));
          }
          texture->SetPixels32(rgba);
          texture->Apply(false);
        }
        return std::make_shared<const TextureAsset>(address, std::move(textureName), std::move(texture));
      }
      case AssetType::Material: {
        std::string materialName = StringMember(o, "name", AssetNameOf(address));
        auto material = std::make_shared<lv::engine::Material>(StringMember(o, "shader", std::string(kDefaultShaderName)));
        material->name = materialName;
        // Both groups share one loop, since they differ only in the setter used at the end. Either
        // may be absent.
        for (std::string_view group : {std::string_view("floats"), std::string_view("ints")}) {
          const boost::json::value* list = Member(o, group);
          if (list == nullptr) continue;
          if (!list->is_object()) throw FieldError(std::string(group) + ": expected an object");
          for (const auto& entry : list->as_object()) {
            // An entry that is null sets the property to 0 instead of leaving it alone.
            const float value = NumberMember(list->as_object(), entry.key(), 0);
            if (group == "floats") {
              material->SetFloat(entry.key(), value);
            } else {
              // An entry of "ints" is read as a float too, then cut towards zero: 2.9 becomes 2
              // and -2.9 becomes -2.
              material->SetInt(entry.key(), static_cast<int>(value));
            }
          }
        }
        return std::make_shared<const MaterialAsset>(address, std::move(materialName), std::move(material));
      }
      case AssetType::AnimatorController: {
        std::string controllerName = StringMember(o, "name", AssetNameOf(address));
        auto controller = std::make_shared<lv::engine::AnimatorController>(controllerName);
        if (const boost::json::value* states = Member(o, "states")) {
          if (!states->is_array()) throw FieldError("\"states\" is not an array");
          for (const boost::json::value& state : states->as_array()) {
            // States are added in the order of the list. An empty name is refused just like a
            // value that is not a string.
            if (!state.is_string() || state.as_string().empty()) throw FieldError("a state is not a name");
            controller->AddState(std::string(state.as_string()));
          }
        }
        return std::make_shared<const AnimatorControllerAsset>(address, std::move(controllerName),
                                                               std::move(controller));
      }
      case AssetType::Any:
        break;
    }
  } catch (const FieldError& e) {
    // Adds the bundle and the address, which the small readers don't know. A ContentException
    // thrown inside the switch passes both handlers unchanged.
    BadBundle(name_, "record " + address + ": " + e.what());
  } catch (const lv::Base64Error& e) {
    BadBundle(name_, "record " + address + ": " + e.what());
  }
  // Reached only when the switch makes no asset, as for Any. Parse lets no such record in, but
  // every path of the function still has to return or throw.
  BadBundle(name_, "record " + address + " has no type");
}

// The name under which to load the scene stored at this address: the record's "scene" member, or
// else the address without its extension. Throws when the bundle has no Scene record there.
std::string Bundle::SceneName(std::string_view address) const {
  const Record& record = Find(address, AssetType::Scene);
  std::string fallback(address);
  // Only the extension goes and the folders stay, unlike in AssetNameOf: "levels/one.scene" gives
  // "levels/one". The test for a greater size keeps the subtraction from wrapping round and leaves
  // an address of just ".scene" as it is.
  if (fallback.size() > kSceneExtension.size() &&
      fallback.compare(fallback.size() - kSceneExtension.size(), kSceneExtension.size(), kSceneExtension) == 0) {
    fallback.resize(fallback.size() - kSceneExtension.size());
  }
  try {
    return StringMember(record.json, "scene", fallback);
  } catch (const FieldError& e) {
    BadBundle(name_, "record " + std::string(address) + ": " + e.what());
  }
}

}  // namespace lv::services::content
