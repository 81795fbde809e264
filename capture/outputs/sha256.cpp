/*
 * Computes SHA-256 digests incrementally. sha256_start loads the initial state, sha256_add may
 * then be called with pieces of any length, and sha256_finish pads the message and reads out the
 * digest. Whole 64-byte blocks go straight from the caller's data to compress, while a remainder
 * waits in the hash's own block for the next call. The compression routine is picked once per
 * process, by asking the processor what it supports, and both routines leave the same state.
 */
#include "capture/outputs/sha256.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must lie in 1 to 31: a 0 would shift by 32, which is undefined for a 32-bit value.
constexpr uint32_t rotate(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

void compress_portable(uint32_t state[8], const uint8_t* block)
{
    uint32_t w[64];
    // The words are big-endian in the message, so they are put together byte by byte whatever the
    // machine's own order.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
               block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
             h = state[7];
    for (int i = 0; i < 64; ++i) {
        // Unsigned additions wrap modulo 2^32, as the algorithm requires.
        uint32_t t1 = h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + round_constants[i] + w[i];
        uint32_t t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    // The block's result is added to the state it began from, so blocks must be compressed in
    // message order.
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

#if defined(__x86_64__) || defined(__i386__)
// The processor's SHA instructions: some ten times the speed of the portable rounds,
// which the manifest needs, hashing every output pixel of every frame.
__attribute__((target("sha,sse4.1"))) void compress_instructions(uint32_t state[8], const uint8_t* block)
{
    // Reverses the bytes within each 32-bit lane, turning big-endian message words into the
    // processor's little-endian ones.
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The SHA instructions want the state as ABEF and CDGH rather than in array order. The
    // variable names give the lanes from highest to lowest: cdab has c on top and b at the bottom.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    const __m128i abef_before = abef, cdgh_before = cdgh;
    __m128i w[16];
    // Each turn does four of the 64 rounds, with w[g] holding schedule words 4g to 4g + 3.
    for (int g = 0; g < 16; ++g) {
        if (g < 4) {
            w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * g)), byte_order);
        } else {
            // The same recurrence as the portable schedule, four words at a time. For g = 4 (words
            // 16 to 19) the alignr picks words 9 to 12, the ones seven back, and msg2 then adds
            // the s1 terms, including those that depend on words of this same group.
            __m128i next = _mm_add_epi32(_mm_sha256msg1_epu32(w[g - 4], w[g - 3]), _mm_alignr_epi8(w[g - 1], w[g - 2], 4));
            w[g] = _mm_sha256msg2_epu32(next, w[g - 1]);
        }
        __m128i message = _mm_add_epi32(w[g], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&round_constants[4 * g])));
        // Each instruction does two rounds with the two low lanes of `message` and returns the new
        // ABEF, while the old ABEF becomes CDGH. The two variables therefore swap roles after the
        // first call and are back in place after the second, whose shuffle brings the upper two
        // lanes down.
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
    // Undoes the lane order from the start, so that state[0] to state[7] are a to h again and
    // either routine could take the next block.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool have_sha_instructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || !(b & (1u << 29))) return false;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & (1u << 19)); // and SSE4.1
}
#endif

using Compress = void (*)(uint32_t state[8], const uint8_t* block);

Compress chosen_compress()
{
#if defined(__x86_64__) || defined(__i386__)
    if (have_sha_instructions()) return compress_instructions;
#endif
    return compress_portable;
}

void compress(uint32_t state[8], const uint8_t* block)
{
    // Initialised on the first call only, and safely when several threads arrive at once.
    static const Compress chosen = chosen_compress();
    chosen(state, block);
}

} // namespace

void sha256_start(Sha256& hash)
{
    constexpr uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(hash.state, initial, sizeof initial);
    hash.length = 0;
    hash.filled = 0;
}

void sha256_add(Sha256& hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    hash.length += size;
    if (hash.filled > 0) {
        // Tops up the waiting block first. With 60 bytes waiting and 10 added, 4 complete the
        // block and the other 6 are kept below.
        size_t take = std::min(size, sizeof hash.block - hash.filled);
        std::memcpy(hash.block + hash.filled, bytes, take);
        hash.filled += take, bytes += take, size -= take;
        if (hash.filled < sizeof hash.block) return;
        compress(hash.state, hash.block);
        hash.filled = 0;
    }
    for (; size >= sizeof hash.block; bytes += sizeof hash.block, size -= sizeof hash.block) compress(hash.state, bytes);
    std::memcpy(hash.block, bytes, size);
    hash.filled = size;
}

Sha256Digest sha256_finish(Sha256& hash)
{
    // Taken before the padding, because sha256_add counts the padding bytes into `length` too.
    const uint64_t bits = hash.length * 8;
    const uint8_t one = 0x80, zero = 0;
    // The padding is a 0x80 byte, zeros up to byte 56 of a block, then the 8-byte bit count that
    // completes it. Three message bytes need 52 zeros; with 60, the zeros finish that block and
    // fill 56 bytes of another. This alters the hash, so it needs sha256_start before it is used
    // again.
    sha256_add(hash, &one, 1);
    while (hash.filled != 56) sha256_add(hash, &zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    sha256_add(hash, length, sizeof length);
    Sha256Digest digest;
    for (int i = 0; i < 32; ++i) digest[i] = static_cast<uint8_t>(hash.state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

void sha256_hex_into(const Sha256Digest& digest, char* text)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < digest.size(); ++i) text[2 * i] = digits[digest[i] >> 4], text[2 * i + 1] = digits[digest[i] & 15];
    text[64] = '\0';
}

std::string sha256_hex(const Sha256Digest& digest)
{
    char text[65];
    sha256_hex_into(digest, text);
    return text;
}
