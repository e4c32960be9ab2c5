// gen_tree: builds a synthetic folder tree for scanner benchmarks and correctness runs.
//
//   gen_tree [--files N] [--seed S] [--threads T] [--shape SHAPE] [--force] DIR
//
// The tree is a pure function of (N, S): folder structure, names, sizes and symlink
// targets come from a splitmix64 generator, never from std:: distributions (their output
// differs between standard library versions). The thread count only changes how fast the
// tree is written, not what is written.
//
// Shape, for N files (regular files plus symlinks, i.e. everything a scan files):
//   * about one folder per 20 files, nested up to 8 levels below DIR, file counts per
//     folder skewed (empty folders, folders of a few hundred files) plus one folder
//     "many_files" holding min(50000, N/10) entries;
//   * a few hundred extensions, drawn with a heavy bias towards the common ones, in
//     lower case mostly but also .TXT / .Txt / .tXt variants;
//   * names without a dot, names ending in a dot, dotfiles (.profile, .bashrc ...),
//     names with several dots, hidden folders;
//   * UTF-8 names (Korean, accented Latin, Greek, Cyrillic, CJK, emoji), names and
//     extensions holding bytes that are not valid UTF-8 (0xff, a lone 0xc3, an encoded
//     surrogate, an overlong form ...), a few names with a tab, newline, CR or backslash,
//     extensions that differ only in non-ASCII case (.äsc / .ÄSC, full-width .ＴＸＴ);
//   * symlinks to files, to folders (including ".." loops) and dangling ones;
//   * sizes from 0 bytes to several GB, set with ftruncate so no data is written and the
//     files stay sparse.
//
// Two other shapes measure the cost of extensions rather than of the walk: N empty files
// in folders of 1,000 (one level below DIR), either all with one extension
// ("--shape one-ext": f0000000.txt ...) or each with an extension of its own
// ("--shape distinct-ext": f.e0000000 ...), as folders of rotated logs and cache files have.
//
// Only POSIX calls are used so the tool builds without the rest of the project.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxDepth = 8;
constexpr uint64_t kBigFolderFiles = 50000;

struct SplitMix64 {
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform enough for a test-data generator; the small modulo bias does not matter,
    // what matters is that the result is the same everywhere.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
    // Inclusive range.
    uint64_t between(uint64_t lo, uint64_t hi) { return lo + below(hi - lo + 1); }
    bool chance(uint64_t per_10000) { return below(10000) < per_10000; }
    template <class T, size_t K>
    const T &pick(const T (&items)[K]) { return items[below(K)]; }
};

uint64_t derive_seed(uint64_t seed, uint64_t stream, uint64_t index)
{
    SplitMix64 r{seed ^ (stream * 0xd1b54a32d192ed03ULL)};
    r.next();
    r.state ^= index * 0x9e3779b97f4a7c15ULL;
    return r.next();
}

// ---------------------------------------------------------------------------------------
// Name material

const char *const kExtCommon[] = {
    "txt", "jpg", "png", "pdf", "docx", "xlsx", "h", "cpp", "c", "py", "js", "html", "css",
    "json", "xml", "md", "log", "zip", "gz", "tar", "mp3", "mp4", "mkv", "avi", "mov", "wav",
    "flac", "ogg", "gif", "bmp", "tif", "tiff", "svg", "webp", "heic", "raw", "cr2", "nef",
    "doc", "xls", "ppt", "pptx", "odt", "ods", "odp", "rtf", "csv", "tsv", "ini", "cfg",
    "conf", "yaml", "yml", "toml", "sh", "bash", "zsh", "bat", "cmd", "ps1", "exe", "dll",
    "so", "a", "o", "obj", "lib", "pdb", "class", "jar", "war", "java", "kt", "go", "rs",
    "rb", "pl", "php", "lua", "swift", "m", "mm", "hpp", "hh", "cc", "cxx", "inl", "ipp",
    "ts", "tsx", "jsx", "vue", "scss", "less", "map", "lock", "sum", "mod", "bak", "tmp",
    "old", "orig", "swp", "db", "sqlite", "sql", "mdb", "iso", "img", "dmg", "vmdk", "qcow2",
    "7z", "rar", "xz", "bz2", "zst", "lz4", "deb", "rpm", "apk", "ttf", "otf", "woff",
    "woff2", "eot", "ico", "psd", "ai", "eps", "indd", "blend", "fbx", "stl", "dwg", "dxf",
    "hwp", "hwpx", "srt", "smi", "ass", "vtt", "epub", "mobi", "azw3", "djvu", "chm", "eml",
    "msg", "pst", "ics", "vcf", "key", "pem", "crt", "cer", "p12", "asc", "sig", "gpg",
    "torrent", "part", "crdownload", "url", "lnk", "desktop", "plist", "reg", "inf", "sys",
    "cab", "msi", "pyc", "pyo", "whl", "egg", "ipynb", "r", "rds", "mat", "npy", "npz",
    "h5", "hdf5", "parquet", "avro", "orc", "pb", "onnx", "pt", "ckpt", "bin", "dat",
};
constexpr size_t kExtCommonCount = sizeof(kExtCommon) / sizeof(kExtCommon[0]);
constexpr size_t kExtSynthetic = 140; // ".qa", ".qb" ... made up, rarely used
constexpr size_t kExtTotal = kExtCommonCount + kExtSynthetic;

