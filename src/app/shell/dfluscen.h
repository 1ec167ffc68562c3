#pragma once

// "Copy from other scenario": the user picks a scenario of any well; the
// dialog answers with its directory in the context's xstring ("" when
// cancelled). What is copied is named by the caller in xtitle.

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;

namespace zelkor::app {

class Tdfluscen : public QDialog {
    Q_OBJECT
public:
    explicit Tdfluscen(QWidget* parent = nullptr);
    void loadwells();
    void cbowellchange();
    void OKBtnClick();
    QComboBox* wellList() const { return cbowell_; }
    QListWidget* scenarioList() const { return lbscen_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QComboBox* cbowell_ = nullptr;
    QLabel* labdesc_ = nullptr;
    QLabel* labtitle_ = nullptr;
    QListWidget* lbscen_ = nullptr;
    QString welldir_;
};

} // namespace zelkor::app
