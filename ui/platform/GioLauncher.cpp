// GIO is included before any Qt header: its structures have members named
// like Qt's keyword macros.
#include <gio/gio.h>

#include "platform/GioLauncher.h"

#include <cstring>
#include <memory>
#include <vector>

namespace extscan {

namespace {

template <typename T>
struct TGUnref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using TGPtr = std::unique_ptr<T, TGUnref<T>>;

struct TGFree {
  void operator()(void* p) const { g_free(p); }
};
using TGString = std::unique_ptr<char, TGFree>;

struct TGErrorHolder {
  GError* Error = nullptr;
  ~TGErrorHolder() {
    if (Error) g_error_free(Error);
  }
  QString Message() const { return Error ? QString::fromUtf8(Error->message) : QString(); }
};

constexpr char kSpreadsheetType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The file's content type, from its name and, where that leaves doubt, its
// first bytes; "application/octet-stream" when nothing is known.
std::string ContentTypeOf(const std::string& path) {
  TGPtr<GFile> file(g_file_new_for_path(path.c_str()));
  TGPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                          G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (info) {
    if (const char* type = g_file_info_get_content_type(info.get())) return type;
  }
  return "application/octet-stream";
}

// A program that serves the role: the default application of its content
// type, else the first fallback program found on PATH.
struct TProgram {
  TGPtr<GAppInfo> App;  // a desktop application, or
  TGString Executable;  // a program found on PATH
  QString Name;
  bool Found() const { return App || Executable; }
};

// extscan's own desktop entry takes folders, so that a file manager's "Open
// With" offers it; a hand-off must never come back to extscan itself.
constexpr char kOwnDesktopId[] = "extscan.desktop";

bool IsOwnEntry(GAppInfo* app) {
  const char* id = g_app_info_get_id(app);
  return id && std::strcmp(id, kOwnDesktopId) == 0;
}

// The first application for the type other than extscan: the recommended
// ones first, then any that takes the type; null when there is none.
GAppInfo* OtherThanOwn(const std::string& type) {
  for (GList* (*list)(const char*) :
       {g_app_info_get_recommended_for_type, g_app_info_get_all_for_type}) {
    GList* apps = list(type.c_str());
    GAppInfo* found = nullptr;
    for (GList* it = apps; it && !found; it = it->next) {
      auto* app = static_cast<GAppInfo*>(it->data);
      if (!IsOwnEntry(app)) found = G_APP_INFO(g_object_ref(app));
    }
    g_list_free_full(apps, g_object_unref);
    if (found) return found;
  }
  return nullptr;
}

TProgram FindFor(TProgramRole role, const std::string& target) {
  TProgram program;
  if (role == TProgramRole::WebBrowser) {
    const std::string uri = target;
    const std::string scheme = uri.substr(0, uri.find(':'));
    program.App.reset(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
  } else {
    const std::string type =
        role == TProgramRole::FileDefault ? ContentTypeOf(target) : RoleContentType(role);
    program.App.reset(g_app_info_get_default_for_type(type.c_str(), FALSE));
    if (program.App && IsOwnEntry(program.App.get())) program.App.reset(OtherThanOwn(type));
  }
  if (program.App) {
    program.Name = QString::fromUtf8(g_app_info_get_name(program.App.get()));
    return program;
  }
  for (const char* name : RoleFallbackPrograms(role)) {
    program.Executable.reset(g_find_program_in_path(name));
    if (program.Executable) {
      program.Name = QString::fromUtf8(name);
      break;
    }
  }
  return program;
}

}  // namespace

const char* RoleContentType(TProgramRole role) {
  switch (role) {
    case TProgramRole::TextEditor:
      return "text/plain";
    case TProgramRole::FileManager:
      return "inode/directory";
    case TProgramRole::Spreadsheet:
      return kSpreadsheetType;
    case TProgramRole::FileDefault:
    case TProgramRole::WebBrowser:
      break;
  }
  return "";
}

const std::vector<const char*>& RoleFallbackPrograms(TProgramRole role) {
  static const std::vector<const char*> editors = {
      "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad"};
  static const std::vector<const char*> spreadsheets = {"libreoffice", "localc", "soffice",
                                                        "gnumeric", "onlyoffice-desktopeditors"};
  static const std::vector<const char*> none;
  switch (role) {
    case TProgramRole::TextEditor:
      return editors;
    case TProgramRole::Spreadsheet:
      return spreadsheets;
    default:
      return none;
  }
}

QString TGioProgramLauncher::FindProgram(TProgramRole role, const std::string& target) {
  return FindFor(role, target).Name;
}

TLaunchResult TGioProgramLauncher::Open(TProgramRole role, const std::string& target) {
  TProgram program = FindFor(role, target);
  TLaunchResult result;
  result.Program = program.Name;
  if (!program.Found()) {
    result.Status = TLaunchResult::TStatus::NoProgram;
    return result;
  }
  TGErrorHolder error;
  bool started = false;
  if (program.App) {
    TGPtr<GAppLaunchContext> context(g_app_launch_context_new());
    if (role == TProgramRole::WebBrowser) {
      GList uris{const_cast<char*>(target.c_str()), nullptr, nullptr};
      started = g_app_info_launch_uris(program.App.get(), &uris, context.get(), &error.Error);
    } else {
      // A GFile carries the path's bytes as they are; the application gets
      // it as one argument (or as a file:// address when it asks for those).
      TGPtr<GFile> file(g_file_new_for_path(target.c_str()));
      GList files{file.get(), nullptr, nullptr};
      started = g_app_info_launch(program.App.get(), &files, context.get(), &error.Error);
    }
  } else {
    // Without a desktop entry: the program and the path as its one argument,
    // no shell. The intermediate child GLib uses detaches it, so nothing is
    // left to reap.
    // A relative path that starts with "-" would read as an option.
    std::string argument = target;
    if (!argument.empty() && argument.front() == '-') argument.insert(0, "./");
    char* argv[] = {program.Executable.get(), argument.data(), nullptr};
    started = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                            &error.Error);
  }
  if (!started) {
    result.Status = TLaunchResult::TStatus::StartFailed;
    result.Error = error.Message();
  }
  return result;
}

}  // namespace extscan
