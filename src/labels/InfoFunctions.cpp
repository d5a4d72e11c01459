// The information functions: INFO (facts about the script, the deck, the
// clock and the program), ENVIRONMENT, FONTNAME, INFOFILE (existence and
// picture size of files), INFOSHEETS and INFOFIELDS (sheets and field names
// of linked data) and PDFPAGES.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/InstalledFonts.h"
#include "labels/LinkReader.h"
#include "labels/PdfPages.h"
#include "labels/ScriptFiles.h"
#include "labels/TSessionInfoView.h"
#include "platform/AppPaths.h"
#include "platform/FileHelpers.h"
#include "platform/PictureFiles.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/TextFile.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {


// Pads with a zero, so 7 gives "07"; a longer number is not cut.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Seconds from 1970-01-01 00:00 to now, both read on the local clock.
qint64 LocalEpochSeconds()
{
    // A single reading supplies both the seconds and the offset, so they belong to the same
    // moment. One hour east of UTC the offset is 3600, and a local 01:00 on the first day gives 0
    // + 3600.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

// The clock flags (Y M A O I E X); the clock is read anew for each.
bool AppendClockFlag(QChar flag, QString& out)
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (flag.unicode()) {
    case u'Y': out += QStringLiteral("%1").arg(now.date().year(), 4, 10, QLatin1Char('0')); return true;
    case u'M': out += TwoDigits(now.date().month()); return true;
    case u'A': out += TwoDigits(now.date().day()); return true;
    case u'O': out += TwoDigits(now.time().hour()); return true;
    case u'I': out += TwoDigits(now.time().minute()); return true;
    case u'E': out += TwoDigits(now.time().second()); return true;
    case u'X': out += QString::number(LocalEpochSeconds()); return true;
    default: return false;
    }
}

// The deck and program flags; false for a letter that is none of them.
bool AppendDeckFlag(TCardRun& run, QChar flag, QString& out)
{
    switch (flag.unicode()) {
    // Only the last extension is dropped: "cards.v2.txt" gives "cards.v2".
    case u'S': out += QFileInfo(NormalizeSeparators(run.Script().FileName)).completeBaseName(); return true;
    case u'F': out += run.Script().FileName; return true;
    case u'P': out += WithTrailingSlash(AppPaths::ProgramFolder()); return true;
    // A negative card number is shown as 0.
    case u'C': out += QString::number(std::max(0, run.Counters.CardNumber)); return true;
    case u'N': out += QString::number(run.Script().CardCount); return true;
    case u'R': out += QStringLiteral("1-") + QString::number(run.Script().CardCount); return true;
    // The script holds the card size in centimetres, so it is converted to the script's unit
    // before it is printed; the height is treated alike.
    case u'W': out += NumberText(CmToUnit(run.Script().Unit, run.Script().CardWidth)); return true;
    case u'H': out += NumberText(CmToUnit(run.Script().Unit, run.Script().CardHeight)); return true;
    case u'D': out += QString::number(run.Script().Dpi); return true;
    case u'U': out += run.Script().UnitName(); return true;
    case u'L': out += QString::number(run.Host().Window<TSessionInfoView>().SessionBuilds()); return true;
    case u'G': out += QString::number(run.Host().Window<TSessionInfoView>().AllTimeBuilds()); return true;
    case u'B': out += QString::number(run.Host().Window<TSessionInfoView>().SectionRepetition()); return true;
    // This count is also the highest number that FontNameFunction answers with a name.
    case u'T': out += QString::number(InstalledFontFamilies().size()); return true;
    default: return false;
    }
}

// A file argument as a path: blanks, quotes and wildcard characters gone,
// "\" read as "/".
QString FileArgument(const QString& text)
{
    return SafePath(text);
}

// A source is a file, or a file, "!" and a sheet.
void AddSourceFieldNames(TCardRun& run, const QString& source, QStringList& names)
{
    QString name = source.trimmed();
    QString sheet;
    // The first "!" separates the two, so any later one belongs to the sheet's name. Without a "!"
    // the sheet stays empty. A file that is not found adds no names and reports no failure.
    const qsizetype bang = name.indexOf(u'!');
    if (bang >= 0) {
        sheet = name.mid(bang + 1).trimmed();
        name = name.left(bang);
    }
    const QString path = FindScriptFile(run.Script(), FileArgument(name));
    if (!path.isEmpty())
        ReadLinkFieldNames(run.Script(), path, sheet, names);
}

} // namespace

