/* glibc's evaluation barriers, as plain C. */
#define math_force_eval(x)                        \
    do {                                          \
        volatile __typeof__(x) force_eval_ = (x); \
        (void)force_eval_;                        \
    } while (0)
#define math_opt_barrier(x) (x)
