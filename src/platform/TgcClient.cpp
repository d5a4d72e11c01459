/*
 * Talks to a web service by running curl once for each request and reading the JSON object it
 * returns. Every request goes through Run, which writes curl's config, bounds the reply and turns
 * each kind of failure into an error text. Login stores the session id that UrlOf, UploadFile and
 * DownloadFile then send along, and Logout forgets it. Log lines pass through Say, which hides the
 * password, the key and the session id.
 */
#include "platform/TgcClient.h"

#include "platform/Downloads.h"
#include "platform/IniAccess.h"
#include "platform/OutsideProgram.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/ReplacingFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kSection = QStringLiteral("tgc");
const QString kHidden = QStringLiteral("***");

// A value of curl's config, in double quotes with its escapes.
QByteArray ConfigText(const QString& value)
{
    // Without the escapes a quote would end the value early, and a line break would start a new
    // option in the config.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return '"' + out.toUtf8() + '"';
}

QByteArray ConfigLine(const char* option, const QString& value)
{
    return QByteArray(option) + " = " + ConfigText(value) + '\n';
}

// The line curl writes on its error output after the transfer.
const QByteArray kStatusMark = "quillor-http-status ";

// A bound as the messages say it.
QString BytesText(qint64 bytes)
{
    // The largest unit that divides evenly is used, so the number shown is exact: 2097152 is "2
    // MB", 3072 is "3 KB" and 1536 stays "1536 bytes".
    if (bytes % (qint64(1) << 20) == 0)
        return QString::number(bytes >> 20) + QStringLiteral(" MB");
    if (bytes % 1024 == 0)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

// Every query value percent-encoded, "+" and "&" and "=" included.
QString EncodedQuery(const TQuery& query)
{
    QStringList pairs;
    for (const auto& [key, value] : query)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return pairs.join(QLatin1Char('&'));
}

} // namespace

TTgcSettings ReadTgcSettings()
{
    // What the ini file does not set keeps the default from TTgcSettings. The time limit is at
    // least 1, because curl takes 0 as no limit at all.
    TTgcSettings settings;
    settings.ApiBase = IniReadStr(kSection, QStringLiteral("api_base"), settings.ApiBase);
    settings.Curl = IniReadStr(kSection, QStringLiteral("curl"), settings.Curl);
    settings.TimeLimitSeconds = std::max(1, IniReadInt(kSection, QStringLiteral("time_limit"), settings.TimeLimitSeconds));
    return settings;
}

QString TgcHostAddress(const QString& apiBase)
{
    QString host = apiBase;
    // The slashes must go first: "/api/" does not end in "/api" and would be left in place.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.endsWith(QLatin1String("/api")))
        host.chop(4);
    return host;
}

TTgcClient::TTgcClient(const TTgcSettings& settings) : m_settings(settings)
{
    // The request paths start with "/", so a slash left at the end of the base would be doubled.
    while (m_settings.ApiBase.endsWith(QLatin1Char('/')))
        m_settings.ApiBase.chop(1);
    m_host = TgcHostAddress(m_settings.ApiBase);
}

bool TTgcClient::Configured(QString* error) const
{
    if (IsSecureDownloadAddress(m_settings.ApiBase))
        return true;
    if (error)
        *error = QStringLiteral("The API address must be an https address: ") + m_settings.ApiBase;
    return false;
}

// Hides each secret both as it is and percent-encoded, since addresses carry the encoded form. The
// session id is empty before a login, so empty entries are passed over.
QString TTgcClient::Redacted(const QString& text) const
{
    QString out = text;
    QStringList secrets = m_secrets;
    secrets << m_sessionId;
    for (const QString& secret : secrets) {
        if (secret.isEmpty())
            continue;
        out.replace(secret, kHidden);
        // As it travels in an address.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret)
            out.replace(encoded, kHidden);
    }
    return out;
}

void TTgcClient::Say(const QString& line) const
{
    // Log may be unset, and the line is then dropped. Redacting here covers every caller at once.
    if (Log)
        Log(Redacted(line));
}

