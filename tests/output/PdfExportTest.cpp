// PDF files of the deck's pages, read back with the PDF tools: page count,
// paper size, document information, PDF/A identification and embedded
// fonts, compression, and the pages rendered to pictures to see where the
// cards and the crop marks landed.
#include "OutputTestSupport.h"

#include "output/DeckPdfOutput.h"
#include "output/PdfExport.h"
#include "engine/TEngine.h"
#include "store/CardCodec.h"
#include "store/TDMData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Across, 1 + 3 x 6.3 + 1 = 20.9 cm fits in 21; down, 1 + 3 x 8.8 + 1 = 28.4 cm fits in 29.7. That
// makes nine cards a page, the first starting 1 cm from the left and the top. The positions
// computed in the tests rest on these numbers, so a change here moves them all.
const char kPokerSheet[] = "CARDS=18\nCARDSIZE=6.3,8.8\nPAGE=21,29.7,PORTRAIT\nBORDER=NONE,#000000,0,MARK\n";

// The object of the trailer's /Info of a PDF, from qpdf's JSON.
QJsonObject InfoOf(const QString& file)
{
    const QJsonObject json = QJsonDocument::fromJson(
                                 RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json-output"), file}))
                                 .object();
    // The "qpdf" array holds a header first and the map of objects second. Missing parts turn into
    // empty objects in Qt's JSON classes, so a file without /Info gives an empty result.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const QString infoRef =
        objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject()
            .value(QStringLiteral("/Info")).toString();
    // The trailer refers to the object as text such as "5 0 R", and the map's keys are the same
    // text after "obj:".
    return objects.value(QStringLiteral("obj:") + infoRef).toObject().value(QStringLiteral("value")).toObject();
}

int PdfPageCount(const QString& file)
{
    // The output ends in a newline, hence the trim; output that is no number counts as 0 pages.
    return RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), file}).trimmed().toInt();
}

class PdfExportTest : public OutputRun {
protected:
    // The name passes through unchanged, with no ending added, so the tests also use this for
    // folders and for the prefixes of rendered pages.
    QString Pdf(const QString& name) { return FilePath(name); }
};

