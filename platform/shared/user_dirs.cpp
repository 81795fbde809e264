#include "platform/shared/user_dirs.h"

namespace {

constexpr std::string_view pictures_key = "XDG_PICTURES_DIR=";
constexpr std::string_view home_word = "$HOME";

// The quoted value: backslashes make the next character plain; empty when the line
// is not one quoted word.
std::string unquoted(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"') return {};
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') return i + 1 == value.size() ? out : std::string{};
        if (c == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return {};
}

// Only $HOME at the start or an absolute path: the file allows nothing else.
std::string folder_of(std::string_view line, std::string_view home)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, pictures_key.size()) != pictures_key) return {};
    std::string_view value = line.substr(pictures_key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
    const std::string path = unquoted(value);
    if (path.substr(0, home_word.size()) == home_word && (path.size() == home_word.size() || path[home_word.size()] == '/'))
        return home.empty() ? std::string{} : std::string(home) + path.substr(home_word.size());
    return !path.empty() && path.front() == '/' ? path : std::string{};
}

} // namespace

std::string pictures_dir_in_user_dirs(std::string_view text, std::string_view home)
{
    std::string found; // the last line that names it counts, as where the shell reads the file
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (std::string folder = folder_of(line, home); !folder.empty()) found = std::move(folder);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return found;
}
