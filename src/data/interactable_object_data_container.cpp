/*
 * Fills and serves lookup tables from two sources: server maps, which arrive through the callbacks
 * registered by AddStaticStorageObjects, and local JSON assets, which InitAsync reads or takes
 * from a read that ReadLocalDataAhead started. The server tables are immutable, swapped under
 * mutex_ and reached through the pointer copies that Tables() hands out. The local tables have no
 * lock and are assigned together at the end of InitAsync. GetInteractableDataById joins both
 * sources by writing the animation and the minigame into the interaction record it returns.
 */
#include "data/interactable_object_data_container.hpp"

#include <exception>
#include <utility>

#include "base/text.hpp"
#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// The content data asset at `address`: the local data file "Assets/QvResources/Data/" + address +
// ".json" through the text assets; none when it is missing.
lv::engine::Task<std::optional<std::string>> LoadDataAsset(std::string address) {
  // The shared pointer stays in the coroutine frame, which keeps the loader alive across the
  // await. The address is taken by value for the same reason: a view could dangle once the caller
  // goes on.
  std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
  std::string path = std::string(kQvResourcesRoot) + "Data/" + address + ".json";
  std::optional<std::string> text = co_await loader->LoadTextAsync(path);
  co_return text;
}

// The "Datas" array of a content data asset, read as T records; none when the asset has no such
// array (or it is null). An asset that is missing or not a JSON object throws.
template <class T>
std::optional<std::vector<T>> ReadDatas(const std::optional<std::string>& text, std::string_view address) {
  if (!text)
    throw MasterDataError("InteractableObjectDataContainer: the content asset " + std::string(address) +
                          " cannot be loaded");
  try {
    const lv::json::Document document(*text);
    if (!document.Root().is_object()) {
      throw MasterDataError("InteractableObjectDataContainer: the content asset " + std::string(address) +
                            " is not a JSON object");
    }
    const boost::json::value* datas = document.Root().as_object().if_contains("Datas");
    // {"Datas": null} and {} give none, while {"Datas": []} gives an empty vector. InitAsync
    // depends on the difference: it returns false for none and accepts an empty table.
    if (datas == nullptr || datas->is_null()) return std::nullopt;
    // datas points into document, so the records have to be read out before the try block ends.
    return lv::json::Read<std::vector<T>>(*datas);
  } catch (const lv::json::JsonError& error) {
    throw MasterDataError("InteractableObjectDataContainer: the content asset " + std::string(address) +
                          " cannot be read: " + error.what());
  }
}

// The container's local tables, read in this order: the interactions, the animations (each a
// content data asset), then the graphic boards' file. A fault stops the read where it is found.
struct LocalTables {
  std::optional<std::vector<InteractableObjectData>> interactions;
  std::optional<std::vector<InteractAnimationData>> animations;
  // An element is none where the file's array holds a null; InitAsync skips it.
  std::vector<std::optional<GraphicBoardData>> boards;
};

// Where the tables read ahead are kept (DataResource::KeepAhead).
constexpr std::string_view kLocalTablesAheadKey = "InteractableObjectDataContainer/LocalTables";

lv::engine::Task<LocalTables> LoadLocalTables() {
  LocalTables tables;
  std::optional<std::string> interactionText =
      co_await LoadDataAsset(std::string(InteractableObjectDataContainer::InteractableDataKey));
  tables.interactions =
      ReadDatas<InteractableObjectData>(interactionText, InteractableObjectDataContainer::InteractableDataKey);

  std::optional<std::string> animationText =
      co_await LoadDataAsset(std::string(InteractableObjectDataContainer::InteractAnimationDataKey));
  tables.animations =
      ReadDatas<InteractAnimationData>(animationText, InteractableObjectDataContainer::InteractAnimationDataKey);

  // GraphicBoardDataKey is already a full path with its extension, so this read goes to the loader
  // directly; LoadDataAsset would add the root and ".json" a second time.
  std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
  std::optional<std::string> boardText =
      co_await loader->LoadTextAsync(std::string(InteractableObjectDataContainer::GraphicBoardDataKey));
  if (!boardText) {
    throw MasterDataError("InteractableObjectDataContainer: the board file " +
                          std::string(InteractableObjectDataContainer::GraphicBoardDataKey) + " is missing");
  }
  try {
    // Here the array is the root of the file, without a "Datas" object around it. The optional
    // element type lets a null entry through instead of failing the whole file.
    tables.boards = lv::json::Parse<std::vector<std::optional<GraphicBoardData>>>(*boardText);
  } catch (const lv::json::JsonError& error) {
    throw MasterDataError("InteractableObjectDataContainer: the board file is not an array of boards: " +
                          std::string(error.what()));
  }
  co_return tables;
}

