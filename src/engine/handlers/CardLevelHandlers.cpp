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

// Compares without regard to case or surrounding blanks, so " on " counts as ON. An empty or
// misspelt word is neither ON nor OFF. Most callers ask both questions in turn and leave their
// setting as it was when both say no.
bool IsOn(const QString& value)
{
    return value.trimmed().toUpper() == QLatin1String("ON");
}

bool IsOff(const QString& value)
{
    return value.trimmed().toUpper() == QLatin1String("OFF");
}

// Sets the pattern the handlers here follow, apart from CmdRange: a card outside the line's range
// returns false before any setting is touched. A value that is neither ON nor OFF keeps the
// current mode and still returns true.
bool CmdBaseRange(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString value = context.Param(call, Slot::Base);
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
    // Only the last suffix is replaced: "photo.v2.jpg" gives "photo.v2.icm" in the same folder.
    const QString icm = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".icm");
    // An existing profile wins without a look at the JPEG, which saves decoding it on each later
    // card. A JPEG whose embedded profile changes therefore keeps the old ".icm" until that file
    // is removed.
    if (QFileInfo::exists(icm))
        return icm;
    QImageReader reader(jpeg);
    const QImage image = reader.read();
    const QByteArray profile = image.colorSpace().iccProfile();
    // A JPEG that can't be read ends here too, since a null image has no colour space and so gives
    // an empty profile.
    if (profile.isEmpty())
        return QString();
    // On a failed write the result is empty, so the caller never gets the name of a profile that
    // was not written.
    if (!WriteBytesReplacing(icm, profile))
        return QString();
    return icm;
}

