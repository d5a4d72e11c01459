/*
 * Checks the table that tells, for every directive, which role and kind the value at each position
 * has. The first three tests walk all directives and compare the slots with the keyword rows, so
 * an entry added to one side without the other fails there. The later ones pin single positions,
 * kinds and names. Slots are asked for in two directions, from a slot to its position and from a
 * position to its slot, and the tests rely on the two agreeing.
 */
#include "toolkit/CatalogueTables.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ParamSlots.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(ParamSlots, EveryValueOfEveryDirectiveHasARole)
{
    // Directive ids run from 1 to KeywordCount inclusive; 0 and KeywordCount + 1 name no
    // directive.
    for (int id = 1; id <= KeywordCount; ++id) {
        for (const TSlotInfo& info : DirectiveSlots(id)) {
            // None is also the role of a value name that is not known, so a template with a new
            // value name fails here until the name is given a role.
            EXPECT_NE(info.Slot.Role, TRole::None)
                << KeywordRow(id).Name.toString().toStdString() << " position " << info.Position << " \""
                << info.Name.toString().toStdString() << "\" of template " << info.Template;
        }
    }
}

// The values the slots count are the values the catalogue's allowed
// parameter counts speak of: the longest allowed line gives every value.
TEST(ParamSlots, ValuesCoverTheLongestAllowedLine)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString counts = KeywordRow(id).AllowedCounts.toString();
        // The allowed counts are kept as text, and the highest number found in it is the longest
        // line: a text like "2-5" would give 5.
        int longest = 0;
        for (const auto& match : number.globalMatch(counts))
            longest = std::max(longest, match.captured().toInt());
        // Without stated counts there is nothing to compare the slots with.
        if (counts.isEmpty())
            continue;
        EXPECT_GE(int(DirectiveSlots(id).size()), longest) << KeywordRow(id).Name.toString().toStdString();
        // One more value than allowed is the catalogue's own: COLORS names
        // five rules after its five colours and allows ten values.
        if (id != Cmd::COLORS)
            EXPECT_EQ(int(DirectiveSlots(id).size()), longest) << KeywordRow(id).Name.toString().toStdString();
    }
}

TEST(ParamSlots, PositionsFollowTheTemplatesInOrder)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        // Positions count through all templates of a directive without starting again at each one.
        int position = 0;
        int lastSlot = 0;
        for (const TSlotInfo& info : DirectiveSlots(id)) {
            EXPECT_EQ(info.Position, ++position);
            // One template can supply several values, so the number may repeat, but it must not go
            // back. It counts from 1, hence the - 1 in the index on the next line.
            EXPECT_GE(info.TemplateSlot, lastSlot);
            EXPECT_EQ(KeywordRow(id).Templates[info.TemplateSlot - 1], info.Template);
            // If two values of a directive shared the same role and number, the lookup could
            // return just one of the positions and the other would fail here.
            EXPECT_EQ(SlotPosition(id, info.Slot), info.Position) << "each slot names one value";
            // Comparing addresses requires DirectiveSlots to hand out the same stored entries on
            // each call, not fresh copies.
            EXPECT_EQ(SlotAt(id, info.Position), &info);
            lastSlot = info.TemplateSlot;
        }
    }
}

struct TSlotCase {
    int Id;
    TSlot Slot;
    int Position;
};

