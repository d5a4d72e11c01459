// Pictures of the windows for a reviewer, saved as PNG: the main window with
// the example deck validated and built, its preview window at zoom 2, its
// canvas and log windows, the comparison window with two decks, the setup
// dialog, the information window, the pickers, the output dialogs and the
// script list, the editing aids, the input dialog and the sections window,
// the link editor and the direct editor. Under scripts/screenshots.sh they
// are taken on a virtual X display and kept in the folder it names
// (QUILLOR_SCREENSHOTS); otherwise in a temporary folder, checked and dropped.
#include "app/TfrmDeckCompare.h"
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
#include "app/input/TfrmInput.h"
#include "app/insert/TfrmColor.h"
#include "app/insert/TfrmGameIcons.h"
#include "app/linkdata/LinkedData.h"
#include "app/linkdata/TfrmDirect.h"
#include "app/linkedit/TfrmEditLink.h"
#include "app/output/OutputDialogs.h"
#include "app/output/TfrmScriptList.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/preview/TfrmReport.h"
#include "app/sections/TfrmSections.h"
#include "app/setup/SetupActions.h"
#include "app/setup/TfrmInfo.h"
#include "app/setup/TfrmSetup.h"
#include "deck/TDeck.h"
#include "platform/AppPaths.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "shell/TMainSettings.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// Builds the path from the fixtures folder fixed at compile time, two levels up and into
// examples/. It does not look whether the file exists; the tests find that out when they assert
// the copy.
QString ExampleDeck(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/../../examples/") + name;
}

// The folder scripts/screenshots.sh names, or the test's own.
QString ShotFolder(const QTemporaryDir& work)
{
    // A variable that is set but empty counts as not set. The fallback is the path of the caller's
    // temporary folder, which is deleted with that object, so the caller must keep it alive until
    // its pictures are saved.
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    // The result is dropped here. A folder that could not be made shows up when a picture fails to
    // save, or in the tests that assert mkpath again, which also gives true for a folder that
    // exists.
    QDir().mkpath(folder);
    return folder;
}

// The colours of every second pixel of every second row.
qsizetype ShotColours(const QImage& shot)
{
    // A set keeps each colour once, so a window painted in one flat colour gives 1 and a null
    // image gives 0. The thresholds in the tests are lower bounds on this count.
    QSet<QRgb> colours;
    // Steps of two visit about a quarter of the pixels: a picture of 1227 by 731 takes 614 columns
    // and 366 rows, 224724 samples. A detail that lies only on odd rows or columns is not counted.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    return colours.size();
}

// Handling one event can post others, such as a layout that then asks for a repaint, hence several
// rounds. It does not wait for time to pass: a timer that is not yet due stays pending, and
// ProcessEventsUntil is used for those cases.
void ScreenshotSettle()
{
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
}

// Shows the widget, saves its picture as <name>.png and gives the count of
// colours it holds (sampled), so that an empty window is noticed.
qsizetype SaveWindowShot(QWidget& widget, const QString& folder, const QString& name)
{
    // Shown and settled first, so that the pending show, resize and layout events are handled
    // before the grab. The widget is still visible on return.
    widget.show();
    ScreenshotSettle();
    const QImage shot = widget.grab().toImage();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that gives a count. After a failed save the count is still returned.
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    return ShotColours(shot);
}

