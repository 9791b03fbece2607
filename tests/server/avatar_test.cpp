// The world's side of the look and the profile: an avatar of owned and default parts is stored and
// answered; every refusal leaves the player as he was; the profile takes the fields a player sets
// and nothing else.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/text_asset_loader.hpp"
#include "engine/file_io.hpp"
#include "protocol/avatar_records.hpp"
#include "server/avatar_rules.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Signs in one player and builds the payloads her requests carry. Most tests send a payload, then
// compare the reply with the stored record and the account's metadata, or, for a refusal, compare
// a snapshot from before the call with one from after it.
class AvatarProcedures : public WorldFixture {
 protected:
  AvatarProcedures() : alice(SignIn("alice-000001")) {}

  // A full male look that a new player may save as it is, so a test that changes one part knows
  // that this part decides the outcome. The hair is pasted into the JSON text unescaped and must
  // hold no quotes or backslashes.
  static std::string MaleAvatar(const std::string& hair = "ahr10001__") {
    return R"({"costumes":{"upper":"csh00001__","lower":"clw00001__","shoes":"cse00001__"},)"
           R"("info":{"gender":"male"},"appearances":{"hair":")" +
           hair + R"(","eyes":"aey00001__"},"skin":"shd00001_fff6ed_"})";
  }
  // An avatar of one costume slot, named by that text, holding the empty hat.
  static std::string OneSlot(const std::string& slot) {
    // The empty hat item needs no owning, so only the slot's name can get this avatar refused.
    return json::serialize(
        json::object{{"costumes", json::object{{slot, "cht00000__"}}}, {"info", json::object{{"gender", 1}}}});
  }
  void GiveItem(const gs::Session& player, const std::string& itemId, std::int64_t amount) {
    json::object info = PlayerInfo(player.UserId);
    // Replaces the item's whole entry. An amount of 0 still leaves the item listed, which the
    // refusal test uses to tell listed from owned.
    ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}};
    PlayerRecords(server).Write(player.UserId, info);
  }
  gs::Session alice;
};

TEST_F(AvatarProcedures, StoresAnAvatarOfDefaultAndOwnedPartsAndAnswersIt) {
  GiveItem(alice, "cht10001__", 1);
  std::string avatar = MaleAvatar("ahr10001_ff0000_");  // a default part in another colour
  // Replacing zero characters inserts the hat in front of "upper" and overwrites nothing; the
  // trailing comma keeps the JSON valid.
  avatar.replace(avatar.find(R"("upper")"), 0, R"("hat":"cht10001__",)");
  const Reply saved = Call(alice, "update_equipment", avatar);
  ASSERT_TRUE(saved.ok) << saved.message;
  const json::value& answered = saved.data.at("playerInfo").at("avatar");
  EXPECT_EQ(answered.at("info").at("gender"), "male");
  EXPECT_EQ(answered.at("costumes").at("hat"), "cht10001__");
  // Alice was given the hat but not this hair: a default part stays free to wear when its colour
  // differs from the default's.
  EXPECT_EQ(answered.at("appearances").at("hair"), "ahr10001_ff0000_");
  EXPECT_EQ(PlayerInfo(alice.UserId).at("avatar"), answered);
  // Other players read the look from the account's metadata.
  EXPECT_EQ(Metadata(alice.UserId).at("avatar"), answered);
}

TEST_F(AvatarProcedures, TakesTheGenderByNumberAndAnEmptySlotItem) {
  // Gender 2 is stored as "female". The hat slot holds an empty item, while upper and skin hold no
  // id at all, and both forms are accepted.
  const std::string avatar =
      R"({"costumes":{"hat":"cht00000__","upper":""},"info":{"gender":2},"appearances":{"hair":"ahr20001__"},"skin":""})";
  const Reply saved = Call(alice, "update_equipment", avatar);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(PlayerInfo(alice.UserId).at("avatar").at("info").at("gender"), "female");
}

