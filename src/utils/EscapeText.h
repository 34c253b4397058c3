#pragma once
// Text from outside (a file's bytes, a path, a word of the command line) made fit for an
// error line: one line of valid UTF-8. A terminal or a log reader never gets raw bytes
// from a damaged file, and a name with a line break in it cannot split a message in two.

#include <string>
#include <string_view>

namespace Mahjong {

// The text with every byte that is not part of valid UTF-8, every control character
// (line breaks and tabs included) and DEL written as \xNN; everything else as it is, so
// text that needs no escaping comes back unchanged and escaping twice changes nothing.
std::string EscapeText(std::string_view text);

}  // namespace Mahjong
