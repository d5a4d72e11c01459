/*
 * Checks the built-in help: how a topic becomes a resource name, what HTML a resource yields, and
 * that the list of resources is complete. HelpResourceName gives names of the form BuiltInHelpText
 * takes, and the last test feeds each entry of HelpResources back into BuiltInHelpText.
 */
#include "toolkit/HelpTexts.h"

#include "toolkit/Catalogue.h"
#include "toolkit/CatalogueTables.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(HelpTexts, ResourceNames)
{
    // Topics are trimmed and put in upper case. UNIT and END gain an X, but only as whole names:
    // ENDIF stays as it is.
    const struct {
        const char* Topic;
        const char* Resource;
    } cases[] = {
        {"UNIT", "UNITX"}, {"end", "ENDX"}, {" font ", "FONT"}, {"editor", "EDITOR"}, {"ENDIF", "ENDIF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpResourceName(QString::fromLatin1(c.Topic)), QString::fromLatin1(c.Resource)) << c.Topic;
}

TEST(HelpTexts, BuiltInTextsFromTheCatalogue)
{
    const QString font = BuiltInHelpText(QStringLiteral("FONT"));
    // The help is HTML, so the syntax must be escaped before it is searched for.
    EXPECT_TRUE(font.contains(CommandSyntax(CommandId(QStringLiteral("FONT"))).toHtmlEscaped()));
    EXPECT_TRUE(font.contains(QStringLiteral("<li>B) Bold</li>")));
    // The heading shows the keyword itself, without the X of its resource name.
    EXPECT_TRUE(BuiltInHelpText(QStringLiteral("UNITX")).contains(QStringLiteral("<h2>UNIT</h2>")));
    EXPECT_TRUE(BuiltInHelpText(QStringLiteral("CALC")).contains(QStringLiteral("[label]=CALC(")));
    // A flag accepted without an effect of its own says why.
    EXPECT_TRUE(BuiltInHelpText(QStringLiteral("HTMLTEXT")).contains(QStringLiteral("<p>Z, X and Q (Use RAM)")));
    for (const char* fixed : {"EDITOR", "MACRO", "ENDX"})
        EXPECT_FALSE(BuiltInHelpText(QLatin1String(fixed)).isEmpty()) << fixed;
    // An unknown or empty name gives an empty text, which is how a caller tells that there is no
    // help.
    EXPECT_TRUE(BuiltInHelpText(QStringLiteral("NOSUCHNAME")).isEmpty());
    EXPECT_TRUE(BuiltInHelpText(QString()).isEmpty());
}

TEST(HelpTexts, AFunctionsHelpListsItsParameters)
{
    // A function's help is more than its syntax line: what the function is
    // and a row for each parameter, required or optional.
    const QString help = BuiltInHelpText(QStringLiteral("TOKENIZE"));
    // A row holds the parameter's position, counted from 1, its name and whether it is required.
    EXPECT_TRUE(help.contains(QStringLiteral("inline function")));
    for (const char* row : {"<td>1</td><td>string</td><td>required</td>", "<td>4</td><td>default</td><td>optional</td>"})
        EXPECT_TRUE(help.contains(QLatin1String(row))) << row << "\n" << help.toStdString();
}

TEST(HelpTexts, EveryResourceOfTheManualHasAText)
{
    const QStringList resources = HelpResources();
    EXPECT_EQ(resources.mid(0, 3), (QStringList{"EDITOR", "MACRO", "ENDX"}));
    EXPECT_GE(resources.size(), KeywordCount);
    // The set drops repeats, so equal sizes mean that no resource is listed twice.
    EXPECT_EQ(resources.size(), QSet<QString>(resources.begin(), resources.end()).size());
    for (const QString& resource : resources)
        EXPECT_FALSE(BuiltInHelpText(resource).isEmpty()) << resource.toStdString();
}

} // namespace
