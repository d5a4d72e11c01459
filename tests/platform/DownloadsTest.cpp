// Downloads through curl from a server on this machine: the file appears
// only when the whole transfer succeeded, failures leave nothing behind, and
// only web addresses are fetched.
#include "platform/Downloads.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so comparing with
// non-empty bytes also proves that the file exists.
QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fixture object of its own, so the answers set on the server, its list of
// requests and the folder start fresh every time.
class Downloads : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a server.
    void SetUp() override { ASSERT_TRUE(server.Running()); }

    // Hidden entries are listed too: a partial file left behind under a dotted name would show up
    // in the comparisons.
    QStringList FolderEntries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    LocalHttpServer server;
    QTemporaryDir folder;
};

TEST_F(Downloads, AWholeFileArrivesUnderItsName)
{
    // An answer is the status, the body and, for a redirect, the address to go to.
    server.Set(QStringLiteral("/a.png"), {200, PngBytes(), {}});
    const QString target = folder.filePath(QStringLiteral("a.png"));
    QString error;
    ASSERT_TRUE(DownloadFile(server.Url(QStringLiteral("/a.png")), target, &error)) << error.toStdString();
    EXPECT_EQ(Contents(target), PngBytes());
    EXPECT_EQ(FolderEntries(), QStringList{"a.png"});
    // A file first written with rights for its owner alone, as temporary files usually are, would
    // fail here. The check also counts on a umask that leaves reading to others.
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOther);
}

TEST_F(Downloads, RedirectsAreFollowed)
{
    server.Set(QStringLiteral("/old"), {302, {}, server.Url(QStringLiteral("/new")).toLatin1()});
    server.Set(QStringLiteral("/new"), {200, "moved", {}});
    const QString target = folder.filePath(QStringLiteral("x.txt"));
    ASSERT_TRUE(DownloadFile(server.Url(QStringLiteral("/old")), target));
    EXPECT_EQ(Contents(target), "moved");
}

TEST_F(Downloads, AFailingStatusLeavesNoFileAndKeepsAnOldOne)
{
    const QString target = folder.filePath(QStringLiteral("b.png"));
    QString error;
    // Nothing was set for this path, and the expected error shows the server answering it with
    // 404.
    EXPECT_FALSE(DownloadFile(server.Url(QStringLiteral("/missing.png")), target, &error));
    EXPECT_EQ(error, "The server answered with the status 404");
    EXPECT_TRUE(FolderEntries().isEmpty());

    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // This failing answer has a body, so bytes do arrive. They must neither replace the old file
    // nor stay beside it under another name.
    server.Set(QStringLiteral("/error"), {500, "partial", {}});
    EXPECT_FALSE(DownloadFile(server.Url(QStringLiteral("/error")), target));
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(FolderEntries(), QStringList{"b.png"});
}

TEST_F(Downloads, OnlyWebAddressesAreFetched)
{
    QFile source(folder.filePath(QStringLiteral("source.txt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("local");
    source.close();
    // The file address names a file that was just written, so its refusal cannot come from a
    // missing source. The third address begins like a command line option, and the last one is a
    // null string.
    for (const QString& address : {QStringLiteral("file://") + source.fileName(), QStringLiteral("ftp://x/y"),
                                   QStringLiteral("-o /tmp/evil http://x"), QString()}) {
        QString error;
        EXPECT_FALSE(DownloadFile(address, folder.filePath(QStringLiteral("copy.txt")), &error));
        EXPECT_TRUE(error.startsWith(QLatin1String("Only http and https addresses are downloaded")));
    }
    // A redirect to another scheme is not followed either.
    server.Set(QStringLiteral("/to-file"), {302, {}, QByteArray("file://") + source.fileName().toUtf8()});
    EXPECT_FALSE(DownloadFile(server.Url(QStringLiteral("/to-file")), folder.filePath(QStringLiteral("copy.txt"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("copy.txt"))));
    // The one request is that for /to-file: the refused addresses never got here, and the redirect
    // was not tried a second time.
    EXPECT_TRUE(server.Requests().size() == 1);
}

TEST(SecureDownloadAddresses, HttpsOrThisMachineOnly)
{
    const struct {
        const char* Address;
        bool Secure;
    } cases[] = {
        {"https://quillor.org/lib.txt", true},
        {"HTTPS://quillor.org/lib.txt", true},
        {"http://127.0.0.1:8080/lib.txt", true},
        {"http://127.1.2.3/lib.txt", true},
        {"http://localhost/lib.txt", true},
        {"http://[::1]:80/lib.txt", true},
        {"http://quillor.org/lib.txt", false},
        {"http://127.0.0.1.example.com/lib.txt", false},
        {"http://128.0.0.1/lib.txt", false},
        {"http://127.0.0.256/lib.txt", false},
        {"http://10.0.0.1/lib.txt", false},
        {"ftp://127.0.0.1/lib.txt", false},
        {"file:///etc/passwd", false},
        {"https:///lib.txt", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSecureDownloadAddress(QString::fromLatin1(c.Address)), c.Secure) << c.Address;
}

TEST_F(Downloads, AskedForHttpsRedirectsGoNowhereElse)
{
    server.Set(QStringLiteral("/a.txt"), {200, QByteArray("a"), {}});
    server.Set(QStringLiteral("/moved"), {302, {}, server.Url(QStringLiteral("/a.txt")).toUtf8()});
    const QString target = folder.filePath(QStringLiteral("a.txt"));
    // The final true is what makes this redirect fail. The same address is fetched with the
    // default arguments below, which shows that neither the server nor the redirect itself is the
    // cause.
    EXPECT_FALSE(DownloadFile(server.Url(QStringLiteral("/moved")), target, nullptr, 0, 0, true));
    EXPECT_TRUE(FolderEntries().isEmpty());
    EXPECT_TRUE(DownloadFile(server.Url(QStringLiteral("/moved")), target));
    EXPECT_EQ(Contents(target), "a");
}

TEST_F(Downloads, AnUnreachableServerIsAFailure)
{
    // Nothing listens on port 1.
    QString error;
    EXPECT_FALSE(DownloadFile(QStringLiteral("http://127.0.0.1:1/a.txt"), folder.filePath(QStringLiteral("a.txt")),
                              &error));
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST(LoadablePictures, PicturesMustLoadOtherFilesPass)
{
    QTemporaryDir folder;
    // The file object closes when the lambda returns, so the bytes are on disk before the picture
    // is examined. EXPECT is used because ASSERT needs a function that returns nothing.
    auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    EXPECT_TRUE(IsLoadablePicture(write(QStringLiteral("good.png"), PngBytes())));
    // PNG bytes pass under a JPG name: the content decides how the picture is read, and the
    // suffix, in either case, only decides that it must be readable.
    EXPECT_TRUE(IsLoadablePicture(write(QStringLiteral("other.JPG"), PngBytes())));
    EXPECT_FALSE(IsLoadablePicture(write(QStringLiteral("page.png"), "<html>error</html>")));
    // These three bytes start like a TIFF header but nothing follows them, so a matching beginning
    // is not enough.
    EXPECT_FALSE(IsLoadablePicture(write(QStringLiteral("scan.tiff"), "II*")));
    // This suffix is not a picture's, so the content does not matter.
    EXPECT_TRUE(IsLoadablePicture(write(QStringLiteral("notes.txt"), "anything")));
    EXPECT_FALSE(IsLoadablePicture(folder.filePath(QStringLiteral("missing.gif"))));
}

} // namespace
