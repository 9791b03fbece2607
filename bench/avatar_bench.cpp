// The avatar's hot paths: a full avatar build (an item in each of the 28 slots, every replaceable
// attachment of the template, masked and patterned costume parts) from request to skin, with the
// frames it spreads over; the repack alone into atlases of 1024 and 2048; the mask-and-pattern blend
// of one 256 x 256 part; the static-icon cache's borrow and return over 1,000 distinct records (two
// slots worn, or every slot), with the spread of the records' hash (distinct hashes per record).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "avatar/build/avatar_skin_builder.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "core/multi_tier_cache.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_id.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/scene_manager.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

namespace {

namespace avatar = Orvenic::Hollowmere::Avatar;
namespace sk = lv::engine::skeleton;
using Lumaville::ItemSubtype;

// The picture is one flat colour, so its size alone sets the cost of whatever copies or blends it.
std::shared_ptr<lv::engine::Sprite> Picture(int size, lv::engine::Color32 c) {
  auto t = std::make_shared<lv::engine::Texture2D>(size, size, lv::engine::TextureFormat::RGBA32, false);
  t->SetPixels32(std::vector<lv::engine::Color32>(static_cast<std::size_t>(size * size), c));
  return lv::engine::Sprite::Create(std::move(t), lv::engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f});
}

class Images final : public avatar::IAvatarPartImages {
 public:
  std::map<std::string, std::shared_ptr<lv::engine::Sprite>> sprites;
  // A path with no picture gives null and not an exception, so an id that was never registered
  // shows up as a missing picture.
  std::shared_ptr<lv::engine::Sprite> Find(const std::string& path) const override {
    auto it = sprites.find(path);
    return it == sprites.end() ? nullptr : it->second;
  }
};

// The template skeleton: every slot the builder fills, with one template attachment each.
std::shared_ptr<const sk::SkeletonData> Template() {
  // A set, because a slot name listed under several subtypes must appear in the skeleton only
  // once; it also makes the order of the slots the same on each run.
  std::set<std::string> names;
  for (const auto& [subtype, slots] : avatar::AvatarSkinBuilder::subtypeToSlotName()) names.insert(slots.begin(), slots.end());
  std::string slots, attachments;
  for (const auto& n : names) {
    // One name serves as both the slot and its attachment. The comma goes before each entry but
    // the first, which keeps the joined text valid JSON.
    slots += std::string(slots.empty() ? "" : ",") + R"({"name":")" + n + R"(","attachment":")" + n + R"("})";
    attachments += std::string(attachments.empty() ? "" : ",") + R"({"slot":")" + n + R"(","name":")" + n + R"(","width":32,"height":32})";
  }
  // The default skin stays empty; the attachments to be replaced are all in the skin named
  // "template".
  return sk::SkeletonData::Parse(R"({"bones":[{"name":"root"}],"slots":[)" + slots + R"(],"skins":[{"name":"default","attachments":[]},)"
                                 R"({"name":"template","attachments":[)" + attachments + R"(]}],"animations":[]})");
}

// The code of a subtype for its kind of item (skin, appearance or costume).
std::string CodeOf(ItemSubtype subtype) {
  // The table can list a subtype under codes of different kinds, so the first letter decides:
  // value 0 takes an 's' code, 1 to 12 an 'a' code, 13 and up a 'c' code. The first match wins,
  // and no match gives an empty string.
  const int v = static_cast<int>(subtype);
  const char kind = v == 0 ? 's' : v <= 12 ? 'a' : 'c';
  for (const auto& [code, s] : Lumaville::ItemSubtypeCodes) {
    if (s == subtype && code[0] == kind) return std::string(code);
  }
  return "";
}

// The order of the members matters: the scenes are built on the engine's loop, so the engine must
// be constructed before them and destroyed after them. The loader is a component of a game object,
// held here as a plain pointer and not deleted by this struct.
struct Build {
  lv::engine::EngineHost engine;
  lv::engine::SceneManager scenes{engine.Loop()};
  std::shared_ptr<Images> images = std::make_shared<Images>();
  avatar::AvatarSkinLoadController* loader = nullptr;
  Lumaville::AvatarDataV2 look;
  int attachments = 0;
  int masked = 0;

