/*
 * Fills the screen registry with a factory for each screen name. Screens with a class of their own
 * are listed one by one; entry and analysis screens share one class per family and differ by the
 * definition looked up under their name. No screen is constructed by the registering code itself,
 * only inside the factories.
 */
#include "analysis/AnalysisScreenDefinition.h"
#include "analysis/ui/AnalysisScreen.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMenu.h"
#include "cases/ui/frmF10.h"
#include "cases/ui/frmH00.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/ui/EntryScreen.h"
#include "exchange/ui/frmWizExportCSV.h"
#include "exchange/ui/frmWizImportCSV.h"
#include "exchange/ui/frmWizImportMDB.h"
#include "exchange/ui/frmWizJoint.h"
#include "masters/ui/frmMst.h"
#include "masters/ui/frmWizExportMst.h"
#include "masters/ui/frmWizImportMst.h"
#include "maintenance/ui/FrmFile.h"
#include "foundation/ui/frmF30.h"

// One line per screen: the name it is opened by and how it is made.
void RegisterAllScreens() {
    // Later calls return at once, so a repeated call registers no name twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterScreen(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    RegisterScreen(QStringLiteral("frmF10"), [] { return new frmF10; });
    RegisterScreen(QStringLiteral("frmH00"), [] { return new frmH00; });
    RegisterScreen(QStringLiteral("frmMst"), [] { return new frmMst; });
    RegisterScreen(QStringLiteral("FrmFile"), [] { return new FrmFile; });
    RegisterScreen(QStringLiteral("frmF30"), [] { return new frmF30; });
    RegisterScreen(QStringLiteral("frmWizImportMDB"), [] { return new frmWizImportMDB; });
    RegisterScreen(QStringLiteral("frmWizImportCSV"), [] { return new frmWizImportCSV; });
    RegisterScreen(QStringLiteral("frmWizExportCSV"), [] { return new frmWizExportCSV; });
    RegisterScreen(QStringLiteral("frmWizJoint"), [] { return new frmWizJoint; });
    RegisterScreen(QStringLiteral("frmWizExportMst"), [] { return new frmWizExportMst; });
    RegisterScreen(QStringLiteral("frmWizImportMst"), [] { return new frmWizImportMst; });
    // The name is captured by value because the loop's reference ends with the loop, while the
    // factory may run later. The result of the lookup is dereferenced unchecked, so each listed
    // name must have a definition.
    for (const QString &name : EntryScreenNames())
        RegisterScreen(name, [name] { return new EntryScreen(*FindEntryScreenDefinition(name)); });
    for (const QString &name : AnalysisScreenNames())
        RegisterScreen(name, [name] { return new AnalysisScreen(*FindAnalysisScreenDefinition(name)); });
}
