<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>Strings</name>
    <message>
        <source>Folder를 선택하십시오.</source>
        <comment>65280</comment>
        <translation>Please select a folder.</translation>
    </message>
    <message>
        <source>확장자 분석을 실행 하십시오.</source>
        <comment>65281</comment>
        <translation>Please run the extension analysis.</translation>
    </message>
    <message>
        <source>Excel이 설치되어 있지 않습니다.</source>
        <comment>65282</comment>
        <translation>Excel is not installed.</translation>
    </message>
    <message>
        <source>분석할 Folder를 선택하십시오.</source>
        <comment>65283</comment>
        <translation>Please select the folder to analyse.</translation>
    </message>
    <message>
        <source>Excel로 변환할 자료가 없습니다.</source>
        <comment>65285</comment>
        <translation>There is no data to convert to Excel.</translation>
    </message>
    <message>
        <source>무시합니다.</source>
        <comment>65291</comment>
        <translation>It is ignored.</translation>
    </message>
    <message>
        <source>(주)Peltrix     </source>
        <comment>65309</comment>
        <translation>Peltrix Co., Ltd.     </translation>
    </message>
    <message>
        <source>Tovarin 확장자 분석기</source>
        <comment>65310</comment>
        <translation>Tovarin Extension Analyser</translation>
    </message>
    <message>
        <source>소요시간은 %D ms 입니다</source>
        <comment>65311</comment>
        <translation>Time taken: %D ms</translation>
    </message>
    <message>
        <source>검색이 취소되어 결과가 완전하지 않습니다.</source>
        <comment>65312</comment>
        <translation>The search was cancelled; the result is incomplete.</translation>
    </message>
    <message>
        <source>확장자 분석 중</source>
        <comment>65313</comment>
        <translation>Analysing extensions</translation>
    </message>
    <message>
        <source>찾은 파일: %s개</source>
        <comment>65314</comment>
        <translation>Files found: %s</translation>
    </message>
    <message>
        <source>찾은 폴더: %s개</source>
        <comment>65315</comment>
        <translation>Folders found: %s</translation>
    </message>
    <message>
        <source>읽는 중인 폴더:</source>
        <comment>65316</comment>
        <translation>Reading folder:</translation>
    </message>
    <message>
        <source>경과 시간: %s</source>
        <comment>65317</comment>
        <translation>Elapsed time: %s</translation>
    </message>
    <message>
        <source>취소</source>
        <comment>65318</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>취소하는 중입니다...</source>
        <comment>65319</comment>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>알 수 없는 오류가 발생했습니다</source>
        <comment>65320</comment>
        <translation>An unknown error occurred</translation>
    </message>
    <message>
        <source>Confirm</source>
        <comment>65321</comment>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>65322</comment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>폴더 이름에 줄바꿈이나 앞뒤 공백이 있거나 2,047바이트보다 길어 마지막 폴더로 기억하지 않습니다.</source>
        <comment>65327</comment>
        <translation>The folder is not remembered as the last folder: its name has a line break or a blank at either end, or is longer than 2,047 bytes.</translation>
    </message>
    <message>
        <source>읽을 수 없는 폴더: %8.0n개</source>
        <comment>65332</comment>
        <translation>Unreadable folders: %.0n</translation>
    </message>
    <message>
        <source>다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다.</source>
        <comment>65333</comment>
        <translation>The following folders could not be read, so the files in them are missing from the result.</translation>
    </message>
    <message>
        <source>Excel 보고서 작성 중</source>
        <comment>65340</comment>
        <translation>Writing the Excel report</translation>
    </message>
    <message>
        <source>파일을 저장하는 중입니다...</source>
        <comment>65342</comment>
        <translation>Saving the file...</translation>
    </message>
    <message>
        <source>분석할 폴더</source>
        <comment>65380</comment>
        <translation>Folder to analyse</translation>
    </message>
    <message>
        <source>확장자 분석을 실행할 폴더입니다. Folder선택으로 바꿉니다.</source>
        <comment>65381</comment>
        <translation>The folder the extension analysis runs on. Select Folder changes it.</translation>
    </message>
    <message>
        <source>분석 요약</source>
        <comment>65382</comment>
        <translation>Analysis summary</translation>
    </message>
    <message>
        <source>분석을 실행할 때마다 대상 폴더, 확장자 갯수, 파일 갯수, 총 사이즈와 소요시간이 추가됩니다.</source>
        <comment>65383</comment>
        <translation>Every analysis adds the folder, the number of extensions, the number of files, the total size and the time taken.</translation>
    </message>
    <message>
        <source>확장자 목록</source>
        <comment>65384</comment>
        <translation>Extension list</translation>
    </message>
    <message>
        <source>찾은 확장자마다 한 행입니다: 확장자, 파일 갯수, 전체 사이즈, 파일 유형, 전체 사이즈에서 차지하는 비율. 열 머리글을 누르면 그 열로 정렬합니다. 여러 행을 함께 선택할 수 있습니다.</source>
        <comment>65385</comment>
        <translation>One row per extension found: extension, file count, total size, file type, share of the total size. Clicking a column header sorts by that column. Several rows can be selected together.</translation>
    </message>
    <message>
        <source>파일 목록</source>
        <comment>65386</comment>
        <translation>File list</translation>
    </message>
    <message>
        <source>선택한 확장자의 파일마다 한 행입니다: 전체 경로와 파일 사이즈.</source>
        <comment>65387</comment>
        <translation>One row per file of the selected extension: full path and file size.</translation>
    </message>
    <message>
        <source>질문</source>
        <comment>65388</comment>
        <translation>Question</translation>
    </message>
    <message>
        <source>경고</source>
        <comment>65389</comment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>오류</source>
        <comment>65390</comment>
        <translation>Error</translation>
    </message>
    <message>
        <source>읽을 수 없는 폴더 목록</source>
        <comment>65391</comment>
        <translation>List of unreadable folders</translation>
    </message>
    <message>
        <source>읽을 수 없는 폴더마다 한 행입니다: 폴더와 읽을 수 없는 이유.</source>
        <comment>65392</comment>
        <translation>One row per unreadable folder: the folder and why it could not be read.</translation>
    </message>
    <message>
        <source>파일 내용 확인 중</source>
        <comment>65400</comment>
        <translation>Checking file contents</translation>
    </message>
    <message>
        <source>확장자마다 한 행입니다: 확장자, 파일 갯수, 현재 파일 유형, 제안된 유형과 그 근거. 체크한 행에 적용합니다. Space는 선택한 행의 체크를 바꿉니다.</source>
        <comment>65402</comment>
        <translation>One row per extension: extension, file count, current file type, suggested type and its reason. Applies to the ticked rows. Space toggles the tick of the selected rows.</translation>
    </message>
    <message>
        <source>확장자 차트</source>
        <comment>65420</comment>
        <translation>Extension chart</translation>
    </message>
    <message>
        <source>가장 큰 확장자 20개와 나머지를 막대로 보여 줍니다. 위, 아래 화살표로 막대를 고르고 Enter를 누르면 확장자 목록에서 그 확장자를 선택합니다.</source>
        <comment>65421</comment>
        <translation>Shows the 20 largest extensions and the rest as bars. Choose a bar with the Up and Down arrows and press Enter to select that extension in the extension list.</translation>
    </message>
    <message>
        <source>대상폴더: %1$s<byte value="xd"/>
