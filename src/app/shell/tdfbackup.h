#pragma once

// The backup dialog ("dfbackup") and the restore dialog ("dfrestore").
// The backup dialog answers the shutdown with its modal result: Ok (the backup
// was made) and Cancel ("Exit", Esc) let the program end; Ignore (the skip
// button, shown only at shutdown) and None (the close box) keep it open.

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zelkor::app {

class Tdfbackup : public QDialog {
    Q_OBJECT
public:
    explicit Tdfbackup(QWidget* parent = nullptr);
    void reject() override; // Esc runs "Exit"

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void okClick();
    QCheckBox* chksys_;
    QCheckBox* chkstd_;
    QCheckBox* chklog_;
    QPushButton* btnskip_;
};

class Tdfrestore : public QDialog {
    Q_OBJECT
public:
    explicit Tdfrestore(QWidget* parent = nullptr);
    static constexpr int kItemLimit = 99999;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fill();
    void move(QListWidget* from, QListWidget* to, bool all);
    void shift(int by);
    void setbuttons();
    void processClick();
    QListWidget* avail_;
    QListWidget* sel_;
    QLabel* status_;
    QPushButton *btnadd_, *btnaddall_, *btnrem_, *btnremall_, *btnup_, *btndown_;
};

} // namespace zelkor::app