TEST_F(AvatarProcedures, StoresEverySlotUnderItsSubtypesName) {
  // The slots are item subtypes, by name (in any letter case) or number; they are stored, answered
  // and shown to others by name, as every client reads them.
  const std::string avatar =
      R"({"costumes":{"13":"cht00000__","UPPER":"csh00001__"},"info":{"gender":"male"},"appearances":{"1":"ahr10001__"}})";
  const Reply saved = Call(alice, "update_equipment", avatar);
  ASSERT_TRUE(saved.ok) << saved.message;
  // Slot 13 of the costumes becomes hat, UPPER becomes upper and slot 1 of the appearances becomes
  // hair. The payload has no skin, and the stored avatar gets an empty one, so the member is there
  // for every reader.
  const json::value expected = json::parse(
      R"({"costumes":{"hat":"cht00000__","upper":"csh00001__"},"info":{"gender":"male"},"appearances":{"hair":"ahr10001__"},"skin":""})");
  EXPECT_EQ(saved.data.at("playerInfo").at("avatar"), expected);
  EXPECT_EQ(PlayerInfo(alice.UserId).at("avatar"), expected);
  EXPECT_EQ(Metadata(alice.UserId).at("avatar"), expected);
}

TEST_F(AvatarProcedures, RefusesAnAvatarWithAPartThePlayerMayNotWear) {
  GiveItem(alice, "cht20002_ff6699_", 0);  // listed, but none left
  struct Case {
    const char* what;
    std::string payload;
    ReplyCode code;
  };
  std::string notOwned = MaleAvatar();
  notOwned.replace(notOwned.find(R"("upper")"), 0, R"("hat":"cht10001__",)");
  std::string noneLeft = MaleAvatar();
  noneLeft.replace(noneLeft.find(R"("upper")"), 0, R"("hat":"cht20002_ff6699_",)");
  // The same hair is accepted with gender 2 in the test above, so the gender is what refuses it
  // here.
  std::string otherGender = MaleAvatar("ahr20001__");  // a default of the female avatar only
  std::string skin = MaleAvatar();
  // 16 is the length of the skin id being replaced, colour and both underscores included; a
  // smaller count would leave its tail in the text.
  skin.replace(skin.find("shd00001_fff6ed_"), 16, "shd00002__");
  // Forbidden answers a well-formed avatar with a part Alice may not wear; BadRequest answers one
  // that cannot be read as an avatar. In the last row, the 8 characters of cht00000 and 57
  // underscores make the 65 bytes.
  const Case cases[] = {
      {"a costume not owned", notOwned, ReplyCode::Forbidden},
      {"a costume of which none is left", noneLeft, ReplyCode::Forbidden},
      {"the other gender's default hair", otherGender, ReplyCode::Forbidden},
      {"a skin not owned", skin, ReplyCode::Forbidden},
      {"no gender", R"({"costumes":{},"appearances":{}})", ReplyCode::BadRequest},
      {"the gender all", R"({"info":{"gender":"all"}})", ReplyCode::BadRequest},
      {"costumes that are no object", R"({"costumes":[],"info":{"gender":1}})", ReplyCode::BadRequest},
      {"an id that is no text", R"({"costumes":{"hat":7},"info":{"gender":1}})", ReplyCode::BadRequest},
      {"a payload that does not parse", "{\"costumes\":", ReplyCode::BadRequest},
      // Empty slot items are free to wear: the slots are the item subtypes and the parts' size is
      // bounded, as every other player's client reads the avatar.
      {"a slot that is no item subtype", OneSlot("cape"), ReplyCode::BadRequest},
      {"a slot name of 33 bytes", OneSlot(std::string(33, 's')), ReplyCode::BadRequest},
      {"a slot number that is no item subtype", OneSlot("99"), ReplyCode::BadRequest},
      {"a part of 65 bytes", R"({"costumes":{"hat":"cht00000)" + std::string(57, '_') + R"("},"info":{"gender":1}})",
       ReplyCode::BadRequest},
  };
  // A valid look is saved first, so that a refused save has a stored avatar it could damage.
  const Reply first = Call(alice, "update_equipment", MaleAvatar());
  ASSERT_TRUE(first.ok) << first.message;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so a refusal that changes something is reported under its own
    // name.
    const std::string state = Snapshot({alice.UserId});
    const Reply refused = Call(alice, "update_equipment", c.payload);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, static_cast<int>(c.code)) << refused.message;
    EXPECT_EQ(Snapshot({alice.UserId}), state);
  }
}

