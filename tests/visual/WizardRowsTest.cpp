// The wizard's row kinds: every template of the catalogue has one, its
// captions match its values, and the kinds the panels rely on.
#include "toolkit/CatalogueTables.h"
#include "support/TextHelpers.h"
#include "toolkit/ParamSlots.h"
#include "visual/WizardRows.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardRows, EveryTemplateHasARowKind)
{
    // Template ids run from 1 to ParaDefaultCount - 1; 0 and the count itself are the nearest ids
    // outside and must give no kind.
    for (int id = 1; id < ParaDefaultCount; ++id) {
        ASSERT_TRUE(WizardRowKind(id).has_value()) << "template " << id;
        // The panel pairs captions with values by position, so their numbers have to agree.
        EXPECT_EQ(WizardRowCaptions(id).size(), TemplateValueNames(id).size()) << "template " << id;
    }
    EXPECT_FALSE(WizardRowKind(0).has_value());
    EXPECT_FALSE(WizardRowKind(ParaDefaultCount).has_value());
}

TEST(WizardRows, EveryFlagsTemplateOfADirectiveHasItsLegend)
{
    // Unlike the template count above, KeywordCount is itself a valid id, hence the <=.
    for (int id = 1; id <= KeywordCount; ++id)
        for (quint16 templ : KeywordRow(id).Templates)
            if (templ != 0 && WizardRowKind(templ)->Picker == TWizPicker::Flags) {
                // A template of 0 is an unused slot and is skipped. A directive has a single
                // FlagsTemplate, so two different flags templates in one directive would fail
                // here.
                EXPECT_EQ(KeywordFlagsRow(id).FlagsTemplate, templ) << KeywordRow(id).Name.toString().toStdString();
            }
}

struct TCaptionCase {
    int Template;
    QStringList Captions;
};

TEST(WizardRows, CaptionTable)
{
    // Captions are compared in order and character by character, so the quotes round "font name"
    // belong to the caption.
    const TCaptionCase cases[] = {
        {129, {"\"font name\""}},
        {35, {"type"}},
        {144, {"imagefilter"}},
        {143, {"handle x", "handle y"}},
        {141, {"handle x", "handle y"}},
        {307, {"pos x", "pos y", "width", "height"}},
        {153, {"left margin", "right margin", "top margin", "bottom margin"}},
        {49, {"html color"}},
    };
    for (const TCaptionCase& c : cases)
        EXPECT_EQ(WizardRowCaptions(c.Template), c.Captions) << c.Template;
    // "ON/OFF" leaves the description with its blank.
    for (int id = 3; id <= 6; ++id)
        EXPECT_FALSE(WizardRowCaptions(id).constFirst().contains(QStringLiteral("ON/OFF"))) << id;
}

TEST(WizardRows, PickersOfTheKinds)
{
    // The kinds are dereferenced unchecked here, which relies on these ids having one, as
    // EveryTemplateHasARowKind asserts.
    EXPECT_EQ(WizardRowKind(47)->Picker, TWizPicker::ColorGradientEmpty);
    EXPECT_EQ(WizardRowKind(307)->Picker, TWizPicker::Rectangle);
    EXPECT_EQ(WizardRowKind(301)->Picker, TWizPicker::Point);
    EXPECT_EQ(WizardRowKind(315)->Picker, TWizPicker::Range);
    EXPECT_EQ(WizardRowKind(146)->Browse, TWizBrowse::PictureOpen);
    EXPECT_TRUE(WizardRowKind(146)->QuoteFile);
    // The counterpart to 146: quoting the file name is set per template.
    EXPECT_FALSE(WizardRowKind(74)->QuoteFile);
    EXPECT_EQ(WizardOptions(*WizardRowKind(1)), (QStringList{"LEFT", "CENTER", "RIGHT"}));
    EXPECT_EQ(WizardRowKind(22)->OptionColumns, 4);
}

} // namespace
