// The content catalog: the shipped content folder is coherent, lookups by address, label and
// atlas sprite, bundle dependencies, and the refusal of malformed catalogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "base/crypto.hpp"
#include "base/json/json.hpp"
#include "engine/animator.hpp"
#include "engine/file_io.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "services/content/assets.hpp"
#include "services/content/catalog.hpp"
#include "services/content/content_errors.hpp"
#include "services/content/local_content_host.hpp"

namespace {

namespace content = lv::services::content;
using content::AssetType;
using content::Catalog;

// The tests of the shipped content read from this folder. Some also climb to its sibling folders
// "masterdata" and "resources", so the three have to stay side by side.
const std::filesystem::path kFolder = content::LocalContentHost::DefaultFolder();

// The spelling of a tag is data: it is looked up as a catalog key and, without its "g_", as a
// group of the size manifest. A tag changed here alone would find no bundles.
const std::vector<std::string> kPreloadTags = {"g_Data",       "g_SpriteAtlas",  "g_Frame",
                                               "g_Scene",      "g_Prefabs",      "g_Audio",
                                               "g_BuildModel", "g_BuildTexture", "g_FurnitureAniamtion",
                                               "g_Workboard",  "g_Npc",          "g_Map",
                                               "g_Cutscene",   "g_Vfx",          "g_Other",
                                               "g_Animation",  "g_Store",        "g_Partygame",
                                               "g_Arcadegame", "g_Boardgame",    "g_Manual",
                                               "g_Notice",     "g_GachaDetail",  "g_Event",
                                               "g_Avatar",     "g_Profile"};

// Reads and parses the file anew on every call, so tests share no catalog. A catalog that Parse
// refuses throws here, before the caller's own checks.
Catalog Shipped() { return Catalog::Parse(lv::engine::File::ReadAllText(kFolder / "catalog.json")); }

// One row of bundle_sizes.json: the size of one bundle and the group it is counted under. Several
// rows may carry the same group.
struct ManifestRow {
  std::string group;
  std::string bundle;
  std::int64_t size = 0;
};
// Lets the JSON parser fill a ManifestRow, so a field added to the struct has to be named here as
// well.
LV_JSON_STRUCT(ManifestRow, (), (group, bundle, size))

TEST(ContentShippedFolder, CatalogHashAndBundlesAgreeWithTheFiles) {
  // Checks the shipped files against the catalog in one pass: the addresses, the catalog's own
  // hash, then size, hash and contents of each bundle.
  const Catalog catalog = Shipped();
  // The content system refuses a catalog that lists an address twice (two pieces sharing a model).
  std::set<std::string> addresses;
  // insert reports false for an address already in the set. This is stricter than the parser,
  // which accepts one address under two types, as the a/atlas entries further down show.
  for (const content::CatalogEntry& e : catalog.Data().assets) EXPECT_TRUE(addresses.insert(e.address).second) << e.address;
  // The whole text of the file is compared, so even a line break after the hash would fail.
  EXPECT_EQ(lv::engine::File::ReadAllText(kFolder / "catalog.hash"), catalog.Hash());
  for (const content::CatalogBundle& b : catalog.Data().bundles) {
    // Size and hash are both taken from these same bytes, so a bundle that is rebuilt needs both
    // of its catalog fields renewed together.
    const std::string bytes = lv::engine::File::ReadAllText(kFolder / b.file);
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), b.size) << b.name;
    // The catalog stores the SHA-256 as lower-case hex, and the comparison is one of plain
    // strings, so upper-case digits would not match.
    EXPECT_EQ(lv::ToHexLower(lv::Sha256(bytes)), b.hash) << b.name;
    EXPECT_GE(b.size, 1024) << b.name << " is a few kilobytes like a real bundle";
    auto bundle = content::Bundle::Parse(b.name, bytes);
    // Runs from the catalog to the bundle: each listed asset has to be in its bundle under the
    // same address and type. An asset in the bundle that the catalog does not list goes unnoticed.
    for (const content::CatalogEntry& e : catalog.Data().assets) {
      if (e.bundle == b.name) {
        EXPECT_TRUE(bundle->Contains(e.address, e.type)) << e.address;
      }
    }
  }
}

// For each preload tag, the sizes in the manifest have to add up to the sizes of the bundles that
// hold the tag's own assets. Dependencies are left out of the sum.
TEST(ContentShippedFolder, EveryPreloadTagHasBundlesAndManifestRows) {
  const Catalog catalog = Shipped();
  const auto manifest =
      lv::json::Parse<std::vector<ManifestRow>>(lv::engine::File::ReadAllText(kFolder / "bundle_sizes.json"));
  for (const std::string& tag : kPreloadTags) {
    // BundlesOf counts dependencies too, so it serves here only to show that the tag is known. The
    // sum below collects its own set of bundles.
    const auto bundles = catalog.BundlesOf(tag);
    ASSERT_FALSE(bundles.empty()) << tag;
    // The manifest's group of a tag: "g_" removed, first character upper-cased.
    std::string group = tag.substr(2);
    // "g_Data" gives "Data", whose first letter is already a capital and stays as it is. The cast
    // to unsigned char is needed because toupper is undefined for negative char values.
    group[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(group[0])));
    std::int64_t manifestTotal = 0;
    // Adds the row's size when its group matches and 0 otherwise; a group may be spread over
    // several rows.
    for (const ManifestRow& row : manifest) manifestTotal += row.group == group ? row.size : 0;
    std::set<std::string> own;  // the bundles holding the tag's assets, without dependencies
    // A tag usually reaches many assets in the same bundle. The set keeps each name once, so the
    // bundle's size is not added again for every asset.
    for (const auto& location : catalog.Locate(tag)) own.insert(location.bundle);
    std::int64_t catalogTotal = 0;
    // The pointer is used without a test because the name comes from a catalog entry, and parsing
    // refuses an entry whose bundle is unknown.
    for (const std::string& name : own) catalogTotal += catalog.FindBundle(name)->size;
    // Without this check, a tag that matches nothing on either side would pass the comparison
    // below as 0 equal to 0.
    EXPECT_GT(manifestTotal, 0) << group;
    EXPECT_EQ(manifestTotal, catalogTotal) << group;
  }
  // Ties the two lists together in the other direction: a manifest row left over for a removed
  // bundle shows up as a count that is too high.
  EXPECT_EQ(manifest.size(), catalog.Data().bundles.size());
}

