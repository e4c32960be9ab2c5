// The main window: folder field, summary text, extension list with its
// classification buttons, file list with its file buttons, and the action
// table behind every command.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlatformServices.h"
// Included rather than declared: lupdate reads an opaque enum declaration
// wrongly and then misses the namespace of the window's translated texts.
#include "report/Reports.h"
#include "rules/FileTypes.h"
#include "rules/TypeSuggestion.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QShowEvent;
class QItemSelection;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class IWorkbookWriter;
class THDsInfo;
struct TListSort;
struct TScanOptions;

namespace extscan {

class TExtListModel;
class TFileListModel;
class TPanel;
class TChartWindow;
class TCompareWindow;
struct TScanFileInfo;
class TScanProgressDialog;
class TSuggestDialog;
class TExcludeRules;

// A saved scan as the window names it: the file, and in brackets the
// program and the time that made it ("ncdu 1.18, 2026-12-31 10:00").
QString SavedScanLabel(const std::string& path, const TScanFileInfo& info);

// Fills the catalogue from a folder; THDsInfo::Scan unless a test puts
// another in. Runs on a worker thread.
using TScanFunction = std::function<void(THDsInfo& catalogue, const std::string& folder,
                                         const TScanOptions& options)>;

// Reads samples of the groups and suggests a word for each; SuggestTypes
// unless a test puts another in. Runs on a worker thread.
using TSuggestFunction = std::function<std::vector<TGroupSuggestion>(
    const std::vector<const THExtInfo*>& groups, const TSuggestOptions& options)>;

// Shows the preview of the suggestions; true when the user applies the
// ticked rows. A modal run of the dialog unless a test puts another in.
using TSuggestPreviewFunction = std::function<bool(TSuggestDialog& dialog)>;

// Makes the writer of one report's workbook.
using TWorkbookWriterFactory = std::function<std::unique_ptr<IWorkbookWriter>()>;

// Everything the window needs from outside, handed over at construction. The
// services must outlive the window.
struct TFormEnvironment {
  IMessageBoxes* Messages = nullptr;
  IFolderPicker* FolderPicker = nullptr;
  ISaveDialog* SaveDialog = nullptr;
  // Asks for a file to read (a saved scan); null: Qt's file dialog.
  IOpenDialog* OpenDialog = nullptr;
  IProgramLauncher* Launcher = nullptr;
  IClock* Clock = nullptr;
  // Where the copy commands put their text; the application's clipboard
  // when not set.
  IClipboard* Clipboard = nullptr;
  // Shows lists such as the unreadable folders; null: the Qt dialog.
  IListDialog* ListDialog = nullptr;
  // The Exclusions dialog; null: the Qt dialog.
  IExclusionsEditor* ExclusionsEditor = nullptr;
  // The settings file's path, asked for afresh at every access.
  std::function<QString()> SettingsPath;
  // Titles the standard error boxes.
  QString ApplicationTitle;
  // The program whose version and picture the About box shows; empty: the
  // running one.
  QString ExecutablePath;
  // How long a scan runs before its progress dialog appears.
  int ProgressDelayMs = 500;
  TScanFunction Scan;
  // The reports' workbook writer; the .xlsx writer when not set.
  TWorkbookWriterFactory WorkbookWriter;
  TSuggestFunction Suggest;
  TSuggestPreviewFunction SuggestPreview;
};

class TExtViewForm : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls, then runs FormCreate (title, settings). Errors of
  // FormCreate are shown in an error box; the window is usable all the same.
  explicit TExtViewForm(TFormEnvironment environment, QWidget* parent = nullptr);
  ~TExtViewForm() override;

  // The catalogue of the current analysis: null until the first run; every
  // later run empties and refills it; FormClose frees it.
  std::unique_ptr<THDsInfo> DsInfo;

  // The settings file's path as it is now.
  QString SettingsFileName() const;
  // True while an analysis run's scan is in progress.
  bool IsScanning() const { return scanning_; }
  // The window's one busy state: true while long work (a scan, a report)
  // uses the catalogue. The commands that change the catalogue or read it
  // then do nothing, whatever way they are reached.
  bool IsBusy() const;
  // Puts the folder (bytes, as given on the command line) into txtFolder
  // and runs the analysis on it.
  void StartWithFolder(const std::string& folderBytes);
  // Opens the saved scan (bytes, as given on the command line) as "Open
  // Scan…" does.
  void StartWithFile(const std::string& pathBytes);
  // The models behind lstExt and lstSub.
  TExtListModel* ExtModel() const { return extModel_; }
  TFileListModel* SubModel() const { return subModel_; }
  // The chart window; null until "Chart" first opens it.
  TChartWindow* ChartWindow() const { return chartWindow_; }
  // The window "Extension Changes"; null until "Compare with Scan…" opens
  // it, and again once it is closed.
  TCompareWindow* CompareWindow() const;

