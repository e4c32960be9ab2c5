/*
 * Turns the argument vector into a filled options struct or an exit status, and holds the help
 * text. One pass goes over the arguments from left to right, and the first --help or usage error
 * met ends it. Usage errors leave through one helper that prints to stderr and yields 2, while
 * --help prints the same text to stdout and yields 0. Options set before such an early return stay
 * set in the caller's struct.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace extscancli {
namespace {

// One string joined from adjacent literals. Backslashes are doubled for the compiler, so four in
// the source print as two.
const char kUsage[] =
    "Usage: extscan-cli [--threads N] [--files] [--json] [--suggest] [-x] FOLDER\n"
    "\n"
    "Scans FOLDER and everything below it (hidden entries included, symbolic\n"
    "links filed as files and never followed) and groups the files by their\n"
    "lower-cased extension. Prints, in catalogue order, one line per group:\n"
    "  Ext<TAB>Count<TAB>TotalBytes<TAB>SizeText\n"
    "where Ext is - for the group of files without an extension (every other\n"
    "key begins with a dot). With --files, each group line is followed by one\n"
    "line per file:\n"
    "  <TAB>FullPath<TAB>Bytes<TAB>SizeText\n"
    "The last line is\n"
    "  total<TAB>Groups<TAB>Files<TAB>TotalBytes<TAB>SizeText\n"
    "So the first field tells every line's kind: empty for a file, total for\n"
    "the total, the key for a group. In every field backslash, tab, newline and\n"
    "carriage return are written as \\\\, \\t, \\n, \\r, and every byte of another\n"
    "control character (C0, DEL, C1), of a line or paragraph separator, of a\n"
    "bidirectional formatting character (such as U+202E) and of a sequence that\n"
    "is not valid UTF-8 as \\xHH, so no name can drive the terminal; no field is\n"
    "quoted.\n"
    "\n"
    "With --suggest each group line gets a fifth field, the type suggested by the\n"
    "content of up to four of the group's non-empty files (the first, the last,\n"
    "the largest and the smallest): ASCII when every sample read is text, Binary\n"
    "when every one is binary, mixed when they disagree, - when none gave a\n"
    "verdict. A sample's first 8 KiB, and above 64 KiB also 8 KiB from its\n"
    "middle, each without the zero padding and the one 0x1A that may end a file,\n"
    "are text when the file begins with a byte-order mark, or when their NUL\n"
    "bytes all sit at even or all at odd offsets and make at least an eighth of\n"
    "the block (UTF-16), or, with no NUL, when at most one byte in 129 is a\n"
    "control byte (tab, newline, carriage return, form feed, backspace, ESC and\n"
    "bytes of 0x80 and above are none), and binary otherwise.\n"
    "\n"
    "With --json every line is one JSON object instead:\n"
    "  {\"kind\":\"group\",\"ext\":EXT,\"count\":N,\"bytes\":N,\"size\":TEXT}\n"
    "  {\"kind\":\"file\",\"path\":PATH,\"bytes\":N,\"size\":TEXT}      (with --files)\n"
    "  {\"kind\":\"total\",\"groups\":N,\"files\":N,\"bytes\":N,\"size\":TEXT}\n"
    "With --suggest a group object also has \"suggested\":WORD, the fifth field.\n"
    "EXT (\"\" for files without an extension) and PATH are JSON strings when\n"
    "they are valid UTF-8, otherwise arrays of their byte values (0-255). In\n"
    "strings the control characters (C0, DEL, C1), the line and paragraph\n"
    "separators and the bidirectional formatting characters are written as\n"
    "\\uXXXX.\n"
    "\n"
    "Options:\n"
    "  --files                  list the files of every group\n"
    "  --json                   write JSON lines\n"
    "  --suggest                suggest a file type per group from a few files' content\n"
    "  -x, --one-file-system    do not enter folders on other file systems\n"
    "  --threads N              walk with N threads; by default the walk starts at one\n"
    "                           per core (more on network and FUSE file systems) and\n"
    "                           adds threads while they mostly wait and it gains\n"
    "                           from them\n"    "  -h, --help               show this text\n"
    "\n"
    "A folder below FOLDER that cannot be read gets a line on stderr,\n"
    "  extscan-cli: cannot read FOLDER: reason\n"
    "(the folder written as in the listing), after the listing, which is\n"
    "complete apart from what that folder holds.\n"
    "\n"
    "Exit status: 0 done; 1 FOLDER missing or not a folder, a folder below it\n"
    "could not be read, the scan failed (out of memory, say; the reason on\n"
    "stderr), or the output could not be written in full (the listing is then\n"
    "incomplete; the reason on stderr); 2 bad usage.\n";

// Returns the exit status so that a caller can report and leave in one statement. A null message
// prints the help text alone.
int Usage(const char* message) {
  if (message) std::fprintf(stderr, "extscan-cli: %s\n", message);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

// Starts at 1 because argv[0] is the program's name. The caller tells "go on" from an exit status
// by the sign, so statuses returned here must not be negative.
int ParseOptions(int argc, char** argv, TCliOptions& Options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--files") {
      Options.Files = true;
    } else if (a == "--json") {
      Options.Json = true;
    } else if (a == "--suggest") {
      Options.Suggest = true;
    } else if (a == "--one-file-system" || a == "-x") {
      Options.OneFileSystem = true;
    } else if (a == "--threads") {
      // Checked before the increment below, which would otherwise step past the last argument.
      if (i + 1 >= argc) return Usage("--threads needs a number");
      char* end = nullptr;
      // Takes the next argument whatever it looks like, so "--threads --files" is rejected as a
      // bad number. A repeated --threads overwrites the earlier value.
      const long n = std::strtol(argv[++i], &end, 10);
      // A character left at end rejects "8x". An empty argument gives 0 and fails the lower bound;
      // a number too large for long comes back as LONG_MAX and fails the upper one. The bounds
      // also keep the cast to int exact.
      if (!end || *end || n < 1 || n > 1024)
        return Usage("--threads needs a number from 1 to 1024");
      Options.Threads = static_cast<int>(n);
    } else if (a == "--") {
      // After "--" the next argument is the folder even with a leading dash: "-- -x" scans a
      // folder named -x. With a folder already given, nothing is consumed, so the check below
      // rejects whatever follows.
      if (i + 1 < argc && !Options.Folder) Options.Folder = argv[++i];
      if (i + 1 < argc) return Usage("only one FOLDER can be given");
    } else if (a.size() > 1 && a[0] == '-') {
      // The temporary string lives until Usage returns, so its c_str() stays valid for the call.
      return Usage(("unknown option " + std::string(a)).c_str());
    } else if (Options.Folder) {
      return Usage("only one FOLDER can be given");
    } else {
      // Keeps a pointer into argv, not a copy, so argv must outlive the options.
      Options.Folder = argv[i];
    }
  }
  // Checked only after the loop, since the folder may stand before, between or after the options.
  if (!Options.Folder) return Usage("no FOLDER given");
  return -1;
}

}  // namespace extscancli