// Locate takes three forms of key, an address, "atlas[sprite]" and a label, with an optional type
// that narrows the result. A key that matches nothing gives an empty list, not an error.
TEST(ContentCatalog, LocatesByAddressLabelAndAtlasSprite) {
  const Catalog catalog = Shipped();

  auto byAddress = catalog.Locate("Assets/QvResources/Data/Sample/Greeting.json");
  ASSERT_EQ(byAddress.size(), 1u);
  EXPECT_EQ(byAddress[0].resourceType, AssetType::TextAsset);
  EXPECT_EQ(byAddress[0].bundle, "data");

  // The key is split at the bracket: the atlas's address becomes internalId and the sprite's name
  // becomes subObject. The location's type is Sprite, although the entry behind it is an atlas.
  auto sprite = catalog.Locate("UI[icon_cur_currency01]");
  ASSERT_EQ(sprite.size(), 1u);
  EXPECT_EQ(sprite[0].resourceType, AssetType::Sprite);
  EXPECT_EQ(sprite[0].internalId, "UI");
  EXPECT_EQ(sprite[0].subObject, "icon_cur_currency01");
  // Since such a key stands for a sprite, asking for it as a SpriteAtlas finds nothing.
  EXPECT_TRUE(catalog.Locate("UI[icon_cur_currency01]", AssetType::SpriteAtlas).empty());
  EXPECT_TRUE(catalog.Locate("UI[no_such_sprite]").empty());

  // A label can stand for assets of several types; the type picks the two scenes out of them.
  auto label = catalog.Locate("g_Boardgame", AssetType::Scene);
  ASSERT_EQ(label.size(), 2u);
  EXPECT_EQ(label[0].internalId, "BoardGame/SpyfallTextMode.scene");
  // For a label, primaryKey holds the key that was asked for, while internalId holds the address
  // of the asset found.
  EXPECT_EQ(label[0].primaryKey, "g_Boardgame");
  EXPECT_TRUE(catalog.Locate("g_Boardgame", AssetType::Sprite).empty());
  EXPECT_FALSE(catalog.Locate("Graphic").empty()) << "group labels are keys too";
  EXPECT_TRUE(catalog.Locate("").empty());
  EXPECT_TRUE(catalog.Locate("g_Nothing").empty());
}

// Compares sets, so this test fixes which bundles come back but not their order. The next test
// fixes the order as well.
TEST(ContentCatalog, BundlesOfAKeyIncludeTheirDependencies) {
  const Catalog catalog = Shipped();
  std::set<std::string> names;
  for (const auto* b : catalog.BundlesOf("g_Avatar")) names.insert(b->name);
  EXPECT_EQ(names, (std::set<std::string>{"avatar", "frame"}));
  EXPECT_TRUE(catalog.BundlesOf("unknown/address").empty());
}

// BundlesOf finds the bundles from the entries themselves: the same bundles, in catalog order, as
// the bundles of the key's locations, for every kind of key.
TEST(ContentCatalog, BundlesOfAgreeWithTheBundlesOfTheLocations) {
  // 64 hex digits are enough to pass the parser's check of the hash's form; no bundle file is
  // opened in this test.
  const std::string hash(64, 'b');
  // Builds the JSON of one bundle. The dependencies are passed in already quoted and joined, since
  // they are pasted between the brackets unchanged.
  auto bundle = [&](const std::string& name, const std::string& deps) {
    return "{\"name\":\"" + name + "\",\"file\":\"" + name + ".bundle\",\"size\":10,\"hash\":\"" + hash +
           "\",\"dependencies\":[" + deps + "]}";
  };
  // Builds the JSON of one asset. Labels and sprite names are pasted in like the dependencies
  // above, and only the atlas needs sprite names.
  auto asset = [](const std::string& address, const std::string& type, const std::string& bundleName,
                  const std::string& labels, const std::string& sprites = "") {
    return "{\"address\":\"" + address + "\",\"type\":\"" + type + "\",\"bundle\":\"" + bundleName +
           "\",\"labels\":[" + labels + "],\"subObjects\":[" + sprites + "]}";
  };
  // The dependencies form a chain, atlas on ui and ui on base, while audio and loose stand alone.
  // The address a/atlas is listed twice on purpose, as a SpriteAtlas in atlas and as a Texture in
  // loose.
  const std::string text = "{\"name\":\"t\",\"version\":\"1\",\"bundles\":[" + bundle("base", "") + "," +
                           bundle("ui", "\"base\"") + "," + bundle("atlas", "\"ui\"") + "," + bundle("audio", "") +
                           "," + bundle("loose", "") + "],\"assets\":[" +
                           asset("a/one.png", "Texture", "audio", "\"mixed\"") + "," +
                           asset("a/two.png", "Texture", "ui", "\"mixed\",\"ui\"") + "," +
                           asset("a/three.png", "Texture", "audio", "\"mixed\"") + "," +
                           asset("a/atlas", "SpriteAtlas", "atlas", "\"ui\"", "\"star\",\"moon\"") + "," +
                           asset("a/atlas", "Texture", "loose", "") + "," +
                           asset("a/sound.ogg", "AudioClip", "audio", "\"sounds\"") + "]}";
  const Catalog catalog = Catalog::Parse(text);
  // Turns the bundle pointers into names, keeping their order. The pointers lead into the catalog,
  // which has to be alive while they are read.
  auto names = [](const std::vector<const content::CatalogBundle*>& bundles) {
    std::vector<std::string> out;
    for (const auto* b : bundles) out.push_back(b->name);
    return out;
  };
  // The order expected is that of the catalog's bundle list, not of the entries. The "mixed"
  // entries come in the order audio, ui, audio, yet the result is base, ui, audio: base is added
  // for ui, and audio appears once.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"mixed", {"base", "ui", "audio"}},         // a label over three entries in two bundles, one with a dependency
      {"ui", {"base", "ui", "atlas"}},            // dependencies taken transitively, each once
      {"a/atlas", {"base", "ui", "atlas", "loose"}},  // an address of two kinds
      {"a/atlas[moon]", {"base", "ui", "atlas"}},     // a sprite of the atlas: the atlas's bundles only
      {"a/atlas[sun]", {}},                           // no such sprite and no such label
      {"a/sound.ogg", {"audio"}},
      {"sounds", {"audio"}},
      {"", {}},
      {"nothing", {}},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(names(catalog.BundlesOf(key)), expected) << key;
    // BundlesOf and the longer way through Locate and BundlesFor have to agree. A change to how
    // keys are matched in one of them has to be made in the other too.
    EXPECT_EQ(names(catalog.BundlesOf(key)), names(catalog.BundlesFor(catalog.Locate(key)))) << key;
  }
  // Checks the location itself: it names the atlas's bundle and not loose, which holds the texture
  // of the same address.
  const auto sprite = catalog.Locate("a/atlas[moon]");
  ASSERT_EQ(sprite.size(), 1u);
  EXPECT_EQ(sprite[0].resourceType, AssetType::Sprite);
  EXPECT_EQ(sprite[0].subObject, "moon");
  EXPECT_EQ(sprite[0].bundle, "atlas");
}

