// sh: plain words stay as they are; anything else goes in single quotes, inside
// which sh takes every character literally but the single quote itself.
#include "platform/i_command_line.h"
#include "platform/command_line.h"

std::string i_command_word(const std::string& word)
{
    if (plain_command_word(word, "_@%+=:,./-")) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
