// The frame-function dispatcher: its table of 22 functions, how calls are
// found, counted, checked and replaced, the "/" rule, and FRAMEBOX and
// FRAMEHEX through it, on a host that records what the deck would be asked.
#include "FrameTestSupport.h"
#include "RecordingHost.h"

#include "frames/FrameReferences.h"
#include "frames/functions/FrameFunctions.h"
#include "frames/functions/GridFrames.h"
#include "toolkit/DirectiveLine.h"

#include <gtest/gtest.h>

namespace {


// The counts a row accepts, up to 14, as "a-b" runs; "+" for any more.
QString CountsText(const TFrameFunctionRow& row)
{
    QStringList runs;
    int n = 0;
    while (n <= 14) {
        if (!row.Accepts(n)) {
            ++n;
            continue;
        }
        const int first = n;
        while (n + 1 <= 14 && row.Accepts(n + 1))
            ++n;
        runs.append(row.AtLeast > 0 && n == 14 ? QString::number(first) + u'+'
                    : first == n               ? QString::number(first)
                                               : QStringLiteral("%1-%2").arg(first).arg(n));
        ++n;
    }
    return runs.join(u',');
}

TEST(FrameFunctionTable, TwentyTwoRowsInTheirOrder)
{
    struct Row {
        const char* name;
        const char* counts;
        const char* letters;
        bool slash;
        const char* companion; // for the label [grid]
    };
    const Row rows[] = {
        {"FRAMEBOX", "6-9", "L/N/P/C/E/R/./-/_/W/B", false, ""},
        {"FRAMEHEX", "5-10", "L/N/P/C/2/E/O/I/./-/_/X/S/A/M/F/T", false, ""},
        {"FRAMELIST", "1+", "", true, ""},
        {"FRAMEIMAGE", "3-5", "", true, ""},
        {"FRAMELINE", "2", "", true, ""},
        {"FRAMEDISK", "2-3", "O/H/C/R/A", true, ""},
        {"FRAMERECT", "2", "", true, ""},
        {"FRAMETRI", "3-4", "I/O", true, ""},
        {"FRAMEMELD", "1+", "", true, ""},
        {"FRAMEPER", "2-4", "1/2/3/4/V/N/E", true, ""},
        {"FRAMEMAZE", "3-7", "S/M/E", true, ""},
        {"FRAMESUB", "2", "", true, ""},
        {"FRAMECLOCK", "7-9,11-13", "I/L/R/S/P", false, "[GRID_ANG]"},
        {"FRAMEBAR", "7-9", "C", false, "[GRID_ANG]"},
        {"FRAMEBEZIER", "11-13", "", false, "[GRID_ANG]"},
        {"FRAMEMOSAIC", "5-8", "", false, "[GRIDPAGES]"},
        {"FRAMECOUNT", "1+", "", false, ""},
        {"FRAMENET", "2-5", "L/T/I/E/1/2/3/4", true, ""},
        {"FRAMETRANS", "3,5-8", "S/C/F/H/V/M/R/N", true, ""},
        {"FRAMEPATH", "2-4", "F/L/D/S/E/T", true, ""},
        {"FRAMEPATTERN", "3-4", "L/N/P/C/E/R/./-/_", false, "[GRID_COUNT]"},
        {"FRAMETRAIL", "1-2", "N/C/A", true, ""},
    };
    const auto table = FrameFunctionTable();
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < table.size(); ++i) {
        const TFrameFunctionRow& row = table[i];
        const Row& expected = rows[i];
        const QString name = QString::fromLatin1(expected.name);
        EXPECT_EQ(row.Name, name);
        EXPECT_EQ(CountsText(row), QString::fromLatin1(expected.counts)) << expected.name;
        EXPECT_EQ(row.Letters, QString::fromLatin1(expected.letters)) << expected.name;
        // Every function is there: the call goes to its handler.
        EXPECT_NE(row.Handler, nullptr) << expected.name;
        EXPECT_EQ(row.SlashReplaces, expected.slash) << expected.name;
        EXPECT_EQ(CompanionLabelName(row, QStringLiteral("[grid]")), QString::fromLatin1(expected.companion))
            << expected.name;
        EXPECT_TRUE(row.Hint.startsWith(name + u'(')) << expected.name;
        EXPECT_EQ(FindFrameFunction(name), &row);

        // No function takes no parameter: the syntax message quotes the hint
        // and the value.
        RecordingHost host;
        const QString value = QStringLiteral("x ") + name + QStringLiteral("() y");
        EXPECT_EQ(host.Eval(value), QStringLiteral("x  y")) << expected.name;
        EXPECT_EQ(host.Messages, QStringList{FuncSyntaxMsg(row.Hint.toString()) + value}) << expected.name;
    }
    EXPECT_EQ(FindFrameFunction(u"FRAMEBOXES"), nullptr);
}

