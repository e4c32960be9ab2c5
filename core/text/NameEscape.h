// The visible form of a name, the same in the window and in extscan-cli.
// File names are raw bytes and may hold anything but '/' and NUL: a newline,
// a tab, terminal control sequences, bytes that are not UTF-8. Written as they
// are, two different names can look the same, and a name can clear or retitle
// the user's terminal or reverse the text after it. The visible form writes
//   a backslash as \\, a tab as \t, a newline as \n, a carriage return as \r;
//   every byte of any other control character (C0, DEL, and the C1 controls
//   U+0080 to U+009F), of a line or paragraph separator (U+2028, U+2029), of
//   a bidirectional formatting character (U+061C, U+200E, U+200F, U+202A to
//   U+202E, U+2066 to U+2069) and of a sequence that is not well-formed
//   UTF-8 as \xHH (U+202E is thus \xE2\x80\xAE, the C1 control U+009B is
//   \xC2\x9B, and a lone byte 9B is \x9B);
// and every other character as itself. The result is well-formed UTF-8 free
// of control characters, and different names always give different texts.
#pragma once

#include <string>
#include <string_view>

namespace extscan {

void AppendEscapedName(std::string& Out, std::string_view Bytes);
// The characters above that are never written as themselves: the control
// characters (C0, DEL, C1), the line and paragraph separators and the
// bidirectional formatting characters.
bool IsHiddenCharacter(char32_t Code);
std::string EscapedName(std::string_view Bytes);

}  // namespace extscan
