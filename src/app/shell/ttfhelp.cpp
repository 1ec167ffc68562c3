/*
 * Builds the help-page editor on the shared table editor, with an English and an
 * alternate-language text box bound to the `content` and `translate` fields of the current row.
 * The tag buttons and the copy button work out the whole new text as a string, set it in the row
 * and then show it in the box, so the two agree. The radio buttons follow the focus and decide
 * which box a tag goes to. checkRow dates whichever text changed. Preview, export and import call
 * commit() first, so that they start from the row as edited.
 */
#include "shell/ttfhelp.h"

#include "common/binding.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/help.h"
#include "shell/tdfselect.h"
#include "shell/translate.h"

#include <QDate>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;
using shell::context;

namespace {

// The two dates are grid columns only: checkRow fills them in, so the panel offers no field for
// them. Code and parent carry the upper-case flag in both the grid and the panel, which afterFill
// relies on when it looks up a page by an upper-cased code.
TableEditorConfig helpconfig() {
    TableEditorConfig c = editorconfig("tfhelp", "help", "Help definitions", "hlp", TableHome::System);
    c.helpCode = QStringLiteral("help");
    c.columns = {{QStringLiteral("code"), QStringLiteral("Code"), 12, false, true},
                 {QStringLiteral("title"), QStringLiteral("Title"), 30},
                 {QStringLiteral("parent"), QStringLiteral("Parent"), 12, false, true},
                 {QStringLiteral("contdate"), QStringLiteral("ContDate"), 10, true},
                 {QStringLiteral("transdate"), QStringLiteral("TransDate"), 10, true}};
    auto field = [](const char* name, const char* caption, bool upper) {
        PanelField p = panelField(name, caption);
        p.upperCase = upper;
        p.unitType = 0;
        return p;
    };
    c.panel = {field("code", "Code", true), field("title", "Title", false), field("parent", "Parent", true)};
    // An empty list means no problem was found. The code is trimmed first, so one made of spaces
    // alone is refused like an empty one.
    c.rowCheck = [](Dataset& row, bool) {
        return row.asString(QStringLiteral("code")).trimmed().isEmpty() ? QStringList{QStringLiteral("Enter code")}
                                                                        : QStringList();
    };
    return c;
}

// One tag button. The opening text goes before the selection and the closing text after it; with
// an empty closing only the front gets text. With "abc" selected, the list item gives "<li>abc"
// and the dot list "<ul><li>abc", a line break and "</ul>".
struct Tag {
    const char* name;
    const char* caption;
    const char* opening;
    const char* closing;
};
// Line breaks are LF on this system.
const Tag kTags[] = {
    {"btnbold", "&Bold", "<b>", "</b>"},
    {"btnitalic", "&Italic", "<i>", "</i>"},
    {"btnunderline", "&Underline", "<u>", "</u>"},
    {"btnh1", "H&1", "<h1>", "</h1>"},
    {"btnh2", "H&2", "<h2>", "</h2>"},
    {"btnh3", "H&3", "<h3>", "</h3>"},
    {"btnh4", "H&4", "<h4>", "</h4>"},
    {"btnlistitem", "&List item", "<li>", ""},
    {"btndotlist", "&Dot list", "<ul><li>", "\n</ul>"},
    {"btnnumlist", "&Num list", "<ol><li>", "\n</ol>"},
    {"btnlink", "lin&K", "<a href=\"\">", "</a>"},
    {"btnspace", "&Space", "&nbsp;", ""},
    {"btncrindent", "&CR/indent", "\n&nbsp;&nbsp;&nbsp;&nbsp;", ""},
};

} // namespace