  // Static, since it runs in the initialiser list before the engine exists. Turning the log off is
  // a side effect that outlasts the fixture.
  static lv::engine::EngineOptions Options() {
    lv::engine::Debug::SetLogEnabled(false);
    lv::engine::EngineOptions options;
    options.clock = std::make_shared<lv::engine::VirtualClock>();
    return options;
  }
  Build() : engine(Options()) {
    avatar::MaskPartAvatar::RegisterBlitShader();
    auto data = Template();
    loader = lv::engine::GameObject::Create("AvatarSkinBuilder")->AddComponent<avatar::AvatarSkinLoadController>();
    // The loader gets the same shared picture table that the loop below fills, so the pictures may
    // be added after this call but must be there before the first Run.
    loader->Initialize(data, lv::engine::Material("Spine/Skeleton"),
                       std::make_shared<lv::engine::Material>(std::string(avatar::MaskPartAvatar::kBlitShaderName)), {}, images);
    for (ItemSubtype subtype : Lumaville::AvatarDataV2::SlotOrder()) {
      const std::string code = CodeOf(subtype);
      if (code.empty()) continue;
      // The same bound as in CodeOf: values from 13 up are costume parts.
      const bool costume = static_cast<int>(subtype) >= 13;
      const bool tinted = costume && (subtype == ItemSubtype::hat || subtype == ItemSubtype::upper || subtype == ItemSubtype::lower);
      // With the code "cht" a tinted part reads "cht10001_ff3366_p01" and an untinted one
      // "cht10001__".
      const std::string raw = code + "10001" + (tinted ? "_ff3366_p01" : "__");
      look[subtype] = raw;
      const Lumaville::ItemId id = Lumaville::ItemId::Parse(raw);
      for (const auto& e : loader->SkinBuilder().replaceAttachments()) {
        if (e.Subtype != subtype) continue;
        // The keys come from the builder's own path functions, so they follow any change to its
        // naming. An item with several replaceable attachments gets a picture for each.
        images->sprites[avatar::AvatarSkinBuilder::SubtypePath(id, e.AttachmentName)] = Picture(32, {200, 180, 160, 255});
        ++attachments;
        if (tinted) {
          images->sprites[avatar::AvatarSkinBuilder::MaskPath(id, e.AttachmentName)] = Picture(32, {0, 0, 255, 255});
          images->sprites[avatar::AvatarSkinBuilder::PatternPath(id, e.AttachmentName)] = Picture(32, {250, 220, 40, 128});
          ++masked;
        }
      }
    }
  }
  // Ticks until the build is done; the frames it took.
  int Run(avatar::AvatarSkin& out) {
    // The build advances only through the ticks made here, so the count is the number of frames it
    // was spread over, and 0 if the task is already complete when it is returned.
    auto task = loader->EnqueueLoadAsync(look, true, {}, false);
    int frames = 0;
    while (!task.IsCompleted()) {
      engine.Tick(1.0 / 60);
      ++frames;
    }
    out = task.GetResult();
    return frames;
  }
};

void BM_FullAvatarBuild(benchmark::State& state) {
  // Made once outside the timed loop, so the skeleton and the source pictures do not count towards
  // the figure.
  Build build;
  int frames = 0;
  for (auto _ : state) {
    avatar::AvatarSkin skin;
    frames = build.Run(skin);
    build.loader->ReturnSkin(skin);
    // Without this, a later iteration could be handed the atlas of an earlier one and would time a
    // cache lookup in place of a repack.
    sk::SkinRepacker::ClearCache();
  }
  state.counters["frames"] = frames;
  state.counters["attachments"] = build.attachments;
  state.counters["masked"] = build.masked;
}

