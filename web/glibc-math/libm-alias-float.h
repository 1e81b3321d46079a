/* The functions are built under their own names (math_private.h): no aliases. */
#define libm_alias_float(from, to)
