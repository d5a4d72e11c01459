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
#include <iterator>

namespace {

struct TSwitchRow {
    const char* Name;
    const char* Syntax;
    bool Deferrable;    // a label reference as value waits for step 2
    bool ReplaceLabels; // label names in the value replaced
};

constexpr TSwitchRow kSwitches[] = {
    {"LINKSEP", "LINKSEP = character", true, true},
    {"LINKNEW", "LINKNEW = text", true, true},
    {"LINKTAB", "LINKTAB = text", true, true},
    {"LINKBOOL", "LINKBOOL = true, false", false, true},
    {"LINKMULTI", "LINKMULTI = field", true, true},
    {"LINKMULDIS", "LINKMULDIS = field1{, field2, ...}", false, true},
    {"LINKMULCOPY", "LINKMULCOPY = ON|OFF", false, true},
    {"LINKFILTER", "LINKFILTER = field operator value", true, true},
    {"LINKRANDOM", "LINKRANDOM = ON|OFF", false, true},
    {"LINKCOLOR", "LINKCOLOR = label, field{, F|B|N|S}", false, true},
    {"LINKUNI", "LINKUNI = ON|OFF", false, true},
    {"LINKCSV", "LINKCSV = ANSI|UTF7|UTF8|UTF16|UTF16BE", false, false},
    {"LINKTRIM", "LINKTRIM = ON|OFF", false, true},
    {"LINKENCCSV", "LINKENCCSV = characters", false, true},
    {"LINKENCODE", "LINKENCODE = characters", false, true},
    {"LINKREP", "LINKREP = text, replacement", false, false},
    {"LINKSTYLES", "LINKSTYLES = tag1{, tag2, ...tag12}", false, true},
    {"LINKFONT", "LINKFONT = ON|OFF", false, true},
    {"LINKEXEC", "LINKEXEC = field1{, field2, ...}", false, true},
    {"LABELMERGE", "LABELMERGE = ON|OFF", false, true},
    {"LINKSPLIT", "LINKSPLIT = fields, fields first, fields second", false, true},
    {"LINKFILL", "LINKFILL = ON|OFF{, columns}", false, true},
    {"LINKAUTO", "LINKAUTO = ON|OFF", false, true},
    {"LINKCACHE", "LINKCACHE = ON|OFF", false, true},
    {"LINKADO", "LINKADO = ON|OFF", false, true},
    {"LINKSORT", "LINKSORT = field{, flags DN}", false, true},
    {"LINKPOST", "LINKPOST = ON|OFF", false, true},
};

// The character, or the one its escape "\n\" stands for.
QChar SeparatorOf(const QString& value)
{
    const QString decoded = UnescapeCodes(value.trimmed());
    return decoded.isEmpty() ? QChar() : decoded[0];
}

} // namespace

bool TLinkPass::IsSwitchName(const QString& name)
{
    // Every switch begins with "L": most lines are told apart at once.
    if (!name.startsWith(u'L'))
        return false;
    return std::any_of(std::begin(kSwitches), std::end(kSwitches),
                       [&name](const TSwitchRow& r) { return name == QLatin1String(r.Name); });
}

