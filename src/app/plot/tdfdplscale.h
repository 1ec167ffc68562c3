#pragma once

// "Depth Plot title and scaling": the title, page and depth axis of the depth
// plot built last, and graph by graph its X axis. The dialog edits copies of
// the plot's dplhdr row and dplgph rows; OK writes them back and saves both
// tables, Cancel leaves them as they were. Whichever way it closes, the plot
// is built again, so the window shows the definition as it now stands.
//
// Scale values are shown in plot-scale units (depths by the length option's
// plot-scale factor, X values by the graph's unit category) and stored in
// stored units; "-999" means automatic and is never converted. A typed depth
// is stored rounded to 2 decimals, a typed X value as typed.

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::data {
class Dataset;
}

namespace zelkor::app {

class DataBinder;

class Tdfdplscale : public QDialog {
    Q_OBJECT
public:
    explicit Tdfdplscale(QWidget* parent = nullptr);
    ~Tdfdplscale() override;

    void OKBtnClick();
    void CancelBtnClick();
    void btnddefClick();
    void btngdefClick();
    void btnnextgphClick(int step); // +1 "Next chart", -1 "Prev Chart"
    void done(int r) override;

    // The text a stored depth or X value shows as, and the value a typed text stores.
    static QString depthtext(double stored);
    static double depthvalue(const QString& text);
    // A limit converts as any value of its unit type (absolute temperature
    // with its offset), as the plot converts it; an increment by the factor.
    static QString xtext(double stored, int unittype, bool limit = false);
    static double xvalue(const QString& text, int unittype, bool limit = false);

    data::Dataset& plt() { return *plt_; }
    data::Dataset& gph() { return *gph_; }
    const QString& code() const { return code_; }

    QLineEdit *edtdmin, *edtdmax, *edtdinc, *edtvmin, *edtvmax, *edtvinc;
    QRadioButton *rbportrait, *rblandscape;
    QPushButton *btnddef, *btngdef, *btnprevgph, *btnnextgph, *OKBtn, *CancelBtn, *btnhelp;
    QLabel *labdep, *labxv, *labudtwidth;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showscales();
    // The scale boxes the user changed into the copies. A box that does not
    // hold one number is left for OK: with say, it is refused with its
    // message and false returned; without, passed over.
    bool writedepths(bool say);
    bool writexs(bool say);
    bool commitgraph();
    bool commitheader();
    int unittype() const;

    std::unique_ptr<data::Dataset> plt_, gph_;
    DataBinder *hdrbinder_, *gphbinder_;
    QString code_, filter_;
    bool open_ = false;
};

// The one scale dialog, created on first use.
Tdfdplscale& dfdplscale(QWidget* parent = nullptr);

} // namespace zelkor::app
