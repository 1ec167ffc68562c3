/*
 * Lets the user pick a colour number and hands it back through the shared context. Showing the
 * dialog marks the button that matches xint. A click on a standard colour then closes it at once,
 * while Select takes the marked button or the typed custom number. The number and its red, green
 * and blue parts follow each other: editcolChange rewrites the parts, and rgbChanged rewrites the
 * number after keys in the parts.
 */
#include "shell/tlfstdcol.h"

#include "common/forms.h"

#include "common/dialogparts.h"
#include "data/hbqutils.h"
#include "shell/context.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

const char* const kColourNames[Tlfstdcol::kStandardColours] = {
    "0 - Black",      "1 - Navy",           "2 - Green",        "3 - Teal",          "4 - Maroon",
    "5 - Purple",     "6 - Olive",          "7 - silver",       "8 - Grey",          "9 - Blue",
    "10 - lime",      "11 - Aqua",          "12 - Red",         "13 - Fuschia",      "14 - Yellow",
    "15 - White",     "16 - Med Grey",      "17 - Med Blue",    "18 - Med Green",    "19 - Med Aqua",
    "20 - Med Red",   "21 - Medium Purple", "22 - Dark Yellow", "23 - Light Grey",   "24 - Pale grey",
    "25 - Pale blue", "26 - Pale Green",    "27 - Pale Aqua",   "28 - Pink",         "29 - Lavendar",
    "30 - Lemon",     "31 - Ash",           "32 - Tan",         "33 - Brown",        "34 - Orange",
    "35 - Violet",    "36 Grape",           "37 - Money Green", "38 - Bottle Green", "39 Sky Blue",
    "40 - Sea Blue",
};

// The headings over the columns of standard colours: first number of each.
struct Heading {
    const char* title;
    int first, last;
};
// The ranges must join without gap or overlap and cover 0 to 40, because the constructor fills rb
// and swatch only from them. A number left out would keep a null pointer that FormShow could go
// through.
constexpr Heading kHeadings[] = {
    {"Dark", 0, 8}, {"Light", 9, 15}, {"Medium", 16, 23}, {"Pale", 24, 31}, {"Miscellaneous", 32, 40},
};

QString swatchStyle(const QColor& c) {
    return QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name());
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(80);
    return e;
}

} // namespace

