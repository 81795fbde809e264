// sh: plain words stay as they are; anything else goes in single quotes, inside
// which sh takes every character literally but the single quote itself.
#include "platform/i_command_line.h"

#include <string_view>

namespace {

bool plain_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

} // namespace

std::string i_command_word(const std::string& word)
{
    bool plain = !word.empty();
    for (char c : word) plain = plain && plain_character(c);
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
