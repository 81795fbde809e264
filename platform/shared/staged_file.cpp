/*
 * Builds the hidden names of staged files and tells whether a different file has taken the
 * destination since staged_begin recorded what was there. The names draw on one generator state
 * for the whole process, which takes no lock, so calls must not overlap.
 */
#include "platform/shared/staged_file.h"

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
    // Zero means not yet seeded; the low bit is forced on so that an entropy of 0 still counts as
    // a seed.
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

void staged_begin(StagedFile& staged, const std::string& path, bool replace)
{
    staged = {};
    staged.path = path;
    staged.replace = replace;
    staged.found = staged_identity_of(path, staged.volume, staged.index);
}

bool staged_another_file_came(const StagedFile& staged)
{
    uint64_t volume = 0, index = 0;
    if (!staged_identity_of(staged.path, volume, index)) return false;
    // A file where none was found counts as another; one that has since vanished does not.
    return !staged.found || volume != staged.volume || index != staged.index;
}