QString TTgcClient::UrlOf(const QString& base, const QString& path, TQuery query, bool session) const
{
    // query is a copy, so the caller's list stays as it was. Logout passes false for session
    // because its path already names the session.
    if (session && !m_sessionId.isEmpty())
        query.prepend({QStringLiteral("session_id"), m_sessionId});
    // Every request carries the page size and a time stamp last.
    query.append({QStringLiteral("_items_per_page"), QStringLiteral("100")});
    query.append({QStringLiteral("Timestamp"), TimeStampText()});
    return base + path + QLatin1Char('?') + EncodedQuery(query);
}

// Makes the request and waits for it to end. Ok is set only at the two successful exits, one for a
// download and one for a parsed JSON object; otherwise Error says why, and Json stays empty.
TTgcReply TTgcClient::Run(const TCall& call)
{
    TTgcReply reply;
    if (!Configured(&reply.Error))
        return reply;
    QString missing;
    const QString program = FindTool(m_settings.Curl, QStringLiteral("curl"), &missing);
    if (program.isEmpty()) {
        reply.Error = missing;
        return reply;
    }
    if (Debug)
        Say(call.Method + QLatin1Char(' ') + call.Url);
    // The config goes to curl on its standard input ("--config -"). The password, the key and the
    // session id thus stay off the command line, which other programs on the machine can list.
    QByteArray config;
    config += ConfigLine("url", call.Url);
    config += ConfigLine("request", call.Method);
    // form-string sends its text literally, so a password that starts with "@" or "<" is not taken
    // for a file name. Only the upload uses form, where "@" has to mean a file.
    for (const QString& field : call.FormStrings)
        config += ConfigLine("form-string", field);
    if (!call.FormFile.isEmpty())
        config += ConfigLine("form", call.FormFile);
    config += ConfigLine("max-time", QString::number(m_settings.TimeLimitSeconds));
    // Connecting gets at most 30 seconds and never more than the whole request: a limit of 10
    // gives 10, one of 100 gives 30.
    config += ConfigLine("connect-timeout", QString::number(std::min(30, m_settings.TimeLimitSeconds)));
    // The status on a line of its own on the error output, after the body.
    config += ConfigLine("write-out", QStringLiteral("%{stderr}\n") + QString::fromLatin1(kStatusMark)
                                          + QStringLiteral("%{http_code}\n"));

    // The body is taken as it comes: held up to the bound of a reply, or
    // written to the download's file up to the bound of a download.
    const qint64 bound = call.Output ? m_settings.MaxDownloadBytes : m_settings.MaxReplyBytes;
    QByteArray body;
    qint64 received = 0;
    bool tooLarge = false;
    bool unwritten = false;
    TProgramRun run;
    run.Program = program;
    // Only http and https are allowed. Nothing here asks curl to follow redirects; a 3xx status
    // counts as a failure below.
    run.Arguments = {QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--proto"),
                     QStringLiteral("=http,https"), QStringLiteral("--config"), QStringLiteral("-")};
    run.Input = config;
    run.CaptureOutput = true;
    // Ten seconds more than curl's own limit, so that curl gives up first and can still say why:
    // 60 seconds become 70000 ms here.
    run.TimeLimitMs = (m_settings.TimeLimitSeconds + 10) * 1000;
    run.OutputSink = [&](const QByteArray& block) {
        received += block.size();
        // Counted before the block is stored, so no more than the bound is ever held or written. A
        // reply of exactly the bound passes.
        if (received > bound) {
            tooLarge = true;
            return false;
        }
        if (!call.Output) {
            body += block;
            return true;
        }
        unwritten = call.Output->write(block) != block.size();
        return !unwritten;
    };
    const TProgramResult result = RunProgram(run);
    QByteArray errors = result.Errors;
    // curl's own messages may stand before the mark, so the last one is taken. Cutting there
    // leaves only those messages for the error text.
    const qsizetype mark = errors.lastIndexOf(kStatusMark);
    if (mark >= 0) {
        reply.Status = QString::fromLatin1(errors.mid(mark + kStatusMark.size())).trimmed().toInt();
        errors.truncate(mark);
    }
    // The sink's flags are looked at first: a run it broke off may also count as failed, and the
    // general message would hide the real reason.
    if (tooLarge) {
        reply.Error = QStringLiteral("The reply is larger than ") + BytesText(bound) + QStringLiteral(": refused");
        // What came of it is not kept.
        body = QByteArray();
    } else if (unwritten) {
        reply.Error = QStringLiteral("The file could not be written");
    } else if (!result.Succeeded()) {
        const QString reason = QString::fromLocal8Bit(errors).trimmed();
        reply.Error = reason.isEmpty() ? result.Message : result.Message + QStringLiteral(": ") + reason;
    } else if (reply.Status < 200 || reply.Status > 299) {
        reply.Error = QStringLiteral("The server answered with the status ") + QString::number(reply.Status);
    }
    // The body is also passed on when the status is an error, so the caller can see what the
    // server said. For a download it is empty, as the bytes went to the file.
    reply.Body = QString::fromUtf8(body);
    if (Debug && !call.Output && call.LogReply)
        Say(reply.Body);
    if (!reply.Error.isEmpty()) {
        Say(Redacted(reply.Error));
        return reply;
    }
    // A download is no JSON; its bytes are already in Output.
    if (call.Output) {
        reply.Ok = true;
        return reply;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parsed);
    // An array is refused as well, since the callers read members of an object.
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        reply.Error = QStringLiteral("The reply is no JSON object");
        return reply;
    }
    reply.Json = document.object();
    reply.Ok = true;
    return reply;
}

