/*
 * Provides four table editors for translation texts, each a configuration plus a thin class over a
 * shared base. That base adds sorting by a clicked column heading, a filter for rows without a
 * translation, and a search that follows the present order and does nothing until one is set.
 * Storing lifts the filter for its duration. The text editor can also write rows that share a
 * translation to a separate file.
 */
#include "shell/translationeditors.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

const QStringList kNotes = {
    QStringLiteral("The ampersand character will cause the following character to be underlined in a caption"),
    QStringLiteral("This will create a short cut, when the underlined character is pressed while the ALT key is held "
                   "down."),
    QStringLiteral("The ampersand can be omitted from the translation, but the short cut will be lost."),
    QStringLiteral("Click on column header to sort table on that column")};

// Calls panelField, a different function whose name differs only in the capital F, and then
// overrides its readOnly and unitType.
PanelField panelfield(const char* field, const char* caption, bool readOnly = false) {
    PanelField p = panelField(field, caption);
    p.readOnly = readOnly;
    p.unitType = 0;
    return p;
}

TableEditorConfig baseconfig(const char* form, const char* table, const char* title, const char* report,
                             const char* help) {
    TableEditorConfig c = systemeditorconfig(form, table, title, report, help);
    c.notes = kNotes;
    return c;
}

// The original and translation columns, and their two panel fields.
void textcolumns(TableEditorConfig& c, const char* originalTitle) {
    // The columns are appended, so what a caller adds before this call stands to the left, as the
    // menu name does.
    c.columns << DatasetColumn{QStringLiteral("original"), QLatin1String(originalTitle), 40}
              << DatasetColumn{QStringLiteral("translate"), QStringLiteral("Translation"), 40};
    c.panel << panelfield("original", "Text in English") << panelfield("translate", "Text in other language");
}

bool blank(Dataset& row, const char* field) {
    return row.asString(QLatin1String(field)).trimmed().isEmpty();
}

} // namespace

// The names in sortable must be in lower case, because orderby lowers the clicked field name and
// then looks it up with regard to case.
TranslationEditor::TranslationEditor(TableEditorConfig config, QStringList sortable, QWidget* parent)
    : TableEditor(std::move(config), parent), sortable_(std::move(sortable)) {
    chkmissing_ = new QCheckBox(translatetext(QStringLiteral("Show missing translations only")), this);
    chkmissing_->setObjectName(QStringLiteral("chkmissing"));
    topBar()->insertWidget(topBar()->count() - 1, chkmissing_);
    connect(chkmissing_, &QCheckBox::toggled, this, [this] { setmissingfilter(); });
    grid()->horizontalHeader()->setSectionsClickable(true);
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { orderby(model()->fieldAt(column)); });
    // What is typed in the search box is looked for in lower case.
    disconnect(searchBox(), &QLineEdit::textEdited, nullptr, nullptr);
    // This connection has to follow the disconnect above, which removes the textEdited handlers
    // already on the box. setText raises textChanged but not textEdited, so lowering the text does
    // not start the handler again.
    connect(searchBox(), &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString low = t.toLower();
        if (low != t) {
            // setText moves the cursor to the end, so a capital typed in the middle would
            // otherwise throw the user out of place.
            const int pos = searchBox()->cursorPosition();
            searchBox()->setText(low);
            searchBox()->setCursorPosition(pos);
        }
        searchfor(low);
    });
}

void TranslationEditor::orderby(const QString& field) {
    const QString f = field.toLower();
    if (!sortable_.contains(f) || !table1_.active())
        return;
    runGuarded([&] { table1_.setIndexFieldNames(f); });
}

void TranslationEditor::setmissingfilter() {
    if (!table1_.active())
        return;
    runGuarded([&] {
        // A row still being edited is posted before the filter changes which rows are visible.
        table1_.postIfNeeded();
        table1_.setFilter(QStringLiteral("translate=''"));
        table1_.setFiltered(chkmissing_->isChecked());
    });
}

