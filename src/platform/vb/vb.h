#pragma once
// The VB-runtime semantics the program's procedures are written in, on QString: 1-based text
// functions, VB's pattern matching, number texts with the Russian decimal comma whatever the
// machine's locale, VB's conversions and rounding, dates through a settable clock, windows-1251
// text files, and Err as an exception. Left out: Variants, and every runtime function the
// program does not use.
#include "platform/error/VbError.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"
