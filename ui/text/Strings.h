// The string table: every text of the program that is not a control caption,
// kept under its numeric id in resources/strings.json (UTF-8).
#pragma once

#include <QString>

namespace extscan::res {

inline constexpr int SSelectFolderCaption = 65280;  // folder picker caption
inline constexpr int SRunAnalysisFirst = 65281;
inline constexpr int SExcelNotInstalled = 65282;
inline constexpr int SSelectFolderToAnalyse = 65283;
inline constexpr int SSummary = 65284;  // "%s", "%8.0n", "%8.0n", "%s"
inline constexpr int SNoDataForExcel = 65285;
inline constexpr int SFileMissing = 65286;
inline constexpr int SFolderMissing = 65287;
inline constexpr int SUndefinedType = 65288;
inline constexpr int STypeOf = 65289;
inline constexpr int SNotDefined = 65290;
inline constexpr int SIgnored = 65291;
inline constexpr int SMakerName = 65309;
inline constexpr int SWindowTitle = 65310;
inline constexpr int SElapsed = 65311;  // "%D"

inline constexpr int SScanCancelled = 65312;  // extra summary line after a cancel
inline constexpr int SProgressTitle = 65313;
inline constexpr int SProgressFiles = 65314;    // "%s": grouped count
inline constexpr int SProgressFolders = 65315;  // "%s": grouped count
inline constexpr int SProgressCurrentFolder = 65316;
inline constexpr int SProgressElapsed = 65317;  // "%s": m:ss
inline constexpr int SProgressCancel = 65318;
inline constexpr int SProgressCancelling = 65319;
inline constexpr int SUnknownError = 65320;
inline constexpr int SConfirmTitle = 65321;
inline constexpr int SWarningTitle = 65322;

// File actions: "<path>" + text when no program is found; "<program>" + text
// + "<reason>" when it cannot be started.
inline constexpr int SNoTextEditor = 65323;
inline constexpr int SNoDefaultProgram = 65324;
inline constexpr int SNoFileManager = 65325;
inline constexpr int SCannotStart = 65326;
// Summary line: the folder name cannot be kept in the settings file (a line
// break, a blank at either end, more than 2,047 bytes): not remembered.
inline constexpr int SFolderNotRemembered = 65327;
// Extensions the settings file or a filter file cannot hold: the listed
// names (ListedNames) + text, after Save Ext Lib or the auto-save, after
// Load Ext Lib, after Export INI; and the count of names not listed ("%.0n").
inline constexpr int SNotStoredInLibrary = 65328;
inline constexpr int SNotLoadedFromLibrary = 65329;
inline constexpr int SNotExported = 65330;
inline constexpr int SAndMoreNames = 65331;
// Summary line after a scan that could not read some folders ("%8.0n"), and
// the heading of their list: all of them, or ("%s", "%s") the first of all.
inline constexpr int SUnreadableFolders = 65332;
inline constexpr int SUnreadableListHeading = 65333;
inline constexpr int SUnreadableListFirst = 65334;
// The reason of a folder whose names were read but not its files' sizes
// ("%s": the system's reason); its files are in the result with the size 0.
inline constexpr int SUnreadableSizes = 65480;

inline constexpr int SReportProgressTitle = 65340;
inline constexpr int SReportProgressRows = 65341;  // "%s", "%s": grouped counts
inline constexpr int SReportProgressSaving = 65342;

// The About box's link: the address + text when no browser is found (a
// browser that cannot be started is told with SCannotStart).
inline constexpr int SNoWebBrowser = 65360;
// Accessible names and descriptions of the window's fields and lists.
inline constexpr int SFolderFieldName = 65380;
inline constexpr int SFolderFieldDescription = 65381;
inline constexpr int SSummaryName = 65382;
inline constexpr int SSummaryDescription = 65383;
inline constexpr int SExtListName = 65384;
inline constexpr int SExtListDescription = 65385;
inline constexpr int SFileListName = 65386;
inline constexpr int SFileListDescription = 65387;
// The kind of a message box, told to assistive technology.
inline constexpr int SKindQuestion = 65388;
inline constexpr int SKindWarning = 65389;
inline constexpr int SKindError = 65390;
// Accessible name and description of the list of unreadable folders.
inline constexpr int SUnreadableListName = 65391;
inline constexpr int SUnreadableListDescription = 65392;
// Accessible names of the extension chart and its switch.
inline constexpr int SChartName = 65420;
inline constexpr int SChartDescription = 65421;
inline constexpr int SChartBySizeName = 65422;
inline constexpr int SChartByCountName = 65423;

// Suggested file types: the progress dialog while samples are read, and the
// preview list's description for assistive technology.
inline constexpr int SSuggestProgressTitle = 65400;
inline constexpr int SSuggestProgressGroups = 65401;  // "%s", "%s": grouped counts
inline constexpr int SSuggestListDescription = 65402;

}  // namespace extscan::res

namespace extscan {

// The text stored under the id; an empty text (and a warning on stderr) for
// an id the table does not hold.
QString LoadStr(int id);
// True when the table holds the id.
bool HasStr(int id);
// Registers the compiled-in resources (string table, pictures). Idempotent.
void EnsureResources();

}  // namespace extscan