// Each parameter is applied on its own: one that is missing or not understood keeps the value from
// an earlier CMYK line of the card, or the default, and the rest still take effect.
bool CmdCmyk(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const QString value = context.Param(call, Slot::Cmyk);
    if (IsOn(value))
        run.Cmyk = true;
    else if (IsOff(value))
        run.Cmyk = false;
    if (context.Has(call, Slot::ColorProfile)) {
        // A plain profile name is stored as written. A JPEG name is first resolved against the
        // run's folder, because JpegProfile opens the picture and may write beside it. If the JPEG
        // yields no profile, CmykProfile becomes empty and an earlier one is lost.
        const QString file = UnquoteAny(context.Param(call, Slot::ColorProfile));
        const QString suffix = QFileInfo(file).suffix();
        if (!file.isEmpty() && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
            run.CmykProfile = file;
        else if (!file.isEmpty())
            run.CmykProfile = JpegProfile(ResolveScriptPath(context.Run().Folder(), file));
    }
    if (context.Has(call, Slot::ColorSpace)) {
        // The place of the word in this list is the value stored in JpegColorSpace, so reordering
        // the list or inserting a word changes what each setting means. An unknown word keeps the
        // current value.
        const int space = IndexOfWord(context.Param(call, Slot::ColorSpace), {"AUTO", "GRAY", "RGB", "CMYK", "YCBCR", "YCBCRK", "YCCK"});
        if (space >= 0)
            run.JpegColorSpace = quint8(space);
    }
    int compression = 0;
    if (context.Has(call, Slot::Compression) && TryStrToInt(context.Param(call, Slot::Compression).trimmed(), compression))
        run.CmykCompression = compression;
    return true;
}

bool CmdColor(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    // The tint is replaced on each COLOR line, while the second setting changes only when given,
    // so a later line with a colour alone keeps the earlier ColorBriConSat.
    context.Run().ColorTint = context.Value(call, Slot::Color);
    if (context.Has(call, Slot::BriConSat))
        context.Run().ColorBriConSat = context.Value(call, Slot::BriConSat);
    return true;
}

// Fills up to five colour registers, the first colour going to Z and the fifth to V. An omitted or
// empty parameter skips its register, so a line that gives only the third colour changes X and
// leaves the other four alone.
bool CmdColors(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    static const QChar kRegisters[] = {u'Z', u'Y', u'X', u'W', u'V'};
    for (int i = 0; i < 5; ++i) {
        const TSlot colour = Slot::Color.Nth(1 + i);
        if (!context.Has(call, colour) || context.Param(call, colour).isEmpty())
            continue;
        QString value = context.Value(call, colour);
        // A value holding the character U+00E7 is a colour specification that must be read with
        // the help of the card's surface. That happens before TransformColorValue, which then gets
        // the colour read and not the specification.
        if (value.contains(QChar(0x00E7)))
            value = context.Run().ReadColorSpec(context.Surface(), value);
        context.Run().SetColorRegister(kRegisters[i], context.Run().TransformColorValue(value));
    }
    // Rules are set in a second pass, once all colours of the line are in their registers. The
    // trace after it therefore shows the final state of both.
    for (int i = 0; i < 5; ++i) {
        const TSlot rule = Slot::ColorRule.Nth(1 + i);
        if (!context.Has(call, rule) || context.Param(call, rule).isEmpty())
            continue;
        context.Run().SetColorRegisterRule(kRegisters[i], context.Value(call, rule));
    }
    context.Run().TraceColors(context.Card());
    return true;
}

bool CmdCorrection(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    // Unlike BASERANGE, CMYK or STORE, any value other than ON switches the correction off, a
    // misspelt one included.
    context.Run().Correction = IsOn(context.Param(call, Slot::Correction));
    return true;
}

// Stores the depth as a code from 0 to 3, so 16 bits becomes 2. Text that is not an integer
// returns false without a report. An integer outside the four allowed ones is reported, keeps the
// current depth and returns true.
bool CmdDepth(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    int bits = 0;
    if (!TryStrToInt(context.Value(call, Slot::Bitplanes).trimmed(), bits))
        return false;
    switch (bits) {
    case 4: context.Run().Depth = 0; break;
    case 8: context.Run().Depth = 1; break;
    case 16: context.Run().Depth = 2; break;
    case 24: context.Run().Depth = 3; break;
    default:
        context.Report(call, QStringLiteral("Invalid bitplane depth <") + context.Param(call, Slot::Bitplanes)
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
    // Both texts are put in upper case before they are stored. CmdDice later asks for its defaults
    // under the upper-case name "DICE".
    context.Run().SetDefaultFlags(context.Value(call, Slot::Directive).trimmed().toUpper(),
                                  context.Value(call, Slot::Flags).trimmed().toUpper());
    return true;
}

bool CmdLimit(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    // Runs on each LIMIT line in range, even one without parameters, and before the labels and the
    // switch below are read.
    context.Run().UpdateLimitVars();
    TCardRun& run = context.Run();
    // The bottom label stands for the whole set: without it the other three are ignored and the
    // earlier names stay.
    if (context.Has(call, Slot::LabelBottom)) {
        run.LimitLabelLeft = context.Param(call, Slot::LabelLeft).trimmed().toUpper();
        run.LimitLabelRight = context.Param(call, Slot::LabelRight).trimmed().toUpper();
        run.LimitLabelTop = context.Param(call, Slot::LabelTop).trimmed().toUpper();
        run.LimitLabelBottom = context.Param(call, Slot::LabelBottom).trimmed().toUpper();
        // LimitActive still has its value from before this line, because the ON or OFF parameter
        // is read further down.
        if (run.LimitActive)
            context.Run().UpdateLimitLabels();
    }
    if (context.Has(call, Slot::Global)) {
        if (IsOn(context.Param(call, Slot::Global)))
            run.LimitActive = true;
        else if (IsOff(context.Param(call, Slot::Global)))
            run.LimitActive = false;
    }
    return true;
}

bool CmdOrigin(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // Both coordinates are parsed before either is stored, so y is still worked out with the old
    // origin in place.
    const double x = context.Run().ParseX(context.Value(call, Slot::X));
    const double y = context.Run().ParseY(context.Value(call, Slot::Y));
    run.OriginX = x;
    run.OriginY = y;
    // Percentages and size go back to their defaults first, so a second ORIGIN line on a card
    // inherits none of them from the first.
    run.OriginPercentX = 100;
    run.OriginPercentY = 100;
    run.OriginWidth = 0;
    run.OriginHeight = 0;
    if (context.Has(call, Slot::HorizontalPercent)) {
        run.OriginPercentX = context.Run().ParseX(context.Value(call, Slot::HorizontalPercent));
        // A horizontal percentage alone scales both directions: 50 gives 50 and 50. A vertical one
        // without a horizontal one is not read.
        run.OriginPercentY = context.Has(call, Slot::VerticalPercent) ? context.Run().ParseY(context.Value(call, Slot::VerticalPercent)) : run.OriginPercentX;
    }
    // Width and height are written in the script's unit and stored in centimetres. Braces are
    // expanded before the expression is evaluated.
    const int unit = context.Script().Unit;
    if (context.Has(call, Slot::Width))
        run.OriginWidth = UnitToCm(unit, context.Evaluate(context.Run().ExpandBraces(context.Param(call, Slot::Width), false)));
    if (context.Has(call, Slot::Height))
        run.OriginHeight = UnitToCm(unit, context.Evaluate(context.Run().ExpandBraces(context.Param(call, Slot::Height), false)));
    return true;
}

bool CmdPngComp(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    int level = 0;
    // Without an integer level the whole line has no effect: the filter is not read and
    // PngCompEnabled stays as it was.
    if (!TryStrToInt(context.Value(call, Slot::Compression).trimmed(), level))
        return true;
    TCardRun& run = context.Run();
    run.PngCompEnabled = true;
    // Levels 0 to 9 are kept and anything outside becomes 6, so 12 and -1 both give 6.
    run.PngCompLevel = level < 0 || level > 9 ? 6 : level;
    if (context.Has(call, Slot::Filter)) {
        // The words stand in the order of the PNG standard's filter types, 0 for none to 4 for
        // Paeth, and their place is what is stored.
        const int filter = IndexOfWord(context.Param(call, Slot::Filter), {"NONE", "SUB", "UP", "AVERAGE", "PAETH"});
        if (filter >= 0)
            run.PngFilter = quint8(filter);
    }
    return true;
}

// The one handler here without a range test, so it takes effect on each card it is called for and
// returns true.
bool CmdRange(TCardContext& context, const TDirectiveCall& call)
{
    // RANGE has no range of its own: its one parameter is the offset.
    context.Run().RangeOffset = RoundHalfEvenInt(context.Evaluate(context.Param(call, Slot::Offset)));
    return true;
}

bool CmdStore(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString value = context.Param(call, Slot::Store);
    if (IsOn(value))
        context.Run().StoreEnabled = true;
    else if (IsOff(value))
        context.Run().StoreEnabled = false;
    return true;
}

} // namespace

// Ties each command to its handler and to the slots that handler reads. A handler that starts to
// read another slot needs it added to its list here.
void RegisterCardLevelHandlers(THandlerTable& table)
{
    table.Set(Cmd::BASERANGE, CmdBaseRange, {Slot::Base});
    table.Set(Cmd::CMYK, CmdCmyk, {Slot::Cmyk, Slot::ColorProfile, Slot::ColorSpace, Slot::Compression});
    table.Set(Cmd::COLOR, CmdColor, {Slot::Color, Slot::BriConSat});
    // The plain slot is the first of its five, the one CmdColors reaches as Nth(1); the numbered
    // ones therefore start at 2.
    table.Set(Cmd::COLORS, CmdColors,
              {Slot::Color, Slot::Color.Nth(2), Slot::Color.Nth(3), Slot::Color.Nth(4), Slot::Color.Nth(5),
               Slot::ColorRule, Slot::ColorRule.Nth(2), Slot::ColorRule.Nth(3), Slot::ColorRule.Nth(4),
               Slot::ColorRule.Nth(5)});
    table.Set(Cmd::CORRECTION, CmdCorrection, {Slot::Correction});
    table.Set(Cmd::DEPTH, CmdDepth, {Slot::Bitplanes});
    table.Set(Cmd::FLAGS, CmdFlags, {Slot::Directive, Slot::Flags});
    table.Set(Cmd::LIMIT, CmdLimit,
              {Slot::Global, Slot::LabelLeft, Slot::LabelRight, Slot::LabelTop, Slot::LabelBottom});
    table.Set(Cmd::ORIGIN, CmdOrigin,
              {Slot::X, Slot::Y, Slot::HorizontalPercent, Slot::VerticalPercent, Slot::Width, Slot::Height});
    table.Set(Cmd::PNGCOMP, CmdPngComp, {Slot::Compression, Slot::Filter});
    table.Set(Cmd::RANGE, CmdRange, {Slot::Offset});
    table.Set(Cmd::STORE, CmdStore, {Slot::Store});
}