TEST(FrameFunctions, TheBoxExampleDefinesTwelveCellsAndIsQuoted)
{
    RecordingHost host;
    const QString value = host.Eval(QStringLiteral("FRAMEBOX(0, 0, 4, 3, 1, 1, C_)"));
    EXPECT_EQ(value, QStringLiteral("\"0,0,1,1|1,0,1,1|2,0,1,1|3,0,1,1|0,1,1,1|1,1,1,1|2,1,1,1|3,1,1,1|"
                                    "0,2,1,1|1,2,1,1|2,2,1,1|3,2,1,1\""));
    ASSERT_EQ(host.Defined.size(), 12);
    EXPECT_EQ(host.Defined.first(), QStringLiteral("<BOX1_1>!0,0,1,1@BOX"));
    EXPECT_EQ(host.Defined[1], QStringLiteral("<BOX2_1>!1,0,1,1@BOX"));
    EXPECT_EQ(host.Defined.last(), QStringLiteral("<BOX4_3>!3,2,1,1@BOX"));
    EXPECT_TRUE(host.Messages.isEmpty());
    EXPECT_FALSE(host.Failed);
    // Without a naming letter all cells are named after the label and added beside each other.
    RecordingHost plain;
    EXPECT_EQ(plain.Eval(QStringLiteral("framebox(0,0,2,1,1,1)"), QStringLiteral("[cells]")),
              QStringLiteral("\"0,0,1,1|1,0,1,1\""));
    EXPECT_EQ(plain.Defined, QStringList({QStringLiteral("<CELLS>+0,0,1,1@CELLS"), QStringLiteral("<CELLS>+1,0,1,1@CELLS")}));
    EXPECT_EQ(plain.Deck.Frames.Count(), 2);
}

TEST(FrameFunctions, ValuesFoundAndLeftAsWritten)
{
    struct Case {
        const char* value;
        const char* result;
        int frames;
    };
    const Case cases[] = {
        {"no call here", "no call here", 0},
        {"FRAMEBOX is a word", "FRAMEBOX is a word", 0},
        // The first "(" of the value never closes.
        {"(FRAMEBOX(0,0,1,1,1,1)", "(FRAMEBOX(0,0,1,1,1,1)", 0},
        // A grid over a frame reference that opens the value stays for the references.
        {"FRAMEBOX(<area>,0,1,1,1,1)", "FRAMEBOX(<area>,0,1,1,1,1)", 0},
        {"FRAMEHEX(<area>,0,4,4,1)", "FRAMEHEX(<area>,0,4,4,1)", 0},
        // Two calls side by side, each with its frames.
        {"FRAMEBOX(0,0,2,1,1,1) FRAMEBOX(0,5,1,1,1,1)", "\"0,0,1,1|1,0,1,1\" \"0,5,1,1\"", 3},
        // An earlier pair of parentheses: the call's own closes it.
        {"(a) FRAMEBOX(0,0,1,1,1,1)", "(a) \"0,0,1,1\"", 1},
        // Parameters in braces are worked out; "%%" is per cent of the area.
        {"FRAMEBOX({1+1},0,6,6,25%%,50%%)", "\"2,0,1.5,3|3.5,0,1.5,3|5,0,1.5,3|6.5,0,1.5,3|2,3,1.5,3|3.5,3,1.5,3|"
                                            "5,3,1.5,3|6.5,3,1.5,3\"",
         8},
        {"FRAMEBOX(0,0,2,1,1,1,n,50)", "\"0.25,0.25,0.5,0.5|1.25,0.25,0.5,0.5\"", 2},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        EXPECT_EQ(host.Eval(QString::fromLatin1(c.value)), QString::fromLatin1(c.result)) << c.value;
        EXPECT_EQ(host.Defined.size(), c.frames) << c.value;
        EXPECT_TRUE(host.Messages.isEmpty()) << c.value << ": " << host.Messages.join(u'\n').toStdString();
    }
}

