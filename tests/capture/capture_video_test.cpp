// The encoded videos (.mp4, .webm, .mkv) as a player's tools read them back: ffprobe
// for the streams, tags and timestamps, ffmpeg for the decoded pictures and sound;
// and the conversion of the indexed frames into the encoders' pictures.
#include "capture/outputs/sha256.h"
#include "capture/arguments/video_format.h"
#include "capture/encoders/video_pictures.h"
#include "capture/encoders/yuv_rows.h"
#include "capture/outputs/y4m_frames.h"
#include "capture_fixture.h"
#include "platform/shared/sound/sound_drive.h"

#include <chrono>
#include <cmath>
#include <numeric>
#include <csignal>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace capture_test;

namespace {

// What a command printed on standard output.
std::string output_of(const std::string& command)
{
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
    pclose(pipe);
    return text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool have_ffmpeg()
{
    return std::system("command -v ffmpeg > /dev/null && command -v ffprobe > /dev/null") == 0;
}

// "key=value" lines of a stream's ffprobe entries; `decode` counts the frames too.
std::string probe_stream(const fs::path& file, const char* stream, const char* entries, bool decode = false)
{
    std::string text = output_of("ffprobe -v error" + std::string(decode ? " -count_frames" : "") + " -select_streams " +
                                 stream + " -show_entries stream=" + entries + " -of default=noprint_wrappers=1 " +
                                 shell_quoted(file.string()));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::vector<uint8_t> decoded(const fs::path& input, const std::string& how)
{
    std::string text = output_of("ffmpeg -v error -i " + shell_quoted(input.string()) + " " + how + " -");
    return {text.begin(), text.end()};
}

constexpr uint32_t frames = 300;
// The show's music starts with the last of the opening's 220 frames (129 of the
// growing line, 91 of the opening box).
constexpr uint32_t opening_frames = 220;

struct VideoCase {
    const char* name;
    FrameRate rate;
    const char* video_codec;
    const char* pixels;
    const char* tags; // colour space, primaries, transfer, range
    const char* audio_codec;
    int sample_rate;
    int sample_slack;     // the last audio frame's padding, which the decoder may keep
    bool exact_rate_tag;  // MP4 keeps the exact rate; Matroska's times are whole milliseconds
    bool lossless;
};

const VideoCase video_cases[] = {
    {"v.mp4", {60, 1}, "h264", "yuv420p", "bt709 bt709 bt709 tv", "aac", 48000, 1024, true, false},
    {"v.mp4", {60000, 1001}, "h264", "yuv420p", "bt709 bt709 bt709 tv", "aac", 48000, 1024, true, false},
    {"v.webm", {60, 1}, "vp9", "yuv420p", "bt709 bt709 bt709 tv", "opus", 48000, 0, false, false},
    {"v.webm", {60000, 1001}, "vp9", "yuv420p", "bt709 bt709 bt709 tv", "opus", 48000, 0, false, false},
    {"v.mkv", {60, 1}, "ffv1", "bgr0", "gbr bt709 iec61966-2-1 pc", "flac", 44100, 0, false, true},
    {"v.mkv", {60000, 1001}, "ffv1", "bgr0", "gbr bt709 iec61966-2-1 pc", "flac", 44100, 0, false, true},
};

std::string rate_words(const FrameRate& rate)
{
    return " --fps " + frame_rate_text(rate) + " --frames " + std::to_string(frames) + fixed_start;
}

// Frame k (from 0) at k x seconds / frames, as the container can state it.
void expect_exact_timestamps(const fs::path& file, const VideoCase& c)
{
    std::vector<std::string> times = lines_of(output_of("ffprobe -v error -select_streams v -show_entries "
                                                        "packet=pts_time -of csv=p=0 " + shell_quoted(file.string())));
    ASSERT_EQ(times.size(), frames) << c.name;
    std::vector<double> seconds;
    for (const std::string& time : times) seconds.push_back(std::stod(time));
    std::sort(seconds.begin(), seconds.end());
    double tolerance = c.exact_rate_tag ? 1e-6 : 0.0005 + 1e-6;
    // From 0 in every container: WebM's Opus delay lies on the audio alone.
    for (uint32_t k = 0; k < frames; ++k)
        ASSERT_NEAR(seconds[k], double(k) * c.rate.seconds / c.rate.frames, tolerance) << c.name << " frame " << k;
}

// "00:00:09.300000000", as Matroska's DURATION tags read.
double clock_seconds(const std::string& text)
{
    if (text.size() < 7) return -1;
    return std::stod(text.substr(0, 2)) * 3600 + std::stod(text.substr(3, 2)) * 60 + std::stod(text.substr(6));
}

// The first sample louder than a whisper: AAC spreads a little noise before a sound starts.
size_t first_audible_frame(const std::vector<uint8_t>& pcm)
{
    size_t samples = pcm.size() / 2;
    for (size_t i = 0; i < samples; ++i) {
        int16_t value = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
        if (std::abs(value) > 256) return i / 2;
    }
    return SIZE_MAX;
}

} // namespace

// Each container at a whole rate and at 60000/1001: the streams and codecs, every
// frame at its exact time, the colour tags, the music's length; the lossless one
// frame for frame the PNG capture's colours, the MP4's music starting where the
// opening ends.
TEST_F(CaptureRunTest, EncodedVideosHoldTheFramesAndTheMusicInStep)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    for (const VideoCase& c : video_cases) {
        std::string what = std::string(c.name) + " at " + frame_rate_text(c.rate);
        fs::path file = dir / c.name;
        fs::remove(file);
        fs::remove(dir / "m.wav");
        ToolRun run = run_tool(std::string("--video ") + c.name + " --audio m.wav" + rate_words(c.rate));
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        EXPECT_EQ(run.err.find("ffmpeg "), std::string::npos) << what << ": nothing is left to join: " << run.err;
        EXPECT_EQ(run.err.rfind("marivane-capture: wrote 300 frames to " + std::string(c.name), 0), 0u) << run.err;

        EXPECT_EQ(lines_of(probe_stream(file, "v", "codec_type")).size() + lines_of(probe_stream(file, "a", "codec_type")).size(), 2u) << what;
        EXPECT_EQ(probe_stream(file, "v", "codec_name,pix_fmt,width,height"),
                  "codec_name=" + std::string(c.video_codec) + "\nwidth=640\nheight=480\npix_fmt=" + c.pixels)
            << what;
        std::vector<std::string> tags = lines_of(output_of("ffprobe -v error -select_streams v -show_entries "
                                                           "stream=color_range,color_space,color_transfer,"
                                                           "color_primaries -of csv=p=0 " + shell_quoted(file.string())));
        ASSERT_EQ(tags.size(), 1u) << what;
        std::string range, space, transfer, primaries;
        std::istringstream tag_words(tags[0]);
        std::getline(tag_words, range, ',');
        std::getline(tag_words, space, ',');
        std::getline(tag_words, transfer, ',');
        std::getline(tag_words, primaries, ',');
        EXPECT_EQ(space + " " + primaries + " " + transfer + " " + range, c.tags) << what;
        EXPECT_EQ(probe_stream(file, "v", "nb_read_frames", true), "nb_read_frames=300") << what;
        // MP4's clock ticks 60000 times a second at 60000/1001, a frame 1001 ticks (at 60
        // the muxer takes 15360); its rate is the exact fraction.
        if (c.exact_rate_tag) {
            EXPECT_EQ(probe_stream(file, "v", "r_frame_rate,time_base"),
                      "r_frame_rate=" + std::to_string(c.rate.frames) + "/" + std::to_string(c.rate.seconds) +
                          "\ntime_base=1/" + std::string(c.rate.seconds == 1 ? "15360" : "60000"))
                << what;
        }
        expect_exact_timestamps(file, c);

        EXPECT_EQ(probe_stream(file, "a", "codec_name,sample_rate,channels"),
                  "codec_name=" + std::string(c.audio_codec) + "\nsample_rate=" + std::to_string(c.sample_rate) +
                      "\nchannels=2")
            << what;
        std::vector<uint8_t> pcm = decoded(file, "-map 0:a -f s16le -ac 2");
        auto expected = static_cast<int64_t>(uint64_t{frames} * c.sample_rate * c.rate.seconds / c.rate.frames);
        int64_t got = static_cast<int64_t>(pcm.size() / 4);
        EXPECT_GE(got, expected) << what;
        EXPECT_LE(got, expected + c.sample_slack) << what;
        // The WAV beside it is the same music, to the sample where it is kept losslessly.
        WavFile wav = read_wav(dir / "m.wav");
        EXPECT_TRUE(wav.valid) << what;
        EXPECT_EQ(wav.samples.size(), uint64_t{frames} * 44100 * c.rate.seconds / c.rate.frames * 2) << what;
        if (c.lossless) {
            EXPECT_TRUE(pcm.size() == wav.samples.size() * 2 &&
                        std::memcmp(pcm.data(), wav.samples.data(), pcm.size()) == 0)
                << what << ": the FLAC is not the WAV's music";
        }
        if (c.audio_codec == std::string("aac")) {
            double opening_end = double(opening_frames - 1) * c.rate.seconds / c.rate.frames * c.sample_rate;
            double one_frame = double(c.sample_rate) * c.rate.seconds / c.rate.frames;
            EXPECT_NEAR(double(first_audible_frame(pcm)), opening_end, one_frame) << what;
        }

        if (!c.lossless) continue;
        fs::remove_all(dir / "png");
        ASSERT_EQ(run_tool("--out png" + rate_words(c.rate)).status, 0) << what;
        std::vector<uint8_t> want = decoded(dir / "png" / "frame_%06d.png", "-f rawvideo -pix_fmt rgb24");
        std::vector<uint8_t> have = decoded(file, "-f rawvideo -pix_fmt rgb24");
        size_t frame_bytes = 640 * 480 * 3;
        ASSERT_EQ(want.size(), frames * frame_bytes) << what;
        ASSERT_EQ(have.size(), want.size()) << what;
        for (uint32_t k = 0; k < frames; ++k)
            ASSERT_TRUE(std::equal(have.begin() + k * frame_bytes, have.begin() + (k + 1) * frame_bytes,
                                   want.begin() + k * frame_bytes))
                << what << ": frame " << k + 1 << " differs";
    }
}

// A segment at a video site's size: the lossless video holds exactly the sized
// PNGs of the same span, picture, margins and all, and the music of that span.
TEST_F(CaptureRunTest, ASizedSegmentOfAVideoIsThatOfTheFrames)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string span = std::string(" --size 1000x700 --from 4:00 --duration 0.5") + fixed_start;
    ToolRun video = run_tool("--video v.mkv --audio m.wav" + span);
    ASSERT_EQ(video.status, 0) << video.err;
    ASSERT_EQ(run_tool("--out png" + span).status, 0);
    EXPECT_EQ(probe_stream(dir / "v.mkv", "v", "width,height"), "width=1000\nheight=700");
    std::vector<uint8_t> want = decoded(dir / "png" / "frame_%06d.png", "-f rawvideo -pix_fmt rgb24");
    std::vector<uint8_t> have = decoded(dir / "v.mkv", "-f rawvideo -pix_fmt rgb24");
    ASSERT_EQ(want.size(), size_t{30} * 1000 * 700 * 3);
    EXPECT_TRUE(have == want) << "the sized video's frames are not the sized PNGs";
    std::vector<uint8_t> pcm = decoded(dir / "v.mkv", "-map 0:a -f s16le -ac 2");
    WavFile wav = read_wav(dir / "m.wav");
    EXPECT_EQ(wav.samples.size(), size_t{22050} * 2);
    EXPECT_TRUE(pcm.size() == wav.samples.size() * 2 && std::memcmp(pcm.data(), wav.samples.data(), pcm.size()) == 0)
        << "the segment's FLAC is not its WAV";
}

