/*
 * Runs small scripts through a full validation and compares what is left behind: label values,
 * working lines with their source numbers, frames, settings and messages. Tables of cases go
 * through two helpers that build a fresh ScriptRun per script, so no label, frame or random state
 * passes from one case to the next. Tests that need other settings change them on their own
 * ScriptRun before calling Validate, since the label steps run inside that call. The last tests
 * skip the validation and call the flag parser, the suffix parser and the value generator
 * directly.
 */
#include "labels/LabelTestSupport.h"

#include "labels/LabelGenerator.h"
#include "toolkit/Catalogue.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Validates one script per case and demands silence as well as the right value, so a definition
// that gives the expected text but also reports something still fails. The script is streamed into
// both checks because a failure would otherwise not show which table row it came from.
void ExpectLabels(std::initializer_list<LabelCase> cases)
{
    for (const LabelCase& c : cases) {
        ScriptRun run;
        const QString script = QString::fromUtf16(c.script);
        run.Validate(script);
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value)) << script.toStdString();
        EXPECT_TRUE(run.Messages().isEmpty()) << script.toStdString() << ": "
                                              << run.Messages().join(QLatin1Char('\n')).toStdString();
    }
}

// A number after the name repeats the sequence, or with a minus cuts it: -2 keeps a|b of a|b|c,
// while -5 on two elements leaves both. With a kind letter in front, the number is how many
// elements go into one value, so c with 2 turns a|b|c into ab|ac|bc.
TEST(LabelDefinitions, CountsFlagsAndKinds)
{
    // The order of the results is part of what is checked. E keeps arrangements where no element
    // stays in its own place, so a|b|c leaves bca and cab. F and B both take neighbours round the
    // ring, but B walks it backwards after ab. In a filter, A:2 asks for exactly two, A:0 for none
    // and a bare A for at least one. Sorting compares text, which puts 10 before 9, and (n) stands
    // for the number of elements in [n], giving 3.
    ExpectLabels({
        {u"[a] = x", u"[A]", u"x"},
        {u"[a]3 = x", u"[A]", u"xxx"},
        {u"[a]3 = x|y", u"[A]", u"x|y|x|y|x|y"},
        {u"[a]-2 = a|b|c", u"[A]", u"a|b"},
        {u"[a]-5 = a|b", u"[A]", u"a|b"},
        {u"[a]0 = x", u"[A]", u""},
        {u"[a]x = y", u"[A]", u"y"},
        {u"[a] = \"x, y\"", u"[A]", u"\"x, y\""},
        {u"c[a]2 = a|b|c", u"[A]", u"ab|ac|bc"},
        {u"C[a]2 = a,b,c", u"[A]", u"ab|ac|bc"},
        {u"p[a]2 = a|b|c", u"[A]", u"ab|ac|ba|bc|ca|cb"},
        {u"cr[a]2 = a|b", u"[A]", u"aa|ab|bb"},
        {u"CQR[a]2 = a|b", u"[A]", u"aa|ab|bb"},
        {u"pr[a]2 = a|b", u"[A]", u"aa|ab|ba|bb"},
        {u"e[a]3 = a|b|c", u"[A]", u"bca|cab"},
        {u"F[a]2 = a|b|c", u"[A]", u"ab|bc|ca"},
        {u"B[a]2 = a|b|c", u"[A]", u"ab|ca|bc"},
        {u"f[a] = a|b|c", u"[A]", u"a|b|c"},
        {u"ck2[a]2 = a|b|c|d", u"[A]", u"ab|ac"},
        // Tests that reject candidates.
        {u"px[a]2 = a|b", u"[A]", u"ab"},
        {u"ps[a]2 = a|b|c", u"[A]", u"ab"},
        {u"pr[a]2;A:2 = a|b", u"[A]", u"aa"},
        {u"pr[a]2;A = a|b", u"[A]", u"aa|ab|ba"},
        {u"pr[a]2;A:1;B:1 = a|b", u"[A]", u"ab|ba"},
        {u"pr[a]2;A:0 = a|b", u"[A]", u"bb"},
        {u"pri[a]2 = a|b", u"[A]", u"ab|ba"},
        {u"pro[a]2 = a|b", u"[A]", u"aa|bb"},
        {u"prwwhv[a]2 = 0|1", u"[A]", u"00|01|11"},
        {u"pr[a]2;SPOT:1,1 = a|b", u"[A]", u"aa|bb"},
        {u"crd[a]1 = a|ab|b", u"[A]", u"a|ab"},
        // Sorting and shuffling.
        {u"a[a] = b|10|9|A", u"[A]", u"10|9|A|b"},
        {u"z[a] = 1|3|2", u"[A]", u"3|2|1"},
        {u"ca[a]1 = b|c|a", u"[A]", u"a|b|c"},
        // Functions in values, and references resolved first.
        {u"[a] = CONCAT(x, 3)", u"[A]", u"xxx"},
        {u"[n] = 3\n[a] = REPEAT(x, [n])", u"[A]", u"xxx"},
        {u"[a] = y\n[a] = [a]|x", u"[A]", u"y|x"},
        {u"[a] = x|y\n[b]2 = [a]", u"[B]", u"x|y|x|y"},
        {u"[n] = 1|2|3\n[m] = 1\n[a] = {(n)+[m]}", u"[A]", u"{3+1}"},
    });
}

