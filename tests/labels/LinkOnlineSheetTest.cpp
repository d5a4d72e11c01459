/*
 * Validates scripts whose LINK names an on-line sheet by its key, with a local HTTP server in
 * place of the sheet service. SheetWorkbook makes the bytes the server answers with, and SheetRun
 * points the script's export address at that server, so the answer has to be set before Validate
 * is called. The label values show which workbook was read, and the server's list of requests
 * shows whether it was downloaded or taken from the kept copy. Failed downloads and names that
 * cannot be keys are covered too.
 */
#include "labels/LabelTestSupport.h"
#include "labels/XlsxWriter.h"

#include "support/LocalHttpServer.h"
#include "support/PrivateTempFolder.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The workbook the sheet service sends: sheet "Cards" (name, cost) and
// sheet "Other".
QByteArray SheetWorkbook(const char* firstName)
{
    // WriteXlsx needs a path, so the workbook passes through a folder that is deleted on return;
    // its bytes are read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    const TXlsxSheet cards{QStringLiteral("Cards"),
                           {{XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("cost"))},
                            {XlsxCellOf(QString::fromLatin1(firstName)), XlsxCellOf(QStringLiteral("3"))},
                            {XlsxCellOf(QStringLiteral("Elf")), XlsxCellOf(QStringLiteral("2"))}}};
    const TXlsxSheet other{QStringLiteral("Other"), {{XlsxCellOf(QStringLiteral("x"))}, {XlsxCellOf(QStringLiteral("y"))}}};
    // An ASSERT would not compile here, since it returns without a value from a function that has
    // to return one.
    EXPECT_TRUE(WriteXlsx(path, {cards, other}));
    return ReadTestFile(path);
}

// A script in a folder of its own whose on-line sheets come from a local
// server at /export?key=<key>.
struct SheetRun : ScriptRun {
    // Each run has its own folder, so a workbook kept by one run cannot serve another.
    QTemporaryDir Dir;
    explicit SheetRun(const LocalHttpServer& server)
    {
        Deck.EditScript(TestKey()).Folder = Dir.path() + QLatin1Char('/');
        Deck.EditScript(TestKey()).FileName = Dir.filePath(QStringLiteral("deck.txt"));
        // The key is put straight after this address: abc_123-X is asked for as
        // /export?key=abc_123-X.
        Deck.EditScript(TestKey()).SheetExportAddress = server.Url(QStringLiteral("/export?key="));
    }
    // Hides the base's list of the same name. Joined into one string, the log can be searched for
    // part of a message, where a list would match whole lines.
    QString Messages() const { return Log.History().join(QLatin1Char('\n')); }
};

// Looks up the temporary folder at each call, so the folder must be redirected before the first
// listing that is to be compared.
QStringList TemporaryDownloads()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("temp_*.xlsx")}, QDir::Files);
}

TEST(LinkOnlineSheets, DownloadedSheetIsLinkedLikeAWorkbook)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    server.Set(QStringLiteral("/export?key=abc_123-X"), {200, SheetWorkbook("Orc"), {}});
    const PrivateTempFolder temp;
    // Makes sure the redirection works before relying on it; in a shared folder, files of other
    // programs could upset the comparison at the end. The canonical path is used because a
    // temporary folder may be reached through a link.
    ASSERT_EQ(QDir::tempPath(), QDir(temp.Dir.path()).canonicalPath());
    const QStringList before = TemporaryDownloads();
    // Without a sheet name the first sheet, Cards, is read. A name after "!" picks a sheet
    // whatever its case: "cards" finds Cards and "OTHER" finds Other.
    struct {
        const char16_t* script;
        const char16_t* label;
        const char16_t* value;
    } cases[] = {
        {u"LINK = abc_123-X", u"[name]", u"Orc|Elf"},
        {u"LINK = abc_123-X!cards, cost", u"[cost]", u"3|2"},
        {u"LINK = abc_123-X!OTHER", u"[x]", u"y"},
    };
    for (const auto& c : cases) {
        SheetRun run(server);
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << "\n" << run.Messages().toStdString();
        EXPECT_TRUE(run.Deck.Window.Validated) << run.Messages().toStdString();
        // Without LINKCACHE nothing is kept beside the script.
        EXPECT_FALSE(QFile::exists(run.Dir.filePath(QStringLiteral("abc_123-X.xlsx"))));
    }
    // One request for each of the three scripts: a validation downloads its sheet once, and
    // nothing carries over to the next.
    EXPECT_EQ(server.Requests().size(), 3);
    // The temporary download is removed once read.
    EXPECT_EQ(TemporaryDownloads(), before);
}

