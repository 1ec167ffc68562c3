#include "plot/graphscaledialog.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/plotframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zelkor::app {

namespace {
bool isauto(double v) {
    return std::abs(v + 999) < 0.1;
}
} // namespace

GraphScaleDialog::GraphScaleDialog(const Config& config, QWidget* parent) : QDialog(parent), config_(config) {
    setObjectName(QString::fromLatin1(config.formname));
    setWindowTitle(data::translatetext(QString::fromLatin1(config.caption)));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto* top = new QVBoxLayout(this);
    auto* plotbox = new QGroupBox(data::translatetext(QStringLiteral("Change Plot properties")), this);
    auto* pf = new QFormLayout(plotbox);
    title_ = edit("edttitle");
    subtitle_ = edit("edtsubtitle");
    legpos_ = edit("edtlegpos");
    legrows_ = edit("edtlegrows");
    pf->addRow(data::translatetext(QStringLiteral("Title")), title_);
    pf->addRow(data::translatetext(QStringLiteral("Subtitle")), subtitle_);
    if (config.headerlegend) {
        pf->addRow(data::translatetext(QStringLiteral("Legend position")), legpos_);
        pf->addRow(data::translatetext(QStringLiteral("Rows for legend")), legrows_);
    }
    auto* orient = new QGroupBox(data::translatetext(QStringLiteral("Paper orientation")), plotbox);
    auto* ol = new QHBoxLayout(orient);
    portrait_ = new QRadioButton(data::translatetext(QStringLiteral("&Portrait")), orient);
    portrait_->setObjectName(QStringLiteral("rbportrait"));
    landscape_ = new QRadioButton(data::translatetext(QStringLiteral("&Landscape")), orient);
    landscape_->setObjectName(QStringLiteral("rblandscape"));
    ol->addWidget(portrait_);
    ol->addWidget(landscape_);
    pf->addRow(orient);
    top->addWidget(plotbox);

    auto* gbox = new QGroupBox(data::translatetext(QStringLiteral("Change Graph properties and axis scaling")), this);
    auto* gl = new QHBoxLayout(gbox);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    gl->addLayout(left);
    gl->addLayout(right);
    graph_ = edit("edtgraph");
    graph_->setReadOnly(true);
    overlay_ = edit("edtoverlay");
    xtitle_ = edit("edtxtitle");
    ytitle_ = edit("edtytitle");
    xmin_ = edit("edtxmin");
    xmax_ = edit("edtxmax");
    xinc_ = edit("edtxinc");
    xtick_ = edit("edtxtick");
    ymin_ = edit("edtymin");
    ymax_ = edit("edtymax");
    yinc_ = edit("edtyinc");
    ytick_ = edit("edtytick");
    left_ = edit("edtleftpc");
    right_ = edit("edtrightpc");
    bottom_ = edit("edtbotpc");
    top_ = edit("edttoppc");
    grid_ = new QCheckBox(data::translatetext(QStringLiteral("Grid On")), this);
    grid_->setObjectName(QStringLiteral("chkgrid"));
    labxun_ = new QLabel(this);
    labxun_->setObjectName(QStringLiteral("labxun"));
    labyun_ = new QLabel(this);
    labyun_->setObjectName(QStringLiteral("labyun"));
    left->addRow(data::translatetext(QStringLiteral("Graph no")), graph_);
    left->addRow(data::translatetext(QStringLiteral("Overlay on graph")), overlay_);
    left->addRow(data::translatetext(QStringLiteral("X Axis Title")), xtitle_);
    left->addRow(data::translatetext(QStringLiteral("X Axis Minimum")), xmin_);
    left->addRow(data::translatetext(QStringLiteral("X Axis Maximum")), xmax_);
    left->addRow(data::translatetext(QStringLiteral("X Axis Increment")), xinc_);
    left->addRow(data::translatetext(QStringLiteral("X units")), labxun_);
    left->addRow(data::translatetext(QStringLiteral("Gridlines/Increment")), xtick_);
    left->addRow(data::translatetext(QStringLiteral("Graph Left")), left_);
    left->addRow(data::translatetext(QStringLiteral("Graph Right")), right_);
    right->addRow(grid_);
    right->addRow(data::translatetext(QStringLiteral("Y Axis Title")), ytitle_);
    right->addRow(data::translatetext(QStringLiteral("Y Axis Minimum")), ymin_);
    right->addRow(data::translatetext(QStringLiteral("Y Axis Maximum")), ymax_);
    right->addRow(data::translatetext(QStringLiteral("Y Axis Increment")), yinc_);
    right->addRow(data::translatetext(QStringLiteral("Y units")), labyun_);
    right->addRow(data::translatetext(QStringLiteral("Gridlines/Increment")), ytick_);
    right->addRow(data::translatetext(QStringLiteral("Graph Bottom")), bottom_);
    right->addRow(data::translatetext(QStringLiteral("Graph Top")), top_);
    if (!config.headerlegend) {
        left->addRow(data::translatetext(QStringLiteral("Bottom or Side")), legpos_);
        right->addRow(data::translatetext(QStringLiteral("Rows for legend")), legrows_);
    }
    top->addWidget(gbox);

    auto* row = new QHBoxLayout;
    auto button = [this, row](const char* name, const char* caption) {
        auto* b = new QPushButton(data::translatetext(QString::fromLatin1(caption)), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button("btnprevgph", "Prev Chart"), &QPushButton::clicked, this, [this] { move(-1); });
    connect(button("btnnextgph", "Next chart"), &QPushButton::clicked, this, [this] { move(1); });
    connect(button("btnxauto", "Auto scale X"), &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {xmin_, xmax_, xinc_})
            e->setText(QStringLiteral("-999"));
    });
    connect(button("btnyauto", "Auto scale Y"), &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {ymin_, ymax_, yinc_})
            e->setText(QStringLiteral("-999"));
    });
    row->addStretch();
    connect(button("OKBtn", "OK"), &QPushButton::clicked, this, &GraphScaleDialog::accept);
    connect(button("CancelBtn", "Cancel"), &QPushButton::clicked, this, &GraphScaleDialog::reject);
    connect(button("btnhelp", "&Help"), &QPushButton::clicked, this,
            [this] { showhelp(QString::fromLatin1(config_.helpcode)); });
    top->addLayout(row);
}