  // Controls, named as the window's layout names them.
  TPanel* Panel1 = nullptr;
  QLineEdit* txtFolder = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* btnFindExt = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnExcelAll = nullptr;
  QPushButton* btnExcelExt = nullptr;
  QPushButton* btnExportINI = nullptr;
  QCheckBox* cbxlibAutoLoad = nullptr;
  QCheckBox* cbxLibAutoSave = nullptr;
  QPushButton* btnAbout = nullptr;
  TPanel* Panel8 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TPanel* Panel2 = nullptr;
  TPanel* Panel6 = nullptr;
  QTableView* lstExt = nullptr;
  TPanel* Panel7 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* btnExclustion = nullptr;
  QPushButton* btnLoadLib = nullptr;
  QPushButton* btnSaveLib = nullptr;
  QSplitter* Splitter2 = nullptr;
  TPanel* Panel3 = nullptr;
  TPanel* Panel4 = nullptr;
  QTableView* lstSub = nullptr;
  TPanel* Panel5 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* btnLinkOpen = nullptr;
  QPushButton* btnShowFolder = nullptr;

  // The action table.
  QAction* aSelectFolder = nullptr;
  QAction* aFindExt = nullptr;
  QAction* aShowNotepad = nullptr;
  QAction* aSetASCII = nullptr;
  QAction* aSetBinary = nullptr;
  QAction* aSetIGNORE = nullptr;
  QAction* aExtLibLoad = nullptr;
  QAction* aExtLibSave = nullptr;
  QAction* aAbout = nullptr;
  QAction* aShowLink = nullptr;
  QAction* aExcelAll = nullptr;
  QAction* aExcelExt = nullptr;
  QAction* aShowFolder = nullptr;
  QAction* aSetExclusion = nullptr;
  QAction* aExportINI = nullptr;
  QAction* aToggleFileExt = nullptr;
  // Lists the folders the last scan could not read; enabled only when there
  // were any. Also in Memo1's context menu and on a double click on the
  // summary line that counts them.
  QAction* aShowUnreadableFolders = nullptr;

  // The context menus of the two lists (right click, the Menu key,
  // Shift+F10) and the commands only they offer.
  QMenu* mnuExt = nullptr;
  QMenu* mnuSub = nullptr;
  QAction* aSuggestTypes = nullptr;  // "Suggest Types"
  QAction* aCopyExt = nullptr;       // "Copy": the selected rows of lstExt, also Ctrl+C
  QAction* aShowChart = nullptr;     // "Chart": opens the window "Extension Chart"
  QAction* aCopyPath = nullptr;      // "Copy Path": the selected file's path, also Ctrl+C
  // "Sort by" in each list's context menu: a command per column (the
  // sorted one checked) and "Reverse order", as a header click sorts.
  QAction* aSortExt = nullptr;
  QAction* aSortSub = nullptr;
  // Saved scans (ncdu's JSON export): "Save Scan…" (Ctrl+S) writes the
  // current result, "Open Scan…" (Ctrl+O) shows a saved one as after an
  // analysis. In the extension list's and the summary's context menus.
  QAction* aSaveScan = nullptr;
  QAction* aOpenScan = nullptr;
  // "Compare with Scan…" (Ctrl+D): the current result against a saved scan
  // in the window "Extension Changes"; in the same two menus.
  QAction* aCompareScan = nullptr;
  // "Exclusions…" (Memo1's menu): the patterns and the cache option in the
  // settings file; "Exclude This Folder" (the file list's menu): the
  // selected file's folder as an anchored pattern; "Excluded Items"
  // (Memo1's menu, a double click on its summary line): the patterns that
  // left something out, with their counts, enabled only after such a scan.
  QAction* aExclusions = nullptr;
  QAction* aExcludeFolder = nullptr;
  QAction* aShowExclusions = nullptr;

  // Reads the last folder and the two library options; setting a box runs
  // its click handler, which writes the option back. Throws on a failed write.
  void LoadSettings();
  // Stores the folder as GENERAL/LASTFIND. Throws on a failed write.
  void SaveLastFolder(const QString& folder);

