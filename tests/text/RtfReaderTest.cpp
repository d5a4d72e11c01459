// The RTF reader, read back from the document it fills: runs with their
// fonts, sizes, styles and colours; paragraphs with alignment, indents and
// tab stops; lines after layout; tables; escapes and code pages; skipped
// destinations; pictures; and errors that name the RTF line and the value.
#include "text/rich/RichTextRenderer.h"
#include "text/rich/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test hands a short RTF text to ReadRtf, which fills a QTextDocument, and then inspects that
// document through Qt's own block, layout, table and resource interfaces. The helpers turn what
// was stored into plain values: a block becomes a list of formatted runs that compare with ==, a
// table cell becomes a string, and a whole text becomes its raw characters. Failure cases read the
// line, wording and value from TRtfError instead. Layout is needed only where lines are counted,
// and there the document must be prepared with a width and laid out first. The last test checks
// the zoom arithmetic alone, without a document.
struct TRtfRunSeen {
    QString Text;
    QString Family;
    double Points = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    QRgb Colour = 0;
    bool operator==(const TRtfRunSeen&) const = default;
};

// Lets a failed comparison print runs in readable form. The stream is set back to decimal at the
// end, otherwise numbers printed later in the same message would come out in hexadecimal. The
// colour is not padded, so blue prints as #ff.
std::ostream& operator<<(std::ostream& os, const TRtfRunSeen& run)
{
    return os << '"' << run.Text.toStdString() << "\" " << run.Family.toStdString() << ' ' << run.Points
              << (run.Bold ? " bold" : "") << (run.Italic ? " italic" : "") << (run.Underline ? " underline" : "")
              << (run.Strike ? " strike" : "") << " #" << std::hex << (run.Colour & 0xFFFFFF) << std::dec;
}

// Walks the block's fragments, each a stretch of text with one character format, so a new run
// starts wherever the format changes.
std::vector<TRtfRunSeen> RtfRunsOfBlock(const QTextBlock& block)
{
    std::vector<TRtfRunSeen> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        // Only the first family is kept, and it is an empty string if none is set. Bold means
        // exactly QFont::Bold, so a heavier weight would read as not bold. A run without a
        // foreground brush reads as black, and the mask drops the alpha byte so that colours
        // compare with the constants below.
        runs.push_back({fragment.text(), f.fontFamilies().toStringList().value(0), f.fontPointSize(),
                        f.fontWeight() == QFont::Bold, f.fontItalic(), f.fontUnderline(), f.fontStrikeOut(),
                        f.foreground().color().rgb() & 0xFFFFFF});
    }
    return runs;
}

// Blocks count from 0. A number past the end gives an invalid block, which shows up as an empty
// list of runs rather than a crash.
QTextBlock RtfBlockAt(QTextDocument& document, int n)
{
    return document.findBlockByNumber(n);
}

QString RtfTextOf(const char* rtf)
{
    QTextDocument document;
    TRtfError error;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the text is still returned and compared.
    EXPECT_TRUE(ReadRtf(QByteArray(rtf), document, &error)) << error.Message().toStdString();
    // Raw text keeps a no-break space as U+00A0, while toPlainText would turn it into an ordinary
    // space and hide the result of \~.
    return document.toRawText();
}

constexpr QRgb kRtfBlack = 0x000000;
constexpr QRgb kRtfRed = 0xFF0000;
constexpr QRgb kRtfBlue = 0x0000FF;

