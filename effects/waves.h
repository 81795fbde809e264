#pragma once
#include <cstdint>
void build_wave(int32_t n, int32_t amplitude, int32_t* table);
extern int32_t wave512_110[512];
extern int32_t wave128_10[128];
extern int32_t wave128_12[128];
extern int32_t wave128_6[128];
extern int32_t wave128_16[128];
extern int32_t wave128_8[128];
extern int32_t wave256_50[256];
extern int32_t wave256_90[256];