TEST(Screenshots, MainWindowWithTheExampleDeckValidatedAndBuilt)
{
    // Declared before the window in each test that has one: locals are destroyed in reverse order,
    // so the scope and the temporary folder outlast the window that works in them.
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    // The deck is built from a copy, so its outputs stay out of examples/.
    const QString script = work.filePath(QStringLiteral("starter.qlr"));
    // QFile::copy never overwrites and gives false when the target exists, so this relies on the
    // fresh temporary folder.
    ASSERT_TRUE(QFile::copy(ExampleDeck(QStringLiteral("starter.qlr")), script));

    TfrmMain window(false);
    // The test program's own arguments are no command line of the window.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.resize(1227, 731);
    window.show();
    window.OpenScript(script);
    window.Action(QStringLiteral("actValidate"))->trigger();
    // Triggering a disabled action does nothing, so a deck that failed validation is stopped here
    // instead of showing up later as a build that never ran.
    ASSERT_TRUE(window.Action(QStringLiteral("actBuild"))->isEnabled());
    window.Action(QStringLiteral("actBuild"))->trigger();
    // Read straight after the trigger with no events processed between, so the build has to finish
    // inside the trigger call.
    ASSERT_TRUE(window.Session().Deck().Run.BuildComplete);
    window.ShowCard(1);
    ScreenshotSettle();

    // Something was drawn: the editor, the panel and the card give many colours.
    EXPECT_GT(SaveWindowShot(window, folder, QStringLiteral("main-window")), 20);

    // The preview, canvas and log windows are all reached through this panel, and they show the
    // card chosen above, so they are pictured before the second deck is opened.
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
    // Switched on only after both decks are built, so that there are two finished decks to set
    // side by side.
    window.SetDeckCompare(true);
    window.DeckCompareWindow().resize(900, 600);
    ScreenshotSettle();
    EXPECT_GT(SaveWindowShot(window.DeckCompareWindow(), folder, QStringLiteral("comparison-window")), 5);
}

// The five tabs of the setup dialog as the action fills them: the dialog as
// shown, and each tab's whole page (the tabs scroll in the fixed dialog).
TEST(Screenshots, SetupDialogTabs)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    int shots = 0;
    // The callback works on the dialog while the action has it open. An ASSERT inside it leaves
    // only the callback and not the test, which is why the pictures are counted outside.
    RunSetupAction(window, [&](TfrmSetup& dialog) {
        dialog.show();
        // One name for each tab, in tab order. The loop runs over the dialog's own tab count and
        // reads this array without a bounds check, so a tab added to the dialog needs its name
        // here too.
        const char* names[] = {"main", "language", "interface", "paths", "editor"};
        for (int tab = 0; tab < dialog.Tabs().count(); ++tab) {
            dialog.Tabs().setCurrentIndex(tab);
            for (int k = 0; k < 5; ++k)
                QApplication::processEvents();
            const QImage shot = dialog.grab().toImage();
            ASSERT_TRUE(shot.save(folder + QStringLiteral("/setup-") + QLatin1String(names[tab]) + QStringLiteral(".png")));
            // Each tab page must itself be a scroll area; the cast gives null for another kind of
            // widget, and the next line then stops the callback.
            auto* scroll = qobject_cast<QScrollArea*>(dialog.Tabs().currentWidget());
            ASSERT_NE(scroll, nullptr);
            // Grabs the widget inside the scroll area at its full size, including what is scrolled
            // out of view, while the picture of the dialog holds only the visible part.
            const QImage page = scroll->widget()->grab().toImage();
            ASSERT_TRUE(page.save(folder + QStringLiteral("/setup-") + QLatin1String(names[tab])
                                  + QStringLiteral("-whole.png")));
            EXPECT_GT(ShotColours(shot), 3) << names[tab];
            ++shots;
        }
        dialog.btnCancelClick();
    });
    // Gives 0 if the callback never ran, and for example 2 if an assertion stopped it on the third
    // tab.
    EXPECT_EQ(shots, 5);
}

TEST(Screenshots, InformationWindowAndAnimation)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    TfrmInfo info({123456, 4, 98765});
    info.show();
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = info.grab().toImage();
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/info-window.png")));
    EXPECT_GT(ShotColours(shot), 5);
    info.ShowAnimation([&](TfrmWoow& woow) {
        // A maximised or full-screen window would not keep the size set next, so the state is put
        // back to normal first.
        woow.setWindowState(Qt::WindowNoState);
        woow.resize(640, 400);
        woow.show();
        woow.StartAnimation();
        // Waits for frame 301 or the time limit, whichever comes first. Running out of time fails
        // the test, but the picture is still saved and the window still closed.
        EXPECT_TRUE(ProcessEventsUntil([&] { return woow.Animation().FrameCount() > 300; }, 30000));
        const QImage animation = woow.grab().toImage();
        EXPECT_TRUE(animation.save(folder + QStringLiteral("/info-animation.png")));
        woow.close();
    });
}

