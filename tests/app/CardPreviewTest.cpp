// The card preview and the deck's preview, canvas and log windows: the
// preview rectangle's shape, zoom and captions, saving at the deck's
// resolution, navigation, the mouse functions on a built example deck, the
// log window's filter and zip; screenshots of the windows for a reviewer
// (in $QUILLOR_SCREENSHOTS when set).
#include "app/TfrmDeckCompare.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/preview/TfrmReport.h"
#include "app/preview/TzubStandardShape.h"
#include "deck/TDeck.h"
#include "platform/ZipHelpers.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/ProgramFolderScope.h"
#include "support/TextHelpers.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A mouse event sent straight to a widget.
void SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position is derived from the local one, so a handler sees the same spot whichever
    // it reads. sendEvent returns after the event is handled, which lets a test check the outcome
    // on its next line.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void Hover(QWidget& widget, const QPoint& at)
{
    // No button is held. The shape picks its handle from such a move, so the sizing tests hover
    // over a handle before they drag it.
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void Drag(QWidget& widget, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Both points are in the widget's own coordinates. The whole way is covered by a single move,
    // so the tests can calculate the result from the difference of the two points.
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    // Qt leaves the button being released out of the buttons still held, hence NoButton here.
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Where the reviewer's screenshots go, when asked for.
void KeepScreenshot(QWidget& window, const QString& name)
{
    // The window is drawn even when no folder is set, so a plain test run still goes through its
    // painting.
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull()) << Str(name);
    const QString folder = qEnvironmentVariable("QUILLOR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(QDir(folder).filePath(name))) << Str(name);
    }
}

QString ExampleStarter()
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR) + QStringLiteral("/../../examples/starter.qlr");
}

// Gives a test its own program folder and makes a headless host the current one. TearDown runs
// before the members are destroyed, so windows kept as members of a derived fixture are destroyed
// with no current host.
class PreviewWindows : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentHost(&host); }
    void TearDown() override { SetCurrentHost(nullptr); }
    // Cards 1..count of w x h, each a colour of its own unless alike.
    void StoreCards(TDeck& deck, int count, int w, int h, bool alike = false)
    {
        // The red part grows by 20 per card and wraps at 256: card 12 has 240, card 13 has 4. A
        // value first repeats 64 cards later, so smaller decks have no two cards alike.
        for (int num = 1; num <= count; ++num) {
            QImage card(w, h, QImage::Format_RGB32);
            card.fill(alike ? qRgb(90, 90, 90) : qRgb(num * 20 % 256, 80, 160));
            // A failed assertion leaves this helper alone; the calling test carries on.
            ASSERT_TRUE(deck.CardStore.StoreCard(num, card));
        }
        deck.CardStore.FirstCard();
    }

    // Declared before the host, so it is set up first and removed last.
    ProgramFolderScope program;
    THeadlessHost host{nullptr};
};

// The example deck built, its script in an editor, a preview showing it.
class BuiltPreview : public PreviewWindows {
protected:
    // The deck is built before the preview receives it. A failed assertion here keeps GoogleTest
    // from running the test body, so the tests can rely on a finished deck.
    void SetUp() override
    {
        PreviewWindows::SetUp();
        ASSERT_TRUE(session.LoadScript(ExampleStarter()));
        ASSERT_TRUE(session.Validate());
        session.BuildDeck();
        // The tests below count on six cards, for instance when they page past the end.
        ASSERT_TRUE(session.Deck().CardStore.HasCard(6));
        QFile in(ExampleStarter());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // Set before the text, because the editor converts the text according to this mode.
        editor.setUtf8(true);
        editor.setText(QString::fromUtf8(in.readAll()));
        // A snapshot of the script as loaded. Edits made later in the editor don't reach it, so
        // line numbers taken from it hold as long as no line is added or removed.
        lines = editor.text().split(QLatin1Char('\n'));
        preview.resize(372, 600);
        preview.SetEditor(&editor);
        preview.SetDeck(&session.Deck());
        preview.show();
        preview.ShowCard(1);
        // Lets the layout run, as the tests compute their points from the card image's actual
        // size.
        QApplication::processEvents();
    }
    // The result is 0-based like the editor's line numbers; -1 means that no line starts this way.
    // The first match wins.
    int LineStarting(const QString& start) const
    {
        for (int k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(start))
                return k;
        return -1;
    }
    // The image point of a point of the card in centimetres.
    QPoint ImagePoint(double x, double y) const
    {
        // A card is 6.3 wide and 8.8 high. On an image of 300 x 419 pixels the point (1, 1.5)
        // gives (47, 71), as fractions are cut off.
        const QLabel& image = preview.CardImage();
        return QPoint(int(x / 6.3 * image.width()), int(y / 8.8 * image.height()));
    }
    int CaretLine() const
    {
        int line = 0;
        int index = 0;
        editor.getCursorPosition(&line, &index);
        return line;
    }

