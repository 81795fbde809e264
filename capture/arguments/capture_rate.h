// The capture's frame rate as its --fps names it, and as its outputs write it.
#pragma once
#include "app/frame_rate_parse.h"
#include "platform/frame_rate.h"

#include <cstdint>
#include <string>

// "60" for a whole rate, else "60000/1001", or with another separator ("60000:1001").
std::string frame_rate_text(const FrameRate& rate, char separator = '/');
double frames_per_second(const FrameRate& rate);
