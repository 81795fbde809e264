#include "tools/music/xm_writer.h"

#include <stdexcept>
#include <string>

namespace {

constexpr size_t id_text_size = 17;
constexpr size_t name_size = 20;
constexpr uint32_t song_header_size = 276;     // counted from the field itself
constexpr size_t order_table_size = 256;
constexpr uint32_t pattern_header_size = 9;
constexpr uint32_t instrument_header_size = 263;
constexpr uint32_t sample_header_size = 40;
constexpr size_t instrument_name_size = 22;
constexpr size_t sample_name_size = 22;
constexpr size_t envelope_points = 12;
constexpr size_t notes_in_sample_map = 96;
constexpr size_t instrument_reserved_size = 22;
constexpr uint8_t forward_loop_type = 1;

void put_u8(std::vector<uint8_t>& out, uint32_t value) { out.push_back(static_cast<uint8_t>(value)); }

void put_u16(std::vector<uint8_t>& out, uint32_t value)
{
    put_u8(out, value & 0xff);
    put_u8(out, (value >> 8) & 0xff);
}

void put_u32(std::vector<uint8_t>& out, uint32_t value)
{
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

void put_text(std::vector<uint8_t>& out, const std::string& text, size_t size, char pad)
{
    if (text.size() > size) throw std::runtime_error("text too long for its field: " + text);
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), size - text.size(), static_cast<uint8_t>(pad));
}

void put_song_header(std::vector<uint8_t>& out, const XmModule& module)
{
    put_text(out, "Extended Module: ", id_text_size, ' ');
    put_text(out, module.name, name_size, ' ');
    put_u8(out, 0x1a);
    put_text(out, module.tracker_name, name_size, ' ');
    put_u16(out, 0x0104);
    put_u32(out, song_header_size);
    put_u16(out, static_cast<uint32_t>(module.orders.size()));
    put_u16(out, static_cast<uint32_t>(module.restart_position));
    put_u16(out, static_cast<uint32_t>(module.channels));
    put_u16(out, static_cast<uint32_t>(module.patterns.size()));
    put_u16(out, static_cast<uint32_t>(module.instruments.size()));
    put_u16(out, module.linear_frequencies ? 1 : 0);
    put_u16(out, static_cast<uint32_t>(module.tempo));
    put_u16(out, static_cast<uint32_t>(module.bpm));
    if (module.orders.size() > order_table_size) throw std::runtime_error("order table too long");
    out.insert(out.end(), module.orders.begin(), module.orders.end());
    out.insert(out.end(), order_table_size - module.orders.size(), 0);
}

