/* glibc's __math_invalidf: the NaN of an invalid argument (infinity), raising the exception. */
float __math_invalidf(float x) {
    return (x - x) / (x - x);
}
