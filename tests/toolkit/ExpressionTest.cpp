/*
 * Exercises a text expression evaluator, from arithmetic and counters to dice, operand splitting
 * and nesting limits. The evaluation tests go through a Context, whose Calc and Eval pass the same
 * counters and generator on each call. Reading a counter also steps it, so tests compare the
 * returned number and the state left in the context, and the order of the calls matters. The
 * generator has a fixed seed, which makes rolls repeatable. A failed evaluation is expected to
 * return 0 and to leave a message in the optional error string.
 */
#include "toolkit/Expression.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace {

const QChar kCardChar(0x00A7);  // §
const QChar kFrameChar(0x00B0); // °

// A deck's context after its counters were reset, with its own generator.
struct Context {
    TarCounters counters;
    // KeepsTheHighestOrLowestDice builds its twin generator from this same number, so the two have
    // to change together.
    TRandom random{12345};

    // The reset has to come before the first evaluation: it turns counter D into the standard die
    // and sets the integer limits to 2147483647, which the tests below take for granted.
    Context() { counters.ResetAllCounters(); }

    // Counters and generator belong to this context and change with the call, so a second call
    // with the same text can give another result. Without an error argument a failure shows up
    // just as 0.
    double Calc(const QString& text, QString* error = nullptr)
    {
        return CalcExpression(text, kCardChar, kFrameChar, counters, random, error);
    }
    // The entry for texts with braces: "{1+2}*3" comes out as 9 here.
    double Eval(const QString& text, QString* error = nullptr)
    {
        return EvalExpr(text, kCardChar, kFrameChar, counters, random, error);
    }
    // Takes a capital letter only, as the index is the plain distance from 'A' and is not checked.
    // 'D' gives 3, the element the reset test looks at as the standard die.
    TarCounter& Int(char letter) { return counters.IntCounters[size_t(letter - 'A')]; }
    // Expressions name these counters by the doubled letter, so Real('A') is what "AA" reads.
    TarCountfl& Real(char letter) { return counters.RealCounters[size_t(letter - 'A')]; }
    // Turns a counter into a die with the given faces, count and flags.
    void Dice(char letter, const char* faces, const char* count, const char* flags, int rerolls = 0)
    {
        // Changes the counter in place. Value, Step and Limit keep what they had, while a second
        // call for the same letter replaces all the dice settings, which the tests that redefine
        // F, G and H rely on.
        TarCounter& c = Int(letter);
        c.IsDice = true;
        c.DiceFaces = S(faces);
        c.DiceCount = S(count);
        c.DiceFlags = S(flags);
        c.DefaultBefore = 1;
        c.DefaultAfter = 6;
        c.Rerolls = rerolls;
    }
};

// One text, read as UTF-8, and its expected value. Malformed texts are in the table too, and they
// must evaluate without an error message.
struct ExprCase {
    const char* text;
    double value;
};

// Precedence, associativity, signs and the division rules.
const ExprCase kArithmetic[] = {
    {"1+2*3", 7},
    {"(1+2)*3", 9},
    {"2^3^2", 64},
    {"10-3-2", 5},
    {"2*-3", -6},
    {"--3", 3},
    {"-5", -5},
    {"5-2*3", -1},
    {"2*3+4*5", 26},
    {"2^-1", 0.5},
    {"-2^2", 4}, // the sign belongs to the operand of "^"
    {"5*-2^2", 20},
    {"8/-2+1", -3},
    {"2*(3+(4-1))", 12},
    {"(1)(2)", 12},
    {" 1 + 2 ", 3},
    {"7/0", 7},
    {"7#0", 7},
    {"7\u00A30", 7},
    {"7#3", 1},
    {"-7#3", -1},
    {"7.5#2", 1.5},
    {"7\u00A32", 3},
    {"-7\u00A32", -3},
    {"2.5\u00A31", 2},
    {"3.5\u00A31", 4},
    {"1/3", 0.333333333333333},
    {"1/200000", 0.000005},
    {"1/300000", 0.00000333}, // eight decimals, as the language has always written them
    {"1/200000*2", 0.00001},
    {"(1+2", 3},
    {"1+2)", 3},
    {"", 0},
    {"5+", 5},
    {"K", 0},
    {"5%", 0},
    {"1.5", 1.5},
    {"1000000000000000*1000000+0", 1e21}, // never re-read as counter E
    {"0.0000001*1+0", 1e-7},              // nor split at the "-" of an exponent
    {"0.0000001+0.0000001", 2e-7},
    {"10^20/10^19", 10},
    {"0^-1+2", 2}, // an infinite intermediate counts as 0
};