void put_pattern(std::vector<uint8_t>& out, const XmPattern& pattern, int channels)
{
    std::vector<uint8_t> packed = pack_pattern(pattern, channels);
    if (packed.size() > 0xffff) throw std::runtime_error("pattern too large to pack");
    put_u32(out, pattern_header_size);
    put_u8(out, 0);
    put_u16(out, static_cast<uint32_t>(pattern.rows));
    put_u16(out, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

void put_envelope_points(std::vector<uint8_t>& out, const XmEnvelope& envelope)
{
    if (envelope.points.size() > envelope_points) throw std::runtime_error("envelope has too many points");
    for (size_t i = 0; i < envelope_points; ++i) {
        XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
        put_u16(out, point.tick);
        put_u16(out, point.value);
    }
}

uint8_t envelope_type(const XmEnvelope& envelope)
{
    if (envelope.points.empty()) return 0;
    return static_cast<uint8_t>(1 | (envelope.sustain_point >= 0 ? 2 : 0) | (envelope.loop_start >= 0 ? 4 : 0));
}

uint8_t point_or_zero(int point) { return point >= 0 ? static_cast<uint8_t>(point) : 0; }

void put_sample_header(std::vector<uint8_t>& out, const XmSample& sample)
{
    put_u32(out, static_cast<uint32_t>(sample.data.size()));
    put_u32(out, sample.loops ? sample.loop_start : 0);
    put_u32(out, sample.loops ? sample.loop_length : 0);
    put_u8(out, sample.volume);
    put_u8(out, static_cast<uint8_t>(sample.finetune));
    put_u8(out, sample.loops ? forward_loop_type : 0);
    put_u8(out, sample.panning);
    put_u8(out, static_cast<uint8_t>(sample.relative_note));
    put_u8(out, 0);
    put_text(out, sample.name, sample_name_size, '\0');
}

void put_instrument_headers(std::vector<uint8_t>& out, const XmInstrument& instrument)
{
    const XmEnvelope& volume = instrument.volume_envelope;
    const XmEnvelope& panning = instrument.panning_envelope;
    put_u32(out, instrument_header_size);
    put_text(out, instrument.name, instrument_name_size, '\0');
    put_u8(out, 0);
    put_u16(out, 1);
    put_u32(out, sample_header_size);
    out.insert(out.end(), notes_in_sample_map, 0);
    put_envelope_points(out, volume);
    put_envelope_points(out, panning);
    put_u8(out, static_cast<uint32_t>(volume.points.size()));
    put_u8(out, static_cast<uint32_t>(panning.points.size()));
    put_u8(out, point_or_zero(volume.sustain_point));
    put_u8(out, point_or_zero(volume.loop_start));
    put_u8(out, point_or_zero(volume.loop_end));
    put_u8(out, point_or_zero(panning.sustain_point));
    put_u8(out, point_or_zero(panning.loop_start));
    put_u8(out, point_or_zero(panning.loop_end));
    put_u8(out, envelope_type(volume));
    put_u8(out, envelope_type(panning));
    put_u8(out, instrument.vibrato.type);
    put_u8(out, instrument.vibrato.sweep);
    put_u8(out, instrument.vibrato.depth);
    put_u8(out, instrument.vibrato.rate);
    put_u16(out, instrument.fadeout);
    out.insert(out.end(), instrument_reserved_size, 0);
    put_sample_header(out, instrument.sample);
}

void check_loop(const XmSample& sample)
{
    if (!sample.loops) return;
    if (sample.loop_length == 0 || sample.loop_start + sample.loop_length > sample.data.size())
        throw std::runtime_error("sample loop outside its data: " + sample.name);
}

} // namespace

std::vector<uint8_t> pack_pattern(const XmPattern& pattern, int channels)
{
    if (pattern.cells.size() != static_cast<size_t>(pattern.rows * channels))
        throw std::runtime_error("pattern cells do not fill its rows");
    std::vector<uint8_t> out;
    for (const XmCell& cell : pattern.cells) {
        uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
        uint8_t present = 0;
        for (int i = 0; i < 5; ++i)
            if (fields[i] != 0) present |= static_cast<uint8_t>(1 << i);
        if (present != 0x1f) out.push_back(static_cast<uint8_t>(0x80 | present));
        for (int i = 0; i < 5; ++i)
            if (present & (1 << i)) out.push_back(fields[i]);
    }
    return out;
}

std::vector<uint8_t> delta_encode(const std::vector<int8_t>& data)
{
    std::vector<uint8_t> out;
    out.reserve(data.size());
    int8_t previous = 0;
    for (int8_t value : data) {
        out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(value) - static_cast<uint8_t>(previous)));
        previous = value;
    }
    return out;
}

size_t size_before_last_sample_data(const XmModule& module)
{
    if (module.instruments.empty()) throw std::runtime_error("module without instruments");
    size_t size = 60 + song_header_size;
    for (const XmPattern& pattern : module.patterns)
        size += pattern_header_size + pack_pattern(pattern, module.channels).size();
    for (const XmInstrument& instrument : module.instruments)
        size += instrument_header_size + sample_header_size + instrument.sample.data.size();
    return size - module.instruments.back().sample.data.size();
}

std::vector<uint8_t> write_module(const XmModule& module)
{
    std::vector<uint8_t> out;
    put_song_header(out, module);
    for (const XmPattern& pattern : module.patterns) put_pattern(out, pattern, module.channels);
    for (const XmInstrument& instrument : module.instruments) {
        check_loop(instrument.sample);
        put_instrument_headers(out, instrument);
        std::vector<uint8_t> deltas = delta_encode(instrument.sample.data);
        out.insert(out.end(), deltas.begin(), deltas.end());
    }
    return out;
}
