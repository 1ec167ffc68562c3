#pragma once

// The well register: the checks on codes that become directory names, the
// proposal of a new well's directory from the directory format, the well
// header file of a well directory, and the registration of a well whose
// directory already exists.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>

#include <array>

namespace zelkor::shell {

// A code or name that becomes a file or directory name must be non-blank, at
// most maxLength characters, and free of "/", "\", "..", control characters
// and a leading dot. what names it in the message ("Well code").
Status checkfilecode(const QString& code, int maxLength, const QString& what = QStringLiteral("Code"));

// The values a directory format's tokens stand for.
struct WellNames {
    QString code, name, field, location, operatorName;
};

// The directory format when none is stored.
inline const QString kDefaultDirfmt = QStringLiteral("<system>/<code>");

// The directory proposed for a new well: the format's components joined with
// "/", "<system>" giving the start-up directory and the tokens "<code>",
// "<name>", "<field>", "<location>", "<operator>" the well's values; no
// trailing "/". A blank format proposes the start-up directory followed by the
// code. A component that resolves to nothing gives an empty proposal. A token
// value that cannot be a folder name is refused with its message.
Status getdefdir(const QString& dirfmt, const QString& appdir, const WellNames& well, QString& directory);

// Creates a well directory with its missing parents.
Status createwelldir(const QString& directory);

// Writes "wellhdr.zkv" into directory: one record copied from the current row
// of a dataset with the well fields (a wells row or a header).
Status save_whd(const data::Dataset& well, const QString& directory);

// Reads a well header file chosen by the user. The file must be named
// "wellhdr.zkv"; directory receives its folder with a trailing "/".
Status readwellheader(const QString& file, data::Dataset& whd, QString& directory);

// Registers the well of a header: the `wells` row of the header's code is
// overwritten (its last scenario type kept) or appended, given the directory
// and the header's fields, and `wells` is saved. The header itself is saved
// into the directory first (the user may have changed it).
Status registerwell(data::Dataset& whd, const QString& directory);

// The directory format as the format dialog edits it: a parent (the start-up
// directory or a user path) and up to five levels, each a token ("<code>" ...),
// a folder name or empty (not used).
struct DirFormat {
    bool system = true;
    QString parent;
    std::array<QString, 5> levels{QStringLiteral("<code>")};
};
DirFormat parsedirfmt(const QString& dirfmt);
// The format text of a dialog's choices; refused when the parent or the first
// level is blank, with the dialog's message.
Status builddirfmt(const DirFormat& format, QString& dirfmt);

} // namespace zelkor::shell
