// Storage objects through the executor against the in-process server: paged listings and their
// failures, reads by id, writes with their permissions, and the typed readers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format.hpp"
#include "base/json/json.hpp"
#include "net/request_road_fixture.hpp"
#include "net/storage_seed.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "net/nakama_service.hpp"
#include "ui_state/navigator_state.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "net/network_environment.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::NetworkService;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::PermissionRead;
using Lumaville::PermissionWrite;

// The defaults are deliberately not 0, false or empty. A member that kept its default can then be
// told from one that was read as zero.
struct Note {
  std::int32_t count = 7;
  bool open = true;
  std::string text = "default";
};
LV_JSON_STRUCT(Note, (), (count, open, text))

std::string Numbered(const char* prefix, int i) {
  // Pads to three digits, so 7 becomes "k007" and the order of the keys as text is the order of
  // their numbers. Without the zeros "k10" would sort before "k2". From 1000 on this no longer
  // holds.
  std::string digits = std::to_string(i);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return prefix + digits;
}

class StorageObjectsTest : public lv::test::RequestRoadFixture {
 protected:
  // Stores count objects owned by the session's player, k000 upwards, each holding its own index
  // as "count" so that a reader can be checked against the key. They go in through the admin call
  // and not through the client's write request.
  void WriteOwn(const std::string& collection, int count) {
    std::vector<gs::StorageObjectWrite> writes;
    for (int i = 0; i < count; ++i) {
      gs::StorageObjectWrite write;
      write.Collection = collection;
      write.Key = Numbered("k", i);
      write.Value = "{\"count\":" + std::to_string(i) + "}";
      write.PermissionRead = gs::kStoragePublicRead;
      writes.push_back(write);
    }
    server.AdminWriteStorage(session.UserId, writes);
  }
  void WriteSystem(const std::string& collection, const std::string& key, const std::string& value) {
    lv::test::WriteSystemObject(server, collection, key, value);
  }
  // Fails every request of the operation from the moment the overlay hides for the n-th time
  // (the end of the n-th page), before the next page is asked for.
  void FailAfterPages(std::string operation, int pages) {
    // The presenter runs long after this method has returned, so the counter lives on the heap.
    // Copies of the lambda share it and go on counting together.
    auto hides = std::make_shared<int>(0);
    NavigatorState::SetOverlayPresenter([this, hides, operation, pages](bool shown) {
      // With pages = 1 the first page gets through, its hide makes the counter 1 and the fault is
      // in place before the second request. The equality test injects it only once.
      if (!shown && ++*hides == pages) {
        gs::Fault fault;
        fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
        // Keeps the fault in force for every later request of the operation, not just the next
        // one.
        fault.times = -1;
        server.InjectFault(operation, fault);
      }
    });
  }
  Lumaville::NakamaService& Service() { return NetworkService::nakamaService(); }
};

TEST_F(StorageObjectsTest, AUserListingReadsEveryPageInTheServersOrder) {
  // With pages of 100, the 250 objects take three requests: 100, 100 and 50.
  WriteOwn("Mails", 250);
  auto task = Service().GetUserStorageDataListByCollectionIdAsync("Mails", 100, "");
  ASSERT_TRUE(Drive(task));
  const auto objects = task.GetResult();
  ASSERT_EQ(objects.size(), 250u);
  EXPECT_EQ(server.RequestCount(gs::operation::ListStorage), 3);
  EXPECT_EQ(objects.front().Key, "k000");
  EXPECT_EQ(objects.back().Key, "k249");
  for (const auto& entry : server.RequestLog(gs::operation::ListStorage)) {
    EXPECT_EQ(entry.userId, session.UserId);  // an empty user id lists the player's own
  }
}