TEST(Screenshots, ColorPickerOnOrange)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    TfrmColor dialog;
    // Red 255, green 128 and blue 0.
    dialog.SetColorText(QStringLiteral("#FF8000"));
    EXPECT_GT(SaveWindowShot(dialog, ShotFolder(work), QStringLiteral("color-picker")), 5);
}

TEST(Screenshots, GameIconsPickerWithAnIconSelected)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    // Written before the picker asks for its list. Each line pairs a name in parentheses with a
    // character code, and the name selected below has to be one of these three.
    ASSERT_TRUE(WriteTestFile(AppPaths::FileToWrite(QStringLiteral("gameicons.txt")),
                              "HTMLKEY=,(dice-six),\"&#xe000;\",gameicons\n"
                              "HTMLKEY=,(ring),\"&#xe001;\",gameicons\n"
                              "HTMLKEY=,(broken-heart),\"&#xe003;\",gameicons\n"));
    // The tests' own icon font: a square and a ring.
    const int font = QFontDatabase::addApplicationFont(QStringLiteral(QUILLOR_FIXTURES_DIR "/fonts/game-icons-fixture.ttf"));
    // Declared before the picker and so run after it is destroyed: the font stays registered as
    // long as the picker can draw with it, and is removed even when an assertion ends the test
    // early.
    const auto unload = qScopeGuard([font] { QFontDatabase::removeApplicationFont(font); });
    TfrmGameIcons picker;
    ASSERT_TRUE(picker.EnsureIconList(QStringLiteral("game-icons-net"), false));
    picker.SelectNames({QStringLiteral("ring")});
    EXPECT_GT(SaveWindowShot(picker, ShotFolder(work), QStringLiteral("game-icons-picker")), 5);
}

// The output dialogs and the script list, each saved as "<name>.png".
TEST(Screenshots, OutputDialogsAndTheScriptList)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    // ShotFolder has tried to make the folder already; repeating it here turns a failure into a
    // clear stop before the first dialog.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = work.filePath(QStringLiteral("starter.qlr"));
    ASSERT_TRUE(QFile::copy(ExampleDeck(QStringLiteral("starter.qlr")), script));
    // Unlike SaveWindowShot this reads the saved file back and hides the window afterwards, so
    // that it does not stay open behind the next one.
    const auto shoot = [&folder](QWidget& window, const char* name) {
        window.show();
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        const QString file = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_TRUE(window.grab().toImage().save(file)) << name;
        // A missing or unreadable file loads as a null image of width 0, so this checks the PNG on
        // disk and not only the result of the save.
        EXPECT_GT(QImage(file).width(), 100) << name;
        window.hide();
    };
    const QString stem = work.filePath(QStringLiteral("starter"));
    {
        // Each dialog has a block of its own and is destroyed before the next one is created.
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
        // A click toggles the box from the state it is in, and sends the clicked signal that
        // setChecked would not. It comes after SetPdfSettings so that the settings cannot undo it.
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
    // Three forms of entry: a bare name, a path in a subfolder and an absolute path. Only the
    // first names a file that this test has created.
    ASSERT_TRUE(WriteTestFile(listFile, "starter.qlr\nrules/second.qlr\n/home/me/decks/third.qlr\n"));
    // Stands in for the file dialog, so that OpenList gets its answer without a user. The path is
    // captured by value and stays valid for as long as the callback is kept.
    list->Dialogs().OpenList = [listFile] { return listFile; };
    list->OpenList();
    list->resize(720, 420);
    shoot(*list, "script-list");
}