    // The session is constructed with references to the host and these settings, so both have to
    // be declared before it.
    TDMBase settings;
    TScriptSession session{host, settings};
    QsciScintilla editor;
    QStringList lines;
    // Last on purpose: it holds pointers to the editor and to the session's deck, and the last
    // member is destroyed first.
    TCardPreview preview;
};

} // namespace

// ---- The shape ----

TEST_F(PreviewWindows, ShapeHandlesCursorsAndNames)
{
    QWidget parent;
    parent.resize(300, 200);
    TzubStandardShape first(&parent);
    TzubStandardShape second(&parent);
    EXPECT_EQ(first.objectName(), "Shape1");
    // The second shape on the same parent takes the next number.
    EXPECT_EQ(second.objectName(), "Shape2");
    EXPECT_EQ(first.size(), QSize(100, 60));
    // The handles are 5 x 5 squares numbered row by row, leaving out the middle. On a shape of 100
    // x 60 the far ones start at 95 and 55, the middle ones at 47.5 and 27.5 rounded up to 48 and
    // 28. Number 8 is past the end and gives an empty rectangle and the plain arrow.
    const struct {
        int Handle;
        QRect Rect;
        Qt::CursorShape Cursor;
    } handles[] = {
        {0, QRect(0, 0, 5, 5), Qt::SizeFDiagCursor},   {1, QRect(48, 0, 5, 5), Qt::SizeVerCursor},
        {2, QRect(95, 0, 5, 5), Qt::SizeBDiagCursor},  {3, QRect(0, 28, 5, 5), Qt::SizeHorCursor},
        {4, QRect(95, 28, 5, 5), Qt::SizeHorCursor},   {5, QRect(0, 55, 5, 5), Qt::SizeBDiagCursor},
        {6, QRect(48, 55, 5, 5), Qt::SizeVerCursor},   {7, QRect(95, 55, 5, 5), Qt::SizeFDiagCursor},
        {8, QRect(), Qt::ArrowCursor},
    };
    for (const auto& h : handles) {
        EXPECT_EQ(first.HandleRect(h.Handle), h.Rect) << h.Handle;
        EXPECT_EQ(TzubStandardShape::HandleCursor(h.Handle), h.Cursor) << h.Handle;
    }
    // A handle is grabbed only while the shape is selected.
    Hover(first, QPoint(97, 57));
    // The point lies inside handle 7, which covers 95..99 by 55..59, so what prevents the grab is
    // the missing selection.
    EXPECT_EQ(first.GrabbedHandle(), TzubStandardShape::kNoHandle);
    first.SetSelected(true);
    Hover(first, QPoint(97, 57));
    EXPECT_EQ(first.GrabbedHandle(), 7);
    EXPECT_EQ(first.cursor().shape(), Qt::SizeFDiagCursor);
    // The middle of the shape touches no handle, and moving there lets go of the one grabbed
    // before.
    Hover(first, QPoint(50, 30));
    EXPECT_EQ(first.GrabbedHandle(), TzubStandardShape::kNoHandle);
}

