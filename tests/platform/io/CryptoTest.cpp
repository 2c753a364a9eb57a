/*
 * Checks Base64, SHA-256, AES-CBC and random bytes against known answers, by round trips and with
 * malformed input. Encrypted data is one buffer holding the 16-byte IV and then the padded
 * ciphertext, so decryption needs just the key and that buffer. Decoding and decryption report
 * failure by returning false and leave the caller's output untouched, while encryption reports it
 * with an empty result.
 */
#include "platform/io/Crypto.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Reads two digits per byte. Writing the bound as i + 1 < size keeps empty text from wrapping
// below zero and ignores an odd last digit.
Bytes hex(std::string_view text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

// Nothing checks the range: from + count must not exceed b.size(), so callers check the size first
// or derive the count from it.
Bytes slice(const Bytes& b, std::size_t from, std::size_t count) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(CryptoTest, Base64MatchesTheStandardVectors) {
    // Lengths 0 to 6 cover each remainder modulo 3: one byte left over ends in "==", two in "=",
    // none in no padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(Crypto::ToBytes(plain)), encoded);
        Bytes back;
        ASSERT_TRUE(Crypto::Base64Decode(encoded, back)) << encoded;
        EXPECT_EQ(Crypto::ToString(back), plain);
    }

    // Uses all 256 byte values, so that the two non-alphanumeric characters, '+' and '/', must
    // appear in the text and survive decoding.
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    Bytes back;
    const std::string encoded = Crypto::Base64Encode(all);
    ASSERT_TRUE(Crypto::Base64Decode(encoded, back));
    EXPECT_EQ(back, all);
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);

    // Line breaks from a text file are skipped.
    ASSERT_TRUE(Crypto::Base64Decode("Zm9v\r\nYmFy\n", back));
    EXPECT_EQ(Crypto::ToString(back), "foobar");
}

TEST(CryptoTest, Base64RejectsBadInputAndKeepsTheOutput) {
    // Among these are missing or surplus padding, data after the padding, the URL-safe characters
    // '-' and '_', and a byte outside ASCII.
    for (const char* bad : {"Zg=", "Zg", "Zm9vY", "Z===", "====", "Zg==Zg==", "Zg=a", "=Zm9",
                            "Zm9v!", "Zm-v", "Zm_v", "Zm9\x80"}) {
        // Filled beforehand so that a partial write before the error would show up.
        Bytes out{1, 2, 3};
        EXPECT_FALSE(Crypto::Base64Decode(bad, out)) << bad;
        EXPECT_EQ(out, (Bytes{1, 2, 3})) << bad;
    }
}

