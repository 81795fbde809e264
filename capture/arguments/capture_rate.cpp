/*
 * Keeps a rate as frames over seconds, so 60000 over 1001 stays exact in text and is divided only
 * as a double.
 */
#include "capture/arguments/capture_rate.h"

std::string frame_rate_text(const FrameRate& rate, char separator)
{
    std::string text = std::to_string(rate.frames);
    if (rate.seconds != 1) text.append(1, separator).append(std::to_string(rate.seconds));
    return text;
}

double frames_per_second(const FrameRate& rate)
{
    return static_cast<double>(rate.frames) / rate.seconds;
}
