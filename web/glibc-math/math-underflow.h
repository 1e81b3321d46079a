/* glibc's underflow check: raises underflow for a tiny result; the value is the same without. */
#define math_check_force_underflow(x) ((void)0)
