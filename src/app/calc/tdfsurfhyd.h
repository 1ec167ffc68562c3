#pragma once

// "Surface pipe pressure ": the frictional losses of the surface equipment
// between pump and string (hose, stand pipe, swivel, kelly or top drive) at
// five flow rates, with the scenario's mud weight and rheology, and the eight
// lengths and diameters written into the scenario record (saved with the
// scenario).

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;

namespace zelkor::app {

class Tdfsurfhyd : public QDialog {
    Q_OBJECT
public:
    explicit Tdfsurfhyd(QWidget* parent = nullptr);

    void btncalcClick();
    void btnsaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The four lengths and diameters read whole from their boxes, in stored
    // units; false (with the box's message) when one does not read.
    bool readItems(std::array<double, 4>& lens, std::array<double, 4>& ids);

    struct Item {
        QLineEdit* len;
        QLineEdit* id;
        std::array<QLineEdit*, 5> loss;
    };
    std::array<Item, 4> items_{};
    std::array<QLineEdit*, 5> editflow_{}, editptot_{};
    QLabel *labln_, *labdi_, *labfr_, *labpr_;
};

} // namespace zelkor::app
