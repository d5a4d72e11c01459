// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/insert/TfrmColor.h"
#include "app/insert/TfrmGameIcons.h"
#include "platform/AppPaths.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QFontDatabase>
#include <QListWidget>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

// The colours of every fourth pixel of every fourth row.
qsizetype ShotColours(const QImage& shot)
{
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
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    const QString file = folder + QStringLiteral("/main-window.png");
    ASSERT_TRUE(shot.save(file));
    // Something was drawn: the editor, the panel and the card give many colours.
    EXPECT_GT(ShotColours(shot), 20);
}

// The folder the pictures go to (see the top of the file).
QString ShotFolder(const QTemporaryDir& work)
{
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    QDir().mkpath(folder);
    return folder;
}

void SaveShot(QWidget& widget, const QString& file)
{
    widget.show();
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = widget.grab().toImage();
    ASSERT_TRUE(shot.save(file));
    EXPECT_GT(ShotColours(shot), 5);
}

TEST(Screenshots, ColorPickerOnOrange)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    TfrmColor dialog;
    dialog.SetColorText(QStringLiteral("#FF8000"));
    SaveShot(dialog, ShotFolder(work) + QStringLiteral("/color-picker.png"));
}

TEST(Screenshots, GameIconsPickerWithAnIconSelected)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    ASSERT_TRUE(WriteTestFile(AppPaths::FileToWrite(QStringLiteral("gameicons.txt")),
                              "HTMLKEY=,(dice-six),\"&#xe000;\",gameicons\n"
                              "HTMLKEY=,(ring),\"&#xe001;\",gameicons\n"
                              "HTMLKEY=,(broken-heart),\"&#xe003;\",gameicons\n"));
    // The tests' own icon font: a square and a ring.
    const int font = QFontDatabase::addApplicationFont(QStringLiteral(QUILLOR_FIXTURES_DIR "/fonts/game-icons-fixture.ttf"));
    const auto unload = qScopeGuard([font] { QFontDatabase::removeApplicationFont(font); });
    TfrmGameIcons picker;
    ASSERT_TRUE(picker.EnsureIconList(QStringLiteral("game-icons-net"), false));
    picker.SelectNames({QStringLiteral("ring")});
    SaveShot(picker, ShotFolder(work) + QStringLiteral("/game-icons-picker.png"));
}

} // namespace
