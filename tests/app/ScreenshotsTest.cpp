// Pictures of the main window for a reviewer: the example deck opened,
// validated and built, saved as PNG. Under scripts/screenshots.sh they are
// taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmMain.h"
#include "app/aids/TDataPreview.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TFindBars.h"
#include "app/aids/THintPanels.h"
#include "app/aids/TfrmExpression.h"
#include "app/aids/TfrmGoto.h"
#include "app/aids/TfrmGotoCard.h"
#include "app/aids/TfrmHelp.h"
#include "app/aids/TfrmPlaceholders.h"
#include "app/aids/TfrmPreviewRect.h"
#include "app/aids/TfrmRenderings.h"
#include "app/aids/TfrmTestKeys.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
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

// The folder the pictures go to: the one scripts/screenshots.sh names, or a
// temporary one.
QString AidsShotFolder(const QTemporaryDir& work)
{
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    QDir().mkpath(folder);
    return folder;
}

void AidsSaveShot(QWidget& widget, const QString& folder, const QString& name)
{
    widget.show();
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = widget.grab().toImage();
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name)) << name.toStdString();
}

TEST(Screenshots, EditingAidsInTheMainWindow)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = AidsShotFolder(work);
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.Dialogs().Message = [](const QString&) {};
    window.resize(1227, 731);
    window.show();
    window.SetEditorText(QStringLiteral("CARDS=9\nCARDSIZE=6.3,8.8\n[names]=Werewolf|Seer|Villager\n"
                                        "FONT=Arial,14,BI,#800000\nTEXT=1-9,[names],0,1,6.3,1.5,center,center\n"
                                        "RECTANGLE=1-9,0.2,0.2,5.9,8.4,#FF0000,EMPTY,0.1\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    TEditingAids& aids = window.EditingAids();
    aids.Hints().ShowHintPanel(10);
    // A user finds a word, then puts the caret on the FONT line's flags.
    window.Action(QStringLiteral("actSearch"))->trigger();
    aids.FindBars().SearchEdit().setText(QStringLiteral("villager"));
    window.Editor().setCursorPosition(3, 15);
    aids.UpdateHintAndPreview();
    AidsSaveShot(window, folder, QStringLiteral("editing-aids-font-line.png"));
    // The caret on the label: its values in the preview memo.
    window.Editor().setCursorPosition(4, 12);
    aids.UpdateHintAndPreview();
    AidsSaveShot(window, folder, QStringLiteral("editing-aids-label-values.png"));
    // Replace the word, then the help of the directive.
    window.Action(QStringLiteral("actReplace"))->trigger();
    aids.FindBars().ReplaceEdit().setText(QStringLiteral("Hunter"));
    window.Action(QStringLiteral("actReplace_All"))->trigger();
    EXPECT_TRUE(window.Editor().text().contains(QStringLiteral("Hunter")));
    window.Editor().setCursorPosition(5, 3);
    window.Action(QStringLiteral("actHelp"))->trigger();
    aids.Help().resize(560, 480);
    AidsSaveShot(aids.Help(), folder, QStringLiteral("help-window.png"));
}

TEST(Screenshots, SmallDialogsAndToolWindows)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = AidsShotFolder(work);

    TfrmGoto gotoLine;
    gotoLine.SetLine(42);
    AidsSaveShot(gotoLine, folder, QStringLiteral("dialog-go-to-line.png"));

    TfrmGotoCard gotoCard;
    gotoCard.SetFirstCard(1);
    gotoCard.SetLastCard(54);
    gotoCard.SetCurrentCard(12);
    AidsSaveShot(gotoCard, folder, QStringLiteral("dialog-go-to-card.png"));

    TfrmTestKeys keys;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&keys, &press);
    AidsSaveShot(keys, folder, QStringLiteral("dialog-test-keys.png"));

    TfrmExpression expression;
    expression.SetCardNumber(3);
    expression.Expression().setCurrentText(QStringLiteral("card \u00A7 of 9"));
    expression.Evaluate();
    AidsSaveShot(expression, folder, QStringLiteral("dialog-insert-expression.png"));

    TfrmRenderings renderings;
    renderings.Add(QStringLiteral("HEROES (1, 12)"));
    renderings.Add(QStringLiteral("MONSTERS (13, 40) 13-20"));
    renderings.Select(1);
    renderings.resize(240, 260);
    AidsSaveShot(renderings, folder, QStringLiteral("tool-render-list.png"));

    TfrmPlaceholders placeholders;
    placeholders.AddFile(QStringLiteral("images/hero.png"));
    placeholders.AddFile(QStringLiteral("images/back.jpg"));
    placeholders.resize(300, 260);
    AidsSaveShot(placeholders, folder, QStringLiteral("tool-placeholders.png"));

    QList<QAction*> actions;
    for (const char* name : {"Move up", "Move down", "Move left", "Move right", "Enlarge width", "Enlarge height",
                             "Reduce width", "Reduce height", "Units / percent"}) {
        auto* action = new QAction(QLatin1String(name), &placeholders);
        action->setObjectName(QStringLiteral("act") + QLatin1String(name).left(4));
        actions << action;
    }
    TfrmPreviewRect pad(actions);
    AidsSaveShot(pad, folder, QStringLiteral("tool-preview-rectangle-pad.png"));
}

} // namespace
