// The program's version inside its own ELF file. Linux executables have no
// version resource, so the build puts an ELF note of ours into the
// executable (section ".note.extscan.version", owner "extscan") that holds
// the four numbers Major.Minor.Release.Build, and GetFileVersion reads them
// back from any file it is given, without loading or running it.
#pragma once

#include <cstdint>
#include <string>

namespace extscan {

// The note's owner name and type; the descriptor is four 32-bit words in the
// file's byte order, each below 65536.
inline constexpr char kVersionNoteName[] = "extscan";
inline constexpr uint32_t kVersionNoteType = 0x56455201;  // "VER", 1

// The note as the compiler lays it out in an object file of this machine.
struct TVersionNote {
  uint32_t NameSize;
  uint32_t DescSize;
  uint32_t Type;
  char Name[8];  // kVersionNoteName with its terminating zero, 4-aligned
  uint32_t Desc[4];
};

// Reads the version note of an ELF file (32 or 64 bit, either byte order),
// through its section headers or, where they are missing, its program
// headers. True with the four numbers when the note was found and is well
// formed; otherwise false with all four 0: a missing or unreadable file, a
// file that is not ELF, an ELF file without the note, a truncated or damaged
// one. Never reads past the end of the file.
bool GetFileVersion(const std::string& fileName, uint16_t& Major, uint16_t& Minor,
                    uint16_t& Release, uint16_t& Build);

}  // namespace extscan

// Defines the note in the program that includes it (one translation unit of
// the executable). The section name starts with ".note", so the linker keeps
// it as a note and places it in a PT_NOTE segment.
#define EXTSCAN_DEFINE_VERSION_NOTE(major, minor, release, build)                           \
  __attribute__((section(".note.extscan.version"), used,                                    \
                 aligned(4))) static const ::extscan::TVersionNote extscan_version_note = { \
      sizeof(::extscan::kVersionNoteName),                                                  \
      16,                                                                                   \
      ::extscan::kVersionNoteType,                                                          \
      "extscan",                                                                            \
      {(major), (minor), (release), (build)}}
