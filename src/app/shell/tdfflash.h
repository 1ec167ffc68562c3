#pragma once

// The self-closing message window: a borderless box in the middle of the
// screen that shows a few lines for a while, or until a key is pressed.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QListWidget;
class QTimer;

namespace zelkor::app {

// flashtimed with a wait of two seconds.
void flash(const QString& msg);
// Shows msg (lines separated by ";") for wait seconds or until a key is
// pressed, then returns.
void flashtimed(const QString& msg, float wait);

class Tdfflash : public QDialog {
    Q_OBJECT
public:
    explicit Tdfflash(QWidget* parent = nullptr);

    QString msg;       // lines separated by ";"
    float wait = 2.0f; // seconds

    QFrame* panel;
    QListWidget* msglist;
    QLabel* labline; // measures the lines in the list's font
    QTimer* timer;

    // The height of one line of the list.
    int itemHeight() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
};

} // namespace zelkor::app
