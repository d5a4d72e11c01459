// The Game Crafter module against a stand-in of the shop's API on the
// loopback address (tests/fixtures/tgc/server.py), with curl run through a
// wrapper that records its arguments: the log-in, the lists, a folder, the
// upload of three cards (also as the export of a deck's own entries, with
// its options' defaults and last values), the deck and its cards, the download, the delete
// and the log-out as the shop sees them; a 500 reply and a time-out
// reported; a gigabyte reply refused within its bound of memory; a download
// past its bound, or onto a link, leaving no file and the link's target
// untouched; no password, API key or session id in a log line, in curl's
// arguments or in a file; the card pictures at the type's size with their
// border and bleed; the API key kept in a keyring or a file of mode 0600.
#include "engine/BuildSupport.h"
#include "platform/OutsideProgram.h"
#include "output/TgcCardTypes.h"
#include "output/TgcExport.h"
#include "output/TgcModule.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"
#include "support/TgcServer.h"
#include "platform/SecretStore.h"
#include "platform/TgcClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <map>

namespace {

const QString kPassword = QStringLiteral("pass word\"1");
const QString kApiKey = QStringLiteral("KEY-42");
const QString kSession = QStringLiteral("SESSION-77");

QString Query(const QJsonObject& request, const char* key)
{
    return request.value("query").toObject().value(QLatin1String(key)).toArray().at(0).toString();
}

// Three cards of 6 x 9 cm at 50 DPI, the third a plain red card.
const QString kTgcDeck = QStringLiteral("CARDS=3\nCARDSIZE=6,9\nDPI=50\nRECTANGLE=3,0,0,100%,100%,#FF0000,#FF0000\n");

// The client's settings for the stand-in server.
TTgcSettings ServerSettings(const TgcServer& server, int timeLimit = 20)
{
    TTgcSettings settings;
    settings.ApiBase = server.ApiBase();
    settings.Curl = server.Curl();
    settings.TimeLimitSeconds = timeLimit;
    return settings;
}

class TgcModule : public BuildRun {
protected:
    void SetUp() override
    {
        if (!server.Running())
            GTEST_SKIP() << "python3 could not start the stand-in server";
        Build(kTgcDeck);
    }
    QStringList Lines() const { return lines; }

