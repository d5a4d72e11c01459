// A settings file in the ini form: "[section]" lines, each followed by
// "key=value" lines. Sections and keys are found without regard to case;
// values are plain text. The whole file is read when the object is made and
// written back, atomically, by UpdateFile.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TIniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty one. Only
    // a regular file of at most kMaxBytes is read: another (a pipe that
    // would block, a file of megabytes) reads as empty, says why in
    // Refusal, and is never written over.
    explicit TIniFile(QString fileName);

    static constexpr qint64 kMaxBytes = qint64(1) << 20;

    const QString& FileName() const { return m_fileName; }
    // Why the file was not read; empty when it was (or is missing).
    const QString& Refusal() const { return m_refusal; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The keys of a section, in file order.
    QStringList ReadSection(const QString& section) const;

    // A missing key, or a value that is not of the type asked for, reads as
    // the default.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // Changes in memory only; UpdateFile writes them.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // Writes the file through a temporary file that then replaces it, so that
    // a reader never sees half a file and a failed write (a full disk) keeps
    // the previous file; error, when given, then says why. Creates the folder
    // when missing. False, writing nothing, for a file that was refused when
    // read.
    bool UpdateFile(QString* error = nullptr) const { return SaveTo(m_fileName, error); }
    bool SaveTo(const QString& fileName, QString* error = nullptr) const;

    // The file as it would be written.
    QString Text() const;

private:
    // One line of a section: an entry, or a line kept as it was (comments,
    // blank and malformed lines, which are not read but not lost either).
    struct Line {
        QString key;
        QString value;
        QString raw;
        bool isEntry = false;
    };
    struct Section {
        QString name;
        bool hasHeader = true;
        QList<Line> lines;
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findEntry(const QString& section, const QString& key) const;

    QString m_fileName;
    QString m_refusal;
    QList<Section> m_sections;
};