// Each text has to be refused with a ContentException whose message carries both the common
// "Invalid catalog" and the reason for that case.
TEST(ContentCatalog, RefusesMalformedCatalogs) {
  const std::string hash(64, 'a');
  // Builds a well-formed bundle unless its arguments say otherwise. The extra text goes in before
  // the closing brace, so it has to start with its own comma.
  auto bundle = [&](const std::string& name, const std::string& file, const std::string& extra = "") {
    return "{\"name\":\"" + name + "\",\"file\":\"" + file + "\",\"size\":10,\"hash\":\"" + hash + "\"" + extra + "}";
  };
  // Builds an entry that lives in bundle "a", so the texts using it also have to declare that
  // bundle; otherwise the unknown bundle would be a second fault.
  const auto entry = [](const std::string& address, const std::string& type) {
    return "{\"address\":\"" + address + "\",\"type\":\"" + type + "\",\"bundle\":\"a\"}";
  };
  struct Case {
    std::string text;
    std::string reason;
  };
  // The last cases hold several faults to fix which one is reported. With the entries y, x, y, an
  // untyped x and x again, the second y at the third place comes first, so the message names y. A
  // parser that looked for missing types in a separate, earlier pass would name x instead.
  const std::vector<Case> cases = {
      {"not json", "invalid JSON"},
      {"{\"bundles\":[" + bundle("a", "../etc/passwd") + "]}", "unsafe file path"},
      {"{\"bundles\":[" + bundle("a", "/abs/file") + "]}", "unsafe file path"},
      {"{\"bundles\":[" + bundle("a/b", "x.bundle") + "]}", "bad bundle name"},
      {"{\"bundles\":[{\"name\":\"a\",\"file\":\"a.bundle\",\"size\":1,\"hash\":\"xyz\"}]}", "malformed hash"},
      {"{\"bundles\":[{\"name\":\"a\",\"file\":\"a.bundle\",\"size\":-1,\"hash\":\"" + hash + "\"}]}", "negative size"},
      {"{\"bundles\":[" + bundle("a", "a.bundle") + "," + bundle("a", "b.bundle") + "]}", "duplicate bundle"},
      {"{\"bundles\":[" + bundle("a", "a.bundle", ",\"dependencies\":[\"zz\"]") + "]}", "unknown bundle \"zz\""},
      {"{\"bundles\":[" + bundle("a", "a.bundle") +
           "],\"assets\":[{\"address\":\"x\",\"type\":\"Sprite\",\"bundle\":\"b\"}]}",
       "unknown bundle \"b\""},
      {"{\"bundles\":[" + bundle("a", "a.bundle") +
           "],\"assets\":[{\"address\":\"x\",\"type\":\"Sprite\",\"bundle\":\"a\"},{\"address\":\"x\",\"type\":"
           "\"Sprite\","
           "\"bundle\":\"a\"}]}",
       "duplicate entry x"},
      {"{\"bundles\":[" + bundle("a", "a.bundle") + "],\"assets\":[{\"address\":\"x\",\"bundle\":\"a\"}]}", "no type"},
      // A repeat among other kinds of the same address and other addresses.
      {"{\"bundles\":[" + bundle("a", "a.bundle") + "],\"assets\":[" + entry("x", "Sprite") + "," + entry("y", "Sprite") +
           "," + entry("x", "Texture") + "," + entry("w", "Texture") + "," + entry("x", "Sprite") + "]}",
       "duplicate entry x"},
      // The first faulty entry in catalog order is the one named.
      {"{\"bundles\":[" + bundle("a", "a.bundle") + "],\"assets\":[" + entry("y", "Texture") + "," + entry("x", "Sprite") +
           "," + entry("y", "Texture") + ",{\"address\":\"x\",\"bundle\":\"a\"}," + entry("x", "Sprite") + "]}",
       "duplicate entry y"},
      {"{\"bundles\":[" + bundle("a", "a.bundle") + "],\"assets\":[{\"address\":\"z\",\"bundle\":\"a\"}," +
           entry("x", "Sprite") + "," + entry("x", "Sprite") + "]}",
       "entry z has no type"},
  };
  for (const Case& c : cases) {
    try {
      (void)Catalog::Parse(c.text);
      // Reached only when Parse accepted the text. It is a failure that does not stop the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const content::ContentException& e) {
      EXPECT_NE(e.Message().find("Invalid catalog"), std::string::npos) << e.Message();
      // Looking for the reason as well as the prefix shows that the text was refused for its
      // intended fault and not for some other slip in the JSON.
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

// Parses one bundle with a record of several kinds and makes assets from it by filling in a
// location by hand, as Locate would. One location is reused throughout, so the fields set earlier
// stay until they are overwritten.
TEST(ContentBundle, MakesEachKindOfAsset) {
  const std::string text = R"({"bundle":"t","assets":[
    {"address":"a/Hello.json","type":"TextAsset","json":{"k":1}},
    {"address":"Colors","type":"DataAsset","value":{"Datas":[{"n":1},{"n":2}]}},
    {"address":"UI","type":"SpriteAtlas","sprites":[{"name":"s1","width":8,"height":4,"pixels":"AAEC"}]},
    {"address":"p/Tree.prefab","type":"Prefab","prefab":"Prefabs/Tree"},
    {"address":"Games/Room.scene","type":"Scene"}]})";
  auto bundle = content::Bundle::Parse("t", text);
  content::ResourceLocation loc;
  loc.internalId = "a/Hello.json";
  loc.resourceType = AssetType::TextAsset;
  // The cast gives null when CreateAsset returns another kind of asset, so the ASSERT below checks
  // the kind as well as the presence.
  auto asset = std::dynamic_pointer_cast<const content::TextAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(asset, nullptr);
  // The record holds a JSON value and not a string; the asset's text is that value written back
  // without spaces.
  EXPECT_EQ(asset->text(), "{\"k\":1}");
  // The name drops both folder and extension: "a/Hello.json" becomes "Hello".
  EXPECT_EQ(asset->name(), "Hello");

  loc.internalId = "Colors";
  loc.resourceType = AssetType::DataAsset;
  auto data = std::dynamic_pointer_cast<const content::DataAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Datas().size(), 2u);

  // A sprite inside an atlas is asked for with the atlas's address, the type Sprite and the
  // sprite's name in subObject, the same three values that Locate gives for "UI[s1]".
  loc.internalId = "UI";
  loc.resourceType = AssetType::Sprite;
  loc.subObject = "s1";
  auto sprite = std::dynamic_pointer_cast<const content::Sprite>(bundle->CreateAsset(loc));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->atlas(), "UI");
  EXPECT_EQ(sprite->size(), lv::engine::Vector2(8, 4));
  // Counts the bytes after base64 decoding: four characters without padding give three bytes. That
  // is far too few for 8 x 4 pixels, yet the sprite is still made.
  EXPECT_EQ(sprite->pixelBytes(), 3u);
  loc.subObject = "missing";
  // The atlas exists but the sprite does not, and that throws instead of giving null.
  EXPECT_THROW((void)bundle->CreateAsset(loc), content::ContentException);

  // A scene's name loses its ".scene" but keeps its folder, unlike the name of a text asset above.
  EXPECT_EQ(bundle->SceneName("Games/Room.scene"), "Games/Room");
  // An unknown type is refused while the bundle is parsed, before any asset is asked for.
  EXPECT_THROW((void)content::Bundle::Parse("bad", R"({"assets":[{"address":"x","type":"Martian"}]})"),
               content::ContentException);
  EXPECT_THROW((void)content::Bundle::Parse("bad", "[1,2]"), content::ContentException);
}