    TgcServer server;
    QStringList lines;
};

TEST_F(TgcModule, TheShopSeesTheWholeSequence)
{
    TTgcClient client(ServerSettings(server));
    client.Debug = true;
    client.Log = [this](const QString& line) { lines << line; };
    TTgcModule module(client);
    module.Log = client.Log;

    EXPECT_FALSE(client.Login(QStringLiteral("ann"), QStringLiteral("wrong"), kApiKey));
    EXPECT_FALSE(client.LoggedIn());
    ASSERT_TRUE(client.Login(QStringLiteral("ann"), kPassword, kApiKey));
    EXPECT_TRUE(module.ReadRootFolder());
    module.ReadFolders();
    ASSERT_EQ(module.Folders().size(), 2u);
    EXPECT_EQ(module.Folders()[0].Name, "/");
    EXPECT_EQ(module.Folders()[0].Id, "ROOT");
    EXPECT_EQ(module.Folders()[1].Fields, (QStringList{"U1", "ROOT"}));
    module.ReadDesigners();
    EXPECT_TRUE(module.CreateFolder(QStringLiteral("New & odd=name"), QStringLiteral("ROOT")));

    QTemporaryDir pictures;
    TTgcPictureOptions options;
    options.Prefix = QStringLiteral(" Card ");
    std::vector<TTgcDeck> decks = TgcDecks({}, 3);
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0].Name, "Default");
    EXPECT_EQ(decks[0].Range, "1-3");
    module.PrepareCardImages(deck, decks, options, pictures.path(), log);
    ASSERT_EQ(module.PreparedFiles().size(), 3);
    EXPECT_EQ(QFileInfo(module.PreparedFiles()[2]).fileName(), "Cardpkr00000003.jpg");
    module.ReadGames(QStringLiteral("D1"));
    const QString game = module.GameIdByName(QStringLiteral("Game"));
    EXPECT_EQ(game, "G1");
    // A name no game has any more: the first game read.
    EXPECT_EQ(module.GameIdByName(QStringLiteral("Renamed")), "G1");
    decks[0].Name = QStringLiteral("My deck");
    decks[0].BackCard = 3;
    decks[0].Range = QStringLiteral("1-2");
    module.UploadDecks(decks, QStringLiteral("F1"), game, QStringLiteral("PokerDeck"), true);
    EXPECT_EQ(module.UploadedIds(), (QStringList{"FILE1", "FILE2", "FILE3"}));
    module.DeletePreparedImages();
    EXPECT_TRUE(QDir(pictures.path()).isEmpty());

    module.ReadDecks(game);
    ASSERT_EQ(module.Decks().size(), 1u);
    EXPECT_EQ(module.DeckCardsLinkByName(QStringLiteral("Old")), "/api/deck/K1/cards");
    QTemporaryDir downloads;
    const QString target = downloads.filePath(QStringLiteral("Old"));
    EXPECT_EQ(module.DownloadDeck(module.DeckCardsLinkByName(QStringLiteral("Old")), target), 3);
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/one.png")), "front bytes");
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/one_back.png")), "back bytes");
    // A name from the server stays inside the folder.
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/.._evil.png")), "front bytes");
    EXPECT_FALSE(QFileInfo::exists(downloads.filePath(QStringLiteral("evil.png"))));
    // A file of another host is not fetched.
    EXPECT_TRUE(lines.contains(QStringLiteral("Card NOT downloaded: far.png")));
    EXPECT_TRUE(module.DeleteRemoteDeck(QStringLiteral("K1")));
    client.Logout();
    EXPECT_FALSE(client.LoggedIn());

    // What the shop received, in order.
    const std::vector<QJsonObject> requests = server.Requests();
    QStringList seen;
    for (const QJsonObject& request : requests)
        seen << request.value("method").toString() + QLatin1Char(' ') + request.value("path").toString();
    EXPECT_EQ(seen, (QStringList{"POST /api/session", "POST /api/session", "GET /api/user/U1", "GET /api/user/U1/folders",
                                 "GET /api/user/U1/designers", "POST /api/folder", "GET /api/user/U1/folders",
                                 "GET /api/designer/D1/games", "POST /api/file", "POST /api/file", "POST /api/file",
                                 "POST /api/deck", "POST /api/card", "POST /api/card", "GET /api/game/G1/decks",
                                 "GET /api/deck/K1/cards", "GET /api/card/C1", "GET /api/card/C2", "GET /api/card/C3",
                                 "GET /api/file/FA", "GET /files/a.png", "GET /api/file/FB", "GET /files/b.png",
                                 "GET /api/file/FA", "GET /files/a.png", "GET /api/file/FC", "DELETE /api/deck/K1",
                                 "DELETE /api/session/SESSION-77"}));
    const QJsonObject login = requests[1].value("form").toObject();
    EXPECT_EQ(login.value("username").toString(), "ann");
    EXPECT_EQ(login.value("password").toString(), kPassword);
    EXPECT_EQ(login.value("api_key_id").toString(), kApiKey);
    // Query values are encoded; every request ends with the page size and
    // the time stamp.
    const QJsonObject folder = requests[5];
    EXPECT_EQ(Query(folder, "name"), "New & odd=name");
    EXPECT_EQ(Query(folder, "parent_id"), "ROOT");
    EXPECT_TRUE(folder.value("raw").toString().contains(QRegularExpression("&_items_per_page=100&Timestamp=[0-9]+$")));
    const QJsonObject upload = requests[8].value("form").toObject();
    EXPECT_EQ(upload.value("folder_id").toString(), "F1");
    EXPECT_EQ(upload.value("name").toString(), "Cardpkr00000001.jpg");
    EXPECT_EQ(upload.value("file").toObject().value("filename").toString(), "Cardpkr00000001.jpg");
    EXPECT_GT(upload.value("file").toObject().value("size").toInt(), 1000);
    const QJsonObject newDeck = requests[11];
    EXPECT_EQ(Query(newDeck, "name"), "My deck");
    EXPECT_EQ(Query(newDeck, "identity"), "PokerDeck");
    EXPECT_EQ(Query(newDeck, "game_id"), "G1");
    EXPECT_EQ(Query(newDeck, "has_proofed_back"), "1");
    EXPECT_EQ(Query(newDeck, "back_id"), "FILE3");
    const QJsonObject card = requests[13];
    EXPECT_EQ(Query(card, "deck_id"), "K2");
    EXPECT_EQ(Query(card, "face_id"), "FILE2");
    EXPECT_EQ(Query(card, "has_proofed_face"), "1");
    EXPECT_FALSE(card.value("query").toObject().contains("back_id"));

    // No secret anywhere but where it is sent.
    const QByteArray arguments = server.Arguments();
    EXPECT_FALSE(arguments.isEmpty());
    for (const QString& secret : {kPassword, kApiKey, kSession}) {
        EXPECT_FALSE(arguments.contains(secret.toUtf8())) << secret.toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        QDirIterator files(downloads.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            EXPECT_FALSE(ReadTestFile(files.next()).contains(secret.toUtf8()));
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("SessionID = ***")));
}

