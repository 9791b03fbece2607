/*
 * Assembles avatar hierarchies in code, where the content would otherwise need ready-made prefabs.
 * Register puts a factory for each address into the prefab registry; except for the auras, such a
 * factory makes a bare root that carries a kind string, and AvatarTemplateBuilder::Awake later
 * decodes that string and calls the matching Build function. The Build functions add children and
 * components, then wire them together through plain pointers within the one hierarchy. The kind
 * strings are written in Register and read in Awake, so both ends must agree on their layout.
 * Skeletons from the content may be null: the loader then refuses to build, while the other
 * builders leave their skeleton component uninitialized.
 */
#include "avatar/avatar_templates.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/functional/functional_skin_objects.hpp"
#include "avatar/helpers/avatar_bone_container.hpp"
#include "avatar/helpers/avatar_util.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/addressable_helper.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/particle_system.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;
using lv::engine::GameObject;
using Lumaville::ItemSubtype;
using Lumaville::ItemType;

namespace {

GameObject* Child(const std::string& name, GameObject* parent) { return GameObject::Create(name, parent->transform()); }

// The shadow's picture: a soft dark oval, kShadowWidth x kShadowHeight pixels at 100 a unit, a
// little above the floor so that the floor does not hide it.
constexpr int kShadowWidth = 64;
constexpr int kShadowHeight = 32;
constexpr float kShadowLift = 0.01f;

// The shadow's pixels, the same for every avatar: worked out once.
const std::vector<lv::engine::Color32>& ShadowPixels() {
  // Filled on the first call and kept for the life of the program; callers get a reference and
  // must not expect a fresh copy.
  static const std::vector<lv::engine::Color32> pixels = [] {
    std::vector<lv::engine::Color32> oval(static_cast<std::size_t>(kShadowWidth * kShadowHeight));
    for (int y = 0; y < kShadowHeight; ++y) {
      for (int x = 0; x < kShadowWidth; ++x) {
        // The half pixel takes the pixel's centre, so the oval is symmetric: x = 0 gives 0.5 / 32
        // - 1 = -0.984 and x = 63 gives +0.984. Dividing each axis by its own half size turns the
        // oval into a unit circle.
        const float dx = (static_cast<float>(x) + 0.5f) / (kShadowWidth / 2.0f) - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / (kShadowHeight / 2.0f) - 1;
        // 1 at the centre, 0 on the oval's rim, negative in the corners outside it.
        const float d = 1 - (dx * dx + dy * dy);
        // The factor 1.6 makes a flat core: from d = 0.625 upwards alpha stays at its top of 90,
        // and below that it falls evenly to 0 at the rim. For d = 0.25 it is 0.4 * 90 = 36.
        // Outside the oval the pixel is fully transparent.
        const auto alpha = static_cast<std::uint8_t>(d > 0 ? std::min(1.0f, d * 1.6f) * 90 : 0);
        oval[static_cast<std::size_t>(y * kShadowWidth + x)] = lv::engine::Color32(0, 0, 0, alpha);
      }
    }
    return oval;
  }();
  return pixels;
}

// Each avatar's shadow has a picture of its own.
std::shared_ptr<lv::engine::Sprite> ShadowSprite() {
  auto texture = std::make_shared<lv::engine::Texture2D>(kShadowWidth, kShadowHeight);
  texture->name = "AvatarShadow";
  texture->SetPixels32(ShadowPixels());
  texture->Apply();
  // The pivot is the picture's centre, so the shadow lies evenly around its object's position; 64
  // x 32 pixels at 100 a unit make it 0.64 x 0.32 units.
  auto sprite = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, kShadowWidth, kShadowHeight), {0.5f, 0.5f}, 100);
  sprite->name = "AvatarShadow";
  return sprite;
}

// The functional points of the avatar, each a follower point and a mirrored root.
const std::vector<std::string>& FunctionalPoints() {
  // BuildUiAvatar pairs the same five names with item subtypes in a list of its own, so a point
  // added here for the world avatar has to be added there too.
  static const std::vector<std::string> points = {"point_wing_m", "cos_spirit", "cos_flag", "point_tail", "point_tool_r"};
  return points;
}