// Models, meshes, textures, materials and animation controllers as bundle records.
TEST(ContentBundle, RenderRecordsReadTheirGeometryMaterialsAndStates) {
  // Some records here are faulty on purpose. Parse still accepts the bundle and the faults show
  // only when CreateAsset reaches the record, so one bad model does not cost the others in its
  // bundle.
  const std::string text = R"({"bundle":"r","assets":[
    {"address":"m/Box.fbx","type":"Model","vertices":[0,0,0, 1,0,0, 0,1,0],"triangles":[0,1,2],"materialSlots":3},
    {"address":"m/Floor.mesh","type":"Mesh","vertices":[0,0,0, 2,0,0, 0,0,2],"triangles":[0,2,1],"uv":[0,0, 1,0, 0,1]},
    {"address":"t/Wood.png","type":"Texture","width":8,"height":2},
    {"address":"t/Grain.png","type":"Texture","width":2,"height":1,"pixels":"/wAAgAD/AP8="},
    {"address":"t/Short.png","type":"Texture","width":2,"height":2,"pixels":"/wAAgAD/AP8="},
    {"address":"Board.mat","type":"Material","shader":"VertexColorAlpha","ints":{"_Cull":2},"floats":{"_Alpha":0.5}},
    {"address":"a/AnimState.controller","type":"AnimatorController","states":["idle","use"]},
    {"address":"bad.fbx","type":"Model","vertices":[0,0,0],"triangles":[0,0,7]},
    {"address":"m/Chair.fbx","type":"Model","vertices":[0,0,0, 1,0,0, 0,1,0],"triangles":[0,1,2],"color":"#FF800080"},
    {"address":"m/Odd.fbx","type":"Model","vertices":[0,0,0, 1,0,0, 0,1,0],"triangles":[0,1,2],"color":"orange"}]})";
  auto bundle = content::Bundle::Parse("r", text);
  content::ResourceLocation loc;
  loc.internalId = "m/Box.fbx";
  loc.resourceType = AssetType::Model;
  auto model = std::dynamic_pointer_cast<const content::ModelAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->mesh()->triangleCount(), 1);
  // The number of slots comes from the record and does not depend on the geometry: one triangle,
  // three slots.
  EXPECT_EQ(model->materialSlots(), 3);
  loc.internalId = "m/Floor.mesh";
  loc.resourceType = AssetType::Mesh;
  auto mesh = std::dynamic_pointer_cast<const content::MeshAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(mesh, nullptr);
  // The vertices span 0 to 2 in x and z and stay at 0 in y, so the size is (2, 0, 2).
  EXPECT_EQ(mesh->mesh()->bounds().size(), lv::engine::Vector3(2, 0, 2));
  // Six numbers in the record make three pairs, one for each vertex.
  EXPECT_EQ(mesh->mesh()->uv().size(), 3u);
  loc.internalId = "t/Wood.png";
  loc.resourceType = AssetType::Texture;
  auto texture = std::dynamic_pointer_cast<const content::TextureAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->texture()->width(), 8);
  EXPECT_EQ(texture->texture()->name, "Wood");
  EXPECT_EQ(texture->texture()->GetPixels32()[0], lv::engine::Color32(0, 0, 0, 0)) << "a size alone is clear";
  // A texture's own pixels, rows bottom up; a count that is not width x height is refused.
  loc.internalId = "t/Grain.png";
  auto grain = std::dynamic_pointer_cast<const content::TextureAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(grain, nullptr);
  // Four bytes per pixel in the order red, green, blue, alpha: 2 x 1 pixels take 8 bytes.
  const std::vector<lv::engine::Color32> grainPixels = grain->texture()->GetPixels32();
  ASSERT_EQ(grainPixels.size(), 2u);
  EXPECT_EQ(grainPixels[0], lv::engine::Color32(255, 0, 0, 128));
  EXPECT_EQ(grainPixels[1], lv::engine::Color32(0, 255, 0, 255));
  // Carries the same pixel text as Grain.png but claims 2 x 2, so it holds two pixels where four
  // are needed.
  loc.internalId = "t/Short.png";
  EXPECT_THROW((void)bundle->CreateAsset(loc), content::ContentException) << "half the pixels of its size";
  loc.internalId = "Board.mat";
  loc.resourceType = AssetType::Material;
  // The number types are kept in separate maps in the record, "ints" and "floats", and are read
  // back through the getter of the same type.
  auto material = std::dynamic_pointer_cast<const content::MaterialAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->material()->shaderName(), "VertexColorAlpha");
  EXPECT_EQ(material->material()->GetInt("_Cull"), 2);
  EXPECT_FLOAT_EQ(material->material()->GetFloat("_Alpha"), 0.5f);
  loc.internalId = "a/AnimState.controller";
  loc.resourceType = AssetType::AnimatorController;
  auto controller = std::dynamic_pointer_cast<const content::AnimatorControllerAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->controller()->name(), "AnimState");
  // The model has a single vertex, so 0 is its only valid index and 7 points past the end.
  loc.internalId = "bad.fbx";
  loc.resourceType = AssetType::Model;
  EXPECT_THROW((void)bundle->CreateAsset(loc), content::ContentException) << "an index outside the vertices";
  // A model's colour, when its record has one; a colour that is not #RRGGBB(AA) is refused.
  EXPECT_FALSE(model->color().has_value());
  loc.internalId = "m/Chair.fbx";
  auto chair = std::dynamic_pointer_cast<const content::ModelAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(chair, nullptr);
  ASSERT_TRUE(chair->color().has_value());
  // The digits of #FF800080 are read in pairs: FF is 255 and gives 1, 80 is 128 and gives 128/255
  // for green, 00 gives 0, and the last 80 is the alpha.
  EXPECT_EQ(*chair->color(), lv::engine::Color(1, 128 / 255.0f, 0, 128 / 255.0f));
  loc.internalId = "m/Odd.fbx";
  EXPECT_THROW((void)bundle->CreateAsset(loc), content::ContentException) << "a colour by name";
}