TEST_F(StorageObjectsTest, AFailedPageEndsAUserListingWithWhatCameBefore) {
  WriteOwn("Mails", 250);
  FailAfterPages(std::string(gs::operation::ListStorage), 1);
  auto second = Service().GetUserStorageDataListByCollectionIdAsync("Mails", 100, "");
  ASSERT_TRUE(Drive(second));
  // The failure neither throws nor discards anything: the 100 objects of the first page are the
  // result.
  EXPECT_EQ(second.GetResult().size(), 100u);

  // Takes the presenter away, but the fault is still in force on the server. The next listing
  // therefore fails on its first page and has nothing to keep.
  ResetHooks();
  auto first = Service().GetUserStorageDataListByCollectionIdAsync("Mails", 100, "");
  ASSERT_TRUE(Drive(first));
  EXPECT_TRUE(first.GetResult().empty());  // an empty list, never nothing
}

TEST_F(StorageObjectsTest, APublicListingFailsAsAWhole) {
  // Enough objects for more than one page, so that the second listing can fail halfway.
  for (int i = 0; i < 150; ++i) WriteSystem("Static", Numbered("s", i), R"({"count":1})");
  auto all = NetworkService::GetStorageObjectAsync<Note>("Static");
  ASSERT_TRUE(Drive(all));
  EXPECT_EQ(all.GetResult().size(), 150u);

  // Cleared so that the count at the end covers only the failing listing: one good page and one
  // refused request make 2, so the refused page is not tried again.
  server.ClearRequestLog();
  FailAfterPages(std::string(gs::operation::ListStorage), 1);
  auto failed = NetworkService::GetStorageObjectAsync<Note>("Static");
  ASSERT_TRUE(Drive(failed));
  // Unlike a user's listing, the page already read is not handed over. The error is kept in the
  // task and comes out when the result is asked for.
  EXPECT_THROW(failed.GetResult(), Lumaville::StorageListError);
  EXPECT_EQ(server.RequestCount(gs::operation::ListStorage), 2);
}

TEST_F(StorageObjectsTest, TypedReadersOfAUsersCollection) {
  WriteOwn("Metadata", 3);
  // The empty user id means the session's player, and 100 is the page size.
  auto single = NetworkService::GetSingleUserStorageDataAsync<Note>("Metadata", "k001", "", 100);
  ASSERT_TRUE(Drive(single));
  const auto note = single.GetResult();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->count, 1);
  // Keys are matched with their case, so "K001" does not find "k001", and the answer is no value
  // rather than an error.
  auto wrongCase = NetworkService::GetSingleUserStorageDataAsync<Note>("Metadata", "K001", "", 100);
  ASSERT_TRUE(Drive(wrongCase));
  EXPECT_FALSE(wrongCase.GetResult().has_value());

  // The dictionary is keyed by the object's key, so k002 leads to the note whose count is 2.
  auto dict = NetworkService::GetUserStorageDataDictAsync<Note>("Metadata", session.UserId, 100);
  ASSERT_TRUE(Drive(dict));
  const std::map<std::string, Note> map = dict.GetResult();
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at("k002").count, 2);
}

TEST_F(StorageObjectsTest, ReadingOneObjectKeepsTheRecordsOwnValuesForDefaults) {
  // Each member here is a default of its JSON type, so it is dropped before the record is filled
  // and Note keeps 7, true and "default". A stored 0 or false therefore cannot be told from a
  // missing member. The unknown "extra" is ignored.
  WriteSystem("Configs", "a", R"({"count":0,"open":false,"text":null,"extra":5})");
  // An empty text is not treated as a default: it replaces "default", while null does not.
  WriteSystem("Configs", "b", R"({"count":4,"open":true,"text":""})");
  auto a = NetworkService::ReadStorageObjectAsync<Note>("Configs", "a", "");
  ASSERT_TRUE(Drive(a));
  const auto first = a.GetResult();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->count, 7);
  EXPECT_TRUE(first->open);
  EXPECT_EQ(first->text, "default");
  auto b = NetworkService::ReadStorageObjectAsync<Note>("Configs", "b", "");
  ASSERT_TRUE(Drive(b));
  const auto second = b.GetResult();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->count, 4);
  EXPECT_EQ(second->text, "");
  auto missing = NetworkService::ReadStorageObjectAsync<Note>("Configs", "none", "");
  ASSERT_TRUE(Drive(missing));
  EXPECT_FALSE(missing.GetResult().has_value());
  // Members holding 0, false or 0.0 go at every depth, even in an object inside an array. The
  // array's own elements stay, as the leading 0 of "b" shows, so positions do not shift.
  EXPECT_EQ(NetworkService::WithoutDefaultMembers(R"({"a":0,"b":[0,{"c":false,"d":1}],"e":0.0})"),
            R"({"b":[0,{"d":1}]})");
}