총 확장자 갯수: %2$8.0n개<byte value="xd"/>
총 파일의 갯수: %3$8.0n개<byte value="xd"/>
총 파일의 사이즈: %4$s</source>
        <comment>65284</comment>
        <translation>Folder: %1$s<byte value="xd"/>
Extensions: %2$.0n<byte value="xd"/>
Files: %3$.0n<byte value="xd"/>
Total size: %4$s</translation>
    </message>
    <message>
        <source>%1$s 파일이 없습니다.</source>
        <comment>65286</comment>
        <translation>The file %1$s does not exist.</translation>
    </message>
    <message>
        <source>%1$s Folder가 없습니다.</source>
        <comment>65287</comment>
        <translation>The folder %1$s does not exist.</translation>
    </message>
    <message>
        <source>%1$s는 정의되지 않은 타입입니다.</source>
        <comment>65288</comment>
        <translation>%1$s is an undefined type.</translation>
    </message>
    <message>
        <source>%1$s의 유형 %2$s는 정의되지 않았습니다.</source>
        <comment>65289</comment>
        <translation>The type %2$s of %1$s is not defined.</translation>
    </message>
    <message>
        <source>%1$s 파일을 열 텍스트 편집기를 찾을 수 없습니다.</source>
        <comment>65323</comment>
        <translation>No text editor was found to open the file %1$s.</translation>
    </message>
    <message>
        <source>%1$s 파일을 열 연결프로그램을 찾을 수 없습니다.</source>
        <comment>65324</comment>
        <translation>No default program was found to open the file %1$s.</translation>
    </message>
    <message>
        <source>%1$s Folder를 열 파일 관리자를 찾을 수 없습니다.</source>
        <comment>65325</comment>
        <translation>No file manager was found to open the folder %1$s.</translation>
    </message>
    <message>
        <source>%1$s 프로그램을 시작할 수 없습니다: %2$s</source>
        <comment>65326</comment>
        <translation>The program %1$s cannot be started: %2$s</translation>
    </message>
    <message>
        <source>%1$s 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 라이브러리에 저장하지 않았습니다.</source>
        <comment>65328</comment>
        <translation>These extensions were not stored in the library, as their names hold =, a line break or a blank at either end: %1$s.</translation>
    </message>
    <message>
        <source>%1$s 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 라이브러리에서 읽지 않았습니다.</source>
        <comment>65329</comment>
        <translation>These extensions were not read from the library, as their names hold =, a line break or a blank at either end: %1$s.</translation>
    </message>
    <message>
        <source>%1$s 확장자는 이름에 =, ;, 줄바꿈 또는 앞뒤 공백이 있어 필터 파일에 쓰지 않았습니다.</source>
        <comment>65330</comment>
        <translation>These extensions were not written to the filter file, as their names hold =, ;, a line break or a blank at either end: %1$s.</translation>
    </message>
    <message>
        <source>%1$s 외 %2$.0n개</source>
        <comment>65331</comment>
        <translation>%1$s and %2$.0n more</translation>
    </message>
    <message>
        <source>다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다. 읽을 수 없는 폴더 %1$s개 중 처음 %2$s개입니다.</source>
        <comment>65334</comment>
        <translation>The following folders could not be read, so the files in them are missing from the result. These are the first %2$s of %1$s unreadable folders.</translation>
    </message>
    <message>
        <source>기록한 행: %1$s / %2$s</source>
        <comment>65341</comment>
        <translation>Rows written: %1$s / %2$s</translation>
    </message>
    <message>
        <source>%1$s 주소를 열 웹 브라우저를 찾을 수 없습니다.</source>
        <comment>65360</comment>
        <translation>No web browser was found to open the address %1$s.</translation>
    </message>
    <message>
        <source>확인한 확장자: %1$s / %2$s</source>
        <comment>65401</comment>
        <translation>Extensions checked: %1$s / %2$s</translation>
    </message>
    <message>
        <source>파일 이름만 읽음, 크기를 읽을 수 없음: %s</source>
        <comment>65480</comment>
        <translation>Only the names were read, the sizes could not be: %s</translation>
    </message>
    <message>
        <source>이름만 읽은 폴더의 파일은 크기 0으로 결과에 있습니다.</source>
        <comment>65481</comment>
        <translation>The files of folders whose names alone could be read are in the result with size 0.</translation>
    </message>
    <message>
        <source>%1$s 경로가 너무 길어서 다른 프로그램이 열 수 없습니다.</source>
        <comment>65500</comment>
        <translation>The path %1$s is too long for other programs to open.</translation>
    </message>
    <message>
        <source>대상파일: %1$s<byte value="xd"/>