TEST(CalcExpression, ArithmeticTable)
{
    for (const ExprCase& c : kArithmetic) {
        // A new context per row keeps a row that reads a counter, such as "K", from changing the
        // next one.
        Context ctx;
        QString error;
        // The comparison allows 4 units in the last place. That is tight enough to tell
        // 0.333333333333333 from the double 1.0/3.0, which lies about 6 units away, so the
        // 15-digit rounding of the quotient is checked as well.
        EXPECT_DOUBLE_EQ(ctx.Calc(QString::fromUtf8(c.text), &error), c.value) << c.text;
        EXPECT_TRUE(error.isEmpty()) << c.text << ": " << qPrintable(error);
    }
}

TEST(CalcExpression, SameResultsUnderACommaDecimalLocale)
{
    // Has to be declared first and live to the end of the test, so that each evaluation below runs
    // under it.
    CommaLocaleScope comma;
    for (const ExprCase& c : kArithmetic) {
        Context ctx;
        EXPECT_DOUBLE_EQ(ctx.Calc(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    Context ctx;
    // The sum in braces gives 3, and "1.5" must still be read with a point, hence 3*1.5 = 4.5.
    EXPECT_DOUBLE_EQ(ctx.Eval(S("{1+2}*1.5")), 4.5);
}

TEST(EvalExpr, BracesAreParentheses)
{
    Context ctx;
    EXPECT_DOUBLE_EQ(ctx.Eval(S("{1+2}*3")), 9);
    // Braces may nest and may enclose a single operand on either side of an operator: this is 2^3.
    EXPECT_DOUBLE_EQ(ctx.Eval(S("{{2}}^{3}")), 8);
}

TEST(CalcExpression, CardFrameAndVariables)
{
    Context ctx;
    ctx.counters.CardNumber = 7;
    ctx.counters.FrameNumber = 3;
    // The limits are held in thousandths of what an expression sees: 1500 reads as 1.5, -250 as
    // -0.25 and 12345 as 12.345. ImageWidth and TextFit are read unscaled.
    ctx.counters.TextLimitLeft = 1500;
    ctx.counters.TextLimitBottom = -250;
    ctx.counters.ImageWidth = 640;
    ctx.counters.LimitRight = 12345;
    ctx.counters.TextFit = 9.5;
    EXPECT_DOUBLE_EQ(ctx.Calc(S("\u00A7*2")), 14);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("\u00B0+1")), 4);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("TL+1")), 2.5);
    // Variable names match in either case.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("tl+1")), 2.5);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("2*TB")), -0.5);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("IW/2")), 320);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("PR")), 12.345);
    EXPECT_DOUBLE_EQ(ctx.Calc(S("TF*2")), 19);
    // Variables go before counters: I and H are not read here.
    EXPECT_FALSE(ctx.Int('I').Used);
}

TEST(CalcExpression, IntegerCounterAdvancesAndResetsAtItsLimit)
{
    Context ctx;
    TarCounter& a = ctx.Int('A');
    a.Value = 5;
    a.Step = 1;
    a.Limit = 6;
    a.ResetValue = 0;
    // The read returns the value before the step. Then 5+1 = 6 reaches the limit, so the counter
    // goes to its reset value 0 and never shows 6.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("A")), 5);
    EXPECT_EQ(a.Value, 0);
    EXPECT_TRUE(a.Used);
    EXPECT_EQ(a.FirstUse, S("A"));
    // Reads the 0 left by the reset, then steps to 1, which is below the limit.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("A+10")), 10);
    EXPECT_EQ(a.Value, 1);
    EXPECT_EQ(a.FirstUse, S("A")); // the first use stays
}