// Four places filled from five elements with repetition give 5 * 5 * 5 * 5 = 625 values. Comparing
// the size of the set with the size of the list catches duplicates, which a count alone would
// miss.
TEST(LabelDefinitions, ManyGeneratedValues)
{
    ScriptRun run;
    run.Validate(QStringLiteral("pr[a]4 = a|b|c|d|e"));
    const QStringList values = run.Label(QStringLiteral("[A]")).split(QLatin1Char('|'));
    EXPECT_EQ(values.size(), 625);
    EXPECT_EQ(QSet<QString>(values.begin(), values.end()).size(), 625);
    for (const QString& v : values)
        EXPECT_EQ(v.size(), 4);
}

// Random results can't be compared with a fixed text without tying the test to one generator, so
// it checks properties first and then that a second run agrees with the first.
TEST(LabelDefinitions, RandomLabelsKeepWhatTheFirstStepDrew)
{
    ScriptRun run;
    run.Validate(QStringLiteral("SEED=7\nn[a] = 1|2|3|4|5|6|7|8\nct5[b]2 = a|b|c"));
    const QString shuffled = run.Label(QStringLiteral("[A]"));
    // Sorting the shuffled values must give back 1 to 8, which shows that the shuffle lost nothing
    // and doubled nothing. Text order is enough here because the values are single digits.
    QStringList sorted = shuffled.split(QLatin1Char('|'));
    sorted.sort();
    EXPECT_EQ(sorted.join(QLatin1Char('|')), QStringLiteral("1|2|3|4|5|6|7|8"));
    const QStringList drawn = run.Label(QStringLiteral("[B]")).split(QLatin1Char('|'));
    // Two of a|b|c without repetition allow just ab, ac and bc, so five draws must contain
    // repeats. The size shows that repeats are kept rather than merged.
    EXPECT_EQ(drawn.size(), 5);
    for (const QString& d : drawn)
        EXPECT_TRUE(QStringList({"ab", "ac", "bc"}).contains(d)) << d.toStdString();
    // The same seed draws the same again.
    ScriptRun again;
    // The script has to be the same text, including the order of the two labels, because both take
    // their numbers from one seeded sequence.
    again.Validate(QStringLiteral("SEED=7\nn[a] = 1|2|3|4|5|6|7|8\nct5[b]2 = a|b|c"));
    EXPECT_EQ(again.Label(QStringLiteral("[A]")), shuffled);
    EXPECT_EQ(again.Label(QStringLiteral("[B]")), run.Label(QStringLiteral("[B]")));
}