// Ctrl+C halfway: the MP4 is finished all the same (its index written), and plays
// to the last frame the summary counts, with the music beside it.
TEST_F(CaptureRunTest, AnInterruptedMp4PlaysToItsLastFrame)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen("tool.out", "w", stdout) || !std::freopen("tool.err", "w", stderr))
            _exit(120);
        execl(CAPTURE_TOOL, "marivane-capture", "--video", "v.mp4", "--frames", "100000", "--start-time", "1000000000",
              static_cast<char*>(nullptr));
        _exit(122);
    }
    // Well under way: past the opening, whose frames take few bytes.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::error_code missing;
    while ((fs::file_size(being_written(dir, "v.mp4"), missing) < 2'000'000 || missing) &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_EQ(read_text(dir / "tool.out"), "");
    std::string out = read_text(dir / "tool.err");
    const std::string interrupted = "marivane-capture: interrupted: wrote ";
    ASSERT_EQ(out.rfind(interrupted, 0), 0u) << out;
    long written = std::atol(out.c_str() + interrupted.size());
    ASSERT_GT(written, int(opening_frames)) << out;
    ASSERT_LT(written, 100000) << out;
    fs::path file = dir / "v.mp4";
    EXPECT_EQ(probe_stream(file, "v", "nb_read_frames", true), "nb_read_frames=" + std::to_string(written));
    double audio_seconds = std::stod(probe_stream(file, "a", "duration").substr(9));
    EXPECT_NEAR(audio_seconds, written / 60.0, 1.0 / 60) << out;
}