// Every sprite the shipped content names has a picture: its own pixels, or an icon of the icon
// table (a glyph and a tint) that the view draws; the table's entries are well formed.
TEST(ContentShippedFolder, EverySpriteHasPixelsOrAnIcon) {
  const Catalog catalog = Shipped();
  std::map<std::string, std::shared_ptr<const content::Bundle>> bundles;
  // Parses a bundle on its first use and keeps it for later entries, since many assets share one
  // bundle. The slot starts as a null pointer, which is how the first use is recognised.
  const auto bundleOf = [&bundles](const std::string& name) {
    auto& b = bundles[name];
    if (!b) b = content::Bundle::Parse(name, lv::engine::File::ReadAllText(kFolder / ("bundles/" + name + ".bundle")));
    return b;
  };
  // The table is an asset like the others, so its catalog entry is looked up first to learn which
  // bundle holds it.
  const auto tableEntry = std::find_if(catalog.Data().assets.begin(), catalog.Data().assets.end(),
                                       [](const content::CatalogEntry& e) { return e.address == "SpriteIcons"; });
  ASSERT_NE(tableEntry, catalog.Data().assets.end());
  content::ResourceLocation loc;
  loc.internalId = "SpriteIcons";
  loc.resourceType = AssetType::DataAsset;
  auto table = std::dynamic_pointer_cast<const content::DataAsset>(bundleOf(tableEntry->bundle)->CreateAsset(loc));
  ASSERT_NE(table, nullptr);
  // A reference into the table's value, not a copy; the table has to stay alive for as long as the
  // icons are used below.
  const boost::json::object& icons = table->value().at("Icons").as_object();
  for (const auto& [name, icon] : icons) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(icon.is_object());
    ASSERT_TRUE(icon.as_object().contains("glyph") && icon.at("glyph").is_string());
    // at and as_string throw when the tint is missing or is no string, so such an entry ends the
    // test here.
    const std::string tint(icon.at("tint").as_string());
    // "#RRGGBB", or "#RRGGBBAA" (a clear one: the glyph alone, as the arcade scenes' figures show).
    EXPECT_TRUE((tint.size() == 7 || tint.size() == 9) && tint[0] == '#' &&
                tint.find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string::npos)
        << tint;
  }
  int sprites = 0;
  for (const content::CatalogEntry& entry : catalog.Data().assets) {
    // Loose sprites and atlases are the two types that bring pictures by a sprite's name; the
    // other entries are passed over.
    if (entry.type != AssetType::Sprite && entry.type != AssetType::SpriteAtlas) continue;
    loc.internalId = entry.address;
    loc.resourceType = entry.type;
    const auto asset = bundleOf(entry.bundle)->CreateAsset(loc);
    std::vector<std::shared_ptr<const content::Sprite>> shown;
    // An atlas stands for all of its sprites and a loose sprite for itself, so the check below
    // treats both alike.
    if (const auto atlas = std::dynamic_pointer_cast<const content::SpriteAtlas>(asset)) {
      shown = atlas->GetSprites();
    } else if (const auto one = std::dynamic_pointer_cast<const content::Sprite>(asset)) {
      shown.push_back(one);
    }
    for (const auto& sprite : shown) {
      ++sprites;
      // rgba is empty when the stored bytes do not fit the sprite's size, so such a sprite needs
      // an entry in the icon table under its own name.
      EXPECT_TRUE(!sprite->rgba().empty() || icons.contains(sprite->name()))
          << entry.address << ": " << sprite->name() << " has neither pixels nor an icon";
    }
  }
  // Keeps the loop from passing on a catalog that lists few or no sprites.
  EXPECT_GT(sprites, 100);
  // The HUD's own buttons draw their labels' icons.
  for (const char* button : {"Profile", "OpenMenu", "RoomEditor", "Send", "Show", "OpenChat"}) {
    EXPECT_TRUE(icons.contains(button)) << button;
  }
  // RuDiruDivove's skill buttons show each skill's icon.
  for (int n = 1; n <= 6; ++n) {
    // Gives the names skill0001 to skill0006 under the folder; the digit is appended to a fixed
    // "000", so this form holds up to 9.
    const std::string skill = "Partygames/MTF/Sprite/UI/Singles/skill000" + std::to_string(n);
    EXPECT_TRUE(icons.contains(skill)) << skill;
  }
  // The scratch card's ten symbols are told apart: a line of three alike shows among the others.
  std::set<std::string> symbolGlyphs;
  for (int n = 0; n < 10; ++n) {
    // Runs from card_pattern_00 to card_pattern_09.
    const std::string name = "card_pattern_0" + std::to_string(n);
    ASSERT_TRUE(icons.contains(name)) << name;
    // insert reports false when an earlier symbol already uses this glyph, so ten successes mean
    // ten different glyphs.
    EXPECT_TRUE(symbolGlyphs.insert(std::string(icons.at(name).at("glyph").as_string())).second) << name << " repeats a glyph";
  }
  // Every item of the master data, by its id: an item the content has no picture of shows its
  // category's glyph, not a tile of its id.
  const boost::json::value items =
      boost::json::parse(lv::engine::File::ReadAllText(kFolder / ".." / "masterdata" / "Static" / "ItemPrototypes.json"));
  ASSERT_TRUE(items.is_object());
  EXPECT_GT(items.as_object().size(), 100u);
  // The icon table is searched by the item's id, so an item added to the master data also needs an
  // entry under its id there.
  for (const auto& [id, item] : items.as_object()) EXPECT_TRUE(icons.contains(id)) << std::string(id) << " has no icon";
  // The arcade tokens show as tickets, neither as the materials' glyph nor as the mint that the
  // result card lists beside them, and the golden one apart.
  const auto glyphOf = [&icons](const char* id) { return std::string(icons.at(id).at("glyph").as_string()); };
  // at throws for an id that the table lacks, so a missing token ends the test instead of
  // comparing as different.
  const auto tintOf = [&icons](const char* id) { return std::string(icons.at(id).at("tint").as_string()); };
  EXPECT_NE(glyphOf("mat00277__"), glyphOf("mat00001__"));
  EXPECT_NE(glyphOf("mat00277__"), glyphOf("icon_cur_currency01"));
  EXPECT_EQ(glyphOf("mat00443__"), glyphOf("mat00277__"));
  // The two tokens share a glyph, which leaves the tint as the one thing that tells them apart.
  EXPECT_NE(tintOf("mat00443__"), tintOf("mat00277__"));
}