// With merging on, a definition appends to the label instead of replacing it, so the value shows
// how often the definitions ran. The first step does not count: a depth of 3 leaves 3 - 1 = 2
// rounds of 1|2, and a depth of 4 leaves three copies of a single 1.
TEST(LabelDefinitions, LabelMergeAppendsOncePerReportingStep)
{
    ScriptRun run;
    run.Validate(QStringLiteral("LABELMERGE=ON\n[a]=1\n[a]=2"));
    EXPECT_EQ(run.Label(QStringLiteral("[A]")), QStringLiteral("1|2"));

    ScriptRun three;
    // The depth has to be set before Validate, which reads it while running the steps.
    three.Settings.Main.FrameInception = 3;
    three.Validate(QStringLiteral("LABELMERGE=ON\n[a]=1\n[a]=2"));
    EXPECT_EQ(three.Label(QStringLiteral("[A]")), QStringLiteral("1|2|1|2"));

    // FRAMEREC sets the depth from the script.
    ScriptRun framerec;
    // FRAMEREC is the first line and the settings are left alone, so the three copies can come
    // from the script's own value alone.
    framerec.Validate(QStringLiteral("FRAMEREC=4\nLABELMERGE=ON\n[a]=1"));
    EXPECT_EQ(framerec.Label(QStringLiteral("[A]")), QStringLiteral("1|1|1"));
    EXPECT_EQ(framerec.Deck.Script().FrameInception, 4);
}

// A script with the complete list of messages it must give, in order. An empty list means that the
// script must pass without a message.
struct MessageCase {
    const char16_t* script;
    QStringList messages;
};

// Compares whole lists, so an extra message, a missing one or one reported twice fails the case.
// That matters because the label steps read the same lines repeatedly, and an error found in more
// than one step could easily show up again.
void ExpectMessages(std::initializer_list<MessageCase> cases)
{
    for (const MessageCase& c : cases) {
        ScriptRun run;
        const QString script = QString::fromUtf16(c.script);
        run.Validate(script);
        EXPECT_EQ(run.Messages(), c.messages) << script.toStdString();
    }
}

// Closes the list when the label pass gives up. An unfinished multi-line block ends with a text of
// its own instead, as its case below shows.
const QString kInvalidLabelsText = QStringLiteral("Invalid labels, validation aborted");

TEST(LabelPass, ErrorsOfTheReportingStepNameTheirLine)
{
    ExpectMessages({
        {u"CARDS=1\nL[a] = x|y",
         {"2: Invalid label flag <L>, only C/CR/P/PR/E/ER/F/B (DXS) N (AZ) (IO) (WHGMVQUY) TK are accepted",
          kInvalidLabelsText}},
        {u"Q[a] = x",
         {"1: Invalid label flag <>, only C/CR/P/PR/E/ER/F/B (DXS) N (AZ) (IO) (WHGMVQUY) TK are accepted",
          kInvalidLabelsText}},
        {u"IF=1=1\n[a]=1\nENDIF", {"2: Label definition not supported between IF/ENDIF directives", kInvalidLabelsText}},
        {u"SELECT=1\n[a]=1\nENDSELECT",
         {"2: Label definition not supported between SELECT/ENDSELECT directives", kInvalidLabelsText}},
        {u"FOR=A,1,2\n[a]=1\nNEXT", {"2: Label definition not supported between FOR/NEXT directives", kInvalidLabelsText}},
        {u"IF=1=1\n<f>=1,1,1,1\nENDIF",
         {"2: Frame definition not supported between IF/ENDIF directives", kInvalidLabelsText}},
        {u"SELECT=1\n<f>=1,1,1,1\nENDSELECT",
         {"2: Frame definition not supported between SELECT/ENDSELECT directives", kInvalidLabelsText}},
        {u"<f>=1,1,1",
         {"1: Invalid frame definition, syntax: <name> = position x, position y, width, height", kInvalidLabelsText}},
        {u"IF=1=1\nTEXT=1,a,0,0,1,1", {"Error: IF is lacking its closing ENDIF", kInvalidLabelsText}},
        {u"ENDIF", {"Error: ENDIF is lacking its opening IF", kInvalidLabelsText}},
        {u"SELECT=1", {"Error: SELECT is lacking its closing ENDSELECT", kInvalidLabelsText}},
        {u"NEXT", {"Error: NEXT is lacking its opening FOR", kInvalidLabelsText}},
        {u"LABELMERGE=maybe",
         {"1: Invalid LABELMERGE switch value <maybe>, only ON/OFF are accepted", kInvalidLabelsText}},
        {u"LABELMERGE=on,off",
         {"1: Incorrect directive syntax <LABELMERGE=merge ON/OFF> : LABELMERGE=on,off", kInvalidLabelsText}},
        {u"CARDS=1\n[a] = TRIMSTRING(x)",
         {"2: Incorrect function  syntax <TRIMSTRING(string{, flags RL})> : x", kInvalidLabelsText}},
        {u"{TEXT=1,\nhello", {"1: Multi-line start without end", "Invalid multi-line, validation aborted"}},
        // Recursion: the name is taken out of the value; frame errors are
        // reported by both steps.
        {u"[a] = HTMLTOANSI(x\\91\\A\\93\\)",
         {"1: Label definition is recursive: [A]=x[A]", "1: Label definition is recursive: [A]=x[A]",
          kInvalidLabelsText}},
        {u"<box>=1,1,4,4\nTEXT=1,a,<box, XX>,1,1",
         {"2: Invalid frame type: XX, valid frame are: " + AnchorCodeList(),
          "2: Invalid frame type: XX, valid frame are: " + AnchorCodeList(), kInvalidLabelsText}},
    });
}

