/*
 * Answers questions about the constant catalogue tables: numbers from names, rows from numbers,
 * and texts put together from rows. The row accessors check their range and fall back to an empty
 * row, so code built on them can pass an unknown id without a check of its own. Directive names of
 * script lines go through a hash index built on first use; the syntax lines and the anchor list
 * are likewise built once and kept. SetLineRange joins the pieces: name to id, id to range slot,
 * slot to value position, and the card number is written there.
 */
#include "toolkit/Catalogue.h"

#include "toolkit/DirectiveLine.h"
#include "toolkit/NameIndex.h"
#include "toolkit/TStringListD.h"

#include <array>

namespace {

// The accessors return these by reference for numbers out of range. They live as long as the
// program, so such a reference never dangles, and their names are empty and their numbers 0.
constexpr TKeyword kNoKeyword{};
constexpr TKeyword_flags kNoKeywordFlags{};
constexpr TFunction kNoFunction{};
constexpr TVisualTools kNoVisualTool{};
constexpr TFrameInfo kNoFrameInfo{};

bool InRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// Directive names are at most this long and made of ASCII letters only.
constexpr qsizetype kLongestName = 32;

// 1-based number of the last row called name; 0 when none is.
template <class Row, size_t N>
int LastRowNamed(const Row (&rows)[N], const QString& name)
{
    int found = 0;
    // There is no early exit on purpose of the result: a later equal row overwrites the earlier
    // one, so a name in rows 3 and 7 gives 7.
    for (size_t i = 0; i < N; ++i) {
        if (rows[i].Name == name)
            found = int(i) + 1;
    }
    return found;
}

// The directive id the index holds for the upper-case name; -1 when none.
int DirectiveNamed(const TNameIndex& index, QStringView name, size_t hash)
{
    // The name is compared as well as the hash, because two different names can share a hash.
    return index.Find(hash, [&](int id) { return KeywordRow(id).Name == name; });
}

// The command index: every directive name with its id, built once; a
// name the table holds twice keeps its last row.
const TNameIndex& CommandIndex()
{
    static const TNameIndex index = [] {
        TNameIndex names;
        names.Reserve(KeywordCount);
        // Runs from the highest id down and adds a name only if it is not there yet, which makes
        // the last row win: with one name at ids 5 and 9, 9 is added first and 5 is skipped.
        for (int id = KeywordCount; id >= 1; --id) {
            const QStringView name = KeywordRow(id).Name;
            const size_t hash = NameHash(name);
            if (DirectiveNamed(names, name, hash) < 0)
                names.Add(hash, id);
        }
        return names;
    }();
    return index;
}

QString BuildSyntaxLine(const TKeyword& keyword)
{
    QString line = keyword.Name.toString();
    bool first = true;
    bool braceOpen = false;
    for (int slot = 1; slot <= KeywordSlots; ++slot) {
        const quint16 templ = keyword.Templates[slot - 1];
        if (templ == 0)
            continue;
        line += first ? QStringLiteral("=") : QStringLiteral(", ");
        first = false;
        // The brace opens once, before the first used slot past the mandatory ones. With
        // MandatoryCount 1 and three used slots the line becomes "NAME=p1, {p2, p3}"; with 0 it
        // becomes "NAME={p1, p2, p3}". A directive without templates gives its bare name.
        if (!braceOpen && slot > keyword.MandatoryCount) {
            line += QLatin1Char('{');
            braceOpen = true;
        }
        line += ParaDefaultRow(templ).Description;
    }
    if (braceOpen)
        line += QLatin1Char('}');
    return line;
}

} // namespace

const TKeyword& KeywordRow(int id)
{
    // Ids count from 1 and the array from 0, so id 1 reads element 0. The id 0 that means "not
    // found" ends at the empty row.
    return InRange(id, 1, KeywordCount) ? KeywordTable[id - 1] : kNoKeyword;
}

const TKeyword_flags& KeywordFlagsRow(int id)
{
    return InRange(id, 1, KeywordCount) ? KeywordFlagsTable[id - 1] : kNoKeywordFlags;
}

const TParaDefault& ParaDefaultRow(int templateId)
{
    // Template 0 is a real row that stands for no values, so unused slots and bad ids both add
    // nothing to a sum of value counts.
    return ParaDefaultTable[InRange(templateId, 0, ParaDefaultCount - 1) ? templateId : 0];
}

const TFunction& FunctionRow(int id)
{
    return InRange(id, 1, FunctionCount) ? FunctionTable[id - 1] : kNoFunction;
}

const TVisualTools& VisualToolRow(int row)
{
    // Tool rows count from 0, unlike the ids above, so no 1 is subtracted and row 0 is a real
    // tool.
    return InRange(row, 0, VisualToolCount - 1) ? VisualToolsTable[row] : kNoVisualTool;
}

