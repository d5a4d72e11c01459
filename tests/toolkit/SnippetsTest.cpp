/*
 * Follows snippets from their definition file to the inserted text. Parse turns the file into
 * banks, which are looked up by a case-sensitive key letter or by a panel button's label. The text
 * found can then pass through a counter object, whose state lasts from one insertion to the next.
 * The copy and mail functions are independent of the banks and are held to their exact output,
 * line ends included.
 */
#include "toolkit/Snippets.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(SnippetsTest, TheDefaultFileGivesSixSnippetsAtPositionsOneToSix)
{
    const TSnippetBanks banks = TSnippetBanks::Parse(TSnippetBanks::DefaultFileText());
    struct Expected {
        char key;
        const char* caption;
        int position;
        const char* text;
    } const expected[] = {
        {'l', "LINK", 1, "LINK=data.xlsx"},
        {'t', "TEXT", 2, "FONT=Arial,12,,#000000\nTEXT=1-{(text)},[text],0,0,100%,100%"},
        {'h', "HTMLTEXT", 3,
         "HTMLFONT=font_#COUNTER1#_,Arial,12,,#000000\n"
         "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font_#COUNTER1#_"},
        {'p', "IMAGE", 4, "IMAGE=1-{(img)},[img],0,0,100%,100%,0,PN"},
        {'i', "ICON", 5, "ICON=,(_#COUNTERA#_),_#COUNTERA#_.png"},
        {'I', "ICONS", 6, "ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        const TSnippet& snippet = banks.ForKey(QChar(e.key));
        EXPECT_EQ(Str(snippet.Caption), e.caption);
        EXPECT_EQ(snippet.Position, e.position);
        EXPECT_EQ(Str(snippet.Text), e.text);
    }
    // Case matters: "l" and "i" are defined above, yet "L" is unknown, and "I" is a snippet of its
    // own. An unknown key gives an empty snippet.
    EXPECT_TRUE(banks.ForKey(u'L').IsEmpty());
    EXPECT_TRUE(banks.ForKey(u'1').IsEmpty());
}

TEST(SnippetsTest, DefinitionsContinuationsAndPositions)
{
    const TSnippetBanks banks = TSnippetBanks::Parse(S("ignored before any definition\n"
                                                       "aFirst:one\n"
                                                       "two\n"
                                                       "1Other:not a letter\n"
                                                       "three\n"
                                                       ":four\n"
                                                       "bC:\\path\\file\n"
                                                       "a:replaced\n"));
    // A definition of another first character keeps the continuation target.
    EXPECT_EQ(Str(banks.ForKey(u'a').Text), "replaced");
    // The line starting with "1" stores nothing under a letter but still uses up position 2, so b
    // gets 3 and the second a gets 4. The redefinition replaces caption, text and position
    // together, and the earlier continuations are gone.
    EXPECT_EQ(banks.ForKey(u'a').Position, 4);
    EXPECT_EQ(Str(banks.ForKey(u'a').Caption), "");
    // A continuation holding ":" after its first character is a definition.
    EXPECT_EQ(Str(banks.ForKey(u'b').Caption), "C");
    // The split is at the first ":" after the key. A continuation that starts with a drive letter
    // and a colon would therefore be read as a definition.
    EXPECT_EQ(Str(banks.ForKey(u'b').Text), "\\path\\file");
    EXPECT_EQ(banks.ForKey(u'b').Position, 3);
}

TEST(SnippetsTest, FirstVersionOfAReplacedSnippetKeepsItsContinuations)
{
    // "two" joins a; "1Y:z" is a definition and adds nothing to a's text; "three" still goes to a.
    const TSnippetBanks banks = TSnippetBanks::Parse(S("aX:one\ntwo\n1Y:z\nthree\n"));
    EXPECT_EQ(Str(banks.ForKey(u'a').Text), "one\ntwo\nthree");
}

TEST(SnippetsTest, PanelButtonsAndTheirSnippets)
{
    QString file;
    // Builds lines such as "aCap0:text0" for the keys a to x. The third has no caption, which
    // makes its button show the key instead.
    for (int i = 0; i < 24; ++i)
        file += QString(QChar(char16_t(u'a' + i))) + (i == 2 ? QString() : S("Cap") + QString::number(i)) +
                S(":text") + QString::number(i) + u'\n';
    const TSnippetBanks banks = TSnippetBanks::Parse(file);
    const auto buttons = banks.PanelButtons();
    ASSERT_EQ(buttons.size(), 22); // positions above 22 get no button
    // Buttons follow file order, so index 2 holds position 3.
    EXPECT_EQ(Str(buttons[2].second), "c");
    EXPECT_EQ(Str(banks.ForButton(S("c"))->Text), "text2");
    EXPECT_EQ(Str(banks.ForButton(S("Cap5"))->Text), "text5");
    EXPECT_EQ(Str(banks.ForKey(u'x').Text), "text23"); // still reachable by its key
    // An unknown label gives a null pointer, unlike ForKey, so the result needs a check before
    // use.
    EXPECT_EQ(banks.ForButton(S("none")), nullptr);
}

TEST(SnippetsTest, CountersStepOncePerInsertion)
{
    const TSnippetBanks banks = TSnippetBanks::Parse(TSnippetBanks::DefaultFileText());
    // One object serves all the calls below, so their order determines the expected numbers.
    TSnippetCounters counters;
    const QString html = banks.ForKey(u'h').Text;
    // The placeholder's underscores are its own: "font_#COUNTER1#_" gives "font1".
    EXPECT_EQ(Str(counters.Expand(html)),
              "HTMLFONT=font1,Arial,12,,#000000\n"
              "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font1");
    // The first insertion used COUNTER1 twice and got 1 both times; only a new call moves it on to
    // 2.
    EXPECT_TRUE(counters.Expand(html).contains(S("font2,Arial")));
    const QString icon = banks.ForKey(u'i').Text;
    // COUNTERA yields letters and starts at A, untouched by the steps of COUNTER1.
    EXPECT_EQ(Str(counters.Expand(icon)), "ICON=,(A),A.png");
    EXPECT_EQ(Str(counters.Expand(icon)), "ICON=,(B),B.png");
    // Only the upper-case form starts a step; then every case is replaced.
    EXPECT_EQ(Str(counters.Expand(S("_#counter3#_"))), "_#counter3#_");
    // The result is 1, so the lower-case call before did not use up a number.
    EXPECT_EQ(Str(counters.Expand(S("_#COUNTER3#_ _#Counter3#_"))), "1 1");
}

TEST(SnippetsTest, CopyToForms)
{
    const QString text = S("A=<1>\nB=2\n");
    // The colour number has red in its lowest byte, so 0xFF0000 is blue and must be swapped to
    // give #0000FF. Angle brackets are escaped in this form alone, and line feeds stay as they
    // are.
    EXPECT_EQ(Str(CopyForBgg(text, 0xFF0000)), "[c][COLOR=#0000FF]A=&lt;1&gt;\nB=2\n[/COLOR][/c]");
    EXPECT_EQ(Str(CopyForBgg(S("x"), 0x00A5FF)), "[c][COLOR=#FFA500]x[/COLOR][/c]");
    // Four leading blanks mark each line as code, and line ends become CR LF.
    EXPECT_EQ(Str(CopyForReddit(text)), "    A=<1>\r\n    B=2\r\n");
    // The text's final line feed is dropped before the closing tags, and one CR LF follows them.
    EXPECT_EQ(Str(CopyForBgdf(text)), "[color=blue][size=12pt][font=courier]A=<1>\r\nB=2[/font][/size][/color]\r\n");
    EXPECT_EQ(Str(CopyForDiscord(S("one"))), "```one```\r\n");
}

TEST(SnippetsTest, TheMailAddressEncodesTheScript)
{
    const QString address =
        MailAddressWithScript(S("help@example.org"), {S("TEXT=1,100% & more"), S("X=?#")}, {S("W=1")});
    // The script's own "&", "#" and "%" must be encoded, or they would end the body or read as
    // escapes: "100%" becomes "100%25". Line breaks are sent as %0D%0A, and each list follows its
    // own row of equals signs.
    EXPECT_EQ(Str(address),
              "mailto:help@example.org?subject=Question%20about%20Quillor&body="
              "Hi%20Kelv,%20I%20have%20a%20question:%0D%0A%0D%0A%0D%0A%0D%0A"
              "====================%0D%0A"
              "TEXT%3D1%2C100%25%20%26%20more%0D%0AX%3D%3F%23%0D%0A"
              "====================%0D%0AW%3D1%0D%0A");
}

} // namespace
