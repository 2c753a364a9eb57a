#pragma once
// Base64, random bytes, AES-CBC and SHA-256 for save data. Binary data is always `Bytes`
// (std::vector<std::uint8_t>); ToBytes/ToString convert from and to text.
//
// AES-CBC without a MAC cannot prove a key right: a wrong key is noticed through the padding,
// which a wrong key still passes about once in 256 tries (yielding garbage, never the plaintext).
// Callers that must tell a wrong key apart validate what they decrypted (for saves: it must parse).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

class Crypto {
public:
    static constexpr std::size_t kBlockSize = 16; // also the IV size

    static Bytes ToBytes(std::string_view text);
    static std::string ToString(const Bytes& bytes);

    // Standard alphabet with '=' padding. Decoding skips ASCII white space (line breaks from a
    // text file) and rejects anything else outside the alphabet, misplaced padding and a length
    // that is not a whole number of groups; on failure `out` is left as it was.
    static std::string Base64Encode(const Bytes& bytes);
    static bool Base64Decode(std::string_view text, Bytes& out);

    // From the operating system's generator; empty (and an error logged) if it fails.
    static Bytes RandomBytes(std::size_t count);

    // Keys of 16, 24 or 32 bytes pick AES-128, -192 or -256. The result is IV || ciphertext with
    // a fresh random IV and PKCS#7 padding, so it is always 16 + a multiple of 16 bytes long.
    // Empty (and an error logged or written to `error`) for a bad key size.
    static Bytes AesCbcEncrypt(const Bytes& key, const Bytes& plaintext,
                               std::string* error = nullptr);
    // The same with a caller's IV: for known-answer tests and formats that carry their own IV.
    // Never reuse an IV with the same key.
    static Bytes AesCbcEncryptWithIv(const Bytes& key, const Bytes& iv, const Bytes& plaintext,
                                     std::string* error = nullptr);
    // Takes IV || ciphertext. Fails with a clear error for a bad key size, input too short or not
    // whole blocks, and bad padding (the usual sign of a wrong key or damaged data); on failure
    // `out` is left as it was.
    static bool AesCbcDecrypt(const Bytes& key, const Bytes& data, Bytes& out, std::string& error);

    // 32 bytes; also how a key is derived from a passphrase: Sha256(ToBytes(passphrase)).
    static Bytes Sha256(const Bytes& bytes);
};

} // namespace engine