TEST(CryptoTest, Sha256KnownDigests) {
    EXPECT_EQ(Crypto::Sha256({}),
              hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(Crypto::Sha256(Crypto::ToBytes("abc")),
              hex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// The CBC examples of NIST SP 800-38A (F.2.1, F.2.3, F.2.5): our output is IV, their four blocks,
// then the block of PKCS#7 padding that a whole-block message gets.
TEST(CryptoTest, AesCbcMatchesKnownAnswersAndRoundTrips) {
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::pair<const char*, const char*> vectors[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    // The three keys are 16, 24 and 32 bytes long, one for each AES key size.
    for (const auto& [keyHex, cipherHex] : vectors) {
        const Bytes key = hex(keyHex);
        Bytes data = Crypto::AesCbcEncryptWithIv(key, iv, plain);
        // Asserted first because the slices below read up to byte 80 unchecked: IV, four blocks,
        // and one block of padding.
        ASSERT_EQ(data.size(), 16u + 64u + 16u) << keyHex;
        EXPECT_EQ(slice(data, 0, 16), iv);
        EXPECT_EQ(slice(data, 16, 64), hex(cipherHex)) << keyHex;
        Bytes back;
        std::string error;
        ASSERT_TRUE(Crypto::AesCbcDecrypt(key, data, back, error)) << error;
        EXPECT_EQ(back, plain);
    }

    // With a random IV: every length pads to whole blocks and comes back, and the same message
    // encrypts differently each time.
    const Bytes key = Crypto::Sha256(Crypto::ToBytes("pass phrase"));
    // The sizes sit on both sides of a block boundary, with an empty message and a long one added.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        Bytes message(size, 0x5a);
        Bytes data = Crypto::AesCbcEncrypt(key, message);
        // Padding adds at least one byte, so 15 bytes give 16 + 16 = 32, while a full 16 need an
        // extra block and give 16 + 32 = 48.
        EXPECT_EQ(data.size(), 16 + (size / 16 + 1) * 16) << size;
        EXPECT_NE(slice(data, 16, data.size() - 16), Crypto::AesCbcEncrypt(key, message)) << size;
        Bytes back;
        std::string error;
        ASSERT_TRUE(Crypto::AesCbcDecrypt(key, data, back, error)) << error;
        EXPECT_EQ(back, message);
    }
}

TEST(CryptoTest, AesCbcFailuresAreClearErrors) {
    const Bytes key = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes iv = hex("f0e0d0c0b0a090807060504030201000");
    const Bytes fifteen = Crypto::ToBytes("fifteen bytes!!"); // one block, padding byte 0x01
    const Bytes good = Crypto::AesCbcEncryptWithIv(key, iv, fifteen);
    ASSERT_EQ(good.size(), 32u);

    // The IV is xored into the single plaintext block, so changing its last byte turns the
    // padding 01 into 02 on top of a '!' instead of another 02: bad padding whatever the IV.
    Bytes badPadding = Crypto::AesCbcEncrypt(key, fifteen);
    // Byte 15 is the last of the IV and lines up with the padding byte of the block: 0x01 ^ 0x03 =
    // 0x02.
    badPadding[15] ^= 0x03;
    // Three wrong lengths around the valid 32: 31 bytes, the IV with no block after it, and 33
    // bytes.
    Bytes tooShort(good.begin(), good.begin() + 31);
    Bytes ivOnly(good.begin(), good.begin() + 16);
    Bytes ragged = good;
    ragged.push_back(0);

    struct Case {
        const char* name;
        Bytes key;
        Bytes data;
        const char* message;
    };
    // A wrong key is noticed only through the padding it produces, which could come out valid by
    // chance. That case therefore uses data made with a fixed key and IV, so the outcome is the
    // same on each run.
    const Case cases[] = {
        {"wrong key", hex("0f0e0d0c0b0a09080706050403020100"), good, "padding"},
        {"wrong key size", Bytes(20, 1), good, "must be 16, 24 or 32"},
        {"bad padding", key, badPadding, "padding"},
        {"empty", key, {}, "at least one whole 16-byte block"},
        {"IV only", key, ivOnly, "at least one whole 16-byte block"},
        {"short", key, tooShort, "at least one whole 16-byte block"},
        {"not whole blocks", key, ragged, "at least one whole 16-byte block"},
    };
    for (const auto& c : cases) {
        // The marker 9 must survive, showing that a failed decryption does not touch the output.
        Bytes out{9};
        std::string error;
        EXPECT_FALSE(Crypto::AesCbcDecrypt(c.key, c.data, out, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out, Bytes{9}) << c.name;
    }

    std::string error;
    // An empty result is unambiguous as an error, because even an empty message encrypts to 32
    // bytes.
    EXPECT_TRUE(Crypto::AesCbcEncrypt(Bytes(15, 1), fifteen, &error).empty());
    EXPECT_NE(error.find("must be 16, 24 or 32"), std::string::npos) << error;
    // An IV of 8 bytes is refused in the same way; it has to fill one 16-byte block.
    EXPECT_TRUE(Crypto::AesCbcEncryptWithIv(key, Bytes(8, 0), fifteen, &error).empty());
}

TEST(CryptoTest, RandomBytesAreFreshEachCall) {
    Bytes a = Crypto::RandomBytes(32), b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two 32-byte draws match by chance with odds of 1 in 2^256, so a failure here means the
    // generator repeats itself.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
}

} // namespace
} // namespace engine
