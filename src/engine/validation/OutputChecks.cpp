// The output directives. SAVE, PNGCOMP, CMYK, DEPTH, STORE and COPYCARD
// act per card in the build and are only checked here (DEPTH also sets the
// canvas depth). SAVEGIFA, SAVEPAGES, SAVEPDF, MERGEPDF, MODULEPDF and
// STORESAVE record their targets, which the build writes after the last
// card; what a line recorded stays when the line is then commented out for
// an error. STORELOAD and DOWNLOAD act at once, on every validation.
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/DeckMeasures.h"
#include "deck/TDeck.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

#include <QFileInfo>

using namespace DrawRows;

namespace {

// A name an output after the last card writes, from the line's first
// parameter: the line and what of the name came from linked data are kept
// with it, so that the writer confines that part and names the line when
// it refuses the name or cannot write the file.
void RecordOutputName(TLineCheck& check, const QString& name)
{
    constexpr int kFirstParam = 1;
    check.Script().LinkedNames.Record(name, check.Deck.Script().GetSourceLineNumber(check.Index), kFirstParam);
}

// The one name of an output after the last card, as the line gives it: a
// sequence from a label is its text, without the marks that delimit it.
QString DeckOutputName(const QString& written)
{
    return StripSegmentMarks(written);
}

// The name of an output file a line gives, read as every text of a line
// is: its character codes decoded and its braces expanded; the marks no
// file name holds dropped.
QString OutputName(TLineCheck& check, const QString& written)
{
    return SafeOutputPath(check.Deck.Run.ExpandBraces(DeckOutputName(written), true));
}

// A colour profile that must exist; the name itself, or empty when missing.
QString CheckProfile(TLineCheck& check, const QString& name)
{
    if (DeckFileExists(check.Deck, name))
        return name;
    check.ErrorComment(QStringLiteral("ICC profile not found: ") + name);
    return QString();
}

void CheckPngComp(TLineCheck& check)
{
    const QString level = check.Param(Slot::Compression);
    int value = -1;
    if (!IsBraced(level) && (!TryStrToInt(level, value) || value < 0 || value > 9))
        check.ErrorComment(Angled("Invalid compression level <", level));
    RunParamRow(check, Upper(Word(Slot::Filter, "Invalid filter <", "NONE/SUB/UP/AVERAGE/PAETH")));
}

void CheckCmyk(TLineCheck& check)
{
    RunRows(check, {Range(Slot::Range), OnOff(Slot::Cmyk, "Invalid CMYK value <")});
    if (!check.Param(Slot::ColorProfile).isEmpty())
        CheckProfile(check, check.Param(Slot::ColorProfile));
    // The compression has no bounds here.
    RunRows(check, {NonEmpty(Upper(Word(Slot::ColorSpace, "Invalid color space <", "AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK"))),
                    Int(Slot::Compression, "Invalid integer value <")});
}

void CheckDepth(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString range = check.Param(Slot::Range);
    const bool rangeOk = IsValidRange(range);
    if (rangeOk)
        check.State.Run.MaxCard = qMax(check.State.Run.MaxCard, deck.Run.RangeMaxCard(range));
    else
        check.ErrorComment(Angled("Wrong range <", range));
    const QString planes = check.Param(Slot::Bitplanes);
    const bool planesOk = IsExprSeqParam(planes, check.Specials());
    if (!planesOk)
        check.ErrorComment(Angled("Invalid expression <", planes));
    int bits = 0;
    if (!rangeOk || !planesOk || !InExpandedRange(range, 0) || !TryStrToInt(planes, bits))
        return;
    // The canvas depth; other bit counts are the build's to report.
    static constexpr int kBits[] = {4, 8, 16, 24};
    for (int code = 0; code < 4; ++code)
        if (bits == kBits[code])
            check.Script().DepthCanvas = quint8(code);
}

void CheckCopyCard(TLineCheck& check)
{
    for (const TSlot n : {Slot::DestinationRange, Slot::SourceRange}) {
        if (check.Param(n).trimmed().isEmpty())
            check.ErrorComment(QStringLiteral("Invalid empty range"));
        else
            check.CheckRange(check.Param(n));
    }
    RunParamRow(check, FlagsNoBar(Slot::Flags, "Invalid COPYCARD flags <", "F"));
}

void CheckSaveGifa(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString file = OutputName(check, check.Param(Slot::FileName));
    SetParam(check, Slot::FileName, file);
    check.Script().AnimatedGifFile = file.isEmpty() ? QString() : StripExt(file) + QStringLiteral(".gif");
    RecordOutputName(check, deck.Script().AnimatedGifFile);
    check.Script().AnimatedGifDelay = 1000;
    int delay = 0;
    if (check.Has(Slot::Milliseconds) && TryStrToInt(check.Param(Slot::Milliseconds), delay))
        check.Script().AnimatedGifDelay = delay;
    if (check.Has(Slot::Flags)) {
        if (const auto flags = CheckParamFlags(check, Slot::Flags, "Invalid SAVEGIFA flags <", "O/P/T")) {
            check.Script().AnimatedGifOnePalette = flags->Has('O');
            check.Script().AnimatedGifPacked = flags->Has('P');
            check.Script().AnimatedGifTransparent = flags->Has('T');
        }
    }
    if (check.Has(Slot::TransparentColor))
        check.Script().AnimatedGifTransparentColor = UpperAscii(check.Param(Slot::TransparentColor).trimmed());
}

void CheckSavePages(TLineCheck& check)
{
    const QString file = OutputName(check, check.Param(Slot::FileName));
    QString cmyk = QStringLiteral("OFF");
    if (!check.Param(Slot::Cmyk).isEmpty() && RunParamRow(check, OnOff(Slot::Cmyk, "Invalid CMYK value <")))
        cmyk = UpperAscii(check.Param(Slot::Cmyk));
    const QString profile = check.Param(Slot::ColorProfile).isEmpty() ? QString() : CheckProfile(check, check.Param(Slot::ColorProfile));
    check.Script().AddSavePages(file, cmyk, profile, check.Param(Slot::TransparentColor), check.Param(Slot::MaskFile));
    RecordOutputName(check, file);
}

void CheckSavePdf(TLineCheck& check)
{
    TPDFData data;
    if (check.Has(Slot::Flags)) {
        if (const auto flags = CheckParamFlags(check, Slot::Flags, "Invalid SAVEPDF flags <", "A/J/S/N/L/D/M/C/O")) {
            data.PdfA = flags->Has('A');
            data.Jpeg = flags->Has('J');
            data.Scaled = flags->Has('S');
            data.Cmyk = flags->Has('C');
            data.Open = flags->Has('O');
            // With several levels the last of N, L, D, M counts.
            const char levels[] = {'N', 'L', 'D', 'M'};
            for (quint8 level = 0; level < 4; ++level)
                if (flags->Has(levels[level]))
                    data.Compression = level;
        }
    }
    // A third parameter is looked up even when it is empty.
    if (check.Has(Slot::ColorProfile))
        data.Profile = CheckProfile(check, check.Param(Slot::ColorProfile));
    const QString name = DeckOutputName(check.Param(Slot::PdfFile));
    check.Script().AddSavePdf(name, data);
    RecordOutputName(check, name);
}

void CheckMergePdf(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString result = OutputName(check, check.Param(Slot::PdfResult));
    deck.Run.AddPdfMerge(result, deck.Run.ExpandBraces(check.Param(Slot::PdfSource), true), deck.Run.ExpandBraces(check.Param(Slot::PageRange), true),
                     deck.Run.ExpandBraces(check.Param(Slot::PageRotation), true));
    RecordOutputName(check, result);
}

// A MODULEPDF position or size in screen pixels; a text that is no number
// counts as 0.
double ScreenPixels(const TDeck& deck, const QString& text)
{
    double value = 0;
    if (!TryDotStrToFloat(text.trimmed(), value))
        value = 0;
    return UnitToCm(deck.Script().Unit, value) / 2.54 * kScreenPixelsPerInch;
}

// A MODULEPDF switch: ON true, anything else false (reported unless OFF).
bool ModuleSwitch(TLineCheck& check, TSlot n)
{
    if (!check.Has(n))
        return false;
    return CheckKeyword(check, n, "Invalid MODULEPDF switch value <", "ON/OFF", true) == 0;
}

void CheckModulePdf(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    TModulePDF module;
    if (!TryStrToInt(deck.Run.ExpandBraces(check.Param(Slot::Page), true).trimmed(), module.Page))
        module.Page = 1;
    module.Left = ScreenPixels(deck, check.Param(Slot::X));
    module.Top = ScreenPixels(deck, check.Param(Slot::Y));
    module.Width = ScreenPixels(deck, check.Param(Slot::Width));
    module.Height = ScreenPixels(deck, check.Param(Slot::Height));
    module.DefaultText = check.Has(Slot::Default) ? deck.Run.ExpandBraces(check.Param(Slot::Default), true) : QString();
    module.Alignment = QStringLiteral("LEFT");
    if (check.Has(Slot::HAlign) && CheckKeyword(check, Slot::HAlign, "Invalid alignment <", "LEFT/CENTER/RIGHT", true) >= 0)
        module.Alignment = check.Param(Slot::HAlign);
    module.Multiline = ModuleSwitch(check, Slot::Multiline);
    module.Transparent = ModuleSwitch(check, Slot::Transparent);
    module.FieldType = 0;
    if (check.Has(Slot::Type))
        module.FieldType = qMax(0, CheckKeyword(check, Slot::Type, "Invalid type <", "TEXT/CHECKBOX", true));
    module.ResultFile = OutputName(check, check.Param(Slot::PdfResult));
    module.SourceFile = deck.Run.ExpandBraces(check.Param(Slot::PdfSource), true);
    module.FontName = deck.Script().FormFontName;
    module.FontSize = deck.Script().FormFontSize;
    module.FontColour = deck.Script().FormFontColor;
    module.BackColour = deck.Script().FormFontBackColor;
    check.Script().AddPdfModule(module);
    RecordOutputName(check, module.ResultFile);
}

void CheckStoreLoad(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString file = check.Param(Slot::StoreFile).trimmed();
    const QString refusal = RefusedFileNameMessage(file);
    if (!refusal.isEmpty()) {
        check.ErrorComment(refusal);
        return;
    }
    const QString name = QFileInfo(NormalizeSeparators(file)).fileName();
    QString found;
    if (DeckFileExists(deck, file))
        found = ResolveScriptPath(deck.Script().Folder, file);
    for (const QString& folder : {deck.Script().ZipFolder, deck.Script().Folder}) {
        if (found.isEmpty() && !folder.isEmpty() && !name.isEmpty()
            && QFileInfo(ResolveScriptPath(folder, name)).isFile())
            found = ResolveScriptPath(folder, name);
    }
    if (found.isEmpty()) {
        if (!name.isEmpty())
            check.ErrorComment(Angled("Missing store file <", name));
        return;
    }
    // A file that is no card store is not loaded as one, nor one that would
    // unpack without end.
    QString reason;
    if (!deck.LoadStore(found, &reason)) {
        const QString because = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
        check.ErrorComment(Angled("Invalid store file <", name) + because);
    }
}

void CheckStoreSave(TLineCheck& check)
{
    const QString file = OutputName(check, check.Param(Slot::StoreFile));
    check.Script().AddStoreSave(file);
    RecordOutputName(check, file);
}

// The part of a web address after its last "/".
QString AddressFileName(const QString& address)
{
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

// The parameter a DOWNLOAD line's file names come from: its file names, or
// its addresses without them.
int NameParam(const TLineCheck& check)
{
    return check.Position(check.Has(Slot::FileName) ? Slot::FileName : Slot::Url);
}

void CheckDownload(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString addresses = check.Param(Slot::Url);
    if (!addresses.contains(QLatin1Char('|'))) {
        const QString address = Unquote(addresses);
        const QString file = Unquote(check.Has(Slot::FileName) ? check.Param(Slot::FileName) : AddressFileName(address));
        check.Engine.DownloadIfMissing(check.State, address, file, check.Line, check.Index, NameParam(check));
        return;
    }
    const TStringListD urls = SplitParams(addresses);
    const TStringListD files = check.Has(Slot::FileName) ? SplitParams(check.Param(Slot::FileName)) : TStringListD();
    const QString cardMark = QLatin1Char('{') + deck.Script().SpecialCardNumber + QLatin1Char('}');
    for (int j = 1; j <= urls.Count(); ++j) {
        const QString address = Unquote(urls[j - 1]);
        QString file = files.Count() > 0 ? files[(j - 1) % files.Count()] : AddressFileName(address);
        // The address's number in the list stands for the card number.
        file.replace(cardMark, QString::number(j));
        file = Unquote(deck.Run.ExpandBraces(file, true));
        check.Engine.DownloadIfMissing(check.State, address, file, check.Line, check.Index, NameParam(check));
    }
}

} // namespace

void RegisterOutputChecks(TDirectiveCheckTable& table)
{
    // The size warning and the area only with 6 or more parameters.
    table.Set(Cmd::SAVE, {{Range(Slot::Range), SizeWarning(Slot::Width, Slot::Height), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), NonEmpty(Plain(Slot::TransparentColor)),
                           NonEmpty(E(Slot::Width.Nth(2))), NonEmpty(E(Slot::Height.Nth(2))), NonEmpty(E(Slot::Bitplanes)),
                           Flags(Slot::Flags, "Invalid SAVE flags <", "A/S/K/F/C/R/T/L/W/E/B/N/P"), N(Slot::Level)}});
    table.Set(Cmd::PNGCOMP, {{Range(Slot::Range)}, CheckPngComp});
    table.Set(Cmd::CMYK, CheckCode(CheckCmyk));
    table.Set(Cmd::DEPTH, CheckCode(CheckDepth));
    table.Set(Cmd::STORE, {{Range(Slot::Range), OnOff(Slot::Store, "Invalid store value <")}});
    table.Set(Cmd::COPYCARD, CheckCode(CheckCopyCard));
    table.Set(Cmd::SAVEGIFA, CheckCode(CheckSaveGifa));
    table.Set(Cmd::SAVEPAGES, CheckCode(CheckSavePages));
    table.Set(Cmd::SAVEPDF, CheckCode(CheckSavePdf));
    table.Set(Cmd::MERGEPDF, CheckCode(CheckMergePdf));
    table.Set(Cmd::MODULEPDF, CheckCode(CheckModulePdf));
    table.Set(Cmd::STORELOAD, CheckCode(CheckStoreLoad));
    table.Set(Cmd::STORESAVE, CheckCode(CheckStoreSave));
    table.Set(Cmd::DOWNLOAD, CheckCode(CheckDownload));
}
