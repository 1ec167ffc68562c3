#include "shell/editorforms.h"

#include "common/forms.h"
#include "shell/dfaddscen.h"
#include "shell/dfdirfmt.h"
#include "shell/dfimpload.h"
#include "shell/dfimpsave.h"
#include "shell/dfluscen.h"
#include "shell/dfregscen.h"
#include "shell/dfregwell.h"
#include "shell/taboutbox.h"
#include "shell/tdfbackup.h"
#include "shell/tdfhelp.h"
#include "shell/tdfimphelp.h"
#include "shell/tdflanguage.h"
#include "shell/tdfscansource.h"
#include "shell/tfileview.h"
#include "shell/tfscenlist.h"
#include "shell/tfwells.h"
#include "shell/tiffk.h"
#include "shell/translationeditors.h"
#include "shell/ttfhelp.h"

namespace zelkor::app {

void registerEditorForms() {
    registerForm(QStringLiteral("tfwells"), [](QWidget* p) { return new Ttfwells(p); });
    registerForm(QStringLiteral("dfbackup"), [](QWidget* p) { return new Tdfbackup(p); });
    registerForm(QStringLiteral("dfrestore"), [](QWidget* p) { return new Tdfrestore(p); });
    registerForm(QStringLiteral("dfhelp"), [](QWidget* p) { return new Tdfhelp(p); });
    registerForm(QStringLiteral("aboutbox"), [](QWidget* p) { return new TAboutBox(p); });
    registerForm(QStringLiteral("iffk"), [](QWidget* p) { return new Tiffk(p); });
    registerForm(QStringLiteral("fileview"), [](QWidget* p) { return new Tfileview(p); });
    registerForm(QStringLiteral("dflanguage"), [](QWidget* p) { return new Tdflanguage(p); });
    registerTranslationForms();
    registerForm(QStringLiteral("dfscansource"), [](QWidget* p) { return new Tdfscansource(p); });
    registerForm(QStringLiteral("tfhelp"), [](QWidget* p) { return new Ttfhelp(p); });
    registerForm(QStringLiteral("dfimphelp"), [](QWidget* p) { return new Tdfimphelp(p); });
    registerForm(QStringLiteral("dfregwell"), [](QWidget* p) { return new Tdfregwell(p); });
    registerForm(QStringLiteral("dfdirfmt"), [](QWidget* p) { return new Tdfdirfmt(p); });
    registerForm(QStringLiteral("tfscenlist"), [](QWidget* p) { return new Ttfscenlist(p); });
    registerForm(QStringLiteral("dfaddscen"), [](QWidget* p) { return new Tdfaddscen(p); });
    registerForm(QStringLiteral("dfregscen"), [](QWidget* p) { return new Tdfregscen(p); });
    registerForm(QStringLiteral("dfluscen"), [](QWidget* p) { return new Tdfluscen(p); });
    registerForm(QStringLiteral("dfimpload"), [](QWidget* p) { return new Tdfimpload(p); });
    registerForm(QStringLiteral("dfimpsave"), [](QWidget* p) { return new Tdfimpsave(p); });
}

} // namespace zelkor::app
