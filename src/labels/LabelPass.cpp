/*
 * Reads the script from top to bottom, resolves the label and frame references of each line,
 * records the labels and frames it defines in the run and writes the resolved line back.
 * CheckMultiLine joins values written over several lines; Run then hands each line, and the copies
 * FrameCopies makes of it, to ProcessLine, and RebuildLines puts in the lines that were made or
 * split. Steps 1 and 2 go through the same code: most errors are logged in step 2 alone, but in
 * either step they clear m_ok, which Run returns. Block depths, unit and label merging follow the
 * lines, so their order matters.
 */
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "labels/FunctionSupport.h"
#include "shell/THost.h"
#include "toolkit/AsciiText.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const QChar kSplitLine(0x00B6); // ¶, whatever SPECIAL sets

QStringList CommaItems(const QString& text)
{
    TStringListD list;
    list.SetCommaText(text);
    return list.ToStringList();
}

// The characters of a line's part the pass asks about, found in one reading.
struct PartMarks {
    bool OpenBracket = false;
    bool CloseBracket = false;
    bool OpenBrace = false;
    bool CloseBrace = false;
    bool Angle = false; // "<" or ">"

    explicit PartMarks(QStringView text)
    {
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'[': OpenBracket = true; break;
            case u']': CloseBracket = true; break;
            case u'{': OpenBrace = true; break;
            case u'}': CloseBrace = true; break;
            case u'<':
            case u'>': Angle = true; break;
            default: break;
            }
        }
    }
    // Both signs occur somewhere, in whatever order; whether they form a pair is left to the
    // functions that resolve them.
    bool Brackets() const { return OpenBracket && CloseBracket; }
    bool Braces() const { return OpenBrace && CloseBrace; }
    bool SquareBracket() const { return OpenBracket || CloseBracket; }
};

// TrimBlanks(text).toUpper() for the name part of a line; an ASCII name
// (nearly every one) upper-cased in the one copy it needs.
QString UpperTrimmedName(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Everything up to U+0020 counts as a blank, control characters included.
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    const QStringView name = text.mid(first, last - first);
    // Upper-casing other text can change its length (ß becomes SS), which the buffer of fixed size
    // below could not take.
    if (!IsAsciiText(name))
        return name.toString().toUpper();
    QString upper(name.size(), Qt::Uninitialized);
    CopyUpperAscii(name, upper.data());
    return upper;
}

// The first "[...]" of the line (not longer than a name usually is) looked
// up ahead in labels.
void PrefetchFirstLabel(const TLabelList& labels, const QString& line)
{
    constexpr qsizetype kLongestName = 64;
    const qsizetype open = line.indexOf(u'[');
    if (open < 0)
        return;
    const qsizetype close = line.indexOf(u']', open + 1);
    if (close < 0 || close - open > kLongestName)
        return;
    // The key points into the line's own characters instead of copying them, so it is good only
    // while the line lives and for this one call.
    labels.Prefetch(QString::fromRawData(line.constData() + open, close - open + 1));
}

// A piece split off a line: its name (up to the first "=") upper-cased.
QString UpperName(const QString& piece)
{
    // What follows the "=" keeps its case: b=x becomes B=x.
    const qsizetype equals = piece.indexOf(u'=');
    return equals < 0 ? piece.toUpper() : piece.left(equals).toUpper() + piece.mid(equals);
}

} // namespace

// ---- Multi-line values ----

bool CheckMultiLine(TDeck& deck, TScriptKey key, TLog& log, int step)
{
    // A value over several lines is joined into its first one: {[A]=X| then Y| then Z} become
    // [A]=X|Y|Z, with nothing put between the pieces. The lines used up are blanked, not removed,
    // so that every index keeps its source line number.
    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString line = deck.Script().Lines[i];
        if (deck.Script().IsCommentLine(line) || !line.startsWith(u'{'))
            continue;
        // Opened and closed on the same line, it loses just its braces: {A=1} becomes A=1.
        if (line.size() > 1 && line.endsWith(u'}')) {
            deck.EditScript(key).Lines.Put(i, line.mid(1).chopped(1));
            continue;
        }
        QString joined = line.mid(1);
        int j = i + 1;
        for (;; ++j) {
            // The first line is written only once the end is found, so here it still has its
            // opening brace, and a call for step 2 meets the same open start and reports it.
            if (j >= deck.Script().Lines.Count()) {
                if (step == 2)
                    log.AddWithPrefix(QStringLiteral("Multi-line start without end"), deck.Script().GetSourceLineNumber(i));
                return false;
            }
            const QString next = deck.Script().Lines[j];
            // A comment between the pieces stays where it is and adds nothing to the value.
            if (deck.Script().IsCommentLine(next))
                continue;
            deck.EditScript(key).Lines.Put(j, QString());
            if (next.endsWith(u'}')) {
                joined += next.chopped(1);
                break;
            }
            joined += next;
        }
        deck.EditScript(key).Lines.Put(i, joined);
        // The search goes on after the closing line, as the lines up to it are used up.
        i = j;
    }
    return true;
}