TEST(LabelPass, AChainOfLabelsThatNeverEndsStops)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[b] = HTMLTOANSI(\\91\\C\\93\\)\n[c] = HTMLTOANSI(\\91\\B\\93\\)\nTEXT=1,[b],0,0,1,1"));
    // Stops the test here if there are no messages, because the next lines read the first and last
    // entries of the list.
    ASSERT_FALSE(run.Messages().isEmpty());
    // Compares just the beginning, which leaves open which of the two labels is named when the
    // resolving gives up.
    EXPECT_TRUE(run.Messages()[0].startsWith(QStringLiteral("3: Label definition is recursive: [")));
    EXPECT_EQ(run.Messages().last(), kInvalidLabelsText);
}

// Labels that name each other in a loop never get values: the placeholder
// a missing label gets would hide the loop, so it is reported on the line
// that closes it. A chain ending at a label that is missing is no loop.
TEST(LabelPass, ALoopOfLabelsIsReportedOnItsLine)
{
    ExpectMessages({
        {u"[a]=[b]\n[b]=[a]\nCARDS=1\nTEXT=1,[a],0,0,1,1",
         {"1: Label definition is recursive: [A]=[B]", kInvalidLabelsText}},
        {u"CARDS=1\n[a]=x[b]\n[b]=[c]\n[c]=y[a]\nTEXT=1,[a],0,0,1,1",
         {"2: Label definition is recursive: [A]=x[B]", kInvalidLabelsText}},
        {u"[a]=[b]\n[b]=[c]\nCARDS=1\nTEXT=1,[a],0,0,1,1", {}},
        {u"[a]=[b]\n[b]=x\nCARDS=1\nTEXT=1,[a],0,0,1,1", {}},
    });
}

TEST(LabelPass, UndefinedLabelsArePlaceholdersOrErrors)
{
    // By default a missing label is no error: its upper-case name stands in the line without
    // brackets. The name is also noted in the to-do list and among the link fields, so the gap can
    // still be found although the validation passes.
    ScriptRun run;
    run.Validate(QStringLiteral("CARDS=1\nTEXT=1,[nope],0,0,1,1"));
    EXPECT_TRUE(run.Messages().isEmpty());
    EXPECT_EQ(run.Lines()[1], QStringLiteral("TEXT=1,NOPE,0,0,1,1"));
    EXPECT_EQ(run.Deck.Script().TodoList.ToStringList(), QStringList({QStringLiteral("Missing: [NOPE]")}));
    EXPECT_EQ(run.Deck.Script().LinkFieldNamesText(), QStringLiteral("NOPE"));

    ScriptRun strict;
    strict.Settings.Main.UseLabelholders = false;
    strict.Validate(QStringLiteral("CARDS=1\nTEXT=1,[nope],0,0,1,1"));
    EXPECT_EQ(strict.Messages(), QStringList({QStringLiteral("2: Label unknown: <[NOPE]>"), kInvalidLabelsText}));

    // A label defined after the line that uses it is found by step 2.
    ScriptRun later;
    // The first step meets [b] before its definition. The line must not be settled with the
    // placeholder then, or the later step would have no reference left to replace.
    later.Validate(QStringLiteral("TEXT=1,[b],0,0,1,1\n[b]=2"));
    EXPECT_TRUE(later.Messages().isEmpty());
    EXPECT_EQ(later.Lines()[0], QStringLiteral("TEXT=1,2,0,0,1,1"));
}

