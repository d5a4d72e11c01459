// The card-level setting directives: settings the later lines of the same
// card use (BASERANGE, CMYK, COLOR, COLORS, CORRECTION, DEPTH, FLAGS, LIMIT,
// ORIGIN, PNGCOMP, RANGE, STORE). Every card starts from their defaults.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "toolkit/TextFile.h"
#include "shell/TLog.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextOps.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

namespace {

bool IsOn(const QString& value)
{
    return value.trimmed().toUpper() == QLatin1String("ON");
}

bool IsOff(const QString& value)
{
    return value.trimmed().toUpper() == QLatin1String("OFF");
}

bool CmdBaseRange(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString value = context.Param(call, 2);
    if (IsOn(value))
        context.Run().BaseRangeMode = kBaseRangeOn;
    else if (IsOff(value))
        context.Run().BaseRangeMode = kBaseRangeOff;
    return true;
}

// The profile of a JPEG: the ".icm" file of the same name, written from the
// JPEG's embedded profile when it does not exist yet; empty when the JPEG
// carries none.
QString JpegProfile(const QString& jpeg)
{
    const QFileInfo info(jpeg);
    const QString icm = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".icm");
    if (QFileInfo::exists(icm))
        return icm;
    QImageReader reader(jpeg);
    const QImage image = reader.read();
    const QByteArray profile = image.colorSpace().iccProfile();
    if (profile.isEmpty())
        return QString();
    if (!WriteBytesReplacing(icm, profile))
        return QString();
    return icm;
}