// The first row, in the present order, whose ordering text begins with the
// typed text (compared without regard to case); else the nearest one.
void TranslationEditor::searchfor(const QString& text) {
    if (text.isEmpty() || !table1_.active() || table1_.indexFieldNames().isEmpty())
        return;
    const QString field = table1_.indexFieldNames().split(';').front();
    const int c = table1_.fieldIndex(field);
    if (c < 0)
        return;
    // Rows count from 1 and recordCount is included. The first match wins: typing "ab" with the
    // rows "Aa", "Abbey", "above" stops at row 2.
    for (int r = 1; r <= table1_.recordCount(); ++r)
        if (table1_.valueAt(r, c).toString().startsWith(text, Qt::CaseInsensitive)) {
            runGuarded([&] { table1_.setRecNo(r); });
            return;
        }
    runGuarded([&] { table1_.findNearest({text}); });
}

Status TranslationEditor::storeCopy() {
    // The whole copy goes back, the rows the filter hides as well.
    const bool filtered = table1_.filtered();
    table1_.setFiltered(false);
    const Status st = TableEditor::storeCopy();
    // This runs before the status is returned, so a failed store gets its filter back too. It
    // comes back only if it was on before and the box is still checked.
    table1_.setFiltered(filtered && chkmissing_->isChecked());
    return st;
}

bool TranslationEditor::handleKey(QKeyEvent* key, bool inPanel) {
    // Rows come from the translation passes; only a developer adds one by hand.
    if (key->key() == Qt::Key_F10 && !shell::context().developer)
        return true;
    return TableEditor::handleKey(key, inPanel);
}

// ---------------------------------------------------------------------------

namespace {
TableEditorConfig trmenuconfig() {
    TableEditorConfig c = baseconfig("tftrmenu", "trmenu", "Menu item translation", "trm", "trmenu");
    c.columns << DatasetColumn{QStringLiteral("menu"), QStringLiteral("Menu name"), 20, true};
    c.panel << panelfield("menu", "Menu name", true);
    textcolumns(c, "Original text (English)");
    // An empty list accepts the row, and a string in it is a complaint. A name made only of spaces
    // counts as missing, since blank trims it.
    c.rowCheck = [](Dataset& row, bool) {
        return blank(row, "menu") ? QStringList{QStringLiteral("Enter menu name")} : QStringList();
    };
    return c;
}

TableEditorConfig trcapconfig() {
    TableEditorConfig c = baseconfig("tftrcap", "trcap", "Long caption translation", "trc", "trcap");
    textcolumns(c, "Original text (English)");
    c.panelNotes << QStringLiteral("Text can be up to 250 characters long");
    // The window and component names stay in the rows; no panel field sets them.
    c.rowCheck = [](Dataset& row, bool) {
        return blank(row, "comp") ? QStringList{QStringLiteral("Enter component name")} : QStringList();
    };
    return c;
}

TableEditorConfig trtextconfig() {
    TableEditorConfig c = baseconfig("tftrtext", "trtext", "Text translation", "trt", "trtext");
    textcolumns(c, "Original text (English)");
    return c;
}

TableEditorConfig trsourceconfig() {
    TableEditorConfig c = baseconfig("tftrsource", "trsource", "Source code translation", "trs", "trsource");
    textcolumns(c, "Original text");
    c.rowCheck = [](Dataset& row, bool) {
        return blank(row, "original") ? QStringList{QStringLiteral("Enter original text\r")} : QStringList();
    };
    return c;
}
} // namespace

Ttftrmenu::Ttftrmenu(QWidget* parent)
    : TranslationEditor(trmenuconfig(),
                        {QStringLiteral("menu"), QStringLiteral("original"), QStringLiteral("translate")}, parent) {}

Ttftrcap::Ttftrcap(QWidget* parent)
    : TranslationEditor(trcapconfig(), {QStringLiteral("original"), QStringLiteral("translate")}, parent) {}

void Ttftrcap::afterFill() {
    // Ordering at once lets the search box work without a click on a heading. The move to the
    // first row comes after it, so that the top row of the new order becomes current.
    orderby(QStringLiteral("original"));
    runGuarded([&] { table1_.first(); });
}

