// Whether the build may use SSE2, the vector instructions every x86-64 processor has (on
// Linux and Windows alike): GLYPHDOT_HAVE_SSE2 is 1, and its intrinsics are declared, when
// it may. Code that uses them keeps a plain version for other targets.
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define GLYPHDOT_HAVE_SSE2 1
#else
#define GLYPHDOT_HAVE_SSE2 0
#endif