// A label with several elements goes into a directive as one marked segment, while a label with a
// single element goes in as bare text, as [a] = x shows.
TEST(LabelReferences, SequencesGoInAsSegments)
{
    // Pairs a script with its last line only, so the directive under test has to come last.
    struct Case {
        const char16_t* script;
        const char16_t* line; // the last working line, segment marks as { }
    };
    // Commas inside number elements become semicolons, so that 1,2 is not split into two
    // parameters of the directive. [a:2,2] takes two characters from the second on, abc giving bc,
    // and -1 takes the last one. Nested references go by position: [n] = 1|2 picks the first
    // element of card1 and the second of card2, hence a|d. Within braces the elements are spread
    // over separate expressions, {1*2}|{2*2}, rather than put into one.
    const Case cases[] = {
        {u"[a] = x|y\ntext = 1, [a], 0, 0, 1, 1", u"TEXT=1, {x|y}, 0, 0, 1, 1"},
        {u"[a] = 1,2|3,4\nTEXT = 1, [a], 0, 0, 1, 1", u"TEXT=1, {1;2|3;4}, 0, 0, 1, 1"},
        {u"[a] = a b|c\nTEXT = 1, [a], 0, 0, 1, 1", u"TEXT=1, {\"a b|c\"}, 0, 0, 1, 1"},
        {u"[a] = x\nTEXT = 1, [A], 0, 0, 1, 1", u"TEXT=1, x, 0, 0, 1, 1"},
        {u"[a] = abc|def\nTEXT=1,[a:2,2]", u"TEXT=1,{bc|ef}"},
        {u"[a] = abc|def\nTEXT=1,[a:-1]", u"TEXT=1,{c|f}"},
        {u"[a] = abc|def\nTEXT=1,[a:0]", u"TEXT=1,{abc|def}"},
        {u"[a] = abc|def\nTEXT=1,[a:2]", u"TEXT=1,{b|e}"},
        {u"[a] = x|y\n[b] = z\nTEXT=1,[a|b]", u"TEXT=1,{x|y|z}"},
        {u"[n] = 1|2\n[card1] = a|b\n[card2] = c|d\nTEXT=1,[card[n]],0,0,1,1", u"TEXT=1,{a|d},0,0,1,1"},
        {u"[names] = p|q\n[p] = 1|2\n[q] = 3|4\nTEXT=1,[[names]]", u"TEXT=1,{1|4}"},
        {u"[a] = 1|2\nTEXT=1,{[a]*2}", u"TEXT=1,{1*2}|{2*2}"},
        {u"[a] = x|y\nTEXT=1,\"Card [a]\"", u"TEXT=1,\"Card {x|y}\""},
        {u"[a] = x|y\nTEXT=1,[nope:1]", u"TEXT=1,\u00ABNOPE:1\u00BB"},
    };
    for (const Case& c : cases) {
        ScriptRun run;
        const QString script = QString::fromUtf16(c.script);
        run.Validate(script);
        // The label lines stay among the working lines, so the directive is found by counting from
        // the end.
        EXPECT_EQ(run.Line(run.Deck.Script().Lines.Count() - 1), QString::fromUtf16(c.line)) << script.toStdString();
    }
}

// In a definition the text around the reference is repeated for each element and one pair of
// quotes encloses the whole sequence. A directive keeps the quoted text once, with the segment
// inside it.
TEST(LabelReferences, AReferenceInAQuotedValueMakesAQuotedSequence)
{
    ExpectLabels({{u"[a] = x|y\n[t] = \"Card [a]\"", u"[T]", u"\"Card x|Card y\""}});
}

