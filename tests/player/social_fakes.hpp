/*
 * Lets player tests script the answers of the social services and read back what was asked of
 * them. FakeCommunityParts hands out the friend, status and follow fakes and gives each a pointer
 * to its own log, so the order of calls across the three can be checked in one list. The social
 * and metadata servers keep separate records and take their answers from public fields.
 * FakePresentation is not called directly but listens to the social events.
 */
#pragma once
// Recording fakes of the social services for the player tests: the social server, the community
// parts, a recorder of the social events and a game server that only reads metadata.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/player_server.hpp"
#include "player/social_services.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {

// Each call is recorded before the failure switch is looked at, so a failed request still shows in
// calls. fail makes votes and removals throw; addOk and removeOk instead set the answer without an
// exception.
class FakeSocialServer : public ISocialServer {
 public:
  Task<PlayerInfo> AddPopular(std::string targetUserId) override {
    calls.push_back("add_popular:" + targetUserId);
    overlayDuringCall = NavigatorState::IsClearOverlayNetworkShown();
    if (fail) throw std::runtime_error("add_popular failed");
    co_return popularAnswer;
  }
  Task<std::optional<TargetFriendCountResponse>> TargetFriendCount(CommunityRequest request) override {
    calls.push_back("target_friend_count:" + request.TargetId);
    if (!targetCount) co_return std::nullopt;
    TargetFriendCountResponse response;
    response.Count = *targetCount;
    co_return response;
  }
  Task<bool> AddFriend(std::string userId) override {
    calls.push_back("add:" + userId);
    co_return addOk;
  }
  Task<bool> RemoveFriend(std::string userId) override {
    calls.push_back("remove:" + userId);
    overlayDuringCall = NavigatorState::IsClearOverlayNetworkShown();
    if (fail) throw std::runtime_error("remove failed");
    co_return removeOk;
  }

  PlayerInfo popularAnswer;
  // Zero is an answer with Count 0; an empty optional makes TargetFriendCount return no response
  // at all.
  std::optional<std::int32_t> targetCount = 0;
  bool addOk = true;
  bool removeOk = true;
  bool fail = false;
  bool overlayDuringCall = false;  // whether input was blocked while the last vote or removal ran
  std::vector<std::string> calls;
};

class FakeOnlineStatus : public IOnlineStatus {
 public:
  explicit FakeOnlineStatus(std::vector<std::string>* log) : log_(log) {}
  Task<void> Initialize() override {
    log_->push_back("status:init");
    co_return;
  }
  Task<void> FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype subtype,
                                                   std::vector<CommunityMember> members) override {
    // Builds one line per call, such as "follow:2 u1/x" for subtype value 2 and the member pair
    // (u1, x). An empty member list leaves just "follow:2".
    std::string line = "follow:" + std::to_string(static_cast<int>(subtype));
    for (const auto& member : members) line += " " + member.first + "/" + member.second;
    log_->push_back(line);
    if (failFollow) throw std::runtime_error("follow failed");
    co_return;
  }
  Task<void> UnFollowOnlineStatusBySubtype(CommunitySubtype subtype) override {
    log_->push_back("unfollow:" + std::to_string(static_cast<int>(subtype)));
    if (failFollow) throw std::runtime_error("unfollow failed");
    co_return;
  }
  Task<void> UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype subtype, std::vector<std::string> ids) override {
    // With an empty id list this line equals the one from unfollowing a whole subtype, so a log
    // check can't tell the two calls apart. failFollow has no effect here.
    std::string line = "unfollow:" + std::to_string(static_cast<int>(subtype));
    for (const auto& id : ids) line += " " + id;
    log_->push_back(line);
    co_return;
  }
  void ClearDatas() override { log_->push_back("status:clear"); }

  bool failFollow = false;

 private:
  // Borrowed, not owned: the vector has to outlive this fake.
  std::vector<std::string>* log_;
};

class FakeFollow : public IFollow {
 public:
  explicit FakeFollow(std::vector<std::string>* log) : log_(log) {}
  lv::engine::Task<void> UpdateFollowUserAsync() override {
    log_->push_back("follow:update");
    co_return;
  }
  std::vector<std::string> FollowingUserList() const override { return following; }
  std::vector<std::string> following;

