#include "platform/command_line.h"

namespace {

bool plain_character(char c, std::string_view punctuation)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           punctuation.find(c) != std::string_view::npos;
}

} // namespace

bool plain_command_word(const std::string& word, std::string_view punctuation)
{
    bool plain = !word.empty();
    for (char c : word) plain = plain && plain_character(c, punctuation);
    return plain;
}