총 확장자 갯수: %2$8.0n개<byte value="xd"/>
총 파일의 갯수: %3$8.0n개<byte value="xd"/>
총 파일의 사이즈: %4$s</source>
        <comment>65540</comment>
        <translation>File: %1$s<byte value="xd"/>
Extensions: %2$.0n<byte value="xd"/>
Files: %3$.0n<byte value="xd"/>
Total size: %4$s</translation>
    </message>
    <message>
        <source>%1$s 파일은 저장된 스캔으로 읽을 수 없습니다.</source>
        <comment>65541</comment>
        <translation>%1$s cannot be read as a saved scan.</translation>
    </message>
    <message>
        <source>%1$s 파일에 스캔을 저장할 수 없습니다.</source>
        <comment>65542</comment>
        <translation>The scan cannot be saved to %1$s.</translation>
    </message>
    <message>
        <source>%1$s 폴더가 이 컴퓨터에 없습니다. 파일을 여는 명령과 Suggest Types는 그 파일들을 읽을 수 없습니다.</source>
        <comment>65543</comment>
        <translation>The folder %1$s is not on this computer. The commands that open files and Suggest Types cannot read its files.</translation>
    </message>
    <message>
        <source>저장된 스캔 읽는 중</source>
        <comment>65544</comment>
        <translation>Reading a saved scan</translation>
    </message>
    <message>
        <source>%1$s / %2$s 바이트 읽음</source>
        <comment>65545</comment>
        <translation>%1$s of %2$s bytes read</translation>
    </message>
    <message>
        <source>저장된 스캔에 읽기 오류로 기록됨</source>
        <comment>65546</comment>
        <translation>Noted as a read error in the saved scan</translation>
    </message>
    <message>
        <source>스캔을 저장했습니다: %1$s</source>
        <comment>65547</comment>
        <translation>Scan saved: %1$s</translation>
    </message>
    <message>
        <source>%1$s 파일이 이미 있습니다. 바꾸시겠습니까?</source>
        <comment>65548</comment>
        <translation>%1$s already exists. Replace it?</translation>
    </message>
    <message>
        <source>제외된 항목: 폴더 %1$s개, 파일 %2$s개</source>
        <comment>65570</comment>
        <translation>Folders left out: %1$s, files left out: %2$s</translation>
    </message>
    <message>
        <source>한 줄에 패턴 하나: / 없는 이름은 어디서나, 앞의 /는 분석 폴더 기준, 끝의 /는 폴더만, * ? [...]는 /를 넘지 않고 **는 넘습니다, \는 다음 글자를 그대로 씁니다.</source>
        <comment>65571</comment>
        <translation>One pattern a line: a name without / matches anywhere, a leading / anchors at the analysed folder, a trailing / matches folders only, * ? [...] never cross / and ** does, \ takes the next character as it is.</translation>
    </message>
    <message>
        <source>%1$s번째 줄 &quot;%2$s&quot;: %3$s</source>
        <comment>65572</comment>
        <translation>Line %1$s &quot;%2$s&quot;: %3$s</translation>
    </message>
    <message>
        <source>패턴이 비어 있습니다.</source>
        <comment>65573</comment>
        <translation>The pattern is empty.</translation>
    </message>
    <message>
        <source>[ 가 ] 로 닫히지 않았습니다.</source>
        <comment>65574</comment>
        <translation>A [ is not closed by ].</translation>
    </message>
    <message>
        <source>끝의 \ 뒤에 글자가 없습니다.</source>
        <comment>65575</comment>
        <translation>The \ at the end escapes nothing.</translation>
    </message>
    <message>
        <source>[:이름:]의 이름이 문자 클래스가 아닙니다.</source>
        <comment>65576</comment>
        <translation>The name in [:name:] is no character class.</translation>
    </message>
    <message>
        <source>!(제외 취소)는 지원하지 않습니다. !로 시작하는 이름은 \!로 쓰십시오.</source>
        <comment>65577</comment>
        <translation>! (negation) is not supported. Write \! for a name that begins with !.</translation>
    </message>
    <message>
        <source>NUL 문자가 있습니다.</source>
        <comment>65578</comment>
        <translation>It holds a NUL character.</translation>
    </message>
    <message>
        <source>앞이나 뒤의 공백, 탭은 설정 파일에 저장할 수 없습니다. [ ]로 쓰십시오.</source>
        <comment>65579</comment>
        <translation>The settings file cannot keep a blank or tab at either end. Write it as [ ].</translation>
    </message>
    <message>
        <source>2,047바이트보다 긴 패턴은 설정 파일에 저장할 수 없습니다.</source>
        <comment>65580</comment>
        <translation>The settings file cannot keep a pattern longer than 2,047 bytes.</translation>
    </message>
    <message>
        <source>줄바꿈이 있는 패턴은 설정 파일에 저장할 수 없습니다.</source>
        <comment>65581</comment>
        <translation>The settings file cannot keep a pattern with a line break.</translation>
    </message>
    <message>
        <source>분석한 폴더 자체는 제외할 수 없습니다.</source>
        <comment>65582</comment>
        <translation>The analysed folder itself cannot be left out.</translation>
    </message>
    <message>
        <source>%1$s 패턴이 제외 목록에 있습니다. 다시 분석하시겠습니까?</source>
        <comment>65583</comment>
        <translation>The pattern %1$s is in the exclusion list. Analyse again?</translation>
    </message>
    <message>
        <source>제외 패턴과 그 패턴으로 제외된 항목 수입니다.</source>
        <comment>65584</comment>
        <translation>The exclusion patterns and how many entries each left out.</translation>
    </message>
    <message>
        <source>캐시 폴더 (CACHEDIR.TAG)</source>
        <comment>65585</comment>
        <translation>Cache folders (CACHEDIR.TAG)</translation>
    </message>
    <message>
        <source>제외 패턴 목록</source>
        <comment>65586</comment>
        <translation>List of exclusion patterns</translation>
    </message>
    <message>
        <source>일치한 패턴마다 한 행입니다: 패턴, 제외된 폴더 수, 제외된 파일 수.</source>
        <comment>65587</comment>
        <translation>One row per matched pattern: the pattern, the folders and the files it left out.</translation>
    </message>
    <message>
        <source>%1$s