TEST(Screenshots, EditingAidsInTheMainWindow)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    // Swallows messages, so that none waits for a user in an unattended run. It is set before the
    // first action that could send one.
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
    // Lower case on purpose of the check further down: the script has only "Villager", so the
    // replacement succeeds only if the search ignores case.
    aids.FindBars().SearchEdit().setText(QStringLiteral("villager"));
    // In "FONT=Arial,14,BI" column 15 lies between the B and the I.
    window.Editor().setCursorPosition(3, 15);
    aids.UpdateHintAndPreview();
    // The colour count is not used in this test; only a failed save is reported.
    SaveWindowShot(window, folder, QStringLiteral("editing-aids-font-line"));
    // The caret on the label: its values in the preview memo.
    window.Editor().setCursorPosition(4, 12);
    // Column 12 of "TEXT=1-9,[names]" lies inside the label, between "na" and "mes". The update is
    // called directly so that the hint and preview match the new caret before the picture is
    // taken.
    aids.UpdateHintAndPreview();
    SaveWindowShot(window, folder, QStringLiteral("editing-aids-label-values"));
    // Replace the word, then the help of the directive.
    window.Action(QStringLiteral("actReplace"))->trigger();
    aids.FindBars().ReplaceEdit().setText(QStringLiteral("Hunter"));
    window.Action(QStringLiteral("actReplace_All"))->trigger();
    // The word is nowhere in the script before, so finding it proves that Replace All changed the
    // text.
    EXPECT_TRUE(window.Editor().text().contains(QStringLiteral("Hunter")));
    // Column 3 lies within the word RECTANGLE, the directive whose help is asked for.
    window.Editor().setCursorPosition(5, 3);
    window.Action(QStringLiteral("actHelp"))->trigger();
    aids.Help().resize(560, 480);
    SaveWindowShot(aids.Help(), folder, QStringLiteral("help-window"));
}

TEST(Screenshots, SmallDialogsAndToolWindows)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = ShotFolder(work);

    TfrmGoto gotoLine;
    gotoLine.SetLine(42);
    // The dialogs are shown with show() and not run modally, so the test goes on at once and they
    // stay open until it ends.
    SaveWindowShot(gotoLine, folder, QStringLiteral("dialog-go-to-line"));

    TfrmGotoCard gotoCard;
    // The first and last card are set before the current one, so that 12 is given to a dialog that
    // already has the range 1 to 54.
    gotoCard.SetFirstCard(1);
    gotoCard.SetLastCard(54);
    gotoCard.SetCurrentCard(12);
    SaveWindowShot(gotoCard, folder, QStringLiteral("dialog-go-to-card"));

    TfrmTestKeys keys;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the dialog needs no keyboard focus.
    QApplication::sendEvent(&keys, &press);
    SaveWindowShot(keys, folder, QStringLiteral("dialog-test-keys"));

    TfrmExpression expression;
    expression.SetCardNumber(3);
    expression.Expression().setCurrentText(QStringLiteral("card \u00A7 of 9"));
    // Works on the card number and text given above, so both have to be set first.
    expression.Evaluate();
    SaveWindowShot(expression, folder, QStringLiteral("dialog-insert-expression"));

    TfrmRenderings renderings;
    renderings.Add(QStringLiteral("HEROES (1, 12)"));
    renderings.Add(QStringLiteral("MONSTERS (13, 40) 13-20"));
    renderings.Select(1);
    renderings.resize(240, 260);
    SaveWindowShot(renderings, folder, QStringLiteral("tool-render-list"));

    TfrmPlaceholders placeholders;
    placeholders.AddFile(QStringLiteral("images/hero.png"));
    placeholders.AddFile(QStringLiteral("images/back.jpg"));
    placeholders.resize(300, 260);
    SaveWindowShot(placeholders, folder, QStringLiteral("tool-placeholders"));

    QList<QAction*> actions;
    for (const char* name : {"Move up", "Move down", "Move left", "Move right", "Enlarge width", "Enlarge height",
                             "Reduce width", "Reduce height", "Units / percent"}) {
        // The placeholders window is the parent and deletes the actions. The pad that uses them is
        // declared later and so is destroyed first.
        auto* action = new QAction(QLatin1String(name), &placeholders);
        // Only the first four letters are used, so the names are not unique: all four moves become
        // "actMove" and "Units / percent" becomes "actUnit".
        action->setObjectName(QStringLiteral("act") + QLatin1String(name).left(4));
        actions << action;
    }
    TfrmPreviewRect pad(actions);
    SaveWindowShot(pad, folder, QStringLiteral("tool-preview-rectangle-pad"));
}

