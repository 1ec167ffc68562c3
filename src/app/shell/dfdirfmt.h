#pragma once

// "Set format for well directory": the parent (the start-up directory or a
// user path) and up to five levels, each a folder name or a well value. OK
// stores the format in the context; a refused OK keeps the dialog open until
// an OK succeeds.

#include <QDialog>

#include <array>

class QButtonGroup;
class QLineEdit;

namespace zelkor::app {

class Tdfdirfmt : public QDialog {
    Q_OBJECT
public:
    explicit Tdfdirfmt(QWidget* parent = nullptr);
    void setdirfmt(const QString& dirfmt);
    void OKBtnClick();
    bool dirfmterror() const { return error_; }
    // Cancel: refused while the last OK failed.
    void reject() override;

    // The kinds of a level's radio buttons, in their button ids.
    enum Kind { User, Code, Name, Field, Location, Operator, NotUsed };

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void choose(int level, int kind);
    QLineEdit* editpar_ = nullptr;
    QButtonGroup* parent_ = nullptr; // 0 user, 1 system
    std::array<QLineEdit*, 5> edits_{};
    std::array<QButtonGroup*, 5> groups_{};
    bool error_ = false;
};

} // namespace zelkor::app
