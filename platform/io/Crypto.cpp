/*
 * Wraps OpenSSL's EVP calls so that callers deal in Bytes and strings. Encryption checks the key
 * size, draws a random IV and hands both to AesCbcEncryptWithIv, which writes the IV in front of
 * the ciphertext; decryption reads it back from there. Sizes are checked before they are narrowed
 * to the int lengths EVP takes, and the decoding functions build their result in a local buffer,
 * moving it to the caller only on success. No state is kept between calls.
 */
#include "platform/io/Crypto.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine {
namespace {

// Frees the context on every return path, including the early error returns.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Null stands for an unsupported key size; callers test for it before they touch the key, since
// EVP reads as many key bytes as the cipher needs and is never told the real length.
const EVP_CIPHER* cipherFor(std::size_t keySize) {
    switch (keySize) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

std::string badKey(std::size_t size) {
    return "AES key is " + std::to_string(size) + " bytes; it must be 16, 24 or 32";
}

// A caller that passes a string gets the message and nothing is logged here. The result is always
// false.
bool report(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    } else {
        Log::Error("Crypto: " + message);
    }
    return false;
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// EVP lengths are ints; work in pieces well below that.
constexpr std::size_t kPiece = 3 * 4 * 64 * 1024;

} // namespace

Bytes Crypto::ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Crypto::ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8, and the
// buffer gets 9. Empty input skips the loop and returns an empty string.
std::string Crypto::Base64Encode(const Bytes& bytes) {
    // One spare byte for the terminating zero EVP writes after each piece.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
        // kPiece is a multiple of 3, so only the last piece can end in '='; padding in the middle
        // would break the text.
        std::size_t n = std::min(kPiece, bytes.size() - done);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                            bytes.data() + done, static_cast<int>(n)));
    }
    // Drops the spare byte, which is not part of the text.
    out.resize(written);
    return out;
}

// For "TWE=" one '=' is counted, the library returns 3 bytes, and cutting one off leaves the two
// bytes of "Ma".
bool Crypto::Base64Decode(std::string_view text, Bytes& out) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) clean += c;
    if (clean.size() % 4 != 0) return false;
    // Counts at most two '=' at the very end. Any other '=' fails the alphabet check below, so
    // "A===" is rejected at its second character.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i + padding < clean.size(); ++i)
        if (!isBase64Char(clean[i])) return false;

    Bytes decoded(clean.size() / 4 * 3);
    std::size_t written = 0;
    // kPiece is a multiple of 4 as well, so every piece is whole groups.
    for (std::size_t done = 0; done < clean.size(); done += kPiece) {
        std::size_t n = std::min(kPiece, clean.size() - done);
        int got = EVP_DecodeBlock(decoded.data() + written,
                                  reinterpret_cast<const unsigned char*>(clean.data() + done),
                                  static_cast<int>(n));
        if (got < 0) return false;
        written += static_cast<std::size_t>(got);
    }
    // The library decodes padding as zero bytes.
    decoded.resize(written - padding);
    out = std::move(decoded);
    return true;
}

// Asking for zero bytes also returns an empty vector, so emptiness signals failure only for a
// count above zero.
Bytes Crypto::RandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > static_cast<std::size_t>(INT_MAX) ||
        RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        Log::Error("Crypto: the random generator failed");
        return {};
    }
    return bytes;
}

// The key is checked first so that a bad size costs no random bytes and reports its own message.
Bytes Crypto::AesCbcEncrypt(const Bytes& key, const Bytes& plaintext, std::string* error) {
    if (!cipherFor(key.size())) {
        report(error, badKey(key.size()));
        return {};
    }
    Bytes iv = RandomBytes(kBlockSize);
    if (iv.empty()) {
        report(error, "no random IV");
        return {};
    }
    return AesCbcEncryptWithIv(key, iv, plaintext, error);
}

Bytes Crypto::AesCbcEncryptWithIv(const Bytes& key, const Bytes& iv, const Bytes& plaintext,
                                  std::string* error) {
    const EVP_CIPHER* cipher = cipherFor(key.size());
    if (!cipher) {
        report(error, badKey(key.size()));
        return {};
    }
    if (iv.size() != kBlockSize) {
        report(error, "AES-CBC IV is " + std::to_string(iv.size()) + " bytes; it must be 16");
        return {};
    }
    // Leaves room for one block of padding, so len + tail below still fits an int.
    if (plaintext.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) {
        report(error, "AES-CBC plaintext too large");
        return {};
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // Room for the IV, the text and up to one block of padding. With 20 bytes of text that is 52;
    // the padded ciphertext takes 32, so the result is cut to 48.
    Bytes out(kBlockSize + plaintext.size() + kBlockSize);
    std::copy(iv.begin(), iv.end(), out.begin());
    int len = 0, tail = 0;
    // EVP pads with PKCS#7 by default.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kBlockSize, &len, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kBlockSize + len, &tail) != 1) {
        report(error, "AES-CBC encryption failed");
        return {};
    }
    out.resize(kBlockSize + static_cast<std::size_t>(len + tail));
    return out;
}

bool Crypto::AesCbcDecrypt(const Bytes& key, const Bytes& data, Bytes& out, std::string& error) {
    const EVP_CIPHER* cipher = cipherFor(key.size());
    if (!cipher) {
        error = badKey(key.size());
        return false;
    }
    // At least the IV and one block, since padding always adds one.
    if (data.size() < 2 * kBlockSize || data.size() % kBlockSize != 0) {
        error = "AES-CBC data is " + std::to_string(data.size()) +
                " bytes; it must be a 16-byte IV and at least one whole 16-byte block";
        return false;
    }
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "AES-CBC data too large";
        return false;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    const std::size_t cipherSize = data.size() - kBlockSize;
    // One block more than the ciphertext, the room EVP asks for in a decrypting update. The update
    // holds back the last block until the final call has checked and removed its padding.
    Bytes plain(cipherSize + kBlockSize);
    int len = 0, tail = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.data(), data.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain.data(), &len, data.data() + kBlockSize,
                          static_cast<int>(cipherSize)) != 1) {
        error = "AES-CBC decryption failed";
        return false;
    }
    // Kept apart from the failures above because this is the step where a wrong key usually shows.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &tail) != 1) {
        error = "AES-CBC padding is bad: wrong key or damaged data";
        return false;
    }
    plain.resize(static_cast<std::size_t>(len + tail));
    out = std::move(plain);
    return true;
}

// Empty input is valid and still gives a 32-byte digest; an empty result means the digest call
// failed.
Bytes Crypto::Sha256(const Bytes& bytes) {
    Bytes digest(32);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        Log::Error("Crypto: SHA-256 failed");
        return {};
    }
    digest.resize(size);
    return digest;
}

} // namespace engine
