// A second thread for large pictures: it converts the next band of a frame while the
// display server copies the band before, so that the two are not paid one after the
// other. Started only for screens where a frame is worth it; without it (no thread to
// be had) the same bands are converted in turn by the caller.
#pragma once
#include "platform/shared/soft/convert_scaled.h"

struct ConvertJob {
    const uint8_t* indices = nullptr;
    int32_t index_pitch = 0;
    Rect area{};
    const ScreenColours* colours = nullptr;
    const ScaleMap* map = nullptr;
    uint8_t* screen = nullptr;
    int32_t screen_pitch = 0;
};

// True when the thread runs (started at the first call).
bool start_convert_worker();
// The job converted on the thread when it runs, else here and now.
void convert_elsewhere(const ConvertJob& job);
// Returns when the job last handed over is done.
void wait_for_conversion();
void stop_convert_worker();
