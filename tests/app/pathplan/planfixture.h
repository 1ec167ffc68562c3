#pragma once

// The start of every planning window test: oilfield units, the forms
// registered, no typed values remembered, and a scenario record holding only
// the values a test gives.

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "data/units.h"
#include "pathplan/tpfpathplan.h"

#include <initializer_list>
#include <utility>

namespace zelkor::test {

class PlanningFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        app::registerAllForms();
        app::Tpfpathplan::forgetTyped();
    }
    static void scenario(std::initializer_list<std::pair<const char*, double>> values) {
        data::Dataset& scen = data::table("scenario");
        scen.emptyDataSet();
        scen.append();
        for (const auto& [field, value] : values)
            scen.setValue(QString::fromLatin1(field), value);
        scen.post();
    }
};

} // namespace zelkor::test
