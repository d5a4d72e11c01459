#include "engine/validation/LinkedNameScan.h"

#include "deck/TDeck.h"
#include "platform/PathSafety.h"
#include "toolkit/AsciiText.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A label definition line: its name part (before the first "=") begins
// with "[".
bool IsDefinition(const QString& line, QStringView* names = nullptr, QString* value = nullptr)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QStringView name = QStringView(line).left(equals).trimmed();
    if (!name.startsWith(QLatin1Char('[')))
        return false;
    if (names)
        *names = name;
    if (value)
        *value = line.mid(equals + 1);
    return true;
}

// The first c in text from position from on; -1 when there is none. Lines
// are short: a plain loop reads them faster than a search set up for long
// texts.
qsizetype IndexOfChar(QStringView text, char16_t c, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i].unicode() == c)
            return i;
    return -1;
}

// "[NAME]" for one item of a reference: the part before its first ":",
// trimmed and upper-cased. An ASCII name (nearly every one) is made in
// buffer and given as a string over it, valid until the next name; any
// other in owned.
QString MakeReferenceName(QStringView item, QVarLengthArray<QChar, 64>& buffer, QString& owned)
{
    const qsizetype colon = IndexOfChar(item, u':');
    const QStringView part = colon < 0 ? item : item.left(colon);
    const bool ascii = IsAsciiText(part);
    if (!ascii) {
        owned = QLatin1Char('[') + part.toString().trimmed().toUpper() + QLatin1Char(']');
        return owned;
    }
    const QStringView trimmed = part.trimmed();
    buffer.resize(trimmed.size() + 2);
    QChar* d = buffer.data();
    *d++ = QLatin1Char('[');
    d = CopyUpperAscii(trimmed, d);
    *d = QLatin1Char(']');
    return QString::fromRawData(buffer.constData(), buffer.size());
}

// Calls visit(name, open) with the bracketed name, upper-cased, of each item
// of every "[...]" of the text ("|" between items, ":" before a substring
// part; a reference inside a reference, whose name is only known later,
// gives "[]"), open being the position of its "[". Stops, returning false,
// when visit does. The name lives only during the call: a visitor that keeps
// it copies it (OwnedName).
template <class Visit>
bool VisitReferencedLabels(QStringView text, Visit&& visit)
{
    QVarLengthArray<QChar, 64> buffer;
    QString owned;
    for (qsizetype open = IndexOfChar(text, u'['); open >= 0; open = IndexOfChar(text, u'[', open + 1)) {
        const qsizetype close = IndexOfChar(text, u']', open + 1);
        if (close < 0)
            break;
        const QStringView inner = text.mid(open + 1, close - open - 1);
        if (IndexOfChar(inner, u'[') >= 0) {
            if (!visit(MakeReferenceName(QStringView(), buffer, owned), open))
                return false;
            continue;
        }
        for (qsizetype start = 0;;) {
            const qsizetype bar = IndexOfChar(inner, u'|', start);
            if (!visit(MakeReferenceName(bar < 0 ? inner.mid(start) : inner.mid(start, bar - start), buffer, owned),
                       open))
                return false;
            if (bar < 0)
                break;
            start = bar + 1;
        }
    }
    return true;
}

// A copy of a visited name that owns its characters.
QString OwnedName(const QString& name)
{
    return QString(name.constData(), name.size());
}

// The number of a label name in the scan's index; -1 when it has none.
int LabelNumberOf(const TLinkedNameScan& scan, QStringView name, size_t hash)
{
    return scan.LabelNumbers.Find(hash, [&](int n) { return scan.LabelNames[size_t(n)] == name; });
}

// The lookups of a line in the scan's index are readied a few lines ahead
// (TNameIndex::Prefetch): nearly every line names at most one label.
constexpr int kScanLookahead = 4;

// definitions: whether the lookups ahead are those of definition lines
// (which start with their name) or of the other lines.
void PrefetchFirstReference(const TLinkedNameScan& scan, const QString& line, bool definitions)
{
    if (line.startsWith(QLatin1Char('[')) != definitions || !line.contains(QLatin1Char('[')))
        return;
    VisitReferencedLabels(line, [&](const QString& name, qsizetype) {
        scan.LabelNumbers.Prefetch(NameHash(name));
        return false;
    });
}

