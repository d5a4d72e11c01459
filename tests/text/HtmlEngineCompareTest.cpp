// The two layouts engine A can use, on documents the builder makes of the
// directives' own markup: litehtml with our container draws the shadows,
// outline rings, gradient text, angles, vertical wrappers and block borders
// that QTextDocument drops. With QUILLOR_TEXT_PNG set, every page is also
// written side by side (QTextDocument, litehtml and, when
// QUILLOR_HTML_BROWSER names a chromium program, the browser's rendering as
// the reference) for a look.
#include "HtmlTestSupport.h"

#include "text/html/HtmlEngine.h"
#include "text/html/HtmlText.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QUrl>

#include <thread>
#include <vector>

namespace {

// A 6.35 x 4.445 cm card at 300 dpi: 750 x 525 pixels, 241 CSS pixels wide.
class HtmlEngines : public HtmlDeck {
protected:
    // Draws the two pictures that HTMLBORDER and HTMLIMAGE lines and the page texts name through
    // $DIR, so they must be on disk before a test builds a document that uses them.
    void SetUp() override
    {
        Start(QStringLiteral("CARDS=1\nCARDSIZE=6.35,4.445\nDPI=300\n"));
        // A new QImage holds undefined pixels, so it is cleared first. The format has alpha, which
        // keeps the corners around the green disc see-through.
        QImage dot(40, 40, QImage::Format_ARGB32);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setBrush(QColor(0, 160, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(0, 0, 40, 40);
        // The painter has to finish before the picture is saved, and before the image it paints on
        // goes away.
        painter.end();
        dot.save(folder.filePath(QStringLiteral("dot.png")));
        // A frame: magenta ring, white middle.
        QImage frame(30, 30, QImage::Format_RGB32);
        // The ring is 10 pixels thick, a third of the 30-pixel picture, and no text or paper in
        // the border image case is magenta, so CountNear can tell the frame apart.
        frame.fill(QColor(255, 0, 255));
        QPainter framePainter(&frame);
        framePainter.fillRect(10, 10, 10, 10, Qt::white);
        framePainter.end();
        frame.save(folder.filePath(QStringLiteral("frame.png")));
    }

    // One directive line. Params is UTF-8 and may hold $DIR, which Document() replaces with the
    // test's folder.
    struct TLine {
        int Id;
        const char* Params;
    };

    // The body document HTMLTEXT would render for text after the lines.
    QString Document(std::initializer_list<TLine> lines, const QString& text, const QString& mainTag = QString())
    {
        // The lines run on the fixture's own deck, so the font tags they define stay there for
        // later calls in the same test. A line that fails is reported with its parameters and the
        // rest still run.
        for (const TLine& line : lines)
            EXPECT_TRUE(Run(line.Id, QString::fromUtf8(line.Params).replace(QStringLiteral("$DIR"), folder.path())))
                << line.Params;
        THtmlDocumentRequest request;
        request.MainTag = mainTag;
        request.LayoutWidth = kWidth;
        // The white given here matches the 0xFFFFFF that Paint() passes, so both layouts work on
        // the same paper colour.
        return HtmlBodyForEngineA(BuildHtmlDocument(deck.Run, text, request), QStringLiteral("#FFFFFF"));
    }

    // Static, with nothing read from the fixture but constants, so worker threads can call it
    // without sharing the deck. The result is RGB32 because CountNear reads rows as QRgb, and
    // because both layouts' pictures then compare in one format.
    static QImage Paint(const QString& html, THtmlLayout layout)
    {
        return PaintHtmlDocument(html, kWidth, kHeight, HtmlCanvasScale(1, 0), 0xFFFFFF, nullptr, layout)
            .convertToFormat(QImage::Format_RGB32);
    }

    // These must follow CARDSIZE and DPI in SetUp(): 6.35 / 2.54 x 300 = 750 and 4.445 / 2.54 x
    // 300 = 525.
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 525;
};

// The pixels whose colour is near colour (each channel within 60).
int CountNear(const QImage& picture, QRgb colour)
{
    // The limit is strict and holds for each channel alone. For blue (0, 0, 255) a pixel (59, 59,
    // 196) counts, while a half-blended edge on white, about (128, 128, 255), does not, so soft
    // edges add little.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // The cast is right only for formats with 32 bits a pixel, which Paint() ensures.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            count += std::abs(qRed(line[x]) - qRed(colour)) < 60 && std::abs(qGreen(line[x]) - qGreen(colour)) < 60
                     && std::abs(qBlue(line[x]) - qBlue(colour)) < 60;
    }
    return count;
}

// Paints one document per case with both layouts and compares how many pixels come near the
// effect's colour.
TEST_F(HtmlEngines, LitehtmlDrawsTheEffectsQTextDocumentDrops)
{
    // Each case: a colour whose ink only the effect leaves (absent, or
    // nearly, from QTextDocument's picture).
    const struct {
        const char* Name;
        // The list does not own its elements: they live as long as the cases array, so a copy of a
        // case must not outlive it.
        std::initializer_list<TLine> Lines;
        const char* Text;
        QRgb Ink;
    } cases[] = {
        {"shadow", {{Cmd::HTMLFONT, "s,Arial,20,B,#FFFFFF,,0.1,0.1,0,#0000FF"}}, "<s>Shadow</s>", qRgb(0, 0, 255)},
        {"outline ring", {{Cmd::HTMLFONT, "o,Arial,20,B,#FFFFFF,,0,0,0,,#FF0000,0.03"}}, "<o>Ring</o>", qRgb(255, 0, 0)},
        {"gradient text", {{Cmd::HTMLFONT, "g,Arial,24,B,#FF0000#0000FF@90"}}, "<g>Gradient</g>", qRgb(255, 0, 0)},
        {"rounded border",
         {{Cmd::HTMLFONT, "r,Arial,14,,#000000"}, {Cmd::HTMLBORDER, "r,RECTANGLE,#0000FF,0.05,0.1,0.1,0.1,0.1,0.2"}},
         "<r>Boxed</r>",
         qRgb(0, 0, 255)},
        {"gradient box",
         {{Cmd::HTMLFONT, "q,Arial,14,,#000000"}, {Cmd::HTMLBORDER, "q,NONE,#000000,0,,,,,,#FF0000#00FF00@45"}},
         "<q>Box</q>",
         qRgb(0, 255, 0)},
        {"border image",
         {{Cmd::HTMLFONT, "f,Arial,14,,#000000"},
          {Cmd::HTMLBORDER, "f,RECTANGLE,#000000,0.1,,,,,,,,,,$DIR/frame.png,30"}},
         "<f>Framed</f>",
         qRgb(255, 0, 255)},
    };
    // Nothing clears the deck's fonts between cases, so each case uses a tag of its own.
    for (const auto& c : cases) {
        const QString html = Document(c.Lines, QString::fromUtf8(c.Text));
        const int withQt = CountNear(Paint(html, THtmlLayout::TextDocument), c.Ink);
        const int withLitehtml = CountNear(Paint(html, THtmlLayout::Litehtml), c.Ink);
        // This floor decides while QTextDocument leaves fewer than 20 such pixels. Beyond that the
        // next check is stricter: with 30 of them litehtml needs more than 5 x 30 + 100 = 250.
        EXPECT_GT(withLitehtml, 200) << c.Name;
        EXPECT_GT(withLitehtml, 5 * withQt + 100) << c.Name << " " << withQt;
    }
}

TEST_F(HtmlEngines, AnAngleTurnsTheTextAndABottomWrapperSitsAtTheBottom)
{
    // A long word turned by 30 degrees reaches much higher and lower than
    // the same word flat.
    const QString flat = Document({{Cmd::HTMLFONT, "f,Arial,16,,#000000"}}, QStringLiteral("<f>Turned words</f>"));
    // The angle is the sixteenth field, so the empty fields before it must keep their commas.
    const QString turned = Document({{Cmd::HTMLFONT, "t,Arial,16,,#000000,,0,0,0,,,,,,,-30"}},
                                    QStringLiteral("<t>Turned words</t>"));
    const TRect flatInk = InkBounds(Paint(flat, THtmlLayout::Litehtml));
    const TRect turnedInk = InkBounds(Paint(turned, THtmlLayout::Litehtml));
    // Without ink in the flat picture the comparisons below would mean nothing, so the test stops
    // here.
    ASSERT_GT(flatInk.Width(), 0);
    // A word 300 pixels wide and 40 high, turned by 30 degrees, spans about 300 x 0.87 + 40 x 0.5
    // = 280 across and 300 x 0.5 + 40 x 0.87 = 185 down. Short text would not gain enough height
    // for the factor of 2.
    EXPECT_GT(turnedInk.Height(), 2 * flatInk.Height());
    EXPECT_LT(turnedInk.Width(), flatInk.Width());
    // QTextDocument ignores the angle. Its height is held against litehtml's flat picture, so the
    // two layouts must also draw these letters equally high, to the pixel.
    EXPECT_EQ(InkBounds(Paint(turned, THtmlLayout::TextDocument)).Height(), flatInk.Height());

    // A bottom-aligned margin tag puts its text in the lower half of the
    // page; QTextDocument leaves it at the top.
    const QString bottom = Document({{Cmd::HTMLFONT, "b,Arial,14,,#000000"}, {Cmd::HTMLMARGINS, "b,0,0,0,0,BOTTOM"}},
                                    QStringLiteral("<b>Low</b>"));
    EXPECT_GT(InkBounds(Paint(bottom, THtmlLayout::Litehtml)).Top, kHeight / 2);
    EXPECT_LT(InkBounds(Paint(bottom, THtmlLayout::TextDocument)).Top, kHeight / 2);
}

TEST_F(HtmlEngines, LetterSpacingWidensTheText)
{
    // 0.1 cm of spacing is about 4 CSS pixels after each of the 5 letters.
    const QString plain = Document({{Cmd::HTMLFONT, "p,Arial,14,,#000000"}}, QStringLiteral("<p>Wider</p>"));
    // The spacing is the fifteenth field, just before the angle.
    const QString spaced = Document({{Cmd::HTMLFONT, "s,Arial,14,,#000000,,0,0,0,,,,,,0.1"}},
                                    QStringLiteral("<s>Wider</s>"));
    const int plainWidth = InkBounds(Paint(plain, THtmlLayout::Litehtml)).Width();
    const int spacedWidth = InkBounds(Paint(spaced, THtmlLayout::Litehtml)).Width();
    ASSERT_GT(plainWidth, 0);
    // Five letters show only four gaps, because the space after the last one leaves no ink. At 750
    // / 241, about 3.11 pixels per CSS pixel, that makes some 47 pixels, and the tolerance of 12
    // is about one gap.
    EXPECT_NEAR(spacedWidth - plainWidth, 4 * 3.78 * HtmlCanvasScale(1, 0), 12);
}

TEST_F(HtmlEngines, LitehtmlPaintsTheSamePixelsOnSeveralThreads)
{
    // Build max lays cards out on worker threads at once.
    const QString html = Document({{Cmd::HTMLFONT, "s,Arial,16,B,#FF0000,,0.05,0.05,0.05,#000000"},
                                   {Cmd::HTMLBORDER, "s,RECTANGLE,#0000FF,0.05,0.1,0.1,0.1,0.1,0.2,#FFFF00"}},
                                  QStringLiteral("<s>One</s><ul><li>two</li></ul><table border=1><tr><td>three</td>"
                                                 "</tr></table>"));
    // Painted before any thread starts, as the picture the threads' results are held against.
    const QImage expected = Paint(html, THtmlLayout::Litehtml);
    // Sized in advance, so each thread writes its own element without a lock. The vector must not
    // grow while they run.
    std::vector<QImage> painted(4);
    std::vector<std::thread> threads;
    // The index is captured by value because it changes while the threads run; the rest is
    // captured by reference and outlives them.
    for (size_t i = 0; i < painted.size(); ++i)
        threads.emplace_back([&, i] {
            // Repeating keeps the threads painting side by side for longer. Only the last round's
            // picture is compared.
            for (int round = 0; round < 3; ++round)
                painted[i] = Paint(html, THtmlLayout::Litehtml);
        });
    // Joining must come before the pictures are read, and a std::thread destroyed while still
    // joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    for (const QImage& picture : painted)
        EXPECT_EQ(picture, expected);
}

// The pages of the comparison, written side by side for a look.
TEST_F(HtmlEngines, SideBySidePages)
{
    const QString out = qEnvironmentVariable("QUILLOR_TEXT_PNG");
    // The skip returns from the test, so an ordinary run writes no files.
    if (out.isEmpty())
        GTEST_SKIP() << "QUILLOR_TEXT_PNG names no folder";
    QDir().mkpath(out);
    const QString browser = qEnvironmentVariable("QUILLOR_HTML_BROWSER");
    const struct {
        // Part of the names of the files written, so it must be unique among the pages.
        const char* Name;
        std::initializer_list<TLine> Lines;
        // May hold $DIR too. It is replaced in the loop below, since Document() does that only for
        // the directive lines.
        const char* Text;
    } pages[] = {
        {"shadow-outline",
         {{Cmd::HTMLFONT, "s,Arial,20,B,#FF0000,,0.05,0.05,0.05,#000000"},
          {Cmd::HTMLFONT, "o,Arial,20,B,#FFFFFF,,0,0,0,,#000000,0.02"},
          {Cmd::HTMLFONT, "m,Arial,16,BM,#FFFF00,,0.05|0|0.03,0.03,,#FF0000|#0000FF"}},
         "<s>Shadow</s><br><o>Outline</o><br><m>Many shadows</m>"},
        {"gradient-angle",
         {{Cmd::HTMLFONT, "g,Arial,24,B,#FF0000#0000FF@90"},
          {Cmd::HTMLFONT, "a,Arial,16,,#000000,,0,0,0,,,,,,,-20"},
          {Cmd::HTMLFONT, "h,Arial,12,,#000000,,0,0,0,,,,-0.254,#FFFF00,0.05"}},
         "<g>Gradient</g><br><a>Turned text</a><br><h>Indented, highlighted and spaced text of two lines</h>"},
        {"vertical-wrappers",
         {{Cmd::HTMLFONT, "t,Arial,14,,#000000"},
          {Cmd::HTMLMARGINS, "t,0.2,0.2,0.2,0.2,TOP"},
          {Cmd::HTMLFONT, "c,Arial,14,,#0000FF"},
          {Cmd::HTMLMARGINS, "c,0,0,0,0,CENTER"},
          {Cmd::HTMLFONT, "b,Arial,14,,#FF0000"},
          {Cmd::HTMLMARGINS, "b,0.2,0.2,0.2,0.2,BOTTOM,,,,,,-10"}},
         "<t>At the top</t><c>In the middle</c><b>At the bottom, turned</b>"},
        {"borders",
         {{Cmd::HTMLFONT, "r,Arial,14,,#000000"},
          {Cmd::HTMLBORDER, "r,RECTANGLE,#0000FF,0.05,0.1,0.1,0.1,0.1,0.2,#FFFF00"},
          {Cmd::HTMLFONT, "d,Arial,12,,#000000"},
          {Cmd::HTMLBORDER, "d,DOTTED|dashed,#ff0000|#00ff00,0.05|0.03,0.05,0.05,0.05,0.05"},
          {Cmd::HTMLFONT, "q,Arial,12,,#000000"},
          {Cmd::HTMLBORDER, "q,INSET,#808080,0.05,0.05,0.05,0.05,0.05,,#FF0000#00FF00@45"}},
         "<r>Rounded and filled</r><d>Dotted and dashed</d><q>Gradient box</q>"},
        {"border-image",
         {{Cmd::HTMLFONT, "f,Arial,14,,#000000,center"},
          {Cmd::HTMLBORDER, "f,RECTANGLE,#000000,0.15,,,,,,,,,,$DIR/frame.png,30"},
          {Cmd::HTMLFONT, "g,Arial,14,,#000000"},
          {Cmd::HTMLBORDER, "g,RECTANGLE,#000000,0.1,,,,,,,,,,$DIR/frame.png,-30"}},
         "<g>Round frame</g><br><f>Stretched frame</f>"},
        {"lists-tables",
         {{Cmd::HTMLFONT, "u,Arial,12,1,#000000"}, {Cmd::HTMLFONT, "n,Arial,12,2,#000080"}},
         "<u>one<br>two</u><n>first<br>second</n>"
         "<table border=1 style=\"font:14px 'Arial'\"><tr><td>cell a</td><td bgcolor=#FFFF00>cell b</td></tr>"
         "<tr><td colspan=2 align=center>wide cell</td></tr></table>"},
        {"pictures",
         {{Cmd::HTMLFONT, "p,Arial,12,,#000000"}, {Cmd::HTMLIMAGE, "1,(dot),$DIR/dot.png,0.3,0.3"}},
         "<p><img src=\"$DIR/dot.png\" style=\"float: left; margin: 4px; \" width=\"30\" height=\"30\">"
         "A picture floats on the left of this text, and (dot) stands in the line as an inline icon. "
         "<img src=\"$DIR/dot.png\" width=\"30\" height=\"30\" style=\"opacity: 0.5; display: inline-block; "
         "transform: scalex(2) rotate(30deg); \"> half seen and stretched.</p>"},
    };
    // In the order of the columns below, which are matched by index. The third is used only when a
    // browser is named.
    const QStringList captions = {QStringLiteral("QTextDocument"), QStringLiteral("litehtml"),
                                  QStringLiteral("chromium")};
    for (const auto& page : pages) {
        // Pages reuse tags: g is a gradient font on one page and a framed one on another. Each
        // page therefore starts with no fonts defined.
        deck.Run.HtmlFonts = {};
        const QString text = QString::fromUtf8(page.Text).replace(QStringLiteral("$DIR"), folder.path());
        const QString html = Document(page.Lines, text);
        QList<QImage> columns = {Paint(html, THtmlLayout::TextDocument), Paint(html, THtmlLayout::Litehtml)};
        if (!browser.isEmpty()) {
            const QString name = QString::fromUtf8(page.Name);
            const QString file = out + QStringLiteral("/compare-") + name + QStringLiteral(".html");
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(html.toUtf8());
            // Closing flushes the text to disk before the browser opens the file.
            f.close();
            const QString shot = folder.filePath(name + QStringLiteral("-browser.png"));
            // (the document is kept beside the sheet for a look at its markup)
            const double scale = HtmlCanvasScale(1, 0);
            QProcess process;
            // The window is given in CSS pixels, about 241 x 169, and the scale factor brings the
            // screenshot back to about the card's size. Rounding up keeps the window from being
            // smaller than the card.
            process.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                    QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                                    QStringLiteral("--force-device-scale-factor=") + QString::number(scale),
                                    QStringLiteral("--window-size=%1,%2")
                                        .arg(int(std::ceil(kWidth / scale)))
                                        .arg(int(std::ceil(kHeight / scale))),
                                    QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(file).toString()});
            // Waits up to a minute. If no screenshot was written, the image loaded next is null,
            // drawing it does nothing and the third column stays grey.
            process.waitForFinished(60000);
            columns << QImage(shot).convertToFormat(QImage::Format_RGB32);
        }
        // Each column takes 760 pixels, 10 of them a gap, under a caption strip 40 high: 1520 x
        // 565 for two columns and 2280 x 565 for three.
        QImage sheet(int(columns.size()) * (kWidth + 10), kHeight + 40, QImage::Format_RGB32);
        sheet.fill(QColor(200, 200, 200));
        QPainter painter(&sheet);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        for (int i = 0; i < columns.size(); ++i) {
            painter.drawText(QRect(i * (kWidth + 10), 0, kWidth, 40), Qt::AlignCenter, captions[i]);
            // Drawing into a rectangle scales the picture, which evens out a screenshot some
            // pixels larger than the card.
            painter.drawImage(QRect(i * (kWidth + 10), 40, kWidth, kHeight), columns[i]);
        }
        painter.end();
        // A sheet that cannot be saved fails the test but does not keep the later pages from being
        // written.
        EXPECT_TRUE(sheet.save(out + QStringLiteral("/compare-") + QString::fromUtf8(page.Name) + QStringLiteral(".png")));
    }
}

} // namespace