// Follows one deck from the script to the finished file: first the page count and the document
// information, then the colours and marks on the rendered pages.
TEST_F(PdfExportTest, ThreeByThreeDeckOnA4)
{
    Build(QString::fromLatin1(kPokerSheet), 18);
    const TPageReport report(deck);
    TPdfOptions options;
    options.Title = QStringLiteral("Poker deck");
    options.Author = QStringLiteral("Jane Doe");
    const QString file = Pdf(QStringLiteral("deck.pdf"));
    ASSERT_TRUE(ExportPdf(report, file, options));
    ExpectPdfClean(file);
    EXPECT_EQ(PdfPageCount(file), 2);
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {file});
    // 21 cm is 595.3 points and 29.7 cm is 841.9 points, which pdfinfo shows rounded.
    EXPECT_TRUE(info.contains("Page size:       595 x 842 pts (A4)")) << info.toStdString();
    EXPECT_TRUE(info.contains("Title:           Poker deck"));
    EXPECT_TRUE(info.contains("Author:          Jane Doe"));
    EXPECT_TRUE(info.contains("Creator:         Quillor"));
    const QJsonObject documentInfo = InfoOf(file);
    // qpdf's JSON marks a text string with "u:", so the prefix belongs to the tool and not to the
    // stored name.
    EXPECT_EQ(documentInfo.value(QStringLiteral("/Creator")).toString(), QStringLiteral("u:Quillor"));

    // The pages drawn back at 150 dpi: the middle of each card has its
    // colour, the crop marks lie in the margins on the card edges.
    const QString prefix = Pdf(QStringLiteral("page"));
    // pdftoppm adds the page number and the ending to the prefix itself, which gives page-1.png
    // and page-2.png.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), file,
                                         prefix});
    const QImage page1(prefix + QStringLiteral("-1.png"));
    const QImage page2(prefix + QStringLiteral("-2.png"));
    // At 150 dpi, 21 cm is 1240.2 pixels and 29.7 cm is 1753.9; the height may come out one pixel
    // off through rounding. The sizes are asserted because the pixel reads below need a page of
    // this size.
    ASSERT_EQ(page1.width(), 1240);
    ASSERT_NEAR(page1.height(), 1754, 1);
    ASSERT_FALSE(page2.isNull());
    const double perCm = 150 / 2.54;
    for (int slot = 0; slot < 9; ++slot) {
        // Slots run row by row: the remainder gives the column and the quotient the row. Slot 4
        // has its middle at 1 + 6.3 + 3.15 = 10.45 cm across and 1 + 8.8 + 4.4 = 14.2 cm down,
        // which is pixel (617, 838).
        const QPoint middle(int((1 + 6.3 * (slot % 3) + 3.15) * perCm), int((1 + 8.8 * (slot / 3) + 4.4) * perCm));
        EXPECT_EQ(page1.pixelColor(middle).rgb(), CardColor(slot + 1).rgb()) << slot;
        EXPECT_EQ(page2.pixelColor(middle).rgb(), CardColor(slot + 10).rgb()) << slot;
    }
    // A mark is a thin line that rounding can move by a pixel or so, so seven pixels across its
    // direction are searched and the darkest one decides. Marks in the top margin run down the
    // page and are searched along x; marks in the left margin run across it and are searched along
    // y.
    const auto darkAround = [&](int x, int y, bool acrossX) {
        int darkest = 255;
        for (int d = -3; d <= 3; ++d)
            darkest = qMin(darkest, qGray(page1.pixel(acrossX ? x + d : x, acrossX ? y : y + d)));
        return darkest < 128;
    };
    // Left marks at the top edges of the rows, top marks at the card edges.
    for (const double y : {1.0, 9.8, 18.6, 27.4})
        EXPECT_TRUE(darkAround(int(0.5 * perCm), int(y * perCm), false)) << y;
    // The edges lie at 1 + 6.3 n cm across, as the rows above lie at 1 + 8.8 n cm down. Reading at
    // 0.5 cm hits the middle of the 1 cm margin, away from the cards.
    for (const double x : {1.0, 7.3, 13.6, 19.9})
        EXPECT_TRUE(darkAround(int(x * perCm), int(0.5 * perCm), true)) << x;
    // Between the marks the margin stays white.
    EXPECT_EQ(qGray(page1.pixel(int(0.5 * perCm), int(5 * perCm))), 255);
    // A copy of the page for looking at; no check depends on it.
    page1.save(QDir::temp().filePath(QStringLiteral("quillor-output-page1.png")));
}

TEST_F(PdfExportTest, PdfACarriesItsIdentificationAndEmbeddedFonts)
{
    // The header is there to bring text onto the page: the cards go into the file as pictures, and
    // without text there would be no font to check.
    Build(QString::fromLatin1(kPokerSheet) + QStringLiteral("HEADER=,\"Page {P}\"\n"), 4);
    const TPageReport report(deck);
    TPdfOptions options;
    options.Title = QStringLiteral("Archive");
    // The angle brackets would break the XMP packet, which is XML, unless they are escaped on the
    // way in.
    options.Author = QStringLiteral("Jane <Doe>");
    options.PdfA = true;
    options.Level = 3;
    const QString file = Pdf(QStringLiteral("archive.pdf"));
    ASSERT_TRUE(ExportPdf(report, file, options));
    ExpectPdfClean(file);
    const QByteArray metadata = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
    EXPECT_TRUE(metadata.contains("pdfaid:part=\"1\"")) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains("pdfaid:conformance=\"B\""));
    EXPECT_TRUE(metadata.contains("<rdf:li>Jane &lt;Doe&gt;</rdf:li>")) << "the author in the XMP packet as well";
    const QByteArray fonts = RunTool(QStringLiteral("pdffonts"), {file});
    const QList<QByteArray> rows = fonts.split('\n');
    // pdffonts prints two heading lines, and the newline at the end adds an empty last entry, so
    // more than three entries means at least one font.
    ASSERT_GT(rows.size(), 3) << "the header text needs a font";
    for (qsizetype i = 2; i < rows.size(); ++i) {
        if (!rows[i].trimmed().isEmpty()) {
            EXPECT_TRUE(rows[i].contains(" yes ")) << "not embedded: " << rows[i].toStdString();
        }
    }
    // Object streams are no part of PDF/A-1, even at the maximum level.
    const QByteArray qdf = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-xref"), file});
    // qpdf lists an object that lives in an object stream as "compressed"; one such entry in the
    // cross-reference table fails the test.
    EXPECT_FALSE(qdf.contains(": compressed")) << qdf.toStdString();
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {file}).contains("PDF version:     1.4"));
}

