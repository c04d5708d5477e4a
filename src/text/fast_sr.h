// Lg2::FastSR: string replacement in one pass, for large texts.
#pragma once
#include "platform/base/ansistring.h"

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = int;   // rfReplaceAll | rfIgnoreCase

namespace Lg2 {
// Replaces OldPattern by NewPattern in S: the first occurrence, or every one with rfReplaceAll;
// rfIgnoreCase compares upper-cased (code page 1251) copies while the result copies S itself.
// Matches never overlap and replaced text is not searched again.
AnsiString FastSR(const AnsiString& S, const AnsiString& OldPattern, const AnsiString& NewPattern, TReplaceFlags Flags);
}  // namespace Lg2
