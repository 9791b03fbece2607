/*
 * Checks the Base64 encoder and decoder, standard and URL-safe, against published vectors, against
 * OpenSSL's encoder and against texts that must be refused. Random inputs come from generators
 * with fixed seeds, so a failing length or position fails again on the next run. The standard
 * decoder is tested in three forms: one throws Base64Error naming the fault and its offset, one
 * returns an empty optional, and one writes into the caller's buffer. The URL-safe decoder reports
 * bad text by an empty optional alone.
 */
#include "base/base64.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lv {
namespace {

// OpenSSL's encoder as the reference for long and random inputs.
std::string ReferenceEncode(const Bytes& bytes) {
  // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock also writes a closing
  // zero, hence the extra 1. For 4 bytes that is 4 * 2 + 1 = 9; the call returns 8, and the resize
  // below drops the zero.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Keeps the low 8 bits of each draw. The generator is passed by reference, so successive calls
// continue one sequence and do not repeat the same bytes.
Bytes RandomData(std::size_t size, std::mt19937& rng) {
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

TEST(Base64, Rfc4648VectorsEveryPaddingCount) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},          {"f", "Zg=="},        {"fo", "Zm8="},
                        {"foo", "Zm9v"},   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
    EXPECT_EQ(ToString(Base64Decode(c.encoded)), c.plain);
    // The size has to allow for the padding: "Zg==" is four characters but decodes to 1 byte, not
    // 3.
    EXPECT_EQ(Base64DecodedSize(c.encoded), std::string_view(c.plain).size());
    EXPECT_EQ(Base64EncodedSize(std::string_view(c.plain).size()), std::string_view(c.encoded).size());
  }
}

TEST(Base64, EveryByteValueAndTheWholeAlphabet) {
  // 256 is 85 * 3 + 1, so this text also ends in a padded group: 86 * 4 = 344 characters, the last
  // two of them '='.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const std::string text = Base64Encode(all);
  EXPECT_EQ(text, ReferenceEncode(all));
  EXPECT_EQ(Base64Decode(text), all);

  // Taken in order, the 64 characters stand for the values 0 to 63 and decode to 48 bytes. They
  // come back unchanged only if the encoding and decoding tables agree on each of them.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const Bytes decoded = Base64Decode(alphabet);
  EXPECT_EQ(Base64Encode(decoded), alphabet);
}

// Lengths around the 32-character vector steps and the padded tail, random content.
TEST(Base64, RoundTripsAgainstReferenceForManyLengths) {
  std::mt19937 rng(7);
  for (std::size_t size = 0; size < 400; ++size) {
    const Bytes data = RandomData(size, rng);
    const std::string text = Base64Encode(data);
    ASSERT_EQ(text, ReferenceEncode(data)) << size;
    ASSERT_EQ(Base64Decode(text), data) << size;
  }
  const Bytes big = RandomData(1 << 20, rng);
  EXPECT_EQ(Base64Decode(Base64Encode(big)), big);
}

// Every byte value at every position of the first vector blocks of a long text: characters of the
// alphabet decode as the scalar table says, all others fail at exactly that offset.
TEST(Base64, EveryCharacterAtEveryPositionIsClassifiedExactly) {
  std::mt19937 rng(11);
  // 150 is a multiple of 3, so a character put in at any position cannot leave stray bits before
  // padding; the outcome depends on that character alone.
  const Bytes data = RandomData(150, rng);
  const std::string valid = Base64Encode(data);  // 200 characters, no padding
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t pos = 0; pos < 100; ++pos) {
    for (int c = 0; c < 256; ++c) {
      std::string text = valid;
      text[pos] = static_cast<char>(c);
      // '=' is not found in the alphabet either, so it takes the failing branch: padding this far
      // from the end must be refused at its own offset.
      const auto index = alphabet.find(static_cast<char>(c));
      if (index != std::string::npos) {
        Bytes expected = data;
        // For position 5 this is 1 * 24 + 1 * 6 = 30, so the character covers bits 30 to 35: the
        // last two of byte 3 and the first four of byte 4.
        const std::size_t bit = pos / 4 * 24 + pos % 4 * 6;  // the 6 bits this character holds
        for (int k = 0; k < 6; ++k) {
          const std::size_t b = bit + k;
          // Bits are taken from the highest down, as Base64 packs them. Bit 30 is bit 6 of byte 3
          // counted from the top, which gives the mask 0x80 >> 6 = 0x02.
          const bool one = ((index >> (5 - k)) & 1U) != 0;
          auto& byte = expected[b / 8];
          const auto mask = static_cast<std::uint8_t>(0x80U >> (b % 8));
          byte = one ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
        }
        ASSERT_EQ(Base64Decode(text), expected) << pos << " " << c;
      } else {
        try {
          (void)Base64Decode(text);
          FAIL() << "accepted byte " << c << " at " << pos;
        } catch (const Base64Error& e) {
          ASSERT_NE(std::string(e.what()).find("offset " + std::to_string(pos)), std::string::npos)
              << e.what();
        }
      }
    }
  }
}