Ttfhelp::Ttfhelp(QWidget* parent) : TableEditor(helpconfig(), parent) {
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    connect(addButton(QStringLiteral("btnpreview"), QStringLiteral("&Preview")), &QPushButton::clicked, this,
            &Ttfhelp::preview);
    connect(addButton(QStringLiteral("btnexport"), QStringLiteral("Export")), &QPushButton::clicked, this,
            &Ttfhelp::exporthelp);
    connect(addButton(QStringLiteral("btnimport"), QStringLiteral("Import")), &QPushButton::clicked, this,
            &Ttfhelp::importhelp);

    // The radio buttons, tag buttons and text boxes share one container, so the panel takes them
    // as a single widget below.
    texts_ = new QWidget(editPanel());
    texts_->setObjectName(QStringLiteral("pnltexts"));
    auto* lay = new QVBoxLayout(texts_);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* choose = new QHBoxLayout;
    rbenglish_ = new QRadioButton(QStringLiteral("English"), texts_);
    rbenglish_->setObjectName(QStringLiteral("rbenglish"));
    rbalternate_ = new QRadioButton(QStringLiteral("Alternate language"), texts_);
    rbalternate_->setObjectName(QStringLiteral("rbalternate"));
    rbenglish_->setChecked(true);
    // The caption ends in a space because afterFill appends the language's label to it.
    btncopy_ = new QPushButton(QStringLiteral("Copy English text to "), texts_);
    btncopy_->setObjectName(QStringLiteral("btncopyeng"));
    btncopy_->setAutoDefault(false);
    choose->addWidget(rbenglish_);
    choose->addWidget(rbalternate_);
    choose->addStretch(1);
    choose->addWidget(btncopy_);
    lay->addLayout(choose);
    auto* tags = new QGridLayout;
    int n = 0;
    for (const Tag& t : kTags) {
        auto* b = new QPushButton(QString::fromUtf8(t.caption), texts_);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // the text box keeps its selection
        // Seven buttons to a row: the first seven, up to H4, fill row 0, and the list item (n = 7)
        // starts row 1 at column 0.
        tags->addWidget(b, n / 7, n % 7);
        ++n;
        // Held as strings and captured by value, because the click handler runs long after this
        // loop has ended.
        const QString opening = QString::fromUtf8(t.opening), closing = QString::fromUtf8(t.closing);
        connect(b, &QPushButton::clicked, this, [this, opening, closing] { inserttag(opening, closing); });
    }
    lay->addLayout(tags);
    auto* boxes = new QHBoxLayout;
    english_ = new QPlainTextEdit(texts_);
    english_->setObjectName(QStringLiteral("memocontent"));
    alternate_ = new QPlainTextEdit(texts_);
    alternate_->setObjectName(QStringLiteral("memotranslate"));
    for (QPlainTextEdit* m : {english_, alternate_}) {
        m->setMinimumHeight(200);
        // The filter lets eventFilter see the focus enter either box.
        m->installEventFilter(this);
        boxes->addWidget(m, 1);
    }
    lay->addLayout(boxes, 1);
    binder()->bindMemo(english_, QStringLiteral("content"));
    binder()->bindMemo(alternate_, QStringLiteral("translate"));
    addPanelWidget(texts_);
    // `clicked` comes from the user alone, not from setChecked(), so the focus handler can check a
    // button without sending the focus round again.
    connect(rbenglish_, &QRadioButton::clicked, english_, [this] { english_->setFocus(); });
    connect(rbalternate_, &QRadioButton::clicked, alternate_, [this] { alternate_->setFocus(); });
    connect(btncopy_, &QPushButton::clicked, this, &Ttfhelp::copyenglish);
    grid()->horizontalHeader()->setSectionsClickable(true);
    // A click on a column title orders the rows by that field; a column without a field name is
    // ignored.
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const QString f = model()->fieldAt(column);
        if (!f.isEmpty())
            runGuarded([&] { table1_.setIndexFieldNames(f); });
    });
}