// ---- The pass ----

TLabelPass::TLabelPass(TDeck& deck, TScriptKey key, TLog& log, int step)
    : m_deck(deck), m_key(key), m_log(log), m_step(step)
{
    m_silentLog.SetEnabled(false);
}

// For errors that step 2 meets again: step 1 fails without a message, so that the user does not
// read it twice.
void TLabelPass::Report(const QString& message)
{
    if (m_step == 2)
        m_log.AddWithPrefix(message, m_location);
    m_ok = false;
}

// For errors that are logged in whichever step they occur, such as an invalid SEED.
void TLabelPass::ReportAlways(const QString& message)
{
    m_log.AddWithPrefix(message, m_location);
    m_ok = false;
}

TLineContext TLabelPass::LineContext()
{
    // Step 1 is silent: what functions and frame definitions report then
    // goes nowhere.
    return TLineContext{m_deck.Run, m_step == 2 ? m_log : m_silentLog, m_location, m_records};
}

// The first test spares a text without functions the making of a context. Each context starts with
// an ok flag of its own, so a failure has to be carried over into m_ok, and a success must not set
// m_ok again.
QString TLabelPass::EvalFunctions(const QString& text)
{
    if (!m_deck.Script().ContainsFunction(text, true))
        return text;
    TLineContext line = LineContext();
    const QString result = ::EvalFunctions(line, text);
    m_ok = m_ok && line.Ok;
    return result;
}

// A line that fails does not end the loop: the lines after it are still processed, so one run
// reports the errors of them all.
bool TLabelPass::Run()
{
    // Set again by ApplyDirective when it comes to a SAVE line.
    m_deck.EditScript(m_key).HasSaveDirective = false;
    // RANGESUB hands its slices out again from the first card.
    m_deck.Run.ClearRangeSubs();
    // UNIT lines apply to the sizes after them while the pass reads the
    // lines; the directive check after it starts from the unit it found.
    const quint8 unit = m_deck.Script().Unit;
    m_ok = true;
    // ApplyDirective counts these up at an opening and down at a closing directive; a definition
    // is accepted without an error only while all three are 0.
    m_ifDepth = m_selectDepth = m_forDepth = 0;
    m_sticky = false;
    m_loopLines.clear();
    m_rowsByMarker.clear();
    m_labelRefs.clear();
    m_labelRefsMade = false;
    m_loopLabels.clear();
    // Grouped by marker, so that FrameCopies searches a line once for each marker, however many
    // rows share it. A row without a marker cannot be found in a line and is left out.
    const QList<TFrameExpansionRow>& rows = m_deck.Run.FrameExpansion.Rows();
    for (int r = 0; r < rows.size(); ++r)
        if (!rows[r].Marker.isEmpty())
            m_rowsByMarker[rows[r].Marker].append(r);
    // Room for a label per label line at once, rather than growing the
    // label hash again and again.
    if (m_step == 1) {
        int definitions = 0;
        for (const TStringListD::Item& item : m_deck.Script().Lines)
            definitions += item.text.startsWith(u'[') ? 1 : 0;
        m_deck.Run.Labels.Reserve(m_deck.Run.Labels.Count() + definitions);
    }

    // Nearly every line defines or names one label, the first in brackets:
    // its lookup is readied a few lines ahead.
    constexpr int kLookahead = 4;
    for (int i = 0; i < m_deck.Script().Lines.Count(); ++i) {
        if (i + kLookahead < m_deck.Script().Lines.Count())
            PrefetchFirstLabel(m_deck.Run.Labels, m_deck.Script().Lines[i + kLookahead]);
        const QString line = m_deck.Script().Lines[i];
        m_location = m_deck.Script().GetSourceLineNumber(i);
        if (line.isEmpty() || m_deck.Script().IsCommentLine(line))
            continue;
        // The copies are taken from the line as it stands, before ProcessLine resolves anything in
        // it. Once a line has had copies, m_sticky makes it and all lines after it count as
        // expanded.
        const QStringList copies = FrameCopies(line);
        const bool expanded = !copies.isEmpty() || m_sticky;
        m_sticky = expanded;
        // The line itself is copy 1 and the copies made for frames count from 2. Only the result
        // of the line itself goes back into the script; the copies matter for what they define.
        const QString written = ProcessLine(line, i, 1, expanded, true);
        for (int c = 0; c < copies.size(); ++c)
            ProcessLine(copies[c], i, c + 2, expanded, false);
        m_deck.EditScript(m_key).Lines.Put(i, written);
    }
    m_deck.EditScript(m_key).Unit = unit;
    // Done after the loop because m_loopLines is keyed by line index, which lines inserted earlier
    // would shift.
    RebuildLines();
    // Unbalanced blocks are looked for only when no line has failed.
    if (m_ok)
        ReportOpenBlocks();
    return m_ok;
}