TEST(FrameFunctions, FailuresReportAndLeaveTheParametersRunTogether)
{
    struct Case {
        const char* value;
        const char* result;
        const char* message; // empty: no message, the evaluation still fails
    };
    const QString boxHint = QStringLiteral("FRAMEBOX(pos x, pos y, width, height, frame width, frame height{, flags "
                                           "LNPCER.-_WB, zoom x, zoom y})");
    const Case cases[] = {
        {"FRAMEBOX(0, 0, 4, 3, 1)", "00431", "syntax"},
        // A value with wildcards gets no syntax message.
        {"FRAMEBOX(0, 0, 4, 3, 1) <a*>", "00431 <a*>", ""},
        {"FRAMEBOX(0, 0, 4, \"3, 1\") ?", "\"0043, 1\" ?", ""},
        {"FRAMEBOX(0,0,4,3,1,1,QZ)", "004311QZ", "Invalid FRAMEBOX flags <QZ>, only L/N/P/C/E/R/./-/_/W/B are accepted"},
        {"FRAMEHEX(0,0,4,4,1,k)", "00441k",
         "Invalid FRAMEHEX flags <K>, only L/N/P/C/2/E/O/I/./-/_/X/S/A/M/F/T are accepted"},
        {"FRAMEHEX(0,0,4,4,0)", "00440", "The hex size must be greater than zero"},
        {"FRAMEHEX(0,0,4,4,-2,F)", "0044-2F", "The hex size must be greater than zero"},
        {"FRAMEBOX(0,0,4,4,0,1)", "004401", "FRAMEBOX: the frame size must give a step greater than zero"},
        {"FRAMEBOX(0,0,4,4,1,-1)", "00441-1", "FRAMEBOX: the frame size must give a step greater than zero"},
        {"FRAMEHEX(0,0,4,4,1,,100,100,0)", "004411001000",
         "FRAMEHEX: the frame size must give a step greater than zero"},
        {"FRAMEBOX(0,0,5000,5000,1,1)", "0050005000" "11",
         "FRAMEBOX: a grid of more than 1000000 frames is refused"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        const QString value = QString::fromLatin1(c.value);
        EXPECT_EQ(host.Eval(value), QString::fromLatin1(c.result)) << c.value;
        EXPECT_TRUE(host.Failed) << c.value;
        EXPECT_TRUE(host.Defined.isEmpty()) << c.value;
        const QString message = QString::fromLatin1(c.message);
        if (message == QLatin1String("syntax"))
            EXPECT_EQ(host.Messages, QStringList{FuncSyntaxMsg(boxHint) + value});
        else if (message.isEmpty())
            EXPECT_TRUE(host.Messages.isEmpty()) << c.value;
        else
            EXPECT_EQ(host.Messages, QStringList{message}) << c.value;
    }
}

TEST(FrameFunctions, FlagsInAnyCaseOrBracedPass)
{
    RecordingHost lower;
    RecordingHost upper;
    EXPECT_EQ(lower.Eval(QStringLiteral("FRAMEBOX(0,0,2,2,1,1,e.w)")), upper.Eval(QStringLiteral("FRAMEBOX(0,0,2,2,1,1,E.W)")));
    EXPECT_EQ(lower.Defined, upper.Defined);
    EXPECT_EQ(lower.Defined.first(), QStringLiteral("<BOXA1>!0,0,1,1@BOX"));
    RecordingHost braced;
    braced.Eval(QStringLiteral("FRAMEBOX(0,0,1,1,1,1,{QZ})"));
    EXPECT_TRUE(braced.Messages.isEmpty());
    EXPECT_EQ(braced.Defined.size(), 1);
}

// A function of a test table that defines "<name>" with the label's own
// name (a "/" included) and fails when its parameter says so.
bool DefineOwnName(TFrameFunctionCall& call)
{
    if (call.Params[0] == QLatin1String("fail")) {
        call.Host.Report(QStringLiteral("failed"));
        return false;
    }
    call.Host.DefineFrame(QLatin1Char('<') + call.Name + QLatin1Char('>'), QStringLiteral("9,9,1,1"), true, call.Name);
    call.Result = QStringLiteral("done");
    return true;
}

constexpr TFrameFunctionRow kSlashTable[] = {
    TFrameFunctionRow{.Name = u"FRAMETEST", .Counts = 1u << 1, .Hint = u"FRAMETEST(x)", .SlashReplaces = true,
                      .Handler = DefineOwnName},
};

TEST(FrameFunctions, ALabelNameWithASlashReplacesTheFramesNamedWithoutIt)
{
    RecordingHost host;
    host.Deck.Define(QStringLiteral("grid"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                     QStringLiteral("1"));
    host.Deck.Define(QStringLiteral("grid"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                     QStringLiteral("1"));
    host.Deck.Define(QStringLiteral("other"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"),
                     QStringLiteral("1"));
    // A failing call keeps the old frames.
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[grid/]"), QStringLiteral("FRAMETEST(fail)"), kSlashTable),
              QStringLiteral("fail"));
    EXPECT_EQ(host.Deck.Names(), QStringList({QStringLiteral("GRID"), QStringLiteral("GRID"), QStringLiteral("OTHER")}));
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[grid/]"), QStringLiteral("FRAMETEST(x)"), kSlashTable),
              QStringLiteral("done"));
    EXPECT_EQ(host.Deck.Names(), QStringList({QStringLiteral("OTHER"), QStringLiteral("GRID")}));
    EXPECT_EQ(host.Deck.Frames.GetCoordList().last(), QStringLiteral("9,9,1,1"));
    // Without "/" nothing is replaced.
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[other]"), QStringLiteral("FRAMETEST(x)"), kSlashTable),
              QStringLiteral("done"));
    EXPECT_EQ(host.Deck.Names(), QStringList({QStringLiteral("OTHER"), QStringLiteral("GRID"), QStringLiteral("OTHER")}));
}

// The functions of a test table: each shows what it was given in its
// result. FRAMEANG sets its companion label, FRAMENUM makes a plain number.
bool ShowFlags(TFrameFunctionCall& call)
{
    call.Result = QStringLiteral("flags=") + call.Flags;
    return true;
}

bool AnglesAndCoords(TFrameFunctionCall& call)
{
    call.SetCompanion(QStringLiteral("0|45.5"));
    call.Result = QStringLiteral("0,0,1,1|1,0,1,1");
    return true;
}

bool PlainNumber(TFrameFunctionCall& call)
{
    // A row without a companion sets no label.
    call.SetCompanion(QStringLiteral("ignored"));
    call.Result = QString::number(call.Params.size() * 6);
    return true;
}

constexpr TFrameFunctionRow kFlagTable[] = {
    TFrameFunctionRow{.Name = u"FRAMESTOP", .Counts = 1u << 1, .Hint = u"FRAMESTOP(flags)", .Letters = u"A/B",
                      .FlagsParam = 1, .OnBadFlags = TBadFlags::Stop, .Handler = ShowFlags},
    TFrameFunctionRow{.Name = u"FRAMEGOON", .Counts = 1u << 1, .Hint = u"FRAMEGOON(flags)", .Letters = u"A/B",
                      .FlagsParam = 1, .FlagsBar = true, .OnBadFlags = TBadFlags::GoOn, .Handler = ShowFlags},
    TFrameFunctionRow{.Name = u"FRAMEASIDE", .Counts = 1u << 1, .Hint = u"FRAMEASIDE(flags)", .Letters = u"A/B",
                      .FlagsParam = 1, .OnBadFlags = TBadFlags::SetAside, .Handler = ShowFlags},
    TFrameFunctionRow{.Name = u"FRAMEANG", .Counts = 1u << 1, .Hint = u"FRAMEANG(x)", .Companion = u"_ANG",
                      .Handler = AnglesAndCoords},
    TFrameFunctionRow{.Name = u"FRAMENUM", .AtLeast = 1, .Hint = u"FRAMENUM(x, ...)", .Handler = PlainNumber},
};

TEST(FrameFunctions, BadFlagsStopGoOnOrAreSetAsideByTheirRow)
{
    struct Case {
        const char* value;
        const char* result;
        const char* message; // empty: none, and the evaluation succeeds
    };
    const Case cases[] = {
        {"FRAMESTOP(ba)", "flags=BA", ""},
        {"FRAMESTOP(aq)", "aq", "Invalid FRAMESTOP flags <AQ>, only A/B are accepted"},
        // The row works on with the flags as given.
        {"FRAMEGOON(aq)", "flags=AQ", "Invalid FRAMEGOON flags <AQ>, only A/B are accepted"},
        // "|" belongs to the flags of this row only.
        {"FRAMEGOON(a|b)", "flags=A|B", ""},
        {"FRAMESTOP(a|b)", "a|b", "Invalid FRAMESTOP flags <A|B>, only A/B are accepted"},
        // The row works as if no flag had been given.
        {"FRAMEASIDE(aq)", "flags=", "Invalid FRAMEASIDE flags <AQ>, only A/B are accepted"},
        {"FRAMEASIDE({q})", "flags={Q}", ""},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[f]"), QString::fromLatin1(c.value), kFlagTable),
                  QString::fromLatin1(c.result))
            << c.value;
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(host.Messages, message.isEmpty() ? QStringList() : QStringList{message}) << c.value;
        EXPECT_EQ(host.Failed, !message.isEmpty()) << c.value;
    }
}

