// The LINK switches: one row each, with its syntax line and what it sets.
// Applied in script order; their lines leave the working lines.
#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "labels/LinkPass.h"
#include "shell/TLog.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Formatting.h"
#include "toolkit/LabelLists.h"
#include "toolkit/Quoting.h"

#include <QRegularExpression>

#include <algorithm>

// One switch line being applied: its value as the row reads it, split.
struct TLinkPass::TSwitchLine {
    // Pass and Name are references, so a line may not outlive the ApplySwitch call that builds it.
    TLinkPass& Pass;
    const QString& Name;
    // The value with its labels already replaced where the row asks for that; Params is split from
    // this text.
    QString Value;
    QStringList Params;
    int Count = 0;
    QString First; // the first parameter unquoted
    QString Syntax;
    int Index = 0;

    // Handlers write through this and read through Pass.m_deck.Script().
    TDeckScript& Script() { return Pass.m_deck.EditScript(Pass.m_key); }
    void SyntaxError() { Pass.SyntaxError(Syntax, Index); }
    // A text option of the linked files: the value unquoted, which may not
    // be empty.
    void Text(QString TLinkReadSettings::*field)
    {
        // The test is made before unquoting, so it is the written value that may not be empty.
        if (Value.isEmpty())
            SyntaxError();
        else
            Script().LinkRead.*field = Unquote(Value);
    }
    // ON or OFF as the one parameter applied; otherwise reported.
    template <class Apply>
    void OnOff(Apply&& apply)
    {
        // Pass.OnOff tells whether it could read the word and puts the answer in on. When it could
        // not, nothing is applied and the setting keeps its value.
        bool on = false;
        if (Count != 1)
            SyntaxError();
        else if (Pass.OnOff(Name, Params[0], Index, on))
            apply(on);
    }
};

namespace {

// The character, or the one its escape "\n\" stands for.
QChar SeparatorOf(const QString& value)
{
    // Trimmed before decoding, not after, so that a blank or tab given by its code is not trimmed
    // away. Of a longer text only the first character counts.
    const QString decoded = UnescapeCodes(value.trimmed());
    return decoded.isEmpty() ? QChar() : decoded[0];
}

} // namespace

