#pragma once

// The plain decimals that make up nearly every number of a log or a table
// ("-12.345", "2500", ".5"), read without the general number reader.

#include <cstdint>

namespace zelkor::data {

// Powers of ten a double holds exactly.
inline constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal (a minus or not, digits, a point and digits) read from p on:
// where it stops, or null when what stands there is no plain decimal of at
// most 19 digits, at most 22 after the point, that read as a whole number a
// double holds exactly. Both that number and the power of ten are exact, so
// the one division is rounded once, to the very double std::from_chars gives.
// Anything else (an exponent, more digits) is left to the general reader.
[[gnu::always_inline]] inline const char* readPlainDecimal(const char* p, const char* end, double& out) {
    const bool negative = p != end && *p == '-';
    p += negative;
    uint64_t whole = 0;
    const auto digits = [&p, end, &whole] {
        const char* const from = p;
        while (p != end && static_cast<unsigned char>(*p - '0') < 10)
            whole = whole * 10 + uint64_t(*p++ - '0');
        return p - from;
    };
    const auto before = digits();
    const auto decimals = p != end && *p == '.' ? (++p, digits()) : 0;
    if (before + decimals == 0 || before + decimals > 19 || decimals > 22 || whole > (uint64_t(1) << 53))
        return nullptr;
    const double v = decimals ? double(whole) / kExactTens[decimals] : double(whole);
    out = negative ? -v : v;
    return p;
}

} // namespace zelkor::data
