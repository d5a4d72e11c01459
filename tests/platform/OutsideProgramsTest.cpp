// Command templates turned into argument lists, Ghostscript's CMYK copies
// and page pictures, WebP pictures, the headless browser's path and the
// picture addresses fetched into a folder and used again.
#include "PictureTestSupport.h"

#include "platform/CommandTemplate.h"
#include "platform/Downloads.h"
#include "platform/Ghostscript.h"
#include "platform/OutsideProgram.h"
#include "platform/PictureFiles.h"
#include "platform/WebpFile.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandTemplate, ValuesFillWordsAndNeverMakeNewOnes)
{
    // The values hold quotes, spaces, a redirection sign and a semicolon, all of which would
    // matter if they were put in before the template is split.
    const TPlaceholders values = {{QStringLiteral("#IN#"), QStringLiteral("my \"odd\" file > x.pdf")},
                                  {QStringLiteral("#OUT#"), QStringLiteral("/tmp/out; rm -rf ~")},
                                  {QStringLiteral("#LOG#"), QStringLiteral("/tmp/log file.txt")}};
    TProgramCommand line;
    QString error;
    ASSERT_TRUE(BuildCommandLine(QStringLiteral("\"/usr/bin/my tool\" -a -sOutputFile=\"#out#\" \"#IN#\" >\"#LOG#\" 2> err.txt"),
                                 values, line, &error))
        << error.toStdString();
    EXPECT_EQ(line.Program, QStringLiteral("/usr/bin/my tool"));
    // The template writes #out# in small letters though the key is in capitals, so placeholders
    // ignore case. Neither redirection is left among the arguments.
    EXPECT_EQ(line.Arguments, (QStringList{QStringLiteral("-a"), QStringLiteral("-sOutputFile=/tmp/out; rm -rf ~"),
                                           QStringLiteral("my \"odd\" file > x.pdf")}));
    // A placeholder is filled in a redirection's target too, and the space in it does not cut the
    // name.
    EXPECT_EQ(line.OutputFile, QStringLiteral("/tmp/log file.txt"));
    EXPECT_EQ(line.ErrorFile, QStringLiteral("err.txt"));

    // A quoted ">" is an argument.
    ASSERT_TRUE(BuildCommandLine(QStringLiteral("echo \">\" a"), {}, line));
    EXPECT_EQ(line.Arguments, (QStringList{QStringLiteral(">"), QStringLiteral("a")}));

    // Refused are a template without a program, an open quote, shell operators, input redirection,
    // appending, a redirection without a target and an empty program name.
    const char* bad[] = {"", "   ", "tool \"open", "tool a | other", "tool && other", "tool ; other",
                         "tool < in", "tool >", "tool 2>", "tool >> log", "\"\" a"};
    for (const char* text : bad)
        EXPECT_FALSE(BuildCommandLine(QString::fromLatin1(text), {}, line, &error)) << text;
}

TEST(OutsidePrograms, MissingToolsAreNamedByTheirPackage)
{
    QString error;
    EXPECT_TRUE(FindTool(QStringLiteral("no-such-program-here"), QStringLiteral("pkg"), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("The program <no-such-program-here> was not found (Debian package pkg)"));
    // A name with a folder in it is reported missing just as a bare one is.
    EXPECT_TRUE(FindTool(QStringLiteral("/no/such/gs"), QStringLiteral("ghostscript"), &error).isEmpty());
    // The tool is what the error speaks of, although the PDF may not exist either.
    EXPECT_FALSE(PdfToCmyk(QString(), QStringLiteral("/no/such/gs"), QString(), QStringLiteral("/tmp/a.pdf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Debian package ghostscript")));
    EXPECT_FALSE(FindTool(QStringLiteral("sh"), QStringLiteral("dash")).isEmpty());
}

TEST(OutsidePrograms, TheHeadlessBrowserIsFoundOnTheSearchPath)
{
    QTemporaryDir dir;
    // The variable belongs to the whole process, so it is kept here and put back at the end.
    const QByteArray oldPath = qgetenv("PATH");
    // With only the empty temporary folder to search, a browser installed on the machine cannot be
    // found.
    qputenv("PATH", QFile::encodeName(dir.path()));
    EXPECT_TRUE(ChromePath().isEmpty());
    const QString browser = dir.filePath(QStringLiteral("chromium"));
    ASSERT_TRUE(WriteTestFile(browser, "#!/bin/sh\n"));
    // The execute permission is what makes the text file a program for a search of the path.
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ChromePath(), browser);
    qputenv("PATH", oldPath);
}

