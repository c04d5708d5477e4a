/*
 * Walks once through the source, testing for the pattern at each position and adding either the
 * replacement or one original character to the output.
 */
#include "text/fast_sr.h"

#include <string>

namespace Lg2 {
AnsiString FastSR(const AnsiString& S, const AnsiString& OldPattern, const AnsiString& NewPattern, TReplaceFlags Flags) {
  if (OldPattern.IsEmpty()) return S;
  if (S.IsEmpty()) return AnsiString();
  const bool ignore_case = (Flags & rfIgnoreCase) != 0;
  const std::string& src = S.str();
  // Matches are found in hay but copied from src by the same index, which works because
  // upper-casing in a single-byte code page keeps every position.
  const std::string hay = ignore_case ? S.UpperCase().str() : src;
  const std::string pat = ignore_case ? OldPattern.UpperCase().str() : OldPattern.str();
  const std::string& with = NewPattern.str();
  std::string out;
  out.reserve(with.size() > pat.size() ? 2 * (src.size() + pat.size() + with.size()) : src.size());
  bool allowed = true;
  std::size_t i = 0;
  while (i < src.size()) {
    if (allowed && hay.compare(i, pat.size(), pat) == 0) {
      out += with;
      i += pat.size();
      if (!(Flags & rfReplaceAll)) allowed = false;
    } else {
      out += src[i++];
    }
  }
  return AnsiString(std::move(out));
}
}  // namespace Lg2
