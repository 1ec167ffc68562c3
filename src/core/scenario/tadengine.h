#pragma once

// The torque-and-drag engine the program's runs use. The engine module
// installs a maker at start-up; until one is installed the runs say that the
// calculation is not available. Tests install their own.

#include "scenario/tadplan.h"

#include <functional>
#include <memory>

namespace zelkor::scenario {

using TadEngineMaker = std::function<std::unique_ptr<TadEngine>()>;
void settadenginemaker(TadEngineMaker maker);
// A new engine for one run; nullptr when none is installed.
std::unique_ptr<TadEngine> maketadengine();

} // namespace zelkor::scenario