// Works through the text letter by letter and copies what is no flag, so "O:I" at five past nine
// gives "09:05". The text is upper-cased first, which means copied letters come out in upper case
// too.
QString InfoFunction(TFunctionCall& call)
{
    const QString flags = call.Arg(0).toUpper();
    QString result;
    for (const QChar flag : flags) {
        if (flag == u'Z')
            result += QString::number(call.Run().Random.CurrentSeed());
        else if (!AppendClockFlag(flag, result) && !AppendDeckFlag(call.Run(), flag, result))
            result += flag;
    }
    return result;
}

// The variable is looked up by its upper-cased name; one that is not set gives an empty text, not
// a failure.
QString EnvironmentFunction(TFunctionCall& call)
{
    const QString name = call.Arg(0).trimmed().toUpper();
    return name.isEmpty() ? QString() : qEnvironmentVariable(name.toLocal8Bit().constData());
}

// Fonts are numbered from 1. A number outside the list gives an empty text, while an argument that
// is no number is a syntax error.
QString FontNameFunction(TFunctionCall& call)
{
    int n = 0;
    if (!ReadInt(call.Arg(0), n))
        return call.SyntaxError();
    const QStringList fonts = InstalledFontFamilies();
    return n >= 1 && n <= fonts.size() ? fonts[n - 1] : QString();
}

// Gives one result per file, in the order of the list. With "E:WxH" a picture of 300 x 200 gives
// "1:300x200" and a missing file "0:0x0". Only upper-case E, W and H are flags; the rest is
// copied.
QString InfoFileFunction(TFunctionCall& call)
{
    const QString flags = call.Arg(0).trimmed();
    QStringList results;
    for (const QString& element : Elements(call.Arg(1))) {
        const QString path = ScriptPath(call.Script(), FileArgument(element));
        bool sized = false;
        QSize size;
        // Reads the picture at most once per file, even when both W and H are asked for, and not
        // at all for E alone. A separate flag marks the reading as done, because 0 x 0 is a valid
        // answer.
        const auto pictureSize = [&]() {
            if (!sized) {
                size = QFileInfo(path).isFile() ? GetImageFileSize(path) : QSize(0, 0);
                sized = true;
            }
            return size;
        };
        QString one;
        for (const QChar flag : flags) {
            if (flag == u'E')
                one += QFileInfo(path).isFile() ? u'1' : u'0';
            else if (flag == u'W')
                one += QString::number(pictureSize().width());
            else if (flag == u'H')
                one += QString::number(pictureSize().height());
            else
                one += flag;
        }
        results << one;
    }
    return results.join(kBar);
}

// Each sheet is returned as file, "!" and sheet, a form that AddSourceFieldNames can split again,
// so the result can serve as an argument of INFOFIELDS. The file part is the cleaned name from the
// call, not the resolved path. A missing file gives an empty text.
QString InfoSheetsFunction(TFunctionCall& call)
{
    const QString name = FileArgument(call.Arg(0));
    const QString path = ScriptPath(call.Script(), name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QStringList sheets;
    for (const QString& sheet : LinkReaderFor(path, TLinkReadOptions::FromScript(call.Script()))->SheetNames(path))
        sheets << name + u'!' + sheet;
    return sheets.join(kBar);
}

// Every argument may itself be a list of sources; their names gather in one list, in the order of
// the sources.
QString InfoFieldsFunction(TFunctionCall& call)
{
    QStringList names;
    for (int i = 0; i < call.Count(); ++i)
        for (const QString& source : Elements(call.Arg(i)))
            AddSourceFieldNames(call.Run(), source, names);
    return names.join(kBar);
}

// The argument is taken as one file, not as a list. A name without a path gives 0, so the result
// is a number in either case.
QString PdfPagesFunction(TFunctionCall& call)
{
    const QString path = ScriptPath(call.Script(), FileArgument(call.Arg(0)));
    return QString::number(path.isEmpty() ? 0 : PdfPageCount(path));
}