QStringList TLabelPass::FrameCopies(const QString& line)
{
    QStringList copies;
    if (m_rowsByMarker.isEmpty())
        return copies;
    // The number that the expressions of the rows are worked out with: 1 at first, and one more
    // after each row that matches.
    m_deck.Run.Counters.FrameNumber = 1;
    const QList<TFrameExpansionRow>& rows = m_deck.Run.FrameExpansion.Rows();
    std::vector<int> used;
    for (auto it = m_rowsByMarker.cbegin(); it != m_rowsByMarker.cend(); ++it)
        if (line.contains(it.key()))
            used.insert(used.end(), it.value().cbegin(), it.value().cend());
    // The rows were collected marker by marker; sorting the indexes brings back the order of the
    // table, which the numbering below depends on.
    std::sort(used.begin(), used.end());
    for (const int r : used) {
        const TFrameExpansionRow& row = rows[r];
        // Such a row counts only if its expression gives its frame name for the current number.
        // Take rows F1, F2, F3 and an expression that gives F1 for 1 and F3 for 2: F1 matches, F2
        // is passed over with the number still 2, then F3 matches. A row without an expression is
        // used as it is and does not move the number.
        if (!row.Expression.isEmpty()) {
            if (m_deck.Run.ExpandBraces(row.Expression, false) != row.FrameName)
                continue;
            ++m_deck.Run.Counters.FrameNumber;
        }
        QString copy = line;
        copy.replace(row.Marker, row.Coords);
        copy.replace(m_deck.Script().SpecialFrameName, row.FrameName);
        copies.append(copy);
    }
    return copies;
}

