// What the ports' quoting of command words shares: which words need none.
#pragma once
#include <string>
#include <string_view>

// True when `word` is not empty and holds only ASCII letters, digits and the
// characters of `punctuation`: words the interpreter passes on as they stand.
inline bool plain_command_word(const std::string& word, std::string_view punctuation)
{
    bool plain = !word.empty();
    for (char c : word)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          punctuation.find(c) != std::string_view::npos);
    return plain;
}