TEST(Base64, MalformedTextsAreRejectedWithTheirFault) {
  struct Case {
    // A std::string and not a C string, because one case holds a zero byte in the middle.
    std::string text;
    const char* fault;
  };
  // The length fault comes before the character faults: "Zm9v\n" has 5 characters and is refused
  // for its length, while the 8 of "Zm9v\nAAA" let the line break be named. In "Zm9=" the '9' is
  // 61, binary 111101, and its last two bits belong to no byte, so they would have to be zero.
  const Case cases[] = {
      {"Zg=", "not a multiple of 4"},
      {"Zm9vY", "not a multiple of 4"},
      {"Z===", "misplaced at offset 1"},
      {"====", "misplaced at offset 0"},
      {"AAAA====", "misplaced at offset 4"},
      {"Zg=a", "misplaced at offset 2"},
      {"Zg==Zg==", "misplaced at offset 2"},
      {"=Zg=", "misplaced at offset 0"},
      {"Zh==", "non-zero bits"},  // 'h' leaves bits in the padding
      {"Zm9=", "non-zero bits"},
      {"Zm9v\n", "not a multiple of 4"},
      {"Zm9v\nAAA", "0x0A at offset 4"},
      {"Zm 9v===", "0x20 at offset 2"},
      {"Zm9-", "'-' at offset 3"},  // the URL-safe alphabet is another encoding
      {"Zm9_", "'_' at offset 3"},
      {std::string("Zm\0v", 4), "0x00 at offset 2"},
      {"Zm\xC3\xA9", "0xC3 at offset 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)Base64Decode(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const Base64Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
    EXPECT_FALSE(TryBase64Decode(c.text).has_value());
  }
}

TEST(Base64, TryDecodeAndDecodeInto) {
  ASSERT_TRUE(TryBase64Decode("Zm8=").has_value());
  EXPECT_EQ(ToString(*TryBase64Decode("Zm8=")), "fo");
  // An empty text is valid and gives an optional holding no bytes, which callers must tell apart
  // from an empty optional.
  EXPECT_TRUE(TryBase64Decode("").has_value());

  // The text decodes to 2 bytes, so a buffer of 1 is refused as a bad argument and not as bad
  // Base64.
  Bytes small(1);
  EXPECT_THROW((void)Base64DecodeInto("Zm8=", small), std::invalid_argument);
  Bytes larger(8, 0xEE);
  EXPECT_EQ(Base64DecodeInto("Zm9vYmE=", larger), 5U);
  EXPECT_EQ(larger, (Bytes{'f', 'o', 'o', 'b', 'a', 0xEE, 0xEE, 0xEE}));  // nothing past the result
}

TEST(Base64Url, VectorsAlphabetAndRoundTripAgainstReference) {
  // The last vector is the bit pattern 111110 111111 111110 111111, the values 62, 63, 62, 63, so
  // it uses both characters in which the two alphabets differ.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},         {"f", "Zg"},         {"fo", "Zm8"},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "-_-_"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64UrlEncode(plain), encoded) << encoded;
    EXPECT_EQ(Base64UrlDecode(encoded), plain) << encoded;
  }
  // The standard encoding with the two URL characters swapped in and the padding dropped.
  std::mt19937 rng(7);
  for (std::size_t size = 0; size < 200; ++size) {
    const Bytes data = RandomData(size, rng);
    std::string expected = ReferenceEncode(data);
    while (!expected.empty() && expected.back() == '=') expected.pop_back();
    for (auto& c : expected) c = c == '+' ? '-' : c == '/' ? '_' : c;
    // The URL-safe functions work on strings here; building from iterators keeps zero bytes that a
    // C string would cut off.
    const std::string plain(data.begin(), data.end());
    ASSERT_EQ(Base64UrlEncode(plain), expected) << size;
    ASSERT_EQ(Base64UrlDecode(expected), plain) << size;
  }
}

TEST(Base64Url, PaddingIsAcceptedAndMalformedTextsGiveNothing) {
  EXPECT_EQ(Base64UrlDecode("Zg=="), "f");
  EXPECT_EQ(Base64UrlDecode("Zm8="), "fo");
  // A single leftover character, as in "A" and "Zm9vY", holds just 6 bits and cannot make a byte.
  // "Zh" leaves non-zero bits over, and '+' and '/' belong to the standard alphabet.
  for (std::string_view bad : {"A", "Zm9vY", "Zh", "Zm9=", "Zm+v", "Zm/v", "Zm9v\n", "Z g", "=Zg"}) {
    EXPECT_FALSE(Base64UrlDecode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace lv