// Compares file sizes over the compression levels, then looks into the files for the picture
// formats that the Jpeg and ScaleImages options lead to.
TEST_F(PdfExportTest, LevelsAndPictureCompression)
{
    Build(QString::fromLatin1(kPokerSheet), 9);
    const TPageReport report(deck);
    qint64 sizes[4] = {};
    for (int level = 0; level <= 3; ++level) {
        TPdfOptions options;
        options.Level = level;
        const QString file = Pdf(QStringLiteral("level%1.pdf").arg(level));
        ASSERT_TRUE(ExportPdf(report, file, options));
        ExpectPdfClean(file);
        sizes[level] = QFileInfo(file).size();
    }
    EXPECT_GT(sizes[0], sizes[2]) << "level 0 writes the streams uncompressed";
    // Equal sizes are accepted here, since more effort in packing need not make the data smaller.
    EXPECT_GE(sizes[2], sizes[3]);

    TPdfOptions jpeg;
    jpeg.Jpeg = true;
    ASSERT_TRUE(ExportPdf(report, Pdf(QStringLiteral("jpeg.pdf")), jpeg));
    // The --qdf form writes the dictionaries out as plain text, so the name of a picture's filter
    // can be searched for; JPEG data stays as it is and keeps its /DCTDecode.
    const QByteArray images =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), Pdf(QStringLiteral("jpeg.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(images.contains("/DCTDecode"));
    // Reads the level 2 file left by the loop above, which was written without the Jpeg option.
    const QByteArray lossless = RunTool(QStringLiteral("qpdf"),
                                        {QStringLiteral("--qdf"), Pdf(QStringLiteral("level2.pdf")),
                                         QStringLiteral("-")});
    EXPECT_FALSE(lossless.contains("/DCTDecode")) << "without J the cards keep every pixel";

    TPdfOptions scaled;
    scaled.ScaleImages = true;
    ASSERT_TRUE(ExportPdf(report, Pdf(QStringLiteral("scaled.pdf")), scaled));
    const QByteArray list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf(QStringLiteral("scaled.pdf"))});
    // 6.3 / 2.54 x 96 = 238.1 and 8.8 / 2.54 x 96 = 332.6: the expected 332 shows that the
    // fraction is cut off, not rounded.
    EXPECT_TRUE(list.contains("   238   332 ")) << "6.3 x 8.8 cm at 96 pixels per inch\n" << list.toStdString();
}

