#include "calc/tpfrheo.h"

#include "common/forms.h"
#include "data/dataset.h"
#include "data/store.h"
#include "data/units.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

// The caption of a label of the main window (the current well and scenario).
QString mainLabel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
    return QString();
}

// The paint box: draws the owner's picture whenever it is exposed or resized.
class Paper : public QWidget {
public:
    explicit Paper(Tpfrheo* owner) : QWidget(owner), owner_(owner) {
        setObjectName(QStringLiteral("paper"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(400, 300);
    }

protected:
    void paintEvent(QPaintEvent*) override { owner_->drawplot(*this); }

private:
    Tpfrheo* owner_;
};

} // namespace

Tpfrheo::Tpfrheo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pfrheo"));
    setWindowTitle(QStringLiteral("Rheology plot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    paper_ = new Paper(this);
    layout->addWidget(paper_);
    resize(800, 600);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showhelp(QStringLiteral("rheology")); });
}

void Tpfrheo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    double r[6] = {};
    const char* fields[] = {"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3"};
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    if (scen && scen->active() && !scen->isEmpty())
        for (int i = 0; i < 6; ++i)
            if (const data::Field* f = scen->findField(QString::fromLatin1(fields[i])))
                r[i] = f->asFloat();
    data_ = plot::rheoplotdata(r[0], r[1], r[2], r[3], r[4], r[5]);
    paper_->update();
}

void Tpfrheo::drawplot(QPaintDevice& device) {
    if (busy_)
        return;
    busy_ = true;
    QPainter painter(&device);
    plot::PainterCanvas canvas(&painter);
    canvas.fontppi = device.logicalDpiY();
    const plot::RheoPlotTexts texts{mainLabel("labwell"), mainLabel("labscen"), data::units().ypfac(),
                                    data::units().yplab()};
    plot::drawrheoplot(canvas, data_, device.width(), device.height(), texts);
    busy_ = false;
}

} // namespace zelkor::app
