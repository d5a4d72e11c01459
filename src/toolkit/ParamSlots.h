// The parameter slots of every directive: for each value of a directive's
// parameter list, its 1-based position, the template it belongs to and its
// role (range, x, y, width, height, colour, flags, text, file, ...), all
// derived from the catalogue's parameter templates and the role rows of
// ParamRoles.def. Code names a parameter by its role (Slot::Width, the
// second colour Slot::Color.Nth(2)) and asks the table for its position in
// the directive at hand, so that a position is written once: in the
// catalogue.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <span>

// What a value stands for; TRole::None for no value.
enum class TRole : quint16 {
    None,
#define QL_ROLE(name, ...) name,
#include "toolkit/ParamRoles.def"
    Count
};

// How editors group the values: where they let the user pick a card range,
// a point, a size, a colour, flag letters, a text, a file, a number or one
// of a few words.
enum class TSlotKind : quint8 { Range, Position, Size, Color, Flags, Text, File, Number, Choice };

// One value of a directive named by its role: the Index-th value of that
// role in the directive's parameters (1 the first).
struct TSlot {
    TRole Role = TRole::None;
    quint8 Index = 1;

    constexpr TSlot Nth(int n) const { return TSlot{Role, quint8(n)}; }
    friend constexpr bool operator==(TSlot, TSlot) = default;
};

// The first value of each role: Slot::X, Slot::Color, ...
namespace Slot {
#define QL_ROLE(name, ...) inline constexpr TSlot name{TRole::name, 1};
#include "toolkit/ParamRoles.def"
} // namespace Slot

// One value of a directive's parameter list.
struct TSlotInfo {
    int Position = 0;       // 1-based among the directive's values
    int TemplateSlot = 0;   // 1-based slot of the directive's templates
    int Template = 0;       // the template's id (ParaDefaultTable row)
    int ValueIndex = 0;     // 0-based value of that template
    TSlot Slot;             // role and occurrence
    TSlotKind Kind = TSlotKind::Text;
    bool Mandatory = false; // its template is one of the mandatory ones
    QStringView Name;       // the value's name in the template's description ("pos x")
};

// The values of directive id in position order; empty outside 1..192.
std::span<const TSlotInfo> DirectiveSlots(int id);
// The value of directive id at position (1-based); nullptr past its values.
const TSlotInfo* SlotAt(int id, int position);
// The 1-based position of slot in directive id; 0 when the directive has no
// such value. One scan of at most a few dozen entries: cheap enough for
// every line of every card.
int SlotPosition(int id, TSlot slot);
// Whether directive id has that value.
inline bool HasSlot(int id, TSlot slot) { return SlotPosition(id, slot) > 0; }

// The role's name as the code writes it ("Width").
QString RoleName(TRole role);
// The role of one value name of a template description; TRole::None when
// no row of ParamRoles.def names it.
TRole RoleOfValueName(QStringView name);
// The names of the values a template stands for: its description split at
// ", " when it names several, else the description once per value.
QList<QStringView> TemplateValueNames(int templateId);
