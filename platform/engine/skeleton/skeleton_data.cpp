/*
 * Turns skeleton JSON into checked, index-linked data. The JSON is first read into plain records
 * that refer to each other by name; Parse then resolves these names to indexes and throws
 * SkeletonDataException at the first one it cannot resolve. The order of the passes matters: slots
 * need the bones, skins need the slots, and animations need both. Helpers convert colours, curves,
 * attachments and key lists, and the Find methods serve both Parse and later callers.
 */
#include "engine/skeleton/skeleton_data.hpp"

#include <algorithm>
#include <optional>

#include "base/json/json.hpp"
#include "engine/skeleton/skin.hpp"

namespace lv::engine::skeleton {
namespace file {

// The records in this namespace mirror the JSON, with links still held as names. Their
// initialisers are the neutral values a record starts from, such as scale 1 and position 0.
struct BoneRecord {
  std::string name;
  std::string parent;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
LV_JSON_STRUCT(BoneRecord, (), (name, parent, x, y, rotation, scaleX, scaleY))

struct SlotRecord {
  std::string name;
  std::string bone;
  std::string color;
  std::string dark;
  std::string attachment;
};
LV_JSON_STRUCT(SlotRecord, (), (name, bone, color, dark, attachment))

struct AttachmentRecord {
  std::string slot;
  std::string name;
  // A record whose type is left at its initial value becomes a region attachment.
  std::string type = "region";
  std::string path;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  std::string color;
  std::vector<float> uvs;
  std::vector<float> vertices;
  std::vector<int> triangles;
};
LV_JSON_STRUCT(AttachmentRecord, (),
               (slot, name, type, path, x, y, rotation, scaleX, scaleY, width, height, color, uvs, vertices, triangles))

struct SkinRecord {
  std::string name;
  std::vector<std::string> bones;
  std::vector<std::string> constraints;
  std::vector<AttachmentRecord> attachments;
};
LV_JSON_STRUCT(SkinRecord, (), (name, bones, constraints, attachments))

struct RotateRecord {
  float time = 0;
  float angle = 0;
  std::string curve;
};
LV_JSON_STRUCT(RotateRecord, (), (time, angle, curve))

struct TranslateRecord {
  float time = 0;
  float x = 0, y = 0;
  std::string curve;
};
LV_JSON_STRUCT(TranslateRecord, (), (time, x, y, curve))

struct ScaleRecord {
  float time = 0;
  // Scale keys start from 1, not 0 as translate keys do, since 1 is the scale that changes
  // nothing.
  float x = 1, y = 1;
  std::string curve;
};
LV_JSON_STRUCT(ScaleRecord, (), (time, x, y, curve))

struct BoneTimelineRecord {
  std::string bone;
  std::vector<RotateRecord> rotate;
  std::vector<TranslateRecord> translate;
  std::vector<ScaleRecord> scale;
};
LV_JSON_STRUCT(BoneTimelineRecord, (), (bone, rotate, translate, scale))

struct AttachmentKeyRecord {
  float time = 0;
  std::string name;
};
LV_JSON_STRUCT(AttachmentKeyRecord, (), (time, name))

struct ColorKeyRecord {
  float time = 0;
  std::string color;
  std::string curve;
};
LV_JSON_STRUCT(ColorKeyRecord, (), (time, color, curve))

struct SlotTimelineRecord {
  std::string slot;
  std::vector<AttachmentKeyRecord> attachment;
  std::vector<ColorKeyRecord> color;
};
LV_JSON_STRUCT(SlotTimelineRecord, (), (slot, attachment, color))

struct EventRecord {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};
LV_JSON_STRUCT(EventRecord, (), (time, name, intValue, floatValue, stringValue))

struct AnimationRecord {
  std::string name;
  // Optional, so that a written duration of 0 can be told from no duration at all.
  std::optional<float> duration;
  std::vector<BoneTimelineRecord> bones;
  std::vector<SlotTimelineRecord> slots;
  std::vector<EventRecord> events;
};
LV_JSON_STRUCT(AnimationRecord, (), (name, duration, bones, slots, events))

struct SkeletonFile {
  std::string name;
  std::vector<BoneRecord> bones;
  std::vector<SlotRecord> slots;
  std::vector<SkinRecord> skins;
  std::vector<AnimationRecord> animations;
};
LV_JSON_STRUCT(SkeletonFile, (), (name, bones, slots, skins, animations))

}  // namespace file

namespace {

// Gives 0 to 15 for a digit of either case, and -1 for any other character, which the colour
// parser takes as a failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" or "RRGGBBAA"; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 1 and is replaced only when the text has a fourth pair. "FF8000" gives 1,
  // 128/255 (about 0.5), 0 and alpha 1, while "FF800080" lowers alpha to about 0.5 as well.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Empty text means the colour was not given and yields the fallback. Text that is present but
// malformed is an error, with `where` telling the reader which entry holds it.
Color ColorOrThrow(std::string_view text, Color fallback, const std::string& where) {
  if (text.empty()) return fallback;
  auto color = ParseHexColor(text);
  if (!color) throw SkeletonDataException(where + ": invalid colour '" + std::string(text) + "'");
  return *color;
}

// Builds the attachment class that the record's type names. A point returns early because it has
// only a place and an angle; regions and meshes go on to share the path, size, colour and atlas
// region set at the end.
std::shared_ptr<Attachment> MakeAttachment(const file::AttachmentRecord& r, const std::string& where) {
  if (r.name.empty()) throw SkeletonDataException(where + ": an attachment without a name");
  if (r.type == "point") {
    auto point = std::make_shared<PointAttachment>(r.name);
    point->x = r.x;
    point->y = r.y;
    point->rotation = r.rotation;
    return point;
  }
  std::shared_ptr<RenderableAttachment> out;
  if (r.type == "region") {
    auto region = std::make_shared<RegionAttachment>(r.name);
    region->x = r.x;
    region->y = r.y;
    region->rotation = r.rotation;
    region->scaleX = r.scaleX;
    region->scaleY = r.scaleY;
    out = region;
  } else if (r.type == "mesh") {
    auto mesh = std::make_shared<MeshAttachment>(r.name);
    // The uvs are u, v pairs, so an odd count would leave a vertex with half its coordinates.
    if (r.uvs.size() % 2 != 0) throw SkeletonDataException(where + ": mesh '" + r.name + "' has an odd number of uvs");
    for (int t : r.triangles) {
      // Each triangle entry is a vertex number, and vertex t uses uvs 2t and 2t + 1. With 8 uvs
      // there are 4 vertices: entry 3 passes (6 < 8) and entry 4 is refused (8 >= 8).
      if (t < 0 || static_cast<std::size_t>(t) * 2 >= r.uvs.size()) {
        throw SkeletonDataException(where + ": mesh '" + r.name + "' has a triangle outside its vertices");
      }
    }
    mesh->uvs = r.uvs;
    mesh->vertices = r.vertices;
    mesh->triangles = r.triangles;
    out = mesh;
  } else {
    throw SkeletonDataException(where + ": unknown attachment type '" + r.type + "'");
  }
  // The path falls back to the attachment's name, and the atlas region below takes the same result
  // as its name.
  out->path = r.path.empty() ? r.name : r.path;
  out->width = r.width;
  out->height = r.height;
  out->color = ColorOrThrow(r.color, Color::white(), where + "." + r.name);
  // Every region or mesh gets an AtlasRegion object of its own, with a rectangle of the record's
  // size starting at (0, 0).
  auto region = std::make_shared<AtlasRegion>();
  region->name = out->path;
  region->rect = Rect(0, 0, r.width, r.height);
  out->region = std::move(region);
  return out;
}

CurveType CurveOrThrow(std::string_view text, const std::string& where) {
  if (text.empty() || text == "linear") return CurveType::Linear;
  if (text == "stepped") return CurveType::Stepped;
  throw SkeletonDataException(where + ": unknown curve '" + std::string(text) + "'");
}

// Keys must not go back in time; the latest key's time is kept in `last`.
template <typename Record>
void CheckTimes(const std::vector<Record>& keys, const std::string& where, float& last) {
  // Equal times are allowed, so 0, 0.5, 0.5 passes and 0, 0.5, 0.2 throws. As `last` is only ever
  // raised, passing the same variable for list after list leaves the latest time of them all.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0 || (i > 0 && keys[i].time < keys[i - 1].time)) {
      throw SkeletonDataException(where + ": keys out of time order");
    }
    last = std::max(last, keys[i].time);
  }
}

// Needs the bones and slots of `data` complete, because names are resolved against them and
// timelineOfBone is sized from the bone count.
AnimationData MakeAnimation(const file::AnimationRecord& a, const SkeletonData& data) {
  const std::string where = "animations." + a.name;
  if (a.duration && *a.duration < 0) throw SkeletonDataException(where + ": negative duration");
  AnimationData out{a.name, 0, {}, {}, {}, std::vector<int>(data.bones.size(), -1)};
  float last = 0;
  for (const auto& b : a.bones) {
    const int bone = data.FindBoneIndex(b.bone);
    if (bone < 0) throw SkeletonDataException(where + ": unknown bone '" + b.bone + "'");
    // timelineOfBone has room for one timeline per bone, so a second entry for the same bone is
    // refused instead of hiding the first.
    if (out.timelineOfBone[static_cast<std::size_t>(bone)] >= 0) {
      throw SkeletonDataException(where + ": two timelines for bone '" + b.bone + "'");
    }
    const std::string at = where + "." + b.bone;
    CheckTimes(b.rotate, at + ".rotate", last);
    CheckTimes(b.translate, at + ".translate", last);
    CheckTimes(b.scale, at + ".scale", last);
    BoneTimeline timeline{bone, {}, {}, {}};
    for (const auto& k : b.rotate) timeline.rotate.push_back({k.time, k.angle, CurveOrThrow(k.curve, at)});
    for (const auto& k : b.translate) timeline.translate.push_back({k.time, {k.x, k.y}, CurveOrThrow(k.curve, at)});
    for (const auto& k : b.scale) timeline.scale.push_back({k.time, {k.x, k.y}, CurveOrThrow(k.curve, at)});
    // The index is taken before the push, when the size is still the position the timeline will
    // get. In a skeleton of three bones, timelines for bone 2 and then bone 0 leave {1, -1, 0}.
    out.timelineOfBone[static_cast<std::size_t>(bone)] = static_cast<int>(out.bones.size());
    out.bones.push_back(std::move(timeline));
  }
  for (const auto& s : a.slots) {
    const int slot = data.FindSlotIndex(s.slot);
    if (slot < 0) throw SkeletonDataException(where + ": unknown slot '" + s.slot + "'");
    const std::string at = where + "." + s.slot;
    CheckTimes(s.attachment, at + ".attachment", last);
    CheckTimes(s.color, at + ".color", last);
    SlotTimeline timeline{slot, {}, {}};
    for (const auto& k : s.attachment) timeline.attachment.push_back({k.time, k.name});
    for (const auto& k : s.color) {
      timeline.color.push_back({k.time, ColorOrThrow(k.color, Color::white(), at), CurveOrThrow(k.curve, at)});
    }
    out.slots.push_back(std::move(timeline));
  }
  // Events count towards the length too, so an event after the last pose key extends an animation
  // that has no duration of its own.
  CheckTimes(a.events, where + ".events", last);
  for (const auto& e : a.events) {
    if (e.name.empty()) throw SkeletonDataException(where + ": an event without a name");
    out.events.push_back({e.time, e.name, e.intValue, e.floatValue, e.stringValue});
  }
  // A written duration wins even when it is shorter than the last key: keys up to 2 with a
  // duration of 1.5 give 1.5.
  out.duration = a.duration ? *a.duration : last;
  return out;
}

}  // namespace