// Fits the panel to the language mode and moves to the page named by the context's help code.
// Without an alternate language its box, radio button and copy button are hidden and the English
// text stands alone.
void Ttfhelp::afterFill() {
    const shell::LanguageMode& lm = shell::languagemode();
    alternate_->setVisible(lm.flang);
    rbalternate_->setVisible(lm.flang);
    btncopy_->setVisible(lm.flang);
    if (lm.flang) {
        // With alang "X" and lang "Y" the label reads "X (Y)"; it serves both the copy button and
        // the radio button.
        const QString label = lm.alang + QStringLiteral(" (") + lm.lang + ')';
        btncopy_->setText(translatetext(QStringLiteral("Copy English text to ")) + label);
        rbalternate_->setText(label);
    }
    // Back to English on each fill, so the choice cannot rest on a box that has just been hidden.
    rbenglish_->setChecked(true);
    searchBox()->setText(context().helpcode.toUpper());
    // A nearest match, so a help code without a page of its own still leads to a neighbouring row.
    runGuarded([&] { table1_.findNearest({context().helpcode.toUpper()}); });
}

// Keeps the radio buttons in step with the box that has the focus, whether it came by mouse or
// Tab. The event is only watched: it goes on to the base class in each case.
bool Ttfhelp::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == english_)
            rbenglish_->setChecked(true);
        else if (watched == alternate_)
            rbalternate_->setChecked(true);
    }
    return TableEditor::eventFilter(watched, e);
}

void Ttfhelp::panelShown(bool inserting) {
    TableEditor::panelShown(inserting);
    sizepanel();
}

// A hidden panel is left alone here, since panelShown sizes it when it opens.
void Ttfhelp::resizeEvent(QResizeEvent* e) {
    TableEditor::resizeEvent(e);
    if (editPanel()->isVisible())
        sizepanel();
}

// Takes the grid area less 10 pixels each way and clamps it. With both texts, an area of 1210 by
// 600 gives a panel of 1200 by 590, while 800 by 400 is raised to the minimum of 1000 by 500,
// larger than the area itself.
void Ttfhelp::sizepanel() {
    const QSize room = gridArea()->size() - QSize(10, 10);
    const int width = shell::languagemode().flang ? std::clamp(room.width(), 1000, 1400) : 710;
    editPanel()->resize(width, std::clamp(room.height(), 500, 750));
    keepPanelInside();
}

// With two texts the 1440 leaves room for the panel at its widest, 1400. The base class's hint
// still wins in a direction where it is larger.
QSize Ttfhelp::sizeHint() const {
    return TableEditor::sizeHint().expandedTo(QSize(shell::languagemode().flang ? 1440 : 1000, 760));
}

// The visibility test makes English the answer when the alternate box is hidden, even if its radio
// button is checked.
QPlainTextEdit* Ttfhelp::chosenbox() const {
    return rbalternate_->isChecked() && alternate_->isVisible() ? alternate_ : english_;
}

// Works on positions in the plain text. With "abcdef", "cd" selected (2 to 4) and the bold tag,
// the result is "ab<b>cd</b>ef" and the selection moves to 5 to 7, so a second tag nests inside
// the first. Without a selection, start equals end and the cursor lands between the tags.
void Ttfhelp::inserttag(const QString& opening, const QString& closing) {
    if (!table1_.active() || table1_.isEmpty())
        return;
    QPlainTextEdit* box = chosenbox();
    QTextCursor cur = box->textCursor();
    const int start = cur.selectionStart(), end = cur.selectionEnd();
    const QString text = box->toPlainText();
    const QString result = text.left(start) + opening + text.mid(start, end - start) + closing + text.mid(end);
    const QString field = box == english_ ? QStringLiteral("content") : QStringLiteral("translate");
    // The row comes first: if it cannot be edited, the box keeps its old text and selection.
    if (!runGuarded([&] {
            table1_.editIfNeeded();
            table1_.setValue(field, result);
        }))
        return;
    box->setPlainText(result);
    // setPlainText() drops the old cursor and selection, so both are rebuilt, shifted by the
    // length of the opening tag.
    cur = box->textCursor();
    cur.setPosition(start + int(opening.size()));
    cur.setPosition(end + int(opening.size()), QTextCursor::KeepAnchor);
    box->setTextCursor(cur);
    box->setFocus();
}