// The bones the tools hang on.
const std::vector<std::pair<BoneAttachment, std::string>>& ToolBones() {
  // Shared by the world and the interface avatar, so both offer the same attachments; the string
  // is the bone's name in the skeleton and, behind "bone_", the name of the follower object.
  static const std::vector<std::pair<BoneAttachment, std::string>> bones = {
      {BoneAttachment::tool_l, "tool_l"}, {BoneAttachment::tool_r, "tool_r"}, {BoneAttachment::rotate, "rotate"}};
  return bones;
}

// The item icons of the world: the subtypes the loader has item builders for.
const std::vector<std::pair<ItemType, ItemSubtype>>& IconSubtypes() {
  // Read twice: BuildLoader makes one item entry for each pair and Register one icon template, so
  // a pair added here reaches both.
  static const std::vector<std::pair<ItemType, ItemSubtype>> icons = {
      {ItemType::costume, ItemSubtype::hat},      {ItemType::costume, ItemSubtype::upper}, {ItemType::costume, ItemSubtype::lower},
      {ItemType::costume, ItemSubtype::shoes},    {ItemType::costume, ItemSubtype::wing},  {ItemType::appearance, ItemSubtype::hair},
      {ItemType::appearance, ItemSubtype::eyes}};
  return icons;
}

// The masterId forms the template's address, its kind string and the animation names of its
// skeleton; the guide travels in the kind string as a number.
struct FunctionalItem {
  ItemSubtype subtype;
  const char* itemId;
  const char* masterId;
  SkinTurnGuide guide;
};
// The world's functional items with a skeleton of their own.
const std::vector<FunctionalItem>& FunctionalItems() {
  static const std::vector<FunctionalItem> items = {{ItemSubtype::wing, "cwg00002__", "cwg00002", SkinTurnGuide::SingleObject},
                                                    {ItemSubtype::flag, "cfg00001__", "cfg00001", SkinTurnGuide::SingleObjectMultiAnimation}};
  return items;
}

// The aura effects the world's items name.
const std::vector<std::string>& Auras() {
  static const std::vector<std::string> auras = {"vfx_feather", "vfx_feather_left", "vfx_feather_right", "vfx_sparkle", "vfx_sparkle_back"};
  return auras;
}

// Cuts the text at each colon. The loop runs one step past the last character so that the final
// piece is pushed as well: "a:b:c" gives three parts, "loader" gives one, and an empty text gives
// a single empty part. Two colons in a row give an empty part between them.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ':') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// A functional point under parent: a follower of the skeleton's point of that name, linked as a
// follower point and as a mirrored root.
GameObject* AddPoint(const std::string& name, GameObject* parent, AvatarPointAttachmentLinker& linker, lv::engine::Behaviour* skeleton) {
  GameObject* point = Child(name, parent);
  auto* follower = point->AddComponent<sk::PointFollower>();
  // The interface avatar passes its graphic; the world avatar passes null, which leaves the
  // follower's renderer field as it was.
  if (skeleton) follower->skeletonRenderer = lv::engine::Ref<lv::engine::Behaviour>(skeleton);
  follower->slotName = name;
  follower->pointAttachmentName = name;
  auto* attachment = point->AddComponent<PointAttachemnt>();
  attachment->attachementName = name;
  // The same attachment goes into both lists, so they stay equal in length and order.
  linker.followersArray.emplace_back(attachment);
  linker.root.emplace_back(attachment);
  return point;
}

// The tool templates of an avatar: one inactive sprite template with the three orders.
AvatarToolPrefabGroup* AddToolGroup(GameObject* root, bool overlay, int front, int middle, int behind) {
  GameObject* tools = Child("Tools", root);
  auto* group = tools->AddComponent<AvatarToolPrefabGroup>();
  GameObject* toolTemplate = Child(AvatarTemplates::ToolTemplateName, tools);
  AvatarTemplates::BuildToolTemplate(toolTemplate);
  // Switched off because it serves only as the pattern named by defaultPrefab, and must not show
  // up as a tool itself.
  toolTemplate->SetActive(false);
  group->defaultPrefab = toolTemplate;
  group->isOverlayUI = overlay;
  group->frontLayer = front;
  group->middleLayer = middle;
  group->behideLayer = behind;
  return group;
}