void BM_RepackOnly(benchmark::State& state) {
  Build build;
  avatar::AvatarSkin skin;
  // One untimed build supplies the skin that every iteration repacks.
  build.Run(skin);
  sk::RepackOptions options;
  options.maxAtlasSize = static_cast<int>(state.range(0));
  options.padding = 1;
  const lv::engine::Material source("Spine/Skeleton");
  for (auto _ : state) {
    auto repacked = sk::SkinRepacker::GetRepackedSkin(*skin.Skin, "Avatar", source, options);
    benchmark::DoNotOptimize(repacked.texture);
    sk::SkinRepacker::ClearCache();
  }
  state.counters["regions"] = static_cast<double>(skin.Skin->size());
}

void BM_MaskAndPatternBlend256(benchmark::State& state) {
  auto base = Picture(256, {200, 180, 160, 255});
  auto mask = Picture(256, {0, 0, 255, 200});
  auto pattern = Picture(256, {250, 220, 40, 60});
  for (auto _ : state) {
    // The tint is the ff3366 of the full build's ids as fractions: 0x33 is 51, and 51 / 255 = 0.2;
    // 0x66 is 102, and 102 / 255 = 0.4.
    auto texture = avatar::MaskPartAvatar::CreateMaskTexture(base, mask, pattern, {1, 0.2f, 0.4f, 1});
    benchmark::DoNotOptimize(texture);
  }
  // An item here is a pixel, 65,536 to an iteration.
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}

void BM_StaticIconBorrowAndReturn(benchmark::State& state) {
  // Whole avatars (every slot worn) that differ in their shirt and hat, as players' looks do; keyed
  // by the record's own hash or by the icon cache's.
  const bool full = state.range(0) != 0;
  const bool cacheHash = state.range(1) != 0;
  std::vector<Lumaville::AvatarDataV2> records(1000);
  std::set<std::size_t> hashes;
  for (int i = 0; i < 1000; ++i) {
    auto& r = records[static_cast<std::size_t>(i)];
    if (full) {
      for (ItemSubtype subtype : Lumaville::AvatarDataV2::SlotOrder()) r[subtype] = CodeOf(subtype) + "10001__";
    }
    // Set after the fill above, which would otherwise overwrite both. Shirts run from 10000 to
    // 10999; hats step by 7 and wrap, so record 1 wears 20007 and record 143 wears 20001. As 7 and
    // 1000 share no factor, the hats are all different too.
    r.Upper = "csh" + std::to_string(10000 + i) + "__";
    r.Hat = "cht" + std::to_string(20000 + (i * 7) % 1000) + "__";
    hashes.insert(cacheHash ? avatar::AvatarDataKeyHash()(r) : r.GetHashCode());
  }
  // Generic, because the two caches differ in their hash and are therefore different types. Each
  // record is borrowed or added once in the first pass and returned once in the second.
  auto run = [&](auto& cache) {
    int value = 0;
    for (const auto& r : records) {
      if (!cache.TryBorrow(r, value)) cache.Add(r, 1);
    }
    for (const auto& r : records) cache.Return(r);
    benchmark::DoNotOptimize(value);
  };
  for (auto _ : state) {
    if (cacheHash) {
      // A new cache for each iteration, so no entries carry over; its construction and destruction
      // are part of the time. The values are plain ints, so the callback has nothing to release.
      Lumaville::MultiTierCache<Lumaville::AvatarDataV2, int, avatar::AvatarDataKeyHash> cache(4, [](const Lumaville::AvatarDataV2&, int) {});
      run(cache);
    } else {
      Lumaville::MultiTierCache<Lumaville::AvatarDataV2, int> cache(4, [](const Lumaville::AvatarDataV2&, int) {});
      run(cache);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  // 1.0 means that no two records share a hash; 0.25 would mean 250 different hashes for the 1,000
  // records.
  state.counters["distinct_hashes_per_record"] = static_cast<double>(hashes.size()) / 1000.0;
}

}  // namespace

BENCHMARK(BM_FullAvatarBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepackOnly)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskAndPatternBlend256)->Unit(benchmark::kMicrosecond);
// The first argument fills every slot, the second picks the icon cache's hash: two slots with the
// record's own hash, then all slots with each of the two hashes.
BENCHMARK(BM_StaticIconBorrowAndReturn)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
