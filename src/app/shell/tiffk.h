#pragma once

// The function-key window ("iffk"): a small yellow window that stays on top
// and lists the keys of the table editors.

#include <QWidget>

namespace zelkor::app {

class Tiffk : public QWidget {
    Q_OBJECT
public:
    explicit Tiffk(QWidget* parent = nullptr);
    static QStringList keylines();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool placed_ = false;
};

} // namespace zelkor::app
