/* What glibc's single-precision sinf, cosf, sincosf, atan2f and atanf (sysdeps/ieee754/flt-32)
   take from the rest of glibc's tree, for building them alone into the web build
   (scripts/web-libs.sh): the browser's C library (musl) rounds these differently from glibc for
   some arguments,
   and the committed flights are recorded with glibc's. Included before each source file. */
#include <stdint.h>
#define attribute_hidden
#ifndef __glibc_likely
#define __glibc_likely(c) __builtin_expect(!!(c), 1)
#define __glibc_unlikely(c) __builtin_expect(!!(c), 0)
#endif
#define SINF sinf
#define COSF cosf
#define SINCOSF sincosf
/* atan2f and atanf: glibc's own (musl's round differently for some arguments), by their names. */
#define __ieee754_atan2f atan2f
#define __atanf atanf
#define GET_FLOAT_WORD(i, d) \
    do {                     \
        union {              \
            float f;         \
            int32_t w;       \
        } u_;                \
        u_.f = (d);          \
        (i) = u_.w;          \
    } while (0)
#define SET_FLOAT_WORD(d, i) \
    do {                     \
        union {              \
            float f;         \
            int32_t w;       \
        } u_;                \
        u_.w = (i);          \
        (d) = u_.f;          \
    } while (0)