// A stand-in for Ghostscript that writes its arguments, one a line, and the
// file named by -sOutputFile.
QString FakeGhostscript(const QTemporaryDir& dir)
{
    // The space in the name checks that the tool's path stays one word when the command is built.
    const QString script = dir.filePath(QStringLiteral("fake gs"));
    // The arguments land beside the script, and each run replaces the list of the one before. The
    // closing echo goes to standard output, which the caller should send to its log file.
    WriteTestFile(script, "#!/bin/sh\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments.txt\"\n"
                          "for a in \"$@\"; do case \"$a\" in -sOutputFile=*) printf '%%PDF' > \"${a#-sOutputFile=}\";; esac; done\n"
                          "echo done\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

TEST(Ghostscript, TheTemplateBecomesAnArgumentListWithItsProfileGroup)
{
    QTemporaryDir dir;
    const QString gs = FakeGhostscript(dir);
    const QString pdf = dir.filePath(QStringLiteral("my deck \"1\".pdf"));
    ASSERT_TRUE(WriteTestFile(pdf, "%PDF-1.4"));
    const QString profile = dir.filePath(QStringLiteral("icc/press profile.icc"));
    QDir().mkpath(dir.filePath(QStringLiteral("icc")));
    ASSERT_TRUE(WriteTestFile(profile, "icc"));

    QString error;
    // The first parameter is the command template and the third the profile; left empty, they give
    // the built-in command and no profile group.
    ASSERT_TRUE(PdfToCmyk(QString(), gs, QString(), pdf, &error)) << error.toStdString();
    // One line of the script's list is one argument, so the PDF's spaces and quotes come back
    // within a single entry.
    QStringList arguments = QString::fromUtf8(ReadTestFile(dir.filePath(QStringLiteral("arguments.txt"))))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(arguments.size(), 13);
    EXPECT_FALSE(arguments.join(QLatin1Char(' ')).contains(QStringLiteral("ProofProfile")));
    EXPECT_EQ(arguments.last(), pdf);
    // Ghostscript writes beside the copy under a name of its own, which
    // then replaces the copy.
    const QStringList output = arguments.filter(QStringLiteral("-sOutputFile="));
    ASSERT_EQ(output.size(), 1);
    EXPECT_TRUE(output[0].startsWith(QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral(".quillor-"))));
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("my deck \"1\"_CMYK.pdf"))), QByteArray("%PDF"));
    // "-sOutputFile=" has 13 characters, so mid(13) is the path Ghostscript was given; it must be
    // gone once the file has taken the copy's name.
    EXPECT_FALSE(QFile::exists(output[0].mid(13)));
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("gscript_log.txt"))), "done\n");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("gscript_err.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gscript_cmd.bat"))));

    ASSERT_TRUE(PdfToCmyk(QString(), gs, profile, pdf, &error)) << error.toStdString();
    // Read again, because the second run has replaced the list.
    arguments = QString::fromUtf8(ReadTestFile(dir.filePath(QStringLiteral("arguments.txt"))))
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The profile's folder is passed as well, with its closing slash, and both stay single
    // arguments in spite of the space in the file name.
    EXPECT_TRUE(arguments.contains(QStringLiteral("-I") + dir.filePath(QStringLiteral("icc/"))));
    EXPECT_TRUE(arguments.contains(QStringLiteral("-sProofProfile=") + profile));

    // A run that fails, or that writes no copy, is reported; the copy made
    // before stays as it was.
    const QString copy = dir.filePath(QStringLiteral("my deck \"1\"_CMYK.pdf"));
    // /bin/false ends with an error. /bin/true, further down, ends well but writes nothing, so
    // success has to be judged by the file as well as by the exit code.
    EXPECT_FALSE(PdfToCmyk(QStringLiteral("/bin/false"), gs, QString(), pdf, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ghostscript failed")));
    EXPECT_FALSE(PdfToCmyk(QStringLiteral("/bin/true #PDF_RGB#"), gs, QString(), pdf, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ghostscript wrote no file")));
    EXPECT_EQ(ReadTestFile(copy), QByteArray("%PDF"));
    // The names begin with a dot, so without the Hidden filter the listing would come back empty
    // whatever was left behind.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".quillor-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

QString TwoPagePdf(const QString& file, const QColor& colour)
{
    QPdfWriter writer(file);
    // At 72 dots per inch one unit is one point, so the rectangle has the numbers of the page
    // size.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(100, 80), QPageSize::Point));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 100, 80), colour);
    writer.newPage();
    painter.fillRect(QRect(0, 0, 100, 80), Qt::blue);
    // Ending the painter completes the PDF; before that the file cannot be used by another
    // program.
    painter.end();
    return file;
}

TEST(Ghostscript, RealCmykCopyAndPagePictures)
{
    if (FindOnPath(QStringLiteral("gs")).isEmpty())
        GTEST_SKIP() << "skipped: Ghostscript (Debian package ghostscript) is missing";
    QTemporaryDir dir;
    const QString pdf = TwoPagePdf(dir.filePath(QStringLiteral("deck.pdf")), Qt::red);
    QString error;
    // No path is given for the tool either, so PdfToCmyk has to find Ghostscript itself.
    ASSERT_TRUE(PdfToCmyk(QString(), QString(), QString(), pdf, &error)) << error.toStdString();
    const QByteArray copy = ReadTestFile(CmykPdfPath(pdf));
    EXPECT_TRUE(copy.startsWith("%PDF"));
    // The red page is painted with the CMYK fill operator "k".
    bool cmykFill = false;
    // Goes from one "stream" to the next and unpacks what lies between the line end after it and
    // the following "endstream". The search also stops at the word inside "endstream", so some of
    // the spans tried are not page content.
    for (qsizetype at = copy.indexOf("stream"); at >= 0 && !cmykFill; at = copy.indexOf("stream", at + 6)) {
        const qsizetype start = copy.indexOf('\n', at) + 1;
        const qsizetype end = copy.indexOf("endstream", start);
        // A start of 0 means that no line end was found, as indexOf then gives -1.
        if (start <= 0 || end < 0)
            break;
        // The operator takes cyan, magenta, yellow and black in this order. Red has full yellow
        // and no black, so its operands end in "1 0".
        cmykFill = Inflate(copy.mid(start, end - start), 1 << 20).contains(" 1 0 k");
    }
    EXPECT_TRUE(cmykFill);
    const QString profile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    // The profile is installed with Ghostscript on some systems only, so this step depends on the
    // file.
    if (QFile::exists(profile)) {
        ASSERT_TRUE(PdfToCmyk(QString(), QString(), profile, pdf, &error)) << error.toStdString();
    }

    // The section sign stands for the page number. The type is read from the content: a name in
    // ".jpg" gets PNG data, while ".jpeg" gets a real JPEG. The percent sign must come through
    // unchanged, though Ghostscript gives it a meaning in output names.
    const struct {
        const char* Pattern;
        const char* First;
        const char* Type;
    } cases[] = {{"page§.png", "page1.png", ".png"},   {"page§.jpg", "page1.jpg", ".png"},
                 {"p§.bmp", "p1.bmp", ".bmp"},         {"50% §.jpeg", "50% 1.jpeg", ".jpg"}};
    for (const auto& c : cases) {
        const QString pattern = dir.filePath(QString::fromUtf8(c.Pattern));
        ASSERT_TRUE(PdfToImages(QString(), pdf, pattern, 36, QChar(0xA7), &error)) << error.toStdString();
        const QString first = dir.filePath(QString::fromUtf8(c.First));
        EXPECT_EQ(ImageTypeBySignature(first), QString::fromLatin1(c.Type)) << c.Pattern;
        EXPECT_TRUE(QFile::exists(QString(first).replace(QLatin1Char('1'), QLatin1Char('2')))) << c.Pattern;
    }
    const QImage page(dir.filePath(QStringLiteral("page1.png")));
    // 100 x 80 points at 36 dots per inch, half of 72, make 50 x 40 pixels.
    EXPECT_EQ(page.size(), QSize(50, 40));
    EXPECT_EQ(page.pixel(25, 20), qRgb(255, 0, 0));
    // The ending is compared without regard to case, but only the long form is known as TIFF;
    // ".tif" gets the PNG device.
    EXPECT_EQ(GhostscriptDevice(QStringLiteral("x.TIFF")), QStringLiteral("tiff24nc"));
    EXPECT_EQ(GhostscriptDevice(QStringLiteral("x.tif")), QStringLiteral("png16m"));

    // Ghostscript itself starts here and ends with an error, so the message differs from that for
    // a missing tool.
    EXPECT_FALSE(PdfToImages(QString(), dir.filePath(QStringLiteral("missing.pdf")), dir.filePath(QStringLiteral("m§.png")),
                             36, QChar(0xA7), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ghostscript failed")));
}

TEST(WebpFile, WebpPicturesAreDecodedWithoutOutsidePrograms)
{
    // Qt is needed only to make the test picture; the reading is done by LoadWebp.
    if (!QImageWriter::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "skipped: Qt's WebP plugin (qt6-image-formats-plugins) is missing";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("leaf.webp"));
    QImage picture(12, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 200, 0, 255));
    QImageWriter writer(file, "webp");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(picture));
    EXPECT_EQ(ImageTypeBySignature(file), QStringLiteral(".webp"));
    bool ok = false;
    const QImage back = LoadWebp(file, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.size(), QSize(12, 8));
    // The new name is the prefix, the picture's base name and ".bmp".
    const QString bmp = WebpToBmpFile(file, QStringLiteral("qltest_"), ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(bmp.endsWith(QStringLiteral("qltest_leaf.bmp")));
    EXPECT_EQ(QImage(bmp).size(), QSize(12, 8));
    // The BMP outlives the call that made it, so the test deletes it once it has been read.
    QFile::remove(bmp);

    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("bad.webp")), "RIFF\0\0\0\0WEBPjunk"));
    QString error;
    EXPECT_TRUE(LoadWebp(dir.filePath(QStringLiteral("bad.webp")), ok, &error).isNull());
    // The flag is still true from the call before, so a failure has to set it to false.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
}

// Answers come from a server on this machine, so the tests need no network. The folder, the log
// and the count of requests are new for each test.
class FetchImages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Running()); }

    QString Fetch(const QString& address)
    {
        // Collects each progress line, so that a test can compare the log word for word.
        return FetchImageUrl(address, m_dir.path(), [this](const QString& line) { m_log.append(line); });
    }

    LocalHttpServer m_server;
    QTemporaryDir m_dir;
    QStringList m_log;
};