QString TLabelPass::ProcessLine(const QString& text, int lineIndex, int copyNumber, bool expanded, bool isLine)
{
    // Only the first "=" divides the line; later ones belong to the value. A line without one is
    // all name part, so it is upper-cased and given back whole.
    const qsizetype equals = text.indexOf(u'=');
    const bool hasValue = equals >= 0;
    QString namePart = UpperTrimmedName(hasValue ? QStringView(text).left(equals) : QStringView(text));
    QString value = hasValue ? TrimUnguarded(text.mid(equals + 1)) : QString();
    m_namePart = namePart;

    // Copies only define; the line itself counts blocks and applies directives.
    if (isLine)
        ApplyDirective(namePart, value, text);

    // References in a name part are resolved only behind its first comma: in A,[B] the [B] is
    // looked up and A is kept. A name that merely starts with a bracket is the label being defined
    // and must stay.
    const qsizetype comma = namePart.indexOf(u',');
    if (comma >= 0) {
        const qsizetype open = namePart.indexOf(u'[', comma);
        if (open >= 0 && namePart.indexOf(u']', open) >= 0) {
            namePart = namePart.left(comma + 1) + ResolveLabelRefs(namePart.mid(comma + 1));
            m_namePart = namePart;
        }
    }
    // What the value holds is read once, and again only after it changed.
    PartMarks marks(value);
    // Label counts are replaced only when braces are there after the references are resolved,
    // because a label's value may bring them in.
    if (marks.Brackets()) {
        value = ResolveLabelRefs(value);
        marks = PartMarks(value);
        if (marks.Braces()) {
            value = ReplaceLabelCounts(value, &m_deck.Run.Labels, true);
            marks = PartMarks(value);
        }
    }
    const bool nameBrackets = HasBrackets(namePart);

    bool deferFrames = false;
    if (marks.Angle) {
        // The positions count from 1, and 0 means not found: in <A*> they are 1 and 4, so the text
        // between is mid(1, 2), which is A*.
        const MarkerPair pair = FindInnermostPair(value, QStringLiteral("<"), QStringLiteral(">"));
        const QString inner = pair.opening > 0 && pair.closing > 0
                                  ? value.mid(pair.opening, pair.closing - pair.opening - 1)
                                  : QString();
        // A label whose frame reference holds a wildcard is defined with the reference unresolved;
        // it is resolved after the definition, for the line that is written back.
        deferFrames = nameBrackets && (inner.contains(u'*') || inner.contains(u'?'));
        if (!deferFrames) {
            value = ResolveFrameRefs(value);
            marks = PartMarks(value);
        }
    }

    // A square bracket still in the value, as an open reference leaves it, keeps a bracketed name
    // from being defined in this step. A name with % is defined regardless.
    if ((nameBrackets && !marks.SquareBracket()) || namePart.contains(u'%')) {
        // Within IF nothing is defined. Within SELECT or FOR the definition is made first and the
        // error reported after it, so later lines can still use the label.
        if (m_ifDepth != 0) {
            Report(QStringLiteral("Label definition not supported between IF/ENDIF directives"));
        } else {
            // The label gets the value without its segment marks, while the line written back
            // keeps them.
            DefineLabelLine(PrepareName(namePart, value, copyNumber), StripSegmentMarks(value), lineIndex, expanded);
            if (m_selectDepth != 0)
                Report(QStringLiteral("Label definition not supported between SELECT/ENDSELECT directives"));
            if (m_forDepth != 0)
                Report(QStringLiteral("Label definition not supported between FOR/NEXT directives"));
        }
    }
    if (deferFrames)
        value = ResolveFrameRefs(value);

    // A name with % was already handled as a label above and must not make a frame too.
    if (namePart.contains(u'<') && namePart.contains(u'>') && !namePart.contains(u'%')) {
        if (m_ifDepth != 0) {
            Report(kFrameDefinitionInIf);
        } else {
            DefineFrameLine(namePart, value, copyNumber);
            if (m_selectDepth != 0)
                Report(kFrameDefinitionInSelect);
            if (m_forDepth != 0)
                Report(QStringLiteral("Frame definition not supported between FOR/NEXT directives"));
        }
    }
    if (!hasValue)
        return namePart;
    // A line that comes out as it went in (most lines of a later step) is
    // given back, not rebuilt.
    if (text.size() == namePart.size() + 1 + value.size() && text.startsWith(namePart)
        && text[namePart.size()] == u'=' && text.endsWith(value))
        return text;
    QString written;
    written.reserve(namePart.size() + 1 + value.size());
    written.append(namePart).append(u'=').append(value);
    return written;
}

void TLabelPass::DefineFrameLine(const QString& namePart, const QString& value, int copyNumber)
{
    const TFrameDefinitionLine line = SplitFrameDefinitionLine(namePart + u'=' + value);
    const TFrameDefinition definition = ParseFrameDefinition(line.NameText, line.Coords);
    // A line that made a frame in an earlier step gives that frame its
    // coordinates again; added anew, frames of one name would multiply
    // with every step.
    QString key = m_location + u'|' + QString::number(copyNumber) + u'|' + definition.Name.toUpper();
    // Lines split from one source line share its number, so the line, the copy and the name may
    // not be enough: the counter at the end gives the first such definition 0 and the next 1.
    key += u'|' + QString::number(m_frameDefinitionsSeen[key]++);
    const auto made = m_deck.Run.FrameDefinitionLines.constFind(key);
    // The remembered index is used only while it lies within the list and the frame there still
    // has this name; otherwise the line is handled as a new definition.
    if (definition.Valid && made != m_deck.Run.FrameDefinitionLines.cend() && *made < m_deck.Run.Frames.Count()
        && m_deck.Run.Frames.Get(*made)->Name == definition.Name.toUpper()) {
        TFrame* frame = m_deck.Run.Frames.Get(*made);
        frame->X = definition.X;
        frame->Y = definition.Y;
        frame->W = definition.W;
        frame->H = definition.H;
        if (definition.HasTag)
            m_deck.Run.SetFrameTag(definition.Name, definition.Tag);
        return;
    }
    // DefineLabelFrame is called for an invalid definition as well; such a line merely leaves no
    // key behind.
    const int before = m_deck.Run.Frames.Count();
    TLineContext context = LineContext();
    DefineLabelFrame(context, line.NameText, line.Coords, line.AllowDuplicate, QString());
    m_ok = m_ok && context.Ok;
    if (!definition.Valid)
        return;
    // If the list grew, the new frame is its last; if not, the key leads to the frame that already
    // has the name, and the next step updates that one.
    const int index = m_deck.Run.Frames.Count() > before ? m_deck.Run.Frames.Count() - 1
                                                      : m_deck.Run.Frames.IndexOfName(definition.Name);
    if (index >= 0)
        m_deck.Run.FrameDefinitionLines.insert(key, index);
}

