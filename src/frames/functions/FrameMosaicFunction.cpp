#include "frames/functions/FrameMosaicFunction.h"

#include "platform/ImagePacking.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

namespace {

QString Param(const TFrameFunctionCall& call, int n)
{
    return n < call.Params.size() ? call.Params[n] : QString();
}

// An integer parameter, braces worked out; fallback when absent or unreadable.
int IntParam(TFrameFunctionCall& call, int n, int fallback)
{
    QString text = Param(call, n).trimmed();
    if (IsBraced(text))
        text = call.Host.ExpandBraces(text).trimmed();
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

} // namespace

bool FrameMosaicFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    // The folder to scan and the pattern of its file names.
    const QString text = NormalizeSeparators(Unquote(Param(call, 0).trimmed()));
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    QString pattern = text.mid(slash + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*.*");
    QString folder = slash < 0 ? host.Folder() : ResolveScriptPath(host.Folder(), text.left(slash + 1));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    const double x0 = host.ParseX(Param(call, 1)), y0 = host.ParseY(Param(call, 2));
    const double w = host.ParseX(Param(call, 3)), h = host.ParseY(Param(call, 4));
    const int page = IntParam(call, 5, 1);
    const QString flags = Param(call, 6).toUpper();
    int zoom = IntParam(call, 7, 100);
    // No zoom shrinks every picture to nothing: taken as unreadable.
    if (zoom < 1)
        zoom = 100;
    const int dpi = host.Dpi();
    const double unitsPerInch = host.UnitsPerInch();
    // The area in pixels in the deck's own unit.
    const int pw = RoundHalfEvenInt(w / unitsPerInch * dpi);
    const int ph = RoundHalfEvenInt(h / unitsPerInch * dpi);

    QList<TImageData> pictures;
    CollectFolderImages(folder, pattern, pictures, RoundHalfEvenInt(double(dpi) * zoom / 100),
                        flags.contains(QLatin1Char('S')));
    QList<TImageData> placed;
    const int sheets = pw > 0 && ph > 0 ? PackImagesOnSheets(pictures, placed, pw, ph, true) : 0;
    MirrorPackedImages(placed, pw, ph, flags.contains(QLatin1Char('H')), flags.contains(QLatin1Char('V')));

    const auto units = [&](int pixels) { return double(pixels) / dpi * unitsPerInch; };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const TImageData& p = placed[i];
        if (p.Page != page)
            continue;
        const QString coords = FloatToStr(units(p.Left) + x0) + QLatin1Char(',') + FloatToStr(units(p.Top) + y0)
                               + QLatin1Char(',') + FloatToStr(units(p.Width)) + QLatin1Char(',')
                               + FloatToStr(units(p.Height));
        host.DefineFrame(QLatin1Char('<') + call.Name + QString::number(i + 1) + QLatin1Char('>'), coords, true,
                         call.Name);
    }
    call.SetCompanion(QString::number(sheets));
    call.Result = call.Params.mid(1, 4).join(QLatin1Char(','));
    return true;
}
