#include "effects/waves.h"

#include <cmath>

int32_t wave512_110[512];
int32_t wave128_10[128];
int32_t wave128_12[128];
int32_t wave128_6[128];
int32_t wave128_16[128];
int32_t wave128_8[128];
int32_t wave256_50[256];
int32_t wave256_90[256];

void build_wave(int32_t n, int32_t amplitude, int32_t* table)
{
    if (n <= 0) return;
    // 6.2831, not 2 pi, in double precision by repeated addition: every motion of the
    // scene is laid out on exactly these values, so any other form shifts the picture.
    const double step = 6.2831 / n;
    double angle = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        angle += step;
        table[i] = static_cast<int32_t>(amplitude * std::sin(angle));
    }
}

void build_wave_tables()
{
    build_wave(512, 110, wave512_110);
    build_wave(128, 10, wave128_10);
    build_wave(128, 12, wave128_12);
    build_wave(128, 6, wave128_6);
    build_wave(128, 16, wave128_16);
    build_wave(128, 8, wave128_8);
    build_wave(256, 50, wave256_50);
    build_wave(256, 90, wave256_90);
}