// The object takes the last segment of the address as its name: "Prefabs/Avatar/AvatarRoot" gives
// "AvatarRoot". An address without a slash is used whole, since npos + 1 wraps round to 0. The
// lambda holds copies of its strings, as it runs long after this call has returned.
void RegisterBuilder(const std::string& address, const std::string& kind, bool iconSpine = false) {
  lv::engine::PrefabRegistry::Register(address, [kind, iconSpine, name = address.substr(address.rfind('/') + 1)] {
    auto* root = GameObject::Create(name);
    if (iconSpine) root->AddComponent<AvatarIconSpine>();
    // The factory stores only the kind and builds no children. The kind has to be set by the time
    // Awake reads it; an empty one ends in the unknown-kind error.
    root->AddComponent<AvatarTemplateBuilder>()->kind = kind;
    return root;
  });
}

}  // namespace

// Picks the builder by kind. The plain kinds are compared whole; the others need both their first
// word and their exact number of parts, so a string with a part too many or too few falls through
// to the error log.
void AvatarTemplateBuilder::Awake() {
  GameObject* root = gameObject();
  const std::vector<std::string> parts = Split(kind);
  // std::stoi throws on a part that is no number, and BuildLoader throws without its skeleton.
  // Catching here turns either into a log line; whatever was already added to the root by then
  // stays on it.
  try {
    if (kind == "loader") {
      AvatarTemplates::BuildLoader(root);
    } else if (kind == "world") {
      AvatarTemplates::BuildWorldAvatar(root, AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath),
                                        AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath));
    } else if (kind == "ui") {
      AvatarTemplates::BuildUiAvatar(root, AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath));
    } else if (parts.size() == 3 && parts[0] == "icon") {
      // The two numbers are the enum values Register wrote with std::to_string. The casts check no
      // range, so the numbers must come from the same enums.
      Lumaville::CategoryData category(Lumaville::ItemCategory::avatar, static_cast<ItemType>(std::stoi(parts[1])),
                                       static_cast<ItemSubtype>(std::stoi(parts[2])));
      AvatarTemplates::BuildIcon(root, AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath), category);
    } else if (parts.size() == 4 && parts[0] == "functional") {
      // Parts are use, master id and guide, in that order after the first word. Only "ui" selects
      // the interface version; another use gives the mesh one. A master id must hold no colon, or
      // the count of parts would no longer be four.
      AvatarTemplates::BuildFunctionalSkin(root, parts[2], static_cast<SkinTurnGuide>(std::stoi(parts[3])), parts[1] == "ui");
    } else {
      lv::engine::Debug::LogError("Unknown avatar template kind " + kind);
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("The avatar template " + kind + " could not be built: " + e.what());
  }
}

std::shared_ptr<const sk::SkeletonData> AvatarTemplates::ContentSkeleton(const std::string& path) {
  // Without a content system there is nothing to load from, so the result is null and no load is
  // tried.
  if (!lv::services::content::ContentSystem::Current()) return nullptr;
  auto asset = Lumaville::AddressableHelper::LoadAssetSyncWithExtension<lv::services::content::SkeletonDataAsset>(path, "", ".json", true);
  return asset ? asset->data() : nullptr;
}

// Writes the skeleton as JSON text and parses it, so no content file is needed. For "cwg00002" the
// animations are "cwg00002_front" and "cwg00002_back". The id is pasted in as it stands, so it
// must contain nothing that JSON would need escaped, such as a quote or a backslash.
std::shared_ptr<const sk::SkeletonData> AvatarTemplates::FunctionalSkeleton(const std::string& masterId) {
  const std::string json = R"({"name":")" + masterId + R"(","bones":[{"name":"root"}],"slots":[{"name":"body","bone":"root","attachment":"body"}],)"
                           R"("skins":[{"name":"default","attachments":[{"slot":"body","name":"body","width":16,"height":16}]}],)"
                           R"("animations":[{"name":")" + masterId + R"(_front","duration":1},{"name":")" + masterId + R"(_back","duration":1}]})";
  return sk::SkeletonData::Parse(json, masterId);
}