TEST_F(TgcModule, AFailedReplyAndATimeOutAreReported)
{
    TTgcClient client(ServerSettings(server, 2));
    ASSERT_TRUE(client.Login(QStringLiteral("ann"), kPassword, kApiKey));
    const TTgcReply failed = client.Request(QStringLiteral("GET"), QStringLiteral("/fail"));
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(failed.Status, 500);
    EXPECT_EQ(failed.Error, "The server answered with the status 500");
    const TTgcReply slow = client.Request(QStringLiteral("GET"), QStringLiteral("/slow"));
    EXPECT_FALSE(slow.Ok);
    EXPECT_TRUE(slow.Error.contains(QStringLiteral("exit code 28"))) << slow.Error.toStdString();
    // An address that is not https and not this machine is refused.
    TTgcSettings plain;
    plain.ApiBase = QStringLiteral("http://example.com/api");
    TTgcClient refused(plain);
    EXPECT_FALSE(refused.Login(QStringLiteral("ann"), kPassword, kApiKey));
}

// The upload is a member of the exports family: it takes the DECK entries
// of the deck's own script, writes the pictures through the card files'
// road (their lines in the log) and leaves none behind.
TEST_F(TgcModule, TheUploadExportsTheDecksOwnEntries)
{
    Build(QStringLiteral("CARDS=4\nCARDSIZE=6,9\nDPI=50\nDECK=1-2,Heroes,#FF0000,1,N,4\n"));
    TTgcClient client(ServerSettings(server));
    TTgcModule module(client);
    module.Log = [this](const QString& line) { lines << line; };
    TTgcUploadOptions options;
    options.FolderId = QStringLiteral("F1");
    options.GameId = QStringLiteral("G1");
    const TExportResult refused = TTgcExport(module, options).Run({deck, log});
    EXPECT_EQ(refused.Failure, "Not logged in");
    ASSERT_TRUE(client.Login(QStringLiteral("ann"), kPassword, kApiKey));
    const qsizetype before = log.History().size();
    const TExportResult result = TTgcExport(module, options).Run({deck, log});
    EXPECT_FALSE(result.Failed());
    EXPECT_EQ(result.Added, 1);
    const QStringList logged = log.History().mid(before);
    EXPECT_TRUE(logged.contains(QStringLiteral("Saving images..."))) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("Upload complete")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Deck <Heroes> created")));
    QStringList uploaded;
    for (const QJsonObject& request : server.Requests())
        if (request.value("path").toString() == "/api/file")
            uploaded << request.value("form").toObject().value("name").toString();
    // The deck's fronts and its back; the prepared pictures are gone.
    EXPECT_EQ(uploaded, (QStringList{"Cardpkr00000001.jpg", "Cardpkr00000002.jpg", "Cardpkr00000004.jpg"}));
    EXPECT_TRUE(module.PreparedFiles().isEmpty());
}

// The upload's options: their defaults, and the values the dialog kept.
TEST(TgcUploadOptions, DefaultsAndTheLastValues)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("mod_TGC.ini"));
    const TTgcUploadOptions defaults = ReadTgcUploadOptions(ini);
    EXPECT_TRUE(defaults.CreateDecks);
    EXPECT_FALSE(defaults.Proofed);
    EXPECT_EQ(defaults.Pictures.Prefix, "Card");
    EXPECT_EQ(defaults.Pictures.Format, 1);
    ASSERT_TRUE(WriteTestFile(ini, "[main]\ncreatedeck=0\nproofed=1\ncardtype=3\nborder=0.125\nprefix=X\nttsformat=0\n"));
    const TTgcUploadOptions last = ReadTgcUploadOptions(ini);
    EXPECT_FALSE(last.CreateDecks);
    EXPECT_TRUE(last.Proofed);
    EXPECT_EQ(last.Pictures.CardType, 3);
    EXPECT_EQ(last.Pictures.Border, "0.125");
    EXPECT_EQ(last.Pictures.Prefix, "X");
    EXPECT_EQ(last.Pictures.Format, 0);
    EXPECT_EQ(last.Pictures.BorderColor, "#FFFFFF") << "a key not kept keeps its default";
}