// Finds the labels the script defines only itself, with literal values:
// what the script lines hold, less every label that names a label held by
// linked data (or unknown), followed through the labels that name it.
// They are left in the scan (LabelNames, LabelLiteral, LabelNumbers and
// LiteralLabels). literalLines: for each line, whether every label it
// defines is literal (true for the other lines).
void FindLiteralLabels(const TDeckScript& script, TLinkedNameScan& scan, std::vector<char>& literalLines)
{
    // Each label gets a number; its definitions keep their values as views
    // into the lines, which stay as they are meanwhile.
    struct Definition {
        int Label;
        QStringView Value;
        int Line;
    };
    std::vector<QString>& names = scan.LabelNames;
    std::vector<char>& notLiteral = scan.LabelLiteral; // made the literal flags at the end
    TNameIndex& numbers = scan.LabelNumbers;
    names.clear();
    notLiteral.clear();
    numbers.Clear();
    // Nearly every definition line defines one label of its own.
    numbers.Reserve(qsizetype(scan.ScriptLabelLines.size()));
    names.reserve(scan.ScriptLabelLines.size());
    notLiteral.reserve(scan.ScriptLabelLines.size());
    std::vector<Definition> definitions;
    definitions.reserve(scan.ScriptLabelLines.size());
    size_t next = 0;
    for (int i = 0; i < script.Lines.Count(); ++i) {
        if (i + kScanLookahead < script.Lines.Count())
            PrefetchFirstReference(scan, script.Lines[i + kScanLookahead], true);
        const QString& line = script.Lines[i];
        QStringView defined;
        if (script.IsCommentLine(line) || !IsDefinition(line, &defined))
            continue;
        const QStringView value = QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1);
        const bool written = IsScriptLabelLine(scan, line, next);
        VisitReferencedLabels(defined, [&](const QString& name, qsizetype) {
            const size_t hash = NameHash(name);
            int number = LabelNumberOf(scan, name, hash);
            if (number < 0) {
                number = int(names.size());
                names.push_back(OwnedName(name));
                notLiteral.push_back(0);
                numbers.Add(hash, number);
            }
            definitions.push_back({number, value, i});
            if (!written)
                notLiteral[size_t(number)] = 1;
            return true;
        });
    }
    // Who names whom (a label naming an unknown one is not literal), so
    // that each label not literal is followed once.
    std::vector<std::pair<int, int>> namedBy; // named, naming
    for (const Definition& definition : definitions) {
        VisitReferencedLabels(definition.Value, [&](const QString& named, qsizetype) {
            const int found = LabelNumberOf(scan, named, NameHash(named));
            if (found < 0)
                notLiteral[size_t(definition.Label)] = 1;
            else
                namedBy.emplace_back(found, definition.Label);
            return true;
        });
    }
    std::vector<int> first(names.size() + 1, 0);
    for (const auto& edge : namedBy)
        ++first[size_t(edge.first) + 1];
    for (size_t n = 1; n < first.size(); ++n)
        first[n] += first[n - 1];
    std::vector<int> naming(namedBy.size());
    std::vector<int> filled(first.begin(), first.end() - 1);
    for (const auto& edge : namedBy)
        naming[size_t(filled[size_t(edge.first)]++)] = edge.second;
    std::vector<int> pending;
    for (size_t n = 0; n < names.size(); ++n)
        if (notLiteral[n])
            pending.push_back(int(n));
    while (!pending.empty()) {
        const int label = pending.back();
        pending.pop_back();
        for (int e = first[size_t(label)]; e < first[size_t(label) + 1]; ++e) {
            const int other = naming[size_t(e)];
            if (!notLiteral[size_t(other)]) {
                notLiteral[size_t(other)] = 1;
                pending.push_back(other);
            }
        }
    }
    literalLines.assign(size_t(script.Lines.Count()), 1);
    for (const Definition& definition : definitions)
        if (notLiteral[size_t(definition.Label)])
            literalLines[size_t(definition.Line)] = 0;
    QSet<QString> literal;
    literal.reserve(qsizetype(names.size()));
    for (size_t n = 0; n < names.size(); ++n) {
        notLiteral[n] = notLiteral[n] ? 0 : 1;
        if (notLiteral[n])
            literal.insert(names[n]);
    }
    scan.LiteralLabels = literal;
}

// The 1-based parameter of a directive value that holds position at, and
// where that parameter begins: commas outside double quotes part them.
int ParameterAt(const QString& value, qsizetype at, qsizetype& start)
{
    int param = 1;
    bool quoted = false;
    start = 0;
    for (qsizetype i = 0; i < at && i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            ++param;
            start = i + 1;
        }
    }
    return param;
}

} // namespace

bool TLinkedNameScan::IsLiteralLabel(const QString& name) const
{
    const int number = LabelNumberOf(*this, name, NameHash(name));
    return number >= 0 && LabelLiteral[size_t(number)] != 0;
}