TEST(CalcExpression, NegativeStepResetsAtOrBelowItsLimit)
{
    Context ctx;
    TarCounter& b = ctx.Int('B');
    b.Value = 5;
    b.Step = -1;
    b.Limit = 3;
    b.ResetValue = 10;
    // With a negative step the limit is a lower bound: 5 steps to 4, which is still above 3 and
    // stays.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("B")), 5);
    // The lower-case letter names the same counter. It reads 4, the step reaches 3, and the
    // counter resets to 10.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("b")), 4);
    EXPECT_EQ(b.Value, 10);
}

TEST(CalcExpression, AdjacentNumbersAddToACounter)
{
    Context on;
    on.Int('A').Value = 5;
    on.Int('A').Step = 1;
    // A number before the letter is added before the read: 5+2 = 7 is returned, and the step then
    // makes 8.
    EXPECT_DOUBLE_EQ(on.Calc(S("2A")), 7);
    EXPECT_EQ(on.Int('A').Value, 8);
    // A number after the letter is added after the read: 8 is returned, and the counter moves on
    // by the step and by 3, to 12.
    EXPECT_DOUBLE_EQ(on.Calc(S("A3")), 8);
    EXPECT_EQ(on.Int('A').Value, 12);

    Context off;
    off.counters.NoAdjacentOperands = true;
    off.Int('A').Value = 5;
    off.Int('A').Step = 1;
    // With adjacent operands off, the 2 stays in the text and the counter's 5 is written behind
    // it, giving 25. The counter moves by its step alone.
    EXPECT_DOUBLE_EQ(off.Calc(S("2A")), 25);
    EXPECT_EQ(off.Int('A').Value, 6);
}

TEST(CalcExpression, CountersReadInTurn)
{
    Context ctx;
    ctx.Int('A').Value = 1;
    ctx.Int('A').Step = 1;
    // Each mention is a read of its own: 1 and then 2 add up to 3, and two steps leave the counter
    // at 3.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("A+A")), 3);
    EXPECT_EQ(ctx.Int('A').Value, 3);

    TarCountfl& aa = ctx.Real('A');
    aa.Value = 1.5;
    aa.Step = 0.5;
    // Reads 1.5 and doubles it; the step of 0.5 then leaves 2.0.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("AA*2")), 3);
    EXPECT_DOUBLE_EQ(aa.Value, 2.0);
    EXPECT_TRUE(aa.Used);
    EXPECT_EQ(ctx.Int('A').Value, 3); // AA is not counter A

    // A value near the 32-bit end neither overflows nor wraps.
    ctx.Int('C').Value = 2147483647;
    ctx.Int('C').Limit = 2147483647;
    EXPECT_DOUBLE_EQ(ctx.Calc(S("C")), 2147483647.0);
    EXPECT_EQ(ctx.Int('C').Value, 0);
}

TEST(Dice, StandardDieStaysWithinItsFaces)
{
    Context ctx;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Without numbers around the letter this is one die with faces 1 to 6. A number before it
        // sets how many dice are thrown, and a number after it sets the highest face.
        const double d = ctx.Calc(S("D"));
        EXPECT_GE(d, 1);
        EXPECT_LE(d, 6);
        seen.insert(int(d));
        const double two = ctx.Calc(S("2D6"));
        EXPECT_GE(two, 2);
        EXPECT_LE(two, 12);
        const double three = ctx.Calc(S("3D"));
        EXPECT_GE(three, 3);
        EXPECT_LE(three, 18);
        // The sum after the die shows that 20 is taken as its highest face and 100 is not: the
        // range is 1+100 to 20+100.
        const double d20 = ctx.Calc(S("1D20+100"));
        EXPECT_GE(d20, 101);
        EXPECT_LE(d20, 120);
    }
    // The chance of missing a given face in 300 throws is (5/6)^300, far below one in a billion,
    // and the fixed seed makes the outcome the same on each run.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(ctx.Int('D').Used);
}

