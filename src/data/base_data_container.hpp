#pragma once
// The frame of every master-data container: BaseDataContainer (the three operations the game
// database calls) and StorageInitializeData<T> (one request for one storage object: its key, the
// JSON text and version of this load, the conversion into T and the container's receiver).
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// StorageInitializeData<> (T = void) is the abstract request the database handles;
// StorageInitializeData<T> is a container's request whose record type is T.
template <class T = void>
class StorageInitializeData;
using StorageInitializeDataBase = StorageInitializeData<void>;
using StorageRequestList = std::vector<std::shared_ptr<StorageInitializeDataBase>>;

template <>
class StorageInitializeData<void> {
 public:
  virtual ~StorageInitializeData() = default;
  StorageInitializeData(const StorageInitializeData&) = delete;
  StorageInitializeData& operator=(const StorageInitializeData&) = delete;

  const std::string& collection() const { return collection_; }
  const std::string& key() const { return key_; }
  // The version of the last value taken; absent until the first SetValue.
  const std::optional<std::string>& version() const { return version_; }
  // True when the last SetValue brought a new version.
  bool HasUpdatedValue() const { return hasUpdatedValue_; }

  // A version that differs from the stored one (ordinal; two absent versions are equal) stores the
  // value and the version; the same version empties the value and keeps the version.
  void SetValue(std::string value, std::optional<std::string> version);

  // Hands the converted record to the container's receiver and releases it, whatever the result.
  // Runs on a worker thread: the receiver builds plain data only. Never throws: an error of the
  // receiver counts as false.
  virtual bool InitializeContainer() = 0;
  // Converts the value into the record. Runs on a worker thread; never throws.
  virtual bool ConvertJson() = 0;

 protected:
  StorageInitializeData(std::string collection, std::string key)
      : collection_(std::move(collection)), key_(std::move(key)) {}

  virtual void OnInitializationFailed(const std::string& collection, const std::string& key,
                                      const std::string& errorMessage) = 0;
  virtual void OnInitializationSuccess(const std::string& collection, const std::string& key) = 0;
  virtual void OnConvertJsonFailed(const std::string& collection, const std::string& key,
                                   const std::string& errorMessage) = 0;
  virtual void OnConvertJsonSuccess(const std::string& collection, const std::string& key) = 0;

  // The storage object's JSON text for this load; empty when its version had not changed.
  std::string value;

 private:
  std::string collection_;
  std::string key_;
  std::optional<std::string> version_;
  bool hasUpdatedValue_ = false;
};

// The lines a request writes to the log (and so to the crash reporter's log sink).
namespace StorageInitializeLog {
void ConvertSuccess(const std::string& collection, const std::string& key);
void ConvertFailed(const std::string& collection, const std::string& key, const std::string& errorMessage);
void InitializationSuccess(const std::string& collection, const std::string& key);
void InitializationFailed(const std::string& collection, const std::string& key, const std::string& errorMessage);
}  // namespace StorageInitializeLog

// A request whose JSON text is read into T (a described record, a map of them, or a raw
// boost::json::value) and handed to `initialize`.
template <class T>
class StorageInitializeData final : public StorageInitializeDataBase {
 public:
  using Receiver = std::function<bool(T record)>;

  StorageInitializeData(std::string collection, std::string key, Receiver initialization)
      : StorageInitializeDataBase(std::move(collection), std::move(key)), initialize(std::move(initialization)) {}

  bool ConvertJson() override {
    try {
      T record = lv::json::Parse<T>(value);
      processedData = std::move(record);
    } catch (const std::exception& error) {
      OnConvertJsonFailed(collection(), key(), error.what());
      return false;
    } catch (...) {
      OnConvertJsonFailed(collection(), key(), "Unknown exception");
      return false;
    }
    OnConvertJsonSuccess(collection(), key());
    return true;
  }

  bool InitializeContainer() override {
    std::optional<T> record = std::move(processedData);
    processedData.reset();
    if (!record) {
      OnInitializationFailed(collection(), key(), "no converted record to hand over");
      return false;
    }
    if (!initialize) {
      OnInitializationFailed(collection(), key(), "no receiver");
      return false;
    }
    bool ok = false;
    std::string message;
    try {
      ok = initialize(std::move(*record));
    } catch (const std::exception& error) {
      ok = false;
      message = error.what();
    } catch (...) {
      ok = false;
      message = "Unknown exception";
    }
    if (ok) {
      OnInitializationSuccess(collection(), key());
      return true;
    }
    OnInitializationFailed(collection(), key(), message);
    return false;
  }

  // The converted record between ConvertJson and InitializeContainer.
  const std::optional<T>& ProcessedData() const { return processedData; }

 protected:
  void OnInitializationFailed(const std::string& c, const std::string& k, const std::string& errorMessage) override {
    StorageInitializeLog::InitializationFailed(c, k, errorMessage);
  }
  void OnInitializationSuccess(const std::string& c, const std::string& k) override {
    StorageInitializeLog::InitializationSuccess(c, k);
  }
  void OnConvertJsonFailed(const std::string& c, const std::string& k, const std::string& errorMessage) override {
    StorageInitializeLog::ConvertFailed(c, k, errorMessage);
  }
  void OnConvertJsonSuccess(const std::string& c, const std::string& k) override {
    StorageInitializeLog::ConvertSuccess(c, k);
  }

 private:
  Receiver initialize;
  std::optional<T> processedData;
};

// The base of every container that the game database loads.
class BaseDataContainer {
 public:
  static constexpr std::string_view StaticCollection = "Static";

  virtual ~BaseDataContainer() = default;

  // The container's own initialisation, once per load after every request has been handed over.
  // Main thread. The base yields true.
  virtual lv::engine::Task<bool> InitAsync();
  // Asked when a load finds the database initialised: true keeps the data, false asks for a full
  // load. Main thread. The base yields true.
  virtual lv::engine::Task<bool> ReInitializeAsync();
  // Appends the container's requests, one per key in its own order; nothing else.
  virtual void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) = 0;

 protected:
  // A request of this container for "Static"/key whose record goes to `receiver`.
  template <class T>
  static std::shared_ptr<StorageInitializeDataBase> MakeRequest(std::string key,
                                                                typename StorageInitializeData<T>::Receiver receiver) {
    return std::make_shared<StorageInitializeData<T>>(std::string(StaticCollection), std::move(key),
                                                       std::move(receiver));
  }
};

}  // namespace Lumaville
