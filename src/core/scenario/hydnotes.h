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

#include <functional>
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

// The notes text from a string of note codes: one item per letter in order,
// each followed by a line break; a blank asks for an empty line (none after an
// empty item). Letters are read case-insensitively.
QString assemble_note(const QString& codes, const std::function<QString(QChar)>& item);

// The tables the items list.
struct NoteTables {
    std::vector<calc::FluidRow> anncirc, fillcirc, srgcol, swbcol, ssmde;
};
NoteTables readnotetables();

// The items shared with torque-and-drag notes (casing depth, hole, string,
// key points, mud properties), by letter; empty when not given.
using SharedNoteItem = std::function<QString(QChar)>;

// The notes of a hydraulics kind (flags: the kind varies the flow, the ROP,
// the cuttings diameter) and of a swab/surge kind (the string velocity).
QString hyd_note(const QString& codes, const NoteRecord& rec, const NoteTables& t, bool flow, bool rop, bool cuttings,
                 bool hindcast, const SharedNoteItem& shared = {});
QString sas_note(const QString& codes, const NoteRecord& rec, const NoteTables& t, bool velocity, bool runsurge,
                 bool runswab, const SharedNoteItem& shared = {});

} // namespace zelkor::scenario
