/*
 * Turns the argument vector into a filled TCliOptions or an exit status. A getopt_long loop stores
 * each option and reads pattern files as it meets them; then the operands are checked for the
 * chosen mode (compare, saved scan or folder), and last the collected patterns are compiled.
 * Patterns and their sources grow in step, so a compile problem's index also finds the file and
 * line to name. Bad input of any kind ends in a message, the usage text and status 2. The parsing
 * works through getopt's global variables, so two calls must not overlap.
 */
#include "Options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "NameText.h"

namespace extscancli {
namespace {

// One string joined from adjacent literals. It is written with fputs and not as a printf format,
// so a percent sign in it would need no doubling. An option added to the table or to the
// short-option string below has to be described here by hand, since nothing derives this text from
// them.
const char kUsage[] =
    "Usage: extscan-cli [--threads N] [--files] [--json] [--suggest] [-x]\n"
    "                   [--exclude PATTERN]... [-X FILE]... [--exclude-caches] FOLDER\n"
    "       extscan-cli [--threads N] [-x] [exclusions] -o FILE FOLDER\n"
    "       extscan-cli [--threads N] [--files] [--json] [--suggest] -f FILE\n"
    "       extscan-cli [--threads N] [--files] [--json] [-x] [exclusions] --compare OLD NEW\n"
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
    "Exclusion patterns are those of .gitignore: a pattern without \"/\" matches\n"
    "one name anywhere below FOLDER (node_modules, .git, *.o, *~); a leading \"/\"\n"
    "anchors it at FOLDER (/build), and so does a \"/\" inside, which then\n"
    "matches that many names from FOLDER (docs/generated); a trailing \"/\"\n"
    "matches folders only (cache/). \"*\" matches any bytes but \"/\", \"?\" one\n"
    "byte but \"/\", [...] one byte of a class ([a-z], [!0-9], [[:digit:]]); \"**\"\n"
    "also crosses \"/\" (a/**/b, **/tmp, logs/**). Matching is on the bytes of\n"
    "names, case-sensitive; a backslash takes the next character as it is (\\*,\n"
    "\\[, \\\\). A leading \"!\" is refused (write \\! for a name that begins with\n"
    "it). A matched folder is not entered, a matched file not listed; FOLDER\n"
    "itself is never left out. At the end a line on stderr counts what was\n"
    "left out:\n"
    "  extscan-cli: left out N folders and M files\n"
    "\n"
    "With -o FILE the scan is written to FILE (- for standard output) instead\n"
    "of the listing, in the JSON export format of ncdu (version 1.2), which\n"
    "ncdu -f and gdu -f read. With -f FILE a scan saved so (by extscan-cli -o,\n"
    "ncdu -o or gdu -o; plain or gzip-compressed; - for standard input) takes\n"
    "the place of FOLDER, and every other option works as for a folder (but\n"
    "--exclude-caches, which needs the folder itself). A file\n"
    "that cannot be read as a saved scan gets one line on stderr,\n"
    "  extscan-cli: FILE: offset N: what is wrong\n"
    "and exit status 2.\n"
    "\n"
    "With --compare the scans OLD and NEW, each a folder (scanned now) or a\n"
    "saved scan (- for standard input), are compared per extension, the groups\n"
    "of both joined by key as the catalogue groups keys. One line per extension\n"
    "present in either, the largest change in bytes (either way) first, equal\n"
    "changes growth first and then in byte order of the key:\n"
    "  Ext<TAB>FilesBefore<TAB>FilesNow<TAB>BytesBefore<TAB>BytesNow<TAB>ChangeBytes<TAB>State\n"
    "where ChangeBytes is BytesNow - BytesBefore and State is new (absent\n"
    "before), gone (absent now), grown or shrunk (by bytes), changed (the same\n"
    "bytes in another number of files) or same. The last line is\n"
    "  total<TAB>FilesBefore<TAB>FilesNow<TAB>BytesBefore<TAB>BytesNow<TAB>ChangeBytes<TAB>State\n"
    "for everything (new when OLD held nothing, gone when NEW holds nothing).\n"
    "With --files each extension's line is followed by one line per file added,\n"
    "removed or changed in size, in byte order of its path below the scanned\n"
    "folder (files are joined by that path, so OLD and NEW may name one tree\n"
    "differently):\n"
    "  <TAB>FullPath<TAB>BytesBefore<TAB>BytesNow<TAB>ChangeBytes<TAB>Change\n"
    "where Change is added, removed or changed, BytesBefore is - for a file\n"
    "added and BytesNow - for a file removed, and FullPath is the path in NEW\n"
    "(in OLD for a file removed). Names are escaped as in the listing. With\n"
    "--json every line is one object with the same fields:\n"
    "  {\"kind\":\"group\",\"ext\":EXT,\"files_before\":N,\"files_now\":N,\n"
    "   \"bytes_before\":N,\"bytes_now\":N,\"change_bytes\":N,\"state\":WORD}\n"
    "  {\"kind\":\"file\",\"path\":PATH,\"bytes_before\":N,\"bytes_now\":N,\n"
    "   \"change_bytes\":N,\"change\":WORD}     (with --files; null for -)\n"
    "  {\"kind\":\"total\",\"files_before\":N,...,\"state\":WORD}\n"
    "\n"
    "Options:\n"
    "  --files                  list the files of every group\n"
    "  --json                   write JSON lines\n"
    "  --suggest                suggest a file type per group from a few files' content\n"
    "  -x, --one-file-system    do not enter folders on other file systems\n"
    "  --exclude PATTERN        leave out what PATTERN matches (repeatable)\n"
    "  -X, --exclude-from FILE  the patterns of FILE, one a line (blank lines and\n"
    "                           lines beginning with # are skipped, blanks at a\n"
    "                           line's end dropped unless escaped as \"\\ \"; - reads\n"
    "                           standard input)\n"
    "  --exclude-caches         leave out folders holding a CACHEDIR.TAG file that\n"
    "                           begins with its signature (Signature:\n"
    "                           8a477f597d28d172789f06886806bc55)\n"
    "  -o FILE                  write the scan to FILE in ncdu's export format\n"
    "  -f FILE                  read a saved scan instead of scanning a folder\n"
    "  --compare OLD NEW        compare two scans per extension (folders or saved scans)\n"
    "  --threads N              walk with N threads; by default the walk starts at one\n"
    "                           per core (more on network and FUSE file systems) and\n"
    "                           adds threads while they wait long for the file\n"
    "                           system and it gains from them\n"
    "  -h, --help               show this text\n"
    "\n"
    "A value follows its option as the next argument or after \"=\" (--threads 2\n"
    "or --threads=2); a long option may be shortened to any unambiguous prefix.\n"
    "\n"
    "Every folder below FOLDER that cannot be read gets a line on stderr,\n"
    "  extscan-cli: cannot read FOLDER: reason\n"
    "(the folder written as in the listing; all of them, however many), after\n"
    "the listing, which is complete apart from what those folders hold. A folder whose names can be\n"
    "read but not its files' sizes (readable but not searchable) gets\n"
    "  extscan-cli: cannot read sizes in FOLDER: reason\n"
    "and its files are listed with the size 0.\n"
    "\n"
    "Exit status: 0 done; 1 FOLDER missing or not a folder (OLD or NEW\n"
    "missing), a folder below it could not be read, the scan failed (out of\n"
    "memory, say; the reason on stderr), or the output could not be written in\n"
    "full (the listing is then incomplete; the reason on stderr); 2 bad usage\n"
    "(an invalid pattern, a pattern file that cannot be read), before anything\n"
    "is scanned, or a FILE given with -f (or as OLD or NEW) that is no saved\n"
    "scan. What was left out does not change it.\n";

// Returns the exit status so that callers can write "return Usage(...)". The message goes in as an
// argument of the format, since it can hold the user's own text, in which a percent sign must stay
// plain.
int Usage(const std::string& message) {
  std::fprintf(stderr, "extscan-cli: %s\n", message.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// The values getopt_long gives the long options without a short form.
enum : int { kFiles = 256, kJson, kSuggest, kThreads, kExclude, kExcludeCaches, kCompare };

// With a null flag field, getopt_long returns the last field of the matching row. Options that
// also have a short form return its letter, so one case serves both; the others return values from
// 256 up, which no single-byte letter can equal. "compare" is declared without an argument because
// OLD and NEW are taken as operands after the loop. The row of zeros ends the table, and
// getopt_long needs it to stop.
const option kLongOptions[] = {
    {"files", no_argument, nullptr, kFiles},
    {"json", no_argument, nullptr, kJson},
    {"suggest", no_argument, nullptr, kSuggest},
    {"one-file-system", no_argument, nullptr, 'x'},
    {"threads", required_argument, nullptr, kThreads},
    {"exclude", required_argument, nullptr, kExclude},
    {"exclude-from", required_argument, nullptr, 'X'},
    {"exclude-caches", no_argument, nullptr, kExcludeCaches},
    {"compare", no_argument, nullptr, kCompare},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Tells whether a value belongs to a row of the long table. The test of o.name skips the closing
// row, whose value is 0, so IsOption(0) is false. The letters o and f have no long form and are
// not found either.
bool IsOption(int value) {
  for (const option& o : kLongOptions)
    if (o.name && o.val == value) return true;
  return false;
}

// The name of the option getopt_long stopped at, as the user would write it.
std::string OptionName(int value) {
  // The long name wins where there is one: a missing value after -X is reported as "--exclude-from
  // needs a file".
  for (const option& o : kLongOptions)
    if (o.name && o.val == value) return std::string("--") + o.name;
  // Reached for letters without a row in the table, such as o and f, and for unknown short
  // options. The value must be a character here, as the cast would cut one from 256 up.
  return std::string("-") + static_cast<char>(value);
}

// Where a pattern came from, for the message that names it.
struct TPatternSource {
  // Tested to decide whether a message begins with a file and line; "-" is stored as it was given
  // when the patterns came from standard input.
  std::string File;  // empty: the command line
  // Counted from 1 for patterns from a file; stays 0 for those of the command line.
  size_t Line = 0;
};

// Drops the blanks at the end of a pattern file's line, as .gitignore does,
// except one escaped by a backslash ("name\ " keeps its blank).
void DropTrailingBlanks(std::string& line) {
  // Looks at one blank per round, because each removal can uncover an escaped one. With "name\"
  // and two blanks, the last blank follows a blank and goes; the next follows one backslash and
  // stays. Tabs are not dropped.
  while (!line.empty() && line.back() == ' ') {
    size_t backslashes = 0;
    // Counts the run of backslashes directly before the last blank. The test i > 0 comes first so
    // that line[i - 1] stays inside the string.
    for (size_t i = line.size() - 1; i > 0 && line[i - 1] == '\\'; --i) ++backslashes;
    // Backslashes pair up from the left, each pair standing for one literal backslash, so an odd
    // count leaves one over to escape the blank. After two backslashes the blank is not escaped
    // and is dropped.
    if (backslashes % 2 == 1) break;
    line.pop_back();
  }
}

// The lines of a pattern file: blank ones and those beginning with "#"
// skipped, a CR before the line feed dropped (a file written on Windows),
// blanks at the end dropped unless escaped.
bool ReadPatternFile(const char* path, std::vector<std::string>& patterns,
                     std::vector<TPatternSource>& sources) {
  // Appends to both vectors in step, so entry i of one belongs to entry i of the other. On failure
  // errno holds the reason for the caller's message, and patterns read before the failure stay in
  // the vectors.
  const bool standardInput = std::string_view(path) == "-";
  std::FILE* f = standardInput ? stdin : std::fopen(path, "rb");
  if (!f) return false;
  std::string line;
  size_t number = 0;
  int c;
  bool more = true;
  // Cleared so that a value found after the loop comes from the reading and not from an earlier
  // call.
  errno = 0;
  while (more) {
    line.clear();
    while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
    // Set before the line is handled, so a last line without a line feed is still taken and the
    // loop ends after it.
    more = c != EOF;
    // A file that ends in a line feed leaves an empty rest here, which is not a line and must not
    // be counted.
    if (!more && line.empty()) break;
    // Counted before blank lines and comments are skipped, so the number matches what an editor
    // shows.
    ++number;
    // Has to come before the blanks are dropped: a CR at the end would hide the blanks in front of
    // it, and "*.o" with a blank and a CR would keep its blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    DropTrailingBlanks(line);
    // Tested after the trimming, so a line of nothing but blanks counts as empty. Blanks at the
    // start are kept, so a "#" after one begins a pattern and not a comment.
    if (line.empty() || line[0] == '#') continue;
    patterns.push_back(line);
    sources.push_back({path, number});
  }
  // Taken before fclose, which can change errno; the stream's error flag below must also be read
  // while the stream is still open.
  const int error = errno;  // a folder given as FILE: EISDIR
  const bool failed = std::ferror(f) != 0;
  // Standard input belongs to the process and stays open.
  if (!standardInput) std::fclose(f);
  // Puts the reading's error back for the caller's strerror, with EIO when the stream failed
  // without giving a reason.
  if (failed) errno = error != 0 ? error : EIO;
  return !failed;
}

// Every invalid pattern named (escaped as names are), then the usage.
int PatternUsage(const std::vector<extscan::TPatternProblem>& problems,
                 const std::vector<TPatternSource>& sources) {
  // Collects the lines for all problems in one text before writing, so a user with several bad
  // patterns sees them together. Returns 2 as Usage does.
  std::string text;
  for (const extscan::TPatternProblem& p : problems) {
    text += "extscan-cli: ";
    // Index is used as the pattern's position in the list that was compiled, which holds only
    // while each pattern added has also added a source.
    const TPatternSource& from = sources[p.Index];
    if (!from.File.empty()) {
      AppendEscaped(text, from.File);
      text += ':';
      text += std::to_string(from.Line);  // in steps: GCC 12 warns falsely on a + chain
      text += ": ";
    }
    text += "invalid pattern '";
    AppendEscaped(text, p.Pattern);
    text += "': ";
    text += extscan::PatternFaultText(p.Fault);
    text += '\n';
  }
  std::fputs(text.c_str(), stderr);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

// The order matters: the loop has to end before optind marks the operands, and the patterns are
// compiled once all of them are known. The char pointers stored in Options point into argv and are
// not copied, so argv must outlive Options. When an exit status is returned, Options may be partly
// filled.
int ParseOptions(int argc, char** argv, TCliOptions& Options) {
  // getopt_long, as GNU tools parse their options: a value after its option
  // or after "=" (--threads 2, --threads=2), long options shortened to any
  // unambiguous prefix, short ones bundled (-xh), options before and after
  // FOLDER, "--" ending them. Its own messages are off: ours name the option.
  opterr = 0;
  // Starts at the first argument after the program's name.
  optind = 1;
  std::vector<TPatternSource> sources;  // per pattern
  for (;;) {
    // The leading colon makes a missing value come back as ':' and not as '?', which lets the two
    // get different messages. A colon after a letter means that the option takes a value.
    const int c = getopt_long(argc, argv, ":hxX:o:f:", kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      // Ends at once, so what follows is not looked at: "-h --bogus" prints the help and returns
      // 0, while "--bogus -h" stops at the first argument with 2.
      case 'h':
        std::fputs(kUsage, stdout);
        return 0;
      case kFiles:
        Options.Files = true;
        break;
      case kJson:
        Options.Json = true;
        break;
      case kSuggest:
        Options.Suggest = true;
        break;
      case 'x':
        Options.OneFileSystem = true;
        break;
      case kExclude:
        Options.Patterns.push_back(optarg);
        // An empty source keeps the two vectors the same length and marks the pattern as one from
        // the command line.
        sources.push_back({});
        break;
      case 'X':
        // Read on the spot, so the file's patterns land between those of the options before and
        // after it, and the list keeps the order of the command line.
        if (!ReadPatternFile(optarg, Options.Patterns, sources)) {
          std::string file;
          AppendEscaped(file, optarg);
          return Usage("cannot read " + file + ": " + std::strerror(errno));
        }
        break;
      case 'o':
        // A repeated option replaces the earlier value, as it does for -f and --threads; patterns
        // add up instead.
        Options.Output = optarg;
        break;
      case 'f':
        Options.Input = optarg;
        break;
      case kCompare:
        Options.Compare = true;
        break;
      case kExcludeCaches:
        Options.ExcludeCaches = true;
        break;
      case kThreads: {
        char* end = nullptr;
        // strtol leaves errno alone on success, so it has to be cleared before an overflow can be
        // told apart.
        errno = 0;
        const long n = std::strtol(optarg, &end, 10);
        // Refuses text without digits (end has not moved), text after the number ("4x" leaves end
        // at the x), overflow and values out of range. The range is tested on the long, before the
        // cast to int could change it.
        if (end == optarg || *end || errno != 0 || n < 1 || n > 1024)
          return Usage("--threads needs a number from 1 to 1024");
        Options.Threads = static_cast<int>(n);
        break;
      }
      // optopt holds the value of the option that lacks its argument: "--threads" at the end gives
      // "--threads needs a number", and "-o" gives "-o needs a file".
      case ':':  // a value missing at the end of the line
        return Usage(OptionName(optopt) + " needs " +
                     (optopt == kThreads      ? "a number"
                      : optopt == kExclude ? "a pattern"
                      : optopt == 'X' || optopt == 'o' || optopt == 'f' ? "a file"
                                           : "a value"));
      default:  // '?': unknown, ambiguous, or given a value it takes none of
        // A known option here is a long one given "=value"; an unknown short
        // one is named by its letter; an unknown or ambiguous long one by the
        // argument getopt_long has just passed.
        if (IsOption(optopt)) return Usage("option " + OptionName(optopt) + " takes no value");
        // An unknown short option leaves its letter in optopt, so -q is reported as "unknown
        // option -q" even inside a bundle such as -xq.
        if (optopt != 0) return Usage("unknown option " + OptionName(optopt));
        // optopt is 0 here and optind has moved past the argument, hence the - 1. An ambiguous
        // prefix ends here too: "--ex" fits three options and is reported as unknown.
        return Usage("unknown option " + std::string(argv[optind - 1]));
    }
  }
  // From here on argv[optind] is the first operand and argc - optind their number. Each of the
  // three modes accepts its own number: two, none or one. Folder stays null in the first two.
  if (Options.Compare) {
    if (Options.Input || Options.Output)
      return Usage("--compare takes no -f or -o: OLD and NEW are folders or saved scans");
    if (Options.Suggest) return Usage("--suggest does not go with --compare");
    if (argc - optind != 2) return Usage("--compare needs OLD and NEW");
    Options.CompareOld = argv[optind];
    Options.CompareNew = argv[optind + 1];
    // Both sides would read the same stream, and it can supply one scan.
    if (std::string_view(Options.CompareOld) == "-" && std::string_view(Options.CompareNew) == "-")
      return Usage("only one of OLD and NEW can be standard input");
  } else if (Options.Input) {
    if (optind < argc) return Usage("-f FILE takes the place of FOLDER");
    // The file has no cache directory tags to read.
    if (Options.ExcludeCaches) return Usage("--exclude-caches needs a FOLDER, not -f FILE");
  } else {
    // Tested apart from the next line so that a missing operand and a surplus one get their own
    // messages.
    if (optind >= argc) return Usage("no FOLDER given");
    if (argc - optind > 1) return Usage("only one FOLDER can be given");
    Options.Folder = argv[optind];
  }
  // Done in every mode, since exclusions apply to saved scans and comparisons too. It follows the
  // operand checks, so a wrong number of operands is reported before a bad pattern. An empty
  // result means that all patterns compiled.
  const std::vector<extscan::TPatternProblem> problems = Options.Exclude.Compile(Options.Patterns);
  if (!problems.empty()) return PatternUsage(problems, sources);
  // Negative, so it cannot be taken for an exit status: the caller returns any value from 0 up.
  return -1;
}

}  // namespace extscancli
