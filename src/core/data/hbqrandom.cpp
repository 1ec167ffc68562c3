#include "data/hbqutils.h"

#include <QDateTime>

#include <cmath>

namespace zelkor::data {

int Lcg32::below(int range) {
    if (range <= 0)
        return 0;
    return int((std::uint64_t(next()) * std::uint32_t(range)) >> 32);
}

// Leva, "A fast normal random number generator" (1992): ratio of uniforms with
// a quadratic squeeze, in single precision.
float Lcg32::gauss(float mean, float stdDev) {
    float u = 1.0f, v = 0.0f;
    // Acceptance is about 73 % a round; the bound only guards against a
    // generator stuck in rejections, which the full-period sequence never is.
    for (int round = 0; round < 10000; ++round) {
        do {
            u = float(uniform());
        } while (u == 0.0f);
        v = 1.7156f * (float(uniform()) - 0.5f);
        const float x = u - 0.449871f;
        const float y = std::fabs(v) + 0.386595f;
        const float q = x * x + y * (0.196f * y - 0.25472f * x);
        if (q < 0.27597f)
            break;
        if (q > 0.27846f)
            continue;
        if (v * v < -4.0f * std::log(u) * u * u)
            break;
    }
    return mean + stdDev * v / u;
}

Lcg32& defaultRandom() {
    static Lcg32 generator;
    return generator;
}

void randomize() {
    defaultRandom().seed(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
}

void setRandSeed(std::uint32_t seed) {
    defaultRandom().seed(seed);
}

std::uint32_t randSeed() {
    return defaultRandom().state();
}

double randomUniform() {
    return defaultRandom().uniform();
}

int randomInt(int range) {
    return defaultRandom().below(range);
}

float gaussrand(float mean, float stdDev) {
    return defaultRandom().gauss(mean, stdDev);
}

} // namespace zelkor::data