설정 파일의 제외 패턴이 잘못되었습니다. Exclusions…에서 고치십시오.</source>
        <comment>65588</comment>
        <translation>%1$s
An exclusion pattern in the settings file is not valid. Mend it in Exclusions….</translation>
    </message>
    <message>
        <source>&quot;%1$s&quot;: %2$s</source>
        <comment>65589</comment>
        <translation>&quot;%1$s&quot;: %2$s</translation>
    </message>
    <message>
        <source>이전 (%1$s): %2$s</source>
        <comment>65590</comment>
        <translation>Before (%1$s): %2$s</translation>
    </message>
    <message>
        <source>현재 (%1$s): %2$s</source>
        <comment>65591</comment>
        <translation>Now (%1$s): %2$s</translation>
    </message>
    <message>
        <source>분석 결과 %1$s</source>
        <comment>65592</comment>
        <translation>the analysis of %1$s</translation>
    </message>
    <message>
        <source>저장된 스캔 %1$s</source>
        <comment>65593</comment>
        <translation>the saved scan %1$s</translation>
    </message>
    <message>
        <source>시각 모름</source>
        <comment>65594</comment>
        <translation>time not known</translation>
    </message>
    <message>
        <source>합계: 파일 %1$s개 → %2$s개, 크기 %3$s → %4$s, 변화 %5$s (%6$s)</source>
        <comment>65595</comment>
        <translation>Total: files %1$s → %2$s, size %3$s → %4$s, change %5$s (%6$s)</translation>
    </message>
    <message>
        <source>신규</source>
        <comment>65596</comment>
        <translation>new</translation>
    </message>
    <message>
        <source>확장자별 변화</source>
        <comment>65597</comment>
        <translation>Changes per extension</translation>
    </message>
    <message>
        <source>확장자마다 한 행입니다: 확장자, 이전과 현재의 파일 수와 크기, 변화와 변화율. 두 번 누르거나 Enter를 누르면 바뀐 파일을 봅니다.</source>
        <comment>65598</comment>
        <translation>One row per extension: the extension, its files and size before and now, the change and the change in percent. A double click or Enter lists the files that changed.</translation>
    </message>
    <message>
        <source>바뀐 확장자만 보기</source>
        <comment>65599</comment>
        <translation>Show changed extensions only</translation>
    </message>
    <message>
        <source>비교한 두 스캔</source>
        <comment>65600</comment>
        <translation>The two scans compared</translation>
    </message>
    <message>
        <source>비교 합계</source>
        <comment>65601</comment>
        <translation>Totals of the comparison</translation>
    </message>
    <message>
        <source>%1$s: 추가 %2$s개, 삭제 %3$s개, 크기 바뀜 %4$s개</source>
        <comment>65602</comment>
        <translation>%1$s: %2$s added, %3$s removed, %4$s changed in size</translation>
    </message>
    <message>
        <source>추가</source>
        <comment>65603</comment>
        <translation>added</translation>
    </message>
    <message>
        <source>삭제</source>
        <comment>65604</comment>
        <translation>removed</translation>
    </message>
    <message>
        <source>크기 바뀜</source>
        <comment>65605</comment>
        <translation>size changed</translation>
    </message>
    <message>
        <source>바뀐 파일 목록</source>
        <comment>65606</comment>
        <translation>Changed files</translation>
    </message>
    <message>
        <source>파일마다 한 행입니다: 변화, 경로, 이전 크기, 현재 크기.</source>
        <comment>65607</comment>
        <translation>One row per file: the change, the path, the size before and the size now.</translation>
    </message>
    <message>
        <source>현재 결과가 바뀌었습니다. 파일 목록은 다시 비교한 뒤에 볼 수 있습니다.</source>
        <comment>65608</comment>
        <translation>The current result has changed. Compare again to list the files.</translation>
    </message>
    <message>
        <source>오름차순으로 정렬됨</source>
        <comment>65520</comment>
        <translation>Sorted ascending</translation>
    </message>
    <message>
        <source>내림차순으로 정렬됨</source>
        <comment>65521</comment>
        <translation>Sorted descending</translation>
    </message>
