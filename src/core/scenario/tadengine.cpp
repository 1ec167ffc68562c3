#include "scenario/tadengine.h"

namespace zelkor::scenario {

namespace {
TadEngineMaker& maker() {
    static TadEngineMaker m;
    return m;
}
} // namespace

void settadenginemaker(TadEngineMaker m) {
    maker() = std::move(m);
}

std::unique_ptr<TadEngine> maketadengine() {
    return maker() ? maker()() : nullptr;
}

} // namespace zelkor::scenario
