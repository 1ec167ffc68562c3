#pragma once

// The note items that only the notes boxes of hydraulics and swab/surge plots
// use: rheology model, circulation profiles, DAPC or fixed annulus pressure,
// bypass, surface pipe, flow rate, cuttings diameter, ROP, string velocity,
// open pipe, flow from pumping, mud columns and mud depth effects.
//
// Each item reads the saved scenario record (stored units) and, where it lists
// a table, that table's rows; numbers are shown in the display units in force.
// Lines break with a single carriage return. Fixed texts pass through
// translatetext; units, numbers and codes do not.

#include "calc/calcinputs.h"

#include <QString>

#include <vector>

namespace zelkor::scenario {

using NoteRecord = calc::ScenarioValues;

// "Rheological Model : " and the model of `hmodel` (hydraulics) or `smodel`
// (swab/surge): P, B, H exactly; anything else "Not defined".
QString hmod_note(const NoteRecord& rec);
QString smod_note(const NoteRecord& rec);
// The annulus (`acprofile`, `anncirc`) and fill (`fcprofile`, `fillcirc`)
// circulation profiles: each row's values times the record's base mud.
QString acp_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& anncirc);
QString fcp_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& fillcirc);
// DAPC target ECD, else the fixed annulus pressure, else empty.
QString dap_note(const NoteRecord& rec);
// The circulating sub by `bytype`.
QString byp_note(const NoteRecord& rec);
// The surface pipe length and diameter.
QString srf_note(const NoteRecord& rec);
// Flow rate, cuttings diameter, ROP: "as per legend" for the kind that varies
// them, "from Measured data" after a hindcast (flow and ROP), else the value.
QString flow_note(const NoteRecord& rec, bool legend, bool hindcast);
QString cdiam_note(const NoteRecord& rec, bool legend);
QString rop_note(const NoteRecord& rec, bool legend, bool hindcast);
// String velocity: "as per legend" for SV, else the record's `speed`.
QString speed_note(const NoteRecord& rec, bool legend);
// Open or closed pipe, flow from pumping, for the directions of the last run.
QString open_note(const NoteRecord& rec, bool runsurge, bool runswab);
QString flw_note(const NoteRecord& rec, bool runsurge, bool runswab);
// The initial surge and final swab mud columns (stored mud weights).
QString col_note(const NoteRecord& rec, bool runsurge, bool runswab, const std::vector<calc::FluidRow>& srgcol,
                 const std::vector<calc::FluidRow>& swbcol);
// The mud depth effects (`depeff`, `ssmde`).
QString eff_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& ssmde);

} // namespace zelkor::scenario