TEST_F(PreviewWindows, ShapeSizingKeepsTheMinimumAndMovesStayInside)
{
    QWidget parent;
    parent.resize(300, 200);
    TzubStandardShape shape(&parent);
    shape.SetBounds(50, 50, 40, 30);
    shape.SetSelected(true);
    // From the top-left handle: never narrower or lower than 6 by dragging.
    Hover(shape, QPoint(2, 2));
    // A drag of 98 in both directions would make the size negative. The change is refused as a
    // whole, not cut down to the smallest size.
    Drag(shape, QPoint(2, 2), QPoint(100, 100));
    EXPECT_EQ(shape.geometry(), QRect(50, 50, 40, 30)) << "a change to 5 or less is refused";
    Hover(shape, QPoint(2, 2));
    Drag(shape, QPoint(2, 2), QPoint(36, 26));
    // 34 to the right and 24 down leave 40 - 34 = 6 by 30 - 24 = 6, and the corner moves from (50,
    // 50) to (84, 74).
    EXPECT_EQ(shape.geometry(), QRect(84, 74, 6, 6));
    // SetBounds alone accepts the minimum, and no less, and no negative place.
    shape.SetBounds(-4, 10, 2, 5);
    // The negative left becomes 0 and the width 2 becomes 5; the height is already at the minimum.
    EXPECT_EQ(shape.geometry(), QRect(0, 10, 5, 5));
    // The bottom-right handle follows the mouse.
    shape.SetBounds(10, 10, 40, 30);
    // Inside the bottom-right handle, which covers 35..39 by 25..29 on a shape of 40 x 30.
    Hover(shape, QPoint(37, 27));
    Drag(shape, QPoint(37, 27), QPoint(57, 47));
    // The drag adds 20 to both sides while the top-left corner stays in place.
    EXPECT_EQ(shape.geometry(), QRect(10, 10, 60, 50));

    // Moves stop where the shape would leave the parent, and the other
    // selected shape stops with it.
    TzubStandardShape other(&parent);
    other.SetBounds(200, 10, 50, 20);
    shape.SetBounds(10, 100, 40, 30);
    shape.SetSelected(true);
    other.SetSelected(true);
    // Called on one shape, it moves both selected ones: the other now ends at 240 + 50 = 290 in a
    // parent 300 wide.
    shape.MoveSelected(40, 0);
    EXPECT_EQ(shape.pos(), QPoint(50, 100));
    EXPECT_EQ(other.pos(), QPoint(240, 10));
    shape.MoveSelected(11, 0); // other's right edge would reach 300
    EXPECT_EQ(shape.pos(), QPoint(50, 100));
    EXPECT_EQ(other.pos(), QPoint(240, 10));
    // Ten pixels just fit, since 250 + 50 equals the parent's width. QRect::right() is left +
    // width - 1, hence 299.
    shape.MoveSelected(10, 0);
    EXPECT_EQ(other.geometry().right(), 299);
    other.SetSelected(false);
    // From 60 this would lead to -1, so the shape stays where it is. The other one is deselected
    // first, which leaves the left edge as the one limit being tested.
    shape.MoveSelected(-61, 0);
    EXPECT_EQ(shape.pos(), QPoint(60, 100));
    // A drag of the body moves it, deselecting the others.
    other.SetSelected(true);
    // The difference of the points, 10 right and 10 up, takes the shape from (60, 100) to (70,
    // 90).
    Drag(shape, QPoint(20, 15), QPoint(30, 5));
    EXPECT_EQ(shape.pos(), QPoint(70, 90));
    EXPECT_FALSE(other.Selected());
}

TEST_F(PreviewWindows, ShapePaintsItsKind)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    TzubStandardShape shape(&parent);
    shape.SetLineColour(Qt::red);
    shape.SetShapeType(TzubStandardShape::stCircle);
    // grab() paints a widget that has not been shown, so no window needs to open. The shape still
    // has its initial size of 100 x 60, and the circle takes the shorter side as its diameter.
    const QImage circle = shape.grab().toImage();
    // A circle of 60 x 60 at the top-left corner: its right end at x 59.
    EXPECT_EQ(circle.pixelColor(59, 30), QColor(Qt::red));
    EXPECT_NE(circle.pixelColor(99, 30), QColor(Qt::red));
    shape.SetShapeType(TzubStandardShape::stRectangle);
    const QImage rectangle = shape.grab().toImage();
    // The rectangle uses the full size, so its outline lies on the last column, 99, and the last
    // row, 59.
    EXPECT_EQ(rectangle.pixelColor(99, 30), QColor(Qt::red));
    EXPECT_EQ(rectangle.pixelColor(50, 59), QColor(Qt::red));
}

// ---- The preview window ----

TEST_F(PreviewWindows, PreviewWindowZoomCaptionAndNavigation)
{
    // Declared before the window, so the deck outlives the window that points to it.
    TDeck deck;
    TfrmReport window;
    window.SetDeck(&deck);
    // Has to come before StoreCards, while the store is still empty.
    for (QPushButton* button : {&window.FirstButton(), &window.PriorButton(), &window.NextButton(), &window.LastButton()})
        EXPECT_FALSE(button->isEnabled()) << "an empty store";
    StoreCards(deck, 12, 750, 1050);
    window.SetStretch(false);
    window.RefreshCard();
    EXPECT_EQ(window.windowTitle(), "Card 750 x 1050");
    EXPECT_EQ(window.Image().size(), QSize(750, 1050));
    EXPECT_FALSE(window.Image().hasScaledContents());
    window.SetZoom(3);
    EXPECT_EQ(window.Image().size(), QSize(2250, 3150));
    // The shown size appears in brackets once it differs from the card's own; at zoom 1 above, the
    // caption had none.
    EXPECT_EQ(window.windowTitle(), "Card 750 x 1050 (2250 x 3150)");
    window.SetZoom(9);
    // 8 is the largest zoom, and a higher request is brought down to it.
    EXPECT_EQ(window.Zoom(), 8);
    // Stretched, the image fits the scroll box with the card's proportions.
    window.show();
    window.resize(500, 500);
    // The scroll box gets its real size here, and the fit below is measured against it.
    QApplication::processEvents();
    window.SetStretch(true);
    // The button's text names the mode that is on, not the one a click would bring.
    EXPECT_EQ(window.StretchButton().text(), "Zoom to fit");
    const QSize client = window.ScrollBox().viewport()->size();
    EXPECT_LE(window.Image().height(), client.height());
    // The tolerance leaves room for the sides being rounded to whole pixels.
    EXPECT_NEAR(double(window.Image().width()) / window.Image().height(), 750.0 / 1050, 0.01);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" (")));
    window.SetStretch(false);
    EXPECT_EQ(window.StretchButton().text(), "Actual size");

    // Page Down from the last but three stops at the last card.
    deck.CardStore.LocateCard(9);
    // 9 + 10 would be 19, but the deck ends at 12.
    window.StepCards(10);
    EXPECT_EQ(deck.CardStore.CardNumber(), 12);
    EXPECT_FALSE(window.NextButton().isEnabled());
    EXPECT_TRUE(window.PriorButton().isEnabled());
    window.FirstCard();
    EXPECT_EQ(deck.CardStore.CardNumber(), 1);
    EXPECT_FALSE(window.FirstButton().isEnabled());
    // Nothing moves for a deck of a build thread.
    deck.Window.SetGuiAttached(false);
    window.LastCard();
    EXPECT_EQ(deck.CardStore.CardNumber(), 1);
}