// The pattern the tool group points to; AddToolGroup calls this for both the world and the
// interface avatar.
void AvatarTemplates::BuildToolTemplate(GameObject* root) {
  root->AddComponent<lv::engine::SpriteRenderer>();
  root->AddComponent<ToolSpriteRenderer>();
}

void AvatarTemplates::BuildAura(GameObject* root) {
  root->AddComponent<lv::engine::ParticleSystem>();
  root->AddComponent<lv::engine::ParticleSystemRenderer>();
}

// Builds the parts first and the manager last, because the manager's fields point at the parts.
// All the pointers lead to components under root, which lives and dies with them; the returned
// manager belongs to root too. Also used by BuildRenderStage for the off-screen figure.
AvatarManager* AvatarTemplates::BuildWorldAvatar(GameObject* root, std::shared_ptr<const sk::SkeletonData> body,
                                                 std::shared_ptr<const sk::SkeletonData> face) {
  GameObject* body_go = Child("Skeleton", root);
  body_go->AddComponent<lv::engine::MeshRenderer>();
  auto* animation = body_go->AddComponent<sk::SkeletonAnimation>();
  // Set ahead of Initialize, which is when the skeleton is created with its starting skin.
  animation->initialSkinName = "template";
  // Without a skeleton the component stays uninitialized, but the rest of the hierarchy is still
  // built and wired.
  if (body) animation->Initialize(body);
  auto* linker = root->AddComponent<AvatarPointAttachmentLinker>();
  for (const std::string& name : FunctionalPoints()) AddPoint(name, body_go, *linker, nullptr);
  auto* bones = root->AddComponent<AvatarBoneContainer>();
  // Each bone gets an object with two components, the follower that names the bone and the tool
  // holder that refers to that follower; the slot list then lets the holder be found by its
  // attachment type.
  for (const auto& [type, bone] : ToolBones()) {
    GameObject* go = Child("bone_" + bone, body_go);
    auto* follower = go->AddComponent<sk::BoneFollower>();
    follower->boneName = bone;
    auto* tool = go->AddComponent<ToolBoneFollowerMesh>();
    tool->spinFollower = follower;
    bones->slots.push_back(BoneSlot{type, tool});
  }
  GameObject* face_go = Child("Face", root);
  auto* faceRenderer = face_go->AddComponent<lv::engine::MeshRenderer>();
  auto* faceAnimation = face_go->AddComponent<sk::SkeletonAnimation>();
  if (face) faceAnimation->Initialize(face);
  // The face is hidden to begin with; its object is switched off only after its skeleton has been
  // initialized. The manager keeps both its animation and its renderer.
  face_go->SetActive(false);
  GameObject* vfx = Child("Vfx", root);
  GameObject* work = Child("Work", root);
  // Hidden until needed, as is the face; the manager holds it as workAnimationObject.
  work->SetActive(false);
  GameObject* shadow = Child("Shadow", root);
  auto* shadowRenderer = shadow->AddComponent<lv::engine::SpriteRenderer>();
  shadowRenderer->sprite = ShadowSprite();
  // Lying on the floor under the feet, drawn before the figures.
  shadowRenderer->sortingOrder = -1;
  // A sprite stands upright in the XY plane; a quarter turn about X lays it flat on the floor.
  shadow->transform()->SetLocalEulerAngles({90, 0, 0});
  shadow->transform()->SetLocalPosition({0, kShadowLift, 0});
  AvatarToolPrefabGroup* group = AddToolGroup(root, false, 20, 10, -10);

  auto* manager = root->AddComponent<AvatarManager>();
  manager->skinType = SkinType::player;
  manager->skeletonAnimation = animation;
  manager->shadowObject = shadow;
  manager->avatarVfx.vfxParent = vfx->transform();
  manager->avatarWork.workAnimationObject = work;
  manager->avatarFaceEmotion.faceEmoSkeletonAnimation = faceAnimation;
  manager->avatarFaceEmotion.emotionRenderer = faceRenderer;
  manager->funtionalSkinHandler.attachmentLinker = linker;
  // The generator needs both: the group supplies the tool pattern and its orders, the container
  // the bones to hang tools on.
  manager->AvatarGenerator().prefabGroup = group;
  manager->AvatarGenerator().boneContainer = bones;
  return manager;
}