bool TLinkPass::ApplySwitch(const QString& name, QString value, int i)
{
    const TSwitchRow* row = nullptr;
    for (const TSwitchRow& r : kSwitches)
        if (name == QLatin1String(r.Name))
            row = &r;
    if (!row)
        return false;
    const QString syntax = QString::fromLatin1(row->Syntax);
    if (row->Deferrable && m_step == 0) {
        const QString v = value.trimmed();
        if (v.size() > 2 && v.startsWith(u'[') && v.endsWith(u']')) {
            m_deferred = true;
            Keep(i);
            return true;
        }
    }
    if (row->ReplaceLabels && HasSquareBracket(value))
        value = ReplaceByTable(value, Labels());
    const QStringList params = LinkLineParams(value);
    const int count = int(params.size());
    const QString first = count > 0 ? Unquote(params[0]) : QString();
    bool on = false;
    auto onOff = [&](auto&& apply) {
        if (count != 1)
            SyntaxError(syntax, i);
        else if (OnOff(name, params[0], i, on))
            apply(on);
    };

    if (name == QLatin1String("LINKSEP")) {
        const QChar c = SeparatorOf(Unquote(value.trimmed()));
        if (c.isNull())
            SyntaxError(syntax, i);
        else
            m_deck.EditScript().LinkRead.Separator = c;
    } else if (name == QLatin1String("LINKNEW") || name == QLatin1String("LINKTAB")) {
        if (value.isEmpty())
            SyntaxError(syntax, i);
        else
            (name == QLatin1String("LINKNEW") ? m_deck.EditScript().LinkRead.LineBreak
                                               : m_deck.EditScript().LinkRead.Tab) = Unquote(value);
    } else if (name == QLatin1String("LINKBOOL")) {
        if (count != 2) {
            SyntaxError(syntax, i);
        } else {
            m_deck.EditScript().LinkRead.TrueWord = Unquote(params[0]);
            m_deck.EditScript().LinkRead.FalseWord = Unquote(params[1]);
        }
    } else if (name == QLatin1String("LINKMULTI")) {
        if (first.isEmpty()) {
            SyntaxError(syntax, i);
        } else {
            m_deck.EditScript().AddLinkMultiColumn(Unquote(value.trimmed()));
            m_deck.EditScript().LinkMultiUsed = false;
            m_engine.ShowHint(11);
        }
    } else if (name == QLatin1String("LINKMULDIS")) {
        if (count == 0)
            SyntaxError(syntax, i);
        for (const QString& p : params)
            if (!m_deck.Script().LinkMulDis.contains(Unquote(p), Qt::CaseInsensitive))
                m_deck.EditScript().LinkMulDis.append(Unquote(p));
        if (count > 0)
            m_deck.EditScript().LinkMultiCopy = false;
    } else if (name == QLatin1String("LINKMULCOPY")) {
        onOff([&](bool v) { m_deck.EditScript().LinkMultiCopy = v; });
    } else if (name == QLatin1String("LINKFILTER")) {
        const QString condition = Unquote(value.trimmed());
        if (condition.compare(QLatin1String("CLEAR"), Qt::CaseInsensitive) == 0) {
            m_deck.EditScript().LinkFilters.clear();
        } else if (!QRegularExpression(QStringLiteral("<>|>=|<=|==|=|>|<|@|#")).match(condition).hasMatch()) {
            SyntaxError(syntax, i);
        } else if (!m_deck.Script().LinkFilters.contains(condition)) {
            m_deck.EditScript().LinkFilters.append(condition);
        }
    } else if (name == QLatin1String("LINKRANDOM")) {
        const QString v = first.toUpper();
        if (count != 1 || (v != QLatin1String("ON") && v != QLatin1String("OFF")))
            SyntaxError(syntax, i);
        else
            m_deck.EditScript().LinkRandom = v == QLatin1String("ON");
    } else if (name == QLatin1String("LINKCOLOR")) {
        if (count < 2 || count > 3) {
            SyntaxError(syntax, i);
        } else {
            const QString mode = count == 3 ? params[2].trimmed().toUpper() : QStringLiteral("B");
            const int index = QStringLiteral("FBNS").indexOf(mode);
            if (mode.size() != 1 || index < 0)
                m_engine.Fatal(QStringLiteral("Invalid LINKCOLOR parameter <") + params[2] +
                                   QStringLiteral(">, only F/B/N/S (or none) are accepted"),
                               i);
            else
                m_deck.EditScript().LinkColors[size_t(index)].append(Unquote(params[0]).toUpper() + QLatin1Char(',') +
                                                        Unquote(params[1]).toUpper());
        }
    } else if (name == QLatin1String("LINKUNI")) {
        onOff([&](bool v) { m_deck.EditScript().LinkRead.Uni = v; });
    } else if (name == QLatin1String("LINKCSV")) {
        quint8 code = 0;
        if (!CsvEncodingFromName(value, code))
            SyntaxError(syntax, i);
        else
            m_deck.EditScript().LinkRead.CsvEncoding = code;
    } else if (name == QLatin1String("LINKTRIM")) {
        onOff([&](bool v) { m_deck.EditScript().LinkTrim = v; });
    } else if (name == QLatin1String("LINKENCCSV")) {
        m_deck.EditScript().LinkRead.EncodeCsv = value;
    } else if (name == QLatin1String("LINKENCODE")) {
        m_deck.EditScript().LinkRead.Encode = value;
    } else if (name == QLatin1String("LINKREP")) {
        if (count != 2)
            SyntaxError(syntax, i);
        else
            m_replacements.append({UnescapeCodes(Unquote(params[0])), UnescapeCodes(Unquote(params[1]))});
    } else if (name == QLatin1String("LINKSTYLES")) {
        if (count < 1 || count > 12)
            SyntaxError(syntax, i);
        for (int k = 0; k < count && k < 12; ++k)
            m_deck.EditScript().HtmlTags[size_t(k)] = Unquote(params[k]);
    } else if (name == QLatin1String("LINKFONT")) {
        onOff([&](bool v) { m_deck.EditScript().LinkRead.Font = v; });
    } else if (name == QLatin1String("LINKEXEC")) {
        if (value.trimmed().isEmpty())
            SyntaxError(syntax, i);
        else
            m_deck.EditScript().LinkExec.append(Unquote(value.trimmed()));
    } else if (name == QLatin1String("LABELMERGE")) {
        // The label pass checks and reports the line; here it only counts.
        const QString v = first.toUpper();
        if (count == 1 && (v == QLatin1String("ON") || v == QLatin1String("OFF")))
            m_merge = v == QLatin1String("ON");
        Keep(i);
    } else if (name == QLatin1String("LINKSPLIT")) {
        if (count != 3) {
            SyntaxError(syntax, i);
        } else {
            for (int k = 0; k < 3; ++k)
                m_split[size_t(k)] = Unquote(params[k]).toUpper().split(u'|');
            m_hasSplit = true;
        }
    } else if (name == QLatin1String("LINKFILL")) {
        int columns = 0;
        if (count < 1 || count > 2 || (count == 2 && !ReadInt(params[1], columns)))
            SyntaxError(syntax, i);
        else if (OnOff(name, params[0], i, on)) {
            m_deck.EditScript().LinkFill = on;
            m_deck.EditScript().LinkFillCount = qBound(0, columns, 10000);
        }
    } else if (name == QLatin1String("LINKAUTO")) {
        onOff([&](bool v) { m_engine.SetLinkTimer(v); });
    } else if (name == QLatin1String("LINKCACHE")) {
        onOff([&](bool v) { m_cache = v; });
    } else if (name == QLatin1String("LINKADO")) {
        onOff([&](bool v) { m_deck.EditScript().LinkAdo = v; });
    } else if (name == QLatin1String("LINKSORT")) {
        if (count < 1 || count > 2) {
            SyntaxError(syntax, i);
        } else {
            const QString flags = count == 2 ? params[1].trimmed().toUpper() : QString();
            bool valid = true;
            for (const QChar c : flags)
                valid = valid && (c == u'D' || c == u'N');
            if (!valid) {
                m_engine.Fatal(QStringLiteral("Invalid LINKSORT parameter <") + params[1] +
                                   QStringLiteral(">, only D/N are accepted"),
                               i);
            } else {
                m_sortField = first;
                m_sortDescending = m_sortDescending || flags.contains(u'D');
                m_sortNumeric = m_sortNumeric || flags.contains(u'N');
            }
        }
    } else if (name == QLatin1String("LINKPOST")) {
        if (count != 1) {
            SyntaxError(syntax, i);
        } else if (OnOff(name, params[0], i, on) && on) {
            m_deferred = true;
            if (m_step == 0)
                Keep(i);
        }
    }
    return true;
}