// The image objects of a PDF as pdfimages lists them: one line each time a
// page shows one, its object number in the eleventh column.
QStringList ImageLines(const QString& file)
{
    QStringList lines = QString::fromUtf8(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and a rule of dashes.
    return lines.mid(2);
}

QSet<QString> ImageObjects(const QStringList& lines)
{
    QSet<QString> objects;
    // The columns are padded with runs of blanks, which simplified() shrinks to one so that a
    // field can be picked by its number; section() counts from 0, so 10 is the eleventh. As a set,
    // the result holds a picture shown several times once.
    for (const QString& line : lines)
        objects.insert(line.simplified().section(QLatin1Char(' '), 10, 10));
    return objects;
}

// Checks that equal pictures share one object in the file, whether their bytes were copied or
// merely came out the same, and that every slot still shows the right picture.
TEST_F(PdfExportTest, EachCardPictureIsWrittenOnce)
{
    Build(QString::fromLatin1(kPokerSheet), 9);
    // Card 5 a copy of card 2 as the store keeps copies (the same bytes);
    // card 7 drawn again in card 3's colour (equal bytes of its own).
    ASSERT_TRUE(deck.CardStore.StoreCardBytes(5, deck.CardStore.CardBytes(2)));
    // The card's own pixel size and a plain fill are used so that the encoded result can match
    // that of card 3.
    QImage again(deck.Script().CardWidthPx, deck.Script().CardHeightPx, QImage::Format_RGB32);
    again.fill(CardColor(3));
    ASSERT_TRUE(deck.CardStore.StoreCard(7, again));
    const TPageReport report(deck);
    const QString file = Pdf(QStringLiteral("once.pdf"));
    ASSERT_TRUE(ExportPdf(report, file, TPdfOptions()));
    ExpectPdfClean(file);
    const QStringList lines = ImageLines(file);
    EXPECT_EQ(lines.size(), 9);
    // Nine cards are shown, but 5 shares the object of 2 and 7 that of 3, which leaves seven
    // objects.
    EXPECT_EQ(ImageObjects(lines).size(), 7);
    // These cards are opaque, so none of them needs a soft mask; a mask would also appear as a
    // line of its own in the list and upset the count of nine.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("smask")));

    const QString prefix = Pdf(QStringLiteral("once"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), file,
                                         prefix});
    const QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    const double perCm = 150 / 2.54;
    // The card number whose colour is expected in each slot: the fifth entry is 2 and the seventh
    // is 3, after the two replacements above.
    const int colours[9] = {1, 2, 3, 4, 2, 6, 3, 8, 9};
    for (int slot = 0; slot < 9; ++slot) {
        const QPoint middle(int((1 + 6.3 * (slot % 3) + 3.15) * perCm), int((1 + 8.8 * (slot / 3) + 4.4) * perCm));
        EXPECT_EQ(page.pixelColor(middle).rgb(), CardColor(colours[slot]).rgb()) << slot;
    }
}

TEST_F(PdfExportTest, PicturesMadeAheadOfTheWriterLandOnTheirOwnCards)
{
    // Eighteen pictures: more than are made at once on a machine of up to
    // eight processors, so the writer asks again while some wait.
    Build(QString::fromLatin1(kPokerSheet), 18);
    const TPageReport report(deck);
    const QString file = Pdf(QStringLiteral("ahead.pdf"));
    ASSERT_TRUE(ExportPdf(report, file, TPdfOptions()));
    ExpectPdfClean(file);
    // All eighteen colours differ, so no picture is shared and a lost or doubled one changes the
    // count. The count cannot show pictures that swapped places; the colours read below do.
    EXPECT_EQ(ImageObjects(ImageLines(file)).size(), 18);
    const QString prefix = Pdf(QStringLiteral("ahead"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), file,
                                         prefix});
    const double perCm = 150 / 2.54;
    for (int page = 0; page < 2; ++page) {
        const QImage picture(prefix + QStringLiteral("-%1.png").arg(page + 1));
        ASSERT_FALSE(picture.isNull()) << page;
        for (int slot = 0; slot < 9; ++slot) {
            const QPoint middle(int((1 + 6.3 * (slot % 3) + 3.15) * perCm), int((1 + 8.8 * (slot / 3) + 4.4) * perCm));
            // The second page goes on where the first stopped: page 1, slot 0 is card 9 + 0 + 1 =
            // 10.
            EXPECT_EQ(picture.pixelColor(middle).rgb(), CardColor(9 * page + slot + 1).rgb()) << page << " " << slot;
        }
    }
}

