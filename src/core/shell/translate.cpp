#include "shell/translate.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "shell/context.h"

#include <QFileInfo>

namespace zelkor::shell {

namespace {

using data::Dataset;

// Characters kept aside before and after a caption's core. The leading set has
// no "&", "(" or "[" (they belong to the word that follows) and the trailing
// set no ")" or "]" (they close a unit like "(m)" that is part of the core).
const QString kLeading = QStringLiteral(" `~!@#$%^*)_-=+\\|:;\"{}]<>,./'");
const QString kTrailing = QStringLiteral(" `~!@#$%^&*(_-=+\\|:;\"{}[<>,./'");

// Direction and names of the pass under way.
struct PassState {
    bool forward = true; // English to translation
    QString formName;
    QString compName;
    bool textAdded = false;
    bool capAdded = false;
    bool menuAdded = false;
};

PassState& pass() {
    static PassState p;
    return p;
}

QString searchField() {
    return pass().forward ? QStringLiteral("original") : QStringLiteral("translate");
}
QString resultField() {
    return pass().forward ? QStringLiteral("translate") : QStringLiteral("original");
}

// A language table that is loaded and has the field; nullptr otherwise, so a
// missing or damaged table leaves every text as it is.
Dataset* usable(const QString& name, const QString& field) {
    Dataset* ds = data::store().find(name);
    if (!ds || !ds->active() || ds->fieldIndex(field) < 0)
        return nullptr;
    return ds;
}

// The first row (in storage order, which is the order equal keys keep in the
// index) whose field holds value; -1 when none. Searching the storage leaves
// the table's cursor, index and filter alone, so an editor showing the table
// is not disturbed and a row being edited is never posted by a look-up.
int findRow(const Dataset& ds, const QString& field, const QString& value) {
    const int f = ds.fieldIndex(field);
    if (f < 0)
        return -1;
    for (int row = 0; row < ds.physicalCount(); ++row)
        if (!ds.cellIsNull(row, f) && ds.cellString(row, f) == value)
            return row;
    return -1;
}

QString cellOf(const Dataset& ds, int row, const QString& field) {
    const int f = ds.fieldIndex(field);
    return f < 0 ? QString() : ds.cellString(row, f);
}

int fieldSize(const Dataset& ds, const QString& field) {
    const int f = ds.fieldIndex(field);
    return f < 0 ? 0 : ds.fieldDefs()[size_t(f)].size;
}

// Adds a record unless one with the same original exists. A text longer than
// the field could never be found again once cut to size and would be added on
// every pass, so such texts are not collected; nor is anything while a record
// of the table is being edited (adding would post the editor's record).
bool collect(Dataset& ds, const QString& original, const QList<std::pair<QString, QString>>& extra = {}) {
    if (ds.editing() || original.isEmpty())
        return false;
    const int size = fieldSize(ds, QStringLiteral("original"));
    if (size > 0 && original.size() > size)
        return false;
    if (findRow(ds, QStringLiteral("original"), original) >= 0)
        return false;
    try {
        ds.append();
        for (const auto& [field, value] : extra)
            if (ds.findField(field))
                ds.setValue(field, value);
        ds.setValue(QStringLiteral("original"), original);
        ds.setValue(QStringLiteral("translate"), QStringLiteral(""));
        ds.post();
    } catch (const Abort&) {
        ds.cancel();
        return false;
    }
    return true;
}

bool isBlank(const QString& s) {
    return data::isblank(s);
}

// The English text a code-built text was translated from (`trsource`), or ""
// when text is no such translation. Windows translate captions they build
// through translatetext; a pass meets them already translated.
QString sourceOriginal(const QString& text) {
    Dataset* source = usable(QStringLiteral("trsource"), QStringLiteral("translate"));
    if (!source || isBlank(text))
        return QString();
    const int row = findRow(*source, QStringLiteral("translate"), text);
    if (row < 0)
        return QString();
    const QString original = cellOf(*source, row, QStringLiteral("original"));
    return original == text ? QString() : original;
}

// True when text is the translation of some English text in any table: it is
// then never collected as a new English original.
bool isTranslation(const QString& text) {
    for (const char* name : {"trtext", "trcap", "trsource"})
        if (Dataset* ds = usable(QString::fromLatin1(name), QStringLiteral("translate"))) {
            const int row = findRow(*ds, QStringLiteral("translate"), text);
            if (row >= 0 && cellOf(*ds, row, QStringLiteral("original")) != text)
                return true;
        }
    return false;
}

void saveIfAdded(bool& added, const QString& name) {
    if (!added)
        return;
    added = false;
    // Collected during a translation pass, which carries on: a failure is shown here.
    if (Dataset* ds = usable(name, QStringLiteral("original")))
        data::reportfailure(data::savesys(*ds, name));
}

} // namespace

LanguageMode& languagemode() {
    static LanguageMode m;
    return m;
}

void readlanguagerecord() {
    LanguageMode& m = languagemode();
    m = LanguageMode();
    context().ftrans = false;
    Dataset* ds = usable(QStringLiteral("language"), QStringLiteral("language"));
    if (!ds || ds->physicalCount() == 0)
        return;
    m.lang = cellOf(*ds, 0, QStringLiteral("language"));
    m.alang = cellOf(*ds, 0, QStringLiteral("altlang"));
    m.flang = !isBlank(m.lang);
    const int t = ds->fieldIndex(QStringLiteral("translate"));
    context().ftrans = m.flang && t >= 0 && data::vartobool(ds->cell(0, t));
}

void installTranslation() {
    readlanguagerecord();
    if (languagemode().flang) {
        data::uiSink().translate = [](const QString& t) { return translatetext(t); };
        data::setUnitTranslator([](const QString& t) { return translatetext(t); });
    } else {
        data::uiSink().translate = nullptr;
        data::setUnitTranslator(nullptr);
    }
}

Status switchtranslation(bool on) {
    Dataset* ds = usable(QStringLiteral("language"), QStringLiteral("translate"));
    if (!ds || ds->isEmpty())
        return Status::error(data::translatetext(QStringLiteral("No alternate language is defined")));
    ds->first();
    data::editrecord(*ds);
    ds->setValue(QStringLiteral("translate"), on);
    data::postrecord(*ds);
    context().ftrans = on;
    return data::savesys(*ds, QStringLiteral("language"));
}

Status storelanguage(Dataset& copy) {
    copy.postIfNeeded();
    const bool hadfile = QFileInfo::exists(data::tablefile(context().sysdir(), QStringLiteral("language")));
    Dataset& language = data::table(QStringLiteral("language"));
    if (!language.active())
        data::definetable(language, QStringLiteral("language"));
    if (Status st = data::storetable(language, copy, QStringLiteral("language")); !st)
        return st;
    if (Status st = data::savesys(language, QStringLiteral("language")); !st)
        return st;
    if (!hadfile)
        data::loadlanguage();
    installTranslation();
    return Status::success();
}

QString translatetext(const QString& text) {
    if (!languagemode().flang || !context().ftrans || isBlank(text) || !data::translationthread())
        return text;
    Dataset* source = usable(QStringLiteral("trsource"), QStringLiteral("original"));
    if (!source)
        return text;
    const int row = findRow(*source, QStringLiteral("original"), text);
    if (row < 0) {
        collect(*source, text);
        return text;
    }
    const QString translation = cellOf(*source, row, QStringLiteral("translate"));
    if (isBlank(translation))
        return text;
    if (translation != text)
        return translation;
    // A translation equal to the text says "as the short-text table has it".
    if (Dataset* texts = usable(QStringLiteral("trtext"), QStringLiteral("original"))) {
        const int t = findRow(*texts, QStringLiteral("original"), text);
        if (t >= 0) {
            const QString v = cellOf(*texts, t, QStringLiteral("translate"));
            if (!isBlank(v))
                return v;
        }
    }
    return text;
}

CaptionParts splitcaption(const QString& caption) {
    const int n = int(caption.size());
    int start = 0;
    if (caption.startsWith(QStringLiteral("3D")))
        start = 2;
    // The prefix never takes the last character, so a core remains.
    while (start < n - 1 && kLeading.contains(caption[start]))
        ++start;
    int end = n; // one past the core
    while (end - 1 > start && kTrailing.contains(caption[end - 1]))
        --end;
    return {caption.left(start), caption.mid(start, end - start), caption.mid(end)};
}

void begintranslation(const QString& formName) {
    PassState& p = pass();
    p.forward = context().ftrans;
    p.formName = formName;
    p.compName.clear();
}

void setcurrentcomp(const QString& compName) {
    pass().compName = compName;
}

QString translateformcaption(const QString& caption) {
    if (!languagemode().flang || isBlank(caption))
        return caption;
    PassState& p = pass();
    p.compName = QStringLiteral("form");
    QString value;
    Dataset* caps = usable(QStringLiteral("trcap"), QStringLiteral("original"));
    Dataset* texts = usable(QStringLiteral("trtext"), QStringLiteral("original"));
    const int capRow = caps ? findRow(*caps, searchField(), caption) : -1;
    const bool known = isTranslation(caption);
    if (capRow >= 0) {
        value = cellOf(*caps, capRow, resultField());
    } else if (p.forward && caption.size() > 50) {
        if (caps && !known &&
            collect(*caps, caption, {{QStringLiteral("form"), p.formName}, {QStringLiteral("comp"), p.compName}}))
            p.capAdded = true;
    } else if (texts) {
        const int row = findRow(*texts, searchField(), caption);
        if (row >= 0)
            value = cellOf(*texts, row, resultField());
        else if (p.forward && !known && collect(*texts, caption))
            p.textAdded = true;
    }
    // A title the window built translated goes back to English.
    if (isBlank(value) && !p.forward)
        value = sourceOriginal(caption);
    return isBlank(value) ? caption : value;
}

QString translatecaption(const QString& caption) {
    if (!languagemode().flang || isBlank(caption))
        return caption;
    PassState& p = pass();
    CaptionParts parts = splitcaption(caption);
    if (parts.core.startsWith(u'?') || (p.forward && parts.core.size() == 1) || parts.core.isEmpty())
        return caption;
    // A caption the window built translated goes back to English whole.
    if (!p.forward)
        if (const QString original = sourceOriginal(caption); !original.isEmpty())
            return original;
    Dataset* caps = usable(QStringLiteral("trcap"), QStringLiteral("original"));
    Dataset* texts = usable(QStringLiteral("trtext"), QStringLiteral("original"));
    QString core;
    const int capRow = caps ? findRow(*caps, searchField(), parts.core) : -1;
    if (capRow >= 0) {
        core = cellOf(*caps, capRow, resultField());
    } else if (!p.forward && parts.core.size() > 50) {
        if (caps &&
            collect(*caps, parts.core, {{QStringLiteral("form"), p.formName}, {QStringLiteral("comp"), p.compName}}))
            p.capAdded = true;
        return caption;
    } else if (texts) {
        const int row = findRow(*texts, searchField(), parts.core);
        if (row >= 0) {
            core = cellOf(*texts, row, resultField());
        } else {
            if (!p.forward && collect(*texts, parts.core))
                p.textAdded = true;
            return caption;
        }
    }
    return core.isEmpty() ? caption : parts.prefix + core + parts.suffix;
}

QString translateitem(const QString& text) {
    if (!languagemode().flang || isBlank(text))
        return text;
    PassState& p = pass();
    if (!p.forward)
        if (const QString original = sourceOriginal(text); !original.isEmpty())
            return original;
    const CaptionParts parts = splitcaption(text);
    Dataset* texts = usable(QStringLiteral("trtext"), QStringLiteral("original"));
    if (!texts || parts.core.isEmpty())
        return text;
    const int row = findRow(*texts, searchField(), parts.core);
    if (row >= 0) {
        const QString value = cellOf(*texts, row, resultField());
        return isBlank(value) ? text : parts.prefix + value + parts.suffix;
    }
    if (!p.forward && collect(*texts, parts.core))
        p.textAdded = true;
    return text;
}

void endtranslation() {
    PassState& p = pass();
    saveIfAdded(p.textAdded, QStringLiteral("trtext"));
    saveIfAdded(p.capAdded, QStringLiteral("trcap"));
}

QString translatemenuitem(const QString& menuName, const QString& caption) {
    const QString name = data::rtrim(menuName);
    // Unnamed items would all share one record and so one caption.
    if (!languagemode().flang || name.isEmpty())
        return caption;
    Dataset* menus = usable(QStringLiteral("trmenu"), QStringLiteral("menu"));
    if (!menus)
        return caption;
    const bool on = context().ftrans;
    const int row = findRow(*menus, QStringLiteral("menu"), name);
    if (row >= 0) {
        const QString value = cellOf(*menus, row, on ? QStringLiteral("translate") : QStringLiteral("original"));
        return isBlank(value) ? caption : value;
    }
    // Collected only while off, when the caption is the English one. Names and
    // captions too long for their fields are left out: a cut name would never
    // be found again, and a cut caption would come back cut when switching off.
    if (!on && !menus->editing() && name.size() <= fieldSize(*menus, QStringLiteral("menu")) &&
        caption.size() <= fieldSize(*menus, QStringLiteral("original"))) {
        try {
            menus->append();
            menus->setValue(QStringLiteral("menu"), name);
            menus->setValue(QStringLiteral("original"), caption);
            menus->setValue(QStringLiteral("translate"), QStringLiteral(""));
            menus->post();
            pass().menuAdded = true;
        } catch (const Abort&) {
            menus->cancel();
        }
    }
    return caption;
}

void endtranslatemenus() {
    PassState& p = pass();
    if (!p.menuAdded)
        return;
    p.menuAdded = false;
    if (Dataset* ds = usable(QStringLiteral("trmenu"), QStringLiteral("menu")))
        data::reportfailure(data::savesys(*ds, QStringLiteral("trmenu")));
}

void titleline(int n, QString& text) {
    static const char* const kEnglish[] = {"Planning",        "Analysis and", "Reporting",
                                           "Application for", "Drilling",     "Engineers"};
    if (n < 1 || n > 6)
        return;
    text = QString::fromLatin1(kEnglish[n - 1]);
    if (!context().ftrans)
        return;
    Dataset* ds = usable(QStringLiteral("language"), QStringLiteral("line1"));
    if (!ds || ds->physicalCount() == 0)
        return;
    const QString line = cellOf(*ds, 0, QStringLiteral("line") + QString::number(n));
    if (!isBlank(line))
        text = line;
}

} // namespace zelkor::shell