QString GraphScaleDialog::scaletext(double stored, const Shown& how) {
    if (isauto(stored))
        return QStringLiteral("-999");
    return data::ltrim(data::floattext((stored - how.offset) * how.factor, how.width, how.decimals));
}

double GraphScaleDialog::scalevalue(const QString& text, const Shown& how) {
    const QString t = text.trimmed();
    if (t == QLatin1String("-999"))
        return -999;
    return (how.factor != 0 ? data::texttofloat(t) / how.factor : data::texttofloat(t)) + how.offset;
}

void GraphScaleDialog::prepare() {
    code_ = plot::current_plotcode();
    header_.clear();
    graphs_.clear();
    current_ = 0;
    auto rowmap = [](data::Dataset& ds) {
        QVariantMap m;
        for (int i = 0; i < ds.fieldCount(); ++i)
            m.insert(ds.field(i).name().toLower(), ds.field(i).value());
        return m;
    };
    data::Dataset& h = data::table(QString::fromLatin1(config_.hdrtable));
    h.setFiltered(false);
    h.setIndexFieldNames(QStringLiteral("plot"));
    if (h.findKey({code_}))
        header_ = rowmap(h);
    data::Dataset& g = data::table(QString::fromLatin1(config_.gphtable));
    g.setFiltered(false);
    g.setIndexFieldNames(QStringLiteral("plot;graph"));
    for (bool found = g.findKey({code_}); found && !g.eof() && data::rtrim(g.asString("plot")) == code_; g.next())
        graphs_.push_back(rowmap(g));
    title_->setText(header_.value("title").toString());
    subtitle_->setText(header_.value("subtitle").toString());
    if (config_.headerlegend) {
        legpos_->setText(header_.value("legpos").toString());
        legrows_->setText(header_.value("legrows").toString());
    }
    (header_.value("orient").toString() == QLatin1String("L") ? landscape_ : portrait_)->setChecked(true);
    showgraph();
}

void GraphScaleDialog::showEvent(QShowEvent* e) {
    prepare();
    QDialog::showEvent(e);
}

void GraphScaleDialog::showgraph() {
    const bool any = current_ < int(graphs_.size());
    const QVariantMap m = any ? graphs_[size_t(current_)] : QVariantMap{};
    graph_->setText(m.value("graph").toString());
    overlay_->setText(m.value("overlay").toString());
    xtitle_->setText(m.value("xtitle").toString());
    ytitle_->setText(m.value("ytitle").toString());
    xmin_->setText(any ? scaletext(m.value("xmin").toDouble(), shown(m, 'x', false)) : QString());
    xmax_->setText(any ? scaletext(m.value("xmax").toDouble(), shown(m, 'x', false)) : QString());
    xinc_->setText(any ? scaletext(m.value("xinc").toDouble(), shown(m, 'x', true)) : QString());
    ymin_->setText(any ? scaletext(m.value("ymin").toDouble(), shown(m, 'y', false)) : QString());
    ymax_->setText(any ? scaletext(m.value("ymax").toDouble(), shown(m, 'y', false)) : QString());
    yinc_->setText(any ? scaletext(m.value("yinc").toDouble(), shown(m, 'y', true)) : QString());
    xtick_->setText(m.value("xtick").toString());
    ytick_->setText(m.value("ytick").toString());
    left_->setText(m.value("leftpc").toString());
    right_->setText(m.value("rightpc").toString());
    bottom_->setText(m.value("botpc").toString());
    top_->setText(m.value("toppc").toString());
    grid_->setChecked(m.value("grid").toBool());
    if (!config_.headerlegend) {
        legpos_->setText(m.value("legpos").toString());
        legrows_->setText(m.value("legrows").toString());
    }
    labxun_->setText(any ? shown(m, 'x', false).label : QString());
    labyun_->setText(any ? shown(m, 'y', false).label : QString());
}

