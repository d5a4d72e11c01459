/*
 * Tests the hint that shows a directive's syntax with the parameter under the caret in bold.
 * SyntaxHintCaret turns a marked line into text and caret, SyntaxLineAt picks the syntax and the
 * bold span, SyntaxRuns cuts it into styled pieces, and SyntaxHintBoldText reads back the bold
 * ones. Further tests cover the word to preview at the caret and the flag letters of a line, which
 * are read, ticked in a list and written back.
 */
#include "toolkit/SyntaxHint.h"

#include "toolkit/Catalogue.h"

#include <gtest/gtest.h>

namespace {

// The caret is where the marker ("|" unless told) stands in the picture.
struct TCaretLine {
    QString Line;
    int Caret = 0;
};
// Only the first marker is removed, and its index becomes the caret: "TE|XT=1" gives "TEXT=1" and
// 2. The picture must hold the marker, as the caret would otherwise be -1.
TCaretLine SyntaxHintCaret(const QString& picture, QChar marker = QLatin1Char('|'))
{
    TCaretLine result{picture, int(picture.indexOf(marker))};
    result.Line.remove(result.Caret, 1);
    return result;
}

// The bold items of a written syntax line, joined by "+".
QString SyntaxHintBoldText(const QList<TSyntaxRun>& runs)
{
    QStringList bold;
    for (const TSyntaxRun& run : runs) {
        if (run.Bold)
            bold << run.Text;
    }
    // A bold span cut into two runs would show up as a "+", so an expected text without one also
    // proves that the span is a single run.
    return bold.join(QLatin1Char('+'));
}

TEST(SyntaxHint, CountOuterCharSkipsQuotesAndEveryBracket)
{
    // An unmatched closing bracket does not take the depth below zero, so the comma in "a)),b"
    // still counts. An open quote runs to the end of the text and hides its comma.
    const struct {
        const char* Text;
        int Count;
    } cases[] = {
        {"a,b,c", 2},           {"\"a,b\",c", 1},        {"f(a,b),c", 1},    {"[x,y],<1,2>,{a,b}", 2},
        {"((a,b),c),d", 1},     {"a)),b", 1},            {"", 0},            {"\"open,quote", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOuterChar(QString::fromUtf8(c.Text), QLatin1Char(',')), c.Count) << c.Text;
}

TEST(SyntaxHint, BoldSpanAcrossDirectiveAndFrameReferences)
{
    const struct {
        const char* Picture;
        // Parameters count from 0 after the "=", both ends included, and -1 means none. With a
        // frame in TEXT, item 2 becomes the span 2 to 5 and the item after it moves from 3 to 3 +
        // 3 = 6.
        int From;
        int To;
    } cases[] = {
        // On the name, and on "=" itself: nothing bold.
        {"TE|XT=1,\"Hi\",0,0,6,2", -1, -1},
        {"TEXT|=1,\"Hi\",0,0,6,2", -1, -1},
        {"TEXT=|1,\"Hi\",0,0,6,2", 0, 0},
        {"TEXT=1,\"Hi\",|0,0,6,2", 2, 2},
        // A comma inside quotes or a call does not count.
        {"TEXT=1,\"a,b\",CALC(1,2)|,0", 2, 2},
        // TEXT with a frame as its third item: the frame is the four
        // position values; the item after it is the one after height.
        {"TEXT=1,\"Hi\",<f|r>,center", 2, 5},
        {"TEXT=1,\"Hi\",<fr>,c|enter", 6, 6},
        // RECTANGLE with a frame as its second item: the shift starts at
        // parameter 2, so the frame itself shows only pos x.
        {"RECTANGLE=1,<f|r>,#FF0000", 1, 1},
        {"RECTANGLE=1,<fr>,#FF|0000", 5, 5},
        // A line without "=" is all name.
        {"TEXT|", -1, -1},
    };
    for (const auto& c : cases) {
        const TCaretLine at = SyntaxHintCaret(QString::fromUtf8(c.Picture));
        EXPECT_EQ(SyntaxBoldSpan(at.Line, at.Caret), (TBoldSpan{c.From, c.To})) << c.Picture;
    }
}

TEST(SyntaxHint, WrittenSyntaxLineOfText)
{
    const int text = CommandId(QStringLiteral("TEXT"));
    const struct {
        const char* Picture;
        const char* Bold;
    } cases[] = {
        {"TE|XT=1,\"Hi\",0,0,6,2", ""},
        {"TEXT=1,\"Hi\",|0,0,6,2", "pos x"},
        {"TEXT=1,\"Hi\",<f|r>,center", "pos x, pos y, width, height"},
        {"TEXT=1,\"Hi\",<fr>,c|enter", "horizontal alignment"},
    };
    for (const auto& c : cases) {
        const TCaretLine at = SyntaxHintCaret(QString::fromUtf8(c.Picture));
        const TSyntaxLine line = SyntaxLineAt(at.Line, at.Caret, text, QString(), 0);
        EXPECT_EQ(line.Syntax, CommandSyntax(text));
        EXPECT_EQ(SyntaxHintBoldText(SyntaxRuns(line.Syntax, line.Bold.From, line.Bold.To)),
                  QString::fromUtf8(c.Bold))
            << c.Picture;
    }
    // On the name: the optional parameters in italics, without their braces.
    const QList<TSyntaxRun> runs = SyntaxRuns(CommandSyntax(text), -1, -1);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], (TSyntaxRun{QStringLiteral("TEXT=\"range\", \"text\", "), false, false}));
    EXPECT_TRUE(runs[1].Italic);
    EXPECT_TRUE(runs[1].Text.startsWith(QStringLiteral("pos x, pos y")));
    EXPECT_FALSE(runs[1].Text.contains(QLatin1Char('}')));
}

