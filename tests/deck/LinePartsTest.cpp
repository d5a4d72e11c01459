// The name helpers the validation passes use on every line: what they give
// must be what SplitLineParts and UpperName give, on every kind of line.
#include "deck/LineParts.h"
#include "DeckTestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// "<" and ">" stand for the segment marks #1 and #2.
QString LinePartsCaseText(const char* text)
{
    QString s = QString::fromUtf8(text);
    // The replacements work in place and chain because each returns the string itself. The marks
    // are control characters, so the table spells them with printable signs; a case therefore
    // cannot contain a literal "<" or ">".
    s.replace(u'<', QChar(1)).replace(u'>', QChar(2));
    return s;
}

TEST(LineParts, NameHelpersAgreeWithSplitLineParts)
{
    const char* const lines[] = {
        "TEXT=1,a,0,0,1,1", " text =x", "\tInclude\t=a.txt", "include", "INCLUDE", "=x", "", "   ",
        "< include >=x", "<include=x", "include>=x", "[label1]=a|b|c", "[Ab]=x=y", "stra\u00DFe=1",
        "\u0131nclude=x", "\u017Fection=x", "macro", "END=", "endx", "END =1", "\u00E9nd=", "a\u00A0b=1",
    };
    const char* const words[] = {"INCLUDE", "SECTION", "STRASSE", "END", "MACRO", "TEXT", "", "[LABEL1]"};
    // One buffer serves the whole loop and starts with text in it, so UpperNameInto has to replace
    // what it finds. If it appended, or returned early on a line without a name such as "", the
    // text of an earlier line would show up in the comparison.
    QString buffer = QStringLiteral("left over from an earlier line");
    for (const char* raw : lines) {
        const QString line = LinePartsCaseText(raw);
        const TLineParts parts = SplitLineParts(line);
        EXPECT_EQ(LineNameView(line).toString(), parts.Name) << raw;
        UpperNameInto(line, buffer);
        EXPECT_EQ(buffer, UpperName(line)) << raw;
        // Both answers are compared, the matches and the mismatches: for "endx" the word END must
        // be refused just as UpperName refuses it. The empty word covers lines that have no name.
        for (const char* word : words)
            EXPECT_EQ(UpperNameIs(line, QLatin1String(word)), UpperName(line) == QLatin1String(word))
                << raw << " / " << word;
    }
}

TEST(LineParts, NonAsciiNamesAreUpperCasedInFull)
{
    // Upper-casing that changes a name's length or turns it into ASCII.
    EXPECT_TRUE(UpperNameIs(QString::fromUtf8("stra\u00DFe=1"), QLatin1String("STRASSE")));
    // The dotless i upper-cases to a plain I, so a name with a non-ASCII letter can still equal an
    // ASCII keyword.
    EXPECT_TRUE(UpperNameIs(QString::fromUtf8("\u0131nclude=x"), QLatin1String("INCLUDE")));
    QString name;
    UpperNameInto(QString::fromUtf8("\u00E9t\u00E9=1"), name);
    EXPECT_EQ(name, QString::fromUtf8("\u00C9T\u00C9"));
}

TEST(LineParts, BlockLineNames)
{
    for (const char* name : {"IF", "ELSEIF", "ELSE", "ENDIF", "SELECT", "CASE", "CASEELSE", "ENDSELECT"})
        EXPECT_TRUE(IsBlockLineName(QString::fromLatin1(name))) << name;
    // The name must already be in upper case ("if" is refused) and must match as a whole ("IFX"
    // and "END" are refused although they share letters with block names).
    for (const char* name : {"", "if", "IFX", "END", "NEXT", "FOR"})
        EXPECT_FALSE(IsBlockLineName(QString::fromLatin1(name))) << name;
}

// The mode and custom text go into the deck's script; cut is what must remain of the line. In the
// cases mode 0 cuts at two apostrophes, mode 1 at two semicolons and mode 2 at the custom text
// written twice.
struct InlineCommentCase {
    int mode;
    const char* custom;
    const char* line;
    const char* cut;
};

