// The delivered definitions against what the system reads: every global table
// is defined, has the fields other parts of the system read with the types
// they expect, and the index they rely on.

#include "data/store.h"
#include "data/tablesets.h"

#include "core/data/sysdirfixture.h"

#include <QRegularExpression>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// "table: FIELD(type letter) ...": the key fields and a spread of the others.
const char* const kReadFields[] = {
#include "catalogue_fields.inc"
};

// Tables defined only by the windows that use them.
const QStringList kPrivate = {"control", "sect1", "interp", "trans", "witshdr", "witscrv"};

class Catalogue : public test::SysdirFixture {};

TEST_F(Catalogue, EveryGlobalTableIsDefinedAndOpensWithoutAMessage) {
    for (const QString& m : initMessages)
        ADD_FAILURE() << m.toStdString();
    for (const QString& n : store().names()) {
        if (n == "loadbuf" || n == "pplreserved")
            continue;
        EXPECT_TRUE(table(n).active()) << n.toStdString();
        EXPECT_GT(table(n).fieldCount(), 0) << n.toStdString();
    }
    EXPECT_TRUE(loadlibraries().ok());
    EXPECT_TRUE(loadlanguage().ok());
    EXPECT_TRUE(loadscenario().ok());
    EXPECT_TRUE(loadplotdefs().ok());
    for (const QString& n : store().resultTables())
        EXPECT_TRUE(loadscen(table(n), n).ok());
    for (const QString& n : kPrivate) {
        Dataset d;
        EXPECT_TRUE(definetable(d, n)) << n.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(Catalogue, TablesHoldTheFieldsTheSystemReadsWithTheirTypes) {
    static const QRegularExpression item(QStringLiteral("(\\w+)\\((\\w)\\)"));
    int checked = 0;
    for (const char* line : kReadFields) {
        const QString text = QString::fromLatin1(line);
        const QString name = text.section(':', 0, 0);
        Dataset priv;
        Dataset* ds = store().find(name);
        if (!ds || kPrivate.contains(name)) {
            ASSERT_TRUE(definetable(priv, name)) << line;
            ds = &priv;
        }
        for (auto m = item.globalMatch(text.section(':', 1)); m.hasNext();) {
            const auto match = m.next();
            const QString field = match.captured(1);
            const Field* f = ds->findField(field);
            if (!f) {
                ADD_FAILURE() << name.toStdString() << " lacks " << field.toStdString();
                continue;
            }
            EXPECT_EQ(f->type(), fieldTypeFromLetter(match.captured(2)))
                << name.toStdString() << "." << field.toStdString() << " should be " << match.captured(2).toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 900);
}

TEST_F(Catalogue, SharedDefinitionsGiveTheSameFields) {
    const std::pair<const char*, const char*> shared[] = {
        {"planpath", "path"}, {"actpath", "path"},  {"dfprof", "drprof"}, {"rssurf", "drsurf"}, {"hcprof", "hyprof"},
        {"hfsurf", "hysurf"}, {"uvprof", "ssprof"}, {"whsurf", "sssurf"}, {"lgttab", "logtab"}, {"lgtfld", "logfld"},
    };
    for (auto [tableName, def] : shared) {
        Dataset d;
        ASSERT_TRUE(definetable(d, def));
        EXPECT_EQ(table(tableName).fieldNames(), d.fieldNames()) << tableName;
        Dataset own; // loaded under their own names, the template tables have rows of their own
        if (QString(tableName).startsWith("lgt")) {
            ASSERT_TRUE(definetable(own, tableName));
            EXPECT_EQ(own.fieldNames(), d.fieldNames()) << tableName;
        }
    }
}

TEST_F(Catalogue, TablesKeepTheOrderOtherPartsRelyOn) {
    const std::pair<const char*, const char*> indexes[] = {
        {"fields", "table;no"},   {"indexes", "table;no"},     {"tables", "table"},         {"help", "code"},
        {"wells", "code"},        {"imphdr", "table;code"},    {"impdet", "table;code;no"}, {"path", "depth"},
        {"planpath", "depth"},    {"pcsect", "top"},           {"logtab", "table"},         {"logfld", "table;no"},
        {"lgttab", "table"},      {"lgtfld", "table;no"},      {"cplgph", "plot;graph"},    {"lplhdr", "plot"},
        {"lpltrk", "plot;track"}, {"lplcrv", "plot;track;no"}, {"pplhdr", "plot"},          {"pplgph", "plot;graph"},
        {"mdtad", "depth"},       {"scenario", "depth"},
    };
    for (auto [tableName, index] : indexes)
        EXPECT_EQ(table(tableName).indexFieldNames().toLower(), QString(index)) << tableName;
}

} // namespace
