#pragma once

// The programme points of the scenario runs live with the calculations, which
// apply them at a bit depth as the runs do; the runs name them here.

#include "calc/progarray.h"

namespace zelkor::scenario {

using calc::create_hprog_array;
using calc::create_prog_array;
using calc::ProgInputs;
using calc::ProgList;
using calc::ProgRow;
using calc::readproginputs;
using calc::tprogrec;

} // namespace zelkor::scenario
