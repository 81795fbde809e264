// Composes the intro's music and writes it as resources/music.xm, or renders it to
// a WAV file to listen to. The same module comes out on every run.
//
//   make_music OUTPUT.xm
//   make_music --render OUTPUT.wav
#include "tools/music/compose.h"
#include "tools/music/wav_render.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

int usage()
{
    std::fprintf(stderr, "usage: make_music OUTPUT.xm | make_music --render OUTPUT.wav\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 2 && argv[1][0] != '-') {
            write_file(argv[1], make_module_file());
            return 0;
        }
        if (argc == 3 && std::string(argv[1]) == "--render") {
            RenderSummary summary = render_wav(make_module_file(), argv[2]);
            std::printf("%s: %.2f s rendered, one loop %.2f s\n", argv[2], summary.seconds, summary.loop_seconds);
            return 0;
        }
        return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_music: %s\n", error.what());
        return 1;
    }
}