// The table is built at the first call and shared by all passes. A new switch needs only a row
// here, but its name has to begin with "L" and be in capitals, because IsSwitchName turns away
// other first letters and names are compared exactly.
const std::vector<TLinkPass::TSwitchRow>& TLinkPass::SwitchRows()
{
    using L = TSwitchLine;
    static const std::vector<TSwitchRow> rows = {
        {"LINKSEP", "LINKSEP = character", true, true,
         [](L& l) {
             // An empty value decodes to the null character, which stands for no separator and is
             // reported.
             const QChar c = SeparatorOf(Unquote(l.Value.trimmed()));
             if (c.isNull())
                 l.SyntaxError();
             else
                 l.Script().LinkRead.Separator = c;
         }},
        {"LINKNEW", "LINKNEW = text", true, true, [](L& l) { l.Text(&TLinkReadSettings::LineBreak); }},
        {"LINKTAB", "LINKTAB = text", true, true, [](L& l) { l.Text(&TLinkReadSettings::Tab); }},
        {"LINKBOOL", "LINKBOOL = true, false", false, true,
         [](L& l) {
             if (l.Count != 2) {
                 l.SyntaxError();
             } else {
                 l.Script().LinkRead.TrueWord = Unquote(l.Params[0]);
                 l.Script().LinkRead.FalseWord = Unquote(l.Params[1]);
             }
         }},
        {"LINKMULTI", "LINKMULTI = field", true, true,
         [](L& l) {
             // The whole value becomes one entry, commas included, and several lines add up. The
             // used flag is cleared because ReadMultiEntries sets it again once an entry proves to
             // give a count.
             if (l.First.isEmpty()) {
                 l.SyntaxError();
             } else {
                 l.Script().AddLinkMultiColumn(Unquote(l.Value.trimmed()));
                 l.Script().LinkMultiUsed = false;
                 l.Pass.m_engine.ShowHint(11);
             }
         }},
        {"LINKMULDIS", "LINKMULDIS = field1{, field2, ...}", false, true,
         [](L& l) {
             // With no parameters the loop and the last step do nothing. Names already listed in
             // any case are not added twice.
             if (l.Count == 0)
                 l.SyntaxError();
             for (const QString& p : l.Params)
                 if (!l.Pass.m_deck.Script().LinkMulDis.contains(Unquote(p), Qt::CaseInsensitive))
                     l.Script().LinkMulDis.append(Unquote(p));
             // Naming fields also turns LinkMultiCopy off. As switches apply in script order, a
             // later LINKMULCOPY = ON turns it on again.
             if (l.Count > 0)
                 l.Script().LinkMultiCopy = false;
         }},
        {"LINKMULCOPY", "LINKMULCOPY = ON|OFF", false, true,
         [](L& l) { l.OnOff([&](bool v) { l.Script().LinkMultiCopy = v; }); }},
        {"LINKFILTER", "LINKFILTER = field operator value", true, true,
         [](L& l) {
             // Conditions add up over the lines, and GatherRows keeps a row only when all of them
             // match. CLEAR drops those given so far, so lines after it start afresh.
             const QString condition = Unquote(l.Value.trimmed());
             if (condition.compare(QLatin1String("CLEAR"), Qt::CaseInsensitive) == 0)
                 l.Script().LinkFilters.clear();
             else if (!QRegularExpression(QStringLiteral("<>|>=|<=|==|=|>|<|@|#")).match(condition).hasMatch())
                 l.SyntaxError();
             else if (!l.Pass.m_deck.Script().LinkFilters.contains(condition))
                 l.Script().LinkFilters.append(condition);
         }},
        {"LINKRANDOM", "LINKRANDOM = ON|OFF", false, true,
         [](L& l) {
             // Compared in capitals, so "on" is taken as well.
             const QString v = l.First.toUpper();
             if (l.Count != 1 || (v != QLatin1String("ON") && v != QLatin1String("OFF")))
                 l.SyntaxError();
             else
                 l.Script().LinkRandom = v == QLatin1String("ON");
         }},
        {"LINKCOLOR", "LINKCOLOR = label, field{, F|B|N|S}", false, true,
         [](L& l) {
             if (l.Count < 2 || l.Count > 3) {
                 l.SyntaxError();
                 return;
             }
             // The position in "FBNS" is the index of the list in LinkColors and also of the
             // table's property list: F is 0, B is 1, N is 2 and S is 3. The size test is needed
             // because indexOf also finds an empty text and pairs such as "BN".
             const QString mode = l.Count == 3 ? l.Params[2].trimmed().toUpper() : QStringLiteral("B");
             const int index = QStringLiteral("FBNS").indexOf(mode);
             // With two parameters mode is "B", so the message reads Params[2] only when it
             // exists. LINKCOLOR = ink, price, N adds "INK,PRICE" to list 2, and WriteLabelLines
             // cuts it again at the first comma.
             if (mode.size() != 1 || index < 0)
                 l.Pass.m_engine.Fatal(QStringLiteral("Invalid LINKCOLOR parameter <") + l.Params[2] +
                                           QStringLiteral(">, only F/B/N/S (or none) are accepted"),
                                       l.Index);
             else
                 l.Script().LinkColors[size_t(index)].append(Unquote(l.Params[0]).toUpper() + QLatin1Char(',') +
                                                             Unquote(l.Params[1]).toUpper());
         }},
        {"LINKUNI", "LINKUNI = ON|OFF", false, true,
         [](L& l) { l.OnOff([&](bool v) { l.Script().LinkRead.Uni = v; }); }},
        {"LINKCSV", "LINKCSV = ANSI|UTF7|UTF8|UTF16|UTF16BE", false, false,
         [](L& l) {
             // Any code but the ANSI one makes the text reader take the file through ParseCsv,
             // where quoted cells may span lines.
             quint8 code = 0;
             if (!CsvEncodingFromName(l.Value, code))
                 l.SyntaxError();
             else
                 l.Script().LinkRead.CsvEncoding = code;
         }},
        {"LINKTRIM", "LINKTRIM = ON|OFF", false, true,
         [](L& l) { l.OnOff([&](bool v) { l.Script().LinkTrim = v; }); }},
        {"LINKENCCSV", "LINKENCCSV = characters", false, true, [](L& l) { l.Script().LinkRead.EncodeCsv = l.Value; }},
        {"LINKENCODE", "LINKENCODE = characters", false, true, [](L& l) { l.Script().LinkRead.Encode = l.Value; }},
        {"LINKREP", "LINKREP = text, replacement", false, false,
         [](L& l) {
             // Unquoted first and decoded second, so codes inside the quotes count too. The pairs
             // gather on the pass in script order, not in the script's settings.
             if (l.Count != 2)
                 l.SyntaxError();
             else
                 l.Pass.m_replacements.append(
                     {UnescapeCodes(Unquote(l.Params[0])), UnescapeCodes(Unquote(l.Params[1]))});
         }},
        {"LINKSTYLES", "LINKSTYLES = tag1{, tag2, ...tag12}", false, true,
         [](L& l) {
             // A list that is too long is reported, and the loop has its own bound of 12. Tags the
             // line leaves out keep their earlier values.
             if (l.Count < 1 || l.Count > 12)
                 l.SyntaxError();
             for (int k = 0; k < l.Count && k < 12; ++k)
                 l.Script().HtmlTags[size_t(k)] = Unquote(l.Params[k]);
         }},
        {"LINKFONT", "LINKFONT = ON|OFF", false, true,
         [](L& l) { l.OnOff([&](bool v) { l.Script().LinkRead.Font = v; }); }},
        {"LINKEXEC", "LINKEXEC = field1{, field2, ...}", false, true,
         [](L& l) {
             // The line is kept as one entry. AddExecLines decides later whether it names a field
             // or is a template with parameters.
             if (l.Value.trimmed().isEmpty())
                 l.SyntaxError();
             else
                 l.Script().LinkExec.append(Unquote(l.Value.trimmed()));
         }},
        {"LABELMERGE", "LABELMERGE = ON|OFF", false, true,
         [](L& l) {
             // The label pass checks and reports the line; here it only counts.
             const QString v = l.First.toUpper();
             if (l.Count == 1 && (v == QLatin1String("ON") || v == QLatin1String("OFF")))
                 l.Pass.m_merge = v == QLatin1String("ON");
             // Kept whether or not the value was valid, since the later pass needs to see the
             // line.
             l.Pass.Keep(l.Index);
         }},
        {"LINKSPLIT", "LINKSPLIT = fields, fields first, fields second", false, true,
         [](L& l) {
             // The three parameters are lists with "|" between the names. SplitFields gives the
             // fields of list 0 their text on both cards of a pair, those of list 1 on the first
             // only and those of list 2 on the second only.
             if (l.Count != 3) {
                 l.SyntaxError();
                 return;
             }
             for (int k = 0; k < 3; ++k)
                 l.Pass.m_split[size_t(k)] = Unquote(l.Params[k]).toUpper().split(u'|');
             l.Pass.m_hasSplit = true;
         }},
        {"LINKFILL", "LINKFILL = ON|OFF{, columns}", false, true,
         [](L& l) {
             // Stays 0 when the second parameter is left out, and that 0 is stored too, so each
             // valid line sets both the state and the count. A count of 20000 is stored as 10000.
             int columns = 0;
             bool on = false;
             if (l.Count < 1 || l.Count > 2 || (l.Count == 2 && !ReadInt(l.Params[1], columns))) {
                 l.SyntaxError();
             } else if (l.Pass.OnOff(l.Name, l.Params[0], l.Index, on)) {
                 l.Script().LinkFill = on;
                 l.Script().LinkFillCount = qBound(0, columns, 10000);
             }
         }},
        {"LINKAUTO", "LINKAUTO = ON|OFF", false, true,
         [](L& l) { l.OnOff([&](bool v) { l.Pass.m_engine.SetLinkTimer(v); }); }},
        {"LINKCACHE", "LINKCACHE = ON|OFF", false, true, [](L& l) { l.OnOff([&](bool v) { l.Pass.m_cache = v; }); }},
        {"LINKADO", "LINKADO = ON|OFF", false, true, [](L& l) { l.OnOff([&](bool v) { l.Script().LinkAdo = v; }); }},
        {"LINKSORT", "LINKSORT = field{, flags DN}", false, true,
         [](L& l) {
             if (l.Count < 1 || l.Count > 2) {
                 l.SyntaxError();
                 return;
             }
             // No flags at all is valid, and "DN" in either order sets both.
             const QString flags = l.Count == 2 ? l.Params[1].trimmed().toUpper() : QString();
             const bool valid = std::all_of(flags.begin(), flags.end(), [](QChar c) { return c == u'D' || c == u'N'; });
             if (!valid) {
                 l.Pass.m_engine.Fatal(QStringLiteral("Invalid LINKSORT parameter <") + l.Params[1] +
                                           QStringLiteral(">, only D/N are accepted"),
                                       l.Index);
             } else {
                 // A later line replaces the field, but flags only add up: once a line has set D
                 // or N, another without it does not clear it.
                 l.Pass.m_sortField = l.First;
                 l.Pass.m_sortDescending = l.Pass.m_sortDescending || flags.contains(u'D');
                 l.Pass.m_sortNumeric = l.Pass.m_sortNumeric || flags.contains(u'N');
             }
         }},
        {"LINKPOST", "LINKPOST = ON|OFF", false, true,
         [](L& l) {
             bool on = false;
             if (l.Count != 1) {
                 l.SyntaxError();
             } else if (l.Pass.OnOff(l.Name, l.Params[0], l.Index, on) && on) {
                 // Only ON has an effect. In step 0 the line is also kept among the working lines
                 // so that a later step meets it again; from then on it is dropped like the other
                 // switches.
                 l.Pass.m_deferred = true;
                 if (l.Pass.m_step == 0)
                     l.Pass.Keep(l.Index);
             }
         }},
    };
    return rows;
}

