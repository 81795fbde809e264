// A fuzz target's entry function run over given inputs, without libFuzzer: every
// build (gcc, release or under the sanitizers) replays what fuzzing ever found.
//
//   replay_TARGET [-timeout=SECONDS] PATH...
//
// Each PATH is an input, or a folder whose files are replayed in name order. A fault
// ends the run as the target makes it (an abort, a sanitizer report); an input that
// takes longer than the time limit (default 20 s) ends it with its name and exit 1.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Clock = std::chrono::steady_clock;

struct Replay {
    std::vector<std::string> inputs;
    std::chrono::seconds limit{20};
    // The input being replayed and since when; read by the watchdog.
    std::atomic<const char*> current{nullptr};
    std::atomic<Clock::rep> started{0};
    std::atomic<bool> finished{false};
};

Replay replay;

bool collect(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        replay.inputs.insert(replay.inputs.end(), files.begin(), files.end());
        return !error;
    }
    if (!std::filesystem::is_regular_file(path, error)) return false;
    replay.inputs.push_back(path);
    return true;
}

void watch()
{
    while (!replay.finished.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const char* input = replay.current.load();
        Clock::duration spent = Clock::now().time_since_epoch() - Clock::duration(replay.started.load());
        if (input && spent > replay.limit) {
            std::fprintf(stderr, "replay: %s still runs after %lld s\n", input,
                         static_cast<long long>(replay.limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
}

std::vector<uint8_t> read_input(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("-timeout=", 0) == 0) {
            replay.limit = std::chrono::seconds(std::max(1, std::atoi(argument.c_str() + 9)));
        } else if (!collect(argument)) {
            std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    std::thread watchdog(watch);
    for (const std::string& input : replay.inputs) {
        std::vector<uint8_t> bytes = read_input(input);
        static const uint8_t nothing = 0; // an empty input still comes with a valid pointer, as from libFuzzer
        replay.started.store(Clock::now().time_since_epoch().count());
        replay.current.store(input.c_str());
        LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : bytes.data(), bytes.size());
        replay.current.store(nullptr);
    }
    replay.finished.store(true);
    watchdog.join();
    std::printf("replay: %zu input(s), no findings\n", replay.inputs.size());
    return 0;
}