// True for empty text as well. Only ASCII white space counts, so a UTF-8 no-break space makes the
// text non-blank.
bool IsBlank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace

// Each callback captures this, so the container has to outlive the requests it adds here.
void InteractableObjectDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<PlantMap>>(
      std::string(PlantsKey), [this](std::optional<PlantMap> map) { return InitPlantsStaticObject(std::move(map)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<AdvanceCraftMap>>(
      std::string(AdvanceCraftKey),
      [this](std::optional<AdvanceCraftMap> map) { return InitAdvanceCraftStaticObject(std::move(map)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<lv::OrderedMap<std::string, MinigameData>>>(
      std::string(MinigamesKey), [this](std::optional<lv::OrderedMap<std::string, MinigameData>> map) {
        return SetMinigameStaticObjects(std::move(map));
      }));
}

bool InteractableObjectDataContainer::InitPlantsStaticObject(std::optional<PlantMap> storageObjects) {
  if (!storageObjects) return false;
  // The table is built before the lock is taken, so the mutex covers only a pointer swap. A lookup
  // that already copied the old pointer finishes on the old table.
  auto table = std::make_shared<const PlantMap>(std::move(*storageObjects));
  std::lock_guard lock(mutex_);
  storage_.plantDataDict = std::move(table);
  return true;
}

bool InteractableObjectDataContainer::InitAdvanceCraftStaticObject(std::optional<AdvanceCraftMap> storageObjects) {
  if (!storageObjects) return false;
  auto table = std::make_shared<const AdvanceCraftMap>(std::move(*storageObjects));
  std::lock_guard lock(mutex_);
  storage_.advanceCraftDataDict = std::move(table);
  return true;
}

bool InteractableObjectDataContainer::SetMinigameStaticObjects(
    std::optional<lv::OrderedMap<std::string, MinigameData>> storageObjects) {
  if (!storageObjects || storageObjects->size() == 0) return false;
  auto table = std::make_shared<MinigameMap>();
  // Each record gets its own shared pointer, so one handed out by GetMinigameDataByFunctionId or
  // stored in an interaction record survives the replacement of the whole table.
  for (auto& [functionId, minigame] : *storageObjects) {
    table->Set(functionId, std::make_shared<const MinigameData>(std::move(minigame)));
  }
  std::lock_guard lock(mutex_);
  storage_.minigameDatas = std::move(table);
  return true;
}

// Copies three shared pointers, not the maps. A lookup works on its copy without the lock, and the
// copy keeps the tables alive until the lookup returns, even if a callback swaps them meanwhile.
InteractableObjectDataContainer::StorageTables InteractableObjectDataContainer::Tables() const {
  std::lock_guard lock(mutex_);
  return storage_;
}

// The container argument is not used: the read fills a separate LocalTables kept under the key,
// and no member changes until InitAsync takes it.
void ReadLocalDataAhead(const InteractableObjectDataContainer&) {
  DataResource::KeepAhead(std::string(kLocalTablesAheadKey), LoadLocalTables());
}

lv::engine::Task<bool> InteractableObjectDataContainer::InitAsync() {
  // The tables' read started ahead, else one started now.
  std::optional<lv::engine::Task<LocalTables>> loading =
      DataResource::TakeAhead<lv::engine::Task<LocalTables>>(kLocalTablesAheadKey);
  if (!loading) loading.emplace(LoadLocalTables());
  // A fault in the read, started ahead or now, surfaces here, before any member is touched, so the
  // previous tables stay.
  LocalTables tables = co_await std::move(*loading);
  std::optional<std::vector<InteractableObjectData>>& interactions = tables.interactions;
  std::optional<std::vector<InteractAnimationData>>& animations = tables.animations;
  std::vector<std::optional<GraphicBoardData>>& boards = tables.boards;
  lv::OrderedMap<std::string, GraphicBoardData> enabledBoards;
  // The boards' windows are judged by the server's clock: without it no board is shown and no
  // board's cached media is deleted.
  const bool clockSynced = TimeUtils::IsServerTimeSynced();
  if (!clockSynced) {
    lv::engine::Debug::LogWarning(
        "InteractableObjectDataContainer: the server clock is not synced; no graphic board is shown and no cached "
        "media is deleted");
  }
  for (auto& board : boards) {
    if (!board || !clockSynced) continue;
    if (!board->IsEnable()) {
      // Cached media is filed under the record's id, whereas the table below is keyed by boardId;
      // the two are separate fields and must not be swapped.
      GraphicBoardConst::TryDeleteExpired(board->id, board->type);
      continue;
    }
    // The key is copied first because the whole board is moved in the next call; the stored record
    // thus keeps its own boardId.
    std::string boardId = board->boardId;
    enabledBoards.TryAdd(std::move(boardId), std::move(*board));
  }

  // A placement asset that does not load leaves the boards where their pieces put them.
  std::exception_ptr placementError;
  try {
    co_await GraphicBoardConst::Initialize();
  } catch (...) {
    placementError = std::current_exception();
  }
  // Rethrowing is how the stored exception gives back its message. The work then goes on, since
  // boards can be shown without placements.
  if (placementError) {
    try {
      std::rethrow_exception(placementError);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string("InteractableObjectDataContainer: the board placements: ") + error.what());
    }
  }

  // Tested only after the board work: a false result may already have deleted cached media and
  // loaded placements, but the three local tables are still the previous ones.
  if (!interactions || !animations) co_return false;
  // Interaction records stay mutable because GetInteractableDataById writes into them; animation
  // records are const since lookups only share them.
  std::vector<std::shared_ptr<InteractableObjectData>> interactionRecords;
  interactionRecords.reserve(interactions->size());
  for (auto& record : *interactions) {
    interactionRecords.push_back(std::make_shared<InteractableObjectData>(std::move(record)));
  }
  std::vector<std::shared_ptr<const InteractAnimationData>> animationRecords;
  animationRecords.reserve(animations->size());
  for (auto& record : *animations) {
    animationRecords.push_back(std::make_shared<const InteractAnimationData>(std::move(record)));
  }
  // All allocation is done by now and no await separates the three assignments, so other
  // main-thread code sees either the old tables or the new ones, never a mix.
  interactableObjectDatas_ = std::move(interactionRecords);
  interactAnimationObjectDatas_ = std::move(animationRecords);
  graphicboardDatas_ = std::move(enabledBoards);
  co_return true;
}

// Both scans are linear and stop at the first match, so the earlier of two records with one id
// wins. Before the first successful InitAsync there is no table and each id gives null.
std::shared_ptr<InteractableObjectData> InteractableObjectDataContainer::GetInteractableDataById(
    std::string_view id) const {
  if (id.empty() || IsBlank(id) || !interactableObjectDatas_) return nullptr;
  std::shared_ptr<InteractableObjectData> found;
  for (const auto& record : *interactableObjectDatas_) {
    if (record->Id == id) {
      found = record;
      break;
    }
  }
  if (!found) return nullptr;
  std::shared_ptr<const InteractAnimationData> animation;
  if (interactAnimationObjectDatas_) {
    for (const auto& record : *interactAnimationObjectDatas_) {
      if (record->FunctionId == id) {
        animation = record;
        break;
      }
    }
  }
  // This const method changes the shared record, so holders of an earlier result see the new
  // values too. Neither pointer is left null: an id without an animation gets a fresh empty
  // record. Filling again at each lookup also picks up a minigame table that arrived after the
  // previous one.
  found->InteractAnimationData = animation ? animation : std::make_shared<const InteractAnimationData>();
  found->MinigameData = GetMinigameDataByFunctionId(id);
  return found;
}

// A miss, or a table that has not arrived yet, gives a record with an empty MinigameId and
// StaminaRequest 0 instead of null, so callers can read its fields without a null test.
std::shared_ptr<const MinigameData> InteractableObjectDataContainer::GetMinigameDataByFunctionId(
    std::string_view functionId) const {
  if (!functionId.empty()) {
    const StorageTables tables = Tables();
    if (tables.minigameDatas) {
      if (const auto* found = tables.minigameDatas->Find(std::string(functionId))) return *found;
    }
  }
  return std::make_shared<const MinigameData>();
}

// The result 0 also stands for a table not yet received, so it does not tell an unknown plant from
// one that costs nothing.
std::uint8_t InteractableObjectDataContainer::GetStaminaUsgeFromPlantItemId(std::string_view itemId) const {
  const StorageTables tables = Tables();
  if (!tables.plantDataDict) return 0;
  const PlantData* plant = tables.plantDataDict->Find(std::string(itemId));
  return plant ? plant->stamina : 0;
}

// The pointer leads into the stored table and does not own it: use it before another "Plants" map
// can replace that table, and do not keep it.
const std::vector<PlantChance>* InteractableObjectDataContainer::GetPlantResultDataByItemId(
    std::string_view itemId) const {
  const StorageTables tables = Tables();
  if (!tables.plantDataDict) return nullptr;
  const PlantData* plant = tables.plantDataDict->Find(std::string(itemId));
  return plant ? &plant->plantChances : nullptr;
}

// With recipes r1 (machine m1), r2 (m2) and r3 (m1), asking for m1 gives r1 and r3. The pointers
// lead into the stored map and hold only while that table is in place; the vector is empty when
// nothing matches or no table has arrived.
std::vector<const RawAdvanceCraftData*> InteractableObjectDataContainer::GetAdvanceCraftDatasByMachineId(
    std::string_view machineId) const {
  std::vector<const RawAdvanceCraftData*> result;
  const StorageTables tables = Tables();
  if (!tables.advanceCraftDataDict) return result;
  for (const auto& [key, recipe] : *tables.advanceCraftDataDict) {
    if (recipe.machineId == machineId) result.push_back(&recipe);
  }
  return result;
}

const RawAdvanceCraftData* InteractableObjectDataContainer::GetAdvanceCraftDatasByItemId(
    std::string_view itemId) const {
  const StorageTables tables = Tables();
  if (!tables.advanceCraftDataDict) return nullptr;
  for (const auto& [key, recipe] : *tables.advanceCraftDataDict) {
    // Compares the recipe's itemId field, not the map key. The pointer has the same lifetime as
    // those of GetAdvanceCraftDatasByMachineId.
    if (recipe.itemId == itemId) return &recipe;
  }
  return nullptr;
}

// Looks up by boardId and hands out a copy; on a miss graphicBoardData is left as it was. Time
// windows are judged in InitAsync, not here, so a board whose endAt passes later is still found
// until the tables are next replaced.
bool InteractableObjectDataContainer::TryGetGraphicBoardDataByItemId(std::string_view boardId,
                                                                     GraphicBoardData& graphicBoardData) const {
  const GraphicBoardData* found = graphicboardDatas_.Find(std::string(boardId));
  if (!found) return false;
  graphicBoardData = *found;
  return true;
}

}  // namespace Lumaville