// Extensions whose case variants differ outside ASCII, or that stress the grouping in
// other ways (several code points that collate alike, an ignorable control character).
const char *const kExtUnusual[] = {
    "äsc", "ÄSC", "Äsc", "café", "CAFÉ", "한글", "ＴＸＴ", "txt ", "straße", "STRASSE",
    "ñ", "Ñ", "ελ", "ΕΛ", "мой", "МОЙ", "日本", "😀", "t\tx", "tx", "TX",
};

// Extensions with bytes that are not UTF-8.
const char *const kExtInvalid[] = {
    "\xff", "\xc3", "t\xc3xt", "\xed\xa0\x80", "\xc0\xaf", "TXT\xfe", "txt\xfe", "\xe2\x82",
};

const char *const kStemWords[] = {
    "report", "IMG", "DSC", "notes", "data", "backup", "Screenshot 2024-05-1", "main",
    "index", "untitled", "track", "invoice", "scan", "photo", "My Document", "test", "lib",
    "module", "chapter", "draft", "readme", "config", "build", "output", "video", "song",
    "archive", "Copy of budget", "final (2)", "v1.2-release", "thumb", "part", "frame",
};

const char *const kStemUtf8[] = {
    "보고서", "사진", "문서", "회의록", "확장자", "résumé", "café", "Überblick", "naïve",
    "Ångström", "español", "日本語", "Ελληνικά", "Привет", "emoji😀", "Crème brûlée",
    "ḱṓṍ", "e\xcc\x81t\xc3\xa9", // decomposed and precomposed é in one name
};

const char *const kStemInvalid[] = {
    "bad\xff", "caf\xc3", "lat\xe9n", "\xc3\x28", "\xed\xa0\x80sur", "\xc0\xafover",
    "\xf4\x90\x80\x80" "big", "\xe2\x82trunc", "\xfe\xfe", "ok\x80", "\xc3",
};

const char *const kStemControl[] = {
    "tab\there", "new\nline", "carriage\rreturn", "back\\slash", "both\t\n", "\\t literal",
};

const char *const kNoDotNames[] = {
    "Makefile", "README", "LICENSE", "Dockerfile", "CHANGES", "core", "a", "NOTICE", "TODO",
};

const char *const kDotfiles[] = {
    ".profile", ".bashrc", ".gitignore", ".DS_Store", ".env", ".Xresources", ".PROFILE",
    ".editorconfig", ".npmrc", ".Profile", ".htaccess", ".viminfo",
};

const char *const kFolderWords[] = {
    "src", "docs", "Photos", "Music", "projects", "build", "tmp", "Downloads", "archive",
    "2019", "backup", "node_modules", "include", "assets", "Old Stuff", "release",
    "vendor", "data", "lib", "test", "images", "cache",
};
const char *const kFolderUtf8[] = {"문서", "사진 모음", "Café", "Ünïcødé", "Données", "日本"};
const char *const kFolderInvalid[] = {"bad\xff", "lat\xe9", "\xc3", "x\xed\xa0\x80"};
const char *const kFolderDotted[] = {"v1.2", "project.git", "my.folder", "lib.d", "TXT.d"};
const char *const kFolderHidden[] = {".cache", ".config", ".git", ".local", ".Trash"};

