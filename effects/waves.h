// The eight integer sine tables behind every periodic motion of the scene. Built once
// at start-up, read-only afterwards; readers keep their own masked phase index.
#pragma once
#include <cstdint>

// Fills entries 0 to n - 1 with amplitude x sin, truncated toward zero. The angle
// steps by 6.2831 / n and is advanced before each value is taken, so no entry ever
// reaches the amplitude and the last one is 0. Nothing is written when n <= 0.
void build_wave(int32_t n, int32_t amplitude, int32_t* table);

// All eight, in start-up's order of entries and amplitude.
void build_wave_tables();

extern int32_t wave512_110[512];
extern int32_t wave128_10[128];
extern int32_t wave128_12[128];
extern int32_t wave128_6[128];
extern int32_t wave128_16[128];
extern int32_t wave128_8[128];
extern int32_t wave256_50[256];
extern int32_t wave256_90[256];
