// The headless audio output: a WAV file written as the frames drive the mixing.
#include "platform/headless/headless_audio.h"
#include "platform/i_audio.h"
#include "platform/i_output_file.h"
#include "platform/i_system.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t wav_header_bytes = 44;
constexpr uint32_t bytes_per_frame = audio_channels * sizeof(int16_t);
// The RIFF sizes are 32-bit.
constexpr uint64_t max_data_bytes = 0xFFFFFFFFu - (wav_header_bytes - 8);
constexpr uint64_t all_frames = UINT64_MAX;

std::FILE* wav_file = nullptr;
std::string wav_path;
uint64_t data_bytes = 0;
uint64_t skip_frames = 0; // still to leave out
bool output_open = false;
bool completed = false; // the output has been closed: the file takes no more samples
bool wav_ok = true;
SampleListener listener = nullptr;

void fail(const char* what)
{
    if (wav_ok) std::fprintf(stderr, "%s: %s %s: %s\n", i_program_name(), what, wav_path.c_str(), std::strerror(errno));
    wav_ok = false;
}

void put_u16(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put_u32(unsigned char* at, uint32_t value)
{
    put_u16(at, value & 0xFFFF);
    put_u16(at + 2, value >> 16);
}

bool write_header(uint32_t data_size)
{
    unsigned char header[wav_header_bytes];
    std::memcpy(header, "RIFF", 4);
    put_u32(header + 4, wav_header_bytes - 8 + data_size);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put_u32(header + 16, 16);
    put_u16(header + 20, 1); // PCM
    put_u16(header + 22, audio_channels);
    put_u32(header + 24, audio_rate);
    put_u32(header + 28, audio_rate * bytes_per_frame);
    put_u16(header + 32, bytes_per_frame);
    put_u16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put_u32(header + 40, data_size);
    return std::fseek(wav_file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, wav_file) == sizeof header;
}

// WAV samples are little-endian; on a big-endian machine they are swapped in pieces.
bool write_samples(const int16_t* stereo, uint32_t frames)
{
    size_t samples = static_cast<size_t>(frames) * audio_channels;
    if constexpr (std::endian::native == std::endian::little)
        return std::fwrite(stereo, sizeof(int16_t), samples, wav_file) == samples;
    uint16_t swapped[1024];
    for (size_t done = 0; done < samples;) {
        size_t piece = std::min(samples - done, sizeof swapped / sizeof swapped[0]);
        for (size_t i = 0; i < piece; ++i) {
            uint16_t sample = static_cast<uint16_t>(stereo[done + i]);
            swapped[i] = static_cast<uint16_t>(sample << 8 | sample >> 8);
        }
        if (std::fwrite(swapped, sizeof swapped[0], piece, wav_file) != piece) return false;
        done += piece;
    }
    return true;
}

// The header states the sizes and everything is on its way to the file, which stays
// open: the capture may still cut it to the frames its video reader took.
void complete_wav()
{
    if (!wav_file) return;
    output_open = false;
    completed = true;
    if (wav_ok && !write_header(static_cast<uint32_t>(data_bytes))) fail("cannot complete the audio file");
    if (std::fflush(wav_file) != 0) fail("cannot write the audio file");
}

void cut_wav(uint64_t kept_frames)
{
    if (!wav_file || !wav_ok || kept_frames >= data_bytes / bytes_per_frame) return;
    data_bytes = kept_frames * bytes_per_frame;
    if (!i_cut_file(wav_file, wav_header_bytes + data_bytes)) fail("cannot shorten the audio file");
}

void finish_wav(uint64_t kept_frames)
{
    if (!wav_file) return;
    cut_wav(kept_frames);
    complete_wav();
    if (std::fclose(wav_file) != 0) fail("cannot close the audio file");
    wav_file = nullptr;
}

} // namespace

bool headless_audio_write_wav(const char* path)
{
    // A new file (never over another one nor through a link), or a device.
    std::FILE* file = i_open_output(path);
    if (file) return headless_audio_write_wav_into(file, path);
    int error = errno;
    headless_audio_write_wav_into(nullptr, path);
    errno = error;
    fail("cannot create the audio file");
    return false;
}

bool headless_audio_write_wav_into(std::FILE* file, const char* name)
{
    finish_wav(all_frames);
    wav_path = name;
    wav_ok = true;
    completed = false;
    data_bytes = 0;
    skip_frames = 0;
    wav_file = file;
    if (!wav_file) return false;
    // A placeholder until the close knows the sizes.
    if (!write_header(0)) fail("cannot write the audio file");
    return true;
}

void headless_audio_skip(uint64_t frames)
{
    skip_frames = frames;
}

void headless_audio_listen(SampleListener to)
{
    listener = to;
    if (!wav_file) completed = false;
}

bool headless_audio_finish(uint64_t kept_frames)
{
    finish_wav(kept_frames);
    return wav_ok;
}

bool headless_audio_ok()
{
    return wav_ok;
}

bool i_audio_open()
{
    if (output_open || completed || (!wav_file && !listener)) return false;
    output_open = true;
    return true;
}

uint32_t i_audio_queued_frames()
{
    return 0;
}

void i_audio_queue(const int16_t* stereo, uint32_t frames)
{
    if (!output_open) return;
    // The samples of the frames before --from are heard by neither the file nor the video.
    uint32_t skipped = static_cast<uint32_t>(std::min<uint64_t>(skip_frames, frames));
    skip_frames -= skipped;
    stereo += static_cast<size_t>(skipped) * audio_channels;
    frames -= skipped;
    if (frames == 0) return;
    if (listener) listener(stereo, frames);
    if (!wav_ok || !wav_file) return;
    uint64_t bytes = static_cast<uint64_t>(frames) * bytes_per_frame;
    if (data_bytes + bytes > max_data_bytes) {
        errno = EFBIG;
        fail("the audio is too long for the file");
        return;
    }
    if (!write_samples(stereo, frames)) fail("cannot write the audio file");
    data_bytes += bytes;
}

// Nothing waits: every sample is in the file as soon as it is mixed.
void i_audio_clear() {}

void i_audio_close()
{
    output_open = false;
    complete_wav();
}

bool i_audio_driven_by_frames()
{
    return true;
}