</context>
<context>
    <name>extscan::ChartRows</name>
    <message>
        <source>rest (%1)</source>
        <comment>Chart</comment>
        <translation>rest (%1)</translation>
    </message>
    <message>
        <source>(no extension)</source>
        <comment>Chart</comment>
        <translation>(no extension)</translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>Chart</comment>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>%1 files</source>
        <comment>Chart</comment>
        <translation>%1 files</translation>
    </message>
</context>
<context>
    <name>extscan::TAboutBox</name>
    <message>
        <source>확인</source>
        <comment>OKButton</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>About</source>
        <comment>AboutBox</comment>
        <translation>About</translation>
    </message>
    <message>
        <source>Version %1.%2.%3 (build %4)</source>
        <comment>Version</comment>
        <translation>Version %1.%2.%3 (build %4)</translation>
    </message>
</context>
<context>
    <name>extscan::TBarChart</name>
    <message>
        <source>No extensions</source>
        <comment>Chart</comment>
        <translation>No extensions</translation>
    </message>
</context>
<context>
    <name>extscan::TChartWindow</name>
    <message>
        <source>Extension Chart</source>
        <comment>ChartWindow</comment>
        <translation>Extension Chart</translation>
    </message>
    <message>
        <source>by size</source>
        <comment>rbBySize</comment>
        <translation>by size</translation>
    </message>
    <message>
        <source>by count</source>
        <comment>rbByCount</comment>
        <translation>by count</translation>
    </message>
    <message>
        <source>none</source>
        <comment>ChartLegend</comment>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>extscan::TCompareModel</name>
    <message>
        <source>Extension</source>
        <comment>colExtension</comment>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Files before</source>
        <comment>colFilesBefore</comment>
        <translation>Files before</translation>
    </message>
    <message>
        <source>Files now</source>
        <comment>colFilesNow</comment>
        <translation>Files now</translation>
    </message>
    <message>
        <source>Size before</source>
        <comment>colSizeBefore</comment>
        <translation>Size before</translation>
    </message>
    <message>
        <source>Size now</source>
        <comment>colSizeNow</comment>
        <translation>Size now</translation>
    </message>
    <message>
        <source>Change</source>
        <comment>colChange</comment>
        <translation>Change</translation>
    </message>
    <message>
        <source>Change %</source>
        <comment>colChangePercent</comment>
        <translation>Change %</translation>
    </message>
