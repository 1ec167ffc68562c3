#pragma once

// The title-and-scaling dialog of the plots whose graphs have an X and a Y
// axis (cross plots, path plots): the plot's title, subtitle and orientation
// and, graph by graph, its overlay, titles, X and Y scales, gridlines, edges,
// legend and grid flag. It works on copies of the header row and the graph
// rows of the plot built last; OK writes them back and saves both tables;
// closing (OK or Cancel) rebuilds the plot, so the window shows the
// definition as it now stands.
//
// A plot kind configures it (tables, caption, help page, how many graphs can
// be reached, where the legend settings live) and says how a scale value of a
// graph is shown: the factor from stored to shown units for each axis and
// whether it is a bound or an increment, the decimals and the unit label.
// "-999" stands for automatic and is never converted.

#include <QDialog>
#include <QVariantMap>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class GraphScaleDialog : public QDialog {
    Q_OBJECT
public:
    struct Config {
        const char* formname;
        const char* caption;
        const char* hdrtable;
        const char* gphtable;
        const char* helpcode;
        int maxshown;      // graphs that can be reached
        bool headerlegend; // legend position and rows are the header's (else each graph's)
    };
    // How a scale field of a graph is shown.
    struct Shown {
        double factor = 1; // shown = (stored - offset) x factor
        double offset = 0; // absolute temperature's, for a limit
        int width = 10, decimals = 2;
        QString label;
    };

    GraphScaleDialog(const Config& config, QWidget* parent);
    // Loads the copies of the plot built last and shows its first graph.
    void prepare();
    int graphshown() const { return current_; }
    int graphcount() const { return int(graphs_.size()); }
    const QString& code() const { return code_; }

    static QString scaletext(double stored, const Shown& how);
    static double scalevalue(const QString& text, const Shown& how);

protected:
    // axis 'x' or 'y'; inc: the increment rather than a bound.
    virtual Shown shown(const QVariantMap& graph, char axis, bool inc) const = 0;
    virtual void rebuild(const QString& code) = 0;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void showgraph();
    // The boxes of the graph shown into its copy; false, with the box's
    // message, while a box does not hold one number.
    bool keepgraph();
    void move(int step);
    void accept() override;

    Config config_;
    QString code_;
    QVariantMap header_;
    std::vector<QVariantMap> graphs_;
    int current_ = 0; // 0-based
    QLineEdit *title_, *subtitle_, *legpos_, *legrows_;
    QRadioButton *portrait_, *landscape_;
    QLineEdit *graph_, *overlay_, *xtitle_, *ytitle_, *xmin_, *xmax_, *xinc_, *xtick_, *ymin_, *ymax_, *yinc_, *ytick_,
        *left_, *right_, *bottom_, *top_;
    QCheckBox* grid_;
    QLabel *labxun_, *labyun_;
};

} // namespace zelkor::app
