// A program that carries the version note 7.8.9.65535, for the tests of
// GetFileVersion on a real executable.
#include "program/FileVersion.h"

EXTSCAN_DEFINE_VERSION_NOTE(7, 8, 9, 65535);

int main() { return 0; }