TEST(RtfReader, FontTableSizesStylesAndColoursGiveTheRuns)
{
    // Font sizes are in half points, so \fs24 is 12 points. The colour table opens with an empty
    // entry, which makes red number 1 and blue number 2. After \strike0 stand two spaces: the
    // first ends the control word and the second is text, hence the run " end".
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                           "\\pard\\f0\\fs24 Plain {\\b bold} {\\i italic} {\\ul under}\\par\n"
                           "\\pard\\qc\\f1\\fs48\\cf1 Big red\\par\n"
                           "\\pard\\qr\\fs20\\cf2\\strike right\\strike0  end\\par}";
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(rtf, document));
    // The closing \par ends the third paragraph and must not leave an empty fourth one behind.
    ASSERT_EQ(document.blockCount(), 3);
    const QString arial = QStringLiteral("Arial");
    const QString times = QStringLiteral("Times New Roman");
    // The spaces between the groups are runs of their own, because closing a group restores the
    // plain style before the space is read.
    const std::vector<TRtfRunSeen> first = {
        {QStringLiteral("Plain "), arial, 12, false, false, false, false, kRtfBlack},
        {QStringLiteral("bold"), arial, 12, true, false, false, false, kRtfBlack},
        {QStringLiteral(" "), arial, 12, false, false, false, false, kRtfBlack},
        {QStringLiteral("italic"), arial, 12, false, true, false, false, kRtfBlack},
        {QStringLiteral(" "), arial, 12, false, false, false, false, kRtfBlack},
        {QStringLiteral("under"), arial, 12, false, false, true, false, kRtfBlack},
    };
    EXPECT_EQ(RtfRunsOfBlock(RtfBlockAt(document, 0)), first);
    EXPECT_EQ(RtfRunsOfBlock(RtfBlockAt(document, 1)),
              (std::vector<TRtfRunSeen>{{QStringLiteral("Big red"), times, 24, false, false, false, false, kRtfRed}}));
    // This paragraph names no font, yet it is still in Times New Roman: \pard resets paragraph
    // properties and leaves \f1 from the paragraph before in force.
    EXPECT_EQ(RtfRunsOfBlock(RtfBlockAt(document, 2)),
              (std::vector<TRtfRunSeen>{{QStringLiteral("right"), times, 10, false, false, false, true, kRtfBlue},
                                        {QStringLiteral(" end"), times, 10, false, false, false, false, kRtfBlue}}));
    // A last paragraph without \par keeps its format.
    QTextDocument last;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\qc\\b centred}", last));
    // The alignment value can also carry vertical flags, so only its horizontal part is compared.
    EXPECT_EQ(RtfBlockAt(last, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(RtfRunsOfBlock(RtfBlockAt(last, 0)).at(0).Bold, true);
    EXPECT_EQ(RtfBlockAt(document, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(RtfBlockAt(document, 1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(RtfBlockAt(document, 2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfReader, IndentsSpacingAndTabStopsInPixelsAtNinetySixPerInch)
{
    QTextDocument document;
    // RTF measures in twips, 1440 to the inch, so at 96 pixels per inch 15 twips make one pixel:
    // \li720 gives 48, \fi-360 gives -24 and \tx2880 gives 192.
    ASSERT_TRUE(ReadRtf("{\\rtf1\\pard\\li720\\ri360\\fi-360\\sb120\\sa240\\tqr\\tx2880\\tx4320 a\\tab b\\par"
                        "\\pard\\qj\\sl-300 c\\par}",
                        document));
    const QTextBlockFormat format = RtfBlockAt(document, 0).blockFormat();
    EXPECT_DOUBLE_EQ(format.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(format.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(format.textIndent(), -24);
    EXPECT_DOUBLE_EQ(format.topMargin(), 8);
    EXPECT_DOUBLE_EQ(format.bottomMargin(), 16);
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_DOUBLE_EQ(tabs[0].position, 192);
    // \tqr applies only to the next \tx, so the second stop is a left tab again.
    EXPECT_EQ(tabs[0].type, QTextOption::RightTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 288);
    EXPECT_EQ(tabs[1].type, QTextOption::LeftTab);
    EXPECT_EQ(RtfBlockAt(document, 0).text(), QStringLiteral("a\tb"));
    // \pard sets the paragraph back: no indent, no tabs.
    const QTextBlockFormat second = RtfBlockAt(document, 1).blockFormat();
    EXPECT_EQ(second.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(second.leftMargin(), 0);
    EXPECT_TRUE(second.tabPositions().isEmpty());
    // A negative \sl asks for an exact line height: 300 twips / 15 = 20 pixels, whatever the font
    // needs.
    EXPECT_EQ(second.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_DOUBLE_EQ(second.lineHeight(), 20);
}

TEST(RtfReader, LinesAfterLayoutFollowLineBreaksAndTheWidth)
{
    QTextDocument document;
    ASSERT_TRUE(ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one\\line two\\par "
                        "alpha beta gamma delta epsilon zeta eta theta\\par}",
                        document));
    PrepareRichDocument(document, 120);
    // Asking for the size forces the layout. Without it the blocks might have no lines yet to
    // count.
    document.documentLayout()->documentSize(); // lays the document out
    ASSERT_EQ(document.blockCount(), 2);
    // \line breaks the line inside the paragraph, so the first block has two lines while the
    // document still has two blocks.
    EXPECT_EQ(RtfBlockAt(document, 0).layout()->lineCount(), 2);
    const QTextLayout* wrapped = RtfBlockAt(document, 1).layout();
    // A lower bound, since the exact number of lines depends on the font installed.
    EXPECT_GE(wrapped->lineCount(), 3);
    for (int i = 0; i < wrapped->lineCount(); ++i)
        EXPECT_LE(wrapped->lineAt(i).naturalTextWidth(), 120.5) << i;
    // The whole text stays, one word per line start at most.
    QStringList starts;
    // Trimming removes the space left at a wrap, and joining puts one back. A word cut in two
    // would therefore gain a space and a lost word would be missing, and either breaks the
    // comparison below.
    for (int i = 0; i < wrapped->lineCount(); ++i)
        starts << RtfBlockAt(document, 1).text().mid(wrapped->lineAt(i).textStart(), wrapped->lineAt(i).textLength()).trimmed();
    EXPECT_EQ(starts.join(QLatin1Char(' ')), QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));
}

TEST(RtfReader, EscapesUnicodeAndCodePages)
{
    struct TCase {
        const char* Rtf;
        const char16_t* Text;
    };
    const TCase cases[] = {
        {"{\\rtf1 \\u8364?}", u"\u20AC"},
        {"{\\rtf1\\uc2 \\u8364xxAB}", u"\u20ACAB"},
        {"{\\rtf1 \\u-3913?}", u"\uF0B7"},
        {"{\\rtf1 \\u1055\\'cfa}", u"\u041Fa"},                       // the \'cf is the \u's stand-in
        {"{\\rtf1\\uc1 {\\uc0 \\u233 x}\\u233 ?y}", u"\u00E9x\u00E9y"}, // \uc belongs to its group
        {"{\\rtf1\\ansi \\'e9t\\'e9 \\'80}", u"\u00E9t\u00E9 \u20AC"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"\u041F\u0440\u0438"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0\\'e9\\f1\\'e9}",
         u"\u00E9\u0439"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", u"\u3042"},
        {"{\\rtf1\\ansi\\ansicpg1253 \\'e1}", u"\u03B1"},
        {"{\\rtf1 \\{a\\}\\\\b}", u"{a}\\b"},
        {"{\\rtf1 a\\~b\\emdash c\\lquote d\\rquote\\bullet}", u"a\u00A0b\u2014c\u2018d\u2019\u2022"},
        {"{\\rtf1 line1\nline2\r\n}", u"line1line2"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RtfTextOf(c.Rtf), QString::fromUtf16(c.Text)) << c.Rtf;
}

TEST(RtfReader, DestinationsAReaderDoesNotShowAreSkipped)
{
    struct TCase {
        const char* Rtf;
        const char* Text;
    };
    const TCase cases[] = {
        {"{\\rtf1{\\*\\generator Foo 1.0;}Text{\\*\\unknown junk {nested} more}}", "Text"},
        {"{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}Body}", "Body"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", "Link"},
        {"{\\rtf1{\\*\\blob\\bin4 }{x\\}ok}", "ok"},
        {"{\\rtf1{\\v hidden}shown}", "shown"},
        {"{\\rtf1{\\header Head\\par}{\\footer Foot\\par}Main}", "Main"},
        {"{\\rtf1 a\\unknownword b\\foo12 c}", "abc"},
        {"{\\rtf1 a}trailing}", "a"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RtfTextOf(c.Rtf), QString::fromLatin1(c.Text)) << c.Rtf;
}

// Looks only at direct children of the root frame, so a table nested in another is not found. The
// document owns the table, and the pointer is valid only as long as the document lives.
QTextTable* RtfFirstTable(QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

// Selects from the first to the last position of the cell. Qt reports a paragraph break inside a
// selection as U+2029, which is why the expected text of a two-paragraph cell contains that
// character.
QString RtfCellText(QTextTable* table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

TEST(RtfReader, RowsOfCellsMakeATableWithWidthsShadingAndBorders)
{
    QTextDocument document;
    // Each \cellx gives a cell's right edge in twips from the left, so widths are differences:
    // 1440 / 15 = 96 and (4320 - 1440) / 15 = 192 pixels. \trgaph75 becomes a padding of 75 / 15 =
    // 5. Both rows have the same edges and join into one table.
    ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red0\\green255\\blue0;}\n"
                        "\\trowd\\trgaph75\\clbrdrt\\brdrs\\clcbpat1\\cellx1440\\cellx4320\n"
                        "\\pard\\intbl A1\\cell {\\b B1}\\par second\\cell\\row\n"
                        "\\trowd\\trgaph75\\cellx1440\\cellx4320\\pard\\intbl A2\\cell B2\\cell\\row\n"
                        "\\pard After\\par}",
                        document));
    QTextTable* table = RtfFirstTable(document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(RtfCellText(table, 0, 0), QStringLiteral("A1"));
    EXPECT_EQ(RtfCellText(table, 0, 1), QStringLiteral("B1\u2029second"));
    EXPECT_EQ(RtfCellText(table, 1, 0), QStringLiteral("A2"));
    EXPECT_EQ(RtfCellText(table, 1, 1), QStringLiteral("B2"));
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(0, 255, 0));
    // \clcbpat1 stands before the first \cellx and so shades that cell alone.
    EXPECT_EQ(table->cellAt(0, 1).format().background().style(), Qt::NoBrush);
    const QTextTableFormat format = table->format();
    // A border on the top of a single cell is enough to give the whole table a border of 1.
    EXPECT_DOUBLE_EQ(format.border(), 1);
    EXPECT_DOUBLE_EQ(format.cellPadding(), 5);
    const QList<QTextLength> widths = format.columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 96);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 192);
    EXPECT_TRUE(document.toPlainText().endsWith(QStringLiteral("After")));
}

TEST(RtfReader, PngPictureBecomesAnImageOfItsGoalSize)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // The same picture is offered twice, as a PNG and as a metafile for older readers. Only the
    // first may be used, so the text holds a single object character, U+FFFC, between a and b.
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich2\\picwgoal1440\\pichgoal720\n"
                           + png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}";
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(rtf, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a\uFFFCb"));
    QTextBlock block = document.firstBlock();
    QTextImageFormat image;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    // The drawn size comes from the goal in twips, 1440 / 15 = 96 by 720 / 15 = 48, and not from
    // the 4 x 2 pixels.
    EXPECT_DOUBLE_EQ(image.width(), 96);
    EXPECT_DOUBLE_EQ(image.height(), 48);
    // The pixels are kept unscaled as a document resource, found under the name that the image
    // format carries.
    const QImage stored = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    EXPECT_EQ(stored.size(), QSize(4, 2));
}

TEST(RtfReader, MalformedTextOrTextPastABoundGivesTheLineAndTheValue)
{
    struct TCase {
        QByteArray Rtf;
        int Line;
        const char* What;
        QString Value;
    };
    // Left at its defaults, so the bounds of 256 groups, 20000 cells and 63 cells in a row below
    // hold without any setting.
    TRtfLimits small;
    const TCase cases[] = {
        {"hello", 1, "not an RTF text", QStringLiteral("hello")},
        {"\n\n{\\rtf1\n\n a\\'zq}", 5, "not two hexadecimal digits", QStringLiteral("\\'zq")},
        {"{\\rtf1 {\\b a}", 1, "ends inside open groups", QStringLiteral("1")},
        {"{\\rtf1" + QByteArray(300, '{'), 1, "nested deeper than", QStringLiteral("256")},
        {"{\\rtf1 \\", 1, "cut off", QStringLiteral("\\")},
        {"{\\rtf1 \\fs12345678901}", 1, "longer than 10 digits", QStringLiteral("\\fs12345678901")},
        {"{\\rtf1 \\" + QByteArray(40, 'a') + "}", 1, "longer than 32 letters", "\\" + QString(40, QLatin1Char('a'))},
        {"{\\rtf1\n \\bin99 ab}", 2, "binary data longer", QStringLiteral("99")},
        {"{\\rtf1 \\b- x}", 1, "number is missing", QStringLiteral("\\b-")},
        {"{\\rtf1 " + QByteArray("\\trowd\\cellx100\\intbl a\\cell\\row").repeated(20001) + "}", 1, "more table cells than",
         QStringLiteral("20000")},
        {"{\\rtf1 " + QByteArray("\\intbl a\\cell").repeated(64) + "}", 1, "more cells than", QStringLiteral("63")},
    };
    for (const TCase& c : cases) {
        QTextDocument document;
        // The document starts with text so that the emptiness check at the end of the loop means
        // something: a failed read leaves neither the earlier content nor a half-read text.
        document.setPlainText(QStringLiteral("before"));
        TRtfError error;
        // Only the first 60 bytes go into the message, since some of these inputs are hundreds of
        // thousands of bytes long.
        EXPECT_FALSE(ReadRtf(c.Rtf, document, &error, small)) << c.Rtf.left(60).toStdString();
        EXPECT_EQ(error.Line, c.Line) << c.What;
        EXPECT_TRUE(error.What.contains(QLatin1String(c.What))) << error.What.toStdString();
        EXPECT_EQ(error.Value, c.Value) << c.What;
        EXPECT_TRUE(document.isEmpty()) << c.What;
    }
    TRtfLimits tiny;
    // The text read with this limit is well formed but 16 bytes long, so only the size bound can
    // reject it.
    tiny.MaxBytes = 8;
    TRtfError error;
    QTextDocument document;
    EXPECT_FALSE(ReadRtf("{\\rtf1 too long}", document, &error, tiny));
    EXPECT_TRUE(error.What.contains(QLatin1String("larger than the bound"))) << error.What.toStdString();
    // The message as the log shows it.
    ASSERT_FALSE(ReadRtf("{\\rtf1\n\\'g1}", document, &error));
    // The error object still held the size failure; the new failure replaces line, wording and
    // value together.
    EXPECT_EQ(error.Message(),
              QStringLiteral("RTF line 2: a character code that is not two hexadecimal digits \\'g1"));
}

TEST(RtfReader, ScriptTextPastAsciiComesThroughAsUnicodeEscapes)
{
    const QString text = QStringLiteral("{\\rtf1\\uc0 Gr\u00FC\u00DFe \u20AC \\u233 x}");
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(RtfBytesOfText(text), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Gr\u00FC\u00DFe \u20AC \u00E9x"));
}

TEST(RichTextZoom, DeckDpiOverTheScreensNinetySixTiesToEven)
{
    struct TCase {
        int Dpi;
        int Oversample;
        double Factor;
        int Zoom;
    };
    // The percentage is rounded before the oversampling multiplies it: 300 / 96 is 312.5 %, which
    // goes to the even 312, and twice that is 624, not 625. Likewise 100 dots give 104, and four
    // times that is 416, not 417. An oversampling of 0 counts as 1.
    const TCase cases[] = {
        {300, 0, 1, 312}, {96, 0, 1, 100}, {300, 2, 1, 624}, {150, 0, 1, 156}, {300, 0, 0.5, 156}, {100, 4, 1, 416},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RichTextZoom(c.Dpi, c.Oversample, c.Factor), c.Zoom) << c.Dpi << ' ' << c.Oversample;
}

} // namespace