// The work board's running job: a cover for each career tier a job names ("wb_cover_0000" for tier
// 1), the end button's background in the interface's atlas, and the auto-worker's look, an avatar
// record whose every item has pictures of its parts.
TEST(ContentShippedFolder, TheWorkBoardFindsItsCoversItsEndButtonAndTheAutoWorkersLook) {
  const Catalog catalog = Shipped();
  const boost::json::value jobs = boost::json::parse(
      lv::engine::File::ReadAllText(kFolder / ".." / "resources" / "Data" / "WorkAnimationData.json"));
  ASSERT_TRUE(jobs.is_array());
  std::set<std::int64_t> tiers;
  // The set keeps each tier once, however many jobs name it. to_number accepts the value whether
  // the parser stored it as signed, unsigned or a whole floating number.
  for (const boost::json::value& job : jobs.as_array()) tiers.insert(job.at("careerTier").to_number<std::int64_t>());
  ASSERT_FALSE(tiers.empty());
  for (const std::int64_t tier : tiers) {
    char cover[32];
    // Covers count from 0 and tiers from 1, so tier 3 looks for "wb_cover_0002". The cast makes
    // the argument fit %lld on platforms where int64_t is a plain long. The longest number takes
    // 20 characters, which fits the buffer with the 9 of the prefix and the ending zero.
    std::snprintf(cover, sizeof cover, "wb_cover_%04lld", static_cast<long long>(tier - 1));
    EXPECT_EQ(catalog.Locate(cover, AssetType::Sprite).size(), 1u) << "career tier " << tier << ": no " << cover;
  }
  EXPECT_EQ(catalog.Locate("UI[button_03]", AssetType::Sprite).size(), 1u);

  const std::string bot = "Assets/QvResources/BotWorkingAvatarData.json";
  const auto located = catalog.Locate(bot, AssetType::TextAsset);
  // An ASSERT, because the location found here names the bundle that is opened next.
  ASSERT_EQ(located.size(), 1u);
  const auto bundle =
      content::Bundle::Parse(located[0].bundle,
                             lv::engine::File::ReadAllText(kFolder / ("bundles/" + located[0].bundle + ".bundle")));
  content::ResourceLocation loc;
  loc.internalId = bot;
  loc.resourceType = AssetType::TextAsset;
  const auto text = std::dynamic_pointer_cast<const content::TextAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(text, nullptr);
  const boost::json::value look = boost::json::parse(std::string(text->text()));
  ASSERT_TRUE(look.is_object());
  EXPECT_TRUE(look.at("info").at("gender").is_string());
  std::set<std::string> addresses;
  // Gathers the addresses of every type, because the parts' pictures are searched by a piece of
  // their address and not by a whole key.
  for (const content::CatalogEntry& e : catalog.Data().assets) addresses.insert(e.address);
  int worn = 0;
  for (const char* kind : {"costumes", "appearances"}) {
    // Each entry maps a subtype to the item worn there. The first eight characters of the id leave
    // out its colour: a hat whose id begins with cht10001 looks for "/hat/cht10001_", which is
    // found in an address ending in "hat/cht10001_cos_hat.png".
    for (const auto& [subtype, id] : look.at(kind).as_object()) {
      ++worn;
      // The parts' pictures: ".../<subtype>/<item without its colour>_<slot>.png".
      const std::string prefix = "/" + std::string(subtype) + "/" + std::string(id.as_string()).substr(0, 8) + "_";
      // One matching picture is enough; the number of parts differs between items and is not
      // checked.
      EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(),
                              [&prefix](const std::string& a) { return a.find(prefix) != std::string::npos; }))
          << kind << " " << std::string(subtype) << ": " << id << " has no picture";
    }
  }
  // Guards against a record with hardly anything in it, for which the loop would have little to
  // check.
  EXPECT_GT(worn, 4);
}

// Every furniture model has a colour and lies within its footprint, from the floor up.
// Each sticker book's cover is a sprite of the book's atlas, which the album browser and the book's
// page load by the cover's id.
TEST(ContentShippedFolder, EveryStickerBookCoverIsASpriteOfTheBooksAtlas) {
  const Catalog catalog = Shipped();
  const boost::json::value books =
      boost::json::parse(lv::engine::File::ReadAllText(kFolder / ".." / "masterdata" / "Static" / "StickerBooks.json"));
  ASSERT_TRUE(books.is_object());
  // A reference into the parsed document, which stays in scope for the whole loop.
  const boost::json::object& byId = books.at("books").as_object();
  ASSERT_FALSE(byId.empty());
  for (const auto& [id, book] : byId) {
    const std::string cover(book.at("coverImageId").as_string());
    // Built in the "atlas[sprite]" form, so a cover is found only when it is a sprite of the
    // StickerBook atlas; a loose picture of the same name does not count.
    const auto located = catalog.Locate("StickerBook[" + cover + "]");
    ASSERT_EQ(located.size(), 1u) << std::string(id) << ": no picture of its cover " << cover;
    EXPECT_EQ(located[0].resourceType, AssetType::Sprite);
  }
}

// Each consumable of the item table has its icon in the consumables' atlas, so that a counter or a
// price paid in one (the treasure hunt's ticket) shows what it counts.
TEST(ContentShippedFolder, EveryConsumableOfTheItemTableHasItsIcon) {
  const Catalog catalog = Shipped();
  const boost::json::value items = boost::json::parse(
      lv::engine::File::ReadAllText(kFolder / ".." / "masterdata" / "Static" / "ItemPrototypes.json"));
  ASSERT_TRUE(items.is_object());
  int consumables = 0;
  for (const auto& [id, item] : items.as_object()) {
    const std::string key(id);
    // Consumables are recognised by the first three letters of their id, so the table's other
    // items are skipped.
    if (!key.starts_with("con")) continue;
    ++consumables;
    // The sprite in the Consume atlas has to bear the item's full id as its name.
    const auto located = catalog.Locate("Consume[" + key + "]");
    ASSERT_EQ(located.size(), 1u) << key << " has no icon";
    EXPECT_EQ(located[0].resourceType, AssetType::Sprite);
  }
  // Without a lower bound, a change to the id prefix would leave nothing to check and the test
  // would still pass.
  EXPECT_GT(consumables, 2);
}