bool TTgcClient::Login(const QString& user, const QString& password, const QString& apiKey)
{
    // The old session is ended while its id is still known, and before m_secrets is replaced.
    if (LoggedIn())
        Logout();
    ResetSession();
    // Set before the request runs, so that Redacted already knows them when Run writes its first
    // log line.
    m_secrets = {password, apiKey};
    TCall call;
    call.Method = QStringLiteral("POST");
    call.Url = m_settings.ApiBase + QStringLiteral("/session");
    call.FormStrings = {QStringLiteral("username=") + user, QStringLiteral("password=") + password,
                        QStringLiteral("api_key_id=") + apiKey};
    // Run must not log this reply: it holds the new session id, which Redacted does not know until
    // it is stored below. The reply is logged after that.
    call.LogReply = false;
    if (Debug)
        Say(QStringLiteral("Login request: ") + call.Url);
    const TTgcReply reply = Run(call);
    const QJsonObject result = reply.Json.value(QStringLiteral("result")).toObject();
    if (reply.Ok) {
        // Going through QVariant accepts an id sent as a number as well as one sent as text; a
        // missing member gives an empty text.
        m_sessionId = result.value(QStringLiteral("id")).toVariant().toString();
        m_userId = result.value(QStringLiteral("user_id")).toVariant().toString();
    }
    if (Debug) {
        Say(QStringLiteral("Login response"));
        Say(QStringLiteral("==="));
        Say(reply.Body);
        if (reply.Ok && !reply.Json.contains(QStringLiteral("result")))
            Say(QStringLiteral("Object 'result' not found"));
        Say(QStringLiteral("SessionID = ") + m_sessionId);
        Say(QStringLiteral("UserID = ") + m_userId);
        Say(QStringLiteral("==="));
    }
    // A login that did not succeed leaves neither id behind, even if the reply held one of them.
    if (!LoggedIn()) {
        m_sessionId.clear();
        m_userId.clear();
    }
    return LoggedIn();
}

// The session is forgotten here whatever the server answers; the result of the request is not
// looked at.
void TTgcClient::Logout()
{
    if (!m_sessionId.isEmpty()) {
        TCall call;
        call.Method = QStringLiteral("DELETE");
        call.Url = UrlOf(m_settings.ApiBase, QStringLiteral("/session/") + QString::fromLatin1(QUrl::toPercentEncoding(m_sessionId)), {}, false);
        Run(call);
    }
    ResetSession();
}

void TTgcClient::ResetSession()
{
    m_sessionId.clear();
    m_userId.clear();
}

TTgcReply TTgcClient::Request(const QString& method, const QString& path, const TQuery& query)
{
    // The query travels in the address for every method, POST included; no form fields are sent.
    return Run({method, UrlOf(m_settings.ApiBase, path, query, true), {}, {}, {}});
}

TTgcReply TTgcClient::RequestHost(const QString& method, const QString& path, const TQuery& query)
{
    // Makes the path start with "/", as it is appended to a host that has its trailing slashes cut
    // off.
    const QString relative = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    return Run({method, UrlOf(m_host, relative, query, true), {}, {}, {}});
}

