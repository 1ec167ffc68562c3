#pragma once

// The report window ("Report Preview"): builds the report named by the
// mailbox's xreport from the current tables and either prints it at once
// (xflag true: the window closes itself 50 ms after printing) or previews it,
// page by page and zoomed, with print and the four exports into the scenario
// directory ("<code>_report.pdf", ".rtf", ".txt", ".csv").

#include "report/report.h"
#include "report/reportcatalog.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace zelkor::app {

// One page of the report at the zoom of the preview.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);
    void setreport(report::Report* r) { report_ = r; }
    void setpage(int page);
    int page() const { return page_; }
    void setzoom(double zoom);
    double zoom() const { return zoom_; }
    // Screen pixels per report unit of the logical page.
    double pixelsperunit() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    report::Report* report_ = nullptr;
    int page_ = 0;
    double zoom_ = 1.0;
};

class Tdfreport : public QDialog {
    Q_OBJECT
public:
    explicit Tdfreport(QWidget* parent = nullptr);

    report::Report frp;
    // Asks for the report type (showselect); tests replace it.
    std::function<int(const report::TypeQuestion&)> asktype;

    QFrame* Panel1;
    QToolButton *btnexit, *btnprint, *btnpdf, *btnrtf, *btncsv, *btntxt;
    QPushButton* btnhelp;
    QCheckBox* chkopen;
    QScrollArea* prv;
    ReportPage* paper;
    QToolButton *btnfirst, *btnprior, *btnnext, *btnlast;
    QLabel* lblpage;
    QComboBox* cbzoom;
    QTimer Timer1;

    // Builds the report of xreport (FormShow without showing it).
    void buildcurrent();
    // Exports to "<scendir><code>[_<type>]_report.<suffix>" (the report type
    // chosen, so the reports of one table do not share a file), asking before
    // an existing file is replaced; the file name, or empty on failure or No.
    QString exportto(const QString& suffix);
    void gotopage(int page);
    void btnprintClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void Timer1Timer();
    void exportClick(const QString& suffix);
    void zoomChanged();
    void updatepageinfo();
    bool printing_ = false;
    QString typename_; // the chosen report type as a file-name part; empty when none
};

} // namespace zelkor::app