// The interface counterpart of BuildWorldAvatar. Depth comes from parenting under sixteen layer
// objects instead of sorting orders, and the ordered parts each carry a UIOrderer tied to the
// layer handler. It has no face, work object or shadow.
AvatarUiManager* AvatarTemplates::BuildUiAvatar(GameObject* root, std::shared_ptr<const sk::SkeletonData> body) {
  GameObject* layers = Child("Layers", root);
  auto* handler = layers->AddComponent<Lumaville::UILayerHandler>();
  // Order0 to Order15 are created in sequence, so the index in orders is also the place among the
  // siblings. The code below uses orders[5] directly and needs at least six of them.
  for (int i = 0; i < 16; ++i) handler->orders.emplace_back(Child("Order" + std::to_string(i), layers)->transform());
  // Layer 5 is the starting layer of the body, the functional points and the tools, which leaves
  // layers both behind and in front of it.
  GameObject* skeleton_go = Child("Skeleton", handler->orders[5].Get()->gameObject());
  auto* graphic = skeleton_go->AddComponent<sk::SkeletonGraphic>();
  graphic->initialSkinName = "template";
  if (body) graphic->Initialize(body);
  auto* orderer = root->AddComponent<SkinOrdererUI>();
  auto* linker = root->AddComponent<AvatarPointAttachmentLinker>();
  // Gives the object an orderer and files it under a type name. That name is the key of the slot,
  // so it has to match what later asks for the slot.
  auto addOrdered = [&](const std::string& type, GameObject* go) {
    auto* o = go->AddComponent<Lumaville::UIOrderer>();
    o->layerHandler = handler;
    orderer->slots.push_back(SkinOrdererUI::Slot{type, o});
  };
  const std::vector<std::pair<ItemSubtype, std::string>> typed = {
      {ItemSubtype::wing, "point_wing_m"}, {ItemSubtype::spirit, "cos_spirit"}, {ItemSubtype::flag, "cos_flag"},
      {ItemSubtype::tail, "point_tail"},   {ItemSubtype::toolR, "point_tool_r"}};
  for (const auto& [subtype, name] : typed) {
    // Two names are in play: the slot is filed under the subtype's name, while the follower uses
    // the skeleton's point name, such as "point_wing_m" for the wing.
    addOrdered(Lumaville::ItemSubtypeName(subtype), AddPoint(name, handler->orders[5].Get()->gameObject(), *linker, graphic));
  }
  // The tool bones share this one parent and one slot, "tool", so they change layer together.
  GameObject* toolLayer = Child("ToolLayer", handler->orders[5].Get()->gameObject());
  addOrdered("tool", toolLayer);
  auto* bones = root->AddComponent<AvatarBoneContainer>();
  for (const auto& [type, bone] : ToolBones()) {
    GameObject* go = Child("bone_" + bone, toolLayer);
    auto* follower = go->AddComponent<sk::BoneFollowerGraphic>();
    follower->skeletonRenderer = graphic;
    follower->boneName = bone;
    auto* tool = go->AddComponent<ToolBoneFollowerUI>();
    tool->spineFollower = follower;
    bones->slots.push_back(BoneSlot{type, tool});
  }
  // Front 12 and middle 8 lie above the body's layer 5, behind 2 lies below it; all three are
  // within the layers 0 to 15.
  AvatarToolPrefabGroup* group = AddToolGroup(root, true, 12, 8, 2);
  GameObject* vfx = Child("Vfx", root);

  auto* manager = root->AddComponent<AvatarUiManager>();
  manager->skinType = SkinType::player;
  manager->skeletonGraphic = graphic;
  manager->avatarVfx.vfxParent = vfx->transform();
  // The same orderer goes to the skin handler here and to the generator below, so both work on one
  // list of slots.
  manager->funtionalSkinHandler.ordererUI = orderer;
  manager->funtionalSkinHandler.attachmentLinker = linker;
  manager->AvatarGenerator().prefabGroup = group;
  manager->AvatarGenerator().boneContainer = bones;
  manager->AvatarGenerator().ordererUI = orderer;
  manager->AvatarGenerator().isUI = true;
  return manager;
}

