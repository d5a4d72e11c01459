// The web client of The Game Crafter's API: every request goes through the
// curl program, started with a fixed argument list and given the address,
// the form fields and the credentials on its standard input (a config read
// with "-K -"), so no secret shows in the machine's process list. Query
// values are percent-encoded, the HTTP status is checked, each request has
// a time limit, and the replies are read from curl's output as it comes: a
// reply is held up to its bound and refused past it, a downloaded file goes
// straight into a new file beside its target (never through a link) that
// replaces the target only when whole and within its bound. The debug log
// shows methods, addresses and replies with the password, the API key and
// the session id replaced by "***".
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

struct TTgcSettings {
    // The API's base address; https, or http to this machine's loopback
    // address (a local server in the tests).
    QString ApiBase = QStringLiteral("https://www.thegamecrafter.com/api");
    // The curl program (a path, or a name on the search path).
    QString Curl = QStringLiteral("curl");
    int TimeLimitSeconds = 60;
    // The largest reply held (the shop's replies are small JSON texts) and
    // the largest file downloaded; a larger one is refused as it arrives.
    qint64 MaxReplyBytes = qint64(16) << 20;
    qint64 MaxDownloadBytes = qint64(256) << 20;
};

// The settings of the program's settings file (section "tgc": "api_base",
// "curl", "time_limit"), the defaults where none is given.
TTgcSettings ReadTgcSettings();

// The address of the host: the base without its last "/api".
QString TgcHostAddress(const QString& apiBase);

using TQuery = QList<QPair<QString, QString>>;

struct TTgcReply {
    bool Ok = false;        // a 2xx status and a JSON object
    int Status = 0;         // the HTTP status; 0 when none came
    QJsonObject Json;
    QString Body;           // the reply as it came
    QString Error;          // why the request failed
};

// One item of a list read: its name and id, and the other fields asked.
struct TTgcItem {
    QString Name;
    QString Id;
    QStringList Fields;
};

class TTgcClient {
public:
    explicit TTgcClient(const TTgcSettings& settings);

    // Where the module's lines go, and whether requests and replies go too.
    std::function<void(const QString& line)> Log;
    bool Debug = false;

    bool Configured(QString* error = nullptr) const;

    // Opens a session: "result.id" and "result.user_id" of the reply.
    bool Login(const QString& user, const QString& password, const QString& apiKey);
    // Ends the session on the server (when one is open) and here.
    void Logout();
    void ResetSession();
    bool LoggedIn() const { return !m_sessionId.isEmpty() && !m_userId.isEmpty(); }
    const QString& UserId() const { return m_userId; }

    // A request to the API (path after the base, like "/user/1/folders"),
    // with the session, the page size and the time stamp added to the query.
    TTgcReply Request(const QString& method, const QString& path, const TQuery& query = {});
    // The same to an address relative to the host (a relationship link).
    TTgcReply RequestHost(const QString& method, const QString& path, const TQuery& query = {});

    // "result.items" of a GET: names, ids and the fields asked.
    std::vector<TTgcItem> ReadItems(const QString& path, const QStringList& fields = {}, const TQuery& query = {});

    // A file uploaded into the folder; its new id, empty on failure.
    QString UploadFile(const QString& folderId, const QString& name, const QString& file);
    // A file of the service ("file_uri" of a file, an address without its
    // scheme) downloaded into target; only from the configured host. A
    // target that is a link is refused; the file replaces the target only
    // when it arrived whole.
    bool DownloadFile(const QString& fileUri, const QString& target, QString* error = nullptr);

    // The texts no log line may show.
    QString Redacted(const QString& text) const;

private:
    struct TCall {
        QString Method;
        QString Url;
        QStringList FormStrings; // "name=value" sent as plain texts
        QString FormFile;        // "name=@path" of an upload
        QIODevice* Output = nullptr; // where the body goes (a download), else it is held
        bool LogReply = true;    // with Debug (the log-in's reply waits for its ids)
    };
    TTgcReply Run(const TCall& call);
    QString UrlOf(const QString& base, const QString& path, TQuery query, bool session) const;
    void Say(const QString& line) const;

    TTgcSettings m_settings;
    QString m_host;
    QString m_sessionId;
    QString m_userId;
    QStringList m_secrets; // the password and API key while logging in
};
