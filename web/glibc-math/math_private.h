/* What glibc's single-precision sinf, cosf and sincosf (sysdeps/ieee754/flt-32) take from the
   rest of glibc's tree, for building them alone into the web build (scripts/web-libs.sh):
   the browser's C library (musl) rounds these three differently from glibc for some arguments,
   and the committed flights are recorded with glibc's. Included before each source file. */
#define attribute_hidden
#ifndef __glibc_likely
#define __glibc_likely(c) __builtin_expect(!!(c), 1)
#define __glibc_unlikely(c) __builtin_expect(!!(c), 0)
#endif
#define SINF sinf
#define COSF cosf
#define SINCOSF sincosf