// What a container's encoder cannot take is refused with the arguments, in one line,
// before anything is made; what it can, it writes (FFV1's slices follow the size).
TEST_F(CaptureRunTest, EachContainerTakesTheSizesItsEncoderCan)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        const char* size;
        const char* refusal; // null: written
    };
    const Case cases[] = {
        {"v.mp4", "641x481", "--size 641x481 does not suit an .mp4: its H.264 (4:2:0) takes an even width and height"},
        {"v.mp4", "640x481", "--size 640x481 does not suit an .mp4"},
        {"v.mp4", "7679x4320", "--size 7679x4320 does not suit an .mp4"},
        {"v.webm", "641x481", nullptr},
        {"v.mkv", "641x481", nullptr},
        {"v.mkv", "7680x4320", nullptr}, // more than four slices' worth
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.name) + " at " + c.size;
        fs::remove(dir / c.name);
        ToolRun run = run_tool(std::string("--video ") + c.name + " --audio m.wav -y --size " + c.size + " --frames 2" +
                               fixed_start);
        if (c.refusal) {
            EXPECT_EQ(run.status, 2) << what;
            EXPECT_EQ(run.err.rfind(std::string("marivane-capture: ") + c.refusal, 0), 0u) << what << ": " << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": one line: " << run.err;
            EXPECT_FALSE(fs::exists(dir / c.name)) << what;
            continue;
        }
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        std::string size = c.size;
        EXPECT_EQ(probe_stream(dir / c.name, "v", "width,height,nb_read_frames", true),
                  "width=" + size.substr(0, size.find('x')) + "\nheight=" + size.substr(size.find('x') + 1) +
                      "\nnb_read_frames=2")
            << what;
    }
}

