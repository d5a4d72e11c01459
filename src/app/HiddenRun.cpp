#include "app/HiddenRun.h"

#include "app/MainWindowSettings.h"
#include "app/TQtPagePrinter.h"
#include "output/PagePrinter.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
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
    ApplyProgramCommands(window);
    // Log lines and messages go to standard error as they happen.
    THeadlessHost host(stderr, false);
    SetCurrentHost(&host);
    host.InstallWindow<TPagePrinter>(std::make_unique<TQtPagePrinter>());
    host.Window<TSessionInfoView>().SetBuildCounts(0, window.RunGlobal);
    int status = 0;
    // Settings and a log that cannot be kept are failed writes too; a
    // settings file refused at start is left as it is, as the log said then.
    const QString refused = OpenSettings().Refusal();
    QString error;
    const auto keep = [&](bool written) {
        if (!written && (refused.isEmpty() || error != refused)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            status = 1;
        }
        error.clear();
    };
    {
        const TCommandLine line = ParseCommandLine(arguments);
        // A child of a build over several processes names its card store by
        // its /ID=; the store is made with the session, so the id must be
        // known before, or the child would open its parent's store.
        if (line.IdGiven)
            settings.SetInstanceId(line.InstanceId);
        TScriptSession session(host, settings);
        TProgramFonts fonts;
        if (window.FontAutoload)
            fonts.LoadAll(AppPaths::ProgramFolder(), session.Log());
        if (!arguments.isEmpty()) {
            const TBatchOutcome outcome = RunCommandLine(line, session);
            if (outcome.ExitStatus != 0) {
                std::fprintf(stderr, "%s\n", qPrintable(outcome.Error));
                status = outcome.ExitStatus;
            }
        }
        fonts.UnloadAll();
        window.RunGlobal = host.Window<TSessionInfoView>().AllTimeBuilds();
        keep(WriteMainWindowSettings(window, !settings.NoIniSave, &error));
        keep(session.Log().SaveAtExit(settings, &error));
    }
    SetCurrentHost(nullptr);
    keep(settings.DataModuleDestroy(&error));
    SetDMBase(nullptr);
    return status;
}