TEST(Dice, SameSeedSameRolls)
{
    // Both contexts start from the same seed and must draw equally often per call. Randomness
    // taken from outside the context would make the two sequences drift apart.
    Context a;
    Context b;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Calc(S("3D6")), b.Calc(S("3D6")));
}

TEST(Dice, KeepsTheHighestOrLowestDice)
{
    // A twin generator with the same seed predicts the faces.
    for (const bool upper : {true, false}) {
        Context ctx;
        // The digit in the flags is the number of dice kept, and the sign after it chooses the
        // highest or the lowest ones.
        ctx.Dice('E', "1-6", "4", upper ? "+3+" : "+3-");
        // Its predictions hold only while the evaluator makes one Below(6) draw per die and no
        // others. One extra draw would shift all later rounds.
        TRandom twin(12345);
        for (int round = 0; round < 50; ++round) {
            std::vector<int> rolls;
            for (int i = 0; i < 4; ++i)
                rolls.push_back(twin.Below(6) + 1);
            // Keeping three of four means dropping one. Rolls 2, 5, 1, 6 add up to 14, so the
            // highest three give 14-1 = 13 and the lowest three 14-6 = 8.
            const int all = rolls[0] + rolls[1] + rolls[2] + rolls[3];
            const int expected = upper ? all - *std::min_element(rolls.begin(), rolls.end())
                                       : all - *std::max_element(rolls.begin(), rolls.end());
            EXPECT_DOUBLE_EQ(ctx.Calc(S("E")), expected) << round;
        }
    }
}

TEST(Dice, Combinations)
{
    // With 3 as the sole face the draws cannot matter, and just the way of combining shows: 3+3+3
    // = 9, 3*3*3 = 27, 3-3-3 = -3. Empty flags add numbers up like "+".
    const struct {
        const char* flags;
        const char* result;
    } cases[] = {
        {"+", "9"}, {"*", "27"}, {"-", "-3"}, {"#", "3"}, {"\u00A3", "333"}, {"^", "3"}, {"", "9"},
    };
    for (const auto& c : cases) {
        Context ctx;
        ctx.Dice('F', "3", "3", c.flags);
        QString error;
        // The first argument is the index of counter F. The next two are the numbers put in for X
        // and Y in the die's texts.
        EXPECT_EQ(RollDice(5, 0, 0, ctx.counters, kCardChar, kFrameChar, ctx.random, &error), S(c.result)) << c.flags;
        EXPECT_TRUE(error.isEmpty()) << c.flags;
    }
    Context ctx;
    ctx.Dice('F', "k", "X", "");
    EXPECT_EQ(RollDice(5, 2, 0, ctx.counters, kCardChar, kFrameChar, ctx.random), S("kk")); // no numbers: joined
    ctx.Dice('F', "1-2000000000", "1", "+"); // faces are never listed one by one
    const double big = RollDice(5, 0, 0, ctx.counters, kCardChar, kFrameChar, ctx.random).toDouble();
    EXPECT_GE(big, 1);
    EXPECT_LE(big, 2000000000);
    // X and Y are replaced by 3 and 4, so the faces become the range 3-4.
    ctx.Dice('F', "X-Y", "1", "+");
    for (int i = 0; i < 30; ++i) {
        const int v = RollDice(5, 3, 4, ctx.counters, kCardChar, kFrameChar, ctx.random).toInt();
        EXPECT_TRUE(v == 3 || v == 4) << v;
    }
}

