#include "app/frame_rate_parse.h"

#include <charconv>
#include <numeric>

namespace {

bool parse_whole(std::string_view text, uint64_t& out)
{
    if (text.empty() || text.size() > 12) return false;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && last == text.data() + text.size();
}

bool set_rate(uint64_t frames, uint64_t seconds, FrameRate& rate)
{
    if (frames == 0 || seconds == 0 || frames > max_rate_term || seconds > max_rate_term) return false;
    if (frames < seconds || frames > 1000 * seconds) return false;
    uint64_t common = std::gcd(frames, seconds);
    rate = {static_cast<uint32_t>(frames / common), static_cast<uint32_t>(seconds / common)};
    return true;
}

uint64_t power_of_ten(size_t digits)
{
    uint64_t power = 1;
    while (digits-- > 0) power *= 10;
    return power;
}

// A decimal with two or three places that rounds M x 1000/1001 for a whole M names
// that rate: 59.94 is 60000/1001. Two places at least, so that 59.9 stays 599/10.
bool ntsc_rate(uint64_t scaled, size_t places, FrameRate& rate)
{
    uint64_t unit = power_of_ten(places);
    if (places < 2 || scaled % unit == 0) return false;
    uint64_t whole = (scaled * 1001 + 500 * unit) / (1000 * unit);
    uint64_t back = (whole * 1000 * unit * 2 + 1001) / (1001 * 2); // M x 1000/1001, rounded to the places
    return back == scaled && set_rate(whole * 1000, 1001, rate);
}

} // namespace

bool parse_frame_rate(const std::string& text, FrameRate& rate)
{
    std::string_view view = text;
    uint64_t frames = 0, seconds = 0;
    if (size_t slash = view.find('/'); slash != std::string_view::npos)
        return parse_whole(view.substr(0, slash), frames) && parse_whole(view.substr(slash + 1), seconds) &&
               set_rate(frames, seconds, rate);
    size_t point = view.find('.');
    if (point == std::string_view::npos) return parse_whole(view, frames) && set_rate(frames, 1, rate);
    std::string_view whole = view.substr(0, point), fraction = view.substr(point + 1);
    if (whole.empty() || fraction.empty() || fraction.size() > 3) return false;
    uint64_t whole_part = 0, fraction_part = 0;
    if (!parse_whole(whole, whole_part) || !parse_whole(fraction, fraction_part) || whole_part > 1000) return false;
    uint64_t unit = power_of_ten(fraction.size());
    uint64_t scaled = whole_part * unit + fraction_part;
    return ntsc_rate(scaled, fraction.size(), rate) || set_rate(scaled, unit, rate);
}