// The file's and each stream's length are those of the frames, within one frame, the
// pictures from 0, at a count whose music ends inside an encoder frame of each codec:
// 558 frames are 410130 samples (FLAC takes 4608 at a time) and 446400 at 48 kHz
// (AAC takes 1024; Opus 960, after its 312 samples of delay).
TEST_F(CaptureRunTest, EachContainerStatesTheLengthOfItsFrames)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    constexpr uint32_t count = 558;
    const double seconds = count / 60.0, one_frame = 1 / 60.0;
    for (const char* name : {"v.mp4", "v.webm", "v.mkv"}) {
        ToolRun run = run_tool(std::string("--video ") + name + " --frames " + std::to_string(count) + fixed_start);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        std::string quoted = shell_quoted((dir / name).string());
        std::string format = output_of("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted);
        EXPECT_NEAR(std::stod(format), seconds, one_frame) << name << ": the file";
        // MP4 states each stream's duration; Matroska and WebM its end as a tag.
        std::vector<std::string> streams =
            lines_of(output_of("ffprobe -v error -select_streams V -show_entries stream=codec_type,start_time,"
                               "duration:stream_tags=DURATION -of csv=p=0 " + quoted) +
                     output_of("ffprobe -v error -select_streams a -show_entries stream=codec_type,start_time,"
                               "duration:stream_tags=DURATION -of csv=p=0 " + quoted));
        ASSERT_EQ(streams.size(), 2u) << name;
        for (const std::string& stream : streams) {
            std::vector<std::string> fields;
            std::istringstream words(stream);
            for (std::string field; std::getline(words, field, ',');) fields.push_back(field);
            ASSERT_GE(fields.size(), 3u) << name << ": " << stream;
            double length = fields[2] != "N/A" ? std::stod(fields[2]) : fields.size() > 3 ? clock_seconds(fields[3]) : -1;
            EXPECT_NEAR(length, seconds, one_frame) << name << ": " << stream;
            if (fields[0] == "video") {
                EXPECT_EQ(std::stod(fields[1]), 0.0) << name << ": " << stream;
            }
        }
    }
}

