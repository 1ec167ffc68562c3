#pragma once

// Tube strength: the tension capacity, burst and collapse pressures and the
// torsional yield of a tube (drill pipe, casing, tubing) from its diameters,
// the minimum yield of its grade, its remaining wall and an axial tension.
// Collapse follows the four regimes of API 5C3 (yield, plastic, transition,
// elastic) with the yield of the axial-stress-equivalent grade; torsion is the
// API RP 7G torsional yield. Units: inches, psi, lbf, ft-lbf.
//
// One call computes everything; the getters read the last results, -999 for
// a result that was not computed or is negative.

namespace zelkor::wellbore {

enum class CollapseRegime { None, Yield, Plastic, Transition, Elastic };

struct TubeStrength {
    double tension = -999;  // lbf
    double burst = -999;    // psi
    double collapse = -999; // psi
    double torsion = -999;  // ft-lbf, without tension
    // How the collapse was found, for callers that show it.
    CollapseRegime regime = CollapseRegime::None;
    double slenderness = 0;                         // D/t of the remaining wall
    double yieldPlastic = 0, plasticTransition = 0; // regime boundaries of D/t
    double transitionElastic = 0;
};

// Computes every result of a tube into out (reset to -999 first). False, with
// the results left at -999, for tension < 0, id <= 0, id >= od, yield <= 0,
// no remaining wall or inputs that are not numbers. False too when the
// arithmetic fails, and then only the results it produced are set: a tension
// whose axial stress exceeds the yield keeps the torsional yield while the
// equivalent-grade root still exists; a tension so close to the capacity that
// the collapse regimes cannot be told apart keeps everything but the collapse.
bool pipestrength(TubeStrength& out, double od, double id, double yield, double wallpct, double tension);

// The program's results and the getters of the last call.
TubeStrength& tubestrength();
bool pipestrength(double od, double id, double yield, double wallpct, double tension);
float pipetension();
float pipeburst();
float pipecollapse();
float pipetorsion();

} // namespace zelkor::wellbore
