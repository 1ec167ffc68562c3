#pragma once

// The about box ("aboutbox"): the system's name, version and development date.

#include <QDialog>

class QLabel;

namespace zelkor::app {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* labsystem_;
    QLabel* labversion_;
    QLabel* labdeveloped_;
};

} // namespace zelkor::app