// An encoded video needs a file it can go back into: a named pipe is refused before
// the run starts.
TEST_F(CaptureRunTest, AnEncodedVideoIsNeverWrittenIntoAPipe)
{
    ASSERT_EQ(mkfifo((dir / "v.webm").c_str(), 0600), 0);
    ToolRun run = run_tool("--video v.webm --frames 3");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the video to v.webm: an .mp4, .webm or .mkv file is written back"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fs::symlink_status(dir / "v.webm").type(), fs::file_type::fifo);
}

// The format by the name's ending in any case, a name that is only the ending too.
TEST(CaptureVideoFormats, ByTheNamesEnding)
{
    const std::pair<const char*, VideoFormat> cases[] = {
        {"v.mp4", VideoFormat::mp4},   {".mp4", VideoFormat::mp4},  {"d/.webm", VideoFormat::webm},
        {"V.MKV", VideoFormat::mkv},   {".Mkv", VideoFormat::mkv},  {"mp4", VideoFormat::y4m},
        {"v.y4m", VideoFormat::y4m},   {"-", VideoFormat::y4m},     {"v.mp4.y4m", VideoFormat::y4m},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(video_format_of(name), format) << name;
}

// The lossless pictures are the palette's colours word for word; the 4:2:0 ones take
// each chroma sample from the 2 x 2 pixels it covers, those inside at an odd edge.
TEST(CaptureVideoPictures, PalettePixelsBecomeTheEncodersPictures)
{
    CapturedFrame frame;
    frame.width = 3;
    frame.height = 1;
    frame.pixels = {1, 2, 3};
    frame.colours[1] = {255, 0, 0, 0};
    frame.colours[2] = {0, 0, 255, 0};
    frame.colours[3] = {18, 52, 86, 0};
    auto yuv = [&](int i) { return bt709_limited(frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue); };
    auto mean = [](int a, int b, int c, int d) { return static_cast<uint8_t>((a + b + c + d + 2) / 4); };

    std::vector<uint8_t> bytes;
    encode_picture(frame, 2, PictureLayout::rgb32, bytes);
    ASSERT_EQ(bytes.size(), 6u * 2 * 4);
    std::vector<uint32_t> words(12);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    EXPECT_EQ(words, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x123456, 0x123456, 0xFF0000,
                                            0xFF0000, 0x0000FF, 0x0000FF, 0x123456, 0x123456}));

    encode_picture(frame, 1, PictureLayout::yuv420, bytes);
    ASSERT_EQ(bytes.size(), 3u + 2 + 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{yuv(1).y, yuv(2).y, yuv(3).y}));
    EXPECT_EQ(bytes[3], mean(yuv(1).u, yuv(2).u, yuv(1).u, yuv(2).u));
    EXPECT_EQ(bytes[4], yuv(3).u);
    EXPECT_EQ(bytes[5], mean(yuv(1).v, yuv(2).v, yuv(1).v, yuv(2).v));
    EXPECT_EQ(bytes[6], yuv(3).v);

    // Scaled by an even number, every chroma sample is one pixel's own colour.
    encode_picture(frame, 2, PictureLayout::yuv420, bytes);
    ASSERT_EQ(bytes.size(), 12u + 3 + 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.end()),
              (std::vector<uint8_t>{yuv(1).u, yuv(2).u, yuv(3).u, yuv(1).v, yuv(2).v, yuv(3).v}));
}