bool GraphScaleDialog::keepgraph() {
    if (current_ >= int(graphs_.size()))
        return true;
    QVariantMap& m = graphs_[size_t(current_)];
    // Every box is read before anything is kept: one that does not hold one
    // number leaves the graph's copy as it was.
    QVariantMap read = m;
    const struct {
        QLineEdit* box;
        const char* caption;
        const char* field;
        char axis;
        bool inc;
    } scales[] = {{xmin_, "X Axis Minimum", "xmin", 'x', false},  {xmax_, "X Axis Maximum", "xmax", 'x', false},
                  {xinc_, "X Axis Increment", "xinc", 'x', true}, {ymin_, "Y Axis Minimum", "ymin", 'y', false},
                  {ymax_, "Y Axis Maximum", "ymax", 'y', false},  {yinc_, "Y Axis Increment", "yinc", 'y', true}};
    for (const auto& s : scales) {
        double typed = 0;
        if (!boxnumber(s.box, data::translatetext(QString::fromLatin1(s.caption)), typed))
            return false;
        read[QString::fromLatin1(s.field)] = scalevalue(s.box->text(), shown(m, s.axis, s.inc));
    }
    const struct {
        QLineEdit* box;
        const char* caption;
        const char* field;
        bool whole;
    } plain[] = {{overlay_, "Overlay on graph", "overlay", true},
                 {xtick_, "Gridlines/Increment", "xtick", true},
                 {ytick_, "Gridlines/Increment", "ytick", true},
                 {left_, "Graph Left", "leftpc", false},
                 {right_, "Graph Right", "rightpc", false},
                 {bottom_, "Graph Bottom", "botpc", false},
                 {top_, "Graph Top", "toppc", false},
                 {legrows_, "Rows for legend", "legrows", true}};
    for (const auto& p : plain) {
        if (p.box == legrows_ && config_.headerlegend)
            continue;
        const QString label = data::translatetext(QString::fromLatin1(p.caption));
        if (p.whole) {
            int n = 0;
            if (!boxinteger(p.box, label, n))
                return false;
            read[QString::fromLatin1(p.field)] = n;
        } else {
            double v = 0;
            if (!boxnumber(p.box, label, v))
                return false;
            read[QString::fromLatin1(p.field)] = v;
        }
    }
    read["xtitle"] = xtitle_->text();
    read["ytitle"] = ytitle_->text();
    read["grid"] = grid_->isChecked();
    if (!config_.headerlegend)
        read["legpos"] = legpos_->text().trimmed().toUpper();
    m = read;
    return true;
}

void GraphScaleDialog::move(int step) {
    if (!keepgraph())
        return;
    const int last = std::min(int(graphs_.size()), config_.maxshown) - 1;
    current_ = std::clamp(current_ + step, 0, std::max(0, last));
    showgraph();
}

void GraphScaleDialog::accept() {
    // Nothing is written while a box does not hold one number.
    int legrows = 0;
    if (!keepgraph() || (config_.headerlegend &&
                         !boxinteger(legrows_, data::translatetext(QStringLiteral("Rows for legend")), legrows)))
        return;
    data::Dataset& h = data::table(QString::fromLatin1(config_.hdrtable));
    if (!header_.isEmpty() && h.findKey({code_})) {
        h.edit();
        h.setValue(QStringLiteral("title"), title_->text());
        h.setValue(QStringLiteral("subtitle"), subtitle_->text());
        if (config_.headerlegend) {
            h.setValue(QStringLiteral("legpos"), legpos_->text().trimmed().toUpper());
            h.setValue(QStringLiteral("legrows"), legrows);
        }
        h.setValue(QStringLiteral("orient"), landscape_->isChecked() ? QStringLiteral("L") : QStringLiteral("P"));
        h.post();
    }
    data::Dataset& g = data::table(QString::fromLatin1(config_.gphtable));
    for (const QVariantMap& m : graphs_) {
        if (!g.findKey({code_, m.value("graph")}))
            continue;
        g.edit();
        for (const char* f : {"overlay", "xtitle", "ytitle", "xmin", "xmax", "xinc", "ymin", "ymax", "yinc", "xtick",
                              "ytick", "leftpc", "rightpc", "botpc", "toppc", "grid"})
            g.setValue(QString::fromLatin1(f), m.value(QString::fromLatin1(f)));
        if (!config_.headerlegend)
            for (const char* f : {"legpos", "legrows"})
                g.setValue(QString::fromLatin1(f), m.value(QString::fromLatin1(f)));
        g.post();
    }
    for (const char* t : {config_.hdrtable, config_.gphtable}) {
        const Status st = data::savescen(data::table(QString::fromLatin1(t)), QString::fromLatin1(t));
        if (!st)
            data::showmessage(st.message());
    }
    QDialog::accept();
}

void GraphScaleDialog::done(int r) {
    QDialog::done(r);
    if (!code_.isEmpty())
        rebuild(code_);
}

} // namespace zelkor::app
