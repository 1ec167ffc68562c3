#pragma once

// The small hydraulics calculators: bit nozzle hydraulics at one flow rate,
// nozzle areas, and the pressure loss of one surface pipe. The windows read
// and show the values; the numbers are worked out here.

#include "calc/hydcalcs.h"

namespace zelkor::calc {

struct BitHydraulics {
    double dp = 0.0;     // pressure drop across the nozzles, psi
    double hhp = 0.0;    // hydraulic horsepower at the bit
    double hsi = 0.0;    // horsepower per square inch of bit area
    double vj = 0.0;     // jet velocity, ft/s
    double impact = 0.0; // jet impact force, lbf
};

// q gpm of mw ppg through tfa in2 of nozzles with discharge coefficient cd (0:
// 0.98) on a bit of bitArea in2. Nothing for a flow or area of 0 or less.
BitHydraulics bithydraulics(double q, double mw, double tfa, double cd, double bitArea);

// The flow area of qty nozzles of a diameter in 32nds of an inch, in2.
double nozzlearea(int qty, double diam32);

// The frictional loss (psi) of len ft of surface pipe of inside diameter id at
// q gpm, with the fluid of the state (hyd_readmodel and hyd_readmud first).
// 0 for a pipe without length or diameter, or a flow the kernel cannot use.
double surfacepipeloss(const HydState& s, double q, double id, double len, double mw);

} // namespace zelkor::calc
