// gen_tree's name material: the extensions, stems and folder words the tree is named from,
// and the two functions that turn random draws into folder and file names. All the
// awkward cases (case variants, UTF-8, bytes that are not UTF-8, control characters,
// dotfiles, names without or with several dots) are chosen here.

#include "Names.h"

#include <cstring>

namespace gen_tree {
namespace {

const char* const kExtCommon[] = {
    "txt",        "jpg",  "png",  "pdf",     "docx",    "xlsx",   "h",    "cpp",     "c",
    "py",         "js",   "html", "css",     "json",    "xml",    "md",   "log",     "zip",
    "gz",         "tar",  "mp3",  "mp4",     "mkv",     "avi",    "mov",  "wav",     "flac",
    "ogg",        "gif",  "bmp",  "tif",     "tiff",    "svg",    "webp", "heic",    "raw",
    "cr2",        "nef",  "doc",  "xls",     "ppt",     "pptx",   "odt",  "ods",     "odp",
    "rtf",        "csv",  "tsv",  "ini",     "cfg",     "conf",   "yaml", "yml",     "toml",
    "sh",         "bash", "zsh",  "bat",     "cmd",     "ps1",    "exe",  "dll",     "so",
    "a",          "o",    "obj",  "lib",     "pdb",     "class",  "jar",  "war",     "java",
    "kt",         "go",   "rs",   "rb",      "pl",      "php",    "lua",  "swift",   "m",
    "mm",         "hpp",  "hh",   "cc",      "cxx",     "inl",    "ipp",  "ts",      "tsx",
    "jsx",        "vue",  "scss", "less",    "map",     "lock",   "sum",  "mod",     "bak",
    "tmp",        "old",  "orig", "swp",     "db",      "sqlite", "sql",  "mdb",     "iso",
    "img",        "dmg",  "vmdk", "qcow2",   "7z",      "rar",    "xz",   "bz2",     "zst",
    "lz4",        "deb",  "rpm",  "apk",     "ttf",     "otf",    "woff", "woff2",   "eot",
    "ico",        "psd",  "ai",   "eps",     "indd",    "blend",  "fbx",  "stl",     "dwg",
    "dxf",        "hwp",  "hwpx", "srt",     "smi",     "ass",    "vtt",  "epub",    "mobi",
    "azw3",       "djvu", "chm",  "eml",     "msg",     "pst",    "ics",  "vcf",     "key",
    "pem",        "crt",  "cer",  "p12",     "asc",     "sig",    "gpg",  "torrent", "part",
    "crdownload", "url",  "lnk",  "desktop", "plist",   "reg",    "inf",  "sys",     "cab",
    "msi",        "pyc",  "pyo",  "whl",     "egg",     "ipynb",  "r",    "rds",     "mat",
    "npy",        "npz",  "h5",   "hdf5",    "parquet", "avro",   "orc",  "pb",      "onnx",
    "pt",         "ckpt", "bin",  "dat",
};
constexpr size_t kExtCommonCount = sizeof(kExtCommon) / sizeof(kExtCommon[0]);
constexpr size_t kExtSynthetic = 140;  // ".qa", ".qb" ... made up, rarely used
constexpr size_t kExtTotal = kExtCommonCount + kExtSynthetic;

// Extensions whose case variants differ outside ASCII, or that stress the grouping in
// other ways (several code points that collate alike, an ignorable control character).
const char* const kExtUnusual[] = {
    "äsc", "ÄSC", "Äsc", "café", "CAFÉ", "한글", "ＴＸＴ", "txt ", "straße", "STRASSE", "ñ",
    "Ñ",   "ελ",  "ΕΛ",  "мой",  "МОЙ",  "日本", "😀",      "t\tx", "tx",     "TX",
};

// Extensions with bytes that are not UTF-8.
const char* const kExtInvalid[] = {
    "\xff", "\xc3", "t\xc3xt", "\xed\xa0\x80", "\xc0\xaf", "TXT\xfe", "txt\xfe", "\xe2\x82",
};

const char* const kStemWords[] = {
    "report",
    "IMG",
    "DSC",
    "notes",
    "data",
    "backup",
    "Screenshot 2024-05-1",
    "main",
    "index",
    "untitled",
    "track",
    "invoice",
    "scan",
    "photo",
    "My Document",
    "test",
    "lib",
    "module",
    "chapter",
    "draft",
    "readme",
    "config",
    "build",
    "output",
    "video",
    "song",
    "archive",
    "Copy of budget",
    "final (2)",
    "v1.2-release",
    "thumb",
    "part",
    "frame",
};

const char* const kStemUtf8[] = {
    "보고서",       "사진",      "문서",
    "회의록",       "확장자",    "résumé",
    "café",         "Überblick", "naïve",
    "Ångström",     "español",   "日本語",
    "Ελληνικά",     "Привет",    "emoji😀",
    "Crème brûlée", "ḱṓṍ",       "e\xcc\x81t\xc3\xa9",  // decomposed and precomposed é in one name
};

const char* const kStemInvalid[] = {
    "bad\xff",
    "caf\xc3",
    "lat\xe9n",
    "\xc3\x28",
    "\xed\xa0\x80sur",
    "\xc0\xafover",
    "\xf4\x90\x80\x80"
    "big",
    "\xe2\x82trunc",
    "\xfe\xfe",
    "ok\x80",
    "\xc3",
};

const char* const kStemControl[] = {
    "tab\there", "new\nline", "carriage\rreturn", "back\\slash", "both\t\n", "\\t literal",
};

const char* const kNoDotNames[] = {
    "Makefile", "README", "LICENSE", "Dockerfile", "CHANGES", "core", "a", "NOTICE", "TODO",
};

const char* const kDotfiles[] = {
    ".profile", ".bashrc",       ".gitignore", ".DS_Store", ".env",      ".Xresources",
    ".PROFILE", ".editorconfig", ".npmrc",     ".Profile",  ".htaccess", ".viminfo",
};

const char* const kFolderWords[] = {
    "src",     "docs", "Photos", "Music",        "projects", "build",  "tmp",       "Downloads",
    "archive", "2019", "backup", "node_modules", "include",  "assets", "Old Stuff", "release",
    "vendor",  "data", "lib",    "test",         "images",   "cache",
};
const char* const kFolderUtf8[] = {"문서", "사진 모음", "Café", "Ünïcødé", "Données", "日本"};
const char* const kFolderInvalid[] = {"bad\xff", "lat\xe9", "\xc3", "x\xed\xa0\x80"};
const char* const kFolderDotted[] = {"v1.2", "project.git", "my.folder", "lib.d", "TXT.d"};
const char* const kFolderHidden[] = {".cache", ".config", ".git", ".local", ".Trash"};

std::string ext_common(size_t index) {
  if (index < kExtCommonCount) return kExtCommon[index];
  size_t k = index - kExtCommonCount;
  std::string e = "q";
  e += char('a' + k % 26);
  if (k >= 26) e += char('a' + (k / 26) % 26);
  return e;
}

std::string vary_case(std::string s, SplitMix64& r) {
  uint64_t v = r.below(1000);
  if (v < 880) return s;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
  if (v < 940) {
    for (char& c : s) c = up(c);
  } else if (v < 980) {
    if (!s.empty()) s[0] = up(s[0]);
  } else {
    for (char& c : s)
      if (r.below(2)) c = up(c);
  }
  return s;
}

// An extension drawn with a strong bias towards the front of the list: the first few
// dozen carry most files, the made-up tail is rare.
std::string pick_extension(SplitMix64& r) {
  size_t idx = r.below(1 + r.below(1 + r.below(kExtTotal)));
  return vary_case(ext_common(idx), r);
}

}  // namespace

std::string folder_name(SplitMix64& r, size_t index) {
  std::string base;
  uint64_t v = r.below(1000);
  if (v < 800)
    base = r.pick(kFolderWords);
  else if (v < 850)
    base = r.pick(kFolderHidden);
  else if (v < 900)
    base = r.pick(kFolderUtf8);
  else if (v < 950)
    base = r.pick(kFolderDotted);
  else if (v < 960)
    base = r.pick(kFolderInvalid);
  else if (v < 962)
    base = "tab\tdir";
  else
    base = vary_case(r.pick(kFolderWords), r);
  // The global index keeps sibling names unique; "_" cannot be produced by the file
  // name generator in the same position, but the caller also reserves the names.
  return base + "_d" + std::to_string(index);
}

std::string file_name(SplitMix64& r, uint64_t j, std::unordered_set<std::string>& used) {
  const std::string uniq = std::to_string(j);
  auto sep = [&r]() -> const char* {
    static const char* const seps[] = {"_", "-", " ", " (", "_v"};
    return seps[r.below(5)];
  };
  auto stem = [&](const std::string& word) {
    const char* s = sep();
    std::string out = word + s + uniq;
    if (std::strcmp(s, " (") == 0) out += ")";
    return out;
  };

  std::string name;
  for (int attempt = 0; attempt < 4; ++attempt) {
    uint64_t v = r.below(10000);
    if (v < 9300) {
      name = stem(r.pick(kStemWords)) + "." + pick_extension(r);
    } else if (v < 9450) {
      static const char* const multi[] = {".tar.gz",     ".min.js", ".tar.xz", ".d.ts",
                                          ".backup.old", ".TAR.GZ", ".en.srt"};
      name = stem(r.pick(kStemWords)) + r.pick(multi);
    } else if (v < 9530) {
      name = r.pick(kNoDotNames);  // may collide: retried below
    } else if (v < 9600) {
      name = stem(r.pick(kStemWords));  // no dot at all
    } else if (v < 9660) {
      name = stem(r.pick(kStemWords)) + ".";  // trailing dot
    } else if (v < 9760) {
      name = r.pick(kDotfiles);  // may collide: retried below
    } else if (v < 9910) {
      name = stem(r.pick(kStemUtf8)) + "." + pick_extension(r);
    } else if (v < 9950) {
      name = stem(r.pick(kStemInvalid)) + "." + pick_extension(r);
    } else if (v < 9970) {
      name = stem(r.pick(kStemWords)) + "." + r.pick(kExtInvalid);
    } else if (v < 9980) {
      name = stem(r.pick(kStemControl)) + "." + pick_extension(r);
    } else {
      name = stem(r.pick(kStemWords)) + "." + r.pick(kExtUnusual);
    }
    if (used.insert(name).second) return name;
  }
  // Fixed names (Makefile, .profile) taken in this folder: a hidden file with a
  // counter is always new.
  name = ".hidden_" + uniq + "." + pick_extension(r);
  used.insert(name);
  return name;
}

}  // namespace gen_tree
