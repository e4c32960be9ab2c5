// The forms in which paths leave the program for other programs (the
// clipboard): a file:// URI per path, as text/uri-list carries it, and the
// plain text of a path where that text is the path itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace extscan {

// "file://" and the path with every byte outside the URI's unreserved set
// (A-Z, a-z, 0-9, "-", ".", "_", "~") percent-encoded in upper-case hex, the
// separators "/" kept; so a backslash is %5C, a newline %0A, a byte that is
// not UTF-8 such as FF is %FF, and a blank %20. Path must be absolute.
std::string FileUri(std::string_view Path);

// text/uri-list: one URI a line, each line ended by CR LF.
std::string UriList(const std::vector<std::string>& Paths);

// Whether the path is well-formed UTF-8 without a line break (LF, CR, VT,
// FF, NEL, U+2028, U+2029): then its text, pasted, is the path.
bool IsPlainPathText(std::string_view Path);

// The paths one a line (LF between them), when every one is plain text;
// nothing when one is not, since a text that changed it would name another
// file.
std::optional<std::string> PlainPathText(const std::vector<std::string>& Paths);

}  // namespace extscan
