#pragma once
// Integer minimum, maximum, sign and absolute values.

inline int MinInt(int a, int b) {
    return a < b ? a : b;
}
inline int MaxInt(int a, int b) {
    return a > b ? a : b;
}
inline int SignOfInt(int a) {
    return a > 0 ? 1 : (a < 0 ? -1 : 0);
}
// The absolute value; the most negative int, which has none, stays as it is.
inline int AbsInt(int a) {
    return a < 0 && a != -2147483647 - 1 ? -a : a;
}
inline double AbsDouble(double x) {
    return x < 0 ? -x : x;
}