// The reply is read as it comes: a gigabyte is refused once it passes the
// bound of a reply, and never held.
TEST_F(TgcModule, AGigabyteReplyIsRefusedWithinItsBoundOfMemory)
{
    TTgcClient client(ServerSettings(server, 120));
    const qint64 peak = PeakMemoryDuring([&] { client.Request(QStringLiteral("GET"), QStringLiteral("/huge")); });
    EXPECT_GE(peak, 0);
    EXPECT_LT(peak, qint64(64) << 20) << peak;
    const TTgcReply reply = client.Request(QStringLiteral("GET"), QStringLiteral("/huge"));
    EXPECT_FALSE(reply.Ok);
    EXPECT_EQ(reply.Error, "The reply is larger than 16 MB: refused");
}

// A download goes into a new file beside its target, never through a link
// planted there, and replaces the target only when whole; a target that is
// a link is refused.
TEST_F(TgcModule, ADownloadWritesThroughNoLink)
{
    TTgcClient client(ServerSettings(server));
    ASSERT_TRUE(client.Login(QStringLiteral("ann"), kPassword, kApiKey));
    QTemporaryDir downloads;
    QTemporaryDir outside;
    const QString kept = outside.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(WriteTestFile(kept, "keep"));
    const QString file = QStringLiteral("//") + QUrl(server.ApiBase()).authority() + QStringLiteral("/files/a.png");
    const QString one = downloads.filePath(QStringLiteral("one.png"));
    ASSERT_TRUE(QFile::link(kept, one + QStringLiteral(".part")));
    QString error;
    EXPECT_TRUE(client.DownloadFile(file, one, &error)) << error.toStdString();
    EXPECT_EQ(ReadTestFile(one), "front bytes");
    EXPECT_FALSE(QFileInfo(one).isSymLink());
    EXPECT_EQ(ReadTestFile(kept), "keep");

    const QString linked = downloads.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(QFile::link(kept, linked));
    EXPECT_FALSE(client.DownloadFile(file, linked, &error));
    EXPECT_EQ(error, QStringLiteral("Unable to create <") + linked + QStringLiteral(">: it is a link"));
    EXPECT_EQ(ReadTestFile(kept), "keep");
}