// The main window shown with a fixture script opened from a copy, so that
// its answers and outputs stay out of the fixtures; the pictures' folder made.
struct TShotWindow {
    explicit TShotWindow(const QString& fixture)
    {
        // The members below are ready by now, as they are initialised before the body runs. EXPECT
        // is used because a fatal assertion cannot return from a constructor, so a failure here
        // does not stop the test.
        EXPECT_TRUE(QDir().mkpath(folder));
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window.show();
        const QString script = work.filePath(fixture);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLOR_FIXTURES_DIR "/windows/") + fixture, script));
        window.OpenScript(script);
    }

    // The order of these members matters: the folder is worked out from the temporary folder, and
    // the window comes last so that it is destroyed first.
    ProgramFolderScope program;
    QTemporaryDir work;
    QString folder = ShotFolder(work);
    TfrmMain window{false};
};

TEST(Screenshots, InputDialogOfAScriptWithEveryKindOfInput)
{
    TShotWindow shot(QStringLiteral("inputs.qlr"));
    TfrmMain& window = shot.window;
    bool shown = false;
    // Queued before the trigger because the validation opens the input dialog and does not return
    // until it is answered. The timer fires in the dialog's event loop, while the locals captured
    // by reference are still alive.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<TfrmInput*>();
        ASSERT_NE(dialog, nullptr);
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        // Stays false when the timer finds no dialog or a different number of rows, and is checked
        // after the validation.
        shown = dialog->RowCount() == 6;
        EXPECT_GT(SaveWindowShot(*dialog, shot.folder, QStringLiteral("input-dialog")), 8);
        // Ends the dialog, so that the trigger below can return and the validation can finish.
        dialog->Confirm(false);
    });
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.Session().Deck().Window.Validated);
}

TEST(Screenshots, SectionsWindowOfAScriptInParts)
{
    TShotWindow shot(QStringLiteral("sections.qlr"));
    shot.window.Action(QStringLiteral("actValidate"))->trigger();
    // A cast to a reference throws std::bad_cast if the host gives another kind of window, so
    // there is no null to check.
    auto& sections = dynamic_cast<TfrmSections&>(CurrentHost().Window<TSectionsView>());
    ASSERT_TRUE(sections.isVisible());
    // The fixture script has to keep giving four entries.
    ASSERT_EQ(sections.CheckList().count(), 4);
    sections.resize(220, 320);
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    EXPECT_GT(SaveWindowShot(sections, shot.folder, QStringLiteral("sections-window")), 4);
}

