#include "shell/tfileview.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "common/plotprinterchoice.h"
#include "shell/context.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {
constexpr int kScrollStep = 9; // pixels, about one character

QFont fixedfont() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(10);
    return f;
}
} // namespace

Tfileview::Tfileview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileview"));
    setWindowFlags(Qt::Window);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    QPushButton* done = button("btndone", QStringLiteral("Done"));
    QPushButton* print = button("btnprint", QStringLiteral("Print"));
    QPushButton* help = button("btnhelp", QStringLiteral("Help"));
    QPushButton* exit = button("btnexit", QStringLiteral("e&Xit"));
    auto* hint = new QLabel(QStringLiteral("Horiz scrolling.: Home,End - Start, end of line  <-, -> approx 1 char  "
                                           "Ctrl + <-, -> approx 10 chars"),
                            this);
    hint->setObjectName(QStringLiteral("Label1"));
    top->addSpacing(20);
    top->addWidget(hint);
    top->addStretch(1);
    lay->addLayout(top);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setWidgetResizable(false);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setFont(fixedfont());
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(list_);
    lay->addWidget(scroll_, 1);
    measure_ = new QLabel(QStringLiteral("0"), this);
    measure_->setObjectName(QStringLiteral("Label2"));
    measure_->setFont(fixedfont());
    measure_->hide();
    list_->installEventFilter(this);
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, [this] { printtextfile(this, file_); });
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("fileview")); });
    resize(900, 640);
}

void Tfileview::showEvent(QShowEvent* e) {
    load();
    if (QWidget* main = parentWidget())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    setWindowState(windowState() | Qt::WindowMaximized);
    QWidget::showEvent(e);
    list_->setFocus();
}

void Tfileview::load() {
    file_ = shell::context().xcode;
    setWindowTitle(file_);
    list_->clear();
    longest_ = 0;
    QPalette pal = list_->palette();
    QFile f(file_);
    if (!QFileInfo(file_).isFile() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        pal.setColor(QPalette::Text, Qt::red);
        list_->setPalette(pal);
        const QString warning = QStringLiteral("*******   ") +
                                translatetext(QStringLiteral("Warning  - File does not exist")) +
                                QStringLiteral(" ******");
        list_->addItems({QString(), QString(), QString(), warning});
        longest_ = int(warning.size());
    } else {
        pal.setColor(QPalette::Text, Qt::black);
        list_->setPalette(pal);
        QTextStream in(&f);
        QStringList lines;
        while (!in.atEnd())
            lines << in.readLine();
        // The last line shows only when it holds something.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString& l : lines)
            longest_ = std::max(longest_, int(l.size()));
        list_->addItems(lines);
    }
    const int charWidth = measure_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int itemHeight = list_->count() ? list_->sizeHintForRow(0) : list_->fontMetrics().height();
    list_->resize((longest_ + 3) * charWidth, itemHeight * (list_->count() + 2));
}

bool Tfileview::eventFilter(QObject* watched, QEvent* e) {
    if (watched != list_ || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    QScrollBar* bar = scroll_->horizontalScrollBar();
    const int step = key->modifiers() & Qt::ControlModifier ? 10 * kScrollStep : kScrollStep;
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return true;
    case Qt::Key_Left:
        bar->setValue(bar->value() - step); // the scroll bar keeps within its ends
        return true;
    case Qt::Key_Right:
        bar->setValue(bar->value() + step);
        return true;
    default:
        break;
    }
    // Up, Down and the page keys move through the lines; keep the current one in view.
    const bool used = QWidget::eventFilter(watched, e);
    if (QListWidgetItem* item = list_->currentItem())
        scroll_->ensureVisible(bar->value(), list_->visualItemRect(item).center().y(), 0, 20);
    return used;
}

void printtextfile(QWidget* parent, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showmessage(translatetext(QStringLiteral("Warning  - File does not exist")) + QStringLiteral(": ") + file);
        return;
    }
    QTextDocument doc;
    doc.setDefaultFont(fixedfont());
    doc.setPlainText(QString::fromUtf8(f.readAll()));
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        if (!confirm(translatetext(QStringLiteral("No printer is installed. Save the file as a PDF file instead?"))))
            return;
        const QString pdf = QFileDialog::getSaveFileName(
            parent, translatetext(QStringLiteral("Save as PDF")),
            QFileInfo(file).path() + '/' + QFileInfo(file).completeBaseName() + ".pdf", QStringLiteral("PDF (*.pdf)"));
        if (pdf.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        doc.print(&printer);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    proposeprintfile(dialog, QFileInfo(file).path() + '/' + QFileInfo(file).completeBaseName() + ".pdf");
    if (dialog.exec() == QDialog::Accepted)
        doc.print(&printer);
}

} // namespace zelkor::app