  // Gives every selected row of lstExt the word, in row order; with
  // UpdateCatalogue the row's catalogue entry takes it too (the list shows
  // the entry's word, so the two always agree here). With "AutoSave Lib"
  // ticked each row's word is written to the library before the next row.
  void SetSelectedFileType(const std::string& FileType, bool UpdateCatalogue);
  // Gives each group its word, in the order given, through the same steps
  // as SetSelectedFileType: the row repainted, and with "AutoSave Lib"
  // ticked the key written before the next group, one flush at the end.
  void SetGroupFileTypes(const std::vector<TGroupWord>& words, bool UpdateCatalogue);
  // Shows the word in the row whose extension is exactly Ext.
  void ShowFileType(std::string_view Ext, std::string_view FileType);

 public slots:
  void FormCreate();
  void btnExitClick();
  void aSelectFolderExecute();
  void aFindExtExecute();
  void cbxlibAutoLoadClick();
  void cbxLibAutoSaveClick();
  void lstExtSelectItem(const QItemSelection& selected, const QItemSelection& deselected);
  // A click on a column header of a list sorts it by that column (the
  // header's indicator gives the direction); lstExt's order goes to the
  // settings file as GENERAL/LISTSORT.
  void lstExtColumnClick(int column, Qt::SortOrder order);
  void lstSubColumnClick(int column, Qt::SortOrder order);

  // The file actions, the classification and the extension library, the
  // filter export, the reports and the About box.
  void aShowNotepadExecute();
  void aSetASCIIExecute();
  void aSetBinaryExecute();
  void aSetIGNOREExecute();
  void aExtLibLoadExecute();
  void aExtLibSaveExecute();
  void aAboutExecute();
  void aShowLinkExecute();
  void aExcelAllExecute();
  void aExcelExtExecute();
  void aShowFolderExecute();
  void aSetExclusionExecute();
  void aExportINIExecute();
  void aToggleFileExtExecute();
  void aSuggestTypesExecute();
  void aCopyExtExecute();
  // Opens the chart window beside the main window (or brings it forward).
  void aShowChartExecute();
  void aCopyPathExecute();
  void aShowUnreadableFoldersExecute();
  void aSaveScanExecute();
  void aOpenScanExecute();
  void aCompareScanExecute();
  void aExclusionsExecute();
  void aExcludeFolderExecute();
  void aShowExclusionsExecute();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildActions();
  void BuildContextMenus();
  // The "Sort by" command of a list's context menu, with its submenu.
  QAction* NewSortCommand(QTableView* list, const char* name);
  void BuildScanFileCommands();
  void BuildCompareCommands();
  // Reads a saved scan into the catalogue on a worker thread while the
  // window takes no commands, behind the progress dialog when it takes long.
  // False when the user cancelled or the file could not be read (the error
  // box shown then).
  bool ReadSavedScan(const std::string& path, THDsInfo& catalogue, TScanFileInfo& info);
  // Reads the saved scan on a worker thread while the window takes no
  // commands, behind the progress dialog when it takes long; on success it
  // takes the place of the current result, else an error box says why and
  // the result stays.
  void OpenScanFile(const std::string& path);
  void BuildChart();
  // Puts the chart window where PlaceBesideOwner says, at the size it gives.
  void PlaceChartWindow();
  // A bar of the chart was activated: its extension's row becomes the
  // selected and current row of lstExt.
  void ChartGroupActivated(int32_t group);
  void FormClose();
  void lstExtKeyDown(QKeyEvent* event);

  // Runs a handler's body; an exception that escapes it goes to the standard
  // error display (or, while LoadSettings sets a box, back to LoadSettings).
  void Guarded(const std::function<void()>& body);
  void ShowException(std::exception_ptr error);
  // The message with the failure's reason, when one is known, as its second
  // line; the two go to stderr as well, for the program's log.
  static QString WithReason(const QString& message, const QString& reason);
  void ShowMessage(TMessageKind kind, const QString& text);
  // Sets a box from LoadSettings; a failed write of its click handler is
  // thrown here so that LoadSettings stops at that point.
  void SetCheckedFromSettings(QCheckBox* box, bool checked);
  std::string SettingsPathBytes() const;
  // The folder text as bytes: the bytes read from the settings file while
  // the field still shows them, otherwise the text encoded as a file name.
  std::string FolderBytes(const QString& folder) const;
  // Shows a folder in txtFolder and keeps its bytes for FolderBytes.
  void SetFolderField(const std::string& bytes);