Ttftrtext::Ttftrtext(QWidget* parent)
    : TranslationEditor(trtextconfig(), {QStringLiteral("original"), QStringLiteral("translate")}, parent) {
    connect(addButton(QStringLiteral("btndup"), QStringLiteral("&Duplicates")), &QPushButton::clicked, this,
            [this] { showfailure(duplicates()); });
}

// Collects rows whose translation occurs more than once into a temporary dataset with the fields
// of trtext and saves it. The file is written even when no duplicates were found, and the editor
// stays ordered by translation afterwards.
Status Ttftrtext::duplicates() {
    commit();
    Dataset dup(QStringLiteral("dup"));
    if (!data::definetable(dup, QStringLiteral("trtext")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "trtext");
    dup.emptyDataSet();
    // Equal translations must be neighbours, since the loop below compares a row only with the one
    // before it.
    orderby(QStringLiteral("translate"));
    const int cOrig = table1_.fieldIndex(QStringLiteral("original"));
    const int cTrans = table1_.fieldIndex(QStringLiteral("translate"));
    auto add = [&](int r) {
        dup.append();
        dup.setValue(QStringLiteral("original"), table1_.valueAt(r, cOrig));
        dup.setValue(QStringLiteral("translate"), table1_.valueAt(r, cTrans));
        dup.post();
    };
    // Each run of equal translations (two rows or more) is copied whole.
    const int n = table1_.recordCount();
    // With translations a, b, b, b, c the match is found at r = 3: row 2 is added, then rows 3 and
    // 4, leaving r at 5. The loop steps on to 6 and misses nothing, as row 5 is known to differ
    // from row 4 and is still compared with row 6.
    for (int r = 2; r <= n; ++r) {
        const QString t = table1_.valueAt(r, cTrans).toString();
        // Rows without a translation are left out, or they would form one long run of duplicates.
        if (t.trimmed().isEmpty() || t != table1_.valueAt(r - 1, cTrans).toString())
            continue;
        add(r - 1);
        while (r <= n && table1_.valueAt(r, cTrans).toString() == t)
            add(r++);
    }
    const QString dir = data::withSlash(shell::context().sysdir()) + QStringLiteral("forms/");
    if (!QDir().mkpath(dir))
        return Status::error(translatetext(QStringLiteral("Unable to create new directory : ")) + dir);
    return dup.saveToFile(dir + QStringLiteral("dup.zkv"));
}

Ttftrsource::Ttftrsource(QWidget* parent)
    : TranslationEditor(trsourceconfig(), {QStringLiteral("original"), QStringLiteral("translate")}, parent) {
    searchBox()->installEventFilter(this);
}

bool Ttftrsource::handleKey(QKeyEvent* key, bool inPanel) {
    if (inPanel && key->key() == Qt::Key_F5) {
        // When the box gains the focus this way, eventFilter repeats the search for the text it
        // still holds.
        searchBox()->setFocus();
        return true;
    }
    return TranslationEditor::handleKey(key, inPanel);
}

// The event is passed on after the search, so the box still takes the focus in the normal way.
bool Ttftrsource::eventFilter(QObject* watched, QEvent* e) {
    if (watched == searchBox() && e->type() == QEvent::FocusIn)
        searchfor(searchBox()->text());
    return TranslationEditor::eventFilter(watched, e);
}

// Each form name here matches the one its configuration passes to baseconfig.
void registerTranslationForms() {
    registerForm(QStringLiteral("tftrmenu"), [](QWidget* p) { return new Ttftrmenu(p); });
    registerForm(QStringLiteral("tftrcap"), [](QWidget* p) { return new Ttftrcap(p); });
    registerForm(QStringLiteral("tftrtext"), [](QWidget* p) { return new Ttftrtext(p); });
    registerForm(QStringLiteral("tftrsource"), [](QWidget* p) { return new Ttftrsource(p); });
}

} // namespace zelkor::app
