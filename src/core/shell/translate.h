#pragma once

// Run-time translation into one alternate language, from the five language
// tables of the start-up directory: `language` (the one record naming the
// language and holding the switch), `trtext` (short texts), `trcap` (long
// captions), `trmenu` (main-menu items) and `trsource` (texts passed from code).
//
// Translation runs both ways: with translation on, English texts become their
// translation; with it off, translated texts go back to English, so switching
// and translating the open windows again changes language. Texts met that the
// tables do not hold yet are added with an empty translation for the
// translator. Nothing happens while no alternate language is defined.
//
// The window side (walking a window's controls) lives in the application; this
// unit holds the look-ups, the direction of a pass and the collection of texts.

#include "data/status.h"

#include "data/dataset.h"

#include <QString>

namespace zelkor::shell {

// The language mode; the switch itself is context().ftrans.
struct LanguageMode {
    QString lang;       // the alternate language's name in English
    QString alang;      // its name in the language itself
    bool flang = false; // an alternate language is defined (lang not blank)
};
LanguageMode& languagemode();

// Reads the first record of `language` (already loaded) into the mode and into
// context().ftrans. No record, or a blank language name, defines no language.
void readlanguagerecord();
// readlanguagerecord, then routes the data store's texts and the unit labels
// through translatetext while a language is defined (and back to plain text
// when none is). The main window calls it after loading the language tables.
void installTranslation();
// The translation switch: writes `translate` into the language record, saves
// "language.zkv" and sets context().ftrans. The windows are translated again by
// the caller.
Status switchtranslation(bool on);

// The language dialog's OK: its edited copy of the language record becomes
// the `language` table and "language.zkv", and the mode follows the record
// (names, flang, ftrans, texts routed through translation). The translation
// tables are loaded when the program started without a language file. The open
// windows are not translated again here.
Status storelanguage(data::Dataset& copy);

// A text built by code, in the alternate language when translation is on.
// Texts not yet in `trsource` are added there (in memory; its editor saves it).
QString translatetext(const QString& text);

// A caption is looked up by its core: a leading "3D" and punctuation and a
// trailing run of punctuation are kept aside and put back around the result.
struct CaptionParts {
    QString prefix, core, suffix;
};
CaptionParts splitcaption(const QString& caption);

// --- Translation passes -----------------------------------------------------
// A pass translates one window: its direction follows context().ftrans at its
// start. Controls are translated by the calls below between begin and end.
void begintranslation(const QString& formName);
// The component whose captions follow (recorded with long captions collected).
void setcurrentcomp(const QString& compName);
// The window caption, looked up whole. Collects while translation is on,
// except a caption that is already some text's translation. With translation
// off a caption built through translatetext goes back to its original.
QString translateformcaption(const QString& caption);
// A control's caption by its core (`trcap`, then `trtext`). Collects while
// translation is off.
QString translatecaption(const QString& caption);
// A column title, tab caption or radio-group item by its core (`trtext` only).
// Collects while translation is off.
QString translateitem(const QString& text);
// Saves `trtext` and `trcap` when the pass added records to them.
void endtranslation();

// A main-menu item by its component name: its caption in the current direction;
// an item not yet in `trmenu` is added while translation is off.
QString translatemenuitem(const QString& menuName, const QString& caption);
// Saves `trmenu` when menu items were added since the last save.
void endtranslatemenus();

// The main window's title line n (1 to 6) into text; text stays as it was for
// any other n. With translation on a blank translated line keeps the English one.
void titleline(int n, QString& text);

} // namespace zelkor::shell