std::string ext_common(size_t index)
{
    if (index < kExtCommonCount)
        return kExtCommon[index];
    size_t k = index - kExtCommonCount;
    std::string e = "q";
    e += char('a' + k % 26);
    if (k >= 26)
        e += char('a' + (k / 26) % 26);
    return e;
}

std::string vary_case(std::string s, SplitMix64 &r)
{
    uint64_t v = r.below(1000);
    if (v < 880)
        return s;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    if (v < 940) {
        for (char &c : s)
            c = up(c);
    } else if (v < 980) {
        if (!s.empty())
            s[0] = up(s[0]);
    } else {
        for (char &c : s)
            if (r.below(2))
                c = up(c);
    }
    return s;
}

// An extension drawn with a strong bias towards the front of the list: the first few
// dozen carry most files, the made-up tail is rare.
std::string pick_extension(SplitMix64 &r)
{
    size_t idx = r.below(1 + r.below(1 + r.below(kExtTotal)));
    return vary_case(ext_common(idx), r);
}

// ---------------------------------------------------------------------------------------
// Tree plan

struct Folder {
    int parent = -1;
    int depth = 0;
    std::string name; // last component
    std::string rel;  // path below the root, "" for the root
    uint64_t entries = 0;
    std::vector<int> children;
};

std::string folder_name(SplitMix64 &r, size_t index)
{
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

struct Plan {
    std::vector<Folder> folders; // [0] is the root; a parent always precedes its children
    int big_folder = -1;
};

Plan make_plan(uint64_t n_files, uint64_t seed)
{
    Plan plan;
    SplitMix64 r{derive_seed(seed, 1, 0)};
    const uint64_t n_folders = std::max<uint64_t>(1, n_files / 20);
    plan.folders.reserve(n_folders + 1);
    plan.folders.push_back(Folder{});

    for (uint64_t i = 1; i <= n_folders; ++i) {
        const int prev = int(i - 1);
        int parent;
        uint64_t v = r.below(100);
        const bool top_level = i < 24 || r.chance(20);
        if (top_level) {
            parent = 0; // a handful of top-level subtrees plus a few late ones
        } else if (v < 30) {
            parent = prev; // go one level deeper
        } else if (v < 70) {
            parent = plan.folders[prev].parent; // sibling of the previous folder
        } else if (v < 95) {
            // climb one to three levels from the previous folder
            parent = plan.folders[prev].parent;
            for (uint64_t up = 1 + r.below(3); up > 0 && parent > 0; --up)
                parent = plan.folders[parent].parent;
        } else {
            parent = int(r.below(i)); // anywhere in the tree built so far
        }
        if (parent <= 0 && !top_level) {
            // stay inside the current top-level subtree
            parent = prev;
            while (plan.folders[parent].depth > 1)
                parent = plan.folders[parent].parent;
        }
        while (plan.folders[parent].depth >= kMaxDepth)
            parent = plan.folders[parent].parent;

        Folder f;
        f.parent = parent;
        f.depth = plan.folders[parent].depth + 1;
        f.name = folder_name(r, i);
        plan.folders.push_back(std::move(f));
        plan.folders[parent].children.push_back(int(i));
    }

    // The big folder: the first one at depth 2 (or the deepest available), renamed so
    // it is easy to find.
    for (size_t i = 1; i < plan.folders.size(); ++i)
        if (plan.folders[i].depth == 2) {
            plan.big_folder = int(i);
            break;
        }
    if (plan.big_folder < 0)
        plan.big_folder = int(plan.folders.size() - 1);
    if (plan.big_folder > 0)
        plan.folders[plan.big_folder].name = "many_files_d" + std::to_string(plan.big_folder);

    for (size_t i = 1; i < plan.folders.size(); ++i) {
        Folder &f = plan.folders[i];
        const Folder &p = plan.folders[f.parent];
        f.rel = p.rel.empty() ? f.name : p.rel + "/" + f.name;
    }

    // Entries per folder: integer weights so the split is exact and portable.
    const uint64_t big = std::min<uint64_t>(kBigFolderFiles, n_files / 10);
    const uint64_t rest = n_files - big;
    std::vector<uint64_t> weight(plan.folders.size());
    uint64_t total_weight = 0;
    for (size_t i = 0; i < plan.folders.size(); ++i) {
        if (int(i) == plan.big_folder)
            continue;
        uint64_t w = r.chance(800) ? 0 : 1 + r.below(30);
        if (r.chance(300))
            w *= 8;
        weight[i] = w;
        total_weight += w;
    }
    if (total_weight == 0) {
        weight[0] = 1;
        total_weight = 1;
    }
    uint64_t assigned = 0;
    for (size_t i = 0; i < plan.folders.size(); ++i) {
        // rest * w fits easily: rest <= 2^40 in practice, w <= 240.
        plan.folders[i].entries = rest * weight[i] / total_weight;
        assigned += plan.folders[i].entries;
    }
    for (size_t i = 0; assigned < rest; i = (i + 1) % plan.folders.size())
        if (weight[i] > 0) {
            ++plan.folders[i].entries;
            ++assigned;
        }
    plan.folders[plan.big_folder].entries += big;
    return plan;
}

// ---------------------------------------------------------------------------------------
// Per-folder content

struct Counts {
    uint64_t regular = 0;
    uint64_t link_file = 0;
    uint64_t link_folder = 0;
    uint64_t link_dangling = 0;
    uint64_t bytes = 0; // apparent size of regular files plus link lengths
    void add(const Counts &o)
    {
        regular += o.regular;
        link_file += o.link_file;
        link_folder += o.link_folder;
        link_dangling += o.link_dangling;
        bytes += o.bytes;
    }
};

uint64_t pick_size(SplitMix64 &r)
{
    uint64_t v = r.below(100000);
    auto in_bits = [&r](unsigned lo_bits, unsigned hi_bits) {
        unsigned b = unsigned(r.between(lo_bits, hi_bits));
        uint64_t lo = uint64_t(1) << (b - 1);
        return lo + r.below(lo);
    };
    if (v < 4000)
        return 0;
    if (v < 90000)
        return in_bits(1, 20); // 1 B .. 1 MiB
    if (v < 99800)
        return in_bits(21, 28); // 1 MiB .. 256 MiB
    if (v < 99990)
        return in_bits(29, 31); // 256 MiB .. 2 GiB
    return in_bits(32, 33);     // 2 GiB .. 8 GiB
}

std::string file_name(SplitMix64 &r, uint64_t j, std::unordered_set<std::string> &used)
{
    const std::string uniq = std::to_string(j);
    auto sep = [&r]() -> const char * {
        static const char *const seps[] = {"_", "-", " ", " (", "_v"};
        return seps[r.below(5)];
    };
    auto stem = [&](const std::string &word) {
        const char *s = sep();
        std::string out = word + s + uniq;
        if (std::strcmp(s, " (") == 0)
            out += ")";
        return out;
    };

    std::string name;
    for (int attempt = 0; attempt < 4; ++attempt) {
        uint64_t v = r.below(10000);
        if (v < 9300) {
            name = stem(r.pick(kStemWords)) + "." + pick_extension(r);
        } else if (v < 9450) {
            static const char *const multi[] = {".tar.gz", ".min.js", ".tar.xz", ".d.ts",
                                                ".backup.old", ".TAR.GZ", ".en.srt"};
            name = stem(r.pick(kStemWords)) + r.pick(multi);
        } else if (v < 9530) {
            name = r.pick(kNoDotNames); // may collide: retried below
        } else if (v < 9600) {
            name = stem(r.pick(kStemWords)); // no dot at all
        } else if (v < 9660) {
            name = stem(r.pick(kStemWords)) + "."; // trailing dot
        } else if (v < 9760) {
            name = r.pick(kDotfiles); // may collide: retried below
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
        if (used.insert(name).second)
            return name;
    }
    // Fixed names (Makefile, .profile) taken in this folder: a hidden file with a
    // counter is always new.
    name = ".hidden_" + uniq + "." + pick_extension(r);
    used.insert(name);
    return name;
}

struct Failure {
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::string message;
    void set(const std::string &what, const std::string &path, int err)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failed.exchange(true))
            message = what + " " + path + ": " + std::strerror(err);
    }
};

