// HTMLKEY and HTMLIMAGE: the keys HTML texts replace by other texts and by
// pictures, read and checked per card and stored in the deck; HTMLTEXT
// applies them.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/RotatedRects.h"
#include "platform/Downloads.h"
#include "platform/WebpFile.h"
#include "shell/TDMBase.h"
#include "text/GameIconRenderer.h"
#include "text/TextLineReader.h"
#include "text/html/HtmlImages.h"
#include "text/html/HtmlKeys.h"
#include "text/html/HtmlLineValues.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

namespace {

// ---- HTMLKEY ----

bool CmdHtmlKey(TCardContext& context, const TDirectiveCall& call)
{
    // A line outside its card range returns false before anything is evaluated. Past this point
    // the handler returns true on each path, including a deletion and a rejected expression.
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();

    // The key is unquoted after its first expansion. If it then still holds a brace or a
    // backslash, it goes through ExpandBraces once more. The flags are read later, so this step
    // cannot tell a regular expression from a plain key: an expression such as \d+ takes this path
    // too.
    QString key = Unquote(ExpandIfBrace(context, context.SequenceValue(call, Slot::Key)));
    if (key.contains(QLatin1Char('{')) || key.contains(QLatin1Char('\\')))
        key = run.ExpandBraces(key, true);
    const QString flags
        = run.ApplyDefaultFlags(context.SequenceValue(call, Slot::Flags).toUpper(), QStringLiteral("HTMLKEY")).toUpper();
    const bool caseSensitive = flags.contains(QLatin1Char('C'));
    // A missing text parameter deletes just as the D flag does. The C or R flag has to match the
    // one used at definition: "Abc" stored with C is not found by a deletion without it, which
    // looks for "ABC".
    if (!context.Has(call, Slot::Text) || flags.contains(QLatin1Char('D'))) {
        // An expression was stored as written: it is deleted so too.
        DeleteHtmlKey(run.HtmlKeys, key, caseSensitive || flags.contains(QLatin1Char('R')));
        return true;
    }

    QString text = UnescapeCodes(Unquote(ExpandIfBrace(context, context.SequenceValue(call, Slot::Text))));
    // The first tag is cut out of the key, then the first and last characters of the rest:
    // "<sym>(W)" becomes "(W)" and then "W", which is looked up as an icon. With two characters or
    // fewer left there is no lookup, and the text stays as it was.
    if (text.compare(QLatin1String("gameicons_auto"), Qt::CaseInsensitive) == 0) {
        // The key without its tag, less its brackets, names the icon.
        QString name = key;
        const qsizetype open = name.indexOf(QLatin1Char('<'));
        const qsizetype close = open < 0 ? -1 : name.indexOf(QLatin1Char('>'), open);
        if (close >= 0)
            name = name.left(open) + name.mid(close + 1);
        const QString character = name.size() > 2 ? GameIconCharacter(name.mid(1, name.size() - 2)) : QString();
        if (!character.isEmpty())
            text = character;
    }
    const QString tag = KnownFontTag(context, call, ExpandIfBrace(context, context.SequenceValue(call, Slot::HtmlFont).trimmed()));

    THtmlKeyDefinition definition;
    definition.Key = key;
    definition.Text = text;
    definition.FontTag = tag;
    // Parameters left out become empty strings, which ApplyHtmlKeys reads as switches. An empty
    // ReplaceChar selects the literal replacement, and an empty From leaves the found text as it
    // is. From and To are stored unsplit, because their "|" items are taken apart and expanded at
    // each use.
    definition.ReplaceChar = context.Has(call, Slot::Replace) ? run.ExpandBraces(context.Param(call, Slot::Replace), false) : QString();
    definition.From = context.Has(call, Slot::From) ? ExpandIfBrace(context, context.Param(call, Slot::From)) : QString();
    definition.To = context.Has(call, Slot::To) ? ExpandIfBrace(context, context.Param(call, Slot::To)) : QString();
    definition.CaseSensitive = caseSensitive;
    definition.Regex = flags.contains(QLatin1Char('R'));
    definition.NoBreak = flags.contains(QLatin1Char('Z'));
    definition.FontOnFound = flags.contains(QLatin1Char('F'));
    // The expression is tested before it is stored, so an invalid one is reported on its own line
    // and the store stays unchanged. The pattern is compiled here without the case option, as that
    // has no bearing on its validity.
    if (definition.Regex) {
        const QRegularExpression pattern(key);
        if (!pattern.isValid()) {
            context.Report(call, QStringLiteral("Invalid regular expression <") + key + QStringLiteral(">: ")
                                     + pattern.errorString());
            return true;
        }
    }
    DefineHtmlKey(run.HtmlKeys, definition);
    return true;
}

// ---- HTMLIMAGE ----

// A picture file of HTMLIMAGE: as found (a bare name in the working
// folder), else in the zip folder or the working folder, else a downloaded
// web address; a WebP picture as its BMP copy.
QString ResolveHtmlImagePath(TCardContext& context, const TDirectiveCall& call, const QString& file)
{
    // A blank name gives an empty path, which CmdHtmlImage takes as the request to delete the key
    // when no list is used.
    if (TrimBlanks(file).isEmpty())
        return {};
    QString path = FindOrFetchHtmlPicture(file.contains(QLatin1Char('{')) ? context.Run().ExpandBraces(file, false) : file,
                                          context.Run().Folder(), context.Script().ZipFolder,
                                          [&](const QString& message) { context.Report(call, message); });
    if (path.isEmpty())
        return {};
    // If the conversion fails, the path of the WebP file itself is kept. For a single picture, the
    // existence check in CmdHtmlImage then looks at whichever path is returned here.
    if (path.toLower().endsWith(QLatin1String(".webp"))) {
        bool ok = false;
        const QString bmp = WebpToBmpFile(path, QStringLiteral("temp"), ok);
        if (ok)
            path = bmp;
    }
    return path;
}

// 1 + the place in letters of the last of them that flags holds (the
// letters are tested in their order); 0 for none.
quint8 LastLetterOf(const QString& flags, const char* letters)
{
    // The loop runs over letters and not over flags, so the order in which the user typed the
    // flags does not matter. With "TMBLREI", both "TB" and "BT" give 3, as B is the third letter
    // and is tested after T. The result is stored as a number, so reordering the letters would
    // change its meaning.
    quint8 found = 0;
    for (quint8 i = 0; letters[i] != 0; ++i)
        if (flags.contains(QLatin1Char(letters[i])))
            found = quint8(i + 1);
    return found;
}

// Resolves the picture files first, since they decide whether the line deletes, is ignored or
// defines. After that it gathers sizes, margins and flags in a local THImage and hands it to
// DefineHtmlImage near the end, so an early return leaves no half-filled definition in the store.
bool CmdHtmlImage(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const TDeckScript& script = context.Script();
    // Stricter than Has: a parameter that is present but empty counts as not given, so it gets its
    // default instead of being evaluated as an empty expression.
    const auto given = [&](TSlot n) { return context.Has(call, n) && !context.Param(call, n).isEmpty(); };

    THImage image;
    image.Key = ExpandIfBrace(context, context.Param(call, Slot::Key).trimmed());
    QString flags;
    // Without a flags parameter the flags stay empty and ApplyDefaultFlags is not called. When one
    // is given, braces are expanded first, then the value for this card is picked, and the
    // defaults are applied to that value.
    if (context.Has(call, Slot::Flags)) {
        flags = context.Param(call, Slot::Flags);
        if (HasBraces(flags))
            flags = run.ExpandBraces(flags, false);
        flags = PickSeqValue(context.ResolvedRange(call), flags.toUpper(), context.Card(),
                             run.UsesBaseRange(call.LineIndex));
        flags = run.ApplyDefaultFlags(flags, QStringLiteral("HTMLIMAGE")).toUpper();
    }
    const auto has = [&](char letter) { return flags.contains(QLatin1Char(letter)); };

    // The picture or pictures; the first one is measured.
    QString files;
    // With Q the raw parameter is a list of pictures. It is split at "|" before any braces are
    // expanded, so a "|" inside a brace expression also separates items. Blank items keep their
    // place and are counted: "a.png||b.png" gives a FileCount of 3.
    if (has('Q')) {
        QStringList resolved;
        for (const QString& item : context.Param(call, Slot::ImageFile).split(QLatin1Char('|')))
            resolved << ResolveHtmlImagePath(context, call, item);
        files = resolved.join(QLatin1Char('|'));
        image.FileCount = int(resolved.size());
    } else {
        files = ResolveHtmlImagePath(context, call, context.SequenceValue(call, Slot::ImageFile));
    }
    if (files.isEmpty()) {
        DeleteHtmlImage(run.HtmlImages, image.Key);
        return true;
    }
    const QString first = files.section(QLatin1Char('|'), 0, 0);
    // FindOrFetchHtmlPicture returns a cleaned name even when it finds no file, so a single
    // picture must prove to be an existing absolute path. If it is not, the line ends here and an
    // earlier definition of the key stays in force. Lists made with Q skip this test.
    if (!has('Q') && !(QFileInfo(first).isAbsolute() && QFileInfo::exists(first)))
        return true;
    image.Files = files;

    image.Angle = given(Slot::Angle) ? RoundHalfEvenInt(EvaluateFor(context, DeckSeq(context, call, context.Param(call, Slot::Angle)))) : 0;
    image.FontRelative = has('F');
    const bool proportional = has('P');
    QString width = context.Param(call, Slot::Width);
    QString height = context.Param(call, Slot::Height);
    if (HasBraces(width))
        width = run.ExpandBraces(width, false);
    if (HasBraces(height))
        height = run.ExpandBraces(height, false);
    const auto seqOf = [&](const QString& text) {
        return PickSeqValue(context.ResolvedRange(call), text, context.Card(), run.UsesBaseRange(call.LineIndex));
    };
    // With F, Width and Height hold plain numbers instead of pixels, and "150%" and "150" both
    // store 150. Code that uses these fields must look at FontRelative first. A height of 0 stands
    // for a proportional picture here.
    if (image.FontRelative) {
        const auto number = [&](const QString& text) {
            QString value = seqOf(text).trimmed();
            if (value.endsWith(QLatin1Char('%')))
                value.chop(1);
            return RoundHalfEvenInt(EvaluateFor(context, value));
        };
        image.Width = number(width);
        image.Height = proportional ? 0 : number(height);
    } else {
        image.Width = script.SizeXToPixels(context.IsCanvas(), run.ParseX(seqOf(width)) / 3);
        image.Height = script.SizeYToPixels(context.IsCanvas(), run.ParseY(seqOf(height)) / 3);
        if (proportional) {
            // QImageReader takes the size from the file without decoding the whole picture. For an
            // unreadable file it reports an invalid size with negative sides, which the clamp
            // turns into 0. One width and height are stored for the definition, so the pictures of
            // a list share the box fitted to the first.
            const QSize size = QImageReader(first).size(); // unreadable: 0 x 0
            const TRect fitted = FitRotatedRect(TRect{0, 0, image.Width, image.Height},
                                                TRect{0, 0, std::max(0, size.width()), std::max(0, size.height())}, 0);
            image.Width = fitted.Width();
            image.Height = fitted.Height();
        }
    }

    const bool oldMargins = context.Settings().Main.HtmlImgmarOld;
    // The fallback to 1 keeps the margin formula below from dividing by zero.
    const double oversample = script.Oversample > 0 ? script.Oversample : 1;
    // Margins are stored as text, "0" when not given. In the old mode they are whole percentages
    // of the card's height or width: 60 pixels with an image factor of 1, an oversample of 2 and a
    // card 600 pixels wide give 60 * 1 / 2 * 100 / 600 = 5. A card size of 0 gives 0 instead of a
    // division by zero.
    const auto margin = [&](TSlot n, bool vertical) {
        if (!given(n))
            return QStringLiteral("0");
        QString value = context.Param(call, n);
        if (HasBraces(value))
            value = run.ExpandBraces(value, false);
        value = seqOf(value);
        const double pixels = vertical ? script.SizeYToFloatPixels(context.IsCanvas(), run.ParseY(value))
                                       : script.SizeXToFloatPixels(context.IsCanvas(), run.ParseX(value));
        if (!oldMargins)
            return CssNumber(pixels / kHtmlScreenFactor);
        const double card = vertical ? script.CardHeightPx : script.CardWidthPx;
        return QString::number(
            card > 0 ? RoundHalfEven(pixels * script.HtmlImageFactor / oversample * 100 / card) : 0);
    };
    image.MarginTop = margin(Slot::MarginTop, true);
    image.MarginLeft = margin(Slot::MarginLeft, false);
    image.MarginRight = margin(Slot::MarginRight, false);
    image.MarginBottom = margin(Slot::MarginBottom, true);

    // The fallback is returned as it is, so a parameter left out gives an Alpha of 100 and a
    // position of 50, 50.
    const auto deckNumber = [&](TSlot n, double fallback) {
        if (!given(n))
            return fallback;
        return EvaluateFor(context, DeckSeq(context, call, ExpandIfBraced(context, context.Param(call, n))));
    };
    image.Alpha = RoundHalfEvenInt(deckNumber(Slot::Alpha, 100));
    image.FontTag = given(Slot::HtmlFont) ? KnownFontTag(context, call, seqOf(context.Param(call, Slot::HtmlFont)).trimmed()) : QString();
    image.PosX = deckNumber(Slot::X, 50);
    image.PosY = deckNumber(Slot::Y, 50);
    if (given(Slot::Css)) {
        QString css = context.Param(call, Slot::Css);
        // Expansion and unquoting exclude each other: a braced value is expanded and keeps any
        // quotes the result has, while a quoted one loses its quotes without being expanded.
        if (IsBraced(css))
            css = run.ExpandBraces(css, false);
        else if (IsQuoted(css))
            css = Unquote(css);
        image.Css = DeckSeq(context, call, css);
    }
    image.Align = LastLetterOf(flags, "TMBLREI");
    image.CaseSensitive = has('C');
    image.NoResize = has('D');
    image.OverText = has('H');
    image.AdjustMargins = has('A');
    image.NoSmoothing = has('X');
    image.VarText = has('G');
    image.TextUnder = has('U');
    // Z gives 1, N gives 2 and S gives 3, and 0 means none of them. If several are present, the
    // later one in this order wins.
    image.RepeatMode = LastLetterOf(flags, "ZNS");
    DefineHtmlImage(run.HtmlImages, image);
    // The first picture is the one recorded as used, also when Q names several.
    run.AddUsedFile(first, QStringLiteral("HTMLIMAGE"), context.SourceLine(call));
    return true;
}

} // namespace

// The handlers read their parameters by slot, and these lists name the slots they ask for. A
// handler that starts to read a further slot needs it added here as well.
void RegisterHtmlKeyHandlers(THandlerTable& table)
{
    table.Set(Cmd::HTMLKEY, CmdHtmlKey,
              {Slot::Key, Slot::Text, Slot::HtmlFont, Slot::Flags, Slot::Replace, Slot::From, Slot::To});
    table.Set(Cmd::HTMLIMAGE, CmdHtmlImage,
              {Slot::Key, Slot::ImageFile, Slot::Width, Slot::Height, Slot::Flags, Slot::Angle, Slot::MarginTop,
               Slot::MarginLeft, Slot::MarginRight, Slot::MarginBottom, Slot::Alpha, Slot::HtmlFont, Slot::X, Slot::Y,
               Slot::Css});
}
