// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/linkedit/TfrmEditLink.h"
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
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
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
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

TEST(Screenshots, LinkEditorOfACsvFile)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString data = work.filePath(QStringLiteral("cards.csv"));
    ASSERT_TRUE(WriteTestFile(data, "name,cost,text\nGoblin,1,\"Quick and \"\"sneaky\"\", strikes first\"\n"
                                    ";Troll,4,Regenerates\nWizard,3,Draw a card\nDragon,7,Flying\n"));
    TfrmEditLink editor{TLinkEditorHost{}};
    editor.SetFileName(data);
    ASSERT_TRUE(editor.LoadFile());
    editor.show();
    editor.SetCurrentRow(0, 2);
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = editor.grab().toImage();
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/link-editor.png")));
    EXPECT_EQ(shot.size(), editor.size() * editor.devicePixelRatio());
    editor.SetModified(false);
}

} // namespace
