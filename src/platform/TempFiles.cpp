/*
 * Names temporary files and writes RTF and HTML texts into them. Both Save functions first choose
 * a path, in the caller's folder or in the temporary one, then write through writeCrLfLines and
 * return the path only if that succeeded.
 */
#include "platform/TempFiles.h"

#include "platform/AppPaths.h"
#include "toolkit/ColorTimeGeometry.h"
#include "platform/FileHelpers.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

// Text files for other programs: one line after the other, each ended by CR LF.
bool writeCrLfLines(const QString& path, const QString& text)
{
    QString lines = text;
    // All line breaks become LF first and CR LF last; replacing LF directly would turn a CR LF
    // into CR CR LF. "a", CR, "b" comes out as two lines that both end in CR LF, and an empty text
    // stays empty.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return WriteTextFile(path, lines);
}

} // namespace

QString TempFolder()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QString() : WithTrailingSlash(folder);
}

QString TempPath(const QString& name)
{
    const QString folder = TempFolder();
    if (folder.isEmpty())
        return WithTrailingSlash(AppPaths::ProgramFolder()) + name;
    return folder + name;
}

QString RandomTempPath(const QString& prefix, const QString& extension, const QString& middle)
{
    const quint32 number = QRandomGenerator::global()->bounded(1000000u);
    return TempPath(prefix + middle + QLatin1Char('_') + QString::number(number) + extension);
}

QString SaveRtfTemp(const QString& text, const QString& folder, const QString& tag, bool forceTemp)
{
    // In the caller's folder the name has no number, so the same tag gives the same path again.
    const QString path = (forceTemp || folder.isEmpty())
        ? RandomTempPath(QStringLiteral("temp"), QStringLiteral(".rtf"), tag)
        : WithTrailingSlash(folder) + QStringLiteral("temp") + tag + QStringLiteral(".rtf");
    return writeCrLfLines(path, text) ? path : QString();
}

QString SaveHtmlTemp(const QString& text, const QString& folder, const QString& tag, bool forceTemp,
    bool alternativePrefix, int number)
{
    // The number is padded with zeros and not cut: 42 becomes "000042", while seven digits stay
    // seven.
    const QString name = (alternativePrefix ? QStringLiteral("tmpa") : QStringLiteral("temp")) + tag
        + QLatin1Char('_') + TimeStampText() + QLatin1Char('_')
        + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')) + QStringLiteral(".html");
    const QString path = (forceTemp || folder.isEmpty()) ? TempPath(name) : WithTrailingSlash(folder) + name;
    return writeCrLfLines(path, text) ? path : QString();
}
