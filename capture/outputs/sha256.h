// SHA-256 (FIPS 180-4), for the capture's manifest: the tool is also built without
// FFmpeg and for Windows, so it carries its own rather than a library's.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct Sha256 {
    uint32_t state[8];
    uint64_t length = 0; // bytes taken so far
    uint8_t block[64];
    size_t filled = 0;
};

using Sha256Digest = std::array<uint8_t, 32>;

void sha256_start(Sha256& hash);
void sha256_add(Sha256& hash, const void* data, size_t size);
Sha256Digest sha256_finish(Sha256& hash);
// The digest as 64 lower-case hexadecimal digits, into `text` (65 with its end) or as a string.
void sha256_hex_into(const Sha256Digest& digest, char* text);
std::string sha256_hex(const Sha256Digest& digest);