TEST(ParamSlots, PositionsOfNamedSlots)
{
    // Nth numbers the values that share a role within one directive, and a plain slot means the
    // first. RECTANGLE has colors at 6 and 7, so Nth(3) finds nothing and gives 0, the answer for
    // every absent slot or id.
    const TSlotCase cases[] = {
        {Cmd::TEXT, Slot::Range, 1},
        {Cmd::TEXT, Slot::Text, 2},
        {Cmd::TEXT, Slot::X, 3},
        {Cmd::TEXT, Slot::Width, 5},
        {Cmd::TEXT, Slot::Alpha, 10},
        {Cmd::IMAGE, Slot::ImageFile, 2},
        {Cmd::IMAGE, Slot::Flags, 8},
        {Cmd::IMAGE, Slot::CopyY, 19},
        {Cmd::RECTANGLE, Slot::Color, 6},
        {Cmd::RECTANGLE, Slot::Color.Nth(2), 7},
        {Cmd::RECTANGLE, Slot::Thickness, 8},
        // Two rectangles: the source's, then the destination's.
        {Cmd::COPY, Slot::Width, 4},
        {Cmd::COPY, Slot::Width.Nth(2), 8},
        {Cmd::LINE, Slot::X.Nth(2), 4},
        {Cmd::LINE, Slot::Y.Nth(2), 5},
        {Cmd::COLORS, Slot::Color.Nth(5), 6},
        {Cmd::COLORS, Slot::ColorRule.Nth(5), 11},
        {Cmd::ICONS, Slot::Angle.Nth(2), 18},
        // A template that counts one value and names two.
        {Cmd::DISPLAY, Slot::LastCard, 3},
        {Cmd::DUPLEX, Slot::Range.Nth(2), 2},
        {Cmd::MARGINS, Slot::EvenVertical, 8},
        {Cmd::TRANSFORM, Slot::Y.Nth(4), 9},
        // Absent slots and ids.
        {Cmd::TEXT, Slot::ImageFile, 0},
        {Cmd::RECTANGLE, Slot::Color.Nth(3), 0},
        {Cmd::ENDIF, Slot::Range, 0},
        {0, Slot::Range, 0},
        {KeywordCount + 1, Slot::Range, 0},
    };
    for (const TSlotCase& c : cases) {
        EXPECT_EQ(SlotPosition(c.Id, c.Slot), c.Position)
            << c.Id << " " << RoleName(c.Slot.Role).toStdString() << " #" << int(c.Slot.Index);
    }
}

TEST(ParamSlots, KindsGroupTheValuesForEditors)
{
    // The lookup goes from slot to position to entry and reads the entry at once without a null
    // check, so use it only with slots the directive has.
    const auto kind = [](int id, TSlot slot) { return SlotAt(id, SlotPosition(id, slot))->Kind; };
    // Several roles can share a kind: Range and SourceRange are both ranges, and ImageFile and
    // ColorProfile are both files.
    EXPECT_EQ(kind(Cmd::TEXT, Slot::Range), TSlotKind::Range);
    EXPECT_EQ(kind(Cmd::TEXT, Slot::Y), TSlotKind::Position);
    EXPECT_EQ(kind(Cmd::TEXT, Slot::Height), TSlotKind::Size);
    EXPECT_EQ(kind(Cmd::TEXTFONT, Slot::Flags), TSlotKind::Flags);
    EXPECT_EQ(kind(Cmd::TEXT, Slot::Text), TSlotKind::Text);
    EXPECT_EQ(kind(Cmd::TEXT, Slot::HAlign), TSlotKind::Choice);
    EXPECT_EQ(kind(Cmd::TEXT, Slot::Angle), TSlotKind::Number);
    EXPECT_EQ(kind(Cmd::RECTANGLE, Slot::Color.Nth(2)), TSlotKind::Color);
    EXPECT_EQ(kind(Cmd::IMAGE, Slot::ImageFile), TSlotKind::File);
    EXPECT_EQ(kind(Cmd::COPYCARD, Slot::SourceRange), TSlotKind::Range);
    EXPECT_EQ(kind(Cmd::DECK, Slot::ChromaKey), TSlotKind::Color);
    EXPECT_EQ(kind(Cmd::CMYK, Slot::ColorProfile), TSlotKind::File);
    EXPECT_EQ(kind(Cmd::CORRECTION, Slot::Correction), TSlotKind::Choice);
    // SlotAt takes a position here, not a slot: 2 is the text of TEXT and 3 its x, which may be
    // left out.
    EXPECT_TRUE(SlotAt(Cmd::TEXT, 2)->Mandatory);
    EXPECT_FALSE(SlotAt(Cmd::TEXT, 3)->Mandatory);
}

TEST(ParamSlots, RolesOfValueNames)
{
    // Roles are found by the wording of the value name, and different wordings may lead to the
    // same role, as the two Flags names do.
    EXPECT_EQ(RoleOfValueName(u"pos x"), TRole::X);
    EXPECT_EQ(RoleOfValueName(u"flag HV"), TRole::Flags);
    EXPECT_EQ(RoleOfValueName(u"style B/I/U/S"), TRole::Flags);
    EXPECT_EQ(RoleOfValueName(u"html color | EMPTY"), TRole::Color);
    EXPECT_EQ(RoleOfValueName(u"no such value"), TRole::None);
    EXPECT_EQ(RoleName(TRole::Width), QStringLiteral("Width"));
    EXPECT_EQ(TemplateValueNames(307).size(), 4);
    EXPECT_EQ(TemplateValueNames(308).size(), 2);
    EXPECT_EQ(TemplateValueNames(315).size(), 1);
    // A number without a template gives an empty list rather than an error.
    EXPECT_TRUE(TemplateValueNames(0).isEmpty());
}

} // namespace
