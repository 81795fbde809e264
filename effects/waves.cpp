#include "effects/waves.h"
int32_t wave512_110[512];
int32_t wave128_10[128];
int32_t wave128_12[128];
int32_t wave128_6[128];
int32_t wave128_16[128];
int32_t wave128_8[128];
int32_t wave256_50[256];
int32_t wave256_90[256];
void build_wave(int32_t, int32_t, int32_t*) {}