TEST_F(PreviewWindows, OnlyAWindowThatWasShownKeepsItsPlacement)
{
    {
        // The inner blocks destroy the windows before the file is looked for. This block has to
        // come first, because the file written after the second would spoil the check that none
        // exists.
        TfrmReport hidden;
        TfrmCanvas canvas;
        TfrmLog log;
    }
    EXPECT_FALSE(QFile::exists(program.FilePath(QStringLiteral("Quillor.ini"))));
    {
        TfrmLog log;
        log.show();
    }
    EXPECT_TRUE(QFile::exists(program.FilePath(QStringLiteral("Quillor.ini"))));
}

TEST_F(PreviewWindows, SavedPictureCarriesTheDecksResolution)
{
    TDeck deck;
    StoreCards(deck, 1, 40, 60);
    TfrmReport window;
    window.SetDeck(&deck);
    QTemporaryDir folder;
    // PNG stores its resolution in whole dots per metre: 300 / 0.0254 is 11811.02 and becomes
    // 11811, 150 gives 5905.5 and becomes 5906, and 72 gives 2834.6 and becomes 2835.
    const struct {
        int Dpi;
        int PerMetre;
    } cases[] = {{300, 11811}, {150, 5906}, {72, 2835}};
    for (const auto& c : cases) {
        const QString file = folder.filePath(QStringLiteral("card%1.png").arg(c.Dpi));
        ASSERT_TRUE(window.SavePicture(file, c.Dpi));
        const QImage saved(file);
        EXPECT_EQ(saved.size(), QSize(40, 60));
        EXPECT_EQ(saved.dotsPerMeterX(), c.PerMetre) << c.Dpi;
        EXPECT_EQ(saved.dotsPerMeterY(), c.PerMetre) << c.Dpi;
    }
    QString error;
    // The folder "missing" doesn't exist, so writing the file fails. The reason comes back through
    // the last argument, which the calls above leave out.
    EXPECT_FALSE(window.SavePicture(folder.filePath(QStringLiteral("missing/x.png")), 300, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PreviewWindows, CanvasWindowSizesCaptionAndRealTime)
{
    TfrmCanvas window;
    window.SetStretch(false);
    QImage canvas(1200, 1800, QImage::Format_RGB32);
    canvas.fill(Qt::darkGreen);
    window.SetCanvas(canvas, 2, 300);
    window.SetZoom(3);
    // The 2 given with the canvas divides the zoom: 1200 * 3 / 2 = 1800 and 1800 * 3 / 2 = 2700.
    // The caption keeps to the canvas's own size.
    EXPECT_EQ(window.Image().size(), QSize(1800, 2700));
    EXPECT_EQ(window.windowTitle(), "Canvas 1200 x 1800");
    window.SetCanvas(canvas, 1, 300);
    window.SetZoom(1);
    EXPECT_EQ(window.Image().size(), QSize(1200, 1800));
    // With a factor of 1 and zoom 1 the picture is shown pixel for pixel, so the label has nothing
    // to scale.
    EXPECT_FALSE(window.Image().hasScaledContents());
    // A right click toggles real-time mode.
    window.resize(400, 300);
    window.show();
    SendMouse(window.Image(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(window.windowTitle(), "Canvas 1200 x 1800 (real-time)");
    SendMouse(window.Image(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(window.windowTitle(), "Canvas 1200 x 1800");
    // Dragging the picture 50 pixels to the left scrolls 50 to the right.
    QApplication::processEvents();
    // The bar has room to move because the picture is 1200 wide and the window 400. The events
    // were processed first so that its range is up to date.
    QScrollBar* bar = window.ScrollBox().horizontalScrollBar();
    bar->setValue(100);
    SendMouse(window.Image(), QEvent::MouseButtonPress, QPoint(200, 100), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window.Image(), QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 150);
    SendMouse(window.Image(), QEvent::MouseButtonRelease, QPoint(150, 100), Qt::LeftButton, Qt::NoButton);
    // A double click switches the fit on, a click off again.
    SendMouse(window.Image(), QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(window.Stretch());
    // A click counts when the button is released, so no press has to be sent before it.
    SendMouse(window.Image(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window.Stretch());
    EXPECT_EQ(QApplication::clipboard()->image().size(), window.Image().size());
}

// ---- The log window ----

TEST_F(PreviewWindows, LogWindowFiltersByTheCurrentCardAndZips)
{
    TDeck deck;
    StoreCards(deck, 5, 10, 10);
    // Makes 3 the current card, the one the filter below selects.
    deck.CardStore.LocateCard(3);
    TfrmLog window;
    window.SetDeck(&deck);
    // The last page takes its text from this callback; the others get theirs through setters.
    window.SeedText = [] { return QStringLiteral("SEED 42"); };
    const QStringList captions = {"COUNTER", "IF", "LABELRANGE", "COLORS", "HTMLKEY", "Files", "Seed numbers"};
    ASSERT_EQ(window.Pages().count(), 7);
    for (int page = 0; page < 7; ++page)
        EXPECT_EQ(window.Pages().tabText(page), captions[page]);
    // Apart from the matching line, these are near misses: a number that merely ends in 3, a
    // prefix that is no number, and a line without a bracket.
    window.SetCounterText(QStringLiteral("3) A=2\n13) A=5\nx) A=1\nno bracket\n"));
    window.SetIfText(QStringLiteral("1) IF a=b\n3) IF c=d\n"));
    window.SetFilesText(QStringLiteral("front.png"));
    window.RefreshMemos();
    EXPECT_EQ(Str(window.Memo(0).toPlainText()), "3) A=2\n13) A=5\nx) A=1\nno bracket\n");
    window.CurrentCardOnly().click();
    // The number before the bracket is compared as a whole, so "13)" doesn't pass for card 3. The
    // click alone updates the pages, without another RefreshMemos.
    EXPECT_EQ(Str(window.Memo(0).toPlainText()), "3) A=2\n");
    EXPECT_EQ(Str(window.Memo(1).toPlainText()), "3) IF c=d\n");
    // The pages for files and seed numbers have no card numbers in front and stay unfiltered.
    EXPECT_EQ(Str(window.Memo(5).toPlainText()), "front.png");
    EXPECT_EQ(Str(window.Memo(6).toPlainText()), "SEED 42");

    // An unsaved script is refused; a saved one is zipped with its files,
    // under their names relative to its folder.
    QString message;
    // The deck has no file name yet, so the returned path is empty and the reason is in message.
    EXPECT_TRUE(window.ZipScript(message).isEmpty());
    EXPECT_EQ(Str(message), "Before you can create the zip file you need to save the current script.");
    QTemporaryDir folder;
    // Opening a file for writing doesn't create its folder, so "art" has to exist beforehand.
    QDir(folder.path()).mkpath(QStringLiteral("art"));
    for (const char* name : {"deck.qlr", "art/front.png", "data.csv"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
    deck.Run.AddUsedFile(folder.filePath(QStringLiteral("art/front.png")), QStringLiteral("IMAGE"), 3);
    deck.Run.AddUsedFile(folder.filePath(QStringLiteral("data.csv")), QStringLiteral("LINK"), 2);
    const QString archive = window.ZipScript(message);
    // The archive lies beside the script and takes its name, with "zip" as the ending.
    EXPECT_EQ(Str(archive), Str(folder.filePath(QStringLiteral("deck.zip"))));
    EXPECT_EQ(Str(message), Str(QStringLiteral("Zip file saved as <") + archive + QLatin1Char('>')));
    QStringList names;
    ASSERT_TRUE(ZipEntryNames(archive, names));
    // Sorted because the order of the entries in the archive is not what is being tested.
    names.sort();
    EXPECT_EQ(Str(names.join(QLatin1Char(' '))), "art/front.png data.csv deck.qlr");
    EXPECT_EQ(deck.Run.UsedFileCount(), 2) << "the script is not left in the used files";
}

// ---- The main window's card preview on a built example deck ----

TEST_F(BuiltPreview, NavigationNumberEditAndIdenticalCards)
{
    EXPECT_EQ(preview.CurrentCard(), 1);
    EXPECT_EQ(preview.CardNumber().text(), "1");
    EXPECT_FALSE(preview.NavigationButton(0).isEnabled());
    EXPECT_TRUE(preview.NavigationButton(3).isEnabled());
    // 1 + 10 stops at the last card, 6, and two steps back from there lead to 4.
    preview.StepCards(10);
    EXPECT_EQ(preview.CurrentCard(), 6);
    preview.StepCards(-2);
    EXPECT_EQ(preview.CurrentCard(), 4);
    // The rows build on each other: "x" shows 6 because "99" left the preview there and text that
    // is no number changes nothing. Numbers outside the deck go to its nearest end, and blanks
    // around a number are ignored.
    const struct {
        const char* Typed;
        int Shown;
    } typed[] = {{"0", 1}, {"3", 3}, {"99", 6}, {"x", 6}, {" 2 ", 2}};
    for (const auto& t : typed) {
        preview.GoToTypedCard(QString::fromLatin1(t.Typed));
        EXPECT_EQ(preview.CurrentCard(), t.Shown) << t.Typed;
    }
    // Every example card differs: a right press on ">" moves one card.
    SendMouse(preview.NavigationButton(2), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(preview.CurrentCard(), 3);
    // Keys on the image.
    QKeyEvent end(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&preview.CardImage(), &end);
    EXPECT_EQ(preview.CurrentCard(), 6);
    QKeyEvent pageUp(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&preview.CardImage(), &pageUp);
    EXPECT_EQ(preview.CurrentCard(), 1);
}

TEST_F(BuiltPreview, SkippingIdenticalCardsFromTheButtons)
{
    TDeck& deck = session.Deck();
    // The example's cards all differ, so they are replaced by four alike and a fifth in another
    // colour.
    deck.CardStore.Clear();
    StoreCards(deck, 4, 30, 40, true);
    QImage odd(30, 40, QImage::Format_RGB32);
    odd.fill(Qt::yellow);
    ASSERT_TRUE(deck.CardStore.StoreCard(5, odd));
    preview.ShowCard(1);
    SendMouse(preview.NavigationButton(2), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
    // Cards 2 to 4 look like card 1, so the search goes on to 5.
    EXPECT_EQ(preview.CurrentCard(), 5);
    SendMouse(preview.NavigationButton(1), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
    // Going back from 5, the very next card already differs.
    EXPECT_EQ(preview.CurrentCard(), 4);
    SendMouse(preview.NavigationButton(1), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
    // From 4 back to the start no card differs, so the search ends at the first one.
    EXPECT_EQ(preview.CurrentCard(), 1);
}

TEST_F(BuiltPreview, ClicksReachTheElementLineAndInsertThePoint)
{
    const int rectangle = LineStarting(QStringLiteral("RECTANGLE="));
    const int title = LineStarting(QStringLiteral("TEXT=1-6,\"Card"));
    ASSERT_GE(rectangle, 0);
    ASSERT_GE(title, 0);
    editor.setCursorPosition(0, 0);
    QLabel& image = preview.CardImage();
    // With an image of no width, the computed points would collapse onto its left edge and the
    // clicks would prove nothing.
    ASSERT_GT(image.width(), 0);
    SendMouse(image, QEvent::MouseButtonRelease, ImagePoint(1, 1.5), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), rectangle);
    // A second Ctrl+click on the same point moves on to the next element there, the text lying
    // over the rectangle.
    SendMouse(image, QEvent::MouseButtonRelease, ImagePoint(1, 1.5), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), title);
    // Every left click puts the card on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->image().size(), session.Deck().CardStore.Card(1).size());

    // Alt+Shift at the centre inserts two percentages at the caret.
    editor.setCursorPosition(0, 0);
    const QPoint centre(image.width() / 2, image.height() / 2);
    // The exact centre exists only for even sides: on a width of 301, pixel 150 lies at 49.83
    // percent. Odd sizes therefore get the looser check.
    const bool even = image.width() % 2 == 0 && image.height() % 2 == 0;
    SendMouse(image, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton,
              Qt::AltModifier | Qt::ShiftModifier);
    if (even)
        EXPECT_TRUE(editor.text(0).startsWith(QStringLiteral("50.00%,50.00%;"))) << Str(editor.text(0));
    else
        EXPECT_TRUE(editor.text(0).contains(QStringLiteral("%,"))) << Str(editor.text(0));

    // The hint lists the elements under the point.
    const QString hint = preview.HintAt(ImagePoint(1, 1.5), Qt::NoModifier);
    // The entries of the hint end with a carriage return, so this matches the complete name.
    EXPECT_TRUE(hint.contains(QStringLiteral(") RECTANGLE\r"))) << Str(hint);
    preview.SetShowCardHint(false);
    EXPECT_EQ(Str(preview.HintAt(ImagePoint(1, 1.5), Qt::NoModifier)), "");
}

TEST_F(BuiltPreview, PreviewRectangleFollowsTheCaretAndWritesItsLineBack)
{
    const int rectangle = LineStarting(QStringLiteral("RECTANGLE="));
    preview.ShowPreviewRect(rectangle);
    EXPECT_FALSE(preview.PreviewRectVisible()) << "show_preview_rect is off by default";
    preview.SetShowPreviewRectSetting(true);
    // The setting is on now, but this line describes no rectangle, so there is nothing to show.
    preview.ShowPreviewRect(LineStarting(QStringLiteral("CARDS=")));
    EXPECT_FALSE(preview.PreviewRectVisible());
    preview.ShowPreviewRect(rectangle);
    ASSERT_TRUE(preview.PreviewRectVisible());
    TzubStandardShape& shape = preview.PreviewRect();
    const QLabel& image = preview.CardImage();
    // The script's rectangle starts at 0.4 and is 5.5 wide on a card of 6.3. On an image 315
    // pixels wide that is 20 and 275; one pixel is allowed for rounding.
    EXPECT_NEAR(shape.x(), 0.4 / 6.3 * image.width(), 1.0);
    EXPECT_NEAR(shape.width(), 5.5 / 6.3 * image.width(), 1.0);

    // Moved by the tool's steps and written back in the script unit.
    editor.setCursorPosition(rectangle, 0);
    const QString before = editor.text(rectangle);
    preview.MovePreviewRect(-5, 0);
    const QString after = editor.text(rectangle);
    EXPECT_NE(Str(after), Str(before));
    // Just the four coordinates are rewritten: the card range before them and the colour after
    // them survive.
    EXPECT_TRUE(after.startsWith(QStringLiteral("RECTANGLE=1-6,"))) << Str(after);
    EXPECT_TRUE(after.trimmed().endsWith(QStringLiteral(",#ZZZZZZ"))) << Str(after);
    EXPECT_EQ(editor.lines(), int(lines.size())) << "one line replaced, none added";
    // A double-click switches to percent and back.
    preview.PreviewRectToScript(TRectWriteMode::Switch);
    // One percent sign for each of left, top, width and height.
    EXPECT_EQ(editor.text(rectangle).count(QLatin1Char('%')), 4) << Str(editor.text(rectangle));
    // Keep writes the line in the unit it already has, so the percentages remain.
    preview.PreviewRectToScript(TRectWriteMode::Keep);
    EXPECT_EQ(editor.text(rectangle).count(QLatin1Char('%')), 4);
    preview.PreviewRectToScript(TRectWriteMode::Switch);
    EXPECT_EQ(editor.text(rectangle).count(QLatin1Char('%')), 0) << Str(editor.text(rectangle));
    // The rectangle never leaves the card.
    const QPoint kept = shape.pos();
    // A step beyond the edge is refused entirely; the rectangle doesn't slide up to the edge.
    preview.MovePreviewRect(-10000, 0);
    EXPECT_EQ(shape.pos(), kept);
}

TEST_F(BuiltPreview, MiddleClickEmptiesTheStoreAndRightClickBuildsUnlessBuilding)
{
    int builds = 0;
    // The callback refers to a local variable while the preview belongs to the fixture, so it must
    // not be called once this test has ended.
    preview.BuildCard = [&builds] { ++builds; };
    SendMouse(preview.CardImage(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(builds, 1);
    // While a build runs, a click starts none inside it.
    session.Deck().Run.Building = true;
    SendMouse(preview.CardImage(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(builds, 1);
    session.Deck().Run.Building = false;
    // Ctrl: the caret first goes down past comments and blank lines.
    editor.setCursorPosition(0, 0);
    SendMouse(preview.CardImage(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton,
              Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), LineStarting(QStringLiteral("CARDS=")));
    SendMouse(preview.CardImage(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::MiddleButton, Qt::NoButton);
    EXPECT_TRUE(session.Deck().CardStore.IsEmpty());
    // With no card left there is nowhere to go, so all four buttons are off.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(preview.NavigationButton(k).isEnabled());
}

TEST_F(BuiltPreview, ScreenshotsOfTheWindows)
{
    KeepScreenshot(preview, QStringLiteral("card-preview-panel.png"));

    preview.SetShowPreview(true);
    TfrmReport& report = preview.ReportWindow();
    report.SetStretch(false);
    report.resize(820, 700);
    report.SetZoom(2);
    // The label grows with the zoom, so twice the card's size shows that zoom 2 has taken effect.
    EXPECT_EQ(report.Image().size(), session.Deck().CardStore.Card(1).size() * 2);
    QApplication::processEvents();
    KeepScreenshot(report, QStringLiteral("preview-window-zoom2.png"));
    preview.SetShowPreview(false);

    QImage canvas = session.Engine().LastBuild().Canvas;
    // A build may leave no canvas behind; a plain picture then takes its place so that the window
    // has something to show.
    if (canvas.isNull()) {
        canvas = QImage(600, 400, QImage::Format_RGB32);
        canvas.fill(QColor(0xFFF8E7));
    }
    // Captured by value, so the callback stays usable after this test's local picture is gone. It
    // is set before the window is switched on.
    preview.CanvasPicture = [canvas] { return canvas; };
    preview.SetShowCanvas(true);
    preview.CanvasWindow().resize(700, 500);
    preview.CanvasWindow().SetStretch(true);
    QApplication::processEvents();
    KeepScreenshot(preview.CanvasWindow(), QStringLiteral("canvas-window.png"));
    preview.SetShowCanvas(false);

    preview.SetShowLog(true);
    preview.LogWindow().SetCounterText(QStringLiteral("1) A=10\n2) A=20\n3) A=30\n"));
    preview.LogWindow().SetFilesText(QStringLiteral("starter.qlr"));
    // Brings the texts set above into the pages before the picture is taken.
    preview.LogWindow().RefreshMemos();
    QApplication::processEvents();
    KeepScreenshot(preview.LogWindow(), QStringLiteral("log-window.png"));
    preview.SetShowLog(false);

    // The comparison window with the example deck and a second deck.
    TDeck second;
    for (int num = 1; num <= 6; ++num) {
        // Mirrored left to right, so that the two decks can be told apart in the picture.
        QImage card = session.Deck().CardStore.Card(num).mirrored(true, false);
        ASSERT_TRUE(second.CardStore.StoreCard(num, card));
    }
    second.CardStore.FirstCard();
    TfrmDeckCompare compare;
    // The second argument is the height of a card divided by its width, about 1.4.
    compare.AddView(session.Deck().CardStore, 8.8 / 6.3);
    compare.AddView(second.CardStore, 8.8 / 6.3);
    compare.show();
    QApplication::processEvents();
    KeepScreenshot(compare, QStringLiteral("comparison-window.png"));
    // The views are dropped while both card stores still exist.
    compare.ClearViews();
}

TEST_F(BuiltPreview, TagEntriesShowTheirCardAndToDoEntriesFindTheirLine)
{
    // The number at the end of an entry names its card, so "Villain 2" leads to card 2.
    preview.TagList().SetEntries({QStringLiteral("Hero 4"), QStringLiteral("Villain 2"), QStringLiteral("none x")});
    preview.TagList().show();
    QApplication::processEvents();
    // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the list itself.
    const QRect second = preview.TagList().visualItemRect(preview.TagList().item(1));
    SendMouse(*preview.TagList().viewport(), QEvent::MouseButtonRelease, second.center(), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(preview.CurrentCard(), 2);

    editor.setText(QStringLiteral("CARDS=1\n; TODO FIX THE BORDER\nRECTANGLE=1,0,0,1,1\n; TODO FIX THE TITLE\n"));
    editor.setCursorPosition(0, 0);
    // The entry matches although its case differs and it starts with a blank.
    EXPECT_TRUE(preview.ToDoList().FindEntry(QStringLiteral(" fix the title")));
    int line = 0;
    int index = 0;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    EXPECT_FALSE(preview.ToDoList().FindEntry(QStringLiteral(" missing")));
}

TEST_F(BuiltPreview, TheWheelOverTheCardPagesWithoutAClickAndTheArrowKeysFollow)
{
    // A widget has the keyboard focus only while its window is the active one, so hasFocus() below
    // depends on this.
    QApplication::setActiveWindow(&preview);
    QLabel& card = preview.CardImage();
    // The keyboard elsewhere (the editor, say).
    card.clearFocus();
    ASSERT_FALSE(card.hasFocus());
    const QPointF middle(card.width() / 2.0, card.height() / 2.0);
    // A wheel turn over the card: the card takes the keyboard too.
    QWheelEvent wheel(middle, card.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&card, &wheel);
    EXPECT_EQ(preview.CurrentCard(), 2);
    EXPECT_TRUE(card.hasFocus());
    // keyClick sends a press and a release, so this passes whichever of the two the card acts on.
    QTest::keyClick(&card, Qt::Key_Right);
    EXPECT_EQ(preview.CurrentCard(), 3);
    QTest::keyClick(&card, Qt::Key_End);
    EXPECT_EQ(preview.CurrentCard(), 6);
}
