/*
 * Holds the one plot engine and guards access to its numbered slots and datasets; the bit depth is
 * passed straight through to the calc module.
 */
#include "plot/plotstate.h"

#include "calc/calcprofile.h"

#include <stdexcept>

namespace zelkor::plot {

GraphSlot& PlotEngine::slot(int n) {
    if (n < 1 || n > kMaxGraphs)
        throw std::out_of_range("graph slot out of range");
    return graphs[size_t(n)];
}

data::Dataset& PlotEngine::data(int n) {
    if (n < 1 || n > kMaxGraphs)
        throw std::out_of_range("graph slot out of range");
    if (!pool[size_t(n)])
        pool[size_t(n)] = std::make_unique<data::Dataset>();
    return *pool[size_t(n)];
}

void PlotEngine::allocatepool() {
    // Replacing a dataset destroys the old one, so references taken earlier from data() must not
    // be used afterwards.
    for (int n = 1; n <= kMaxGraphs; ++n)
        pool[size_t(n)] = std::make_unique<data::Dataset>(QStringLiteral("plotdata%1").arg(n));
}

PlotEngine& plotengine() {
    static PlotEngine engine;
    return engine;
}

void reset_plotstate() {
    // The slots, the pool and profilesused keep their old contents.
    plotengine().state = -1;
    plotengine().plotcode.clear();
    plotengine().cross = false;
}

void set_bitdepth(double depth) {
    calc::set_profiledepth(depth);
}

double bitdepth() {
    return calc::profiledepth();
}

bool uses_profiles() {
    return plotengine().profilesused;
}

} // namespace zelkor::plot