Tlfstdcol::Tlfstdcol(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lfstdcol"));
    setWindowTitle(QStringLiteral("Colour selection"));
    helpOnF1(this, QStringLiteral("stdcol"));
    // Qt makes radio buttons exclusive by themselves only under one parent. These sit in five
    // boxes and a frame, so the group is what lets a choice in one column clear the mark in
    // another.
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    for (const Heading& h : kHeadings) {
        auto* box = new QGroupBox(QString::fromLatin1(h.title), this);
        box->setObjectName(QStringLiteral("gb%1").arg(QString::fromLatin1(h.title).toLower()));
        auto* grid = new QGridLayout(box);
        for (int n = h.first; n <= h.last; ++n) {
            const QString num = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            auto* sw = new QLabel(box);
            sw->setObjectName(QStringLiteral("lab") + num);
            sw->setFixedSize(24, 14);
            sw->setStyleSheet(swatchStyle(data::utilColor(n)));
            auto* b = new QRadioButton(QString::fromLatin1(kColourNames[n]), box);
            b->setObjectName(QStringLiteral("rb") + num);
            grid->addWidget(sw, n - h.first, 0);
            grid->addWidget(b, n - h.first, 1);
            group_->addButton(b, n);
            rb[size_t(n)] = b;
            swatch[size_t(n)] = sw;
            // A click is a choice; marking the button while showing is not.
            connect(b, &QRadioButton::clicked, this, [this, n] { rb00Click(n); });
        }
        // The empty row under the last button takes the spare height, so the shorter columns keep
        // their buttons at the top.
        grid->setRowStretch(h.last - h.first + 1, 1);
        columns->addWidget(box);
    }

    pnlcust = new QFrame(this);
    pnlcust->setObjectName(QStringLiteral("pnlcust"));
    pnlcust->setFrameShape(QFrame::StyledPanel);
    auto* cust = new QGridLayout(pnlcust);
    rbcust = new QRadioButton(QStringLiteral("Custom colour"), pnlcust);
    rbcust->setObjectName(QStringLiteral("rbcust"));
    // The id must stay outside 0 to 40, which are colour numbers, and must not be -1, which
    // QButtonGroup uses for no checked button.
    group_->addButton(rbcust, -2);
    // The four boxes and the swatch start out agreeing on white, 16777215 being 255 + 255 * 256 +
    // 255 * 65536. Each is set here because editcolChange is not connected yet.
    editcol = makeEdit(pnlcust, "editcol", QStringLiteral("16777215"));
    labcol = new QLabel(pnlcust);
    labcol->setObjectName(QStringLiteral("labcol"));
    labcol->setFixedSize(40, 20);
    labcol->setStyleSheet(swatchStyle(data::colorFromBgr(kMaxColour)));
    editred = makeEdit(pnlcust, "editred", QStringLiteral("255"));
    editgreen = makeEdit(pnlcust, "editgreen", QStringLiteral("255"));
    editblue = makeEdit(pnlcust, "editblue", QStringLiteral("255"));
    btncolour = new QPushButton(QStringLiteral("&Windows Colour Dialog"), pnlcust);
    btncolour->setObjectName(QStringLiteral("btncolour"));
    auto caption = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), pnlcust);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    cust->addWidget(rbcust, 0, 0);
    cust->addWidget(editcol, 0, 1);
    cust->addWidget(labcol, 0, 2);
    cust->addWidget(caption("labred", "Red"), 1, 0);
    cust->addWidget(editred, 1, 1);
    cust->addWidget(caption("labgreen", "Green"), 2, 0);
    cust->addWidget(editgreen, 2, 1);
    cust->addWidget(caption("labblue", "Blue"), 3, 0);
    cust->addWidget(editblue, 3, 1);
    cust->addWidget(caption("labarrows", "Up and down arrows change colour number by +/- 1"), 4, 0, 1, 3);
    cust->addWidget(btncolour, 5, 0, 1, 3);
    layout->addWidget(pnlcust);

    auto* buttons = new QHBoxLayout;
    btnsel = new QPushButton(QStringLiteral("Select"), this);
    btnsel->setObjectName(QStringLiteral("btnsel"));
    btncancel = new QPushButton(QStringLiteral("Cancel"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    buttons->addStretch();
    buttons->addWidget(btnsel);
    buttons->addWidget(btncancel);
    layout->addLayout(buttons);

    connect(btnsel, &QPushButton::clicked, this, &Tlfstdcol::btnselClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btncolour, &QPushButton::clicked, this, &Tlfstdcol::btncolourClick);
    // textChanged also fires for setText, so the arrow keys, the colour dialog and rgbChanged need
    // only write the number, and the swatch and parts follow.
    connect(editcol, &QLineEdit::textChanged, this, &Tlfstdcol::editcolChange);
    for (QLineEdit* e : {editcol, editred, editgreen, editblue})
        e->installEventFilter(this);
}

void Tlfstdcol::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void Tlfstdcol::FormShow() {
    translation_.translateIfChanged(this);
    const shell::Context& ctx = shell::context();
    const bool custom = ctx.xflag;
    pnlcust->setVisible(custom);
    const int colour = ctx.xint;
    // Zero ends in the last branch, which marks button 0 anyway. So do negative numbers, and RGB
    // values when custom colours are not offered.
    if (colour >= 1 && colour < kStandardColours) {
        rb[size_t(colour)]->setChecked(true);
    } else if (colour >= kStandardColours && custom) {
        colsuppress = true;
        rbcust->setChecked(true);
        editcol->setText(QString::number(colour));
        colsuppress = false;
    } else {
        rb[0]->setChecked(true);
    }
}

void Tlfstdcol::rb00Click(int number) {
    shell::context().xint = number;
    accept();
}

std::optional<int> Tlfstdcol::editcolNumber() const {
    return boxtyped(editcol);
}

void Tlfstdcol::btnselClick() {
    int chosen = 0;
    if (rbcust->isChecked()) {
        // A typed number may lie outside the RGB range; and a custom colour of
        // 40 or less would be read back as a standard colour number, so the
        // nearest custom value above the palette stands in (41 is red 41).
        int typed = 0;
        // Leaving here skips accept, so the dialog stays open and xint keeps its old value.
        if (!boxinteger(editcol, QStringLiteral("Custom colour"), typed))
            return; // nothing is chosen from a number that does not read
        // Limiting comes first and raising second: 20000000 becomes 16777215, while -5 becomes 0
        // and then 41.
        chosen = data::limitint(typed, 0, kMaxColour);
        if (chosen < kStandardColours)
            chosen = kStandardColours;
    } else {
        // checkedId gives -1 when no button is marked, which becomes 0, black.
        chosen = std::max(group_->checkedId(), 0);
    }
    shell::context().xint = chosen;
    accept();
}

void Tlfstdcol::btncolourClick() {
    // The limit is applied before the cast because a negative int would turn into a huge unsigned
    // value. A box that does not read starts the dialog at black.
    const QColor initial =
        data::colorFromBgr(std::uint32_t(data::limitint(editcolNumber().value_or(0), 0, kMaxColour)));
    const QColor c = QColorDialog::getColor(initial, this);
    // A cancelled dialog returns an invalid colour and the box keeps its text. Red 255, green 128
    // and blue 0 give 255 + 32768 = 33023.
    if (c.isValid())
        editcol->setText(QString::number(c.red() + c.green() * 256 + c.blue() * 65536));
}

void Tlfstdcol::editcolChange() {
    // Text that does not read (yet) leaves the swatch and the parts as they were.
    const std::optional<int> typed = editcolNumber();
    if (!typed)
        return;
    const int number = data::limitint(*typed, 0, kMaxColour);
    labcol->setStyleSheet(swatchStyle(data::colorFromBgr(std::uint32_t(number))));
    // FormShow may already have set the flag when this runs inside its setText, so the old value
    // is put back rather than false.
    const bool was = colsuppress;
    colsuppress = true;
    // 33023 splits into red 255, green 128 and blue 0. Writing these boxes does not call
    // rgbChanged, which runs only from key events, so the two directions do not chase each other.
    editred->setText(QString::number(number & 255));
    editgreen->setText(QString::number((number >> 8) & 255));
    editblue->setText(QString::number((number >> 16) & 255));
    colsuppress = was;
}

void Tlfstdcol::rgbChanged() {
    const std::optional<int> red = boxtyped(editred), green = boxtyped(editgreen), blue = boxtyped(editblue);
    if (!red || !green || !blue)
        return; // the colour number stays until every part reads
    // Each part is held to one byte so that it cannot spill into the next: red 300 counts as 255,
    // not as 44 plus one step of green.
    const auto part = [](int v) { return data::limitint(v, 0, 255); };
    const int colour = part(*red) + part(*green) * 256 + part(*blue) * 65536;
    // An unreadable number box compares as unequal and is therefore filled. When the number
    // already agrees, its text is left alone.
    if (colour != editcolNumber())
        editcol->setText(QString::number(colour));
}

bool Tlfstdcol::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    if (watched == editcol) {
        // Up turns 255 into 256, which moves red to 0 and green to 1 by way of editcolChange.
        if (type == QEvent::KeyPress && arrow) {
            const std::optional<int> typed = editcolNumber();
            if (!typed)
                return true; // no number to step from
            const int n = *typed;
            editcol->setText(QString::number(key == Qt::Key_Up ? std::min(n + 1, kMaxColour) : std::max(n - 1, 0)));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != editred && box != editgreen && box != editblue) || colsuppress)
        return QDialog::eventFilter(watched, event);
    // The filter runs before the box handles the key, so on a press the new character is not in
    // the text yet. Ordinary keys are passed on and the colour is worked out on release.
    if (type == QEvent::KeyPress) {
        if (!arrow)
            return QDialog::eventFilter(watched, event);
        const std::optional<int> typed = boxtyped(box);
        if (!typed)
            return true;
        const int v = *typed;
        box->setText(QString::number(key == Qt::Key_Up ? std::min(v + 1, 255) : std::max(v - 1, 0)));
        // setText sends no key event, so the colour must be recomputed here. The later release of
        // the arrow key calls rgbChanged again and finds nothing to change.
        rgbChanged();
        return true;
    }
    // Key up: the text typed so far makes the colour.
    const bool handled = QDialog::eventFilter(watched, event);
    rgbChanged();
    return handled;
}

Tlfstdcol* lfstdcol() {
    return &sharedDialog<Tlfstdcol>();
}

} // namespace zelkor::app