namespace {

// A manifest line as the test computes it from the files: the RGB picture of a
// PNG frame (indexed ones through their palette) and the frame's share of the WAV.
std::string model_line(uint32_t k, uint32_t skip, const PngImage& image, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> rgb;
    if (image.colour_type == PNG_COLOR_TYPE_PALETTE)
        for (uint8_t index : image.pixels) rgb.insert(rgb.end(), {image.palette[index].red, image.palette[index].green, image.palette[index].blue});
    else
        rgb = image.pixels;
    Sha256 hash;
    sha256_start(hash);
    sha256_add(hash, rgb.data(), rgb.size());
    const std::string picture = sha256_hex(sha256_finish(hash));
    const uint64_t first = sound_frames_for_presents(skip + k - 1, {60, 1}) - sound_frames_for_presents(skip, {60, 1});
    const uint64_t end = sound_frames_for_presents(skip + k, {60, 1}) - sound_frames_for_presents(skip, {60, 1});
    sha256_start(hash);
    // Little-endian, as in the file, on any host the test runs on.
    for (uint64_t i = 2 * first; i < 2 * end && i < samples.size(); ++i) {
        const auto sample = static_cast<uint16_t>(samples[i]);
        const uint8_t bytes[2] = {static_cast<uint8_t>(sample), static_cast<uint8_t>(sample >> 8)};
        sha256_add(hash, bytes, 2);
    }
    const uint64_t start = skip + k - 1; // in sixtieths of a second
    const uint64_t common = std::gcd(start, uint64_t{60});
    const std::string time = start % 60 == 0 ? std::to_string(start / 60)
                                             : std::to_string(start / common) + "/" + std::to_string(60 / common);
    return std::to_string(k) + " " + time + " " + picture + " " + sha256_hex(sha256_finish(hash));
}

} // namespace