TEST(LabelLoops, ConditionsAndLoops)
{
    // A condition works element by element: [b] = 1|2|1 exceeds 1 at the second place alone, so
    // x|y|z takes just q. A loop variable is replaced wherever its letter stands, even within a
    // word, which is why [title] with i = 2 becomes [T2TLE]. With %& the rounds are joined into
    // one label, and a bare % sets a label just when it has no value yet.
    ExpectLabels({
        {u"[a] = x|y|z\n[b] = 1|2|1\n[a]%[b]>1 = p|q|r", u"[A]", u"x|q|z"},
        {u"[a] = x|y|z\n[b] = 1|2|1\n[a]%([b]>1) = p|q|r", u"[A]", u"x|q|z"},
        {u"[a] = x|y|z\n[b] = 1|2|1\n[a]%[b]<>1 = p|q|r", u"[A]", u"x|q|z"},
        {u"[x_i]%,i,1,3 = v_i", u"[X_2]", u"v_2"},
        {u"[title]%,i,1,2 = it", u"[T2TLE]", u"2t"},
        {u"[s]%&,i,1,3 = i", u"[S]", u"1|2|3"},
        {u"[s]%&,i,1,3 = a i", u"[S]", u"\"a 1|a 2|a 3\""},
        {u"[a]% = 5", u"[A]", u"5"},
        {u"[a] = 1\n[a]% = 5", u"[A]", u"1"},
        {u"[c_k]%,k,red|green = k!", u"[C_GREEN]", u"GREEN!"},
        {u"[n] = 3\n[x_i]%,i,1,[n] = i", u"[X_3]", u"3"},
        {u"[x_i]%,i,1,5,2 = i", u"[X_5]", u"5"},
        {u"[a]%1>0 = yes", u"[A]", u"yes"},
        {u"[a] = no\n[a]%1>2 = yes", u"[A]", u"no"},
    });
    // A negative step counts down, and Names gives the labels in the order they were defined, so
    // X_3 comes first.
    ScriptRun down;
    down.Validate(QStringLiteral("[x_i]%,i,3,1,-1 = v"));
    EXPECT_EQ(down.Deck.Run.Labels.Names(), QStringList({"[X_3]", "[X_2]", "[X_1]"}));
    // An end below the start without a step still runs the body once, with the start value.
    ScriptRun once;
    once.Validate(QStringLiteral("[x_i]%,i,1,0 = v"));
    EXPECT_EQ(once.Deck.Run.Labels.Names(), QStringList({"[X_1]"}));
    // A loop without its bounds defines nothing.
    ScriptRun wrong;
    wrong.Validate(QStringLiteral("[x_i]%,i = v"));
    EXPECT_TRUE(wrong.Deck.Run.Labels.IsEmpty());
}

// The range is far too long to run through, so a loop that was not stopped would hang the test
// rather than fail it. Nothing may be defined by it either, not even the labels of its first
// rounds.
TEST(LabelLoops, ALoopThatWouldNeverEndIsStopped)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[x_i]%,i,1,2000000000 = v"));
    ASSERT_FALSE(run.Messages().isEmpty());
    EXPECT_EQ(run.Messages()[0], QStringLiteral("1: Label loop runs too long: [X_I]%,I,1,2000000000"));
    EXPECT_TRUE(run.Deck.Run.Labels.IsEmpty());
}

TEST(LabelLoops, DirectiveLoopsBecomeLinesOfTheirSourceLine)
{
    ScriptRun run;
    run.Validate(QStringLiteral("CARDS=1\nTEXT%,i,1,3 = 1, i, 0, 0, 1, 1\nCARDSIZE=6,9"));
    EXPECT_EQ(run.Lines(), QStringList({"CARDS=1", "TEXT=1, 1, 0, 0, 1, 1", "TEXT=1, 2, 0, 0, 1, 1",
                                        "TEXT=1, 3, 0, 0, 1, 1", "CARDSIZE=6,9"}));
    EXPECT_EQ(run.Numbers(), QStringList({"1", "2", "2", "2", "3"}));
    EXPECT_TRUE(run.Messages().isEmpty());
}

TEST(LabelPass, LinesAreWrittenBackSplitAndJoined)
{
    ScriptRun run;
    run.Validate(
        QString::fromUtf16(u"text = 1, hi\n{TEXT=1,\n; a comment\nhello}\nCARDS=1\u00B6unit=mm\u00B6cardsize=6,9"));
    // The INCLUDE pass after the first label pass drops comments and empty lines.
    EXPECT_EQ(run.Lines(), QStringList({"TEXT=1, hi", "TEXT=1,hello", "CARDS=1", "UNIT=mm", "CARDSIZE=6,9"}));
    EXPECT_EQ(run.Numbers(), QStringList({"1", "2", "5", "5", "5"}));
    EXPECT_EQ(run.Deck.Script().Unit, 1);
}

