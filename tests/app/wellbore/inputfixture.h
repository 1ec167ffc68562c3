#pragma once

// A scenario with every input editor registered, opened by its form name and
// driven by keys as a user would, with the table files read back.

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/tableeditor.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace zelkor::test {

class InputEditorFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(data::loadlibraries().ok());
        data::setunits(QString(30, u'1'));
        app::registerAllForms();
        input = std::make_unique<app::InputRecorder>();
    }
    void TearDown() override {
        if (w)
            w->close();
        delete w.data();
        input.reset();
        EditorFixture::TearDown();
    }

    template <class T = app::TableEditor> T* open(const QString& formName) {
        w = qobject_cast<app::TableEditor*>(app::createForm(formName));
        EXPECT_TRUE(w) << formName.toStdString();
        if (!w)
            return nullptr;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return qobject_cast<T*>(w.data());
    }

    QLineEdit* box(const QString& field) { return qobject_cast<QLineEdit*>(w->panelControl(field)); }
    void type(const QString& field, const QString& text) {
        QLineEdit* e = box(field);
        ASSERT_TRUE(e) << field.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // A new row typed into the edit panel (F10, the fields, F12).
    void addRow(std::initializer_list<std::pair<const char*, QString>> fields) {
        QTest::keyClick(w->grid(), Qt::Key_F10);
        for (const auto& [f, t] : fields)
            type(QLatin1String(f), t);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w->grid();
        QTest::keyClick(focus, Qt::Key_F12);
    }
    void press(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }

    // A column of a table file in its index order.
    std::vector<QVariant> fileColumn(const QString& table, const QString& field) {
        auto ds = readFile(scen + table + ".zkv");
        std::vector<QVariant> v;
        for (ds->first(); !ds->eof(); ds->next())
            v.push_back(ds->value(field));
        return v;
    }
    // Rows written into a scenario table in stored units, in memory and in its file.
    void storeRows(const QString& table, const QList<QVariantMap>& rows) {
        data::Dataset& ds = data::table(table);
        ds.emptyDataSet();
        for (const QVariantMap& r : rows) {
            ds.append();
            for (auto it = r.begin(); it != r.end(); ++it)
                ds.setValue(it.key(), it.value());
            ds.post();
        }
        ASSERT_TRUE(data::savescen(ds, table).ok());
    }

    QPointer<app::TableEditor> w;
    std::unique_ptr<app::InputRecorder> input;
};

} // namespace zelkor::test
