#pragma once

// The circulating profile editors: the annulus and fill circulating profiles
// and the surge and swab depth effects on mud. Each row holds factors of the
// scenario's base mud (mud weight and six viscometer readings) from a top
// depth down. The user types either the factors or the effective values, from
// which the factors are derived; the grid shows both.

#include "common/tableeditor.h"

#include <array>
#include <memory>

class QLineEdit;
class QRadioButton;

namespace zelkor::app {

// The base mud of the scenario: mud weight in display units, readings as stored.
struct CirculatingBase {
    std::array<double, 7> value{};
};

class Ttfcircprofile : public TableEditor {
    Q_OBJECT
public:
    // The table: "anncirc", "fillcirc" or "ssmde".
    explicit Ttfcircprofile(const QString& table, QWidget* parent = nullptr);

    static QStringList tables();
    bool factmode() const { return factmode_; }
    QLineEdit* effectiveBox(int i) const { return eff_[size_t(i)]; }
    QLineEdit* baseBox(int i) const { return base_[size_t(i)]; }
    QRadioButton* rbfact() const { return rbfact_; }
    QRadioButton* rbeff() const { return rbeff_; }
    // "Enter factors" or "Enter Effective values" chosen.
    void rbfactClick();

protected:
    void afterFill() override;
    // An effective value typed that does not read whole stops the post.
    QStringList checkRow(data::Dataset& row, bool inserting) override;

private:
    Ttfcircprofile(const QString& table, std::shared_ptr<CirculatingBase> base, QWidget* parent);
    void readBase();
    void factorChanged(int i, const QVariant& factor, bool typed);
    void effectiveTyped(int i, const QString& text);
    void refreshEffective();

    std::shared_ptr<CirculatingBase> base;
    bool followAll_ = true; // every factor box is followed while typed, not only the mud weight
    bool factmode_ = true;
    std::array<QLineEdit*, 7> eff_{};
    std::array<QLineEdit*, 7> base_{};
    QRadioButton* rbfact_ = nullptr;
    QRadioButton* rbeff_ = nullptr;
};

void registerCirculatingForms();

} // namespace zelkor::app