// The room editor's tabs show their subtypes' icons and the emote panel's action and face buttons
// their emotes': every furniture tab of the tab layouts has "icon_furniture_{type}_{subtype}" in
// the Subtype atlas, every action and face emote of the item table its icon in its subtype's atlas.
TEST(ContentShippedFolder, TheFurnitureTabsAndTheEmotesHaveTheirIcons) {
  const Catalog catalog = Shipped();
  int tabs = 0;
  // Both layouts are checked with one counter, so a tab that stands in both counts twice towards
  // the minimum below.
  for (const char* layout : {"CategoryUIData", "DevCategoryUIData"}) {
    const boost::json::value data = boost::json::parse(lv::engine::File::ReadAllText(
        kFolder / ".." / "resources" / "Data" / "Item" / "Category" / (std::string(layout) + ".json")));
    // The "furniture" object maps a type to the list of its subtypes, and each pair of the two is
    // one tab.
    for (const auto& [type, subtypes] : data.at("furniture").as_object()) {
      for (const boost::json::value& subtype : subtypes.as_array()) {
        ++tabs;
        // Type and subtype are used exactly as the layout spells them, so a tab renamed there
        // needs its sprite renamed in the atlas too.
        const std::string name = "icon_furniture_" + std::string(type) + "_" + std::string(subtype.as_string());
        const auto located = catalog.Locate("Subtype[" + name + "]");
        ASSERT_EQ(located.size(), 1u) << layout << ": no tab icon " << name;
        EXPECT_EQ(located[0].resourceType, AssetType::Sprite);
      }
    }
  }
  EXPECT_GT(tabs, 6);
  const boost::json::value items = boost::json::parse(
      lv::engine::File::ReadAllText(kFolder / ".." / "masterdata" / "Static" / "ItemPrototypes.json"));
  int emotes = 0;
  for (const auto& [id, item] : items.as_object()) {
    const std::string key(id);
    // The id's prefix picks the atlas: "eca" leads to Action and "ece" to Emoticon. Other items
    // give null and are skipped.
    const char* atlas = key.starts_with("eca") ? "Action" : key.starts_with("ece") ? "Emoticon" : nullptr;
    if (atlas == nullptr) continue;
    ++emotes;
    const auto located = catalog.Locate(std::string(atlas) + "[" + key + "]");
    ASSERT_EQ(located.size(), 1u) << key << " has no icon";
    EXPECT_EQ(located[0].resourceType, AssetType::Sprite);
  }
  // Counts both kinds of emote together, so it does not show that each kind is present.
  EXPECT_GT(emotes, 4);
}

// Each interactable object's button picture is a sprite of the UI atlas, so that the HUD's big
// button by a spot or a seat shows what it does rather than a blank square.
TEST(ContentShippedFolder, EveryInteractionButtonPictureIsAUiSprite) {
  const Catalog catalog = Shipped();
  const boost::json::value data = boost::json::parse(
      lv::engine::File::ReadAllText(kFolder / ".." / "resources" / "Data" / "InteractableDatas.json"));
  int named = 0;
  for (const boost::json::value& entry : data.at("Datas").as_array()) {
    const std::string path(entry.at("InteractionButtonSpritePath").as_string());
    // An object may go without a picture of its own; it is passed over and does not count towards
    // the total.
    if (path.empty()) continue;
    ++named;
    // The path from the data file is used as the sprite's name within the UI atlas, not as an
    // address of its own.
    const auto located = catalog.Locate("UI[" + path + "]");
    ASSERT_EQ(located.size(), 1u) << std::string(entry.at("Id").as_string()) << ": no picture " << path;
    EXPECT_EQ(located[0].resourceType, AssetType::Sprite);
  }
  // At least one object has to name a picture, or the loop would have checked nothing.
  EXPECT_GT(named, 0);
}

TEST(ContentShippedFolder, FurnitureModelsHaveAColourAndStandOnTheirFootprint) {
  // One bundle is opened for the whole test, so the loop below has to pass over entries that live
  // in other bundles.
  const auto bundle = content::Bundle::Parse("buildmodel", lv::engine::File::ReadAllText(kFolder / "bundles/buildmodel.bundle"));
  int models = 0;
  const Catalog catalog = Shipped();
  for (const content::CatalogEntry& entry : catalog.Data().assets) {
    // An entry has to meet three conditions: it is a model, it lies in the opened bundle and its
    // address is under the furniture folder.
    if (entry.type != AssetType::Model || entry.bundle != "buildmodel" ||
        entry.address.find("Graphic/furniture/") == std::string::npos) {
      continue;
    }
    SCOPED_TRACE(entry.address);
    content::ResourceLocation loc;
    loc.internalId = entry.address;
    loc.resourceType = AssetType::Model;
    auto model = std::dynamic_pointer_cast<const content::ModelAsset>(bundle->CreateAsset(loc));
    ASSERT_NE(model, nullptr);
    ++models;
    // A colour is optional in a model's record, so its absence raises no error when the asset is
    // made; this check demands it for furniture.
    EXPECT_TRUE(model->color().has_value());
    EXPECT_GT(model->mesh()->triangleCount(), 0);
    const lv::engine::Bounds b = model->mesh()->bounds();
    // The lowest point may lie 0.001 under the floor, which leaves room for floating-point
    // rounding.
    EXPECT_GE(b.min().y, -0.001f);
    // Width and depth both have to be above zero, so a model flattened into an upright sheet along
    // either axis fails. The height is not checked.
    EXPECT_GT(b.size().x, 0.0f);
    EXPECT_GT(b.size().z, 0.0f);
  }
  // Makes sure the filter above still matches: a renamed folder or bundle would otherwise leave
  // the loop empty and the test green.
  EXPECT_GE(models, 10);
}

// Every furniture texture the shipped content names has pixels to show, and the furniture models
// carry texture coordinates to show them with: none draws as the tile of a missing picture.
TEST(ContentShippedFolder, FurnitureTexturesHavePixelsAndModelsTheirCoordinates) {
  const Catalog catalog = Shipped();
  std::map<std::string, std::shared_ptr<const content::Bundle>> bundles;
  int textures = 0;
  for (const content::CatalogEntry& entry : catalog.Data().assets) {
    if (entry.address.find("Graphic/furniture/") == std::string::npos) continue;
    // The furniture folder also may hold other types, which have neither pixels nor coordinates to
    // look at.
    if (entry.type != AssetType::Texture && entry.type != AssetType::Model) continue;
    SCOPED_TRACE(entry.address);
    // A reference to the map's slot, so filling it below also stores the bundle for later entries.
    // A new slot holds a null pointer.
    auto& bundle = bundles[entry.bundle];
    if (!bundle) {
      bundle = content::Bundle::Parse(entry.bundle,
                                      lv::engine::File::ReadAllText(kFolder / ("bundles/" + entry.bundle + ".bundle")));
    }
    content::ResourceLocation loc;
    loc.internalId = entry.address;
    loc.resourceType = entry.type;
    if (entry.type == AssetType::Model) {
      auto model = std::dynamic_pointer_cast<const content::ModelAsset>(bundle->CreateAsset(loc));
      ASSERT_NE(model, nullptr);
      // Texture coordinates belong to vertices one to one, so the counts have to be equal; a model
      // without coordinates gives 0 against its vertex count.
      EXPECT_EQ(model->mesh()->uv().size(), model->mesh()->vertices().size());
      continue;
    }
    auto texture = std::dynamic_pointer_cast<const content::TextureAsset>(bundle->CreateAsset(loc));
    ASSERT_NE(texture, nullptr);
    ++textures;
    const std::vector<lv::engine::Color32> pixels = texture->texture()->GetPixels32();
    // This check passes for a texture without any pixels, because all_of is true for an empty
    // range; the one below is the one that fails then.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](lv::engine::Color32 c) { return c.a == 255; }))
        << "a texture with clear pixels hides the model's colour";
    // Comparing with the first pixel is enough to find a second colour. The first pixel is read
    // only while visiting a pixel, so an empty list is never indexed.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](lv::engine::Color32 c) { return c != pixels[0]; }))
        << "a pattern, not one flat grey";
  }
  // Counts textures alone, since models leave the loop body earlier.
  EXPECT_GE(textures, 10);
}

