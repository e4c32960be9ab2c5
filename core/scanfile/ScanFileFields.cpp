/*
 * Maps the keys of a saved scan's objects to field codes and back, and sorts number texts into
 * those that fit, are negative, too big or not whole. Entry and header keys have separate lookups,
 * so a key known to one is Unknown to the other.
 */
#include "scanfile/ScanFileFields.h"

namespace extscan {

TField EntryField(std::string_view k) {
  // Choosing by length first leaves at most five comparisons for a key.
  switch (k.size()) {
    case 3:
      if (k == "dev") return TField::Dev;
      if (k == "ino") return TField::Ino;
      break;
    case 4:
      if (k == "name") return TField::Name;
      if (k == "mode") return TField::Mode;
      break;
    case 5:
      if (k == "asize") return TField::Asize;
      if (k == "dsize") return TField::Dsize;
      if (k == "hlnkc") return TField::Hlnkc;
      if (k == "nlink") return TField::Nlink;
      if (k == "mtime") return TField::Mtime;
      break;
    case 6:
      if (k == "notreg") return TField::NotReg;
      break;
    case 8:
      if (k == "excluded") return TField::Excluded;
      break;
    case 10:
      if (k == "read_error") return TField::ReadError;
      break;
  }
  return TField::Unknown;
}

TField MetaField(std::string_view k) {
  if (k == "progname") return TField::ProgName;
  if (k == "progver") return TField::ProgVer;
  if (k == "timestamp") return TField::Timestamp;
  return TField::Unknown;
}

const char* FieldName(TField f) {
  switch (f) {
    case TField::Name: return "name";
    case TField::Asize: return "asize";
    case TField::Dsize: return "dsize";
    case TField::Dev: return "dev";
    case TField::Ino: return "ino";
    case TField::Nlink: return "nlink";
    case TField::Hlnkc: return "hlnkc";
    case TField::NotReg: return "notreg";
    case TField::ReadError: return "read_error";
    case TField::Excluded: return "excluded";
    case TField::Mtime: return "mtime";
    case TField::Mode: return "mode";
    case TField::ProgName: return "progname";
    case TField::ProgVer: return "progver";
    case TField::Timestamp: return "timestamp";
    case TField::Unknown: break;
  }
  return "?";
}

TNumber ParseNumber(std::string_view t, uint64_t& v, int64_t& neg) {
  v = 0;
  neg = 0;
  bool minus = !t.empty() && t[0] == '-';
  size_t i = minus ? 1 : 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    // A point, an exponent or any other non-digit ends up here, so 1e3 counts as a fraction
    // although its value is whole.
    if (c < '0' || c > '9') return TNumber::Fraction;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so v never wraps: 18446744073709551615 passes, and a last digit of
    // 6 is too big.
    if (v > (UINT64_MAX - d) / 10) {
      // Keep reading: a fraction beyond 64 bits is a fraction.
      for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return TNumber::Fraction;
      return TNumber::TooBig;
    }
    v = v * 10 + d;
  }
  if (!minus) return TNumber::Ok;
  // The magnitude must fit INT64_MAX for the negation below, so -9223372036854775808 is refused as
  // well.
  if (v > static_cast<uint64_t>(INT64_MAX)) return TNumber::TooBig;
  neg = -static_cast<int64_t>(v);
  // "-5" leaves 5 in v and -5 in neg; "-0" is an ordinary zero.
  return v == 0 ? TNumber::Ok : TNumber::Negative;
}

}  // namespace extscan
