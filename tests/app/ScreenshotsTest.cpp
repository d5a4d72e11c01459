// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/input/TfrmInput.h"
#include "app/sections/TfrmSections.h"
#include "shell/THost.h"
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

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

// Where the pictures go: the folder scripts/screenshots.sh names, or the
// temporary one.
QString ShotFolder(const QTemporaryDir& work)
{
    return qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path() : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
}

// Saves the window's picture and checks that something was drawn.
void SaveShot(QWidget& widget, const QString& file, int minimumColours)
{
    const QImage shot = widget.grab().toImage();
    ASSERT_TRUE(shot.save(file));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), minimumColours) << file.toStdString();
}

// The main window shown with a fixture script opened from a copy, so that
// its answers and outputs stay out of the fixtures; the pictures' folder made.
struct TShotWindow {
    explicit TShotWindow(const QString& fixture)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window.show();
        const QString script = work.filePath(fixture);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLOR_FIXTURES_DIR "/windows/") + fixture, script));
        window.OpenScript(script);
    }

    ProgramFolderScope program;
    QTemporaryDir work;
    QString folder = ShotFolder(work);
    TfrmMain window{false};
};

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
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

TEST(Screenshots, InputDialogOfAScriptWithEveryKindOfInput)
{
    TShotWindow shot(QStringLiteral("inputs.qlr"));
    TfrmMain& window = shot.window;
    bool shown = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<TfrmInput*>();
        ASSERT_NE(dialog, nullptr);
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        shown = dialog->RowCount() == 6;
        SaveShot(*dialog, shot.folder + QStringLiteral("/input-dialog.png"), 8);
        dialog->Confirm(false);
    });
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.Session().Deck().Script().Validated);
}

TEST(Screenshots, SectionsWindowOfAScriptInParts)
{
    TShotWindow shot(QStringLiteral("sections.qlr"));
    shot.window.Action(QStringLiteral("actValidate"))->trigger();
    auto& sections = dynamic_cast<TfrmSections&>(CurrentHost().Window<TSectionsView>());
    ASSERT_TRUE(sections.isVisible());
    ASSERT_EQ(sections.CheckList().count(), 4);
    sections.resize(220, 320);
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    SaveShot(sections, shot.folder + QStringLiteral("/sections-window.png"), 4);
}

} // namespace
