#include "capture/arguments/capture_time.h"

#include <charconv>
#include <string_view>

namespace {

constexpr size_t max_places = 6;

bool parse_digits(std::string_view text, size_t max_digits, uint64_t& out)
{
    if (text.empty() || text.size() > max_digits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return true;
}

uint32_t power_of_ten(size_t digits)
{
    uint32_t power = 1;
    while (digits-- > 0) power *= 10;
    return power;
}

// "12" or "12.5": whole seconds (as many as `max_whole` digits) and up to 6 places.
bool parse_seconds(std::string_view text, size_t max_whole, CaptureTime& time)
{
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view places = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    uint64_t seconds = 0, fraction = 0;
    if (!parse_digits(whole, max_whole, seconds)) return false;
    if (point != std::string_view::npos && !parse_digits(places, max_places, fraction)) return false;
    time.unit = power_of_ten(places.size());
    time.count = seconds * time.unit + fraction;
    return true;
}

// A time in the finer of the two units (both are powers of ten).
uint64_t in_unit(const CaptureTime& time, uint32_t unit)
{
    return time.count * (unit / time.unit);
}

} // namespace

bool parse_capture_time(const std::string& text, CaptureTime& time)
{
    std::string_view view = text;
    CaptureTime parsed;
    if (!view.empty() && view.back() == 'f') {
        parsed.unit = 0;
        if (!parse_digits(view.substr(0, view.size() - 1), 9, parsed.count)) return false;
    } else if (size_t colon = view.find(':'); colon != std::string_view::npos) {
        uint64_t minutes = 0;
        std::string_view seconds = view.substr(colon + 1);
        // Two digits of seconds, below 60: "1:5" or "1:75" is more likely a slip.
        if (!parse_digits(view.substr(0, colon), 6, minutes) || seconds.size() < 2 || seconds[0] > '5' ||
            (seconds.size() > 2 && seconds[2] != '.') || !parse_seconds(seconds, 2, parsed))
            return false;
        parsed.count += minutes * 60 * parsed.unit;
    } else if (!parse_seconds(view, 8, parsed)) {
        return false;
    }
    time = parsed;
    return true;
}

uint64_t frames_before_time(const CaptureTime& time, FrameRate rate)
{
    return time.unit == 0 ? time.count : frames_before(time.count, time.unit, rate);
}

uint64_t frames_before_end(const CaptureTime& from, const CaptureTime& length, FrameRate rate)
{
    // A whole number of frames moves the end by exactly that many.
    if (from.unit == 0 || length.unit == 0) return frames_before_time(from, rate) + frames_before_time(length, rate);
    uint32_t unit = from.unit > length.unit ? from.unit : length.unit;
    return frames_before(in_unit(from, unit) + in_unit(length, unit), unit, rate);
}
