// The choice between a new file and a device that is already there, the same on every
// system: what the path is decides, never the mode of an open that may follow a link.
// Whether two names are one file, through the standard library on every system; and
// the hidden names of staged files.
#include "platform/i_output_file.h"
#include "platform/path_text.h"
#include "platform/staged_name.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

std::FILE* i_open_output(const char* path)
{
    std::FILE* made = i_create_new_file(path);
    if (made || errno != EEXIST) return made;
    if (i_path_kind(path) != PathKind::device) {
        errno = EEXIST;
        return nullptr;
    }
    return i_open_device(path);
}

bool i_same_file(const char* first, const char* second)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(path_of(first), path_of(second), error)) return true;
    // Missing (either of them): the same folder and name, with the links on the way resolved.
    fs::path one = fs::weakly_canonical(fs::absolute(path_of(first), error), error);
    if (error) return false;
    fs::path other = fs::weakly_canonical(fs::absolute(path_of(second), error), error);
    return !error && one == other;
}

namespace {

struct StagedNames {
    uint64_t seed = 0;
};
StagedNames staged_names;

// splitmix64 over the seed.
uint64_t next_name_bits()
{
    uint64_t z = (staged_names.seed += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

std::string staged_hidden_name(const std::string& path, const char* separators, size_t longest_base,
                               uint64_t entropy)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (staged_names.seed == 0) staged_names.seed = entropy | 1;
    size_t slash = path.find_last_of(separators);
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > longest_base) base.resize(longest_base);
    std::string name = folder + "." + base + ".";
    uint64_t bits = next_name_bits();
    for (int i = 0; i < 6; ++i, bits /= 62) name += letters[bits % 62];
    return name;
}
