// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/linkdata/LinkedData.h"
#include "app/linkdata/TfrmDirect.h"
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
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

// Where the pictures go: the folder scripts/screenshots.sh names, or work.
QString ShotFolder(const QTemporaryDir& work)
{
    return qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path() : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
}

// The window shown at the reviewer's size with the script opened,
// validated and built; false when the deck did not build.
bool ShowBuiltScript(TfrmMain& window, const QString& script)
{
    // The test program's own arguments are no command line of the window.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.resize(1227, 731);
    window.show();
    window.OpenScript(script);
    window.Action(QStringLiteral("actValidate"))->trigger();
    if (!window.Action(QStringLiteral("actBuild"))->isEnabled())
        return false;
    window.Action(QStringLiteral("actBuild"))->trigger();
    return window.Session().Deck().Run.BuildComplete;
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
    ASSERT_TRUE(ShowBuiltScript(window, script));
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

// A new user's road: a CSV linked, the deck built, a value typed into the
// direct editor with auto build on, and the card shows it; the direct
// editor beside the main window in one picture, and the Linked data menu.
TEST(Screenshots, DirectEditorBesideThePreviewAndTheLinkedDataMenu)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteTestFile(work.filePath(QStringLiteral("cards.csv")),
                              "Name,Text,Copies\nGoblin,Sneaks past one guard,2\nTroll,Regrows each turn,1\n"));
    const QString script = work.filePath(QStringLiteral("cards.qlr"));
    ASSERT_TRUE(WriteTestFile(script, "LINKMULTI = Copies\nLINK = cards.csv\nCARDSIZE=6,9\nDPI=100\n"
                                      "RECTANGLE=,0,0,100%,100%,#F4E8C8\nFONT=Arial,20,B,#402000\n"
                                      "TEXT=,[Name],0.5,0.5,5,2,center,center\nFONT=Arial,12,,#000000\n"
                                      "TEXT=,[Text],0.5,5,5,3,center,center\n"));
    TfrmMain window(false);
    ASSERT_TRUE(ShowBuiltScript(window, script));
    window.ShowCard(1);
    window.Action(QStringLiteral("actAutoBuild"))->trigger();
    TLinkedData& linked = *LinkedDataOf(window);
    linked.DirectEditButton().setChecked(true);
    TfrmDirect& direct = linked.DirectWindow();
    ASSERT_TRUE(direct.isVisible());
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Goblin King"));
    EXPECT_TRUE(window.Session().Deck().Run.GetLabelValue(QStringLiteral("[Name]")).startsWith(QStringLiteral("Goblin King")));
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();

    const QImage main = window.grab().toImage();
    const QImage side = direct.grab().toImage();
    QImage both(main.width() + side.width(), qMax(main.height(), side.height()), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(main.width(), 0, side);
    }
    ASSERT_TRUE(both.save(folder + QStringLiteral("/direct-editor.png")));

    ASSERT_TRUE(linked.FillLinksMenu());
    linked.LinksMenu().adjustSize();
    const QImage menu = linked.LinksMenu().grab().toImage();
    ASSERT_TRUE(menu.save(folder + QStringLiteral("/linked-data-menu.png")));
    EXPECT_GT(menu.width(), 20);
}

} // namespace