bool TLinkPass::IsSwitchName(const QString& name)
{
    // Every switch begins with "L": most lines are told apart at once.
    if (!name.startsWith(u'L'))
        return false;
    const std::vector<TSwitchRow>& rows = SwitchRows();
    return std::any_of(rows.begin(), rows.end(),
                       [&name](const TSwitchRow& r) { return name == QLatin1String(r.Name); });
}

// False means only that the name is no switch. A switch with a faulty value is reported and still
// gives true.
bool TLinkPass::ApplySwitch(const QString& name, QString value, int i)
{
    const std::vector<TSwitchRow>& rows = SwitchRows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&name](const TSwitchRow& r) { return name == QLatin1String(r.Name); });
    if (row == rows.end())
        return false;
    // In step 0 a value that is one bracketed text, such as "[list]", is not applied yet: the line
    // is kept and the pass marked as deferred. The size test leaves out "[]", which names nothing.
    if (row->Deferrable && m_step == 0) {
        const QString v = value.trimmed();
        if (v.size() > 2 && v.startsWith(u'[') && v.endsWith(u']')) {
            m_deferred = true;
            Keep(i);
            return true;
        }
    }
    // Done before the split, so the text of one label can supply several parameters.
    if (row->ReplaceLabels && HasSquareBracket(value))
        value = ReplaceByTable(value, Labels());
    const QStringList params = LinkLineParams(value);
    const int count = int(params.size());
    // The members are filled by position, so this list has to follow their order in TSwitchLine.
    TSwitchLine line{*this, name, value, params, count, count > 0 ? Unquote(params[0]) : QString(),
                     QString::fromLatin1(row->Syntax), i};
    row->Apply(line);
    return true;
}
