// GLib names members "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "platform/SecretStore.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>
#include <QUrl>

namespace {

// One static schema serves the store and the lookups, so an item is found again under the same two
// string attributes. The entry with a null name ends the attribute list.
const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.quillor.Secret",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Holds no state: each call goes to the service anew and waits for its answer on the calling
// thread. Failures reach the caller only as false or an empty text; the GError is freed here and
// its message is dropped.
class TLibsecretKeyring final : public TKeyring {
public:
    bool Available() override
    {
        // Without a session bus libsecret would try to start one.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        GError* error = nullptr;
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
        if (error)
            g_error_free(error);
        if (!service)
            return false;
        g_object_unref(service);
        // The service may be on the bus without anything answering for it:
        // a lookup tells.
        error = nullptr;
        // An item that does not exist gives null without an error, so the error alone tells
        // whether the service answered. What was found plays no part in the result.
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "service", "quillor-probe", "account",
                                                   "probe", nullptr);
        const bool answered = error == nullptr;
        if (error)
            g_error_free(error);
        // Text from a libsecret lookup goes back through secret_password_free, which wipes the
        // memory before freeing it; g_free would not.
        if (found)
            secret_password_free(found);
        return answered;
    }
    bool Store(const QString& account, const QString& secret) override
    {
        GError* error = nullptr;
        const QByteArray name = account.toUtf8();
        const QByteArray value = secret.toUtf8();
        // The attributes are name and value pairs closed by a null. An item that already has the
        // same attributes is updated, not doubled. name and value are held in variables because
        // the call reads straight from their bytes.
        const bool stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Quillor", value.constData(),
                                                       nullptr, &error, "service", "quillor", "account",
                                                       name.constData(), nullptr);
        if (error)
            g_error_free(error);
        return stored;
    }
    QString Lookup(const QString& account) override
    {
        GError* error = nullptr;
        const QByteArray name = account.toUtf8();
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "service", "quillor",
                                                   "account", name.constData(), nullptr);
        if (error)
            g_error_free(error);
        // Null stands for a failed lookup as well as for an account with no item; the caller
        // cannot tell the two apart.
        if (!found)
            return QString();
        const QString secret = QString::fromUtf8(found);
        secret_password_free(found);
        return secret;
    }
};

// The fallback file: "account=secret" lines, percent-encoded.
QByteArray ReadFile(const QString& file)
{
    // A file that cannot be opened reads the same as an empty one: no lines.
    QFile input(file);
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

} // namespace

std::unique_ptr<TKeyring> SystemKeyring()
{
    return std::make_unique<TLibsecretKeyring>();
}

// Takes ownership of the keyring. It may be null, in which case UsesFile settles on the file.
TSecretStore::TSecretStore(std::unique_ptr<TKeyring> keyring, const QString& service, const QString& file)
    : m_keyring(std::move(keyring)), m_service(service), m_file(file)
{
}

bool TSecretStore::UsesFile()
{
    // -1 means not asked yet, 0 the file, 1 the keyring. The answer is kept for the life of the
    // object, so Store and Lookup go to the same place even if a service comes or goes meanwhile,
    // and the probe runs once.
    if (m_available < 0)
        m_available = m_keyring && m_keyring->Available() ? 1 : 0;
    return m_available == 0;
}

bool TSecretStore::Store(const QString& account, const QString& secret, QString* error)
{
    // Service and account form one name, as in "service/account". Lookup must build it in the same
    // way to find the secret again.
    const QString key = m_service + QLatin1Char('/') + account;
    // The file is no second try for a keyring that is available but refuses: the call fails
    // instead of writing the secret unencrypted.
    if (!UsesFile()) {
        if (m_keyring->Store(key, secret))
            return true;
        if (error)
            *error = QStringLiteral("The keyring did not take the secret");
        return false;
    }
    QList<QByteArray> lines;
    const QByteArray name = QUrl::toPercentEncoding(key);
    // The old line of this account is dropped and the others are kept. The "=" is part of the
    // test, so "a" does not match a line of "ab". Percent-encoding turns "=" and line breaks
    // inside names and secrets into %3D and %0A, so both work as separators; "s/a" is stored as
    // "s%2Fa".
    for (const QByteArray& line : ReadFile(m_file).split('\n'))
        if (!line.isEmpty() && !line.startsWith(name + '='))
            lines << line;
    // For an empty secret no new line is added, and as the old one was left out above, the account
    // is gone from the file.
    if (!secret.isEmpty())
        lines << name + '=' + QUrl::toPercentEncoding(secret);
    TReplacingFile file(m_file);
    // Readable by the user alone from its first byte on.
    const bool written = file.Open()
        && QFile::setPermissions(file.TemporaryName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.Device().write(lines.join('\n') + '\n') >= 0 && file.Commit();
    if (!written && error)
        *error = file.Error();
    return written;
}

QString TSecretStore::Lookup(const QString& account)
{
    const QString key = m_service + QLatin1Char('/') + account;
    if (!UsesFile())
        return m_keyring->Lookup(key);
    // With the "=" included, the size of this prefix is also where the secret starts in the line.
    const QByteArray name = QUrl::toPercentEncoding(key) + '=';
    for (const QByteArray& line : ReadFile(m_file).split('\n'))
        if (line.startsWith(name))
            return QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(name.size())));
    return QString();
}
