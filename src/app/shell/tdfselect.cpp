#include "shell/tdfselect.h"

#include "data/sink.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

// Centred on the application's main window when there is one.
void centreOnMainWindow(QWidget* w) {
    QWidget* main = QApplication::activeWindow();
    if (!main)
        return;
    w->adjustSize();
    w->move(main->geometry().center() - w->rect().center());
}

} // namespace

Tdfselect::Tdfselect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfselect"));
    setWindowTitle(QStringLiteral("Selection dialog"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kMaxOptions; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        b->setMinimumWidth(240);
        b->hide();
        layout->addWidget(b);
        buttons[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
    }
    button0 = new QPushButton(data::translatetext(QStringLiteral("Cancel")), this);
    button0->setObjectName(QStringLiteral("button0"));
    layout->addWidget(button0);
    connect(button0, &QPushButton::clicked, this, [this] { ButtonClick(button0); });
    buttons[0]->setDefault(true);
}

void Tdfselect::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void Tdfselect::FormShow() {
    // The window is not translated here: its caption and options come from the
    // caller, already in the language wanted. Consumed from the left: an empty item between two ";" still gets its
    // (empty) button; once nothing is left the remaining buttons are hidden.
    QString rest = selstring;
    for (QPushButton* b : buttons) {
        if (rest.isEmpty()) {
            b->hide();
            continue;
        }
        const qsizetype semi = rest.indexOf(u';');
        b->setText(semi < 0 ? rest : rest.left(semi));
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
        b->show();
    }
    buttons[0]->setFocus();
}

void Tdfselect::ButtonClick(QPushButton* button) {
    // The number is in the name: "button0" is 0, "Button12" is 12.
    selresult = button->objectName().mid(6).toInt();
    if (selresult == 0)
        reject();
    else
        accept();
}

int showselect(const QString& options, const QString& caption) {
    Tdfselect dialog(QApplication::activeWindow());
    dialog.selresult = 0;
    dialog.setWindowTitle(caption);
    dialog.selstring = options;
    centreOnMainWindow(&dialog);
    dialog.exec();
    return dialog.selresult;
}

} // namespace zelkor::app
