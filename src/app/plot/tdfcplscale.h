#pragma once

// "Cross Plot title and scaling": the title, orientation and legend of the
// cross plot built last (cplhdr) and, graph by graph, its overlay, titles,
// edges, grid and X and Y scales (cplgph), each axis in the plot-scale unit of
// its own category. Works on copies; OK writes them back and saves both
// tables; closing (OK or Cancel) rebuilds the plot.

#include <QDialog>
#include <QVariantMap>

#include <vector>

class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;

namespace zelkor::app {

class Tdfcplscale : public QDialog {
    Q_OBJECT
public:
    explicit Tdfcplscale(QWidget* parent = nullptr);
    // Loads the copies of the plot built last and shows its first graph.
    void prepare();
    int graphshown() const { return current_; }
    int graphcount() const { return int(graphs_.size()); }

    // The text an X (Y) scale value of the graph shown reads as, and back.
    static QString scaletext(double stored, int unit);
    static double scalevalue(const QString& text, int unit);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void showgraph();
    void keepgraph();
    void move(int step);
    void accept() override;

    QString code_;
    QVariantMap header_;
    std::vector<QVariantMap> graphs_;
    int current_ = 0; // 0-based, within the first 20 graphs
    QLineEdit *title_, *subtitle_, *legpos_, *legrows_;
    QRadioButton *portrait_, *landscape_;
    QLineEdit *graph_, *overlay_, *xtitle_, *ytitle_, *xmin_, *xmax_, *xinc_, *xtick_, *ymin_, *ymax_, *yinc_, *ytick_,
        *left_, *right_, *bottom_, *top_;
    QCheckBox* grid_;
    QLabel *labxun_, *labyun_;
};

Tdfcplscale& dfcplscale(QWidget* parent = nullptr);

} // namespace zelkor::app