TEST_F(AvatarProcedures, TheDefaultAvatarsAndTheCreationPartsAreAllowedToEveryNewPlayer) {
  // The world's default parts and the client's default avatars and creation offer must agree, or a
  // new player could not save the look the creation screen shows.
  const auto file = TextAssets::SourceTreeFolder() / "Data/Avatar/DefaultAvatarData.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the client's default avatars are not in this tree";
  const json::object defaults = json::parse(lv::engine::File::ReadAllText(file)).as_object();
  // Nothing has been given to Alice, so whatever passes below passes by the default rules alone.
  const json::object record = PlayerInfo(alice.UserId);
  for (const auto& [gender, avatar] : defaults) {
    SCOPED_TRACE(std::string(gender));
    // An empty answer means that no part was refused; otherwise the failure message shows the part
    // that was.
    EXPECT_EQ(FirstPartNotAllowed(record, lv::json::Read<AvatarData>(avatar), world->Rules()), "");
  }
  const json::array offered =
      json::parse(lv::engine::File::ReadAllText(TextAssets::SourceTreeFolder() / "Data/GameData/CreateCharacterData.json"))
          .as_array();
  for (const json::value& entry : offered) {
    const std::string id(entry.at("itemId").as_string());
    AvatarData look;
    // Each offered id is tried alone in the skin field, whatever kind of part it is, with the rest
    // of the look left as constructed. It has to pass for at least one gender, since a part may
    // belong to just one of them.
    look.skin = id;
    look.info.gender = Gender::male;
    const bool male = FirstPartNotAllowed(record, look, world->Rules()).empty();
    look.info.gender = Gender::female;
    const bool female = FirstPartNotAllowed(record, look, world->Rules()).empty();
    EXPECT_TRUE(male || female) << id;
  }
}

TEST_F(AvatarProcedures, MergesTheProfileFieldsAPlayerSetsAndAnswersTheMetadata) {
  json::object info = PlayerInfo(alice.UserId);
  // Values stored beforehand show what the merge does with them: popularPoint must outlast the 999
  // that is sent, and status must give way to the null.
  ObjectMember(info, "profile")["popularPoint"] = 12;
  ObjectMember(info, "profile")["status"] = "old";
  ObjectMember(ObjectMember(info, "items"), "cht10001__")["amount"] = 1;  // the favourite shown
  PlayerRecords(server).Write(alice.UserId, info);
  // The key "backgroud" is spelled the same in the payload and in the stored profile; a corrected
  // spelling on one side only would no longer match.
  const std::string payload =
      R"({"description":"hi","gender":1,"status":null,"like":["cht10001__"],"birthDate":"2000-01-02T00:00:00+07:00",)"
      R"("backgroud":"bgp00001__","gift":3,"popularPoint":999,"followerCount":5,"somethingElse":true})";
  const Reply saved = Call(alice, "update_profile", payload);
  ASSERT_TRUE(saved.ok) << saved.message;
  const json::object stored = PlayerInfo(alice.UserId);
  const json::object& profile = stored.at("profile").as_object();
  EXPECT_EQ(profile.at("description"), "hi");
  EXPECT_EQ(profile.at("gender"), 1);
  // A null that is sent is stored as null: it neither removes the member nor leaves "old" in
  // place.
  EXPECT_TRUE(profile.at("status").is_null());
  EXPECT_EQ(profile.at("like").as_array().size(), 1u);
  EXPECT_EQ(profile.at("backgroud"), "bgp00001__");
  EXPECT_EQ(profile.at("gift"), 3);
  // What the world counts itself, and members it does not know, are not taken.
  EXPECT_EQ(profile.at("popularPoint"), 12);
  EXPECT_FALSE(profile.contains("followerCount"));
  EXPECT_FALSE(profile.contains("somethingElse"));
  EXPECT_EQ(saved.data.at("profile"), profile);
  // The reply is the account's whole metadata, not just the profile, so the sender sees the same
  // data as the other players.
  EXPECT_EQ(saved.data, json::value(Metadata(alice.UserId)));
}

TEST_F(AvatarProcedures, RefusesAProfileThatDoesNotParseOrHasAFieldOfTheWrongKind) {
  // Gender is a number here, so "male" is refused although an avatar accepts it, and 3 is refused
  // as out of range. One element of the wrong kind refuses the whole like list.
  const char* payloads[] = {
      "not json", "[1,2]", R"({"gender":"male"})", R"({"gender":3})", R"({"description":5})",
      R"({"like":["a",1]})", R"({"gift":"many"})",
  };
  for (const char* payload : payloads) {
    SCOPED_TRACE(payload);
    const std::string state = Snapshot({alice.UserId});
    const Reply refused = Call(alice, "update_profile", payload);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::BadRequest));
    EXPECT_EQ(Snapshot({alice.UserId}), state);
  }
}