// The manifest proves two captures equal without keeping both: the PNG frames with
// their WAV and the lossless video of the same span list the same lines, and those
// are what the files hold.
TEST_F(CaptureRunTest, TheManifestOfFramesAndWavIsThatOfTheVideo)
{
    struct Case {
        const char* picture;
        const char* header_tail;
    };
    const Case cases[] = {{" --scale 2", " --scale 2"}, {" --size 1000x700", " --size 1000x700"}};
    constexpr uint32_t skip = 221, frames = 24;
    for (const Case& c : cases) {
        fs::remove_all(dir / "png");
        const std::string span = std::string(" --press 241 --from 221f --duration 24f") + c.picture + fixed_start;
        ToolRun png = run_tool("--out png --audio m.wav --manifest png.txt -y" + span);
        ASSERT_EQ(png.status, 0) << png.err;
        ToolRun video = run_tool("--video v.mkv --manifest mkv.txt -y" + span);
        ASSERT_EQ(video.status, 0) << video.err;
        const std::vector<std::string> lines = lines_of(read_text(dir / "png.txt"));
        EXPECT_EQ(read_text(dir / "mkv.txt"), read_text(dir / "png.txt")) << c.picture;
        ASSERT_EQ(lines.size(), frames + 1) << c.picture;
        EXPECT_EQ(lines[0], std::string("marivane-capture manifest 1 --start-time 1000000000 --fps 60 --press 241 --from 221f") +
                                c.header_tail);
        const WavFile wav = read_wav(dir / "m.wav");
        for (uint32_t k = 1; k <= frames; ++k)
            EXPECT_EQ(lines[k], model_line(k, skip, read_png((dir / "png" / frame_file_name(k)).string()), wav.samples))
                << c.picture << ", frame " << k;
    }
    // Without the music mixed there are no samples to vouch for.
    ToolRun muted = run_tool("--out muted --manifest muted.txt --from 221f --duration 2f" + std::string(fixed_start));
    ASSERT_EQ(muted.status, 0) << muted.err;
    const std::vector<std::string> lines = lines_of(read_text(dir / "muted.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), " -");
}

namespace {

// "key=value" lines of ffprobe's format tags, the keys in lower case (Matroska's are upper).
std::string format_tags(const fs::path& file)
{
    std::string text = output_of("ffprobe -v error -show_entries format_tags=title,artist,comment,creation_time,"
                                 "TITLE,ARTIST,COMMENT -of default=noprint_wrappers=1 " + shell_quoted(file.string()));
    std::vector<std::string> lines = lines_of(text);
    for (std::string& line : lines) {
        if (line.rfind("TAG:", 0) == 0) line.erase(0, 4);
        for (size_t i = 0; i < line.find('='); ++i) line[i] = static_cast<char>(std::tolower(line[i]));
    }
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines) sorted += line + "\n";
    return sorted;
}

// "title start end" for each chapter, in seconds.
std::vector<std::string> chapters_of(const fs::path& file)
{
    return lines_of(output_of("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title "
                              "-of csv=p=0 " + shell_quoted(file.string())));
}

std::vector<uint8_t> file_bytes(const fs::path& file)
{
    std::string text = read_text(file);
    return {text.begin(), text.end()};
}

} // namespace

// Each container names itself, the run that made it and its start, holds the
// intro's phases as chapters at their frames (clipped to the span written) and the
// poster as its cover, takes the music at the rate its audience wants, and comes
// out byte for byte the same from the same command. The poster is the PNG frame of
// the show's second second, or the nearest one written.
TEST_F(CaptureRunTest, EncodedVideosSayWhatTheyAre)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    struct Span {
        const char* words;
        const char* resolved; // as the comment names it
        // Frames (from 0 in the file) where Opening, Show and Farewell begin, -1 for
        // none, and the file's frame count.
        int opening, show, farewell, count;
        uint32_t poster; // the frame of --out's that --poster is
    };
    const Span spans[] = {
        // The press at 260 starts the farewell; the show begins with frame 220.
        {" --press 260 --frames 300", "--press 260 --frames 300 --scale 1 --quality high", 0, 219, 259, 300, 280},
        {" --press 260 --from 100f --duration 200f", "--press 260 --from 100f --frames 300 --scale 1 --quality high",
         0, 119, 159, 200, 180},
        {" --from 230f --frames 250 --quality web", "--from 230f --frames 250 --scale 1 --quality web", -1, 0, -1, 20, 20},
    };
    struct Container {
        const char* name;
        bool chapters; // and a cover
        int sample_rate;
        double chapter_slack; // MP4 counts its chapters in milliseconds
    };
    const Container containers[] = {{"v.mp4", true, 48000, 0.0005 + 1e-6}, {"v.webm", false, 48000, 0},
                                    {"v.mkv", true, 44100, 1e-6}};
    for (const Span& span : spans) {
        fs::remove_all(dir / "png");
        ASSERT_EQ(run_tool(std::string("--out png") + span.words + fixed_start).status, 0) << span.words;
        const std::vector<uint8_t> poster = file_bytes(dir / "png" / frame_file_name(span.poster));
        for (const Container& c : containers) {
            std::string what = std::string(c.name) + span.words;
            fs::path file = dir / c.name;
            const std::string command = std::string("--video ") + c.name + " -y --poster p.png" + span.words + fixed_start;
            ToolRun first = run_tool(command);
            ASSERT_EQ(first.status, 0) << what << ": " << first.err;
            EXPECT_TRUE(file_bytes(dir / "p.png") == poster) << what << ": the poster is not frame " << span.poster;
            std::vector<uint8_t> bytes = file_bytes(file);
            ASSERT_EQ(run_tool(command).status, 0) << what;
            EXPECT_TRUE(file_bytes(file) == bytes) << what << ": two runs of one command differ";
            // The cover: MP4's attached picture, Matroska's cover.png, as the demuxer shows either.
            if (!c.chapters) {
                EXPECT_EQ(probe_stream(file, "v:1", "codec_name"), "") << what << ": a cover";
            } else {
                EXPECT_TRUE(decoded(file, "-map 0:v:1 -c copy -f image2pipe") == poster) << what << ": the cover";
                std::string tags = std::string(c.name) == "v.mkv" ? "\nTAG:filename=cover.png\nTAG:mimetype=image/png" : "";
                EXPECT_EQ(probe_stream(file, "v:1", "codec_name:stream_disposition=attached_pic:stream_tags=filename,"
                                                    "mimetype"),
                          "codec_name=png\nDISPOSITION:attached_pic=1" + tags)
                    << what;
            }

            EXPECT_EQ(format_tags(file), std::string("artist=The Marivane developers\n") +
                                             "comment=--start-time 1000000000 --fps 60 " + span.resolved + "\n" +
                                             "creation_time=2001-09-09T01:46:40.000000Z\ntitle=Marivane\n")
                << what;
            EXPECT_EQ(probe_stream(file, "a", "sample_rate"), "sample_rate=" + std::to_string(c.sample_rate)) << what;

            std::vector<std::string> chapters = chapters_of(file);
            if (!c.chapters) {
                EXPECT_TRUE(chapters.empty()) << what;
                continue;
            }
            struct Want {
                const char* title;
                int first;
            };
            std::vector<Want> wanted;
            for (Want w : {Want{"Opening", span.opening}, Want{"Show", span.show}, Want{"Farewell", span.farewell}})
                if (w.first >= 0) wanted.push_back(w);
            ASSERT_EQ(chapters.size(), wanted.size()) << what;
            for (size_t i = 0; i < wanted.size(); ++i) {
                double start = 0, end = 0;
                char title[32] = {};
                ASSERT_EQ(std::sscanf(chapters[i].c_str(), "%lf,%lf,%31s", &start, &end, title), 3) << chapters[i];
                int end_frame = i + 1 < wanted.size() ? wanted[i + 1].first : span.count;
                EXPECT_STREQ(title, wanted[i].title) << what;
                EXPECT_NEAR(start, wanted[i].first / 60.0, c.chapter_slack) << what << ": " << title;
                EXPECT_NEAR(end, end_frame / 60.0, c.chapter_slack) << what << ": " << title;
            }
        }
    }
}

