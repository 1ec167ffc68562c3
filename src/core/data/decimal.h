#pragma once

// Reading a decimal number text quickly, for the table file reader.
//
// Most numbers the program writes have at most 15 significant digits and a
// small exponent. Such a number is an integer of at most 2^53 (exact in a
// double) times or divided by a power of ten up to 10^22 (also exact), so one
// correctly rounded multiplication or division gives the correctly rounded
// value: the double std::from_chars gives, without its general machinery.

#include <charconv>
#include <cstdint>
#include <system_error>

namespace zelkor::data {

// The text [b, e) as a number: optional "-", digits, optionally "." and
// digits, an optional exponent; nothing before or after. False for anything else and
// for numbers outside the exact range: the caller reads those the general way.
inline bool readshortdecimal(const char* b, const char* e, double& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = b;
    const bool negative = p < e && *p == '-';
    if (negative)
        ++p;
    uint64_t m = 0;
    int digits = 0, exp10 = 0;
    bool any = false;
    const auto digit = [&p, e] { return p < e && unsigned(*p - '0') < 10; };
    const auto take = [&](bool fraction) {
        if (digits >= 19)
            return false; // more digits than a 64-bit integer holds
        m = m * 10 + unsigned(*p - '0');
        if (m != 0)
            ++digits; // leading zeros are not significant
        if (fraction)
            --exp10;
        any = true;
        ++p;
        return true;
    };
    while (digit())
        if (!take(false))
            return false;
    if (!any)
        return false; // ".5": left to the general reader
    if (p < e && *p == '.') {
        ++p;
        if (!digit())
            return false; // "1.": likewise
        while (digit())
            if (!take(true))
                return false;
    }
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool down = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+'))
            ++p;
        if (!digit())
            return false;
        int x = 0;
        while (digit()) {
            if (x < 100000)
                x = x * 10 + (*p - '0');
            ++p;
        }
        exp10 += down ? -x : x;
    }
    if (p != e || m > (uint64_t(1) << 53))
        return false;
    double v = double(m);
    if (m != 0) {
        if (exp10 < -22 || exp10 > 22)
            return false;
        v = exp10 < 0 ? v / kPow10[-exp10] : v * kPow10[exp10];
    }
    out = negative ? -v : v;
    return true;
}

} // namespace zelkor::data
