#include "app/HiddenRun.h"

#include "app/MainWindowSettings.h"
#include "app/TQtPagePrinter.h"
#include "output/PagePrinter.h"
#include "platform/AppPaths.h"
#include "run/BatchRun.h"
#include "run/CommandLine.h"
#include "run/ProgramFonts.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "labels/TSessionInfoView.h"

#include <cstdio>

int RunHidden(const QStringList& arguments)
{
    // The settings module first, as in the window: everything after reads it.
    TDMBase settings;
    settings.DataModuleCreate();
    SetDMBase(&settings);
    TMainWindowSettings window;
    ReadMainWindowSettings(window);
    // Log lines and messages go to standard error as they happen.
    THeadlessHost host(stderr, false);
    SetCurrentHost(&host);
    host.InstallWindow<TPagePrinter>(std::make_unique<TQtPagePrinter>());
    host.Window<TSessionInfoView>().SetBuildCounts(0, window.RunGlobal);
    int status = 0;
    {
        TScriptSession session(host, settings);
        TProgramFonts fonts;
        if (window.FontAutoload)
            fonts.LoadAll(AppPaths::ProgramFolder(), session.Log());
        if (!arguments.isEmpty()) {
            const TBatchOutcome outcome = RunCommandLine(ParseCommandLine(arguments), session);
            if (outcome.ExitStatus != 0) {
                std::fprintf(stderr, "%s\n", qPrintable(outcome.Error));
                status = outcome.ExitStatus;
            }
        }
        fonts.UnloadAll();
        window.RunGlobal = host.Window<TSessionInfoView>().AllTimeBuilds();
        WriteMainWindowSettings(window, !settings.NoIniSave);
        session.Log().SaveAtExit(settings);
    }
    SetCurrentHost(nullptr);
    settings.DataModuleDestroy();
    SetDMBase(nullptr);
    return status;
}