QString TLabelPass::PrepareName(const QString& namePart, const QString& value, int copyNumber)
{
    QString name = namePart;
    // The line itself puts in 1 and its copies 2, 3 and so on, so one line defines a label of its
    // own for each frame.
    if (name.contains(m_deck.Script().SpecialFrameNumber))
        name.replace(m_deck.Script().SpecialFrameNumber, QString::number(copyNumber));
    if (name.contains(m_deck.Script().SpecialFrameName)) {
        QString compact = value;
        compact.remove(u' ');
        // The value is looked up as coordinates, without blanks. If no frame contains them the
        // mark stays in the name.
        const QString frame = m_deck.Run.FindFrameContainingCoords(compact);
        if (!frame.isEmpty())
            name.replace(m_deck.Script().SpecialFrameName, frame);
    }
    // Comes last, so that the braces are worked out with the number and the frame name already in
    // place.
    return m_deck.Run.ExpandBraces(GuillemetsToBrackets(name), false);
}

// ---- Directives read by the pass ----

void TLabelPass::ApplyDirective(const QString& name, const QString& value, const QString& line)
{
    // The first letters of the names below: label lines ("[") and most
    // directives are passed over at once.
    if (name.isEmpty() || !QStringView(u"IESFNUCLRO").contains(name.front()))
        return;
    // Directives are applied before the references of the line are resolved, so a value that is a
    // single label is looked up here. An unknown label comes back as its own text, which then
    // fails as a number.
    const auto labelValue = [&](const QString& text) {
        const QString trimmed = text.trimmed();
        const QString* found = IsBracketed(trimmed) ? m_deck.Run.Labels.Find(trimmed) : nullptr;
        return found ? *found : trimmed;
    };
    const auto syntax = [&](int id) { Report(DirectiveSyntaxMsg(CommandSyntax(id)) + line); };

    // A depth may go below 0: an ENDIF without an IF leaves -1, which ReportOpenBlocks tells from
    // an open IF. A directive added to this chain also needs its first letter in the test at the
    // top.
    if (name == QLatin1String("IF"))
        ++m_ifDepth;
    else if (name == QLatin1String("ENDIF"))
        --m_ifDepth;
    else if (name == QLatin1String("SELECT"))
        ++m_selectDepth;
    else if (name == QLatin1String("ENDSELECT"))
        --m_selectDepth;
    else if (name == QLatin1String("FOR"))
        ++m_forDepth;
    else if (name == QLatin1String("NEXT"))
        --m_forDepth;
    else if (name == QLatin1String("SAVE"))
        m_deck.EditScript(m_key).HasSaveDirective = true;
    else if (name == QLatin1String("SEED")) {
        const QString seed = labelValue(value);
        int number = 0;
        if (!TryStrToInt(seed, number)) {
            ReportAlways(QStringLiteral("Invalid integer value <") + seed + u'>');
        } else if (number != 0) {
            // A negative number wraps around, so -1 seeds with 4294967295.
            m_deck.Run.Random.Seed(quint32(number));
        } else {
            // 0 asks for a seed drawn anew; with a window attached, the number is listed there as
            // a SEED line, since the script does not show it.
            const quint32 drawn = QRandomGenerator::global()->generate();
            m_deck.Run.Random.Seed(drawn);
            if (m_deck.Window.GuiAttached)
                m_deck.Host().Window<TValidationView>().AddSeedLine(QStringLiteral("SEED ") + QString::number(drawn));
        }
    } else if (name == QLatin1String("FRAMEREC")) {
        int depth = 0;
        // Anything but a number above 0 leaves FrameInception as it was, without a message.
        if (TryStrToInt(labelValue(value), depth) && depth > 0)
            m_deck.EditScript(m_key).FrameInception = std::min(depth, kMaxFrameInception);
    } else if (name == QLatin1String("UNIT")) {
        // A wrong number of parameters is passed over silently here and for the two sizes;
        // LABELMERGE, RANGEAUTO and ORIGIN report it.
        const QStringList params = CommaItems(value);
        if (params.size() == 1)
            m_deck.EditScript(m_key).SetUnitFromText(params[0].trimmed());
    } else if (name == QLatin1String("CARDSIZE") || name == QLatin1String("CANVASSIZE")) {
        const QStringList params = CommaItems(value);
        if (params.size() == 2)
            ApplySize(params, name == QLatin1String("CARDSIZE"));
    } else if (name == QLatin1String("LABELMERGE")) {
        const QStringList params = CommaItems(value);
        if (params.size() != 1) {
            syntax(Cmd::LABELMERGE);
            return;
        }
        // Takes effect for the lines after this one, as DefineLabel asks the script at each
        // definition.
        const QString on = params[0].trimmed().toUpper();
        if (on == QLatin1String("ON") || on == QLatin1String("OFF"))
            m_deck.EditScript(m_key).LabelMerge = on == QLatin1String("ON");
        else
            Report(QStringLiteral("Invalid LABELMERGE switch value <") + params[0] + QStringLiteral(">, only ")
                   + QStringLiteral("ON/OFF") + QStringLiteral(" are accepted"));
    } else if (name == QLatin1String("RANGEAUTO")) {
        const QStringList params = CommaItems(value);
        if (params.size() == 1)
            m_deck.Run.ApplyRangeAuto(params[0].trimmed());
        else
            syntax(Cmd::RANGEAUTO);
    } else if (name == QLatin1String("ORIGIN")) {
        ApplyOrigin(CommaItems(value), line);
    }
}