</context>
<context>
    <name>extscan::TCompareWindow</name>
    <message>
        <source>Extension Changes</source>
        <comment>CompareWindow</comment>
        <translation>Extension Changes</translation>
    </message>
    <message>
        <source>changed only</source>
        <comment>cbxChangedOnly</comment>
        <translation>changed only</translation>
    </message>
    <message>
        <source>Changed Files</source>
        <comment>dlgChangedFiles</comment>
        <translation>Changed Files</translation>
    </message>
    <message>
        <source>Change</source>
        <comment>colFileChange</comment>
        <translation>Change</translation>
    </message>
    <message>
        <source>File FullPath</source>
        <comment>colFileFullPath</comment>
        <translation>File FullPath</translation>
    </message>
    <message>
        <source>Size before</source>
        <comment>colFileSizeBefore</comment>
        <translation>Size before</translation>
    </message>
    <message>
        <source>Size now</source>
        <comment>colFileSizeNow</comment>
        <translation>Size now</translation>
    </message>
</context>
<context>
    <name>extscan::TExclusionsDialog</name>
    <message>
        <source>Exclusions</source>
        <comment>ExclusionsDialog</comment>
        <translation>Exclusions</translation>
    </message>
    <message>
        <source>Exclusion Patterns</source>
        <comment>edtPatterns</comment>
        <translation>Exclusion Patterns</translation>
    </message>
    <message>
        <source>Leave out cache folders (CACHEDIR.TAG)</source>
        <comment>cbxExcludeCaches</comment>
        <translation>Leave out cache folders (CACHEDIR.TAG)</translation>
    </message>