TEST(FrameFunctions, CompanionLabelsAreSetAndPlainNumbersStayUnquoted)
{
    RecordingHost host;
    // Coordinates hold commas and are quoted; a count is not.
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[dial]"), QStringLiteral("FRAMEANG(x)"), kFlagTable),
              QStringLiteral("\"0,0,1,1|1,0,1,1\""));
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[count]"), QStringLiteral("FRAMENUM(a, b)"), kFlagTable),
              QStringLiteral("12"));
    EXPECT_EQ(host.Labels, QStringList(QStringLiteral("[DIAL_ANG]=0|45.5")));
    EXPECT_TRUE(host.Messages.isEmpty());
    // The companion follows the label's name in upper case, "/" included.
    host.Labels.clear();
    EvalFrameFunctions(host, QStringLiteral("[Sub/]"), QStringLiteral("FRAMEANG(x)"), kFlagTable);
    EXPECT_EQ(host.Labels, QStringList(QStringLiteral("[SUB/_ANG]=0|45.5")));
}

TEST(FrameFunctions, FunctionsRunInTheOrderOfTheTableWhateverTheirPlace)
{
    RecordingHost host;
    const QString result = host.Eval(QStringLiteral("FRAMEHEX(0,0,2,2,1,N) FRAMEBOX(5,5,1,1,1,1,N)"),
                                     QStringLiteral("[mix]"));
    EXPECT_EQ(result, QStringLiteral("\"0,-0.133974596215561,2,2\" \"5,5,1,1\""));
    // FRAMEBOX comes first in the table: its frame is defined first.
    EXPECT_EQ(host.Defined, QStringList({QStringLiteral("<MIX1>!5,5,1,1@MIX"),
                                         QStringLiteral("<MIX1>!0,-0.133974596215561,2,2@MIX")}));
    // A named hex cell replaces the box cell of the same name.
    EXPECT_EQ(host.Deck.Frames.GetCoordList(), QStringList(QStringLiteral("0,-0.133974596215561,2,2")));
}