 private:
  std::vector<std::string>* log_;
};

class FakeFriendLists : public IFriendLists {
 public:
  explicit FakeFriendLists(std::vector<std::string>* log) : log_(log) {}
  lv::engine::Task<void> RefreshFriendsData() override {
    log_->push_back("friends:refresh");
    co_return;
  }

 private:
  std::vector<std::string>* log_;
};

class FakeCommunityParts : public ICommunityParts {
 public:
  // The shared pointer is kept as well as returned, so a test can reach the part after the code
  // under test has created it. Before that the field is null, and a second call replaces it.
  std::shared_ptr<IFriendLists> CreateFriend() override {
    friends = std::make_shared<FakeFriendLists>(&log);
    return friends;
  }
  std::shared_ptr<IOnlineStatus> CreateOnlineStatus() override {
    status = std::make_shared<FakeOnlineStatus>(&log);
    return status;
  }
  std::shared_ptr<IFollow> CreateFollow() override {
    follow = std::make_shared<FakeFollow>(&log);
    // Copied at creation: set following before CreateFollow runs, and change follow->following
    // afterwards.
    follow->following = following;
    return follow;
  }

  std::vector<std::string> log;
  std::vector<std::string> following;
  std::shared_ptr<FakeFriendLists> friends;
  std::shared_ptr<FakeOnlineStatus> status;
  std::shared_ptr<FakeFollow> follow;
};

// Records what the social events tell the features (the pop icon only while there is a local
// character, as the main scene shows it). Listens from construction to destruction.
class FakePresentation {
 public:
  // The handlers capture this, so the object can't be copied and the destructor must remove them
  // before the vectors go away. The vectors are declared ahead of the connections and so already
  // exist when the handlers are added.
  FakePresentation()
      : toast_(SocialEvents::OnToast.Add([this](const std::string& text) { toasts.push_back(text); })),
        pop_(SocialEvents::OnLocalCharacterPopImage.Add([this](const std::string& name) {
          // Checked when the event fires, so a test can flip hasCharacter midway.
          if (hasCharacter) popImages.push_back(name);
        })),
        analytics_(SocialEvents::OnAnalyticsEvent.Add([this](const std::string& name) { events.push_back(name); })) {}
  ~FakePresentation() {
    SocialEvents::OnToast.Remove(toast_);
    SocialEvents::OnLocalCharacterPopImage.Remove(pop_);
    SocialEvents::OnAnalyticsEvent.Remove(analytics_);
  }
  FakePresentation(const FakePresentation&) = delete;
  FakePresentation& operator=(const FakePresentation&) = delete;

  bool hasCharacter = true;
  std::vector<std::string> toasts, popImages, events;

 private:
  lv::Connection toast_, pop_, analytics_;
};

// A game server whose only working request is the metadata read.
class MetadataServer : public IPlayerServer {
 public:
  // Without co_return this is no coroutine, so the logic_error leaves the call itself.
  // ReadMetadata is a coroutine, and its failure goes to the task's promise instead.
  Task<std::optional<std::string>> ReadStorageValue(std::string, std::string, std::string) override {
    throw std::logic_error("not used");
  }
  Task<bool> WriteStorageValue(std::string, std::string, std::string, std::int32_t, std::int32_t) override {
    throw std::logic_error("not used");
  }
  PlayerAccountView Account() override { return {}; }
  Task<void> ReloadAccount() override { throw std::logic_error("not used"); }
  Task<std::string> ReadMetadata(std::string userId) override {
    readUserIds.push_back(userId);
    if (fail) throw std::runtime_error("metadata read failed");
    co_return metadata;
  }
  Task<bool> ClaimAccountBindingGift() override { throw std::logic_error("not used"); }
  bool IsAccountLinked() override { return false; }
  bool IsSocketConnected() override { return false; }

  std::string metadata;
  bool fail = false;
  std::vector<std::string> readUserIds;
};

}  // namespace Lumaville::test
