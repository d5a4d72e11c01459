// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, its preview window at zoom 2, its canvas and log
// windows, and the comparison window with two decks, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmDeckCompare.h"
#include "app/TfrmMain.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/preview/TfrmReport.h"
#include "app/setup/SetupActions.h"
#include "app/setup/TfrmInfo.h"
#include "app/setup/TfrmSetup.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QTimer>


#include <QMouseEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

void ScreenshotSettle()
{
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
}

// Saves the widget's picture as <name>.png; the count of colours it holds
// (sampled), so that an empty window is noticed.
qsizetype SaveWindowShot(QWidget& widget, const QString& folder, const QString& name)
{
    const QImage shot = widget.grab().toImage();
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    return colours.size();
}

TEST(Screenshots, MainWindowWithTheExampleDeckValidatedAndBuilt)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The deck is built from a copy, so its outputs stay out of examples/.
    const QString script = work.filePath(QStringLiteral("starter.qlr"));
    ASSERT_TRUE(QFile::copy(ExampleDeck(QStringLiteral("starter.qlr")), script));

    TfrmMain window(false);
    // The test program's own arguments are no command line of the window.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.resize(1227, 731);
    window.show();
    window.OpenScript(script);
    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_TRUE(window.Action(QStringLiteral("actBuild"))->isEnabled());
    window.Action(QStringLiteral("actBuild"))->trigger();
    ASSERT_TRUE(window.Session().Deck().Run.BuildComplete);
    window.ShowCard(1);
    ScreenshotSettle();

    // Something was drawn: the editor, the panel and the card give many colours.
    EXPECT_GT(SaveWindowShot(window, folder, QStringLiteral("main-window")), 20);

    TCardPreview& preview = *window.CardPreviewPanel();
    preview.SetShowPreview(true);
    preview.ReportWindow().SetZoom(2);
    ScreenshotSettle();
    EXPECT_GT(SaveWindowShot(preview.ReportWindow(), folder, QStringLiteral("preview-window-zoom-2")), 5);
    preview.SetShowCanvas(true);
    ScreenshotSettle();
    EXPECT_GT(SaveWindowShot(preview.CanvasWindow(), folder, QStringLiteral("canvas-window")), 2);
    preview.SetShowLog(true);
    ScreenshotSettle();
    EXPECT_GT(SaveWindowShot(preview.LogWindow(), folder, QStringLiteral("log-window")), 5);

    // A second deck in a tab of its own, then both side by side.
    const QString second = work.filePath(QStringLiteral("shapes-and-fills.qlr"));
    ASSERT_TRUE(QFile::copy(ExampleDeck(QStringLiteral("shapes-and-fills.qlr")), second));
    window.AddTab();
    window.OpenScript(second);
    window.Action(QStringLiteral("actValidate"))->trigger();
    window.Action(QStringLiteral("actBuild"))->trigger();
    ASSERT_TRUE(window.Session().Deck().Run.BuildComplete);
    window.SetDeckCompare(true);
    window.DeckCompareWindow().resize(900, 600);
    ScreenshotSettle();
    EXPECT_GT(SaveWindowShot(window.DeckCompareWindow(), folder, QStringLiteral("comparison-window")), 5);
}

QString ScreenshotFolder(const QTemporaryDir& work)
{
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    QDir().mkpath(folder);
    return folder;
}

int ScreenshotColours(const QImage& shot)
{
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

// The five tabs of the setup dialog as the action fills them: the dialog as
// shown, and each tab's whole page (the tabs scroll in the fixed dialog).
TEST(Screenshots, SetupDialogTabs)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ScreenshotFolder(work);
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    int shots = 0;
    RunSetupAction(window, [&](TfrmSetup& dialog) {
        dialog.show();
        const char* names[] = {"main", "language", "interface", "paths", "editor"};
        for (int tab = 0; tab < dialog.Tabs().count(); ++tab) {
            dialog.Tabs().setCurrentIndex(tab);
            for (int k = 0; k < 5; ++k)
                QApplication::processEvents();
            const QImage shot = dialog.grab().toImage();
            ASSERT_TRUE(shot.save(folder + QStringLiteral("/setup-") + QLatin1String(names[tab]) + QStringLiteral(".png")));
            auto* scroll = qobject_cast<QScrollArea*>(dialog.Tabs().currentWidget());
            ASSERT_NE(scroll, nullptr);
            const QImage page = scroll->widget()->grab().toImage();
            ASSERT_TRUE(page.save(folder + QStringLiteral("/setup-") + QLatin1String(names[tab])
                                  + QStringLiteral("-whole.png")));
            EXPECT_GT(ScreenshotColours(shot), 3) << names[tab];
            ++shots;
        }
        dialog.btnCancelClick();
    });
    EXPECT_EQ(shots, 5);
}

TEST(Screenshots, InformationWindowAndAnimation)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ScreenshotFolder(work);
    TfrmInfo info({123456, 4, 98765});
    info.show();
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = info.grab().toImage();
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/info-window.png")));
    EXPECT_GT(ScreenshotColours(shot), 5);
    info.ShowAnimation([&](TfrmWoow& woow) {
        woow.setWindowState(Qt::WindowNoState);
        woow.resize(640, 400);
        woow.show();
        woow.StartAnimation();
        EXPECT_TRUE(ProcessEventsUntil([&] { return woow.Animation().FrameCount() > 300; }, 30000));
        const QImage animation = woow.grab().toImage();
        EXPECT_TRUE(animation.save(folder + QStringLiteral("/info-animation.png")));
        woow.close();
    });
}

} // namespace
