/*
 * Builds a shell script with one command line per deck script, quoting each word, and writes it
 * beside the first of them.
 */
#include "output/BatchFiles.h"

#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'. Empty
    // text becomes '', still one argument.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString BatchFileText(const QString& program, const QStringList& scripts, bool pdf, bool asynchronous)
{
    const QStringList switches = pdf ? QStringList{QStringLiteral("/CREATEPDF"), QStringLiteral("/NOPDFDIAG")}
                                     : QStringList{QStringLiteral("/EXEC")};
    QString text = QStringLiteral("#!/bin/sh\n");
    for (const QString& script : scripts) {
        QStringList words{ShellQuoted(program), ShellQuoted(script)};
        for (const QString& flag : switches)
            words << ShellQuoted(flag);
        // Without the "&" the shell waits for each run to end before it starts the next.
        text += words.join(QLatin1Char(' ')) + (asynchronous ? QStringLiteral(" &\n") : QStringLiteral("\n"));
    }
    return text;
}

QString WriteBatchFile(const QString& program, const QStringList& scripts, bool pdf, bool asynchronous)
{
    if (scripts.isEmpty())
        return QString();
    const QFileInfo first(scripts.first());
    // Just the last extension is replaced: cards.v2.txt gives cards.v2.sh.
    const QString file = first.absolutePath() + QLatin1Char('/') + first.completeBaseName() + QStringLiteral(".sh");
    if (!WriteTextFile(file, BatchFileText(program, scripts, pdf, asynchronous)))
        return QString();
    // The execute bits are added to the permissions the file already has.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return file;
}
