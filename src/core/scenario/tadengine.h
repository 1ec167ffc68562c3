#pragma once

// The torque-and-drag engine the program's runs use: the program's engine
// state (calc::tad()) loaded from a snapshot of the current scenario's
// tables, with its trace files in the scenario directory. Tests install a
// maker of their own.

#include "scenario/tadplan.h"

#include <functional>
#include <memory>

namespace zelkor::scenario {

using TadEngineMaker = std::function<std::unique_ptr<TadEngine>()>;
// Replaces the program's engine (nullptr restores it).
void settadenginemaker(TadEngineMaker maker);
// A new engine for one run, on a snapshot taken now (after the record was saved).
std::unique_ptr<TadEngine> maketadengine();
// The program's engine on the given inputs rather than on the current
// scenario's tables (the maker installed by a test is not asked).
std::unique_ptr<TadEngine> maketadengine(const calc::CalcInputs& inputs);

} // namespace zelkor::scenario