// A non-empty `name` argument takes precedence over the name in the JSON. Nothing is returned
// until every pass has succeeded, so a caller never receives half-built data.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view json, std::string name) {
  file::SkeletonFile f;
  try {
    f = lv::json::Parse<file::SkeletonFile>(json);
  } catch (const std::exception& e) {
    // Reading errors are rethrown as SkeletonDataException, so callers have one type to catch for
    // bad JSON and bad content alike.
    throw SkeletonDataException(std::string("skeleton data: ") + e.what());
  }
  auto data = std::make_shared<SkeletonData>();
  data->name = name.empty() ? f.name : std::move(name);

  for (const auto& b : f.bones) {
    if (b.name.empty()) throw SkeletonDataException("bones: a bone without a name");
    if (data->FindBoneIndex(b.name) >= 0) throw SkeletonDataException("bones: duplicate bone '" + b.name + "'");
    // The index is the bone's position in the vector, and a parent of -1 marks a root.
    BoneData bone{b.name, static_cast<int>(data->bones.size()), -1, b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    if (!b.parent.empty()) {
      // Only the bones already added are searched, so a parent listed later, or the bone itself,
      // counts as unknown. This keeps parent < index for each bone, which
      // Skeleton::UpdateWorldTransform needs to work in a single pass.
      bone.parent = data->FindBoneIndex(b.parent);
      if (bone.parent < 0) throw SkeletonDataException("bones." + b.name + ": unknown parent '" + b.parent + "'");
    }
    data->bones.push_back(std::move(bone));
  }
  for (const auto& s : f.slots) {
    if (s.name.empty()) throw SkeletonDataException("slots: a slot without a name");
    if (data->FindSlotIndex(s.name) >= 0) throw SkeletonDataException("slots: duplicate slot '" + s.name + "'");
    SlotData slot;
    slot.name = s.name;
    slot.index = static_cast<int>(data->slots.size());
    // A slot that names no bone hangs on bone 0, the first in the list.
    slot.boneIndex = s.bone.empty() ? 0 : data->FindBoneIndex(s.bone);
    // The second test covers a skeleton without bones, where the default of 0 would point at
    // nothing.
    if (slot.boneIndex < 0 || (data->bones.empty() && s.bone.empty())) {
      throw SkeletonDataException("slots." + s.name + ": unknown bone '" + s.bone + "'");
    }
    slot.color = ColorOrThrow(s.color, Color::white(), "slots." + s.name);
    if (!s.dark.empty()) {
      slot.hasDarkColor = true;
      slot.darkColor = ColorOrThrow(s.dark, Color::black(), "slots." + s.name);
      // The dark colour is made opaque even if its text carries an alpha pair.
      slot.darkColor.a = 1;
    }
    slot.attachmentName = s.attachment;
    data->slots.push_back(std::move(slot));
  }
  for (const auto& k : f.skins) {
    // Skin names must be unique because FindSkin returns the first match, and a later twin could
    // never be reached by name.
    if (data->FindSkin(k.name)) throw SkeletonDataException("skins: duplicate skin '" + k.name + "'");
    auto skin = std::make_shared<Skin>(k.name);
    for (const auto& b : k.bones) skin->AddBone(b);
    for (const auto& c : k.constraints) skin->AddConstraint(c);
    const std::string where = "skins." + k.name;
    for (const auto& a : k.attachments) {
      const int slot = data->FindSlotIndex(a.slot);
      if (slot < 0) throw SkeletonDataException(where + ": unknown slot '" + a.slot + "'");
      // Attachments are stored under slot index and name together, the same pair that
      // Skeleton::GetAttachment looks up.
      skin->SetAttachment(slot, a.name, MakeAttachment(a, where));
    }
    data->skins.push_back(std::move(skin));
  }
  data->defaultSkin_ = data->FindSkin("default");
  // With no skins at all the default skin stays null, and Skeleton::GetAttachment checks for that.
  if (!data->defaultSkin_ && !data->skins.empty()) data->defaultSkin_ = data->skins.front();
  for (const auto& a : f.animations) {
    if (a.name.empty() || data->FindAnimation(a.name)) {
      throw SkeletonDataException("animations: missing or duplicate name '" + a.name + "'");
    }
    data->animations.push_back(MakeAnimation(a, *data));
  }
  return data;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(std::string_view skinName) const {
  for (const auto& s : skins) {
    if (s->name() == skinName) return s;
  }
  return nullptr;
}

// A linear scan that compares names. Callers that ask repeatedly should keep the index, which
// stays the same as long as the slots do.
int SkeletonData::FindSlotIndex(std::string_view slotName) const {
  for (const auto& s : slots) {
    if (s.name == slotName) return s.index;
  }
  return -1;
}

int SkeletonData::FindBoneIndex(std::string_view boneName) const {
  for (const auto& b : bones) {
    if (b.name == boneName) return b.index;
  }
  return -1;
}

// The pointer leads into the animations vector, so it holds only while that vector is left
// unchanged.
const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const auto& a : animations) {
    if (a.name == animationName) return &a;
  }
  return nullptr;
}

}  // namespace lv::engine::skeleton