TEST(SyntaxHint, RunsOfAShortSyntax)
{
    using R = TSyntaxRun;
    // Span 1 is "b" and span 3 is "d", counted on through the brace. The separators stay outside
    // the bold run, and an optional parameter in bold keeps its italics.
    const QString syntax = QStringLiteral("NAME=a, b, {c, d}");
    EXPECT_EQ(SyntaxRuns(syntax, 1, 1),
              (QList<R>{{"NAME=a, ", false, false}, {"b", true, false}, {", ", false, false},
                        {"c, d", false, true}}));
    EXPECT_EQ(SyntaxRuns(syntax, 3, 3),
              (QList<R>{{"NAME=a, b, ", false, false}, {"c, ", false, true}, {"d", true, true}}));
    EXPECT_EQ(SyntaxRuns(QStringLiteral("PLAIN"), 0, 0), (QList<R>{{"PLAIN", false, false}}));
    EXPECT_EQ(SyntaxRuns(QStringLiteral("PLAIN=a"), -1, -1), (QList<R>{{"PLAIN=a", false, false}}));
}

TEST(SyntaxHint, MacroAndFunctionLines)
{
    const TCaretLine macro = SyntaxHintCaret(QStringLiteral("MYMAC=1,|2"));
    // With command 0 the syntax comes from the macro text; caret 8 lies after the first comma,
    // hence "second".
    const TSyntaxLine macroLine = SyntaxLineAt(macro.Line, macro.Caret, 0, QStringLiteral("MYMAC=first, second"), 0);
    EXPECT_EQ(SyntaxHintBoldText(SyntaxRuns(macroLine.Syntax, macroLine.Bold.From, macroLine.Bold.To)),
              QStringLiteral("second"));

    // The number passed on is one above FindFunction's result, since 0 stands for no function in
    // the other calls.
    const int function = FindFunction(QStringLiteral("CALC")) + 1;
    ASSERT_GT(function, 0);
    const TSyntaxLine call = SyntaxLineAt(QStringLiteral("[x]=CALC(1+2)"), 6, 0, QString(), function);
    EXPECT_EQ(call.Syntax, FunctionRow(function).Syntax.toString());
    EXPECT_EQ(call.Bold, TBoldSpan{});
    EXPECT_TRUE(SyntaxLineAt(QStringLiteral("; a note"), 2, 0, QString(), 0).Syntax.isEmpty());
}

TEST(SyntaxHint, PreviewWordUnderTheCaret)
{
    // The marker is "^" here because "|" itself separates words: "X=a|b^b|c" gives "bb". Brackets
    // stay part of the word, also with the caret just behind them, while outer blanks and quotes
    // are dropped. Of nested brackets the inner pair counts.
    const struct {
        const char* Picture;
        const char* Word;
    } cases[] = {
        {"TEXT=1,[na^me],0", "[name]"},
        {"TEXT=1,[name]^,0", "[name]"},
        {"IMAGE=1, card^.png ,0", "card.png"},
        {"FONT=Arial,12,,#FF^0000", "#FF0000"},
        {"X=\"a b^\"", "a b"},
        {"X=a|b^b|c", "bb"},
        {"X=[[a^]]", "[a]"},
        {"^", ""},
    };
    for (const auto& c : cases) {
        const TCaretLine at = SyntaxHintCaret(QString::fromUtf8(c.Picture), QLatin1Char('^'));
        EXPECT_EQ(PreviewWordAt(at.Line, at.Caret), QString::fromUtf8(c.Word)) << c.Picture;
    }
}

