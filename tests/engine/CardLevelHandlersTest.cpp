// COUNTER, DICE, SEEDRANGE, SET and the card-level setting directives run
// through the real build, as tables of their examples.
#include "engine/BuildSupport.h"

#include "toolkit/NumberText.h"

#include <QFile>

namespace {

class CardLevel : public BuildRun {
protected:
    // Builds a one-card deck (or cards) with the lines after the deck lines.
    void Run(const QString& lines, int cards = 1)
    {
        // Only the deck lines go through arg, because the test's lines are appended afterwards. A
        // percent sign in them therefore stays as written.
        Build(QStringLiteral("CARDS=%1\nCARDSIZE=1,1\nDPI=30\n").arg(cards) + lines);
    }
    // The letter must be upper case, since its distance from 'A' is the index: 'C' reads entry 2.
    // Nothing checks the range here.
    const TarCounter& Counter(char letter) const { return deck.Run.Counters.IntCounters[size_t(letter - 'A')]; }
    // Takes the first letter of the two-letter name, so Real('A') reads the counter that scripts
    // call AB.
    const TarCountfl& Real(char letter) const { return deck.Run.Counters.RealCounters[size_t(letter - 'A')]; }
};

TEST_F(CardLevel, CounterSetsValueStepLimitAndResetValue)
{
    // After the letter come start value, step and limit. ResetValue has no parameter of its own
    // here and takes the start value, 2.
    Run(QStringLiteral("COUNTER=1-10,B,2,1,4\n"));
    EXPECT_EQ(Counter('B').Value, 2);
    EXPECT_EQ(Counter('B').Step, 1);
    EXPECT_EQ(Counter('B').Limit, 4);
    EXPECT_EQ(Counter('B').ResetValue, 2);
    EXPECT_TRUE(Counter('B').Initialized);
    EXPECT_FALSE(Counter('B').IsDice);
}

TEST_F(CardLevel, CounterActsOnlyOnTheCardsOfItsRange)
{
    // The deck has one card, so the line for card 2 does not act and A keeps 5 instead of 9.
    Run(QStringLiteral("COUNTER=1,A,5\nCOUNTER=2,A,9\n"), 1);
    EXPECT_EQ(Counter('A').Value, 5);
    EXPECT_TRUE(Counter('A').Initialized);
}

TEST_F(CardLevel, CounterOfTwoLettersIsTheRealCounter)
{
    Run(QStringLiteral("COUNTER=1,AB,1.5\n"));
    EXPECT_EQ(Real('A').Value, 1.5);
    EXPECT_TRUE(Real('A').Initialized);
    // A trace line holds the card number, the counter's name and the new value, and ends with CR
    // LF.
    EXPECT_EQ(deck.Run.GetCounterTrace(), QStringLiteral("1) AB ==> 1.5\r\n"));
}

TEST_F(CardLevel, CounterWithAnotherLetterChangesNothing)
{
    // K follows J, the last letter that the loop below reads. The line must neither change one of
    // those counters nor leave a trace line.
    Run(QStringLiteral("COUNTER=1,K,3\n"));
    for (char letter = 'A'; letter <= 'J'; ++letter)
        EXPECT_EQ(Counter(letter).Value, letter == 'D' ? 0 : 0) << letter;
    EXPECT_TRUE(deck.Run.GetCounterTrace().isEmpty());
}

TEST_F(CardLevel, CounterTakesTheCardsSequenceValue)
{
    // Each card runs both lines in order, so D reads the C that the same card has just set: 10,
    // 20, 30 give 11, 21, 31. Swapping the lines would make D see the previous card's C.
    Run(QStringLiteral("COUNTER=1-3,C,10|20|30\nCOUNTER=1-3,D,{C+1}\n"), 3);
    EXPECT_EQ(Counter('C').Value, 30);
    EXPECT_EQ(Counter('D').Value, 31);
    EXPECT_EQ(deck.Run.GetCounterTrace(),
              QStringLiteral("1) C ==> 10\r\n1) D ==> 11\r\n2) C ==> 20\r\n2) D ==> 21\r\n3) C ==> 30\r\n3) D ==> 31\r\n"));
}

TEST_F(CardLevel, DiceMakesTheCounterADieAndKeepsWhatItIsNotGiven)
{
    // Only the faces are given, so the count stays "1" and the default before and the rerolls stay
    // 0.
    Run(QStringLiteral("DICE=1,A,\"1-6\"\n"));
    EXPECT_TRUE(Counter('A').IsDice);
    EXPECT_EQ(Counter('A').DiceFaces, QStringLiteral("1-6"));
    EXPECT_EQ(Counter('A').DiceCount, QStringLiteral("1"));
    EXPECT_TRUE(Counter('A').Initialized);
    EXPECT_EQ(Counter('A').DefaultBefore, 0);
    EXPECT_EQ(Counter('A').Rerolls, 0);

    // The lower-case b reaches counter B. After the faces 1-4 come the count 2, the sign, the
    // default before 1, the default after 3 and the rerolls 2.
    Run(QStringLiteral("DICE=1,b,1-4,2,+,1,3,2\n"));
    EXPECT_EQ(Counter('B').DiceCount, QStringLiteral("2"));
    EXPECT_EQ(Counter('B').DefaultBefore, 1);
    EXPECT_EQ(Counter('B').DefaultAfter, 3);
    EXPECT_EQ(Counter('B').Rerolls, 2);
}

TEST_F(CardLevel, SeedRangeRepeatsTheCardsRandomNumbers)
{
    Run(QStringLiteral("SEEDRANGE=1,1234\nCOUNTER=1,A,{1d1000}\n"));
    // Kept in a local because the next Run builds again and sets the counter anew. With 1000
    // possible rolls, an equal second value points to the seed and hardly to chance.
    const int first = Counter('A').Value;
    Run(QStringLiteral("SEEDRANGE=1,1234\nCOUNTER=1,A,{1d1000}\n"));
    EXPECT_EQ(Counter('A').Value, first);
    // A seed that is no number must not keep the following lines from running.
    Run(QStringLiteral("SEEDRANGE=1,abc\nCOUNTER=1,A,5\n"));
    EXPECT_EQ(Counter('A').Value, 5);
}

TEST_F(CardLevel, SetAddsOrReplacesALabel)
{
    // The name is given in lower case without brackets, yet the label is found as [TEST].
    Run(QStringLiteral("SET=1,test,\"Two\"\n"));
    ASSERT_TRUE(deck.Run.IsLabel(QStringLiteral("[TEST]")));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[TEST]")), QStringLiteral("Two"));
    // The label already exists here, so SET replaces "one". The braces are worked out first, and
    // the label holds the text 2, not 1+1.
    Run(QStringLiteral("[test]=one\nSET=1,test,{1+1}\n"));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[TEST]")), QStringLiteral("2"));
}

TEST_F(CardLevel, CountersUsedWithoutInitializationAreReported)
{
    // No line sets C before A's value reads it. The warning names the counter and quotes the
    // expression without its braces.
    Run(QStringLiteral("COUNTER=1,A,{C+1}\n"));
    const QStringList history = log.History();
    EXPECT_TRUE(history.contains(QStringLiteral("Warning: counter C used without initialization: C+1")))
        << history.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CardLevel, AFailedLineLeavesNoTraceInTheCounters)
{
    // A counts up by one at every read; DEPTH with a value that is no
    // integer fails, so the read it made is rolled back.
    Run(QStringLiteral("COUNTER=1,A,10,1\nDEPTH=1,{A}x\nCOUNTER=1,B,{A}\n"));
    EXPECT_EQ(Counter('B').Value, 10);
    // Here {A} gives 10, which is an integer though not one of the four depths, so the read stands
    // and A moves on to 11 before B reads it. Above, 10x fails and B still gets 10.
    Run(QStringLiteral("COUNTER=1,A,10,1\nDEPTH=1,{A}\nCOUNTER=1,B,{A}\n"));
    EXPECT_EQ(Counter('B').Value, 11);
}

// One row: the script lines, a field name used only in failure messages, a reader that turns the
// state into text, and the text expected. Reading everything as text lets numbers, switches and
// colours share one table.
struct TSettingCase {
    const char* Lines;
    const char* Field;
    QString (*Read)(const TDeck& deck);
    const char* Expected;
};

// Integers and booleans convert to double on the way in, so a switch that is on reads "1".
QString Text(double value)
{
    return FloatToStr(value);
}

// Several rows pin what happens to missing or refused values. DEPTH 8 reads 1, while both {12} and
// {2}x read 3; a PNGCOMP level of 15 ends as 6; ORIGIN without a percentage gives 100; an empty
// first COLORS parameter leaves Z at #000000 while Y is set.
const TSettingCase kSettingCases[] = {
    {"BASERANGE=1,OFF", "BaseRangeMode", [](const TDeck& d) { return Text(d.Run.BaseRangeMode); }, "2"},
    {"BASERANGE=1,ON", "BaseRangeMode", [](const TDeck& d) { return Text(d.Run.BaseRangeMode); }, "1"},
    {"CMYK=1,ON,profile.icc,GRAY,50", "Cmyk", [](const TDeck& d) { return Text(d.Run.Cmyk); }, "1"},
    {"CMYK=1,ON,profile.icc,GRAY,50", "CmykProfile", [](const TDeck& d) { return d.Run.CmykProfile; }, "profile.icc"},
    {"CMYK=1,ON,profile.icc,GRAY,50", "JpegColorSpace", [](const TDeck& d) { return Text(d.Run.JpegColorSpace); }, "1"},
    {"CMYK=1,ON,profile.icc,GRAY,50", "CmykCompression", [](const TDeck& d) { return Text(d.Run.CmykCompression); }, "50"},
    {"COLOR=1,#FF0000", "ColorTint", [](const TDeck& d) { return d.Run.ColorTint; }, "#FF0000"},
    {"COLORS=1,#FF0000", "ColorRegisterZ", [](const TDeck& d) { return d.Run.ColorRegisterZ; }, "#FF0000"},
    {"COLORS=1,,#00FF00", "ColorRegisterZ", [](const TDeck& d) { return d.Run.ColorRegisterZ; }, "#000000"},
    {"COLORS=1,,#00FF00", "ColorRegisterY", [](const TDeck& d) { return d.Run.ColorRegisterY; }, "#00FF00"},
    {"COLORS=1,#FF0000++0--50++0", "ColorRegisterZ", [](const TDeck& d) { return d.Run.ColorRegisterZ; }, "#800000"},
    {"COLORS=1,,,#FF0000+0-50+0", "ColorRegisterX", [](const TDeck& d) { return d.Run.ColorRegisterX; }, "#800000"},
    {"COLORS=1,,,,#FF0000==50=240", "ColorRegisterW", [](const TDeck& d) { return d.Run.ColorRegisterW; }, "#000080"},
    {"COLORS=1,,,,,#808080>#FFFFFF<#000000", "ColorRegisterV", [](const TDeck& d) { return d.Run.ColorRegisterV; }, "#FFFFFF"},
    {"COLORS=1,#100000,,,,,+R16", "ColorRuleZ", [](const TDeck& d) { return d.Run.ColorRuleZ; }, "+R16"},
    {"CORRECTION=1,off", "Correction", [](const TDeck& d) { return Text(d.Run.Correction); }, "0"},
    {"CORRECTION=1,{0}", "Correction", [](const TDeck& d) { return Text(d.Run.Correction); }, "0"},
    {"DEPTH=1,8", "Depth", [](const TDeck& d) { return Text(d.Run.Depth); }, "1"},
    {"DEPTH=1,{12}", "Depth", [](const TDeck& d) { return Text(d.Run.Depth); }, "3"},
    {"DEPTH=1,{2}x", "Depth", [](const TDeck& d) { return Text(d.Run.Depth); }, "3"},
    {"FLAGS=1,text,xy", "DefaultFlags", [](const TDeck& d) { return d.Run.ApplyDefaultFlags(QString(), QStringLiteral("TEXT")); }, "XY"},
    {"ORIGIN=1,1,2", "OriginX", [](const TDeck& d) { return Text(d.Run.OriginX) + "," + Text(d.Run.OriginY) + "," + Text(d.Run.OriginPercentX) + "," + Text(d.Run.OriginWidth); }, "1,2,100,0"},
    {"ORIGIN=1,1,2,50", "OriginPercent", [](const TDeck& d) { return Text(d.Run.OriginPercentX) + "," + Text(d.Run.OriginPercentY); }, "50,50"},
    {"PNGCOMP=1,{15}", "PngCompLevel", [](const TDeck& d) { return Text(d.Run.PngCompLevel) + "," + Text(d.Run.PngCompEnabled); }, "6,1"},
    {"PNGCOMP=1,9,PAETH", "PngFilter", [](const TDeck& d) { return Text(d.Run.PngFilter); }, "4"},
    {"RANGE=2+1", "RangeOffset", [](const TDeck& d) { return Text(d.Run.RangeOffset); }, "3"},
    {"STORE=1,OFF\nSTORE=1,ON", "StoreEnabled", [](const TDeck& d) { return Text(d.Run.StoreEnabled); }, "1"},
    {"LIMIT=1,ON", "LimitActive", [](const TDeck& d) { return Text(d.Run.LimitActive); }, "1"},
};

TEST_F(CardLevel, SettingsAfterTheLastLineOfACard)
{
    // The CMYK rows name this file, so it must exist before the first build. An empty one is
    // enough for them.
    QFile profile(folder.filePath(QStringLiteral("profile.icc")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.close();
    for (const TSettingCase& c : kSettingCases) {
        // The settings are read as the card's last line left them: a second
        // card would reset them, so the deck has one card and a probe line
        // that stops nothing.
        Run(QString::fromLatin1(c.Lines) + QLatin1Char('\n'));
        // This holds for the rows with refused values too: a bad depth is logged but does not
        // count as a script error.
        EXPECT_FALSE(deck.Script().HasErrors) << c.Lines << ": " << log.History().join(QLatin1Char('\n')).toStdString();
        // The build resets nothing after the last card: the state is the
        // card's own.
        EXPECT_EQ(c.Read(deck), QString::fromLatin1(c.Expected)) << c.Lines << " " << c.Field;
    }
}

TEST_F(CardLevel, DepthOutsideTheFourDepthsIsReportedOnItsLine)
{
    Run(QStringLiteral("DEPTH=1,{12}\n"));
    EXPECT_TRUE(log.History().contains(QStringLiteral("4: Invalid bitplane depth <{12}>, only 4, 8, 16, or 24 is allowed")))
        << log.History().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CardLevel, StoreOffKeepsTheCardOutOfTheStore)
{
    // A null picture marks a card that was not stored. Card 3 is checked as well, because OFF for
    // card 2 must not last beyond that card.
    Run(QStringLiteral("STORE=2,OFF\n"), 3);
    EXPECT_FALSE(deck.CardStore.Card(1).isNull());
    EXPECT_TRUE(deck.CardStore.Card(2).isNull());
    EXPECT_FALSE(deck.CardStore.Card(3).isNull());
}

TEST_F(CardLevel, DepthChangesTheStoredPicture)
{
    Run(QStringLiteral("DEPTH=1,8\nDEPTH=2,16\nDEPTH=3,4\n"), 3);
    EXPECT_EQ(deck.CardStore.Card(1).format(), QImage::Format_Indexed8);
    EXPECT_EQ(deck.CardStore.Card(2).format(), QImage::Format_RGB16);
    // QImage has no format with 4 bits per pixel, so depth 4 is also kept as Indexed8, and only
    // its colour table, at most 2^4 = 16 entries, tells it from depth 8.
    EXPECT_EQ(deck.CardStore.Card(3).format(), QImage::Format_Indexed8);
    EXPECT_LE(deck.CardStore.Card(3).colorCount(), 16);
}

} // namespace
