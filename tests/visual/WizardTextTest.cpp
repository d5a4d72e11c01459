// The directive wizard's text rules without a window: a line split and put
// back, a parameter text spread over edits, the join (quotes, trailing
// optional values) and the completion with the template defaults.
#include "toolkit/Catalogue.h"
#include "support/TextHelpers.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ScriptCommands.h"
#include "visual/WizardText.h"

#include <gtest/gtest.h>

namespace {

QList<TWizardEdit> Edits(const QStringList& texts, const QList<int>& tags)
{
    QList<TWizardEdit> edits;
    for (int i = 0; i < texts.size(); ++i)
        edits.append({texts.at(i), tags.at(i), false});
    return edits;
}

// The edits of IMAGE as the wizard makes them: range, image file, the
// rectangle row (tags 200..203), then one edit per later value.
QList<TWizardEdit> ImageEdits(const QStringList& texts)
{
    QList<int> tags{0, 1, 200, 201, 202, 203};
    for (int row = 3; tags.size() < texts.size(); ++row)
        tags.append(row);
    QList<TWizardEdit> edits = Edits(texts, tags);
    edits[2].RectangleStart = true;
    return edits;
}

TEST(WizardText, APutsTheLineBackTogether)
{
    const QString line = QStringLiteral("   TEXT=1,Hello,0,0,6,2  ;;the title");
    const TWizardLine parts = SplitWizardLine(line, QStringLiteral(";;"), 0);
    const QString text = AddInlineComment(parts.Parameters, parts.TrailingBlanks, QStringLiteral(";;"), parts.Comment);
    EXPECT_EQ(WizardEditorLine(parts.LeadingBlanks, QStringLiteral("TEXT"), true, text), line);
    EXPECT_EQ(WizardEditorLine(0, QStringLiteral("TEXT"), false, QStringLiteral("1")), QStringLiteral("text=1"));
    // No comment: nothing is added, whatever the blanks.
    EXPECT_EQ(AddInlineComment(QStringLiteral("1"), 4, QStringLiteral(";;"), QString()), QStringLiteral("1"));
}

TEST(WizardText, DistributesValuesOverTheEdits)
{
    const QList<TWizardEdit> edits = ImageEdits(QStringList(8));
    EXPECT_EQ(DistributeParameters(QStringLiteral("1,\"a b.png\",0,0"), edits),
              (QStringList{"1", "a b.png", "0", "0", "", "", "", ""}));
    // A frame reference stands for the four values of the rectangle.
    EXPECT_EQ(DistributeParameters(QStringLiteral("1-3,x.png,<F1>,ON"), edits),
              (QStringList{"1-3", "x.png", "<F1>", "", "", "", "ON", ""}));
    // Surplus values are dropped.
    EXPECT_EQ(DistributeParameters(QStringLiteral("1,2,3"), Edits({"", ""}, {0, 1})), (QStringList{"1", "2"}));
    EXPECT_EQ(DistributeParameters(QString(), Edits({"x"}, {0})), (QStringList{""}));
}

struct TJoinCase {
    const char* Name;
    QStringList Texts;
    QList<int> Tags;
    int Mandatory;
    const char* Joined;
};

TEST(WizardText, JoinTable)
{
    const TJoinCase cases[] = {
        {"trailing empty optional values drop", {"1", "", "", ""}, {0, 1, 2, 3}, 1, "1"},
        {"empty mandatory values stay", {"", "", ""}, {0, 1, 2}, 2, ","},
        {"an empty value inside stays", {"1", "", "3"}, {0, 1, 2}, 1, "1,,3"},
        {"a blank quotes", {"a b"}, {0}, 0, "\"a b\""},
        {"a comma quotes", {"1,5"}, {0}, 0, "\"1,5\""},
        {"a semicolon quotes", {"x;y"}, {0}, 0, "\"x;y\""},
        {"a quoted text keeps its quotes", {"\"a b\""}, {0}, 0, "\"a b\""},
        {"point and rectangle tags never count as mandatory", {"1", "", ""}, {0, 200, 201}, 3, "1"},
    };
    for (const TJoinCase& c : cases)
        EXPECT_EQ(JoinWizardEdits(Edits(c.Texts, c.Tags), c.Mandatory), QString::fromUtf8(c.Joined)) << c.Name;
}

struct TCompleteCase {
    const char* Directive;
    const char* Joined;
    const char* Completed;
};

TEST(WizardText, CompleteTable)
{
    const TCompleteCase cases[] = {
        // The mandatory rectangle of IMAGE comes from its defaults.
        {"IMAGE", "1,\"a b.png\"", "1,\"a b.png\",0,0,100%,100%"},
        // An empty optional value before a given one takes its default.
        {"RECTANGLE", "1,0,0,2,2,,#00FF00", "1,0,0,2,2,#000000,#00FF00"},
        // Quotes nothing needs are dropped; needed ones are written; only
        // mandatory values are appended.
        {"TEXT", "1,\"Hello\"", "1,Hello"},
        {"TEXT", "1,\"Hello there\"", "1,\"Hello there\""},
        {"TEXT", ",", ",TEXT"},
        // All optional and all empty: nothing.
        {"VISUAL", "", ""},
    };
    for (const TCompleteCase& c : cases) {
        const int id = CommandId(QString::fromUtf8(c.Directive));
        ASSERT_GT(id, 0) << c.Directive;
        EXPECT_EQ(CompleteWizardParameters(id, QString::fromUtf8(c.Joined)), QString::fromUtf8(c.Completed))
            << c.Directive << " " << c.Joined;
    }
}

TEST(WizardText, NumbersTakeTheDecimalPoint)
{
    const int id = CommandId(QStringLiteral("RECTANGLE"));
    // With a comma as the system's decimal separator a typed "1,5" reaches
    // the completion as one quoted value and comes out as 1.5.
    EXPECT_EQ(CompleteWizardParameters(id, QStringLiteral("1,\"1,5\",0,2,2"), QLatin1Char(',')),
              QStringLiteral("1,1.5,0,2,2,#000000"));
    // With "." it stays a text in quotes, never a silent second value.
    EXPECT_EQ(CompleteWizardParameters(id, QStringLiteral("1,\"1,5\",0,2,2")), QStringLiteral("1,\"1,5\",0,2,2,#000000"));
}

TEST(WizardText, ImageOpenedOnTwoValuesGetsItsRectangle)
{
    const int id = CommandId(QStringLiteral("IMAGE"));
    QList<TWizardEdit> edits = ImageEdits(QStringList(13));
    const QStringList texts = DistributeParameters(QStringLiteral("1,a b.png"), edits);
    for (int i = 0; i < edits.size(); ++i)
        edits[i].Text = texts.at(i);
    EXPECT_EQ(WizardResult(id, edits), QStringLiteral("1,\"a b.png\",0,0,100%,100%"));
}

struct TWheelCase {
    const char* Text;
    int Delta;
    const char* Stepped; // nullptr: unchanged
};

TEST(WizardText, WheelStepTable)
{
    const TWheelCase cases[] = {
        {"40%", 120, "41%"}, {"40%", -120, "39%"}, {"0", 0, "-1"}, {"7", 120, "8"},
        {"1.5", 120, nullptr}, {"abc", 120, nullptr}, {"", 120, nullptr}, {"$10", 120, nullptr},
        {"%", 120, nullptr}, {"2147483647", 120, nullptr},
    };
    for (const TWheelCase& c : cases) {
        const std::optional<QString> stepped = WheelStepText(QString::fromUtf8(c.Text), c.Delta);
        if (c.Stepped)
            EXPECT_EQ(stepped.value_or(QStringLiteral("none")), QString::fromUtf8(c.Stepped)) << c.Text;
        else
            EXPECT_FALSE(stepped.has_value()) << c.Text;
    }
}

} // namespace
