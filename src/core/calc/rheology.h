#pragma once

// The fluid-mechanics kernel shared by the hydraulics engine, swab/surge and the
// surface pipe pressure dialog: viscometer (Fann) readings turned into flow-model
// parameters, and the velocity, Reynolds number, regime, friction factor and
// frictional pressure gradient of one flow path (pipe bore, plain annulus,
// annulus widened by junk slots), and the pressure drop across nozzles.
//
// Units are the stored oilfield ones: flow gpm, diameters in, areas in2, mud
// weight ppg, velocities ft/min, gradients psi/ft, readings and yield stresses
// in dial units (lbf/100 ft2), apparent viscosity cP. Everything is double.
//
// Nothing here reads a table or shows a message: the geometry problems of a
// junk-slot annulus come back as a code, and the caller words them; unusable
// readings come back as the text the loads show.

#include <QChar>
#include <QString>

namespace zelkor::calc {

// A drilling fluid: mud weight, the six viscometer readings and its yield stress
// (0: taken from the 6 and 3 rpm readings by Herschel-Bulkley).
struct Fluid {
    double mw = 0.0;
    double r600 = 0.0, r300 = 0.0, r200 = 0.0, r100 = 0.0, r6 = 0.0, r3 = 0.0;
    double yield = 0.0;
};

enum class RheoModel { PowerLaw, Bingham, HerschelBulkley };

// "P" power law, "B" Bingham plastic; anything else (blank included) Herschel-Bulkley.
RheoModel rheoModelFromCode(const QString& code);

// The parameters one model gives a fluid: flow-behaviour index n, consistency K
// (lbf s^n / 100 ft2 on the dial scale), yield stress tau0, the turbulent
// friction coefficients a and b and the critical Reynolds number.
struct FlowModel {
    double n = 0.0;
    double K = 0.0;
    double tau0 = 0.0;
    double a = 0.0;
    double b = 0.0;
    double rec = 0.0;
};

FlowModel powerLawModel(const Fluid& f);
FlowModel binghamModel(const Fluid& f);
FlowModel herschelBulkleyModel(const Fluid& f);
FlowModel flowModel(const Fluid& f, RheoModel model);

// Why a fluid's readings give the model no usable parameters (the losses would
// all be 0 and the carrying index undefined), as the translated message a load
// shows, naming the readings; empty when they do. Every model needs the 600 rpm
// reading above the 300 rpm one; Bingham plastic also a yield point not below 0,
// Herschel-Bulkley its yield stress (given, or 2 x 3 rpm - 6 rpm) below the 300
// rpm reading.
QString rheologyProblem(const Fluid& f, RheoModel model);
// Why readings have no Bingham plastic fit, or empty: the 600 rpm reading must
// be above the 300 rpm one (a plastic viscosity above 0) and not above twice it
// (a yield point, 2 x 300 rpm - 600 rpm, not below 0: a negative one would let
// the fluid flow without wall stress). Part of rheologyProblem for "B".
QString binghamProblem(double r600, double r300);

enum class Regime { None, Laminar, Transition, Turbulent, Invalid };
// "Laminar", "Transition", "Turbulent", "Invalid parameters"; "" for None.
QString regimeText(Regime r);

struct FlowLoss {
    double velocity = 0.0;  // ft/min
    double viscosity = 0.0; // apparent viscosity, cP (annulus only)
    double reynolds = 0.0;
    double friction = 0.0; // Fanning friction factor
    double gradient = 0.0; // psi/ft
    Regime regime = Regime::Invalid;
};

// The friction factor and regime of a Reynolds number: laminar 16/Re up to the
// critical number, above it the Churchill-style blend of laminar, transitional
// (16 Re / Rec^2) and turbulent (a / Re^b) factors; "Transition" up to Rec + 800.
double frictionFactor(const FlowModel& m, double re, Regime& regime);

// Flow through a pipe bore of inside diameter d.
FlowLoss pipeLoss(const FlowModel& m, double q, double d, double mw);
// Flow in a concentric annulus between pipe outside diameter dp and hole dh.
FlowLoss annLoss(const FlowModel& m, double q, double dp, double dh, double mw);

// The same losses at a given velocity (ft/min) instead of a flow, for paths
// whose velocity comes from a moving string: the sign of the velocity is the
// direction of flow and carries into the gradient; shear, Reynolds number and
// friction use its size. pipeLossAt takes the bore diameter d, annLossAt the
// hydraulic diameter dhy (hole minus pipe). Zero outputs for an unusable model,
// a zero velocity or diameter.
FlowLoss pipeLossAt(const FlowModel& m, double v, double d, double mw);
FlowLoss annLossAt(const FlowModel& m, double v, double dhy, double mw);

enum class SlotGeometry {
    Ok,
    AreaNotPositive,   // the flow area past the section is 0 or less: nothing computed
    NegativeEffective, // junk slots larger than the pipe: computed with an effective diameter of 0
};
// Flow past a section whose annular area is widened by a junk slot area jsa.
FlowLoss annLossSlots(const FlowModel& m, double q, double dp, double dh, double jsa, double mw,
                      SlotGeometry& geometry);

// The discharge coefficient used for nozzles: 0.98 when the given one is 0.
double dischargeCoefficient(double cd);
// Pressure drop (psi) across nozzles of total flow area `area` (in2); 0 without area.
double nozzleLoss(double q, double area, double mw, double cd);

} // namespace zelkor::calc