// The world's avatar skeleton and part pictures are real: the skin builder reads their slots and pixels.
TEST(ContentShippedFolder, TheAvatarSkeletonAndPartPicturesCarryWhatTheSkinBuilderReads) {
  const std::string bytes = lv::engine::File::ReadAllText(kFolder / "bundles/avatar.bundle");
  auto bundle = content::Bundle::Parse("avatar", bytes);
  content::ResourceLocation loc;
  loc.internalId = "Assets/QvResources/Graphic/avatar/skeleton/Avatar.json";
  loc.resourceType = AssetType::SkeletonData;
  auto skeleton = std::dynamic_pointer_cast<const content::SkeletonDataAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(skeleton, nullptr);
  // The skin named "template" is the one whose attachments are checked slot by slot below.
  auto tmpl = skeleton->data()->FindSkin("template");
  ASSERT_NE(tmpl, nullptr);
  // A sample of slots from the skin, appearance and costume groups, not the complete list.
  for (const char* slot : {"skn_head", "app_hair_01", "app_eyes_r", "cos_hat", "cos_shirt_upper", "cos_wing_r", "cos_spirit"}) {
    const int index = skeleton->data()->FindSlotIndex(slot);
    // The lookup gives a negative index for a slot that does not exist, so the test stops before
    // using it to ask for attachments.
    ASSERT_GE(index, 0) << slot;
    EXPECT_FALSE(tmpl->GetAttachments(index).empty()) << slot;
  }
  loc.internalId = "Assets/QvResources/Graphic/avatar/costume/hat/cht10001_cos_hat.png";
  loc.resourceType = AssetType::Sprite;
  auto part = std::dynamic_pointer_cast<const content::Sprite>(bundle->CreateAsset(loc));
  ASSERT_NE(part, nullptr);
  // CreateEngineSprite gives null when the sprite kept no pixels, so this also shows that the
  // picture's bytes match its size.
  auto picture = part->CreateEngineSprite();
  ASSERT_NE(picture, nullptr);
  // Converted to Color32 to compare whole byte values. The pixel lies a little inside the corner
  // and has to be opaque.
  EXPECT_EQ(lv::engine::Color32(picture->texture()->GetPixel(3, 3)), lv::engine::Color32(200, 60, 60, 255));
}

// A sprite whose bytes do not fit its size is still made, but without pixels. A texture record
// with the wrong count is refused with an exception instead, as the test of the render records
// shows.
TEST(ContentBundle, OnlyALoosePictureOfExactlyItsSizeInRgbaKeepsItsPixels) {
  // 2 x 1 pixels: red, then half-transparent blue; "AAEC" is three bytes of no picture.
  const std::string text = R"({"bundle":"t","assets":[
    {"address":"p/Two.png","type":"Sprite","width":2,"height":1,"pixels":"/wAA/wAA/4A="},
    {"address":"p/Noise.png","type":"Sprite","width":8,"height":4,"pixels":"AAEC"}]})";
  auto bundle = content::Bundle::Parse("t", text);
  content::ResourceLocation loc;
  // The type is set once for both pictures; only the address changes between them.
  loc.resourceType = AssetType::Sprite;
  loc.internalId = "p/Two.png";
  auto two = std::dynamic_pointer_cast<const content::Sprite>(bundle->CreateAsset(loc));
  ASSERT_EQ(two->rgba().size(), 2u);
  auto engineSprite = two->CreateEngineSprite();
  ASSERT_NE(engineSprite, nullptr);
  // Index 1 is the right-hand pixel of the single row, the half-transparent blue one.
  EXPECT_EQ(engineSprite->texture()->GetPixels32()[1], lv::engine::Color32(0, 0, 255, 128));
  EXPECT_EQ(engineSprite->name, "Two");
  loc.internalId = "p/Noise.png";
  auto noise = std::dynamic_pointer_cast<const content::Sprite>(bundle->CreateAsset(loc));
  // 8 x 4 pixels of four bytes would need 128 bytes, and three were given, so none are kept.
  EXPECT_TRUE(noise->rgba().empty());
  // Without pixels there is nothing to build an engine sprite from, and the caller gets null,
  // which it has to check for.
  EXPECT_EQ(noise->CreateEngineSprite(), nullptr);
}

TEST(ContentBundle, SkeletonDataAssetsHoldTheParsedSkeleton) {
  // The first skeleton is complete. The second has a slot on a bone that it does not declare, and
  // the third record has no skeleton at all; the bundle is parsed all the same.
  const std::string text = R"({"bundle":"t","assets":[
    {"address":"Avatar/Avatar.json","type":"SkeletonData","skeleton":{
      "bones":[{"name":"root"}],
      "slots":[{"name":"app_skin","bone":"root","attachment":"skin"}],
      "skins":[{"name":"template","attachments":[{"slot":"app_skin","name":"skin","width":4,"height":4}]}],
      "animations":[{"name":"idle","duration":1}]}},
    {"address":"Broken.json","type":"SkeletonData","skeleton":{"slots":[{"name":"s","bone":"none"}]}},
    {"address":"Empty.json","type":"SkeletonData"}]})";
  auto bundle = content::Bundle::Parse("t", text);
  content::ResourceLocation loc;
  loc.internalId = "Avatar/Avatar.json";
  loc.resourceType = AssetType::SkeletonData;
  auto asset = std::dynamic_pointer_cast<const content::SkeletonDataAsset>(bundle->CreateAsset(loc));
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->name(), "Avatar");
  ASSERT_NE(asset->data(), nullptr);
  // The skeleton's data takes its name from the asset's address too, since the document itself
  // gives none.
  EXPECT_EQ(asset->data()->name, "Avatar");
  // The document declares a single slot, so its index is 0.
  EXPECT_EQ(asset->data()->FindSlotIndex("app_skin"), 0);
  EXPECT_NE(asset->data()->FindSkin("template"), nullptr);
  // A document the runtime refuses and a record without one are bad bundles, named as such.
  for (const char* address : {"Broken.json", "Empty.json"}) {
    // Only the address changes; the type is still SkeletonData from above.
    loc.internalId = address;
    try {
      (void)bundle->CreateAsset(loc);
      ADD_FAILURE() << address;
    } catch (const content::ContentException& e) {
      // The message has to name the record at fault, because a bundle holds many and the exception
      // is what a maintainer gets to see.
      EXPECT_NE(e.Message().find(address), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
