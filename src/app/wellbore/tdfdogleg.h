#pragma once

// "Survey calculations": recomputes the derived columns of the path table
// named in the mailbox's xcode (dogleg severity, cumulative dogleg, TVD,
// north, east, reach, its direction, vertical section, horizontal projection,
// toolface) from its file, saves the file, and saves the vertical-section
// azimuth into the scenario record.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelkor::app {

class Tdfdogleg : public QDialog {
    Q_OBJECT
public:
    explicit Tdfdogleg(QWidget* parent = nullptr);

    // Runs the dialog for a path table: sets xcode, shows the dialog modally.
    // The caller reads the table file afresh afterwards, whatever the result.
    static int showfor(const QString& table, QWidget* parent = nullptr);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void okClick();

    QLineEdit* editplandir_;
    QLabel* labprogress_;
    QPushButton* btnok_;
    QPushButton* btncancel_;
    QPushButton* btnhelp_;
    bool busy_ = false;
};

// The one dialog of the program, created on first use (over parent's window).
Tdfdogleg& dfdogleg(QWidget* parent = nullptr);

} // namespace zelkor::app