TEST(Screenshots, LinkEditorOfACsvFile)
{
    ProgramFolderScope program;
    QTemporaryDir work;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_SCREENSHOTS") ? work.path()
                                                                              : qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    // The folder is chosen above without ShotFolder, so it still has to be made here.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString data = work.filePath(QStringLiteral("cards.csv"));
    // Covers the quoting rules: a comma inside quotes does not split the field and a doubled quote
    // stands for one, so the first text reads: Quick and "sneaky", strikes first.
    ASSERT_TRUE(WriteTestFile(data, "name,cost,text\nGoblin,1,\"Quick and \"\"sneaky\"\", strikes first\"\n"
                                    ";Troll,4,Regenerates\nWizard,3,Draw a card\nDragon,7,Flying\n"));
    // A default host, so the editor is pictured without a main window.
    TfrmEditLink editor{TLinkEditorHost{}};
    editor.SetFileName(data);
    ASSERT_TRUE(editor.LoadFile());
    editor.show();
    editor.SetCurrentRow(0, 2);
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const QImage shot = editor.grab().toImage();
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/link-editor.png")));
    // A grab is measured in device pixels and a widget in logical ones: 800 by 600 at a ratio of 2
    // gives a picture of 1600 by 1200.
    EXPECT_EQ(shot.size(), editor.size() * editor.devicePixelRatio());
    editor.SetModified(false);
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
    // Reached only with the action enabled, since a trigger would otherwise do nothing. The result
    // is read right after it, so the build has to finish inside the call.
    window.Action(QStringLiteral("actBuild"))->trigger();
    return window.Session().Deck().Run.BuildComplete;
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
    // The column names are used by the script below, as [Name], [Text] and the LINKMULTI value,
    // and by the direct editor's field, so they have to change together.
    ASSERT_TRUE(WriteTestFile(work.filePath(QStringLiteral("cards.csv")),
                              "Name,Text,Copies\nGoblin,Sneaks past one guard,2\nTroll,Regrows each turn,1\n"));
    const QString script = work.filePath(QStringLiteral("cards.qlr"));
    // Links the CSV by its bare name, which is why both files are in the same folder.
    ASSERT_TRUE(WriteTestFile(script, "LINKMULTI = Copies\nLINK = cards.csv\nCARDSIZE=6,9\nDPI=100\n"
                                      "RECTANGLE=,0,0,100%,100%,#F4E8C8\nFONT=Arial,20,B,#402000\n"
                                      "TEXT=,[Name],0.5,0.5,5,2,center,center\nFONT=Arial,12,,#000000\n"
                                      "TEXT=,[Text],0.5,5,5,3,center,center\n"));
    TfrmMain window(false);
    ASSERT_TRUE(ShowBuiltScript(window, script));
    window.ShowCard(1);
    // Has to be on before the text changes, as nothing else in the test starts a second build.
    window.Action(QStringLiteral("actAutoBuild"))->trigger();
    TLinkedData& linked = *LinkedDataOf(window);
    linked.DirectEditButton().setChecked(true);
    TfrmDirect& direct = linked.DirectWindow();
    ASSERT_TRUE(direct.isVisible());
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    // Shortens the pause before the typing starts it, so that the wait below is brief.
    direct.SetEditPause(10);
    // setText sends textChanged but not textEdited, so the direct editor has to react to the
    // former for this to count as typing.
    name->setText(QStringLiteral("Goblin King"));
    // Saved and built once the typing pauses.
    EXPECT_TRUE(ProcessEventsUntil([&direct] { return !direct.EditPauseRunning(); }, 10000));
    // Only the start is compared, so whatever follows the first record's name in the label does
    // not matter.
    EXPECT_TRUE(window.Session().Deck().Run.GetLabelValue(QStringLiteral("[Name]")).startsWith(QStringLiteral("Goblin King")));
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();

    const QImage main = window.grab().toImage();
    const QImage side = direct.grab().toImage();
    // As wide as both pictures together and as tall as the taller: 1227 by 731 beside 400 by 500
    // gives 1627 by 731, with 231 grey rows under the second.
    QImage both(main.width() + side.width(), qMax(main.height(), side.height()), QImage::Format_RGB32);
    // A new QImage of a given size has undefined pixels, so the part that neither picture covers
    // must be filled.
    both.fill(Qt::darkGray);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(main.width(), 0, side);
    }
    ASSERT_TRUE(both.save(folder + QStringLiteral("/direct-editor.png")));

    ASSERT_TRUE(linked.FillLinksMenu());
    // The size follows from the entries, so the menu is filled first. It is grabbed without being
    // popped up, so nothing waits for a choice.
    linked.LinksMenu().adjustSize();
    const QImage menu = linked.LinksMenu().grab().toImage();
    ASSERT_TRUE(menu.save(folder + QStringLiteral("/linked-data-menu.png")));
    EXPECT_GT(menu.width(), 20);
}

} // namespace
