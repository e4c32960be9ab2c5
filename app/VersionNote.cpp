// The program's version as an ELF note in the executable, read back by the
// About box (GetFileVersion). The numbers come from the project version in
// the top-level CMakeLists.txt.
#include "program/FileVersion.h"

EXTSCAN_DEFINE_VERSION_NOTE(EXTSCAN_VERSION_MAJOR, EXTSCAN_VERSION_MINOR, EXTSCAN_VERSION_RELEASE,
                            EXTSCAN_VERSION_BUILD);
