/*
 * Checks hashing, key derivation, AES-256 in CBC and GCM mode, hex and random bytes, mostly
 * against published vectors and then by round trips and damaged input. The CBC tests share one key
 * and one initialization vector, so their results are the same on each run, while the GCM tests
 * draw fresh keys. Faults are expected as CryptoError, with a part of the message compared so that
 * the right check is known to have fired. The one-pass Base64 forms of CBC report bad text as
 * Base64Error instead.
 */
#include "base/crypto.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "base/base64.hpp"

namespace lv {
namespace {

std::string HexOf(const Sha256Digest& d) { return ToHexLower(d); }

// Runs the call and returns the message of its CryptoError, or a marker text when nothing was
// thrown. The marker contains none of the messages searched for, so a call that wrongly succeeds
// fails the comparison. An exception that is not a CryptoError passes through and fails the test.
template <typename F>
std::string CryptoErrorOf(F&& f) {
  try {
    f();
  } catch (const CryptoError& e) {
    return e.what();
  }
  return "<no CryptoError>";
}

// A file with the given content that lives as long as the object. The process id keeps test
// processes running side by side apart, and the counter does the same for several files within one
// process.
class TempFile {
 public:
  explicit TempFile(std::string_view content) {
    path_ = std::filesystem::temp_directory_path() /
            ("lv_crypto_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // reader finds the whole content. Binary mode keeps the bytes unchanged.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// ---- SHA-256 ----------------------------------------------------------------------------------

TEST(Sha256, NistVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(HexOf(Sha256(c.input)), c.digest);
    Sha256Hasher hasher;
    // One byte at a time makes the hasher collect its blocks from pieces. The 56-byte input is the
    // telling one: the end mark and the 8-byte length no longer fit into its 64-byte block, so a
    // second block is needed.
    for (char ch : c.input) hasher.Update(std::string_view(&ch, 1));
    EXPECT_EQ(HexOf(hasher.Finish()), c.digest);
  }
}

TEST(Sha256, MillionAsStreamedInUnevenChunks) {
  const std::string expected = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  const std::string million(1'000'000, 'a');
  Sha256Hasher hasher;
  std::size_t pos = 0;
  std::size_t step = 1;
  while (pos < million.size()) {
    // The last chunk is cut to what is left, so the chunks add up to exactly the million bytes.
    const std::size_t n = std::min(step, million.size() - pos);
    hasher.Update(std::string_view(million).substr(pos, n));
    pos += n;
    step = step * 3 + 1;  // 1, 4, 13, 40, ... crosses every block boundary pattern
  }
  EXPECT_EQ(HexOf(hasher.Finish()), expected);
  EXPECT_EQ(HexOf(Sha256(million)), expected);

  // A finished hasher starts over; a moved-from one works as a new one.
  hasher.Update("abc");
  // The bytes fed so far go along with the move: the new hasher gives the digest of "abc", and the
  // old one gives the digest of no input.
  Sha256Hasher moved = std::move(hasher);
  EXPECT_EQ(HexOf(moved.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexOf(hasher.Finish()),  // NOLINT(bugprone-use-after-move): documented behaviour
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256, StreamFromItsPositionAndFiles) {
  std::istringstream stream("xyzabc");
  // Hashing starts at the current position, so the first three characters do not count.
  stream.seekg(3);
  EXPECT_EQ(HexOf(Sha256OfStream(stream)), HexOf(Sha256("abc")));

  std::ifstream notOpened(std::filesystem::temp_directory_path() / "lv_crypto_test_no_such_file");
  EXPECT_THROW((void)Sha256OfStream(notOpened), CryptoError);  // not the hash of no bytes
  std::istringstream atEnd("abc");
  // A readable stream with nothing left is valid and gives the hash of no bytes, unlike the stream
  // above that never opened. The two must stay distinct, or a missing file would pass for an empty
  // one.
  atEnd.seekg(0, std::ios::end);
  EXPECT_EQ(HexOf(Sha256OfStream(atEnd)), HexOf(Sha256("")));

  const std::string big(700'000, 'q');  // several read blocks
  TempFile file(big);
  EXPECT_EQ(Sha256OfFile(file.path()), Sha256(big));
  TempFile empty("");
  EXPECT_EQ(ToHexUpper(Sha256OfFile(empty.path())),
            "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

  const auto missing = std::filesystem::temp_directory_path() / "lv_crypto_test_no_such_file";
  // The message has to name the path, so that a failure tells which file was meant.
  const std::string error = CryptoErrorOf([&] { (void)Sha256OfFile(missing); });
  EXPECT_NE(error.find("lv_crypto_test_no_such_file"), std::string::npos) << error;
  // On Linux a folder can be opened for reading and only the read itself fails, so checking the
  // open alone would miss this case.
  EXPECT_NE(CryptoErrorOf([&] { (void)Sha256OfFile(std::filesystem::temp_directory_path()); }),
            "<no CryptoError>");  // a folder cannot be read as a file
}

TEST(Hex, BothCasesAndStrictParsing) {
  // The bytes cover a leading zero, which must keep both digits, and the step from digit to letter
  // in each half.
  const Bytes bytes{0x00, 0x9F, 0xA0, 0xFF};
  EXPECT_EQ(ToHexUpper(bytes), "009FA0FF");
  EXPECT_EQ(ToHexLower(bytes), "009fa0ff");
  EXPECT_EQ(FromHex("009fA0Ff"), bytes);
  EXPECT_TRUE(FromHex("").empty());
  // An odd digit count, a letter outside the range, a prefix and blanks on either side: parsing
  // skips and trims nothing.
  for (const char* bad : {"0", "0g", "0x00", " 00", "00 "}) {
    EXPECT_THROW((void)FromHex(bad), CryptoError) << bad;
  }
}

TEST(HmacSha256, Rfc4231Vectors) {
  EXPECT_EQ(HexOf(HmacSha256(Bytes(20, 0x0b), AsBytes("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(HexOf(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// ---- PBKDF2 -----------------------------------------------------------------------------------

TEST(Pbkdf2, KnownVectors) {
  struct Case {
    const char* password;
    const char* salt;
    std::uint32_t iterations;
    std::size_t length;
    const char* key;
  };
  // 64 bytes of key take two rounds of 32-byte output, so the block counter is covered too. One
  // and two iterations on the same input show that the later results are folded into the first.
  const Case cases[] = {
      // RFC 7914 section 11
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77"
       "ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9"
       "b3176a272bdebba1d078478f62b397f33c8d"},
      // the HMAC-SHA256 counterparts of RFC 6070
      {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
      {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(ToHexLower(Pbkdf2HmacSha256(c.password, AsBytes(c.salt), c.iterations, c.length)),
              c.key);
  }
  // A shorter key is a prefix of a longer one; empty password and salt are allowed.
  EXPECT_EQ(ToHexLower(Pbkdf2HmacSha256("password", AsBytes("salt"), 2, 7)), "ae4d0c95af6b46");
  EXPECT_EQ(Pbkdf2HmacSha256("", {}, 1, 32).size(), 32U);
  // Zero iterations or a zero length would give no derived key at all, so both are errors and not
  // empty results.
  EXPECT_THROW((void)Pbkdf2HmacSha256("p", AsBytes("s"), 0, 32), CryptoError);
  EXPECT_THROW((void)Pbkdf2HmacSha256("p", AsBytes("s"), 1, 0), CryptoError);
}

// ---- AES-256-CBC ------------------------------------------------------------------------------

const Bytes kSpKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// Like the key above, this is built by FromHex before main runs, so FromHex must not rely on a
// global of another source file having been set up already.
const Bytes kSpIv = FromHex("000102030405060708090a0b0c0d0e0f");

TEST(Aes256Cbc, Sp800_38aVectors) {
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52e"
      "ff69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e2630423146"
      "1b2eb05e2c39be9fcda6c19078c6a9d1b");
  const Bytes out = Aes256CbcEncrypt(plain, kSpKey, kSpIv);
  // The plaintext fills four blocks exactly, so the padding adds a fifth: 64 + 16 = 80 bytes. The
  // published ciphertext has no padding, which is why the next check compares the first 64 bytes
  // alone.
  ASSERT_EQ(out.size(), plain.size() + kAesBlockSize);  // a whole padding block follows
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 64), cipher);
  EXPECT_EQ(Aes256CbcDecrypt(out, kSpKey, kSpIv), plain);
}

// Produced by: openssl enc -aes-256-cbc -K 000102..1f -iv f0e0d0c0b0a090807060504030201000 -a -A
TEST(Aes256Cbc, MatchesTheOpensslCommandLine) {
  const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const Bytes iv = FromHex("f0e0d0c0b0a090807060504030201000");
  // A raw string, so the backslashes are part of the plaintext and are encrypted with it.
  const std::string plain = R"([{"collection":"items","key":"1001","value":"{\"name\":\"Lamp\"}"}])";
  const std::string openssl =
      "jVmp3vFkU6XRI9rITZ/vflpmjKMSDqqAp/V2Gen2BeSEEQ5XJxyH06lwXp+DtQNBlfQYkh3R2+C4tltM4P1nTH2Wf5K1qm"
      "edD72YhZbtYVw=";
  EXPECT_EQ(Aes256CbcEncryptToBase64(AsBytes(plain), key, iv), openssl);
  EXPECT_EQ(ToString(Aes256CbcDecryptFromBase64(openssl, key, iv)), plain);
  EXPECT_EQ(ToString(Aes256CbcDecrypt(Base64Decode(openssl), key, iv)), plain);
}

TEST(Aes256Cbc, PaddingAtEveryBlockBoundary) {
  std::mt19937 rng(3);
  for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
    Bytes plain(size);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    const Bytes cipher = Aes256CbcEncrypt(plain, kSpKey, kSpIv);
    // There is always at least one byte of padding, so a full block gains another: 15 gives 16,
    // but 16 and 17 both give 32.
    EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16) << size;
    EXPECT_EQ(Aes256CbcDecrypt(cipher, kSpKey, kSpIv), plain) << size;
  }
}

// CBC lets a change of the first block steer the plaintext of the second: that builds every kind
// of bad padding, plus one good padding the check must keep accepting.
TEST(Aes256Cbc, StrictPaddingCheck) {
  const Bytes cipher = Aes256CbcEncrypt(Bytes(16, 'A'), kSpKey, kSpIv);  // block 2 is 16 x 0x10
  // In CBC a decrypted block is XORed with the ciphertext block before it. Flipping bits at a
  // position in block 1 therefore flips the same bits in block 2, where each byte is 0x10: for the
  // value 0x01 the flip is 0x11, and 0x10 ^ 0x11 = 0x01. Block 1 itself decrypts to noise, which
  // these checks do not look at.
  auto withLastBytes = [&](std::initializer_list<std::pair<int, std::uint8_t>> changes) {
    Bytes c = cipher;
    for (auto [pos, value] : changes) c[pos] ^= static_cast<std::uint8_t>(0x10 ^ value);
    return c;
  };
  // The four faults are a length of 0, a length of 17 that is more than a block, and a length of
  // 16 with a wrong byte next to the end or at the very start of the padding. The last one proves
  // that the whole run is compared and not just its tail.
  for (const Bytes& bad : {withLastBytes({{15, 0x00}}), withLastBytes({{15, 0x11}}),
                           withLastBytes({{14, 0x0F}}), withLastBytes({{0, 0x11}})}) {
    const std::string error = CryptoErrorOf([&] { (void)Aes256CbcDecrypt(bad, kSpKey, kSpIv); });
    EXPECT_NE(error.find("padding is invalid"), std::string::npos) << error;
  }
  // A final byte of 0x01 is padding of one byte, so 32 - 1 = 31 bytes remain. The 0x10 bytes
  // before it now count as data.
  EXPECT_EQ(Aes256CbcDecrypt(withLastBytes({{15, 0x01}}), kSpKey, kSpIv).size(), 31U);
}

TEST(Aes256Cbc, BadKeysIvsAndLengthsAreErrors) {
  const Bytes cipher = Aes256CbcEncrypt(AsBytes("some text"), kSpKey, kSpIv);
  struct Case {
    Bytes data;
    Bytes key;
    Bytes iv;
    const char* fault;
  };
  // A wrong key can by chance leave valid padding, so this error is no general proof of a wrong
  // key. Here text, key and vector are fixed, so the outcome is the same on each run.
  Bytes wrongKey = kSpKey;
  wrongKey[0] ^= 1;
  const Case cases[] = {
      {cipher, Bytes(31), kSpIv, "key is 32 bytes, this one is 31"},
      {cipher, Bytes(33), kSpIv, "key is 32 bytes, this one is 33"},
      {cipher, kSpKey, Bytes(15), "vector is 16 bytes, this one is 15"},
      {cipher, kSpKey, {}, "vector is 16 bytes, this one is 0"},
      {{}, kSpKey, kSpIv, "this one is 0 bytes"},
      {Bytes(cipher.begin(), cipher.end() - 1), kSpKey, kSpIv, "this one is 15 bytes"},
      {Bytes(17), kSpKey, kSpIv, "this one is 17 bytes"},
      {cipher, wrongKey, kSpIv, "padding is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string error = CryptoErrorOf([&] { (void)Aes256CbcDecrypt(c.data, c.key, c.iv); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  // 16 bytes would do for an AES-128 key and 12 for a GCM nonce, but this mode takes neither.
  EXPECT_THROW((void)Aes256CbcEncrypt(AsBytes("x"), Bytes(16), kSpIv), CryptoError);
  EXPECT_THROW((void)Aes256CbcEncrypt(AsBytes("x"), kSpKey, Bytes(12)), CryptoError);
}

TEST(Aes256Cbc, Base64OnePassMatchesTheTwoSteps) {
  std::mt19937 rng(5);
  for (std::size_t size : {0, 5, 48, 4096, 300'001}) {
    Bytes plain(size);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    const std::string text = Aes256CbcEncryptToBase64(plain, kSpKey, kSpIv);
    EXPECT_EQ(text, Base64Encode(Aes256CbcEncrypt(plain, kSpKey, kSpIv)));
    EXPECT_EQ(Aes256CbcDecryptFromBase64(text, kSpKey, kSpIv), plain) << size;
  }
  // Bad text is reported as Base64Error, apart from the CryptoError for well-formed text that is
  // not a valid ciphertext.
  EXPECT_THROW((void)Aes256CbcDecryptFromBase64("not base64!", kSpKey, kSpIv), Base64Error);
  // Faults anywhere in a long text, padding where a decoding slice ends included, are reported at
  // their offset in the whole text.
  const std::string text = Aes256CbcEncryptToBase64(Bytes(200'000, 7), kSpKey, kSpIv);
  // Offset 65534 is the third character of a group of four, where "==" could properly end a text.
  // Decoded alone, a slice ending at 65536 would look complete, so the decoder has to know that
  // more text follows. 131070 is the same case one slice later.
  for (std::size_t pos : {std::size_t{65534}, std::size_t{65536}, std::size_t{131070},
                          std::size_t{150001}, text.size() - 5}) {
    for (const char* bad : {"==", "*"}) {
      std::string changed = text;
      // The replacement is as long as what it overwrites, so the total length stays a multiple of
      // 4 and the length check cannot fire first.
      changed.replace(pos, std::string_view(bad).size(), bad);
      try {
        (void)Aes256CbcDecryptFromBase64(changed, kSpKey, kSpIv);
        ADD_FAILURE() << pos << " " << bad;
      } catch (const Base64Error& e) {
        EXPECT_NE(std::string(e.what()).find("offset " + std::to_string(pos)), std::string::npos)
            << e.what();
      }
    }
  }
  // Valid Base64 of 15 bytes: not a whole block.
  EXPECT_THROW((void)Aes256CbcDecryptFromBase64(Base64Encode(Bytes(15)), kSpKey, kSpIv), CryptoError);
  // Empty text is valid Base64 but no ciphertext: even an empty plaintext encrypts to one block of
  // padding.
  EXPECT_THROW((void)Aes256CbcDecryptFromBase64("", kSpKey, kSpIv), CryptoError);
}

// ---- AES-256-GCM ------------------------------------------------------------------------------

TEST(Aes256Gcm, OpensTheGcmReferenceVectors) {
  // Test cases 13 and 14 of McGrew and Viega's GCM paper: zero key, zero nonce.
  const Bytes key(32, 0);
  // A sealed message is the 12-byte nonce, the ciphertext and the 16-byte tag, in that order. Here
  // the ciphertext is empty and 28 bytes remain; the second vector has 12 + 16 + 16 = 44.
  const Bytes empty = FromHex("000000000000000000000000530f8afbc74536b9a963b4f1c4cb738b");
  EXPECT_TRUE(Aes256GcmOpen(empty, key).empty());
  const Bytes block = FromHex(
      "000000000000000000000000cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
  EXPECT_EQ(Aes256GcmOpen(block, key), Bytes(16, 0));
}

TEST(Aes256Gcm, RoundTripWithFreshNonces) {
  const Bytes key = RandomBytes(32);
  for (std::size_t size : {0, 1, 16, 1000}) {
    const Bytes plain(size, 0x5A);
    const Bytes a = Aes256GcmSeal(plain, key, AsBytes("ad"));
    // The same plaintext, key and additional data a second time, so only the nonce can make the
    // results differ. GCM must not use a nonce twice under one key, as that would reveal how the
    // plaintexts differ.
    const Bytes b = Aes256GcmSeal(plain, key, AsBytes("ad"));
    EXPECT_EQ(a.size(), size + kGcmOverhead);
    EXPECT_NE(a, b);  // a new nonce every time
    EXPECT_EQ(Aes256GcmOpen(a, key, AsBytes("ad")), plain);
    EXPECT_EQ(Aes256GcmOpen(b, key, AsBytes("ad")), plain);
  }
}

TEST(Aes256Gcm, AnyChangeFailsToOpen) {
  const Bytes key = RandomBytes(32);
  const Bytes sealed = Aes256GcmSeal(AsBytes("secret value"), key, AsBytes("key-id"));
  for (std::size_t pos = 0; pos < sealed.size(); ++pos) {  // nonce, ciphertext and tag alike
    Bytes changed = sealed;
    // Flips a single bit, the smallest possible change, at each byte in turn.
    changed[pos] ^= 0x01;
    EXPECT_FALSE(TryAes256GcmOpen(changed, key, AsBytes("key-id")).has_value()) << pos;
  }
  Bytes otherKey = key;
  otherKey[31] ^= 0x80;
  EXPECT_FALSE(TryAes256GcmOpen(sealed, otherKey, AsBytes("key-id")).has_value());
  // The additional data is authenticated but not stored in the sealed bytes, so the opener has to
  // supply the same text again. One changed letter fails, and so does leaving it out.
  EXPECT_FALSE(TryAes256GcmOpen(sealed, key, AsBytes("key-ie")).has_value());
  EXPECT_FALSE(TryAes256GcmOpen(sealed, key).has_value());
  EXPECT_FALSE(TryAes256GcmOpen(Bytes(sealed.begin(), sealed.end() - 1), key, AsBytes("key-id")));
  // One byte short of the 28 that nonce and tag take; such input must be turned away before it is
  // split into its parts.
  EXPECT_FALSE(TryAes256GcmOpen(Bytes(27), key).has_value());
  EXPECT_FALSE(TryAes256GcmOpen({}, key).has_value());

  // The throwing form tells the two failures apart: a message that does not authenticate, and one
  // too short to hold a nonce and a tag.
  EXPECT_NE(CryptoErrorOf([&] { (void)Aes256GcmOpen(sealed, otherKey, AsBytes("key-id")); })
                .find("authentication failed"),
            std::string::npos);
  EXPECT_NE(CryptoErrorOf([&] { (void)Aes256GcmOpen(Bytes(10), key); }).find("at least 28 bytes"),
            std::string::npos);
  // A key of the wrong size is the caller's fault, reported even by the Try form.
  EXPECT_THROW((void)TryAes256GcmOpen(sealed, Bytes(16)), CryptoError);
  EXPECT_THROW((void)Aes256GcmSeal(AsBytes("x"), Bytes(24)), CryptoError);
}

TEST(RandomBytes, SizesAndFreshness) {
  EXPECT_TRUE(RandomBytes(0).empty());
  EXPECT_EQ(RandomBytes(3'000'000).size(), 3'000'000U);  // more than one generator call
  // Two independent draws of 32 bytes coincide with a chance of 1 in 2^256, so equal results would
  // mean that the generator repeats itself.
  EXPECT_NE(RandomBytes(32), RandomBytes(32));
  Bytes key = RandomBytes(32);
  // Overwrites the bytes in place and keeps the size, which is why the result is compared with 32
  // zeros and not with an empty buffer.
  SecureZero(key);
  EXPECT_EQ(key, Bytes(32, 0));
}

}  // namespace
}  // namespace lv