void TLabelPass::ApplySize(const QStringList& params, bool card)
{
    // CARDSIZE sets the card and the canvas, CANVASSIZE the canvas alone: its card entries are
    // null and skipped below.
    double* widths[] = {card ? &m_deck.EditScript(m_key).CardWidth : nullptr, &m_deck.EditScript(m_key).CanvasWidth};
    double* heights[] = {card ? &m_deck.EditScript(m_key).CardHeight : nullptr, &m_deck.EditScript(m_key).CanvasHeight};
    for (int n = 0; n < 2; ++n) {
        // Width and height are handled apart, so a text that is no expression leaves just its own
        // size unchanged.
        const QString size = m_deck.Run.ReplaceLabelNames(params[n].trimmed());
        if (!IsExpressionText(size, m_deck.Script().GetSpecialChars()))
            continue;
        // The unit is the one in force at this line, so a UNIT line has to stand before the sizes
        // it is meant for. The expression is evaluated once, which gives card and canvas the same
        // number even if it draws at random.
        const double cm = UnitToCm(m_deck.Script().Unit, EvalExpr(size, m_deck.Script().SpecialCardNumber, m_deck.Script().SpecialFrameNumber,
                                                        m_deck.Run.Counters, m_deck.Run.Random));
        for (double* target : n == 0 ? widths : heights)
            if (target)
                *target = cm;
    }
}

