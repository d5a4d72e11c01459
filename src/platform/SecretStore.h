// Where the module keeps a secret the user asked it to remember (The Game
// Crafter's API key): the system keyring through the Secret Service
// (libsecret), or, where no Secret Service answers (a headless machine), a
// file in the user's configuration folder that only the user may read
// (mode 0600), unencrypted, which the dialog says.
#pragma once

#include <QString>

#include <memory>

// The system keyring, or a stand-in of the tests.
class TKeyring {
public:
    virtual ~TKeyring() = default;
    // Whether a Secret Service answers.
    virtual bool Available() = 0;
    virtual bool Store(const QString& account, const QString& secret) = 0;
    // The secret, or an empty text.
    virtual QString Lookup(const QString& account) = 0;
};

// The keyring of the session's Secret Service (libsecret); not available
// without a session bus.
std::unique_ptr<TKeyring> SystemKeyring();

class TSecretStore {
public:
    // service names the secrets in the keyring; file is the fallback.
    TSecretStore(std::unique_ptr<TKeyring> keyring, const QString& service, const QString& file);

    // Kept in the keyring when it is available, else in the file; false and
    // error when neither took it. An empty secret forgets it.
    bool Store(const QString& account, const QString& secret, QString* error = nullptr);
    QString Lookup(const QString& account);
    // Whether the secrets go to the file (no Secret Service).
    bool UsesFile();
    const QString& File() const { return m_file; }

private:
    std::unique_ptr<TKeyring> m_keyring;
    QString m_service;
    QString m_file;
    int m_available = -1; // asked once
};