TEST(LinkOnlineSheets, CacheKeepsTheDownloadBesideTheScript)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    const QString path = QStringLiteral("/export?key=cached");
    server.Set(path, {200, SheetWorkbook("Orc"), {}});
    // The same run serves all three validations, because the kept file lives in its folder.
    SheetRun run(server);
    run.Validate(QStringLiteral("LINKCACHE = ON\nLINK = cached"));
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf")) << run.Messages().toStdString();
    const QString cache = run.Dir.filePath(QStringLiteral("cached.xlsx"));
    EXPECT_TRUE(QFile::exists(cache));
    EXPECT_EQ(server.Requests().size(), 1);

    // A later validation reads the kept file, even when the sheet changed.
    server.Set(path, {200, SheetWorkbook("Troll"), {}});
    // The server would now answer with Troll, so Orc in the label and a count still at 1 both show
    // that the kept file was read.
    run.Validate(QStringLiteral("LINKCACHE = ON\nLINK = cached"));
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf"));
    EXPECT_EQ(server.Requests().size(), 1);

    // Without LINKCACHE the sheet is fetched again.
    run.Validate(QStringLiteral("LINK = cached"));
    // The cached.xlsx of the earlier validations does not count here: the new name arrives and the
    // requests rise to 2.
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Troll|Elf"));
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST(LinkOnlineSheets, FailedDownloadIsReportedAndStopsTheValidation)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    // No answer is set for "missing", while "broken" answers with status 500 and a body; that body
    // must not be taken for a workbook.
    server.Set(QStringLiteral("/export?key=broken"), {500, QByteArray("server error"), {}});
    struct {
        const char16_t* key;
    } cases[] = {{u"missing"}, {u"broken"}};
    for (const auto& c : cases) {
        SheetRun run(server);
        const QString key = QString::fromUtf16(c.key);
        run.Validate(QStringLiteral("LINK = ") + key + QStringLiteral(", name"));
        const QString messages = run.Messages();
        // The message gives the full address, key included, so the user can tell which link
        // failed.
        EXPECT_TRUE(messages.contains(QStringLiteral("Unable to download file from <") +
                                      server.Url(QStringLiteral("/export?key=")) + key + QLatin1Char('>')))
            << messages.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("Unable to link Google Sheet file"))) << messages.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("Validation aborted"))) << messages.toStdString();
        // A failed download ends the validation instead of leaving a deck with empty labels. The
        // script was passed as text and deck.txt was never written, so the run's folder must hold
        // no file at all.
        EXPECT_FALSE(run.Deck.Window.Validated);
        // An on-line sheet is never offered for creation.
        EXPECT_TRUE(QDir(run.Dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST(LinkOnlineSheets, OnlyPlainKeysAreSheets)
{
    // A name with an extension, or with characters a key never has, is a
    // missing file, not a sheet: nothing is downloaded.
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    // The dot, the slash and the blank each rule a name out as a key, where the letters, digits,
    // "_" and "-" of abc_123-X are accepted.
    for (const char16_t* script : {u"LINK = data.csv", u"LINK = \"../up\"", u"LINK = \"a b\""}) {
        SheetRun run(server);
        run.Validate(QString::fromUtf16(script));
        EXPECT_TRUE(run.Messages().contains(QStringLiteral("Link file not found"))) << run.Messages().toStdString();
    }
    // Checked after the loop, so it covers all three scripts: even a request that failed would be
    // listed here.
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