// A file past the bound of a download is refused as it arrives and leaves
// no file behind.
TEST_F(TgcModule, ADownloadPastItsBoundLeavesNoFile)
{
    TTgcSettings settings = ServerSettings(server);
    settings.MaxDownloadBytes = 32 * 1024;
    TTgcClient client(settings);
    ASSERT_TRUE(client.Login(QStringLiteral("ann"), kPassword, kApiKey));
    QTemporaryDir downloads;
    const QString big = downloads.filePath(QStringLiteral("big.png"));
    QString error;
    EXPECT_FALSE(client.DownloadFile(QStringLiteral("//") + QUrl(server.ApiBase()).authority()
                                         + QStringLiteral("/files/big.png"),
                                     big, &error));
    EXPECT_EQ(error, "The reply is larger than 32 KB: refused");
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST(TgcPictures, SizeBorderAndBleed)
{
    const TTgcCardType& poker = TgcCardTypes()[0];
    EXPECT_EQ(TgcCardFileName(QStringLiteral(" Card "), poker, 7, 1), "Cardpkr00000007.jpg");
    EXPECT_EQ(TgcBorderPixels(QStringLiteral("0.125")), 38);
    EXPECT_EQ(TgcBorderPixels(QStringLiteral("x")), 0);
    // A picture with a red top-left and a blue bottom-right corner.
    QImage card(10, 10, QImage::Format_RGB32);
    card.fill(Qt::green);
    card.setPixel(0, 0, qRgb(255, 0, 0));
    card.setPixel(9, 9, qRgb(0, 0, 255));
    const QImage plain = TgcCardPicture(card, poker, 38, qRgb(255, 255, 255), false);
    EXPECT_EQ(plain.size(), QSize(825, 1125));
    EXPECT_EQ(plain.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(400, 560), qRgb(0, 255, 0));
    const QImage bled = TgcCardPicture(card, poker, 38, qRgb(255, 255, 255), true);
    EXPECT_EQ(bled.pixel(0, 0), bled.pixel(38, 38));
    EXPECT_EQ(bled.pixel(824, 1124), bled.pixel(825 - 39, 1125 - 39));
    EXPECT_EQ(bled.pixel(400, 0), bled.pixel(400, 38));
}

TEST(TgcPictures, BorderColoursFromTheDecks)
{
    const std::vector<TTgcDeck> decks = {{"A", "1-10", "", 11, "#FF0000", true},
                                         {"B", "5-6", "12", -1, "#0000FF", true},
                                         {"C", "", "", -1, "#00FF00", true}};
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(TgcCardColour(2, decks, white, true), qRgb(255, 0, 0));
    EXPECT_EQ(TgcCardColour(5, decks, white, true), qRgb(0, 0, 255));
    EXPECT_EQ(TgcCardColour(11, decks, white, true), qRgb(255, 0, 0));
    EXPECT_EQ(TgcCardColour(12, decks, white, true), qRgb(0, 0, 255));
    // A deck without ranges holds no card; off, the default holds.
    EXPECT_EQ(TgcCardColour(20, decks, white, true), white);
    EXPECT_EQ(TgcCardColour(2, decks, white, false), white);
}

// A keyring of the tests: a map, answering or not.
class TFakeKeyring : public TKeyring {
public:
    explicit TFakeKeyring(bool available) : m_available(available) {}
    bool Available() override { return m_available; }
    bool Store(const QString& account, const QString& secret) override
    {
        Stored[account] = secret;
        return true;
    }
    QString Lookup(const QString& account) override { return Stored.count(account) ? Stored[account] : QString(); }
    std::map<QString, QString> Stored;

private:
    bool m_available;
};

TEST(SecretStore, TheKeyringElseAFileOnlyTheUserReads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets"));
    auto keyring = std::make_unique<TFakeKeyring>(true);
    TFakeKeyring& stored = *keyring;
    TSecretStore store(std::move(keyring), QStringLiteral("tgc"), file);
    EXPECT_TRUE(store.Store(QStringLiteral("ann"), kApiKey));
    EXPECT_EQ(stored.Stored.at(QStringLiteral("tgc/ann")), kApiKey);
    EXPECT_EQ(store.Lookup(QStringLiteral("ann")), kApiKey);
    EXPECT_FALSE(QFileInfo::exists(file));

    TSecretStore fallback(std::make_unique<TFakeKeyring>(false), QStringLiteral("tgc"), file);
    EXPECT_TRUE(fallback.UsesFile());
    EXPECT_TRUE(fallback.Store(QStringLiteral("ann"), QStringLiteral("a=b&c\n")));
    EXPECT_TRUE(fallback.Store(QStringLiteral("bob"), QStringLiteral("other")));
    EXPECT_EQ(QFileInfo(file).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(fallback.Lookup(QStringLiteral("ann")), "a=b&c\n");
    EXPECT_TRUE(fallback.Store(QStringLiteral("ann"), QString()));
    EXPECT_EQ(fallback.Lookup(QStringLiteral("ann")), "");
    EXPECT_EQ(fallback.Lookup(QStringLiteral("bob")), "other");
}

// The same store on a real Secret Service: gnome-keyring in a session bus
// of its own (dbus-run-session), this test program run again inside it.
TEST(SecretStore, ARealSecretServiceKeepsTheKey)
{
    if (qEnvironmentVariableIsSet("QUILLOR_SECRET_SERVICE_CHILD")) {
        QProcess daemon;
        daemon.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        daemon.write("test-password");
        daemon.closeWriteChannel();
        ASSERT_TRUE(daemon.waitForFinished(20000));
        QTemporaryDir dir;
        TSecretStore store(SystemKeyring(), QStringLiteral("tgc"), dir.filePath(QStringLiteral("secrets")));
        if (store.UsesFile())
            GTEST_SKIP() << "no Secret Service answered";
        EXPECT_TRUE(store.Store(QStringLiteral("ann"), kApiKey));
        EXPECT_EQ(store.Lookup(QStringLiteral("ann")), kApiKey);
        EXPECT_EQ(store.Lookup(QStringLiteral("bob")), "");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("secrets"))));
        return;
    }
    if (FindOnPath(QStringLiteral("dbus-run-session")).isEmpty() || FindOnPath(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing";
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral(".cache"));
    QDir(home.path()).mkpath(QStringLiteral(".local/share/keyrings"));
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLOR_SECRET_SERVICE_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The child runs this one test whatever share of the tests this run has.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QLatin1String(name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("dbus-run-session"),
                {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=SecretStore.ARealSecretServiceKeepsTheKey")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (output.contains(QStringLiteral("no Secret Service answered")))
        GTEST_SKIP() << "no Secret Service answered in the session bus";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
