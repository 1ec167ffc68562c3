#pragma once

// "WITSML Log files": reads one WITSML log file and shows its header, its
// curves (with the rows that hold a value of each) and its data rows; the rows
// can be filtered and sorted on one or several curves, empty curves hidden,
// and chosen curves exported as tab-separated text. The file itself is never
// written. Created once, shown modally from the main menu, opened maximised.

#include "common/datasetmodel.h"
#include "logs/witsmllog.h"
#include "shell/translateform.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zelkor::app {

class DatasetNavigator;

// A grid model whose titles of the fields in a sort key are coloured.
class KeyTitleModel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // The fields of the key (";"-separated, compared without regard to case).
    void setKey(const QString& key);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList key_;
};

class Tdfwmllog : public QDialog {
    Q_OBJECT
public:
    explicit Tdfwmllog(QWidget* parent = nullptr);

    QLineEdit* edtfile;
    QPushButton* btnfile;
    QPushButton* btnload;
    QPushButton* btnhide;
    QLineEdit* edtfilter;
    QPushButton* btnfilter;
    QPushButton* btnsort;
    QPushButton* btnexport;
    QPushButton* btnhelp;
    QPushButton* btnexit;
    QLabel* labstatus;
    QProgressBar* progress;
    DatasetGrid* grdhdr;
    DatasetGrid* grdcurves;
    DatasetGrid* grddata;

    logs::WitsmlLog& log() { return log_; }

    // The file dialogs; tests replace them. The open chooser gets the folder to
    // start in, the save chooser the folder and the proposed name; both return
    // the chosen file, empty when cancelled.
    static std::function<QString(QWidget*, const QString&)>& openChooser();
    static std::function<QString(QWidget*, const QString&, const QString&)>& saveChooser();

    void btnfileClick();
    // Loads the file named in the box; true when it was read.
    bool btnloadClick();
    void btnhideClick();
    void btnfilterClick();
    void btnsortClick();
    void btnexportClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildForm();
    void showLoaded();
    void dataTitleClick(int column);
    void sortData(const QString& key);
    void orderByTitle(DatasetGrid* grid, int column);

    logs::WitsmlLog log_;
    KeyTitleModel* hdrModel_;
    KeyTitleModel* curveModel_;
    KeyTitleModel* dataModel_;
    DatasetNavigator* navhdr_;
    DatasetNavigator* navcurves_;
    DatasetNavigator* navdata_;
    bool loading_ = false;
    bool shown_ = false;
    TranslationMemo translation_;
};

} // namespace zelkor::app