TEST(Dice, OpenFacesAndRerollsAreBounded)
{
    Context ctx;
    ctx.Dice('G', "6>>", "1", "+");
    // The sole face opens another throw each time, so only the bound ends the chain: the first 6
    // plus kMaxOpenFaces more.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("G")), 6.0 * (kMaxOpenFaces + 1));
    ctx.Dice('G', "2<<", "1", "+");
    // The alternating signs cancel in pairs, so an odd number of faces leaves 2 and an even number
    // would leave 0. The expected value therefore depends on kMaxOpenFaces being even.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("G")), 2); // 2-(2-(2-...)) over 65 faces

    ctx.Dice('H', "4**", "1", "+", 3);
    // The rerolled face is the only one, so each new throw asks for another. The reroll count ends
    // this, and the last 4 stands.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("H")), 4);

    QString error;
    ctx.Dice('H', "4**", "1", "+", 2147483647);
    const auto start = std::chrono::steady_clock::now();
    // Here the reroll count is no useful bound, so the limit on the evaluator's work has to stop
    // the throws. The message quotes the whole expression and not just the die.
    EXPECT_DOUBLE_EQ(ctx.Calc(S("H+1"), &error), 0);
    EXPECT_EQ(error, S("Expression too long in <H+1>"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Dice, FailuresGiveAnErrorValue)
{
    // A face that is no number is fine when dice are joined as text, but an error once an
    // expression needs its value. In the third row X makes 999999 the number of dice.
    const struct {
        const char* faces;
        const char* count;
        const char* flags;
        const char* text;
        const char* error;
    } cases[] = {
        {"hit", "1", "+", "J", "Invalid dice result <hit> in <J>"},
        {"", "1", "+", "J", "Invalid dice faces <> in <J>"},
        {"1-6", "X", "+", "999999J", "Too many dice in <999999J>"},
        {"1-2147483647,1-5", "1", "+", "J", "Range too large <1-2147483647,1-5> in <J>"},
    };
    for (const auto& c : cases) {
        Context ctx;
        ctx.Dice('J', c.faces, c.count, c.flags);
        QString error;
        EXPECT_DOUBLE_EQ(ctx.Calc(S(c.text), &error), 0) << c.faces;
        EXPECT_EQ(error, S(c.error));
    }
}

TEST(ExpressionPieces, OperandSplitting)
{
    TarCounters ctx;
    ctx.ResetAllCounters();
    // The minus stays with the operand as its sign, and the prefix gets a "+" in its place, so 5-2
    // goes on as 5+(-2).
    LeftOperand l = SplitLeftOperand(S("5-2"), ctx, false);
    EXPECT_EQ(l.prefix, S("5+"));
    EXPECT_EQ(l.operand, S("-2"));
    // With nothing before the sign there is nothing to add to, so no "+" is put in.
    l = SplitLeftOperand(S("-2"), ctx, false);
    EXPECT_EQ(l.prefix, S(""));
    EXPECT_EQ(l.operand, S("-2"));
    l = SplitLeftOperand(S("3*2.5%"), ctx, false);
    EXPECT_EQ(l.prefix, S("3*"));
    EXPECT_EQ(l.operand, S("2.5%"));
    RightOperand r = SplitRightOperand(S("-3*4"), ctx, false);
    EXPECT_EQ(r.operand, S("-3"));
    EXPECT_EQ(r.suffix, S("*4"));
    // A sign without digits is no operand. It is dropped, and the suffix starts at the operator.
    r = SplitRightOperand(S("-*4"), ctx, false);
    EXPECT_EQ(r.operand, S(""));
    EXPECT_EQ(r.suffix, S("*4"));

    // Splitting is turned off only when this setting and the last argument are both true; the
    // final check passes false and gets its operand despite the setting.
    ctx.NoAdjacentOperands = true;
    l = SplitLeftOperand(S("1+2"), ctx, true);
    EXPECT_EQ(l.prefix, S("1+2"));
    EXPECT_TRUE(l.operand.isEmpty());
    r = SplitRightOperand(S("3+1"), ctx, true);
    EXPECT_EQ(r.suffix, S("3+1"));
    EXPECT_EQ(SplitRightOperand(S("3+1"), ctx, false).operand, S("3"));
}

TEST(ExpressionPieces, LastTopLevelGroupAndSubstitution)
{
    // Positions count from 1, and 0 means that the parenthesis is missing. In "(1)(2" the
    // unmatched opening at 4 is reported, not the complete group before it.
    const struct {
        const char* text;
        int opening;
        int closing;
    } cases[] = {{"(1)+(2)", 5, 7}, {"((1))", 1, 5}, {"(1", 1, 0}, {"1)", 0, 2}, {"(1)(2", 4, 0}, {"x", 0, 0}};
    for (const auto& c : cases) {
        const GroupPosition g = FindLastTopLevelGroup(S(c.text));
        EXPECT_EQ(g.opening, c.opening) << c.text;
        EXPECT_EQ(g.closing, c.closing) << c.text;
    }
    // Only the capital letters are replaced; the small x stays.
    EXPECT_EQ(SubstituteXY(S("1-Yx X"), 3, 12), S("1-12x 3"));
    // Unit 1 is a tenth of a centimetre and unit 2 an inch of 2.54 cm. Other numbers, such as 0
    // and 7 here, leave the value as it is.
    EXPECT_DOUBLE_EQ(UnitToCm(1, 25), 2.5);
    EXPECT_DOUBLE_EQ(UnitToCm(2, 1), 2.54);
    EXPECT_DOUBLE_EQ(UnitToCm(0, 3), 3);
    EXPECT_DOUBLE_EQ(CmToUnit(1, 2.5), 25);
    EXPECT_DOUBLE_EQ(CmToUnit(2, 2.54), 1);
    EXPECT_DOUBLE_EQ(CmToUnit(7, 3), 3);
}

TEST(TarCountersReset, StandardDieAndEmptyContext)
{
    TarCounters c;
    c.IntCounters[0].Value = 9;
    c.CardNumber = 4;
    c.ResetAllCounters();
    EXPECT_EQ(c.IntCounters[0].Value, 0);
    EXPECT_EQ(c.IntCounters[0].Limit, 2147483647);
    EXPECT_TRUE(c.IntCounters[3].IsDice);
    // The die is kept as text with placeholders, so "2D6" turns the count X into 2 and the faces
    // into 1-6.
    EXPECT_EQ(c.IntCounters[3].DiceFaces, S("1-Y"));
    EXPECT_EQ(c.IntCounters[3].DiceCount, S("X"));
    EXPECT_EQ(c.IntCounters[3].DiceFlags, S("+"));
    EXPECT_FALSE(c.IntCounters[3].Used);
    EXPECT_EQ(c.CardNumber, 0);
    const TarCounters empty = MakeEmptyCounters();
    EXPECT_EQ(empty.CardNumber, -1);
    EXPECT_EQ(empty.FrameNumber, -1);
    // In the empty context the die counts as used although nothing has read it, unlike after
    // ResetAllCounters.
    EXPECT_TRUE(empty.IntCounters[3].Used);
    // Sets integer and real counters alike to the given number, and D stops being a die.
    c.ResetCounters(3);
    EXPECT_EQ(c.IntCounters[3].Value, 3);
    EXPECT_FALSE(c.IntCounters[3].IsDice);
    EXPECT_DOUBLE_EQ(c.RealCounters[9].Value, 3.0);
}

// Hostile input ends quickly with an error value.
TEST(CalcExpression, HostileInputEndsWithAnError)
{
    const QString deep = QString(1000, QLatin1Char('(')) + S("1") + QString(1000, QLatin1Char(')'));
    QString longSum;
    for (int i = 0; i < 20000; ++i)
        longSum += S("1+");
    // A long flat sum runs into the length bound, not the nesting one. A run of adjacent letters
    // does count as nesting, though it has no parentheses.
    const struct {
        QString text;
        const char* error;
    } cases[] = {
        {deep, "Expression nested too deeply"},
        {QString(100000, QLatin1Char('(')), ""}, // unmatched: simply dropped
        {longSum + S("1"), "Expression too long"},
        {QString(5000, QLatin1Char('A')), "Expression nested too deeply"},
    };
    for (const auto& c : cases) {
        Context ctx;
        QString error;
        const auto start = std::chrono::steady_clock::now();
        const double v = ctx.Calc(c.text, &error);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        // Only the start of the message is compared, since the rest may quote the input.
        if (*c.error)
            EXPECT_TRUE(error.startsWith(S(c.error))) << c.error << " / " << qPrintable(error.left(60));
        else
            EXPECT_TRUE(error.isEmpty()) << qPrintable(error.left(60));
        if (!error.isEmpty()) {
            EXPECT_DOUBLE_EQ(v, 0);
        }
    }
}

TEST(CalcExpression, FuzzRunsClean)
{
    const QString alphabet = S("0123456789+-*/^#\u00A3()ABCDEFGHIJ\u00A7\u00B0.%{} XY");
    // The fixed seed repeats the same texts on each run with one standard library. The
    // distributions may map the engine's numbers differently in another library.
    std::mt19937 gen(777);
    std::uniform_int_distribution<int> len(0, 40);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    // Shared by all rounds, so counters and generator carry over. A failing text may need the
    // rounds before it to fail again.
    Context ctx;
    ctx.Dice('J', "1-6,X>>,3**,{Y}", "2", "+1+", 3);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int n = len(gen);
        for (int i = 0; i < n; ++i)
            text += alphabet[pick(gen)];
        QString error;
        const double v = ctx.Eval(text, &error);
        // The one property checked on random text, besides returning at all, is that an error goes
        // with the value 0.
        if (!error.isEmpty()) {
            EXPECT_EQ(v, 0) << qPrintable(text);
        }
    }
}

// The validation's look at a line: braces, and the parentheses inside
// them, nested past the evaluator's bound; parentheses outside braces are
// text.
TEST(ExpressionNesting, LinesNestedPastTheBoundAreRefused)
{
    const auto nested = [](const char* open, int depth, const char* close) {
        return QString::fromLatin1(open).repeated(depth) + QStringLiteral("1") + QString::fromLatin1(close).repeated(depth);
    };
    // The enclosing brace uses up one level, so kMaxExpressionDepth - 1 parentheses inside it just
    // reach the bound and one more passes it. Depth is what counts, not length: ten thousand
    // groups side by side are accepted.
    const struct {
        const char* What;
        QString Line;
        bool Refused;
    } cases[] = {
        {"plain", QStringLiteral("TEXT=1,{1+2*(3+4)},0,0,1,1"), false},
        {"braces at the bound", QStringLiteral("TEXT=1,") + nested("{", kMaxExpressionDepth, "}"), false},
        {"braces past it", QStringLiteral("TEXT=1,") + nested("{", kMaxExpressionDepth + 1, "}"), true},
        {"200 KB of braces", QStringLiteral("TEXT=1,") + nested("{", 100000, "}"), true},
        {"parentheses in braces at the bound", QStringLiteral("TEXT=1,{") + nested("(", kMaxExpressionDepth - 1, ")") + "}",
         false},
        {"parentheses in braces past it", QStringLiteral("TEXT=1,{") + nested("(", kMaxExpressionDepth, ")") + "}",
         true},
        {"parentheses as text", QStringLiteral("TEXT=1,\"") + nested("(", 100000, ")") + "\"", false},
        {"groups one after another", QStringLiteral("TEXT=1,") + QStringLiteral("{(((1)))}").repeated(10000), false},
        {"unmatched closers", QStringLiteral("TEXT=1,") + QString(100000, QLatin1Char('}')) + QStringLiteral("{1}"),
         false},
    };
    for (const auto& c : cases) {
        const QString refusal = ExpressionNestingRefusal(c.Line);
        EXPECT_EQ(!refusal.isEmpty(), c.Refused) << c.What;
        if (c.Refused) {
            // The message quotes the first 80 characters of the line, which keeps it short even
            // for 200 KB of braces.
            EXPECT_EQ(refusal, QStringLiteral("Expression nested too deeply in <") + c.Line.left(80) + QStringLiteral("...>"))
                << c.What;
        }
    }
}

} // namespace
