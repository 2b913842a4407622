// The browser build's digest calls: the few the SDK makes (MD5 only), over a small RFC 1321
// implementation, so the browser build needs no crypto library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// The size callers give their output buffers; the digest here fills only the first 16 bytes.
#define EVP_MAX_MD_SIZE 64

struct evp_md_st {
    int kind;
};
using EVP_MD = evp_md_st;

// bytes counts all input since the last init, and bytes % 64 is also how much of block is filled,
// so no separate fill count is kept. started is true only between init and final.
struct evp_md_ctx_st {
    std::uint32_t state[4];
    std::uint64_t bytes;
    unsigned char block[64];
    bool started;
};
using EVP_MD_CTX = evp_md_ctx_st;
using ENGINE = void;

namespace jl_md5 {

// c must lie between 1 and 31, since a shift by 32 is undefined; the table r below holds 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Folds one block into state; p must have 64 readable bytes.
inline void Transform(std::uint32_t state[4], const unsigned char* p) {
    static const std::uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
        0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
        0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
        0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
        0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
        0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
        0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
        0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
        0xeb86d391};
    static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    // Words are built byte by byte, lowest first, so neither the machine's byte order nor p's
    // alignment matters: 01 00 00 00 gives 1.
    for (int i = 0; i < 16; ++i)
        m[i] = std::uint32_t(p[i * 4]) | std::uint32_t(p[i * 4 + 1]) << 8 |
               std::uint32_t(p[i * 4 + 2]) << 16 | std::uint32_t(p[i * 4 + 3]) << 24;
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Within its 16 steps each formula for g visits every word once, in another order:
            // here i = 16 gives word 1 and i = 17 word 6.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The order matters: c must take the old b before b changes, and a is still needed for the
        // new b, so the old d waits in t.
        const std::uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + k[i] + m[g], r[i]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace jl_md5

inline const EVP_MD* EVP_md5() {
    // A static in an inline function is one object for the whole program, so init can recognise
    // the digest by its address.
    static const EVP_MD md5{5};
    return &md5;
}

// The braces zero the context, so started is false and update or final return 0 until init has
// run. Null when memory runs out.
inline EVP_MD_CTX* EVP_MD_CTX_new() { return new (std::nothrow) EVP_MD_CTX{}; }
inline void EVP_MD_CTX_free(EVP_MD_CTX* ctx) { delete ctx; }

inline int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* md, ENGINE*) {
    if (!ctx || md != EVP_md5()) return 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    ctx->bytes = 0;
    ctx->started = true;
    return 1;
}

inline int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* data, std::size_t size) {
    if (!ctx || !ctx->started) return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // With 60 bytes held and 10 coming in, 4 fill the block, it is transformed, and the other
        // 6 start the next one.
        const std::size_t used = ctx->bytes % 64;
        const std::size_t take = size < 64 - used ? size : 64 - used;
        std::memcpy(ctx->block + used, p, take);
        ctx->bytes += take;
        p += take;
        size -= take;
        if (ctx->bytes % 64 == 0) jl_md5::Transform(ctx->state, ctx->block);
    }
    return 1;
}

inline int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* out, unsigned int* length) {
    if (!ctx || !ctx->started) return 0;
    // Taken before the padding, which goes through EVP_DigestUpdate and raises bytes too.
    const std::uint64_t bits = ctx->bytes * 8;
    static const unsigned char pad[64] = {0x80};
    const std::size_t used = ctx->bytes % 64;
    // Pads to 56 bytes within a block, leaving 8 for the length: 10 used adds 46, while 56 used
    // adds 64 and runs into another block. At least one byte is added, so the 0x80 mark is always
    // there.
    EVP_DigestUpdate(ctx, pad, used < 56 ? 56 - used : 120 - used);
    unsigned char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<unsigned char>(bits >> (8 * i));
    // These 8 bytes complete the block, so the last transform runs here and state is final.
    EVP_DigestUpdate(ctx, tail, 8);
    for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(ctx->state[i / 4] >> (8 * (i % 4)));
    if (length) *length = 16;
    // The context now refuses more data until init is called again.
    ctx->started = false;
    return 1;
}
