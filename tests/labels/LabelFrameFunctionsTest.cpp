// The frame functions of label definitions in the label pass: the label's
// value and the frames they define, label steps that run a definition
// again, and their messages.
#include "labels/LabelTestSupport.h"

#include "frames/functions/FrameFunctions.h"
#include "labels/LabelPass.h"
#include "toolkit/DirectiveLine.h"
#include "support/ScriptKey.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kInvalidLabels = QStringLiteral("Invalid labels, validation aborted");

TEST(LabelFrameFunctions, AGridDefinesItsFramesAndTheLabelHoldsTheirCoordinates)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[box] = FRAMEBOX(0, 0, 4, 3, 1, 1, C_)\nTEXT=1,x,<box2_3>\n[hex] = framehex(0, 0, 4, 4, 1, e)"));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
    EXPECT_EQ(run.Label(QStringLiteral("[BOX]")),
              QStringLiteral("\"0,0,1,1|1,0,1,1|2,0,1,1|3,0,1,1|0,1,1,1|1,1,1,1|2,1,1,1|3,1,1,1|"
                             "0,2,1,1|1,2,1,1|2,2,1,1|3,2,1,1\""));
    EXPECT_EQ(run.Deck.Run.GetFrameNames().mid(0, 5),
              QStringList({"<BOX1_1>", "<BOX2_1>", "<BOX3_1>", "<BOX4_1>", "<BOX1_2>"}));
    EXPECT_EQ(run.Deck.Run.GetFrameGroup(QStringLiteral("box4_3")), QStringLiteral("BOX"));
    EXPECT_EQ(run.Lines()[1], QStringLiteral("TEXT=1,x,1,2,1,1"));
    EXPECT_EQ(run.Deck.Run.GetFrameNames().mid(12),
              QStringList({"<HEXA1>", "<HEXB1>", "<HEXA2>", "<HEXB2>"}));
    EXPECT_EQ(run.Deck.Run.Frames.Count(), 16);
}

TEST(LabelFrameFunctions, LaterStepsNeverAddAFrameTwice)
{
    // The reference to several frames makes every later line an expanded
    // one, whose frame functions the reporting steps run again.
    const QString script = QStringLiteral(
        "[cells] = FRAMEBOX(0, 0, 3, 1, 1, 1)\n"
        "TEXT=1,x,<cells>\n"
        "[hex] = FRAMEHEX(0, 0, 4, 4, 1)\n"
        "[named] = FRAMEBOX(0, 0, 2, 1, 1, 1, N)\n"
        "[late] = FRAMEBOX(0, 5, [w], 1, 1, 1)\n"
        "[w] = 2");
    for (int depth : {2, 3, 5}) {
        ScriptRun run;
        run.Settings.Main.FrameInception = depth;
        run.Validate(script);
        EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
        EXPECT_EQ(run.Deck.Run.GetFrameNames(),
                  QStringList({"<CELLS>", "<CELLS>", "<CELLS>", "<HEX>", "<HEX>", "<HEX>", "<HEX>", "<NAMED1>",
                               "<NAMED2>", "<LATE>", "<LATE>"}))
            << depth;
        // [late] is defined from the second step on, once [w] is known.
        EXPECT_EQ(run.Deck.Run.GetFrameCoordList().mid(9), QStringList({"0,5,1,1", "1,5,1,1"})) << depth;
    }
}

TEST(LabelFrameFunctions, ErrorsAreReportedOnceByTheReportingStep)
{
    const QString boxHint = FindFrameFunction(u"FRAMEBOX")->Hint.toString();
    struct Case {
        const char* script;
        QStringList messages;
    };
    const Case cases[] = {
        {"CARDS=1\n[box] = FRAMEBOX(0,0,4,3,1)",
         {QStringLiteral("2: ") + FuncSyntaxMsg(boxHint) + QStringLiteral("FRAMEBOX(0,0,4,3,1)"), kInvalidLabels}},
        // In a line the reporting step runs again (after a reference to several frames).
        {"[c] = FRAMEBOX(0,0,2,1,1,1)\nTEXT=1,x,<c>\n[h] = FRAMEHEX(0,0,4,4,0)",
         {QStringLiteral("3: The hex size must be greater than zero"), kInvalidLabels}},
        {"[g] = FRAMEBOX(0,0,4,4,0,1)",
         {QStringLiteral("1: FRAMEBOX: the frame size must give a step greater than zero"), kInvalidLabels}},
        {"[g] = FRAMEBOX(0,0,4000,4000,1,1)",
         {QStringLiteral("1: FRAMEBOX: a grid of more than 1000000 frames is refused"), kInvalidLabels}},
        {"[g] = FRAMEBOX(0,0,4,4,1,1,Q)",
         {QStringLiteral("1: Invalid FRAMEBOX flags <Q>, only L/N/P/C/E/R/./-/_/W/B are accepted"), kInvalidLabels}},
        {"[g] = FRAMELIST(a*&0)",
         {QStringLiteral("1: Invalid FRAMELIST step, it must be 1 or more: a*&0"), kInvalidLabels}},
        // A value with wildcards: no message, the validation fails all the same.
        {"[g] = FRAMEBOX(0,0,4,3,1) x*", {kInvalidLabels}},
    };
    for (const Case& c : cases) {
        for (int depth : {2, 4}) {
            ScriptRun run;
            run.Settings.Main.FrameInception = depth;
            run.Validate(QString::fromLatin1(c.script));
            EXPECT_EQ(run.Messages(), c.messages) << c.script << " depth " << depth;
        }
    }
}