TEST(FrameFunctions, CallsPastTheBoundStayAsWrittenAndFail)
{
    RecordingHost host;
    const QString value = QStringLiteral("FRAMENUM(a) FRAMENUM(b) FRAMENUM(c) FRAMENUM(d)");
    EXPECT_EQ(EvalFrameFunctions(host, QStringLiteral("[n]"), value, kFlagTable, 2),
              QStringLiteral("6 6 FRAMENUM(c) FRAMENUM(d)"));
    EXPECT_EQ(host.Messages, QStringList(QStringLiteral("More than 2 frame function calls in one value")));
    EXPECT_TRUE(host.Failed);
    RecordingHost within;
    EXPECT_EQ(EvalFrameFunctions(within, QStringLiteral("[n]"), value, kFlagTable, 4), QStringLiteral("6 6 6 6"));
    EXPECT_FALSE(within.Failed);
}

// FRAMEHEX's zoom and scale parameters as the dispatcher reads them: "|"
// sequences by position, y defaulting to x, unreadable values 100.
TEST(FrameFunctions, HexZoomsAndScalesThroughTheirParameters)
{
    struct Case {
        const char* value;
        const char* coords;
    };
    const Case cases[] = {
        {"FRAMEHEX(0,0,4,4,1,N)",
         "0,-0.133974596215561,2,2|1.5,0.732050807568877,2,2|0,1.59807621135332,2,2|1.5,2.46410161513775,2,2"},
        // Every other position at half size, both axes.
        {"FRAMEHEX(0,0,4,4,1,N,50|100)",
         "0.5,0.366025403784439,1,1|1.5,0.732050807568877,2,2|0.5,2.09807621135332,1,1|1.5,2.46410161513775,2,2"},
        // Each axis its own zoom; an unreadable item is 100.
        {"FRAMEHEX(0,0,4,4,1,N,50,200|x)",
         "0.5,-1.13397459621556,1,4|2,0.732050807568877,1,2|0.5,0.598076211353316,1,4|2,2.46410161513775,1,2"},
        // Scale y takes scale x when absent; the steps shrink, not the frames:
        // three columns 0.75 apart, four rows 0.866 apart.
        {"FRAMEHEX(0,0,4,4,1,N,100,100,50)",
         "0,-0.566987298107781,2,2|0.75,-0.133974596215561,2,2|1.5,-0.566987298107781,2,2|"
         "0,0.299038105676658,2,2|0.75,0.732050807568877,2,2|1.5,0.299038105676658,2,2|"
         "0,1.1650635094611,2,2|0.75,1.59807621135332,2,2|1.5,1.1650635094611,2,2|"
         "0,2.03108891324553,2,2|0.75,2.46410161513775,2,2|1.5,2.03108891324553,2,2"},
        // An unreadable scale is 100.
        {"FRAMEHEX(0,0,4,4,1,N,100,100,x)",
         "0,-0.133974596215561,2,2|1.5,0.732050807568877,2,2|0,1.59807621135332,2,2|1.5,2.46410161513775,2,2"},
        {"FRAMEHEX(0,0,4,4,1,N,100,100,100,y)",
         "0,-0.133974596215561,2,2|1.5,0.732050807568877,2,2|0,1.59807621135332,2,2|1.5,2.46410161513775,2,2"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        EXPECT_EQ(host.Eval(QString::fromLatin1(c.value), QStringLiteral("[hex]")).toStdString(),
                  '"' + std::string(c.coords) + '"')
            << c.value;
        EXPECT_TRUE(host.Messages.isEmpty()) << c.value;
    }
}

} // namespace
