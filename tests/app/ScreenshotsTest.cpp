// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/output/OutputDialogs.h"
#include "app/output/TfrmScriptList.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "shell/TMainSettings.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

// The folder scripts/screenshots.sh names, or the test's own.
QString ShotFolder(const QTemporaryDir& work)
{
    return qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path() : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
}

TEST(Screenshots, MainWindowWithTheExampleDeckValidatedAndBuilt)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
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
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    const QString file = folder + QStringLiteral("/main-window.png");
    ASSERT_TRUE(shot.save(file));
    // Something was drawn: the editor, the panel and the card give many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

// The output dialogs and the script list, each saved as "<name>.png".
TEST(Screenshots, OutputDialogsAndTheScriptList)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = work.filePath(QStringLiteral("starter.qlr"));
    ASSERT_TRUE(QFile::copy(ExampleDeck(QStringLiteral("starter.qlr")), script));
    const auto shoot = [&folder](QWidget& window, const char* name) {
        window.show();
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        const QString file = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_TRUE(window.grab().toImage().save(file)) << name;
        EXPECT_GT(QImage(file).width(), 100) << name;
        window.hide();
    };
    const QString stem = work.filePath(QStringLiteral("starter"));
    {
        TfrmSaveImg dialog(nullptr, script);
        shoot(dialog, "output-save-images");
    }
    {
        TfrmSaveGIF dialog(nullptr, stem + QStringLiteral(".gif"));
        shoot(dialog, "output-save-gif");
    }
    {
        TfrmSaveTIFF dialog(nullptr, stem + QStringLiteral(".tiff"));
        shoot(dialog, "output-save-tiff");
    }
    {
        TfrmSavePDF dialog(nullptr, stem + QStringLiteral(".pdf"), QStringLiteral("gs"));
        dialog.SetPdfSettings(TMainSettings());
        dialog.findChild<QCheckBox*>(QStringLiteral("cbCmyk"))->click();
        shoot(dialog, "output-save-pdf");
    }
    {
        TfrmSaveImgMT dialog(nullptr);
        shoot(dialog, "output-save-images-mt");
    }
    {
        TfrmConvertPDF dialog(nullptr, QStringLiteral("gs"), QChar(0xA7));
        shoot(dialog, "output-convert-pdf");
    }
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    auto* list = window.findChild<TfrmScriptList*>(QStringLiteral("frmScriptList"));
    ASSERT_NE(list, nullptr);
    const QString listFile = work.filePath(QStringLiteral("decks.txt"));
    ASSERT_TRUE(WriteTestFile(listFile, "starter.qlr\nrules/second.qlr\n/home/me/decks/third.qlr\n"));
    list->Dialogs().OpenList = [listFile] { return listFile; };
    list->OpenList();
    list->resize(720, 420);
    shoot(*list, "script-list");
}

} // namespace