TEST_F(StorageObjectsTest, WritesSendTheirPermissionsAndReplaceWithoutAVersion) {
  auto first = NetworkService::SaveStorageDataAsync("game", "game", R"({"t":1})",
                                                    PermissionRead::PublicRead,
                                                    PermissionWrite::OwnerWrite);
  ASSERT_TRUE(Drive(first));
  EXPECT_TRUE(first.GetResult());
  // Same collection and key as before and no version given: the write replaces the first value
  // instead of being refused as a conflict.
  auto second = NetworkService::SaveStorageDataAsync("game", "game", R"({"t":2})",
                                                     PermissionRead::PublicRead,
                                                     PermissionWrite::OwnerWrite);
  ASSERT_TRUE(Drive(second));
  EXPECT_TRUE(second.GetResult());
  gs::StorageObjectId id;
  id.Collection = "game";
  id.Key = "game";
  id.UserId = session.UserId;
  // Reads straight from the server, so the check does not depend on the client's own read path.
  const auto stored = server.AdminReadStorage({id});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Value, R"({"t":2})");
  // PublicRead travels as 2 and OwnerWrite as 1.
  EXPECT_EQ(stored[0].PermissionRead, 2);
  EXPECT_EQ(stored[0].PermissionWrite, 1);

  gs::Fault fault;
  fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  server.InjectFault(gs::operation::WriteStorage, fault);
  // A refused write comes back as false; the caller gets no exception.
  auto refused = NetworkService::SaveStorageDataAsync("game", "game", "{}", PermissionRead::OwnerRead,
                                                      PermissionWrite::OwnerWrite);
  ASSERT_TRUE(Drive(refused));
  EXPECT_FALSE(refused.GetResult());
}

TEST_F(StorageObjectsTest, ReadsByIdsAreOneRequestWithTheirLabel) {
  WriteSystem("A", "a", "{}");
  WriteSystem("B", "b", "{}");
  // Three ids go out in one request. The object C/c does not exist and is simply left out, so the
  // answer holds two objects and may be shorter than the list of ids.
  auto read = Service().GetStorageObjectByCollectionIdAndKeyIdAsync(
      std::vector<std::pair<std::string, std::string>>{{"A", "a"}, {"B", "b"}, {"C", "c"}});
  ASSERT_TRUE(Drive(read));
  const auto objects = read.GetResult();
  ASSERT_TRUE(objects.has_value());
  EXPECT_EQ(objects->size(), 2u);
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 1);

  auto crash = std::make_shared<lv::services::crash::LocalCrashReporter>();
  // Installed only now, so the reporter holds lines from the failing read and not from the one
  // before.
  Lumaville::NetworkEnvironment::SetCrashReporter(crash);
  gs::Fault fault;
  fault.message = "odd";
  fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  server.InjectFault(gs::operation::ReadStorage, fault);
  auto failed = Service().GetStorageObjectByCollectionIdAndKeyIdAsync(
      std::vector<std::pair<std::string, std::string>>{{"A", "a"}, {"B", "b"}, {"C", "c"}});
  ASSERT_TRUE(Drive(failed));
  // A failed read gives no value, which sets it apart from a read that found nothing to return.
  EXPECT_FALSE(failed.GetResult().has_value());
  bool labelled = false;
  for (const auto& line : crash->Lines()) {
    // The label joins each collection and key with a dash and puts nothing between the pairs, so
    // A/a, B/b and C/c become "A-aB-bC-c", followed by the server's message. Other lines may be
    // present, so one match is enough.
    labelled = labelled || line.find("(2017)ReadStorage: A-aB-bC-c - odd") != std::string::npos;
  }
  EXPECT_TRUE(labelled);
}

}  // namespace