// Directives are applied after their labels are resolved: [w] = 63 reaches CARDSIZE as a number
// and, read under UNIT=mm, is kept as 6.3. The order of the lines matters, as the unit has to be
// known before the size.
TEST(LabelPass, DirectivesReadWhileLabelsAreDefined)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[w] = 63\nUNIT=mm\nCARDSIZE=[w],88\nORIGIN=,1,2,50\nSAVE=1,x.png"));
    EXPECT_DOUBLE_EQ(run.Deck.Script().CardWidth, 6.3);
    EXPECT_DOUBLE_EQ(run.Deck.Script().CardHeight, 8.8);
    EXPECT_DOUBLE_EQ(run.Deck.Run.OriginPercentX, 50);
    EXPECT_DOUBLE_EQ(run.Deck.Run.OriginPercentY, 50);
    EXPECT_TRUE(run.Deck.Script().HasSaveDirective);

    ScriptRun skipped;
    // The same values behind a first parameter of 2 leave the percentage at 100, whereas the empty
    // first parameter above lets 50 through for both directions.
    skipped.Validate(QStringLiteral("ORIGIN=2,1,2,50"));
    EXPECT_DOUBLE_EQ(skipped.Deck.Run.OriginPercentX, 100);

    ScriptRun rangeAuto;
    // The label made for the value a lists the places where a stands in [t], the first and the
    // third. It is quoted so that its comma does not split it.
    rangeAuto.Validate(QStringLiteral("[t] = a|b|a\nRANGEAUTO=[t]"));
    EXPECT_EQ(rangeAuto.Label(QStringLiteral("[T_A]")), QStringLiteral("\"1,3\""));
}

