#include "text/GroupKey.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <stdexcept>

#include "text/AsciiCase.h"
#include "text/Utf8.h"

namespace extscan {
namespace {

const UNormalizer2* Nfd() {
  static const UNormalizer2* const nfd = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status) || !n) throw std::runtime_error("Cannot open the ICU normalisation");
    return n;
  }();
  return nfd;
}

// Out = NFD(In).
void Decompose(const std::u16string& In, std::u16string& Out) {
  UErrorCode status = U_ZERO_ERROR;
  // A decomposition is rarely longer than three times its text; retried
  // with the length ICU asks for when it is.
  Out.resize(In.size() * 3 + 4);
  int32_t n = unorm2_normalize(Nfd(), reinterpret_cast<const UChar*>(In.data()),
                               static_cast<int32_t>(In.size()), reinterpret_cast<UChar*>(Out.data()),
                               static_cast<int32_t>(Out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    Out.resize(static_cast<size_t>(n));
    n = unorm2_normalize(Nfd(), reinterpret_cast<const UChar*>(In.data()),
                         static_cast<int32_t>(In.size()), reinterpret_cast<UChar*>(Out.data()),
                         static_cast<int32_t>(Out.size()), &status);
  }
  if (U_FAILURE(status)) throw std::runtime_error("Cannot normalise a key");
  Out.resize(static_cast<size_t>(n));
}

void PushUtf16(std::u16string& Out, char32_t Cp) {
  if (Cp < 0x10000) {
    Out.push_back(static_cast<char16_t>(Cp));
  } else {
    Cp -= 0x10000;
    Out.push_back(static_cast<char16_t>(0xD800 + (Cp >> 10)));
    Out.push_back(static_cast<char16_t>(0xDC00 + (Cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& Out, char32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

// The form of one run of well-formed text (UTF-16 in Run), appended as UTF-8.
void AppendRunForm(const std::u16string& Run, std::string& Out, bool FoldCase) {
  thread_local std::u16string decomposed, folded;
  Decompose(Run, decomposed);
  if (FoldCase) {
    folded.clear();
    for (size_t i = 0; i < decomposed.size();) {
      const size_t at = i;
      UChar32 c;
      U16_NEXT(decomposed.data(), i, decomposed.size(), c);
      // What is left to decompose after NFD is a compatibility character (a
      // ligature, a full-width or circled letter): it folds to one character
      // of its own kind, never to the letters it stands for ("ﬁ" is not
      // "fi"). Every other character folds fully ("ß" and "ẞ" to "ss").
      if (u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE) != U_DT_NONE) {
        PushUtf16(folded, static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
        continue;
      }
      UChar full[8];  // a full folding is at most three characters
      UErrorCode status = U_ZERO_ERROR;
      const int32_t n = u_strFoldCase(full, 8, reinterpret_cast<const UChar*>(decomposed.data() + at),
                                      static_cast<int32_t>(i - at), U_FOLD_CASE_DEFAULT, &status);
      if (U_FAILURE(status) || n > 8) {
        PushUtf16(folded, static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
        continue;
      }
      folded.append(reinterpret_cast<const char16_t*>(full), static_cast<size_t>(n));
    }
    // Folding can give a character that decomposes, or marks out of their
    // canonical order.
    Decompose(folded, decomposed);
  }
  for (size_t i = 0; i < decomposed.size();) {
    UChar32 c;
    U16_NEXT(decomposed.data(), i, decomposed.size(), c);
    AppendUtf8(Out, static_cast<char32_t>(c));
  }
}

bool IsAscii(std::string_view Key) {
  for (const char c : Key)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void AppendGroupForm(std::string_view Key, std::string& Out, bool FoldCase) {
  if (IsAscii(Key)) {
    if (!FoldCase) {
      Out.append(Key);
      return;
    }
    for (const char c : Key) Out += AsciiLower(c);
    return;
  }
  thread_local std::u16string run;
  const size_t n = Key.size();
  for (size_t i = 0; i < n;) {
    run.clear();
    while (i < n) {  // a run of well-formed text
      char32_t cp;
      const size_t length = DecodeUtf8(Key, i, cp);
      if (length == 0) break;
      PushUtf16(run, cp);
      i += length;
    }
    if (!run.empty()) AppendRunForm(run, Out, FoldCase);
    while (i < n) {  // bytes that are not well-formed UTF-8, as they are
      char32_t cp;
      if (DecodeUtf8(Key, i, cp) != 0) break;
      Out += Key[i++];
    }
  }
}

std::string GroupForm(std::string_view Key, bool FoldCase) {
  std::string form;
  AppendGroupForm(Key, form, FoldCase);
  return form;
}

bool SameGroup(std::string_view A, std::string_view B) {
  if (A == B) return true;
  thread_local std::string a, b;
  a.clear();
  b.clear();
  AppendGroupForm(A, a);
  AppendGroupForm(B, b);
  return a == b;
}

int TGroupOrder::Compare(std::string_view A, std::string_view B) const {
  thread_local std::string a, b;
  a.clear();
  b.clear();
  AppendGroupForm(A, a, fold_);
  AppendGroupForm(B, b, fold_);
  if (a == b) return 0;
  const int c = collation_.Compare(a, b);
  if (c != 0) return c;
  return a.compare(b) < 0 ? -1 : 1;  // the sort key's tail: the form's bytes
}

void TGroupOrder::AppendSortKey(std::string_view Key, std::string& Form, std::u16string& Utf16,
                                std::string& Out) const {
  Form.clear();
  AppendGroupForm(Key, Form, fold_);
  collation_.AppendSortKey(Form, Utf16, Out);  // holds no zero byte
  Out += '\0';
  Out += Form;
}

std::string TGroupOrder::SortKey(std::string_view Key) const {
  std::string form, out;
  std::u16string utf16;
  AppendSortKey(Key, form, utf16, out);
  return out;
}

const TGroupOrder& DefaultGroupOrder(bool CaseSensitive) {
  static const TGroupOrder insensitive(DefaultCollator(false), true);
  static const TGroupOrder sensitive(DefaultCollator(true), false);
  return CaseSensitive ? sensitive : insensitive;
}

}  // namespace extscan