  // Scans DsInfo on a worker thread while the window takes no input; shows
  // the progress dialog when it takes long. Returns true when the user
  // cancelled. Rethrows an error of the scan.
  bool RunScan(const std::string& folder, const TExcludeRules& exclude, bool excludeCaches);
  // The exclusion patterns and option of the settings file, compiled; false
  // (after a message naming it) when a stored pattern is invalid.
  bool ReadExclusionRules(TExcludeRules& rules, bool& caches);
  void BuildExclusionCommands();
  // Before a scan: the earlier result's exclusions are gone. After it: the
  // summary line that counts what was left out, when anything was.
  void ForgetExclusions();
  void AppendExcludedLine();
  // Closes the window once a scan that a close request cancelled has ended.
  void CloseAfterScan();
  // Puts the window at wanted, or just as far from it as keeps its frame
  // inside the available area of the screen there.
  void PlaceOnScreen(QPoint wanted);
  void FillExtList();
  // The order of lstExt kept in the settings file (GENERAL/LISTSORT); the
  // catalogue's order when the file holds none that is known.
  TListSort ReadListSort() const;
  // Puts lstExt in the order and shows it in the header; the selection and
  // the current row stay with their groups, and the current row in sight.
  void ApplyListSort(const TListSort& sort);
  // Sorts lstExt again when it is sorted by the file type words, which the
  // command just changed for many rows at once.
  void ResortByWords();
  // Catalogue indexes of the groups behind the selected rows of lstExt, in
  // the rows' order; the first is the group of the list's item index.
  std::vector<int32_t> SelectedGroups() const;
  // The selected file row's full path as bytes; false with no selected row.
  bool SelectedFilePath(std::string& path) const;
  // Hands the path to the role's program; says so when that fails.
  void OpenWith(TProgramRole role, const std::string& path);
  // The selected file to the role's program, once it is known to exist.
  void OpenSelectedFile(TProgramRole role);
  // False, after saying so, for a path too long for another program.
  bool HandOverPath(const std::string& path);
  // The line the next AppendToMemo begins; after a result's lines are
  // appended, ShowMemoFrom(that line) scrolls the summary so that its first
  // line ("대상폴더") stays in view however many lines follow it.
  int NextMemoLine() const;
  void ShowMemoFrom(int line);
  void AppendToMemo(const QString& text);
  // Before a scan: the earlier result's unreadable folders are gone. After
  // it: the summary line that counts the new ones, when there are any.
  void ForgetUnreadableFolders();
  void AppendUnreadableLine();
  // A double click on Memo1: on the line that counts the unreadable folders
  // it lists them (true); elsewhere it does what it always does (false).
  bool Memo1DblClick(QMouseEvent* event);
  // Shift+F10 in Memo1 opens its context menu at the text cursor, as the
  // Menu key does (true); every other key goes on as usual (false).
  bool Memo1KeyDown(QKeyEvent* event);
  void Memo1ContextMenu(const QPoint& pos);

  // The frame of both reports: the checks, the wait cursor, the workbook
  // written on a worker thread behind the progress dialog, the hand-off to
  // the spreadsheet program and the one warning for every failure.
  void RunReport(TReportKind kind);
  // Reads the groups' samples on a worker thread while the window takes no
  // commands, behind the progress dialog when it takes long; false when the
  // user cancelled.
  bool ReadSuggestions(const std::vector<const THExtInfo*>& groups,
                       std::vector<TGroupSuggestion>& results);

  // Writes the workbook to the file; false when the user cancelled.
  bool WriteReportFile(TReportKind kind, const std::string& file);

  TFormEnvironment env_;
  std::unique_ptr<IClipboard> ownClipboard_;  // when the environment gives none
  TExtListModel* extModel_ = nullptr;
  TFileListModel* subModel_ = nullptr;
  bool scanning_ = false;
  // A close request came while the scan ran: the scan is cancelled and the
  // window closes as soon as it has stopped.
  bool closeRequested_ = false;
  TScanProgressDialog* progressDialog_ = nullptr;  // while a scan runs
  TChartWindow* chartWindow_ = nullptr;            // made when first opened
  QPointer<TCompareWindow> compareWindow_;         // while it is open
  // The catalogue index of the group whose files lstSub shows, -1 for none.
  int32_t shownGroup_ = -1;
  bool placed_ = false;
  // The Memo1 line (block) that counts the current result's unreadable
  // folders, -1 for none.
  int unreadableLine_ = -1;
  // The Memo1 line that counts what the current result left out, -1 for none.
  int excludedLine_ = -1;
  std::unique_ptr<IExclusionsEditor> ownExclusionsEditor_;  // when the environment has none
  std::unique_ptr<IListDialog> ownListDialog_;  // when the environment has none
  std::unique_ptr<IOpenDialog> ownOpenDialog_;  // likewise
  bool deferErrors_ = false;
  std::exception_ptr deferredError_;
  std::string folderBytes_;
  // When the current result was made (seconds since 1970): the end of the
  // analysis, or the time a saved scan gives.
  int64_t resultTime_ = 0;
  QString folderBytesText_;
};

}  // namespace extscan