// An icon needs just the body graphic and its manager. The category, decoded from the kind string,
// tells the manager which item type and subtype it stands for.
AvatarIconManager* AvatarTemplates::BuildIcon(GameObject* root, std::shared_ptr<const sk::SkeletonData> body,
                                              const Lumaville::CategoryData& category) {
  GameObject* skeleton_go = Child("Skeleton", root);
  auto* graphic = skeleton_go->AddComponent<sk::SkeletonGraphic>();
  graphic->initialSkinName = "template";
  if (body) graphic->Initialize(body);
  auto* icon = root->AddComponent<AvatarIconManager>();
  icon->skinType = SkinType::iconPartAvatar;
  icon->skeletonGraphic = graphic;
  icon->categoryData = category;
  return icon;
}

// The skeleton sits on a child, and the animation player and renderer on the root. The result is
// returned as the base type, so callers need not know whether the mesh or the interface version
// was built.
FuntionalSkinRenderer* AvatarTemplates::BuildFunctionalSkin(GameObject* root, const std::string& masterId, SkinTurnGuide guide, bool ui) {
  GameObject* skeleton_go = Child("Skeleton", root);
  if (ui) {
    skeleton_go->AddComponent<sk::SkeletonGraphic>()->Initialize(FunctionalSkeleton(masterId));
  } else {
    skeleton_go->AddComponent<lv::engine::MeshRenderer>();
    skeleton_go->AddComponent<sk::SkeletonAnimation>()->Initialize(FunctionalSkeleton(masterId));
  }
  // Skins with this guide tell front from back by animation and get no side objects; of the items
  // registered here that is the flag. The wing, a SingleObject, gets a Front and a Back child,
  // each marked with its direction.
  if (guide != SkinTurnGuide::SingleObjectMultiAnimation) {
    for (auto dir : {TurnDirectionForFunctionalSkin::Front, TurnDirectionForFunctionalSkin::Back}) {
      GameObject* side = Child(dir == TurnDirectionForFunctionalSkin::Front ? "Front" : "Back", skeleton_go);
      side->AddComponent<lv::engine::MeshRenderer>();
      side->AddComponent<FunctionalSkinTurnGuid>()->turnDir = dir;
    }
  }
  if (ui) {
    root->AddComponent<FunctionalSpinSkinAnimationPlayerUI>();
    return root->AddComponent<FunctionalSpineUISkinRenderer>();
  }
  root->AddComponent<FunctionalSpineSkinAnimationPlayer>();
  return root->AddComponent<FunctionalSpineSkinRenderer>();
}

void AvatarTemplates::BuildLoader(GameObject* root) {
  auto body = ContentSkeleton(BodySkeletonPath);
  // Thrown before a component is added, so a failed loader leaves no half-initialized controller
  // on the root; Awake logs the message.
  if (!body) throw std::runtime_error("the avatar skeleton is not in the content");
  auto* loader = root->AddComponent<AvatarSkinLoadController>();
  std::vector<AvatarSkinLoadController::ItemTypeData> items;
  // The entries share the one body skeleton and differ in their subtype alone.
  for (const auto& [type, subtype] : IconSubtypes()) {
    AvatarSkinLoadController::ItemTypeData item;
    item.Subtype = subtype;
    item.skeletonDataAsset = body;
    items.push_back(std::move(item));
  }
  loader->Initialize(body, lv::engine::Material("Spine/Skeleton"),
                     std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName)), std::move(items), nullptr);
  // Comes after Initialize, since the stage sets its figure and cameras on this loader. A null
  // face is accepted here, unlike a null body.
  BuildRenderStage(root, *loader, body, ContentSkeleton(FaceSkeletonPath));
}

