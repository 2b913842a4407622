/*
 * Hashes a byte string in one pass through libmd's init, update and final calls and spells the
 * digest in hexadecimal; the context is local, so calls share no state.
 */
#include "engine/Digest.h"

#include <md5.h>

#include <cstdint>

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * MD5_DIGEST_LENGTH);
    for (const std::uint8_t b : digest) {
        // High half first: byte 0x3f gives '3', then 'f'.
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return hex;
}

}  // namespace engine
