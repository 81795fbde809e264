// cmd.exe at its prompt, then the C runtime's reading of the command line (ffmpeg's
// is the same): a word with a space or one of cmd's operators goes in double quotes,
// inside which cmd takes everything literally but %. A % is left single: at the
// prompt cmd keeps it unless it and a later % enclose the name of a variable that is
// set, which the encoder command's own single % never does (a batch file would want
// %% instead, and the command is printed for the prompt). Backslashes mean
// something to the runtime only before a double quote, so those are doubled; no
// Windows file name holds a double quote itself.
#include "platform/i_command_line.h"
#include "platform/command_line.h"

std::string i_command_word(const std::string& word)
{
    if (plain_command_word(word, "_@%+=:,./\\-")) return word;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\'); // before the closing quote
    return quoted + "\"";
}