TEST(SyntaxHint, FlagCheckListRewritesTheLine)
{
    const int font = CommandId(QStringLiteral("FONT"));
    const QStringList legend = FlagLegendItems(font);
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_EQ(legend.first(), QStringLiteral("B) Bold"));
    EXPECT_TRUE(FlagLegendItems(CommandId(QStringLiteral("TEXT"))).isEmpty());
    EXPECT_EQ(FlagItemIndex(CommandId(QStringLiteral("TEXT")), QStringLiteral("TEXT=1")), -1);

    const QString line = QStringLiteral("FONT=Arial,12,ib,#000000");
    EXPECT_EQ(FlagsOfLine(font, line), QStringLiteral("IB"));
    QList<TCheckItem> items = FlagCheckItems(legend, FlagsOfLine(font, line));
    // Sorting puts the checked items first, which the indexes below rely on.
    SortCheckItems(items);
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], (TCheckItem{QStringLiteral("B) Bold"), true}));
    EXPECT_EQ(items[1], (TCheckItem{QStringLiteral("I) Italic"), true}));
    EXPECT_FALSE(items[2].Checked);
    // Ticking U: the letters of the checked items in list order.
    for (TCheckItem& item : items) {
        if (item.Text.startsWith(QLatin1Char('U')))
            item.Checked = true;
    }
    // The line held "ib", but the list has B before I, so the letters come out as BIU and not IBU.
    EXPECT_EQ(CheckedFlagLetters(items), QStringLiteral("BIU"));

    const struct {
        const char* Line;
        const char* Letters;
        // Empty means that the expected line is built in the loop from the defaults.
        const char* Rewritten;
    } cases[] = {
        {"FONT=Arial,12,ib,#000000", "BIU", "FONT=Arial,12,BIU,#000000"},
        {"FONT=Arial,12,B", "", "FONT=Arial,12,"},
        // Missing items up to the flags come from the directive's defaults.
        {"FONT=Arial", "B", ""},
        {"FONT", "T", ""},
    };
    const QStringList defaults = CommandDefaultValues(font);
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.Rewritten);
        if (expected.isEmpty()) {
            const QString name = QString::fromUtf8(c.Line).contains(QLatin1Char('='))
                                     ? QStringLiteral("FONT=Arial,")
                                     : QStringLiteral("FONT=,");
            // The name already holds the comma after the first item, so defaults.value(1) is the
            // second item and the letters are the third. A bare "FONT" keeps its first item empty.
            expected = name + defaults.value(1) + QLatin1Char(',') + QString::fromUtf8(c.Letters);
        }
        EXPECT_EQ(RewriteLineFlags(font, QString::fromUtf8(c.Line), QString::fromUtf8(c.Letters)), expected)
            << c.Line;
    }
}

TEST(SyntaxHint, FlagsThreeItemsEarlierAfterAFrame)
{
    // IMAGE: range, file, position group, ..., flags; a frame in place of
    // the four position values moves the flags three items forward.
    const int image = CommandId(QStringLiteral("IMAGE"));
    const int plain = FlagItemIndex(image, QStringLiteral("IMAGE=1,a.png,0,0,1,1"));
    ASSERT_GT(plain, 3);
    EXPECT_EQ(FlagItemIndex(image, QStringLiteral("IMAGE=1,a.png,<fr>")), plain - 3);
    QString line = QStringLiteral("IMAGE=1,a.png,<fr>");
    // The line already has items 0 to 2. The loop adds plain - 6 empty ones, and the last comma
    // starts the flags: were plain 8, the loop would add two commas and PT would be item 5 = 8 -
    // 3.
    for (int k = 3; k < plain - 3; ++k)
        line += QLatin1Char(',');
    line += QStringLiteral(",PT");
    EXPECT_EQ(FlagsOfLine(image, line), QStringLiteral("PT"));
}

} // namespace