// Readable path for messages: control characters and non-ASCII bytes shown as \xHH.
std::string printable(std::string_view s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool make_folder(int rootfd, const Folder &f, bool force, Failure &failure)
{
    if (mkdirat(rootfd, f.rel.c_str(), 0755) == 0)
        return true;
    int err = errno;
    struct stat st;
    if (err == EEXIST && force && fstatat(rootfd, f.rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode))
        return true;
    failure.set("mkdir", printable(f.rel), err);
    return false;
}

// Creates every entry of one folder. Regular files come first in generation order, so a
// symlink can point at a file made earlier in the same folder.
Counts fill_folder(int rootfd, const Plan &plan, size_t index, uint64_t seed, bool force,
                   Failure &failure)
{
    Counts c;
    const Folder &f = plan.folders[index];
    if (f.entries == 0)
        return c;
    const std::string where = f.rel.empty() ? std::string(".") : f.rel;
    int dfd = openat(rootfd, where.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) {
        failure.set("open", printable(where), errno);
        return c;
    }

    SplitMix64 r{derive_seed(seed, 2, index)};
    std::unordered_set<std::string> used;
    used.reserve(size_t(f.entries) + f.children.size());
    for (int child : f.children)
        used.insert(plan.folders[child].name);
    std::vector<std::string> regular_names;

    std::string up_to_root;
    for (int d = 0; d < f.depth; ++d)
        up_to_root += "../";

    for (uint64_t j = 0; j < f.entries && !failure.failed.load(std::memory_order_relaxed); ++j) {
        std::string name = file_name(r, j, used);
        if (r.chance(150)) {
            // symlink
            std::string target;
            uint64_t kind = r.below(3);
            if (kind == 0 && !regular_names.empty()) {
                target = regular_names[r.below(regular_names.size())];
                ++c.link_file;
            } else if (kind <= 1) {
                uint64_t v = r.below(4);
                if (v == 0 && f.depth > 0)
                    target = ".."; // a loop for anyone who follows links
                else if (v == 1 && !f.children.empty())
                    target = plan.folders[f.children[r.below(f.children.size())]].name;
                else if (v == 2)
                    target = ".";
                else {
                    const Folder &other = plan.folders[r.below(plan.folders.size())];
                    target = other.rel.empty() ? (f.depth > 0 ? up_to_root : std::string("."))
                                               : up_to_root + other.rel;
                }
                ++c.link_folder;
            } else {
                static const char *const missing[] = {"missing_target", "../no/such/folder",
                                                      "gone.txt", "/nonexistent/extscan/x"};
                target = std::string(r.pick(missing)) + "_" + std::to_string(j);
                ++c.link_dangling;
            }
            if (symlinkat(target.c_str(), dfd, name.c_str()) != 0) {
                int err = errno;
                if (!(err == EEXIST && force && unlinkat(dfd, name.c_str(), 0) == 0 &&
                      symlinkat(target.c_str(), dfd, name.c_str()) == 0)) {
                    failure.set("symlink", printable(where + "/" + name), err);
                    break;
                }
            }
            c.bytes += target.size();
        } else {
            uint64_t size = pick_size(r);
            int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (force ? O_TRUNC : O_EXCL);
            int fd = openat(dfd, name.c_str(), flags, 0644);
            if (fd < 0) {
                failure.set("create", printable(where + "/" + name), errno);
                break;
            }
            if (size > 0 && ftruncate(fd, off_t(size)) != 0) {
                failure.set("ftruncate", printable(where + "/" + name), errno);
                close(fd);
                break;
            }
            close(fd);
            ++c.regular;
            c.bytes += size;
            regular_names.push_back(std::move(name));
        }
    }
    close(dfd);
    return c;
}

// ---------------------------------------------------------------------------------------

bool is_empty_dir(const std::string &path, bool &exists)
{
    DIR *d = opendir(path.c_str());
    if (!d) {
        exists = false;
        return true;
    }
    exists = true;
    bool empty = true;
    while (dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(d);
    return empty;
}

bool mkdir_p(const std::string &path)
{
    std::string cur;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        cur = path.substr(0, slash);
        if (!cur.empty() && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        pos = slash + 1;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool parse_u64(const char *s, uint64_t &out)
{
    if (!s || !*s)
        return false;
    char *end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s, &end, 0);
    if (errno != 0 || *end != '\0' || *s == '-')
        return false;
    out = v;
    return true;
}

// The flat shapes: N empty files, kFlatFolderFiles per folder d0000 ... below DIR.
constexpr uint64_t kFlatFolderFiles = 1000;

bool write_flat(int rootfd, uint64_t n_files, bool distinct, uint64_t threads, std::string &error)
{
    const uint64_t folders = (n_files + kFlatFolderFiles - 1) / kFlatFolderFiles;
    std::atomic<uint64_t> next{0};
    std::mutex error_mutex;
    auto work = [&] {
        char name[64];
        for (uint64_t f; (f = next.fetch_add(1)) < folders;) {
            std::snprintf(name, sizeof name, "d%04llu", (unsigned long long)f);
            if (mkdirat(rootfd, name, 0755) != 0 && errno != EEXIST) {
                std::lock_guard<std::mutex> lock(error_mutex);
                error = std::string("mkdir ") + name + ": " + std::strerror(errno);
                return;
            }
            const int dfd = openat(rootfd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd < 0)
                return;
            const uint64_t end = std::min(n_files, (f + 1) * kFlatFolderFiles);
            for (uint64_t i = f * kFlatFolderFiles; i < end; ++i) {
                if (distinct)
                    std::snprintf(name, sizeof name, "f.e%07llu", (unsigned long long)i);
                else
                    std::snprintf(name, sizeof name, "f%07llu.txt", (unsigned long long)i);
                const int fd = openat(dfd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0) {
                    std::lock_guard<std::mutex> lock(error_mutex);
                    error = std::string("create ") + name + ": " + std::strerror(errno);
                    break;
                }
                close(fd);
            }
            close(dfd);
        }
    };
    std::vector<std::thread> pool;
    for (uint64_t t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (auto &t : pool)
        t.join();
    return error.empty();
}

void usage(FILE *to)
{
    std::fprintf(to,
                 "usage: gen_tree [--files N] [--seed S] [--threads T] [--shape SHAPE] [--force] DIR\n"
                 "  --files N    entries to create (regular files + symlinks), default 1000000\n"
                 "  --seed S     generator seed, default 1; same N and S give the same tree\n"
                 "  --threads T  writer threads, default: number of CPUs\n"
                 "  --shape S    mixed (default), one-ext (N empty files f0000000.txt ...) or\n"
                 "               distinct-ext (N empty files f.e0000000 ...), 1000 per folder\n"
                 "  --force      write into DIR even when it is not empty\n");
}

} // namespace

int main(int argc, char **argv)
{
    uint64_t n_files = 1000000;
    uint64_t seed = 1;
    uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
    bool force = false;
    std::string dir;
    std::string shape = "mixed";

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char *opt, uint64_t &out) {
            std::string o = opt;
            const char *v = nullptr;
            if (a == o) {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "gen_tree: %s needs a value\n", opt);
                    std::exit(2);
                }
                v = argv[++i];
            } else if (a.rfind(o + "=", 0) == 0) {
                v = argv[i] + o.size() + 1;
            } else {
                return false;
            }
            if (!parse_u64(v, out)) {
                std::fprintf(stderr, "gen_tree: bad value for %s: %s\n", opt, v);
                std::exit(2);
            }
            return true;
        };
        if (value("--files", n_files) || value("--seed", seed) || value("--threads", threads))
            continue;
        if (a == "--shape" || a.rfind("--shape=", 0) == 0) {
            if (a == "--shape") {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "gen_tree: --shape needs a value\n");
                    return 2;
                }
                shape = argv[++i];
            } else {
                shape = a.substr(8);
            }
            if (shape != "mixed" && shape != "one-ext" && shape != "distinct-ext") {
                std::fprintf(stderr, "gen_tree: unknown shape %s\n", shape.c_str());
                return 2;
            }
        } else if (a == "--force") {
            force = true;
        } else if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "gen_tree: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        } else if (dir.empty()) {
            dir = a;
        } else {
            std::fprintf(stderr, "gen_tree: only one DIR allowed\n");
            return 2;
        }
    }
    if (dir.empty()) {
        usage(stderr);
        return 2;
    }
    threads = std::clamp<uint64_t>(threads, 1, 1024);

    bool exists = false;
    if (!is_empty_dir(dir, exists) && !force) {
        std::fprintf(stderr, "gen_tree: %s is not empty (use --force to write into it anyway)\n",
                     dir.c_str());
        return 1;
    }
    if (!exists && !mkdir_p(dir)) {
        std::fprintf(stderr, "gen_tree: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }
    int rootfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootfd < 0) {
        std::fprintf(stderr, "gen_tree: cannot open %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }

    const auto t0 = std::chrono::steady_clock::now();
    if (shape != "mixed") {
        std::string error;
        const bool ok = write_flat(rootfd, n_files, shape == "distinct-ext", threads, error);
        close(rootfd);
        if (!ok) {
            std::fprintf(stderr, "gen_tree: %s\n", error.c_str());
            return 1;
        }
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("gen_tree: %s (shape %s, %llu threads, %.1f s)\n", dir.c_str(), shape.c_str(),
                    (unsigned long long)threads, secs);
        std::printf("files:    %llu (regular %llu, symlinks 0), empty\n", (unsigned long long)n_files,
                    (unsigned long long)n_files);
        std::printf("folders:  %llu below DIR, %llu files each\n",
                    (unsigned long long)((n_files + kFlatFolderFiles - 1) / kFlatFolderFiles),
                    (unsigned long long)kFlatFolderFiles);
        std::printf("extensions: %s\n", shape == "one-ext" ? "1 (.txt)" : "one per file (.e0000000 ...)");
        return 0;
    }
    const Plan plan = make_plan(n_files, seed);

    // Folders: each top-level subtree is made by one thread, parents before children
    // (the plan lists a parent before any of its children).
    std::vector<int> top_of(plan.folders.size(), 0);
    std::vector<std::vector<int>> subtrees;
    std::vector<int> subtree_of_top(plan.folders.size(), -1);
    for (size_t i = 1; i < plan.folders.size(); ++i) {
        int p = plan.folders[i].parent;
        top_of[i] = p == 0 ? int(i) : top_of[p];
        int &s = subtree_of_top[top_of[i]];
        if (s < 0) {
            s = int(subtrees.size());
            subtrees.emplace_back();
        }
        subtrees[s].push_back(int(i));
    }
    std::sort(subtrees.begin(), subtrees.end(),
              [](const auto &a, const auto &b) { return a.size() > b.size(); });

    Failure failure;
    auto run_parallel = [&](auto &&work) {
        std::vector<std::thread> pool;
        for (uint64_t t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (auto &t : pool)
            t.join();
    };

    {
        std::atomic<size_t> next{0};
        run_parallel([&] {
            for (size_t s; (s = next.fetch_add(1)) < subtrees.size() && !failure.failed;)
                for (int idx : subtrees[s])
                    if (!make_folder(rootfd, plan.folders[idx], force, failure))
                        return;
        });
    }

    // Files: folders handed out largest first; every folder is written by exactly one
    // thread, which keeps threads off each other's directory locks. Handing out single
    // folders rather than whole subtrees keeps the threads busy when one subtree is much
    // bigger than the others.
    Counts total;
    if (!failure.failed) {
        std::vector<int> order(plan.folders.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return plan.folders[a].entries > plan.folders[b].entries;
        });
        std::atomic<size_t> next{0};
        std::mutex total_mutex;
        run_parallel([&] {
            Counts mine;
            for (size_t k; (k = next.fetch_add(1)) < order.size() && !failure.failed;)
                mine.add(fill_folder(rootfd, plan, size_t(order[k]), seed, force, failure));
            std::lock_guard<std::mutex> lock(total_mutex);
            total.add(mine);
        });
    }
    close(rootfd);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    if (failure.failed) {
        std::fprintf(stderr, "gen_tree: %s\n", failure.message.c_str());
        return 1;
    }

    int max_depth = 0;
    for (const Folder &f : plan.folders)
        max_depth = std::max(max_depth, f.depth);
    const uint64_t links = total.link_file + total.link_folder + total.link_dangling;
    std::printf("gen_tree: %s (seed %llu, %llu threads, %.1f s)\n", dir.c_str(),
                (unsigned long long)seed, (unsigned long long)threads, secs);
    std::printf("files:    %llu (regular %llu, symlinks %llu)\n",
                (unsigned long long)(total.regular + links), (unsigned long long)total.regular,
                (unsigned long long)links);
    std::printf("symlinks: %llu (to files %llu, to folders %llu, dangling %llu)\n",
                (unsigned long long)links, (unsigned long long)total.link_file,
                (unsigned long long)total.link_folder, (unsigned long long)total.link_dangling);
    std::printf("folders:  %llu below DIR (max depth %d, %llu entries in %s)\n",
                (unsigned long long)(plan.folders.size() - 1), max_depth,
                (unsigned long long)plan.folders[plan.big_folder].entries,
                printable(plan.folders[plan.big_folder].rel.empty()
                              ? std::string(".")
                              : plan.folders[plan.big_folder].rel)
                    .c_str());
    std::printf("bytes:    %llu (apparent size of files and link targets)\n",
                (unsigned long long)total.bytes);
    return 0;
}
