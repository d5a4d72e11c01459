/*
 * Gives each directive's values their positions, roles and editor groups, and answers lookups by
 * position or role. The role rows feed a name index; the slot table then walks each directive's
 * templates, splits their descriptions into value names and asks the index for each role. All
 * three are function-local statics, built on first use and only read afterwards. Returned spans
 * and pointers therefore refer to storage that stays put until the program ends.
 */
#include "toolkit/ParamSlots.h"

#include "toolkit/CatalogueTables.h"

#include <QHash>

#include <array>
#include <vector>

namespace {

struct TRoleRow {
    TRole Role;
    const char* Name;
    // Views, not copies: the text they refer to must outlive the static rows.
    std::vector<QStringView> Descriptions;
};

const std::vector<TRoleRow>& RoleRows()
{
    static const std::vector<TRoleRow> rows = {
#define QL_ROLE(name, ...) {TRole::name, #name, {__VA_ARGS__}},
#include "toolkit/ParamRoles.def"
    };
    return rows;
}

// Exact value names and "prefix*" rows, looked up once per value when the
// table is built.
struct TRoleIndex {
    // When two rows give the same exact name, the later one replaces the earlier; among prefixes
    // the earlier one wins.
    QHash<QString, TRole> Exact;
    std::vector<std::pair<QStringView, TRole>> Prefixes;

    TRoleIndex()
    {
        for (const TRoleRow& row : RoleRows()) {
            for (QStringView description : row.Descriptions) {
                // The star is cut off before storing, so a row "size*" would be kept as the prefix
                // "size" and match "size" and "size of x".
                if (description.endsWith(u'*'))
                    Prefixes.emplace_back(description.chopped(1), row.Role);
                else
                    Exact.insert(description.toString(), row.Role);
            }
        }
    }

    // An exact name beats a prefix. Prefixes are tried in row order, so a longer prefix must stand
    // before a shorter one that covers it.
    TRole Find(QStringView name) const
    {
        const auto exact = Exact.constFind(name.toString());
        if (exact != Exact.constEnd())
            return *exact;
        for (const auto& [prefix, role] : Prefixes) {
            if (name.startsWith(prefix))
                return role;
        }
        return TRole::None;
    }
};

const TRoleIndex& Roles()
{
    static const TRoleIndex index;
    return index;
}

bool IsOneOf(TRole role, std::initializer_list<TRole> roles)
{
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

// The editors' group of a value: by its role where the role says it, else
// by the words of its template's description and whether it is numeric.
TSlotKind KindOf(TRole role, QStringView name, bool numeric)
{
    if (IsOneOf(role, {TRole::Range, TRole::BackRange, TRole::DestinationRange, TRole::SourceRange,
                       TRole::NoBorderRange, TRole::PageRange, TRole::PrintRange}))
        return TSlotKind::Range;
    if (IsOneOf(role, {TRole::X, TRole::Y, TRole::HandleX, TRole::HandleY}))
        return TSlotKind::Position;
    if (IsOneOf(role, {TRole::Width, TRole::Height}))
        return TSlotKind::Size;
    if (role == TRole::Flags)
        return TSlotKind::Flags;
    // The order of the tests matters: a description with both "color" and "profile" passes this
    // one and becomes a File below.
    if (name.contains(u"color") && !name.contains(u"profile") && !name.contains(u"rule"))
        return TSlotKind::Color;
    if (name.contains(u"file") || name.contains(u"profile")
        || IsOneOf(role, {TRole::Path, TRole::Folder, TRole::Url, TRole::PdfResult, TRole::PdfSource, TRole::Source}))
        return TSlotKind::File;
    if (name.contains(u"ON/OFF") || IsOneOf(role, {TRole::HAlign, TRole::VAlign, TRole::ParagraphAlignment, TRole::Type})
        || (name.contains(u'/') && !name.startsWith(u"pattern")))
        return TSlotKind::Choice;
    return numeric ? TSlotKind::Number : TSlotKind::Text;
}

struct TSlotTable {
    // Indexed by directive id, which counts from 1; row 0 stays empty.
    std::array<std::vector<TSlotInfo>, KeywordCount + 1> Rows;

    TSlotTable()
    {
        for (int id = 1; id <= KeywordCount; ++id) {
            const TKeyword& keyword = KeywordRow(id);
            std::vector<TSlotInfo>& row = Rows[size_t(id)];
            // Counts the occurrences of each role across the whole directive, so a second colour
            // gets Index 2 even when it comes from another template.
            std::array<quint8, size_t(TRole::Count)> seen{};
            for (int slot = 1; slot <= KeywordSlots; ++slot) {
                // An unused slot adds no values but keeps its number. Templates 5, 0, 7 with two,
                // none and one value give positions 1, 2, 3 and template slots 1, 1, 3.
                const int templ = keyword.Templates[slot - 1];
                if (templ == 0)
                    continue;
                const QList<QStringView> names = TemplateValueNames(templ);
                for (int value = 0; value < names.size(); ++value) {
                    TSlotInfo info;
                    info.Position = int(row.size()) + 1;
                    info.TemplateSlot = slot;
                    info.Template = templ;
                    info.ValueIndex = value;
                    info.Name = names[value];
                    const TRole role = Roles().Find(info.Name);
                    info.Slot = TSlot{role, ++seen[size_t(role)]};
                    // The group is judged by the template's whole description, while the role
                    // comes from the single value name.
                    info.Kind = KindOf(role, ParaDefaultRow(templ).Description, ParaDefaultRow(templ).Numeric == 1);
                    // MandatoryCount is compared with template slots, not with value positions.
                    info.Mandatory = slot <= keyword.MandatoryCount;
                    row.push_back(info);
                }
            }
        }
    }
};

const TSlotTable& Table()
{
    static const TSlotTable table;
    return table;
}

} // namespace

QList<QStringView> TemplateValueNames(int templateId)
{
    const TParaDefault& row = ParaDefaultRow(templateId);
    // Some templates name more values than their count says ("first card,
    // last card" counts one): the names are what the directives' allowed
    // parameter counts agree with.
    QList<QStringView> names = row.Description.split(u", ");
    if (names.size() > 1)
        return names;
    QList<QStringView> repeated;
    for (int i = 0; i < row.ValueCount; ++i)
        repeated.append(row.Description);
    return repeated;
}

std::span<const TSlotInfo> DirectiveSlots(int id)
{
    if (id < 1 || id > KeywordCount)
        return {};
    return Table().Rows[size_t(id)];
}

const TSlotInfo* SlotAt(int id, int position)
{
    const std::span<const TSlotInfo> values = DirectiveSlots(id);
    return position >= 1 && position <= int(values.size()) ? &values[size_t(position - 1)] : nullptr;
}

// Role and occurrence must both match: asking for the second colour of a directive with one colour
// gives 0.
int SlotPosition(int id, TSlot slot)
{
    for (const TSlotInfo& info : DirectiveSlots(id)) {
        if (info.Slot == slot)
            return info.Position;
    }
    return 0;
}

// A role without a row, such as None or Count, yields "None".
QString RoleName(TRole role)
{
    for (const TRoleRow& row : RoleRows()) {
        if (row.Role == role)
            return QString::fromLatin1(row.Name);
    }
    return QStringLiteral("None");
}

TRole RoleOfValueName(QStringView name)
{
    return Roles().Find(name);
}