void AvatarTemplates::BuildRenderStage(GameObject* root, AvatarSkinLoadController& loader,
                                       std::shared_ptr<const sk::SkeletonData> body,
                                       std::shared_ptr<const sk::SkeletonData> face) {
  // Far below the world, where no other camera looks and nothing else stands.
  GameObject* stage = Child("RenderStage", root);
  // A world position, so the stage starts at the same place wherever root stands; being a child,
  // it goes away together with root.
  stage->transform()->SetPosition(kRenderStagePosition);
  GameObject* figure = Child("RenderAvatar", stage);
  figure->transform()->SetLocalScale({kRenderAvatarScale, kRenderAvatarScale, kRenderAvatarScale});
  AvatarManager* manager = BuildWorldAvatar(figure, std::move(body), std::move(face));
  // No shadow under a picture's figure.
  if (manager->shadowObject) manager->shadowObject->SetActive(false);
  // The figure is kept switched off between pictures, so whoever makes one has to switch it on
  // first.
  figure->SetActive(false);
  // Each camera looks at the figure from in front, drawing it alone over a clear background; they
  // draw only when a picture is made.
  const auto camera = [stage](const char* name, float height, float size) {
    GameObject* go = Child(name, stage);
    // Standing 10 in front of the figure with a far plane of 20, the camera sees from 0.1 to 20
    // ahead, which puts the figure in the middle of its depth. The height is measured from the
    // stage, not from the world's floor.
    go->transform()->SetLocalPosition({0, height, -kRenderCameraDistance});
    auto* c = go->AddComponent<lv::engine::Camera>();
    c->SetOrthographic(true);
    c->SetOrthographicSize(size);
    c->SetNearClipPlane(0.1f);
    c->SetFarClipPlane(kRenderCameraDistance * 2);
    c->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
    c->SetBackgroundColor(lv::engine::Color::clear());
    c->SetDepth(-20);
    // Left disabled so that it costs no drawing in ordinary frames.
    c->SetEnabled(false);
    return c;
  };
  loader.avatarManager = manager;
  loader.iconCamera = camera("IconCamera", kIconCameraHeight, kIconCameraSize);
  loader.poseCamera = camera("PoseCamera", kPoseCameraHeight, kPoseCameraSize);
}

// Only stores factories and builds nothing yet, so it can run before the content is loaded. It has
// to run before the first of these addresses is asked for.
void AvatarTemplates::Register() {
  RegisterBuilder(AvatarSkinLoadController::TemplateAddress, "loader");
  RegisterBuilder(WorldAvatarAddress, "world");
  RegisterBuilder(UiAvatarAddress, "ui");
  for (const auto& [type, subtype] : IconSubtypes()) {
    // The enum values go into the kind as decimal numbers, the form Awake reads back. The final
    // true adds an AvatarIconSpine to the root next to the builder.
    RegisterBuilder(std::string(Lumaville::IconSpineUtils::IconPrefabPath) + AvatarUtil::GetIconSkeletonNameBySubType(type, subtype),
                    "icon:" + std::to_string(static_cast<int>(type)) + ":" + std::to_string(static_cast<int>(subtype)), true);
  }
  for (const auto& item : FunctionalItems()) {
    // Two templates for each item, for example "Avatar/Functional/cwg00002/mesh" and
    // "Avatar/Functional/cwg00002/ui". As the last segment gives the name, their roots are called
    // "mesh" and "ui".
    for (const char* use : {"mesh", "ui"}) {
      RegisterBuilder(std::string("Avatar/Functional/") + item.masterId + "/" + use,
                      std::string("functional:") + use + ":" + item.masterId + ":" + std::to_string(static_cast<int>(item.guide)));
    }
  }
  for (const std::string& aura : Auras()) {
    // Built at once in the factory, without a kind or a builder: an aura is two components on a
    // single root, with no children whose pointers would have to lead into each copy. The name is
    // captured by value because the factory outlives the loop.
    lv::engine::PrefabRegistry::Register(std::string(Lumaville::ParticleFactory::ParticlePath) + aura, [aura] {
      auto* root = GameObject::Create(aura);
      BuildAura(root);
      return root;
    });
  }
}

}  // namespace Orvenic::Hollowmere::Avatar
