#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace zelkor::app {

// "Save text file format": asks for the code (required) and description a
// format is saved under; icode is empty when cancelled. The boxes keep their
// texts from one use to the next.
class Tdfimpsave : public QDialog {
    Q_OBJECT
public:
    explicit Tdfimpsave(QWidget* parent = nullptr);
    void OKBtnClick();

    QString itable, ititle, icode, idesc;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLabel* title_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* desc_ = nullptr;
};

// Asks for the code and description a format of table is saved under, the
// dialog headed title. False when no code is given, or when exists(code) and
// the user will not overwrite that format.
bool nameimportformat(QWidget* parent, const QString& table, const QString& title,
                      const std::function<bool(const QString&)>& exists, QString& code, QString& desc);

} // namespace zelkor::app