</context>
<context>
    <name>extscan::TExtListModel</name>
    <message>
        <source>File Extension</source>
        <comment>lstExt</comment>
        <translation>File Extension</translation>
    </message>
    <message>
        <source>File Count</source>
        <comment>lstExt</comment>
        <translation>File Count</translation>
    </message>
    <message>
        <source>All File Size</source>
        <comment>lstExt</comment>
        <translation>All File Size</translation>
    </message>
    <message>
        <source>FileType</source>
        <comment>lstExt</comment>
        <translation>FileType</translation>
    </message>
    <message>
        <source>Share</source>
        <comment>lstExt</comment>
        <translation>Share</translation>
    </message>
</context>
<context>
    <name>extscan::TExtViewForm</name>
    <message>
        <source>Suggest Types</source>
        <comment>aSuggestTypes</comment>
        <translation>Suggest Types</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>aCopyExt</comment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <comment>aCopyPath</comment>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>Folder선택</source>
        <comment>aSelectFolder</comment>
        <translation>Select Folder</translation>
    </message>
    <message>
        <source>확장자분석</source>
        <comment>aFindExt</comment>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Notepad</source>
        <comment>aShowNotepad</comment>
        <translation>Notepad</translation>
    </message>
    <message>
        <source>Load Ext Lib</source>
        <comment>aExtLibLoad</comment>
        <translation>Load Ext Lib</translation>
    </message>
    <message>
        <source>Save Ext Lib</source>
        <comment>aExtLibSave</comment>
        <translation>Save Ext Lib</translation>
    </message>
    <message>
        <source>About</source>
        <comment>aAbout</comment>
        <translation>About</translation>
    </message>
    <message>
        <source>연결프로그램</source>
        <comment>aShowLink</comment>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Excel-ALL</source>
        <comment>aExcelAll</comment>
        <translation>Excel-ALL</translation>
    </message>
    <message>
        <source>Excel-Ext</source>
        <comment>aExcelExt</comment>
        <translation>Excel-Ext</translation>
    </message>
    <message>
        <source>Folder열기</source>
        <comment>aShowFolder</comment>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <comment>aSetExclusion</comment>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Export INI</source>
        <comment>aExportINI</comment>
        <translation>Export INI</translation>
    </message>
    <message>
        <source>Unreadable Folders</source>
        <comment>aShowUnreadableFolders</comment>
        <translation>Unreadable Folders</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>btnExit</comment>
        <translation>Close</translation>
    </message>
    <message>
        <source>AutoLoad Lib</source>
        <comment>cbxlibAutoLoad</comment>
        <translation>AutoLoad Lib</translation>
    </message>
    <message>
        <source>AutoSave Lib</source>
        <comment>cbxLibAutoSave</comment>
        <translation>AutoSave Lib</translation>
    </message>
    <message>
        <source>Chart</source>
        <comment>aShowChart</comment>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Unreadable Folders</source>
        <comment>UnreadableFolders</comment>
        <translation>Unreadable Folders</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>UnreadableFolders</comment>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Reason</source>
        <comment>UnreadableFolders</comment>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Save Scan…</source>
        <comment>aSaveScan</comment>
        <translation>Save Scan…</translation>
    </message>
    <message>
        <source>Open Scan…</source>
        <comment>aOpenScan</comment>
        <translation>Open Scan…</translation>
    </message>
    <message>
        <source>Open Scan</source>
        <comment>dlgOpenScan</comment>
        <translation>Open Scan</translation>
    </message>
    <message>
        <source>Exclusions…</source>
        <comment>aExclusions</comment>
        <translation>Exclusions…</translation>
    </message>
    <message>
        <source>Excluded Items</source>
        <comment>aShowExclusions</comment>
        <translation>Excluded Items</translation>
    </message>
    <message>
        <source>Exclude This Folder</source>
        <comment>aExcludeFolder</comment>
        <translation>Exclude This Folder</translation>
    </message>
    <message>
        <source>Excluded Items</source>
        <comment>ExcludedItems</comment>
        <translation>Excluded Items</translation>
    </message>
    <message>
        <source>Pattern</source>
        <comment>ExcludedItems</comment>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>Folders</source>
        <comment>ExcludedItems</comment>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Files</source>
        <comment>ExcludedItems</comment>
        <translation>Files</translation>
    </message>
    <message>
        <source>(not named in the saved scan)</source>
        <comment>ExcludedItems</comment>
        <translation>(not named in the saved scan)</translation>
    </message>
    <message>
        <source>Compare with Scan…</source>
        <comment>aCompareScan</comment>
        <translation>Compare with Scan…</translation>
    </message>
    <message>
        <source>Compare with Scan</source>
        <comment>dlgCompareScan</comment>
        <translation>Compare with Scan</translation>
    </message>
    <message>
        <source>Sort by</source>
        <comment>aSortBy</comment>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <comment>aReverseOrder</comment>
        <translation>Reverse order</translation>
    </message>
    <message>
        <source>Scans (*.json *.gz)</source>
        <comment>ScanFilter</comment>
        <translation>Scans (*.json *.gz)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <comment>ScanFilter</comment>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>extscan::TFileListModel</name>
    <message>
        <source>File FullPath</source>
        <comment>lstSub</comment>
        <translation>File FullPath</translation>
    </message>
    <message>
        <source>File Size</source>
        <comment>lstSub</comment>
        <translation>File Size</translation>
    </message>
</context>
<context>
    <name>extscan::TSuggestDialog</name>
    <message>
        <source>Suggest Types</source>
        <comment>SuggestDialog</comment>
        <translation>Suggest Types</translation>
    </message>
    <message>
        <source>적용</source>
        <comment>btnApply</comment>
        <translation>Apply</translation>
    </message>
    <message>
        <source>취소</source>
        <comment>btnCancel</comment>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>extscan::TSuggestListModel</name>
    <message>
        <source>File Extension</source>
        <comment>lstSuggest</comment>
        <translation>File Extension</translation>
    </message>
    <message>
        <source>File Count</source>
        <comment>lstSuggest</comment>
        <translation>File Count</translation>
    </message>
    <message>
        <source>FileType</source>
        <comment>lstSuggest</comment>
        <translation>FileType</translation>
    </message>
    <message>
        <source>Suggested</source>
        <comment>lstSuggest</comment>
        <translation>Suggested</translation>
    </message>
    <message>
        <source>Reason</source>
        <comment>lstSuggest</comment>
        <translation>Reason</translation>
    </message>
</context>
</TS>