// One half-transparent card is exported twice. The plain PDF keeps the alpha in a mask and PDF/A
// has it worked into the colours, yet both must look the same on a white page.
TEST_F(PdfExportTest, CardsWithAlphasKeepThemInASoftMask)
{
    Build(QString::fromLatin1(kPokerSheet), 1);
    // The card's right half lets half the page through.
    QImage card(deck.Script().CardWidthPx, deck.Script().CardHeightPx, QImage::Format_ARGB32);
    // Format_ARGB32 holds colours that are not multiplied by their alpha, so the right half can
    // keep the full blue of 200 beside an alpha of 128.
    card.fill(QColor(0, 0, 200));
    for (int y = 0; y < card.height(); ++y)
        for (int x = card.width() / 2; x < card.width(); ++x)
            card.setPixel(x, y, qRgba(0, 0, 200, 128));
    ASSERT_TRUE(deck.CardStore.StoreCard(1, card));
    const TPageReport report(deck);
    for (const bool pdfA : {false, true}) {
        SCOPED_TRACE(pdfA ? "PDF/A: laid on white" : "a soft mask");
        TPdfOptions options;
        options.PdfA = pdfA;
        const QString file = Pdf(pdfA ? QStringLiteral("flat.pdf") : QStringLiteral("masked.pdf"));
        ASSERT_TRUE(ExportPdf(report, file, options));
        ExpectPdfClean(file);
        // PDF/A-1 does not allow transparency, so its file must have no mask, while the plain one
        // must have it.
        EXPECT_EQ(ImageLines(file).join(QLatin1Char('\n')).contains(QStringLiteral("smask")), !pdfA);
        const QString prefix = Pdf(pdfA ? QStringLiteral("flat") : QStringLiteral("masked"));
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), file,
                                             prefix});
        const QImage page(prefix + QStringLiteral("-1.png"));
        ASSERT_FALSE(page.isNull());
        const double perCm = 150 / 2.54;
        // The card spans 1 to 7.3 cm and changes at 4.15 cm; the samples at 2.5 and 5.7 cm lie
        // well inside the two halves.
        const QColor left = page.pixelColor(int((1 + 1.5) * perCm), int((1 + 4.4) * perCm));
        const QColor right = page.pixelColor(int((1 + 4.7) * perCm), int((1 + 4.4) * perCm));
        EXPECT_EQ(left.rgb(), qRgb(0, 0, 200));
        // Alpha 128 of 255 lets 127 of the white through: red is 0 + 127 = 127, and blue is 200 x
        // 128 / 255 + 127 = 227. The tolerance of 2 covers rounding in the writer and in the
        // renderer.
        EXPECT_NEAR(right.red(), 127, 2);
        EXPECT_NEAR(right.blue(), 227, 2);
    }
}

TEST_F(PdfExportTest, UnwritableFileIsReportedAndNothingSaved)
{
    Build(QString::fromLatin1(kPokerSheet), 2);
    const TPageReport report(deck);
    // None of the folders exists, and ExportPdf is expected to report that and not to create them.
    const QString missingFolder = Pdf(QStringLiteral("no/such/folder/deck.pdf"));
    EXPECT_FALSE(ExportPdf(report, missingFolder, TPdfOptions()));
    // An assertion and not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(host.Messages().isEmpty());
    // The system's reason, not a guess about a viewer.
    EXPECT_EQ(host.Messages().back(),
              QStringLiteral("Unable to create <") + missingFolder + QStringLiteral(">: No such file or directory"));
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    // Hidden files are listed as well, and the filter finds ".pdf" anywhere in a name, so a draft
    // with a leading dot or an extra ending would show up too.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".pdf")).isEmpty())
        << "no draft is left behind";
}

TEST_F(PdfExportTest, CardWiderThanThePageWritesNoFile)
{
    // A 25 cm card does not fit across the page that applies without a PAGE line, so there is no
    // column to place it in.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=25,8.8\n"), 2);
    const TPageReport report(deck);
    const QString file = Pdf(QStringLiteral("wide.pdf"));
    EXPECT_FALSE(ExportPdf(report, file, TPdfOptions()));
    // The message has the same opening as the one for a file that cannot be created, but gives the
    // layout as the reason.
    EXPECT_EQ(host.Messages().back(),
              QStringLiteral("Unable to create <") + file + QStringLiteral(">: the card width is greater than the page."));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// SAVEPDF after the build: each entry written and logged; a "?" name that
// exists is kept when the answer is No.
TEST_F(PdfExportTest, SavePdfLinesWriteTheirFiles)
{
    // The author comes from the settings, since a SAVEPDF line has none here; it has to be set
    // before the files are saved.
    settings.Module.Main.PdfAuthor = QStringLiteral("Batch");
    Build(QString::fromLatin1(kPokerSheet) + QStringLiteral("SAVEPDF=out/first.txt,AM\nSAVEPDF=?second\n"), 9);
    // The old file must be there before the saving starts, or the "?" entry would have nothing to
    // ask about.
    ASSERT_TRUE(WriteTestFile(Pdf(QStringLiteral("second.pdf")), "old"));
    // Drops what the build logged, so that the exact comparison below sees the lines of the saving
    // alone.
    log.Clear();
    SaveDeckPdfs(deck, log);
    const QString first = Pdf(QStringLiteral("out/first.pdf"));
    const QString second = Pdf(QStringLiteral("second.pdf"));
    // The name in the script ended in .txt, but the file gets .pdf; its folder "out" is made on
    // the way. A refused file is logged too, with "not saved".
    EXPECT_EQ(log.History(), (QStringList{QStringLiteral("Saving PDF..."), "...<" + first + "> saved.",
                                          QStringLiteral("Saving PDF..."), "...<" + second + "> not saved."}));
    ExpectPdfClean(first);
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {first});
    // With no title given, the file's name without folder and ending becomes the title.
    EXPECT_TRUE(info.contains("Title:           first"));
    EXPECT_TRUE(info.contains("Author:          Batch"));
    // The log could claim "not saved" over a file already replaced, so the content is compared as
    // well.
    EXPECT_EQ(ReadTestFile(second), QByteArray("old"));
}

} // namespace