// Grids under a comma decimal separator: their coordinate texts keep ".",
// and decimal parameters, zooms and scales read as written.
TEST(LabelFrameFunctions, CoordinateTextsKeepTheDotUnderACommaLocale)
{
    const CommaLocaleScope comma;
    ScriptRun run;
    run.Validate(QStringLiteral("[box] = FRAMEBOX(0.5, 0, 1.5, 0.5, 0.75, 0.25, N, 50)\n"
                                "[hex] = FRAMEHEX(0, 0, 3, 2, 1.5, N, 100, 100, 50.5)\n"
                                "[row] = FRAMEHEX(0.25, 0, 4, 2, 1, AN)\n"
                                "[tri] = FRAMEHEX(0, 0, 4, 2, 0.5, XN, 75.5)"));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
    const LabelCase cases[] = {
        {u"", u"[BOX]", u"\"0.6875,0.0625,0.375,0.125|1.4375,0.0625,0.375,0.125|0.6875,0.3125,0.375,0.125|"
                        u"1.4375,0.3125,0.375,0.125\""},
        // One hexagon of side 1.5: the scale 50.5 narrows the steps, so the
        // first row starts 1.5 - 1.5 x 0.866 x 0.505 above the area.
        {u"", u"[HEX]", u"\"0,-0.843985756633288,3,3\""},
        {u"", u"[ROW]", u"\"0.116025403784439,0,2,2|1.84807621135332,0,2,2\""},
        // Frames of 1 zoomed to 75.5 per cent about their centres.
        {u"", u"[TRI]", u"\"0.1225,0.0555127018922193,0.755,0.755|1.1225,0.0555127018922193,0.755,0.755|"
                        u"2.1225,0.0555127018922193,0.755,0.755|3.1225,0.0555127018922193,0.755,0.755|"
                        u"0.6225,0.921538105676658,0.755,0.755|1.6225,0.921538105676658,0.755,0.755|"
                        u"2.6225,0.921538105676658,0.755,0.755\""},
    };
    for (const LabelCase& c : cases) {
        const QString value = run.Label(QString::fromUtf16(c.label));
        EXPECT_EQ(value, QString::fromUtf16(c.value)) << QString::fromUtf16(c.label).toStdString();
        EXPECT_FALSE(value.contains(QRegularExpression(QStringLiteral("\\d,\\d+,\\d+,\\d+,\\d"))))
            << value.toStdString();
    }
}

// A frame function of a test table that sets its companion label.
bool Angles(TFrameFunctionCall& call)
{
    call.SetCompanion(QStringLiteral("0|90"));
    call.Result = QStringLiteral("done");
    return true;
}

constexpr TFrameFunctionRow kCompanionTable[] = {
    TFrameFunctionRow{.Name = u"FRAMEANG", .Counts = 1u << 1, .Hint = u"FRAMEANG(x)", .Companion = u"_ANG",
                      .Handler = Angles},
};

// The label pass's frame functions of the test table, on the line's deck.
QString CompanionFrames(TLineContext& line, const QString& value, const QString& labelName)
{
    return EvalLabelFrameFunctions(line, value, labelName, nullptr, kCompanionTable);
}

TEST(LabelFrameFunctions, ACompanionLabelJoinsTheDecksLabels)
{
    ScriptRun run;
    run.Deck.Run.SetLabelValue(QStringLiteral("[DIAL_ANG]"), QStringLiteral("old"));
    TScriptRecords records(run.Deck, TestKey());
    TLineContext line{run.Deck.Run, run.Log, QStringLiteral("3"), records};
    EXPECT_EQ(CompanionFrames(line, QStringLiteral("FRAMEANG(x)"), QStringLiteral("[dial]")),
              QStringLiteral("done"));
    EXPECT_EQ(CompanionFrames(line, QStringLiteral("FRAMEANG(x)"), QStringLiteral("[clock]")),
              QStringLiteral("done"));
    EXPECT_EQ(run.Label(QStringLiteral("[DIAL_ANG]")), QStringLiteral("0|90"));
    EXPECT_EQ(run.Label(QStringLiteral("[CLOCK_ANG]")), QStringLiteral("0|90"));
    EXPECT_TRUE(line.Ok);
    EXPECT_TRUE(run.Messages().isEmpty());
}

} // namespace