qsizetype FirstLinkedReference(const QString& text, const TLinkedNameScan& scan)
{
    qsizetype first = -1;
    VisitReferencedLabels(text, [&](const QString& name, qsizetype open) {
        if (scan.IsLiteralLabel(name))
            return true;
        first = open;
        return false;
    });
    return first;
}

void RememberScriptLabels(const TDeck& deck, TLinkedNameScan& scan)
{
    const TDeckScript& script = deck.Script();
    scan.ScriptLabelLines.clear();
    scan.ScriptLabelTexts.clear();
    scan.ScriptLabelTextsMade = false;
    scan.LiteralLabels.clear();
    scan.LiteralLabelsKnown = false;
    scan.LabelNames.clear();
    scan.LabelLiteral.clear();
    scan.LabelNumbers.Clear();
    for (int i = 0; i < script.Lines.Count(); ++i) {
        const QString& line = script.Lines[i];
        if (!script.IsCommentLine(line) && IsDefinition(line))
            scan.ScriptLabelLines.push_back(line);
    }
}

bool IsScriptLabelLine(TLinkedNameScan& scan, const QString& line, size_t& next)
{
    if (next < scan.ScriptLabelLines.size()) {
        const QString& remembered = scan.ScriptLabelLines[next];
        if (remembered.constData() == line.constData() && remembered.size() == line.size()) {
            ++next;
            return true;
        }
    }
    if (!scan.ScriptLabelTextsMade) {
        scan.ScriptLabelTexts = QSet<QString>(scan.ScriptLabelLines.cbegin(), scan.ScriptLabelLines.cend());
        scan.ScriptLabelTextsMade = true;
    }
    return scan.ScriptLabelTexts.contains(line);
}

void FindLinkedNames(TDeckScript& script, TLinkedNameScan& scan)
{
    // The first label pass replaces the definitions' references: the
    // labels are judged on the lines as the script and the LINK passes
    // left them, once.
    // The scan that judges the labels knows of each of these lines already
    // whether all it defines is literal.
    std::vector<char> literalLines;
    if (!scan.LiteralLabelsKnown) {
        FindLiteralLabels(script, scan, literalLines);
        scan.LiteralLabelsKnown = true;
        script.LinkedNames.SetLiteralLabels(scan.LiteralLabels);
    }
    size_t next = 0;
    for (int i = 0; i < script.Lines.Count(); ++i) {
        if (i + kScanLookahead < script.Lines.Count())
            PrefetchFirstReference(scan, script.Lines[i + kScanLookahead], false);
        const QString& line = script.Lines[i];
        if (!line.contains(QLatin1Char('[')) || script.IsCommentLine(line))
            continue;
        QStringView names;
        if (IsDefinition(line, &names)) {
            // Functions in a definition write files too (SAVELABEL, PDFMERGE):
            // a definition of a label that may hold linked data is data as a
            // whole when the script did not write it so (the LINK pass made
            // it, or the linked values are in it now) and calls a function;
            // one the script wrote is read as a directive line below.
            const bool literal = !literalLines.empty()
                ? literalLines[size_t(i)] != 0
                : VisitReferencedLabels(names, [&scan](const QString& name, qsizetype) {
                      return scan.IsLiteralLabel(name);
                  });
            if (literal)
                continue;
            if (!IsScriptLabelLine(scan, line, next)) {
                if (script.ContainsFunction(line.mid(line.indexOf(QLatin1Char('=')) + 1), true))
                    script.LinkedNames.AddLine(script.GetSourceLineNumber(i), 0, QString());
                continue;
            }
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype at = FirstLinkedReference(line, scan);
        if (at < 0)
            continue;
        const QString number = script.GetSourceLineNumber(i);
        // A line whose directive itself may come from the data is data whole.
        if (equals < 0 || at < equals) {
            script.LinkedNames.AddLine(number, 0, QString());
            continue;
        }
        const QString value = line.mid(equals + 1);
        qsizetype start = 0;
        const int param = ParameterAt(value, at - equals - 1, start);
        QString literal = value.mid(start, at - equals - 1 - start);
        // A label or a brace expression before the data is known only later:
        // the literal start ends there.
        for (const QChar mark : {QLatin1Char('['), QLatin1Char('{')}) {
            const qsizetype found = literal.indexOf(mark);
            if (found >= 0)
                literal.truncate(found);
        }
        script.LinkedNames.AddLine(number, param, LiteralFolderOf(literal));
    }
}
