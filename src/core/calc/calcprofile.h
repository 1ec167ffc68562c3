#pragma once

// Recalculation of one profile result table at the profile bit depth.
//
// The depth and cross plot builders and the export of calculated tables call
// calc_tadprofile, calc_hydprofile or calc_sasprofile with the name of a
// profile table their graphs or files read ("dfprof", "hmprof", "whprof" ...).
// Afterwards the global dataset of that name holds the profile at the plot
// bit depth (profiledepth(), ft) in stored units, and its file
// in the scenario directory is saved. When the plot engine's bit depth is
// exactly 0 it is first set to the scenario `depth`, and keeps that value.
//
// A name that is not one of the operation's tables does nothing further (the
// torque-and-drag and hydraulics operations have loaded their module by then).
// A failed load, a geometry fault or a failed save comes back as the Status to
// show; the dataset is then left as it was. The operations use the program's
// module instances tad(), hyd() and sas(), on the user-interface thread.
//
// The ...profileIn variants do the same from a given snapshot into a given
// dataset, without the plot engine and without saving (tests, worker threads).

#include "calc/calcinputs.h"
#include "data/status.h"

#include <QString>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

struct TadState;
struct HydState;
struct SasState;

Status calc_tadprofile(const QString& table);
Status calc_hydprofile(const QString& table);
Status calc_sasprofile(const QString& table);

// Any of the 19 profile tables, by the module its name belongs to.
Status calc_profile(const QString& table);

// The result windows' recalculation: the profile table at the given bit depth
// (ft), always recomputed and saved; the plot engine's bit depth is left alone.
// A failure leaves the table and its file as they were.
Status calc_profileat(const QString& table, double bitDepth);

// The bit depth a profile table was computed at: its deepest row (the tables
// are indexed on depth). False when the table has no rows.
bool profiledepthof(const data::Dataset& ds, double& depth);

// The bit depth typed in a result window's "Profile depth" box, in display
// units, as a stored depth (ft). An empty box, a text that is not a number,
// or a depth at or above the surface or below the total depth td (ft) is refused
// with a message naming the problem.
Status profiledepthfromtext(const QString& text, double td, double& bitDepth);

// The reaming state of the reaming intervals at a bit depth, given to the
// torque-and-drag series. Reads the snapshot of the state's last load:
// nothing happens unless the scenario's `reamint` flag is on and the bit is at
// or below the casing shoe; then the deepest interval at or above the bit says
// whether, and with which rpm and ROP, the string reams.
void set_reaming(TadState& s, double bitDepth);
void set_reaming(double bitDepth); // on tad()

// The bit depth (ft) at which the profile tables are recalculated: the depth
// and cross plots set it (plot::set_bitdepth); 0 means the scenario's depth.
double profiledepth();
void set_profiledepth(double depth);
// The profile bit depth, after the rule above.
double profile_bitdepth(const ScenarioValues& scen);

// True when table is one of the operation's profile tables.
bool is_tadprofile(const QString& table);
bool is_hydprofile(const QString& table);
bool is_sasprofile(const QString& table);

// unchanged is set true when the torque-and-drag table already held the
// profile at this bit depth (its last row within 1 ft) and nothing was recalculated.
Status tadprofileIn(TadState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out,
                    bool* unchanged = nullptr);
Status hydprofileIn(HydState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out);
Status sasprofileIn(SasState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out);

} // namespace zelkor::calc
