/*
 * Finds out whether a newer version is offered and words the outcome for the user. CheckVersion
 * downloads a small file to the path it is given, takes the version from its first line and leaves
 * the ordering to CompareVersions, which weighs the two texts part by part with splitPart. The
 * kind in the result then decides the caption.
 */
#include "shell/VersionCheck.h"

#include "platform/Downloads.h"
#include "platform/IniAccess.h"

#include <QFile>
#include <QStringList>

namespace {

// Splits a part into its leading digits (without leading zeros) and the rest.
void splitPart(const QString& part, QString& digits, QString& rest)
{
    qsizetype end = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9, whose
    // character order is their numeric order.
    while (end < part.size() && part.at(end).isDigit() && part.at(end).unicode() < 128)
        ++end;
    digits = part.left(end);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    // A missing or purely textual part counts as 0, so "1.2" equals "1.2.0".
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    rest = part.mid(end).toUpper();
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

QString ProgramCaption()
{
    return QStringLiteral("Quillor - Ver. ") + QLatin1String(kProgramVersion);
}

// Returns -1, 0 or 1, decided by the first part that differs. For "2.10" and "2.9" the second
// parts are "10" and "9"; the longer is larger, so the result is 1.
int CompareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    const qsizetype parts = qMax(left.size(), right.size());
    for (qsizetype k = 0; k < parts; ++k) {
        QString leftDigits, leftRest, rightDigits, rightRest;
        splitPart(k < left.size() ? left.at(k) : QString(), leftDigits, leftRest);
        splitPart(k < right.size() ? right.at(k) : QString(), rightDigits, rightRest);
        // Digit texts without leading zeros: the longer is the larger number,
        // whatever its size.
        if (leftDigits.size() != rightDigits.size())
            return leftDigits.size() < rightDigits.size() ? -1 : 1;
        if (const int byDigits = leftDigits.compare(rightDigits); byDigits != 0)
            return sign(byDigits);
        // With equal numbers the upper-cased rest decides: "1.2" comes before "1.2b", and "1.2b"
        // equals "1.2B".
        if (const int byRest = leftRest.compare(rightRest); byRest != 0)
            return sign(byRest);
    }
    return 0;
}

QString VersionFileUrl()
{
    return IniReadStr(QStringLiteral("main"), QStringLiteral("version_url"), QString()).trimmed();
}

QString ProductSiteUrl()
{
    return IniReadStr(QStringLiteral("main"), QStringLiteral("site_url"), QString()).trimmed();
}

TVersionCheckResult CheckVersion(const QString& url, const QString& file)
{
    TVersionCheckResult result;
    if (url.isEmpty())
        return result;
    // Set before the download so that each early return below reports this kind along with its
    // error text.
    result.Kind = TVersionCheckResult::TKind::Unreachable;
    if (!DownloadFile(url, file, &result.Error))
        return result;
    QFile version(file);
    if (!version.open(QIODevice::ReadOnly)) {
        result.Error = QStringLiteral("Unable to read <") + file + QLatin1Char('>');
        return result;
    }
    // Only the first line counts; a version file is a few bytes.
    const QString first = QString::fromUtf8(version.readLine(1024)).trimmed();
    if (first.isEmpty()) {
        result.Error = QStringLiteral("The version file is empty");
        return result;
    }
    result.Latest = first;
    // A file that names an older version than the running one also gives UpToDate.
    result.Kind = CompareVersions(QLatin1String(kProgramVersion), first) < 0 ? TVersionCheckResult::TKind::Newer
                                                                             : TVersionCheckResult::TKind::UpToDate;
    return result;
}

QString VersionCheckCaption(const TVersionCheckResult& result)
{
    switch (result.Kind) {
    case TVersionCheckResult::TKind::Unreachable:
        return ProgramCaption() + QStringLiteral(" (unable to contact website)");
    case TVersionCheckResult::TKind::UpToDate:
        return ProgramCaption() + QStringLiteral(" (this version is up-to-date)");
    // Newer gets no caption here; NewVersionQuestion supplies the wording for it.
    default:
        return QString();
    }
}

QString NewVersionQuestion(const QString& latest)
{
    return QStringLiteral("A new version is available (") + latest + QStringLiteral("), do you want to go to the site?");
}