void TLabelPass::ApplyOrigin(const QStringList& params, const QString& line)
{
    // The range, x and y are required; the two percentages, the width and the height may be left
    // off from the end.
    if (params.size() < 3 || params.size() > 7) {
        Report(DirectiveSyntaxMsg(CommandSyntax(Cmd::ORIGIN)) + line);
        return;
    }
    // Only an ORIGIN that holds the canvas, card 0, as an empty range does.
    const QString range = params[0].trimmed();
    if (!range.isEmpty() && !CardInRange(range, 0, 0))
        return;
    QStringList p = params;
    for (qsizetype i = 1; i < p.size(); ++i) {
        p[i] = p[i].trimmed();
        if (HasBraces(p[i]))
            p[i] = m_deck.Run.ExpandBraces(p[i], true);
    }
    const auto number = [&](const QString& text) {
        return EvalExpr(text, m_deck.Script().SpecialCardNumber, m_deck.Script().SpecialFrameNumber, m_deck.Run.Counters, m_deck.Run.Random);
    };
    m_deck.Run.OriginX = m_deck.Run.ParseX(p[1]);
    m_deck.Run.OriginY = m_deck.Run.ParseY(p[2]);
    // What is left off keeps the run's earlier value, except that the second percentage follows
    // the first: 0,1,2,50 sets both to 50.
    if (p.size() > 3) {
        m_deck.Run.OriginPercentX = number(p[3]);
        m_deck.Run.OriginPercentY = p.size() > 4 ? number(p[4]) : m_deck.Run.OriginPercentX;
    }
    if (p.size() > 5)
        m_deck.Run.OriginWidth = UnitToCm(m_deck.Script().Unit, number(p[5]));
    if (p.size() > 6)
        m_deck.Run.OriginHeight = UnitToCm(m_deck.Script().Unit, number(p[6]));
}

// ---- After the last line ----

void TLabelPass::RebuildLines()
{
    const bool split = m_step == 2;
    // The lists are built anew only if a line made others or, in step 2, a split mark is found;
    // otherwise the script stays untouched.
    bool any = !m_loopLines.isEmpty();
    if (!any && split)
        for (int i = 0; i < m_deck.Script().Lines.Count() && !any; ++i)
            any = m_deck.Script().Lines[i].contains(kSplitLine);
    if (!any)
        return;
    // Lines made from one line keep its source line number, so messages
    // about them name the line the user wrote.
    TStringListD lines;
    // Filled along with lines, one number for each line, as both are read by the same index.
    TStringListD numbers;
    lines.Reserve(m_deck.Script().Lines.Count());
    numbers.Reserve(m_deck.Script().Lines.Count());
    // If there are loop lines, the lines kept beside them are trimmed too, in either step.
    const bool trim = !m_loopLines.isEmpty();
    for (int i = 0; i < m_deck.Script().Lines.Count(); ++i) {
        const QString number = m_deck.Script().GetSourceLineNumber(i);
        const auto made = m_loopLines.constFind(i);
        if (made != m_loopLines.cend()) {
            // These take the place of the line that made them, which is dropped. Lines from its
            // copies are among them, as they are stored under the same index.
            for (const QString& line : *made) {
                lines.Add(line);
                numbers.Add(number);
            }
            continue;
        }
        const QString line = trim ? TrimBlanks(m_deck.Script().Lines[i]) : m_deck.Script().Lines[i];
        if (!split || !line.contains(kSplitLine) || m_deck.Script().IsCommentLine(line)) {
            lines.Add(line);
            numbers.Add(number);
            continue;
        }
        // A mark inside quotes does not split, so the line may come back as a single piece.
        const QStringList pieces = SplitOutsideQuotes(line, QStringView(&kSplitLine, 1));
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            // ProcessLine upper-cased the name of the first piece; the others were part of its
            // value until now. [A]=1¶[b]=x gives [A]=1 and [B]=x. Added after the loop, the new
            // lines define nothing in this run.
            lines.Add(p == 0 ? pieces[p] : UpperName(pieces[p]));
            numbers.Add(number);
        }
    }
    m_deck.EditScript(m_key).Lines = lines;
    m_deck.EditScript(m_key).SourceLineNumbers = numbers;
}

void TLabelPass::ReportOpenBlocks()
{
    struct Block {
        int Depth;
        const char* Open;
        const char* Close;
    };
    const Block blocks[] = {{m_ifDepth, "IF", "ENDIF"}, {m_selectDepth, "SELECT", "ENDSELECT"},
                            {m_forDepth, "FOR", "NEXT"}};
    // A depth is the openings less the closings: IF, ENDIF, ENDIF ends at -1 and reads "ENDIF is
    // lacking its opening IF", while a single FOR ends at 1 and lacks its NEXT.
    for (const Block& block : blocks) {
        if (block.Depth == 0)
            continue;
        // Step 1 fails too, but leaves the message to step 2, which counts the blocks again.
        m_ok = false;
        if (m_step != 2)
            continue;
        m_log.Add(block.Depth > 0
                      ? QStringLiteral("Error: %1 is lacking its closing %2").arg(block.Open, block.Close)
                      : QStringLiteral("Error: %2 is lacking its opening %1").arg(block.Open, block.Close));
    }
}