// A text the game counts as `units` characters (UTF-16 code units): emoji of two units each, then a
// Thai letter of one when the count is odd. A counter of code points or bytes would be off.
std::string TextOfUnits(std::size_t units) {
  std::string text;
  // The emoji is one code point and four bytes in UTF-8. So 101 units are 50 emoji and one Thai
  // letter: 51 code points and 203 bytes.
  for (std::size_t i = 0; i < units / 2; ++i) text += "\U0001F41F";
  if (units % 2 == 1) text += "\u0e01";
  return text;
}

TEST_F(AvatarProcedures, KeepsAPlayersTextsUpToTheirLimitsAndRefusesLongerOnesChangingNothing) {
  struct Case {
    const char* procedure;
    std::string (*payload)(const std::string& text);
    std::size_t limit;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // The donate row puts the text second in its list, so the limit has to be checked beyond the
  // first element.
  const Case cases[] = {
      {"update_profile", [](const std::string& t) { return R"({"description":")" + t + R"("})"; }, 500},
      {"update_profile", [](const std::string& t) { return R"({"status":")" + t + R"("})"; }, 100},
      {"update_profile", [](const std::string& t) { return R"({"mbti":")" + t + R"("})"; }, 100},
      {"update_profile", [](const std::string& t) { return R"({"donate":["a",")" + t + R"("]})"; }, 100},
      {"player_comment", [](const std::string& t) { return R"({"rating":4,"comment":")" + t + R"("})"; }, 1000},
  };
  // The comment of player_comment is kept in a Reviews object under the player's id, so that
  // object is joined to the snapshot. Before the first comment there is none, and the snapshot
  // stands alone.
  const auto state = [this] {
    const auto reviews = server.AdminReadStorage({{"Reviews", alice.UserId, ""}});
    return Snapshot({alice.UserId}) + (reviews.empty() ? std::string() : reviews.front().Value);
  };
  for (const Case& c : cases) {
    const std::string atLimit = c.payload(TextOfUnits(c.limit));
    SCOPED_TRACE(atLimit.substr(0, 30));
    const Reply kept = Call(alice, c.procedure, atLimit);
    ASSERT_TRUE(kept.ok) << kept.message;
    // Taken after the text at the limit was stored, so the longer texts below must leave that one
    // in place.
    const std::string before = state();
    EXPECT_NE(before.find(TextOfUnits(c.limit)), std::string::npos) << "the text at its limit is stored whole";
    // The limits are even, so one unit over ends in the Thai letter and two over in a whole emoji.
    // For the limit 100, 102 units are only 51 code points, which a count of code points would let
    // through.
    for (const std::size_t over : {c.limit + 1, c.limit + 2}) {
      const Reply refused = Call(alice, c.procedure, c.payload(TextOfUnits(over)));
      EXPECT_FALSE(refused.ok) << over;
      EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::BadRequest)) << over;
      EXPECT_EQ(state(), before) << over;
    }
  }
}

TEST_F(AvatarProcedures, AStoredTextOverTheLimitMayBeSentBackUnchanged) {
  // 600 units are over the description's limit of 500, so the text is written straight into the
  // record; update_profile would refuse it.
  const std::string longText = TextOfUnits(600);
  json::object info = PlayerInfo(alice.UserId);
  ObjectMember(info, "profile")["description"] = longText;
  PlayerRecords(server).Write(alice.UserId, info);
  // A client that sends the whole profile back must still be able to change another field, so a
  // text equal to the stored one is not measured again.
  const Reply saved = Call(alice, "update_profile", R"({"description":")" + longText + R"(","mbti":"INTJ"})");
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(PlayerInfo(alice.UserId).at("profile").at("mbti"), "INTJ");
  // One more character makes it a changed text of 601 units, and the limit applies again.
  const Reply changed = Call(alice, "update_profile", R"({"description":")" + longText + R"(x"})");
  EXPECT_EQ(changed.code, static_cast<int>(ReplyCode::BadRequest));
  EXPECT_EQ(PlayerInfo(alice.UserId).at("profile").at("description").as_string(), longText);
}

}  // namespace
}  // namespace Lumaville::Server::test
