/*
 * On x86 only, clears the x87 control word's precision bits and sets single precision.
 */
#include "platform/FloatingPoint.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

void setSinglePrecisionFpu() {
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t word;
    _FPU_GETCW(word);
    word = static_cast<fpu_control_t>((word & ~_FPU_EXTENDED) | _FPU_SINGLE);
    _FPU_SETCW(word);
#endif
}