std::vector<TTgcItem> TTgcClient::ReadItems(const QString& path, const QStringList& fields, const TQuery& query)
{
    std::vector<TTgcItem> items;
    // One request is made, with the page size of 100 that UrlOf adds, and no further page is
    // fetched. A failed request has an empty Json, so it gives an empty list just like a folder
    // without items.
    const TTgcReply reply = Request(QStringLiteral("GET"), path, query);
    const QJsonArray list = reply.Json.value(QStringLiteral("result")).toObject().value(QStringLiteral("items")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        TTgcItem item;
        item.Name = object.value(QStringLiteral("name")).toVariant().toString();
        item.Id = object.value(QStringLiteral("id")).toVariant().toString();
        for (const QString& field : fields) {
            // "a.b" reads a member of a member.
            QJsonValue at = object;
            for (const QString& step : field.split(QLatin1Char('.')))
                at = at.toObject().value(step);
            // A missing member adds an empty text, so Fields has one entry for each name asked
            // for, in the same order.
            item.Fields << at.toVariant().toString();
        }
        items.push_back(item);
    }
    return items;
}

QString TTgcClient::UploadFile(const QString& folderId, const QString& name, const QString& file)
{
    TCall call;
    call.Method = QStringLiteral("POST");
    call.Url = m_settings.ApiBase + QStringLiteral("/file");
    // The address is built without UrlOf here, so the session goes along as a form field.
    call.FormStrings = {QStringLiteral("session_id=") + m_sessionId, QStringLiteral("name=") + name,
                        QStringLiteral("folder_id=") + folderId};
    // The file's path in quotes: its own characters are no form syntax.
    QString quoted = file;
    // Backslashes are doubled first; done after the quotes, this would double the ones just added.
    // ConfigLine then escapes the whole value once more for the config, a separate layer that curl
    // undoes before it reads the form.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    call.FormFile = QStringLiteral("file=@\"") + quoted + QLatin1Char('"');
    const TTgcReply reply = Run(call);
    const QString id = reply.Json.value(QStringLiteral("result")).toObject().value(QStringLiteral("id")).toVariant().toString();
    if (Debug && !id.isEmpty())
        Say(QStringLiteral("File uploaded: ") + id);
    // Empty when the upload failed or the reply names no id.
    return id;
}

bool TTgcClient::DownloadFile(const QString& fileUri, const QString& target, QString* error)
{
    // The address without its scheme gets the scheme of the configured
    // base; only the configured host is asked, with the session.
    QString rest = fileUri;
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    const QUrl base(m_settings.ApiBase);
    const QUrl address(base.scheme() + QStringLiteral("://") + rest);
    // The session id is added to the address below, so host and port must both match the base. A
    // port left out counts as the scheme's default: with https, no port and 443 are the same.
    if (!address.isValid() || address.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || address.port(base.scheme() == QLatin1String("https") ? 443 : 80)
               != base.port(base.scheme() == QLatin1String("https") ? 443 : 80)) {
        if (error)
            *error = QStringLiteral("Files are fetched only from ") + base.host() + QStringLiteral(": ") + fileUri;
        return false;
    }
    QString url = address.toString(QUrl::FullyEncoded);
    // Joined with "&" when the address already has a query, so that its own values stay intact.
    url += (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QStringLiteral("session_id=")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_sessionId));
    // A link in the target's place would have the file written where it
    // points: the download is refused.
    if (QFileInfo(target).isSymLink()) {
        if (error)
            *error = UnableToCreate(target, QStringLiteral("it is a link"));
        return false;
    }
    // The file arrives in a new file of its own beside the target (named
    // by the writer, made only if no file has that name) and replaces the
    // target only when whole.
    TReplacingFile file(target, TWriteSync::NoSync);
    if (!file.Open()) {
        if (error)
            *error = file.Error();
        return false;
    }
    TCall call;
    call.Method = QStringLiteral("GET");
    call.Url = url;
    // curl's output goes straight into the new file, which has to stay open until Run returns.
    call.Output = &file.Device();
    const TTgcReply reply = Run(call);
    if (!reply.Ok) {
        // The status is known only after the body has arrived, so the new file may hold an error
        // page. It is given up here and the target is left as it was.
        file.Cancel();
        if (error)
            *error = reply.Error;
        return false;
    }
    if (!file.Commit()) {
        if (error)
            *error = file.Error();
        return false;
    }
    return true;
}
