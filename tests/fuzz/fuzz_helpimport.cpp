// Fuzz target: the help import of an exchange file from the input. Any file
// is imported whole, or refused with a message leaving the help table as it
// was and out of any edit.

#include "data/dataset.h"
#include "data/store.h"
#include "shell/help.h"

#include "fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The help table as the program holds it: the fields of its definition and two pages.
zelkor::data::Dataset& resetHelp() {
    using namespace zelkor::data;
    static bool created = false;
    if (!created) {
        createdatasets();
        Dataset& h = table(QStringLiteral("help"));
        h.addField("code", FieldType::String, 20);
        h.addField("title", FieldType::String, 50);
        h.addField("parent", FieldType::String, 20);
        h.addField("content", FieldType::Memo);
        h.addField("translate", FieldType::Memo);
        h.addField("contdate", FieldType::Date);
        h.addField("transdate", FieldType::Date);
        h.createDataSet();
        created = true;
    }
    Dataset& h = table(QStringLiteral("help"));
    h.emptyDataSet();
    for (const char* code : {"MAIN", "WELLS"}) {
        h.append();
        h.setValue("code", QString::fromLatin1(code));
        h.setValue("title", QStringLiteral("Title"));
        h.setValue("content", QStringLiteral("<p>Text</p>"));
        h.setValue("contdate", QDate(2020, 1, 1));
        h.post();
    }
    return h;
}

QByteArray snapshot(zelkor::data::Dataset& h) {
    QByteArray s;
    for (int row = 0; row < h.physicalCount(); ++row)
        for (int f = 0; f < h.fieldCount(); ++f)
            s += h.cellString(row, f).toUtf8() + '\x1f';
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    if (size < 1)
        return 0;
    static QTemporaryDir dir;
    data::Dataset& help = resetHelp();
    const QByteArray before = snapshot(help);

    shell::HelpImport c;
    c.file = dir.filePath(QStringLiteral("update_help_200101-1200.zkv"));
    c.english = data[0] & 1;
    c.alternate = data[0] & 2;
    c.pages = QChar("AMC?"[(data[0] >> 2) % 4]);
    c.since = data[0] & 0x10 ? QDate(2019, 6, 1) : QDate();
    if (!writeinput(c.file, data, size, 1))
        return 0;
    QString report;
    const Status s = shell::importhelp(c, &report);
    if (help.state() != data::DatasetState::Browse)
        __builtin_trap(); // the help table is left in an edit
    if (!s.ok() && (s.message().isEmpty() || snapshot(help) != before))
        __builtin_trap(); // a refusal says why and imports nothing
    return 0;
}