bool CmdCmyk(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const QString value = context.Param(call, 2);
    if (IsOn(value))
        run.Cmyk = true;
    else if (IsOff(value))
        run.Cmyk = false;
    if (context.ParamCount(call) >= 3) {
        const QString file = UnquoteAny(context.Param(call, 3));
        const QString suffix = QFileInfo(file).suffix();
        if (!file.isEmpty() && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
            run.CmykProfile = file;
        else if (!file.isEmpty())
            run.CmykProfile = JpegProfile(ResolveScriptPath(context.Run().Folder(), file));
    }
    if (context.ParamCount(call) >= 4) {
        const int space = IndexOfWord(context.Param(call, 4), {"AUTO", "GRAY", "RGB", "CMYK", "YCBCR", "YCBCRK", "YCCK"});
        if (space >= 0)
            run.JpegColorSpace = quint8(space);
    }
    int compression = 0;
    if (context.ParamCount(call) >= 5 && TryStrToInt(context.Param(call, 5).trimmed(), compression))
        run.CmykCompression = compression;
    return true;
}

bool CmdColor(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    context.Run().ColorTint = context.Value(call, 2);
    if (context.ParamCount(call) >= 3)
        context.Run().ColorBriConSat = context.Value(call, 3);
    return true;
}

bool CmdColors(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    static const QChar kRegisters[] = {u'Z', u'Y', u'X', u'W', u'V'};
    for (int i = 0; i < 5; ++i) {
        if (context.ParamCount(call) < 2 + i || context.Param(call, 2 + i).isEmpty())
            continue;
        QString value = context.Value(call, 2 + i);
        if (value.contains(QChar(0x00E7)))
            value = context.Run().ReadColorSpec(context.Surface(), value);
        context.Run().SetColorRegister(kRegisters[i], context.Run().TransformColorValue(value));
    }
    for (int i = 0; i < 5; ++i) {
        if (context.ParamCount(call) < 7 + i || context.Param(call, 7 + i).isEmpty())
            continue;
        context.Run().SetColorRegisterRule(kRegisters[i], context.Value(call, 7 + i));
    }
    context.Run().TraceColors(context.Card());
    return true;
}

bool CmdCorrection(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    context.Run().Correction = IsOn(context.Param(call, 2));
    return true;
}

bool CmdDepth(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    int bits = 0;
    if (!TryStrToInt(context.Value(call, 2).trimmed(), bits))
        return false;
    switch (bits) {
    case 4: context.Run().Depth = 0; break;
    case 8: context.Run().Depth = 1; break;
    case 16: context.Run().Depth = 2; break;
    case 24: context.Run().Depth = 3; break;
    default:
        context.Report(call, QStringLiteral("Invalid bitplane depth <") + context.Param(call, 2)
                                 + QStringLiteral(">, only 4, 8, 16, or 24 is allowed"));
        break;
    }
    return true;
}

bool CmdFlags(TCardContext& context, const TDirectiveCall& call)
{
    // Unless forced, the range is brace-expanded before the test, which the
    // range resolution does.
    if (!context.InRange(call))
        return false;
    context.Run().DrawnFlag = true;
    context.Run().SetDefaultFlags(context.Value(call, 2).trimmed().toUpper(),
                                  context.Value(call, 3).trimmed().toUpper());
    return true;
}

bool CmdLimit(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    context.Run().UpdateLimitVars();
    TCardRun& run = context.Run();
    if (context.ParamCount(call) >= 6) {
        run.LimitLabelLeft = context.Param(call, 3).trimmed().toUpper();
        run.LimitLabelRight = context.Param(call, 4).trimmed().toUpper();
        run.LimitLabelTop = context.Param(call, 5).trimmed().toUpper();
        run.LimitLabelBottom = context.Param(call, 6).trimmed().toUpper();
        if (run.LimitActive)
            context.Run().UpdateLimitLabels();
    }
    if (context.ParamCount(call) >= 2) {
        if (IsOn(context.Param(call, 2)))
            run.LimitActive = true;
        else if (IsOff(context.Param(call, 2)))
            run.LimitActive = false;
    }
    return true;
}

bool CmdOrigin(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const double x = context.Run().ParseX(context.Value(call, 2));
    const double y = context.Run().ParseY(context.Value(call, 3));
    run.OriginX = x;
    run.OriginY = y;
    run.OriginPercentX = 100;
    run.OriginPercentY = 100;
    run.OriginWidth = 0;
    run.OriginHeight = 0;
    if (context.ParamCount(call) >= 4) {
        run.OriginPercentX = context.Run().ParseX(context.Value(call, 4));
        run.OriginPercentY = context.ParamCount(call) >= 5 ? context.Run().ParseY(context.Value(call, 5)) : run.OriginPercentX;
    }
    const int unit = context.Script().Unit;
    if (context.ParamCount(call) >= 6)
        run.OriginWidth = UnitToCm(unit, context.Evaluate(context.Run().ExpandBraces(context.Param(call, 6), false)));
    if (context.ParamCount(call) >= 7)
        run.OriginHeight = UnitToCm(unit, context.Evaluate(context.Run().ExpandBraces(context.Param(call, 7), false)));
    return true;
}

bool CmdPngComp(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    int level = 0;
    if (!TryStrToInt(context.Value(call, 2).trimmed(), level))
        return true;
    TCardRun& run = context.Run();
    run.PngCompEnabled = true;
    run.PngCompLevel = level < 0 || level > 9 ? 6 : level;
    if (context.ParamCount(call) >= 3) {
        const int filter = IndexOfWord(context.Param(call, 3), {"NONE", "SUB", "UP", "AVERAGE", "PAETH"});
        if (filter >= 0)
            run.PngFilter = quint8(filter);
    }
    return true;
}

bool CmdRange(TCardContext& context, const TDirectiveCall& call)
{
    // RANGE has no range of its own: its one parameter is the offset.
    context.Run().RangeOffset = RoundHalfEvenInt(context.Evaluate(context.Param(call, 1)));
    return true;
}

bool CmdStore(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString value = context.Param(call, 2);
    if (IsOn(value))
        context.Run().StoreEnabled = true;
    else if (IsOff(value))
        context.Run().StoreEnabled = false;
    return true;
}

} // namespace

void RegisterCardLevelHandlers(THandlerTable& table)
{
    table.Set(Cmd::BASERANGE, CmdBaseRange);
    table.Set(Cmd::CMYK, CmdCmyk);
    table.Set(Cmd::COLOR, CmdColor);
    table.Set(Cmd::COLORS, CmdColors);
    table.Set(Cmd::CORRECTION, CmdCorrection);
    table.Set(Cmd::DEPTH, CmdDepth);
    table.Set(Cmd::FLAGS, CmdFlags);
    table.Set(Cmd::LIMIT, CmdLimit);
    table.Set(Cmd::ORIGIN, CmdOrigin);
    table.Set(Cmd::PNGCOMP, CmdPngComp);
    table.Set(Cmd::RANGE, CmdRange);
    table.Set(Cmd::STORE, CmdStore);
}
