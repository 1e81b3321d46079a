/* Built under their own names (math_private.h): no aliases. */
#define libm_alias_finite(from, to)
