// The string table: every text of the program that is not a control caption,
// kept under its numeric id in resources/strings.json (UTF-8, Korean: the
// program's own texts). LoadStr gives the text in the window's language.
//
// A new text:
//  1. Add "id": "Korean text" to resources/strings.json (an id of your range)
//     and its constant below. Variable parts are numbered places in a whole
//     sentence, "%1$s 파일이 없습니다." (FormatText), never pieces glued
//     together, so that a translation can put them where its language wants.
//  2. cmake --build build --target update_translations
//     (adds the text, unfinished, to every translations/extscan_*.ts).
//  3. In translations/extscan_en.ts find the message with <comment>id</comment>
//     in the context "Strings", write the English in <translation> and remove
//     type="unfinished". The same numbered places, no Hangul.
//  4. ctest -R translat checks that every id and caption has its English.
// A new caption: write it as tr("Caption", "controlName") in a class with
// Q_OBJECT (QCoreApplication::translate("Context", "Caption", "controlName")
// elsewhere), then steps 2 to 4 (the message is in the class's context).
#pragma once

#include <QString>

#include <vector>

namespace extscan::res {

inline constexpr int SSelectFolderCaption = 65280;  // folder picker caption
inline constexpr int SRunAnalysisFirst = 65281;
inline constexpr int SExcelNotInstalled = 65282;
inline constexpr int SSelectFolderToAnalyse = 65283;
inline constexpr int SSummary = 65284;  // folder, extensions, files ("%8.0n"), size text
inline constexpr int SNoDataForExcel = 65285;
inline constexpr int SFileMissing = 65286;    // path
inline constexpr int SFolderMissing = 65287;  // folder
// A path too long for other programs to open (the kernel takes paths of up
// to 4,095 bytes in one call).
inline constexpr int SPathTooLong = 65500;  // path
inline constexpr int SUndefinedType = 65288;  // word
// Export INI: extension and word of an undefined type (one sentence; 65290,
// once its second half, is no longer needed), then SIgnored on a line of its own.
inline constexpr int STypeOf = 65289;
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

// File actions: the path when no program is found; the program and the
// reason when it cannot be started.
inline constexpr int SNoTextEditor = 65323;
inline constexpr int SNoDefaultProgram = 65324;
inline constexpr int SNoFileManager = 65325;
inline constexpr int SCannotStart = 65326;
// Summary line: the folder name cannot be kept in the settings file (a line
// break, a blank at either end, more than 2,047 bytes): not remembered.
inline constexpr int SFolderNotRemembered = 65327;
// Extensions the settings file or a filter file cannot hold: the listed
// names (ListedNames), after Save Ext Lib or the auto-save, after Load Ext
// Lib, after Export INI; and the names listed with the count of the rest.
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
// The heading's second line when some of them had only their names read.
inline constexpr int SUnreadableSizesHeading = 65481;

inline constexpr int SReportProgressTitle = 65340;
inline constexpr int SReportProgressRows = 65341;  // "%s", "%s": grouped counts
inline constexpr int SReportProgressSaving = 65342;

// The About box's link: the address when no browser is found (a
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

// Suggested file types: the progress dialog while samples are read, and the
// preview list's description for assistive technology.
inline constexpr int SSuggestProgressTitle = 65400;
inline constexpr int SSuggestProgressGroups = 65401;  // "%s", "%s": grouped counts
inline constexpr int SSuggestListDescription = 65402;

// Saved scans: the summary of a scan opened from a file (its first line
// names the file, the program and the time), the messages of opening and
// saving, the progress of reading, the reason noted for unreadable folders.
inline constexpr int SSummaryOfFile = 65540;      // as SSummary, the file (program, time) first
inline constexpr int SScanNotRead = 65541;        // "%1$s": the file
inline constexpr int SScanNotSaved = 65542;       // "%1$s": the file
inline constexpr int SScanFolderAbsent = 65543;   // "%1$s": the scanned folder
inline constexpr int SScanReadTitle = 65544;
inline constexpr int SScanReadProgress = 65545;   // "%1$s", "%2$s": grouped byte counts
inline constexpr int SReadErrorNoted = 65546;
inline constexpr int SScanSaved = 65547;          // "%1$s": the file
inline constexpr int SScanReplace = 65548;        // "%1$s": the file that is there

// Exclusions: the summary line (grouped folder and file counts); the
// dialog's one line of rules, its message naming a refused line (line
// number, pattern, reason) and the reasons; "Exclude This Folder" (the
// chosen folder itself; the pattern in the question whether to analyse
// again); the list of matched patterns; a stored pattern that is invalid
// (SPatternRefused: pattern and reason, then the advice).
inline constexpr int SExcludedItems = 65570;
inline constexpr int SExclusionRules = 65571;
inline constexpr int SPatternProblem = 65572;
inline constexpr int SPatternEmpty = 65573;
inline constexpr int SPatternUnclosedClass = 65574;
inline constexpr int SPatternTrailingBackslash = 65575;
inline constexpr int SPatternUnknownClass = 65576;
inline constexpr int SPatternNegation = 65577;
inline constexpr int SPatternNul = 65578;
inline constexpr int SPatternBlankEnds = 65579;
inline constexpr int SPatternTooLong = 65580;
inline constexpr int SPatternLineBreak = 65581;
inline constexpr int SExcludeChosenFolder = 65582;
inline constexpr int SAnalyseAgain = 65583;
inline constexpr int SExcludedListHeading = 65584;
inline constexpr int SCacheFolders = 65585;
inline constexpr int SExcludedListName = 65586;
inline constexpr int SExcludedListDescription = 65587;
inline constexpr int SStoredPatternInvalid = 65588;
inline constexpr int SPatternRefused = 65589;
inline constexpr int SCompareBefore = 65590;  // "%1$s": time, "%2$s": the side
inline constexpr int SCompareNow = 65591;  // likewise
inline constexpr int SCompareCurrentSide = 65592;  // "%1$s": the folder
inline constexpr int SCompareSavedSide = 65593;  // "%1$s": the file (and who made it)
inline constexpr int SCompareTimeUnknown = 65594;
inline constexpr int SCompareTotals = 65595;
inline constexpr int SChangeNew = 65596;
inline constexpr int SCompareTableName = 65597;
inline constexpr int SCompareTableDescription = 65598;
inline constexpr int SCompareChangedOnlyName = 65599;
inline constexpr int SCompareHeadingName = 65600;
inline constexpr int SCompareTotalsName = 65601;
inline constexpr int SCompareFilesHeading = 65602;
inline constexpr int SFileAdded = 65603;
inline constexpr int SFileRemoved = 65604;
inline constexpr int SFileChanged = 65605;
inline constexpr int SCompareFilesName = 65606;
inline constexpr int SCompareFilesDescription = 65607;
inline constexpr int SCompareCurrentGone = 65608;

// The sort state of a list's sorted column, its header's accessible
// description.
inline constexpr int SSortedAscending = 65520;
inline constexpr int SSortedDescending = 65521;

}  // namespace extscan::res

namespace extscan {

// The text stored under the id; an empty text (and a warning on stderr) for
// an id the table does not hold.
QString LoadStr(int id);
// The Korean text of the table under the id, untranslated (empty when the
// table does not hold it).
QString SourceStr(int id);
// Every id of the table, ascending.
std::vector<int> StringIds();
// True when the table holds the id.
bool HasStr(int id);
// The translation context of the table's texts; the id is the disambiguation.
inline constexpr char kStringsContext[] = "Strings";
// Registers the compiled-in resources (string table, pictures). Idempotent.
void EnsureResources();

}  // namespace extscan