TEST_F(FetchImages, ADownloadIsUsedAgainWithoutANewRequest)
{
    m_server.Set(QStringLiteral("/img/a.png"), {200, PngBytes(Qt::red), {}});
    const QString address = m_server.Url(QStringLiteral("/img/a.png"));
    const QString first = Fetch(address);
    EXPECT_EQ(first, m_dir.filePath(QStringLiteral("a.png")));
    EXPECT_EQ(m_log, QStringList{QStringLiteral("Downloading image <a.png>...")});
    m_log.clear();
    EXPECT_EQ(Fetch(QString(address).replace(QLatin1Char('/'), QLatin1Char('\\'))
                        .replace(QStringLiteral("http:\\\\"), QStringLiteral("http://"))),
              first);
    EXPECT_EQ(m_log, QStringList{QStringLiteral("Using downloaded image <") + first + QLatin1Char('>')});
    // One request for two fetches shows that the second was served from the folder.
    EXPECT_EQ(m_server.Requests().size(), 1);
}

TEST_F(FetchImages, ANameWithoutExtensionGetsTheOneOfItsContent)
{
    m_server.Set(QStringLiteral("/picture"), {200, PngBytes(Qt::green), {}});
    const QString address = m_server.Url(QStringLiteral("/picture"));
    EXPECT_EQ(Fetch(address), m_dir.filePath(QStringLiteral("picture.png")));
    // The address still has no extension, so the file has to be found under the name it was given
    // after the download.
    EXPECT_EQ(Fetch(address), m_dir.filePath(QStringLiteral("picture.png")));
    EXPECT_EQ(m_server.Requests().size(), 1);
    // A file kept as the name with ".jpeg" is found too.
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("photo.jpeg")), "old"));
    // The server was given nothing for this path, so the result can only come from the folder.
    EXPECT_EQ(Fetch(m_server.Url(QStringLiteral("/photo"))), m_dir.filePath(QStringLiteral("photo.jpeg")));
}