// Repeating a frame with the same coordinates adds nothing, while other coordinates under the same
// name stand beside the first. The name with a slash replaces: 3,3,1,1 ends up where 1,1,4,4 was,
// and 2,2,4,4 stays. An unknown frame and a quoted reference keep their text, and <0~x> becomes a
// tiny frame far off the card.
TEST(LabelPass, FramesAreDefinedAndReferenced)
{
    ScriptRun run;
    run.Validate(QStringLiteral("<box> = 1, 1, 4, 4\n<box> = 1, 1, 4, 4\n<box> = 2, 2, 4, 4\n</box> = 3, 3, 1, 1\n"
                                "<tag> = 0, 0, 1, 1, red\n"
                                "[a] = <tag>\n[b] = <missing, TL>\n[c] = <0~x>\n[d] = \"<tag>\"\n[e] = <tag, CC, 1, 1>"));
    // Every step after the first gives the frames of its lines again.
    EXPECT_EQ(run.Deck.Run.GetFrameCoordList(), QStringList({"3,3,1,1", "2,2,4,4", "0,0,1,1"}));
    EXPECT_EQ(run.Deck.Run.GetFrameTag(QStringLiteral("tag")), QStringLiteral("red"));
    EXPECT_EQ(run.Label(QStringLiteral("[A]")), QStringLiteral("0,0,1,1"));
    EXPECT_EQ(run.Label(QStringLiteral("[B]")), QStringLiteral("<missing, TL>"));
    EXPECT_EQ(run.Label(QStringLiteral("[C]")), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    EXPECT_EQ(run.Label(QStringLiteral("[D]")), QStringLiteral("\"<tag>\""));
    EXPECT_FALSE(run.Label(QStringLiteral("[E]")).contains(QLatin1Char('<')));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(QLatin1Char('\n')).toStdString();

    // Three runs of the reporting step add nothing either.
    ScriptRun more;
    more.Settings.Main.FrameInception = 4;
    more.Validate(QStringLiteral("<slot> = 1, 1, 1, 1\n<slot> = 2, 2, 1, 1\n<slot> = 3, 3, 1, 1"));
    EXPECT_EQ(more.Deck.Run.GetFrameCoordList(), QStringList({"1,1,1,1", "2,2,1,1", "3,3,1,1"}));
}

// <hex*> matches three frames, so the label line is run for each of them, with the degree sign in
// the name replaced by 1, 2 and 3. The first frame stays in the original line, so two references
// times two further frames make the four rows counted below.
TEST(LabelPass, AReferenceToSeveralFramesMakesCopiesThatDefineLabels)
{
    ScriptRun run;
    run.Validate(QString::fromUtf16(u"<hex1> = 1, 0, 1, 1\n<hex2> = 2, 0, 1, 1\n<hex3> = 3, 0, 1, 1\n"
                                    u"[at\u00B0] = <hex*>\nTEXT=1,\u00B5,<hex*>"));
    // Two references, each leaving a marker and rows for the second and third frame.
    EXPECT_EQ(run.Deck.Run.FrameExpansion.Count(), 4);
    EXPECT_EQ(run.Label(QStringLiteral("[AT1]")).remove(QLatin1Char(' ')), QStringLiteral("1,0,1,1"));
    EXPECT_EQ(run.Label(QStringLiteral("[AT2]")), QStringLiteral("2,0,1,1"));
    EXPECT_EQ(run.Label(QStringLiteral("[AT3]")), QStringLiteral("3,0,1,1"));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(QLatin1Char('\n')).toStdString();
}

// The pieces of the generator on their own.
TEST(LabelGenerator, FlagsAndSuffix)
{
    // Letters may come in either case and T and K in either order. Repeated letters count: xx
    // gives a rotation step of 2 and www a width of 3. T without digits leaves no draws, a second
    // kind letter makes the kind invalid, and shuffling or sorting without a kind still counts as
    // plain.
    const TLabelFlags flags = ParseLabelFlags(QStringLiteral("ct12k3nxxwwwhq"));
    EXPECT_EQ(flags.Kind, QStringLiteral("C"));
    EXPECT_TRUE(flags.KindValid);
    EXPECT_EQ(flags.Draws, 12);
    EXPECT_EQ(flags.KeepAtMost, 3);
    EXPECT_TRUE(flags.Shuffle);
    EXPECT_EQ(flags.RotationStep, 2);
    EXPECT_EQ(flags.GridWidth, 3);
    EXPECT_EQ(flags.GridHeight, 1);
    EXPECT_TRUE(flags.Diagonals);
    EXPECT_EQ(ParseLabelFlags(QStringLiteral("PK2T9")).Draws, 9);
    EXPECT_EQ(ParseLabelFlags(QStringLiteral("PK2T9")).KeepAtMost, 2);
    EXPECT_EQ(ParseLabelFlags(QStringLiteral("PTx")).Draws, 0);
    EXPECT_FALSE(ParseLabelFlags(QStringLiteral("CC")).KindValid);
    EXPECT_TRUE(ParseLabelFlags(QStringLiteral("naz")).Plain());

    // SPOT looks like a filter but is kept apart, so AB and C are the two filters. Its limit falls
    // back to 1 when left out, a filter without a range has an empty one, and an empty suffix
    // means a count of 1.
    const TLabelSuffix suffix = ParseLabelSuffix(QStringLiteral("3;AB:1-2;SPOT:2;C"));
    EXPECT_EQ(suffix.Count, 3);
    ASSERT_EQ(suffix.Filters.size(), 2);
    EXPECT_EQ(suffix.Filters[0].Pattern, QStringLiteral("AB"));
    EXPECT_EQ(suffix.Filters[0].Range, QStringLiteral("1-2"));
    EXPECT_EQ(suffix.Filters[1].Range, QString());
    EXPECT_TRUE(suffix.Spot);
    EXPECT_EQ(suffix.SpotWidth, 2);
    EXPECT_EQ(suffix.SpotLimit, 1);
    EXPECT_EQ(ParseLabelSuffix(QString()).Count, 1);
}

TEST(LabelGenerator, EnumerationsAreBoundedAndReportProgress)
{
    TRandom random(1);
    qint64 reports = 0;
    // 12 of 12 permutations with repetition: far more than any bound.
    TLabelFlags flags = ParseLabelFlags(QStringLiteral("PRO"));
    TLabelSuffix suffix;
    suffix.Count = 12;
    const QStringList elements = LabelElements(QStringLiteral("a|b|c|d|e|f|g|h|i|j|k|l"));
    // Three whole progress steps, so the callback must come exactly three times, the last one at
    // the bound itself.
    const qint64 bound = 3 * kLabelProgressStep;
    const TLabelGeneration out =
        GenerateLabelValue(flags, suffix, elements, random, [&](qint64, qint64) { ++reports; }, bound);
    EXPECT_TRUE(out.Stopped);
    EXPECT_EQ(out.Tried, bound);
    EXPECT_EQ(reports, 3);
}

} // namespace
