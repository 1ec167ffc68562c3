#pragma once

// The small dialogs of the log windows: the log table and template look-ups
// (Tdflulogtab "Lookup Log Table", Tdflulogtmp "Lookup Log Table Template"),
// and the shared choices the log windows make through the dual-list dialog
// and the save-file dialog (tests answer both without a blocking box).

#include "shell/translateform.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace zelkor::app {

// The look-up: a line per table (name padded to 13 characters, then the
// description), filtered to tables having the field in xstring when it is
// not blank, the line of xcode selected. OK or a double click puts the chosen
// name into xcode; Cancel, or OK with nothing selected, empties it.
class LogLookup : public QDialog {
    Q_OBJECT
public:
    LogLookup(bool templates, QWidget* parent = nullptr);
    QListWidget* lstable = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;
    // Rebuilds the list from the tables (what showing does).
    void fill();
    void choose();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool templates_;
    TranslationMemo translation_;
};

class Tdflulogtab : public LogLookup {
    Q_OBJECT
public:
    explicit Tdflulogtab(QWidget* parent = nullptr) : LogLookup(false, parent) {}
};
class Tdflulogtmp : public LogLookup {
    Q_OBJECT
public:
    explicit Tdflulogtmp(QWidget* parent = nullptr) : LogLookup(true, parent) {}
};

// Shows the look-up with xcode = select and xstring = field and returns the chosen name.
QString lookuplogtable(bool templates, const QString& select, const QString& field, QWidget* parent = nullptr);

// The dual-list dialog with the caption and both lists filled, no item limit:
// the selected list after "&Process", nothing after Cancel.
QStringList choosedual(const QString& caption, const QStringList& available, const QStringList& selected,
                       QWidget* parent = nullptr);

// A file name to save to, starting from proposed (asking before a file is
// overwritten); empty when cancelled.
QString choosesavefile(const QString& caption, const QString& proposed, const QString& filter,
                       QWidget* parent = nullptr);

// Tests answer the dual list and the save dialog with these (nullptr: the dialogs).
using DualAnswerer = std::function<std::optional<QStringList>(const QString& caption, const QStringList& available,
                                                              const QStringList& selected)>;
void setDualAnswerer(DualAnswerer a);
using SaveFileAnswerer = std::function<QString(const QString& proposed)>;
void setSaveFileAnswerer(SaveFileAnswerer a);

} // namespace zelkor::app
