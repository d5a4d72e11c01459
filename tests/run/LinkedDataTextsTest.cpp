// The text work behind the Linked data menu, the version export, the
// INCLUDE actions and the visual editor's checks.
#include "run/LinkedDataTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkedDataTexts, VersionWorkbookNames)
{
    EXPECT_EQ(VersionWorkbookName(QStringLiteral("/decks/game.qlr"), QStringLiteral("/prog"), QStringLiteral("14:05:09")),
              QStringLiteral("/decks/game_14_05_09.xlsx"));
    EXPECT_EQ(VersionWorkbookName(QString(), QStringLiteral("/prog"), QStringLiteral("14:05:09")),
              QStringLiteral("/prog/14_05_09.xlsx"));
}

TEST(LinkedDataTexts, IncludeLines)
{
    const struct {
        const char* line;
        bool include;
        const char* file;
    } cases[] = {
        {"  include = parts.qlr ", true, "parts.qlr"},
        {"INCLUDE=\"a b.qlr\"", true, "\"a b.qlr\""},
        {"INCLUDE", true, ""},
        {"LINK=data.csv", false, ""},
        {"INCLUDES=x", false, ""},
    };
    for (const auto& c : cases) {
        QString file;
        EXPECT_EQ(IncludeLineFile(QString::fromUtf8(c.line), file), c.include) << c.line;
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.line;
    }
}

TEST(LinkedDataTexts, LinkMenuSeparatorAndFields)
{
    EXPECT_EQ(LinkMenuSeparator(QStringLiteral("\",\",a,b")), QLatin1Char(','));
    EXPECT_EQ(LinkMenuSeparator(QStringLiteral(";,a")), QLatin1Char(';'));
    EXPECT_EQ(LinkMenuSeparator(QString()), QLatin1Char(','));
    EXPECT_EQ(LinkMenuFields(QStringLiteral("\",\",a,b")), (QStringList{"a", "b"}));
    EXPECT_TRUE(LinkMenuFields(QStringLiteral(";")).isEmpty());
}

TEST(LinkedDataTexts, VisualBlockRefusals)
{
    const auto calls = [](const QString& line) { return line.contains(QLatin1String("CALC(")); };
    const struct {
        QString text;
        int first; // the block's VISUAL and ENDVISUAL lines, from 1
        int last;
        const char* message;
    } cases[] = {
        {QStringLiteral("VISUAL\nTEXT=,CALC(1+2),0,0,1,1\nENDVISUAL"), 1, 3,
         "This feature is not supported if inline functions are present"},
        {QStringLiteral("<box>=0,0,1,1\nVISUAL=\nRECTANGLE=,<BOX>,#000000\nENDVISUAL"), 2, 4,
         "Frames used in visual editor must be defined between visual structure keywords"},
        // A frame named on a line with other pairs, in any case.
        {QStringLiteral("<box>=0,0,1,1\nVISUAL=\nTEXT=,\"<b>x</b>\",<Box>,1\nENDVISUAL"), 2, 4,
         "Frames used in visual editor must be defined between visual structure keywords"},
        // A function outside the block is none of its own.
        {QStringLiteral("VISUAL\nLINE=1\nENDVISUAL\nTEXT=,CALC(1+2),0,0,1,1"), 1, 3, ""},
        // "<>" is no frame; a pair inside the block alone is none.
        {QStringLiteral("A=<>\nVISUAL\nB=<>\nC=<x>\nENDVISUAL"), 2, 5, ""},
        // No block, nothing to refuse.
        {QStringLiteral("TEXT=,CALC(1),0,0,1,1"), 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisualBlockRefusal(c.text.split(u'\n'), c.first, c.last, calls), QString::fromUtf8(c.message))
            << c.text.toStdString();
}

} // namespace