TEST_F(FetchImages, TwoAddressesNeverShareAFile)
{
    // Two addresses that differ in their folder but end in the same file name.
    m_server.Set(QStringLiteral("/one/card.png"), {200, PngBytes(Qt::red), {}});
    m_server.Set(QStringLiteral("/two/card.png"), {200, PngBytes(Qt::blue), {}});
    const QString one = Fetch(m_server.Url(QStringLiteral("/one/card.png")));
    const QString two = Fetch(m_server.Url(QStringLiteral("/two/card.png")));
    EXPECT_EQ(one, m_dir.filePath(QStringLiteral("card.png")));
    EXPECT_NE(two, one);
    EXPECT_TRUE(QFileInfo(two).fileName().startsWith(QStringLiteral("card_")));
    EXPECT_TRUE(two.endsWith(QStringLiteral(".png")));
    // The pixels show that the second download did not overwrite the first.
    EXPECT_EQ(QImage(one).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(QImage(two).pixel(0, 0), qRgb(0, 0, 255));
    // Each is used again for its own address.
    EXPECT_EQ(Fetch(m_server.Url(QStringLiteral("/two/card.png"))), two);
    // Asked in the reverse order, so the answer does not hang on which address came last.
    EXPECT_EQ(Fetch(m_server.Url(QStringLiteral("/one/card.png"))), one);
    // Four fetches and two requests: each address was downloaded once.
    EXPECT_EQ(m_server.Requests().size(), 2);
}

TEST_F(FetchImages, OtherTextsAndFailures)
{
    // A text that is no web address comes back unchanged and is not looked up, even if no such
    // file exists.
    EXPECT_EQ(Fetch(QStringLiteral("pictures\\local.png")), QStringLiteral("pictures\\local.png"));
    EXPECT_EQ(Fetch(QStringLiteral("file:///etc/passwd")), QStringLiteral("file:///etc/passwd"));
    const QString missing = m_server.Url(QStringLiteral("/missing.png"));
    // A failed download gives an empty path, a line in the log and no file in the folder.
    EXPECT_TRUE(Fetch(missing).isEmpty());
    EXPECT_EQ(m_log.last(), QStringLiteral("Image not found <") + missing + QLatin1Char('>'));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("missing.png"))));
    // A name that could lead out of the folder is made harmless.
    m_server.Set(QStringLiteral("/.."), {200, PngBytes(), {}});
    const QString dots = Fetch(m_server.Url(QStringLiteral("/..")));
    // Either outcome is accepted, no file or one directly in the folder; what counts is that
    // nothing lands above it.
    EXPECT_TRUE(dots.isEmpty() || QFileInfo(dots).absolutePath() == QFileInfo(m_dir.path()).absoluteFilePath());

    // The key is percent-encoded, "&" as %26 and "=" as %3D, so it cannot add a parameter of its
    // own to the address.
    EXPECT_EQ(OnlineSheetExportUrl(QStringLiteral("abc&x=1")),
              QStringLiteral("https://docs.google.com/feeds/download/spreadsheets/Export?key=abc%26x%3D1"));
}

} // namespace
