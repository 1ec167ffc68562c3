#pragma once

// The notes box text of the standard torque-and-drag plots, and the note items
// that hydraulics and swab/surge notes share with it (casing depth, hole,
// string, planned-path key points, mud properties).
//
// A notes text is assembled from note codes (the scenario's `tadnotes`,
// `hydnotes`, `sasnotes`): one item per letter, in order, each ending with a
// line break; a blank asks for an empty line. Each item reads the saved
// scenario record (stored units) and the rows of the input table it lists, and
// writes numbers in the display units in force. Lines break with a single
// carriage return. Fixed texts pass through translatetext.
//
// The selection dialog and the check boxes of the scenario window change the
// codes through notelists / notecodes and addnotecode.

#include "scenario/hydnotes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zelkor::scenario {

// --- The rows the items list -----------------------------------------------------------------
// Stored units; each table in the dataset's current order.
struct HoleNoteRow {
    double depth = 0, diam = 0;
    QString desc;
};
struct StringNoteRow {
    double length = 0, cumlen = 0, pod = 0, cdiam = 0;
    bool centflag = false;
    QString desc;
};
struct FfNoteRow {
    double depth = 0, puff = 0, soff = 0, tqff = 0;
    bool calc = false;
};
// A row of the annulus weights (depth) or of the pipe fill weights (length).
struct MudNoteRow {
    double depth = 0, fillwt = 0;
    std::array<double, 6> fann{}; // 600, 300, 200, 100, 6, 3 rpm
};
// A key point of the planned path.
struct KeyPointRow {
    double depth = 0, inc = 0, azi = 0;
    QString remark;
};
struct TadNoteTables {
    std::vector<HoleNoteRow> hole;
    std::vector<StringNoteRow> string;
    std::vector<FfNoteRow> ffprof;
    std::vector<MudNoteRow> annwts, fillwts;
    std::vector<KeyPointRow> keypoints; // rows of planpath with keypnt set
};
// From the global tables hole, string, ffprof, annwts, fillwts and planpath.
TadNoteTables readtadnotetables();

// --- Items -----------------------------------------------------------------------------------
QString casing_note(const NoteRecord& rec);
QString block_note(const NoteRecord& rec);
QString topdrv_note();
QString hole_note(const NoteRecord& rec, const std::vector<HoleNoteRow>& hole);
QString string_note(const NoteRecord& rec, const std::vector<StringNoteRow>& string);
QString cent_note(const std::vector<StringNoteRow>& string);
// "Not reaming", or the reaming RPM (as typed, or "as per legend") and on a
// second line the reaming speed (or "as per legend").
QString ream_note(const NoteRecord& rec, bool reaming, bool rpmlegend, bool speedlegend);
// Rows marked calculated read "As per legend" when fflegend is set.
QString ff_note(const std::vector<FfNoteRow>& ffprof, bool fflegend);
// The base mud; "Mud program modelled" when the programme is switched on and
// the kind's run applied it (programme: takesmudprogramme of the kind).
QString mud_note(const NoteRecord& rec, bool programme);
QString awt_note(const std::vector<MudNoteRow>& annwts);
QString fwt_note(const NoteRecord& rec, const std::vector<MudNoteRow>& fillwts);
// With intervals in use the interval text, else "as per legend" when the
// kind varies the value, else the record's value.
QString wob_note(const NoteRecord& rec, bool woblegend);
QString opull_note(const NoteRecord& rec, bool opulllegend);
QString lift_note(const NoteRecord& rec);
QString kpt_note(const std::vector<KeyPointRow>& keypoints);
QString jnt_note(const NoteRecord& rec);
QString trq_note(const NoteRecord& rec);

// --- Assembly --------------------------------------------------------------------------------
// The notes of a torque-and-drag risk kind ("DF" .. "RS"): the quantity the
// kind varies is written "as per legend"; after a hindcast the mud, WOB and
// overpull come from measured data. Letters: G B T H S C R E F M A P W O L K J
// Q U; others give nothing.
QString tad_note(const QString& codes, const QString& kind, const NoteRecord& rec, const TadNoteTables& t,
                 bool hindcast);

// The items hydraulics and swab/surge notes take from here: G, H, S, K and M
// (mud properties, for the plot kind "hf", "sv" ...); empty for other letters.
SharedNoteItem sharednoteitems(const NoteRecord& rec, const TadNoteTables& t, const QString& kind);

// --- Choosing the codes ----------------------------------------------------------------------
enum class NoteType { Tad, Hyd, Sas };

// The field of the scenario record holding the codes, its width, the
// dialog's caption (untranslated) and the number of blank lines on offer.
struct NoteTypeInfo {
    const char* field;
    int width;
    const char* caption;
    int blanks;
};
NoteTypeInfo noteinfo(NoteType type);

// One entry of a selection list: the code character (a blank for an empty
// line) and the text shown ("G - casinG depth", translated).
struct NoteEntry {
    QChar code;
    QString text;
};
struct NoteLists {
    std::vector<NoteEntry> chosen;    // the codes in order
    std::vector<NoteEntry> available; // the catalogue entries not chosen, then the blank lines left
};
// The lists of the selection dialog for the codes. A character of the codes
// without a catalogue entry is listed among the chosen ones under its own
// letter, so confirming the dialog keeps it; lower-case letters are listed as
// their capitals.
NoteLists notelists(NoteType type, const QString& codes);
// The catalogue of a type: "G - casinG depth" ... in the dialog's order.
QStringList notecatalogue(NoteType type);

// Adds the letter of a ticked check box to torque-and-drag codes: nothing when
// it is there already; a blank first when the codes hold a blank (so the
// letter starts its own group); never past the field's 30 characters. The
// result has no trailing blanks.
QString addnotecode(const QString& codes, QChar letter);

} // namespace zelkor::scenario