namespace {

// The build itself writes SAVEPDF at its end, through the output hooks.
TEST_F(PdfExportTest, TheBuildWritesTheDecksPdfAtItsEnd)
{
    const QStringList lines = Validate(QString::fromLatin1(kPokerSheet) + QStringLiteral("SAVEPDF=built\n"));
    // The build below needs a script that passed validation; the validation's lines are printed if
    // it did not.
    ASSERT_TRUE(deck.Window.Validated) << lines.join(QLatin1Char('\n')).toStdString();
    log.Clear();
    // The engine is run directly and SaveDeckPdfs is not called here, so the file can come only
    // from the build.
    TEngine engine(log, CurrentHost(), DMBase());
    TBuildRequest whole;
    whole.FromMainWindow = false;
    // Card numbers start at 1 and the last is included, so this range covers the whole deck.
    whole.First = 1;
    whole.Last = deck.Script().CardCount;
    engine.Build(deck, whole);
    const QString file = Pdf(QStringLiteral("built.pdf"));
    EXPECT_TRUE(log.History().contains("...<" + file + "> saved.")) << log.History().join('\n').toStdString();
    ExpectPdfClean(file);
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains("Pages:           2")) << info.toStdString(); // 18 cards, 9 a page
}

// The build packs each card's PDF picture as the card is drawn and keeps
// the card so: the PDF the build writes is the one the same cards give when
// they are packed as the file is written, and a card kept as its picture
// goes into the file as it is, at the card's own size only.
TEST_F(PdfExportTest, PicturesPackedAsTheCardsAreDrawnMakeTheSamePdf)
{
    // The gradient and the card number in the text make the pictures differ from one another and
    // give the packing real content, unlike the plain fills of the other tests.
    const QStringList lines = Validate(QString::fromLatin1(kPokerSheet)
                                       + QStringLiteral("RECTANGLE=1-18,0,0,6.3,8.8,#1E3C72,#1E3C72#2A5298#6DD5FA@90\n"
                                                        "TEXT=1-18,\"Card {\u00a7}\",0,0,6.3,2,center,center\n"
                                                        "SAVEPDF=built\n"));
    ASSERT_TRUE(deck.Window.Validated) << lines.join(QLatin1Char('\n')).toStdString();
    TEngine engine(log, CurrentHost(), DMBase());
    TBuildRequest whole;
    whole.FromMainWindow = false;
    whole.First = 1;
    whole.Last = deck.Script().CardCount;
    whole.CardsSideBySide = true;
    engine.Build(deck, whole);
    const QString built = Pdf(QStringLiteral("built.pdf"));
    ASSERT_TRUE(QFileInfo::exists(built)) << log.History().join('\n').toStdString();
    // The same file again from the same cards kept in the store's own form,
    // packed as it is written.
    for (int card = 1; card <= deck.Script().CardCount; ++card) {
        // Cards that came out of the build must carry packed rows. Each is decoded and stored
        // anew, which drops those rows, and the second assertion confirms it; otherwise the second
        // export would copy the same bytes and the comparison would prove nothing.
        const QByteArray kept = deck.CardStore.CardBytes(card);
        ASSERT_FALSE(CardCodec::PdfRows(kept).isEmpty()) << card;
        deck.CardStore.StoreCard(card, CardCodec::Decode(kept));
        ASSERT_TRUE(CardCodec::PdfRows(deck.CardStore.CardBytes(card)).isEmpty()) << card;
    }
    ASSERT_TRUE(QDir().mkpath(Pdf(QStringLiteral("again"))));
    // The file keeps its name and changes only its folder, because the title is taken from the
    // name and would make the bytes differ. The folder is made first, as ExportPdf does not create
    // it.
    const QString again = Pdf(QStringLiteral("again/built.pdf"));
    const TPageReport report(deck);
    // Entry 0 is the script's SAVEPDF line, so this export gets its options from the same entry as
    // the build's.
    ASSERT_TRUE(ExportPdf(report, again, SavePdfOptions(deck, again, *deck.Script().GetSavePdfData(0))));
    // The creation date and the file identifier can differ between two runs and are cut out.
    // Latin-1 maps each byte to one character and back, so the binary streams pass through the
    // text form unchanged.
    const auto withoutTime = [](const QString& file) {
        QString pdf = QString::fromLatin1(ReadTestFile(file));
        pdf.remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[0-9]+Z?\\)")));
        pdf.remove(QRegularExpression(QStringLiteral("/ID \\[<[0-9a-f]+><[0-9a-f]+>\\]")));
        return pdf.toLatin1();
    };
    const QByteArray first = withoutTime(built);
    // Two unreadable files would compare as equal, so the size shows that there is content. The
    // comparison below is wrapped in EXPECT_TRUE, which keeps binary data out of a failure
    // message.
    EXPECT_GT(first.size(), 10000);
    EXPECT_TRUE(first == withoutTime(again));

    // Card 1 kept as a red picture whose rows zlib deflated: those rows are
    // in the file, and the card shows red where it lies; a PDF of smaller
    // pictures packs its own.
    QImage red(deck.Script().CardWidthPx, deck.Script().CardHeightPx, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray stored = CardCodec::EncodePdfRows(red);
    const QByteArray rows = CardCodec::PdfRows(stored).toByteArray();
    QByteArray raw;
    for (int y = 0; y < red.height(); ++y) {
        // Each row is one filter byte followed by three bytes per pixel in the order red, green,
        // blue, so red is FF 00 00.
        raw.append('\0'); // no filter
        for (int x = 0; x < red.width(); ++x)
            raw.append('\xFF').append('\0').append('\0');
    }
    // qCompress puts the length in four bytes before the zlib stream; a PDF stream wants the zlib
    // data without them.
    const QByteArray zlibRows = qCompress(raw, 9).mid(4);
    // If both packers gave the same bytes, finding them in the file would not tell whether the
    // stored rows were used or packed again.
    ASSERT_NE(zlibRows, rows);
    // The rows are the tail of the stored card, so the part before them is kept and the tail
    // replaced. The report was made before this swap, and the exports below still show the new
    // card.
    deck.CardStore.StoreCardBytes(1, stored.left(stored.size() - rows.size()) + zlibRows);
    const double perCm = 150 / 2.54;
    // The middles of the first two slots, one card width apart; card 2 serves as the contrast that
    // is not red.
    const QPoint card1(int((1 + 3.15) * perCm), int((1 + 4.4) * perCm));
    const QPoint card2(int((1 + 6.3 + 3.15) * perCm), int((1 + 4.4) * perCm));
    for (const bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "pictures made smaller" : "at the card's size");
        TPdfOptions options;
        options.ScaleImages = scaled;
        const QString name = scaled ? QStringLiteral("smaller") : QStringLiteral("marked");
        const QString file = Pdf(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(ExportPdf(report, file, options));
        ExpectPdfClean(file);
        // The limits -f 1 and -l 1 render the first page alone, which holds both cards.
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), file, Pdf(name)});
        const QImage page(Pdf(name + QStringLiteral("-1.png")));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixelColor(card1), QColor(Qt::red));
        EXPECT_NE(page.pixelColor(card2), QColor(Qt::red));
        // The stored rows describe the full pixel size, so a file with smaller pictures cannot
        // take them over: the bytes must be present in the first pass and absent in the second,
        // while the card is red in both.
        EXPECT_EQ(ReadTestFile(file).contains(zlibRows), !scaled);
    }
}

} // namespace