// --quality orders the lossy files' sizes: web smaller than high (the default:
// the same pictures as no --quality), archive larger; the lossless .mkv's pictures
// are the same at any.
TEST_F(CaptureRunTest, QualityTradesSizeInTheLossyFormats)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string span = std::string(" -y --from 3:00 --duration 1") + fixed_start;
    for (const char* name : {"v.mp4", "v.webm"}) {
        std::uintmax_t sizes[3] = {};
        const char* const qualities[3] = {"web", "high", "archive"};
        std::vector<uint8_t> high;
        for (int q = 0; q < 3; ++q) {
            ToolRun run = run_tool(std::string("--video ") + name + " --quality " + qualities[q] + span);
            ASSERT_EQ(run.status, 0) << name << " " << qualities[q] << ": " << run.err;
            sizes[q] = fs::file_size(dir / name);
            if (q == 1) high = decoded(dir / name, "-map 0:v -f rawvideo");
        }
        EXPECT_LT(sizes[0], sizes[1]) << name;
        EXPECT_LT(sizes[1], sizes[2]) << name;
        ASSERT_EQ(run_tool(std::string("--video ") + name + span).status, 0) << name;
        EXPECT_TRUE(decoded(dir / name, "-map 0:v -f rawvideo") == high) << name << ": the default is not high";
    }
    std::vector<uint8_t> pictures[2];
    for (int q = 0; q < 2; ++q) {
        ASSERT_EQ(run_tool(std::string("--video v.mkv --quality ") + (q ? "web" : "archive") + span).status, 0);
        pictures[q] = decoded(dir / "v.mkv", "-map 0:v -f rawvideo");
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the .mkv's pictures follow --quality";
}