const TFrameInfo& FrameInfoRow(int row)
{
    return InRange(row, 1, FrameInfoCount) ? FrameInfoTable[row - 1] : kNoFrameInfo;
}

int CommandId(const QString& name)
{
    // Folds into a buffer on the stack: no allocation on this path. Only
    // ASCII letters fold, so no other character can turn into a name.
    if (name.isEmpty() || name.size() > kLongestName)
        return 0;
    // The length check above keeps the loop inside this buffer. It needs no initial value, since
    // the view below covers just the characters written.
    char16_t upper[kLongestName];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            upper[i] = char16_t(c - (u'a' - u'A'));
        else if (c >= u'A' && c <= u'Z')
            upper[i] = c;
        else
            return 0;
    }
    const QStringView key(upper, name.size());
    const int id = DirectiveNamed(CommandIndex(), key, NameHash(key));
    return id < 0 ? 0 : id;
}

int FindKeyword(const QString& name)
{
    return LastRowNamed(KeywordTable, name);
}

int FindFunction(const QString& name)
{
    return LastRowNamed(FunctionTable, name);
}

QString CommandSyntax(int id)
{
    // One element more than there are directives, so an id is its own index; element 0 stays an
    // empty string.
    static const std::array<QString, KeywordCount + 1> lines = [] {
        std::array<QString, KeywordCount + 1> built;
        for (int k = 1; k <= KeywordCount; ++k)
            built[size_t(k)] = BuildSyntaxLine(KeywordRow(k));
        return built;
    }();
    return InRange(id, 1, KeywordCount) ? lines[size_t(id)] : QString();
}

int ParamValueIndex(int id, int n)
{
    const TKeyword& keyword = KeywordRow(id);
    int position = 1;
    // Adds up the values of the slots before n. If slots 1 and 2 stand for 1 and 4 values, slot 3
    // starts at position 1 + 1 + 4 = 6.
    for (int slot = 1; slot < n && slot <= KeywordSlots; ++slot)
        position += ParaDefaultRow(keyword.Templates[slot - 1]).ValueCount;
    return position;
}

QStringList CommandDefaultValues(int id)
{
    QStringList values;
    for (quint16 templ : KeywordRow(id).Templates) {
        if (templ == 0)
            continue;
        const TParaDefault& row = ParaDefaultRow(templ);
        // The second bound keeps the read inside the four-element Defaults array.
        for (int v = 0; v < row.ValueCount && v < 4; ++v)
            values.append(row.Defaults[v].toString());
    }
    return values;
}

QString KeywordFlagLegend(int id, quint16 templateId)
{
    const TKeyword_flags& row = KeywordFlagsRow(id);
    // An id out of range gets the empty row, whose legend is empty, so the result is empty
    // whatever templateId is.
    return row.FlagsTemplate == templateId ? row.Legend.toString() : QString();
}

QStringList KeywordFlagErrors()
{
    QStringList errors;
    for (const TKeyword_flags& row : KeywordFlagsTable) {
        // Both sides must be true or both false. A row with FlagsParam 3 and no legend compares
        // false with true and is reported.
        if ((row.FlagsParam == 0) != row.Legend.isEmpty())
            errors.append(QStringLiteral("Error ") + row.Name.toString());
    }
    return errors;
}

int FindBoxTool(const QString& directive)
{
    for (int row = 0; row < VisualToolCount; ++row) {
        const TVisualTools& tool = VisualToolsTable[row];
        // The name must be spelled as in the table, because the comparison is case-sensitive.
        // Plain line tools (geometry 2) are passed over.
        if (tool.Directive == directive && (tool.Geometry == 1 || tool.Geometry == 3))
            return row;
    }
    return 0;
}

QString AnchorCodeList()
{
    static const QString list = [] {
        QStringList codes;
        for (const TFrameInfo& info : FrameInfoTable)
            codes.append(info.Code.toString());
        return codes.join(QLatin1Char(','));
    }();
    return list;
}

QString SetLineRange(const QString& line, int card)
{
    const QString name = KeyPart(line).toUpper();
    QString params = ValuePart(line);
    const int id = CommandId(name);
    int rangeSlot = 0;
    // Runs through all slots without stopping, so the last range slot wins. An unknown name has id
    // 0 and an empty row, which leaves rangeSlot at 0 and the parameters untouched.
    for (int slot = 1; slot <= KeywordSlots; ++slot) {
        if (KeywordRow(id).Templates[slot - 1] == RangeTemplate)
            rangeSlot = slot;
    }
    if (rangeSlot > 0) {
        const int position = ParamValueIndex(id, rangeSlot);
        TStringListD list;
        list.SetCommaText(params);
        // A line too short to reach the range value is not padded. Put counts from 0, hence
        // position - 1.
        if (list.Count() >= position) {
            list.Put(position - 1, QString::number(card));
            params = list.GetCommaText();
        }
    }
    return name + QLatin1Char('=') + params;
}
