// Outside text (file names, arguments, imported fields, the environment) quoted in
// a message: every control character shown by a visible escape, so that nothing a
// file or a user supplied can reach the terminal as a command.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text with its C0 controls, DEL and C1 controls written as escapes
// ("\e", "\t", "\x07", "\u009b") and each byte that is no UTF-8 as "\xNN".
std::string visibleText(std::string_view text);

}  // namespace platform