// With English text selected, the user chooses where it goes in the translation; without a
// selection the whole English text replaces it. The row is posted at the end, whereas inserttag
// leaves it in edit.
void Ttfhelp::copyenglish() {
    if (!table1_.active() || table1_.isEmpty())
        return;
    binder()->writeAll();
    // selectedText() marks line breaks with the paragraph separator character; turned into LF they
    // match what toPlainText() gives.
    const QString selected = english_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    QString result;
    if (!selected.isEmpty()) {
        // The answer counts the choices from 1 in the order listed. Anything but 1 or 2, such as
        // Cancel, leaves the translation untouched.
        const int choice = showselect(translatetext(QStringLiteral("&Insert at current currsor position")) + ';' +
                                          translatetext(QStringLiteral("&Add at End")) + ';' +
                                          translatetext(QStringLiteral("&Cancel")),
                                      translatetext(QStringLiteral("Select location to add selected text")));
        const QString alt = alternate_->toPlainText();
        if (choice == 1) {
            const int at = alternate_->textCursor().position();
            result = alt.left(at) + selected + alt.mid(at);
        } else if (choice == 2) {
            result = alt + selected;
        } else {
            return;
        }
    } else {
        // The question comes only when there is a translation to lose; any answer but Yes stops
        // the copy.
        if (!alternate_->toPlainText().isEmpty() &&
            ask(translatetext(QStringLiteral("Warning: Translated text exists. Do you want to overwrite it?")),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        result = english_->toPlainText();
    }
    runGuarded([&] {
        table1_.editIfNeeded();
        table1_.setValue(QStringLiteral("translate"), result);
    });
    alternate_->setPlainText(result);
    postRow();
}

QStringList Ttfhelp::checkRow(Dataset& row, bool inserting) {
    // A changed text carries the day of its change.
    const int rec = row.recNo();
    // Compares the edited value with the one held for the same record. A new row has none to
    // compare, so there any non-empty text counts as changed: a new page with English text alone
    // gets a contdate but no transdate.
    auto changed = [&](const char* field) {
        const QString now = row.asString(QLatin1String(field));
        if (inserting || rec < 1)
            return !now.isEmpty();
        return now != row.valueAt(rec, row.fieldIndex(QLatin1String(field))).toString();
    };
    if (changed("content"))
        row.setValue(QStringLiteral("contdate"), QDate::currentDate());
    if (changed("translate"))
        row.setValue(QStringLiteral("transdate"), QDate::currentDate());
    // The dates are set before the base class's check, so it sees the row complete.
    return TableEditor::checkRow(row, inserting);
}

void Ttfhelp::preview() {
    commit();
    if (table1_.active() && !table1_.isEmpty())
        showhelp(table1_.asString(QStringLiteral("code")));
}

void Ttfhelp::exporthelp() {
    commit();
    QString file;
    // showfailure() returns true for a failure, so the message naming the file appears only after
    // a successful export.
    if (showfailure(shell::exporthelp(QDateTime::currentDateTime(), &file)))
        return;
    showmessage(translatetext(QStringLiteral("A copy of your help file has been saved to ")) + "\n\n" + file + "\n\n" +
                translatetext(QStringLiteral("and can be emailed to another user")));
}

void Ttfhelp::importhelp() {
    commit();
    QWidget* d = createForm(QStringLiteral("dfimphelp"), this);
    if (!d)
        return;
    // The form is created by name, so its type is tested before it is run; it is deleted in either
    // case.
    if (auto* dialog = qobject_cast<QDialog*>(d))
        execdialog(dialog);
    delete d;
    // The imported pages are in the help table: show them again.
    fill();
}

} // namespace zelkor::app