TEST(LineParts, InlineCommentsAreCutAtTheDoubledMark)
{
    // The mark counts only when doubled: with "//" as the custom mark, "x // y //// z" keeps its
    // first "//" and is cut at "////". The blanks before the cut go too, which leaves "x // y".
    const InlineCommentCase cases[] = {
        {1, "", "TEXT=1 ;; note", "TEXT=1"},
        {1, "", ";;all", ""},
        {1, "", "a;b ; c", "a;b ; c"},
        {1, "", "a;", "a;"},
        {1, "", "\"x;;y\",1", "\"x"}, // inside quotes too
        {0, "", "TEXT=1 '' note ;;", "TEXT=1"},
        {2, "#", "x ## y", "x"},
        {2, "//", "x // y //// z", "x // y"},
        {2, "//", "x // y", "x // y"},
        {2, "", "x ;; y", "x ;; y"}, // an empty mark cuts nothing
    };
    for (const InlineCommentCase& c : cases) {
        TDeck deck;
        deck.EditScript(TestKey()).CommentMode = c.mode;
        deck.EditScript(TestKey()).CustomComment = QString::fromUtf8(c.custom);
        deck.EditScript(TestKey()).InlineComments = true;
        EXPECT_EQ(CutInlineComment(deck, QString::fromUtf8(c.line)), QString::fromUtf8(c.cut)) << c.line;
    }
    TDeck off;
    off.EditScript(TestKey()).InlineComments = false;
    // With inline comments off the mark stays, but the line is still trimmed at both ends.
    EXPECT_EQ(CutInlineComment(off, QStringLiteral(" x ;; y ")), QStringLiteral("x ;; y"));
}

struct StayCase {
    QStringList lines;
    // Passed on as the last argument. When true, a blank line or an inline comment is enough to
    // need a rebuild; a line that is a comment as a whole needs one even when this is false.
    bool blanksAndInlineComments;
    bool stay;
};

TEST(LineParts, LinesStayAsTheyAreUnlessAPassWouldChangeOne)
{
    // The name is matched whole, without regard to case or surrounding blanks: " Include =
    // part.qlr" counts as INCLUDE, while "INCLUDES=x" and "xinclude=y" do not. A script without
    // lines has nothing to change and stays.
    const StayCase cases[] = {
        {{"TEXT=1,a,0,0,1,1", "[a]=b|c"}, true, true},
        {{"TEXT=1", ""}, true, false},
        {{"TEXT=1", ""}, false, true},
        {{"TEXT=1", ";note"}, false, false},
        {{"TEXT=1 ;; note"}, true, false},
        {{"TEXT=1 ;; note"}, false, true},
        {{" Include = part.qlr"}, false, false},
        {{"INCLUDES=x", "xinclude=y"}, true, true},
        {{}, true, true},
    };
    for (const StayCase& c : cases) {
        TDeck deck;
        deck.EditScript(TestKey()).InlineComments = true;
        for (int i = 0; i < c.lines.size(); ++i) {
            deck.EditScript(TestKey()).Lines.Add(c.lines[i]);
            // The numbers are texts counted from 1 and run parallel to the lines. Without them the
            // answer would be false whatever the lines say, as the last check shows.
            deck.EditScript(TestKey()).SourceLineNumbers.Add(QString::number(i + 1));
        }
        EXPECT_EQ(LinesStayAsTheyAre(deck, {QLatin1String("INCLUDE")}, c.blanksAndInlineComments), c.stay)
            << c.lines.join(u'/').toStdString();
    }
    // Lines without their source line numbers are rebuilt.
    TDeck deck;
    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("TEXT=1"));
    EXPECT_FALSE(LinesStayAsTheyAre(deck, {QLatin1String("INCLUDE")}, true));
}

} // namespace
