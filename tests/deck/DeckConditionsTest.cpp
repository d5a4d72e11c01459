/*
 * Checks how a deck turns condition text into true or false, and how those results drive its IF
 * and SELECT blocks. One table of texts and results is run as plain text, again under another
 * locale, and a third time against the compiled form, which has to agree with the text for cards 1
 * to 3. The block tests then follow the state strings on the deck's run: a character is added when
 * a block opens, changed by its branches and dropped when it closes, with the innermost block
 * last. Tests build their own deck, so no open block or card count passes from one to the next.
 */
#include "DeckTestSupport.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// One row of the shared table. The text is UTF-8 and is also printed when a check fails, because
// all rows share a single check and its position would not tell them apart.
struct ConditionCase {
    const char* condition;
    bool result;
};

// Labels are already replaced by their values when a condition is evaluated.
const ConditionCase kConditions[] = {
    {"(1=1) _AND_ _NOT_ (2=3)", true},
    {"(1=1) _AND_ _NOT_ (3=3)", false},
    {"(1=1) _OR_ (1=2) _AND_ (1=2)", true},
    {"(1=2) _AND_ (1=2) _OR_ (1=1)", true},
    {"(1=2) _OR_ (1=2)", false},
    {"_NOT_ _NOT_ (1=1)", true},
    {"_NOT_ (_NOT_ (1=2))", false},
    {"((1=1) _OR_ (1=2)) _AND_ (2=2)", true},
    {"10>9", true},
    {"10.5>9", true},
    {"9>10.5", false},
    {"abc>abd", false},
    {"B>A", true},
    {"a=A", false},
    {"a==a", true},
    {"1<>2", true},
    {"2<=2", true},
    {"3>=4", false},
    {"ab@xabx", true},
    {"ab#xabx", false},
    {"ab#xyz", true},
    {"10@2100", true},
    {"A=1 _AND_ B=2", false}, // one comparison: "A=1 _AND_ B" = "2"
    {"\"a b\"=\"a b\"", true},
    {"\"a)b\"=\"a)b\"", true},
    {"({1+1}=2)", true},
    {"{1+1}=2", true},
    {"(3+1)=4", false}, // parentheses of a value stay text
    {"_TRUE_", true},
    {"_FALSE_", false},
    {"_NOT_ _FALSE_", true},
    {"abc", false},
    {"", false},
    {"007=7", true}, // as integers
    {"1.50=1.5", true},
};

// Runs the whole table on one deck with empty counters, so the rows also show that evaluating a
// condition leaves nothing behind that changes the next result.
void CheckConditionTable()
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    for (const ConditionCase& c : kConditions)
        EXPECT_EQ(deck.Run.EvalCondition(QString::fromUtf8(c.condition), counters), c.result) << c.condition;
}

TEST(DeckConditions, ConditionTable)
{
    CheckConditionTable();
}

TEST(DeckConditions, ConditionTableUnderACommaLocale)
{
    // The scope object lives until the test ends, so the whole table runs under it. Numbers still
    // have to be read with a point: if 10.5 were taken as text, "10.5>9" would compare "1" with
    // "9" and turn false.
    CommaLocaleScope locale;
    CheckConditionTable();
}

TEST(DeckConditions, SequencesTakeTheCardsValue)
{
    TDeck deck;
    // Three cards match the three items of the sequence, so each card has an item of its own.
    deck.EditScript(TestKey()).CardCount = 3;
    TarCounters counters = MakeEmptyCounters();
    // Card 2 takes the second item, so a|b|c=b becomes b=b. Quotes around the sequence do not stop
    // it from being split.
    counters.CardNumber = 2;
    EXPECT_TRUE(deck.Run.EvalCondition(QStringLiteral("a|b|c=b"), counters));
    EXPECT_TRUE(deck.Run.EvalCondition(QStringLiteral("\"a|b|c\"=b"), counters));
    // Card 3 takes c, and c=b is false.
    counters.CardNumber = 3;
    EXPECT_FALSE(deck.Run.EvalCondition(QStringLiteral("a|b|c=b"), counters));
    deck.EditScript(TestKey()).CardCount = 0; // the sequence's own length: card 4 lies outside
    EXPECT_TRUE(deck.Run.EvalCondition(QStringLiteral("a|b|c=c"), counters));
    // The sequence does not start again after its last item. If it did, card 4 would take a and
    // the comparison would hold.
    counters.CardNumber = 4;
    EXPECT_FALSE(deck.Run.EvalCondition(QStringLiteral("a|b|c=a"), counters));
}

TEST(DeckConditions, CardNumberInBraces)
{
    TDeck deck;
    // The number is put into the deck's own counters and the same object is passed as the
    // argument, so both agree on card 4. The conditions become 4=4, then 4>3 and 4<5.
    deck.Run.Counters.CardNumber = 4;
    EXPECT_TRUE(deck.Run.EvalCondition(QString::fromUtf8("{\u00A7}=4"), deck.Run.Counters));
    EXPECT_TRUE(deck.Run.EvalCondition(QString::fromUtf8("({\u00A7}>3) _AND_ ({\u00A7}<5)"), deck.Run.Counters));
}

// The test for texts made up only of boolean words is stricter than the evaluator: lower case
// words and parentheses already fail it. Empty text passes it, although the same empty text
// evaluates to false in the table above.
TEST(DeckConditions, BooleanOnlyTexts)
{
    EXPECT_TRUE(IsBooleanOnly(QStringLiteral("_TRUE_ _AND_ _NOT_ _FALSE_")));
    EXPECT_TRUE(IsBooleanOnly(QString()));
    EXPECT_FALSE(IsBooleanOnly(QStringLiteral("_true_")));
    EXPECT_FALSE(IsBooleanOnly(QStringLiteral("(_TRUE_)")));
    EXPECT_FALSE(IsBooleanOnly(QStringLiteral("a=1")));
}

// A chain that cannot be reduced completely gives false, even when part of it is true. "_TRUE_
// _OR_ _NOT_" starts with a true operand, but the last word has nothing to negate. "(1=1) _XOR_
// (1=1)" has two true sides around an unknown operator.
TEST(DeckConditions, MalformedChainsEndFalse)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    const char* malformed[] = {
        "_NOT_ _NOT_",       "_AND_",         "(1=1) _AND_",       "_OR_ (1=1)",          "((((1=1)",
        "(1=1))))",          ")(",            "_NOT_ _AND_ _OR_",  "(_TRUE_ _TRUE_)",     "(()())",
        "(1=1) _XOR_ (1=1)", "\"(1=1)",       "(1=1) _AND_ (\"",  "_TRUE_ _OR_ _NOT_",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(deck.Run.EvalCondition(QString::fromUtf8(text), counters)) << text;
}

// Only the return of the call matters here. An evaluator that keeps looping over text it can no
// longer shorten would hang this test instead of failing a check.
TEST(DeckConditions, RandomTokenChainsAlwaysEnd)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    const QStringList tokens = {"(", ")", "_NOT_", "_AND_", "_OR_", "_TRUE_", "_FALSE_", "1=1", "a<b",
                                "\"", " ", "{", "}", "|", "x"};
    // The fixed seed gives the same chains on each run, so a chain that hangs can be found again.
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        QString condition;
        // The upper bound is exclusive, so chains have 1 to 23 tokens. They are joined without
        // separators, which also makes texts such as "1=1x".
        const int length = random.bounded(1, 24);
        for (int k = 0; k < length; ++k)
            condition += tokens[random.bounded(tokens.size())];
        deck.Run.EvalCondition(condition, counters); // ends, true or false
    }
}

// A condition compiled once gives what its text gives, card after card.
void ExpectCompiledAgrees(TDeck& deck, const QString& condition)
{
    // Compiled once, before any card is known. A sequence therefore has to stay open in the
    // program and take its item at evaluation, or cards 2 and 3 would repeat the answer of card 1.
    const TConditionProgram program = TConditionProgram::Compile(condition);
    for (int card = 1; card <= 3; ++card) {
        TarCounters counters = MakeEmptyCounters();
        counters.CardNumber = card;
        EXPECT_EQ(deck.Run.EvalCondition(program, counters), deck.Run.EvalCondition(condition, counters))
            << condition.toStdString() << " card " << card;
    }
}

TEST(DeckConditions, CompiledConditionsAgreeWithTheirText)
{
    TDeck deck;
    // The count equals the three cards tried by the helper, so a|b|c takes each of its items once.
    deck.EditScript(TestKey()).CardCount = 3;
    // The two forms are compared with each other here, not with the result column. That column is
    // checked by the table tests.
    for (const ConditionCase& c : kConditions)
        ExpectCompiledAgrees(deck, QString::fromUtf8(c.condition));
    // The answers change with the card. The first text holds for card 2 only, the second for cards
    // 2 and 3, the third for card 1 only, and the last for card 2 only.
    for (const char* text : {"a|b|c=b", "(a|b|c=b) _OR_ (x|y|z=z)", "_NOT_ (1|2|3>1) _AND_ (1=1)",
                             "((1|2|3=2) _AND_ _NOT_ (4=5)) _OR_ _FALSE_"})
        ExpectCompiledAgrees(deck, QString::fromUtf8(text));

    // Unlike the list in the test above, this one holds two sequences, so random chains can also
    // depend on the card. Many chains are malformed, and there too both forms have to give the
    // same answer.
    const QStringList tokens = {"(", ")", "_NOT_", "_AND_", "_OR_", "_TRUE_", "_FALSE_", "1=1", "a<b",
                                "\"", " ", "{", "}", "a|b|c=b", "x", "1|2|3>1"};
    QRandomGenerator random(11);
    for (int i = 0; i < 3000; ++i) {
        QString condition;
        const int length = random.bounded(1, 20);
        for (int k = 0; k < length; ++k)
            condition += tokens[random.bounded(tokens.size())];
        ExpectCompiledAgrees(deck, condition);
    }
}

TEST(DeckConditions, CompiledConditionsKeepTheirComparisonsInOrder)
{
    // Compiling splits the text into its comparisons, kept in reading order, and the logic that
    // joins them. Combine takes one result per comparison in that same order, so a changed order
    // would pair results with the wrong places.
    const TConditionProgram program = TConditionProgram::Compile(QStringLiteral("(1=1) _AND_ _NOT_ (2=3) _OR_ (a<b)"));
    ASSERT_TRUE(program.IsCompiled());
    EXPECT_EQ(program.Comparisons(), QStringList({"1=1", "2=3", "a<b"}));
    // The results are given, not worked out: 1 and not 0 is true, and the last part is not needed.
    EXPECT_TRUE(program.Combine({1, 0, 0}));
    // The first result is given as 0 although 1=1 is true, which shows that Combine relies on the
    // list alone.
    EXPECT_FALSE(program.Combine({0, 0, 0}));
    // 0 and not 1 is false, but the third result makes the whole true.
    EXPECT_TRUE(program.Combine({0, 1, 1}));
    // A group in braces is worked out per card; the text form stays.
    EXPECT_FALSE(TConditionProgram::Compile(QStringLiteral("{1+1}")).IsCompiled());
    // Here the braces are only one side of a comparison, so the condition still compiles.
    EXPECT_TRUE(TConditionProgram::Compile(QStringLiteral("{1+1}=2")).IsCompiled());
}

TEST(DeckConditions, IfStates)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    // In the IF stack "1" is a running branch, "0" a block whose current branch does not run, and
    // "2" a block that has already had its branch.
    deck.Run.BeginIf(QStringLiteral("1=1"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("1"));
    // The condition is true, but the block has had its branch, so the state moves to "2" and this
    // branch is skipped.
    deck.Run.ElseIf(QStringLiteral("1=1"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("2"));
    EXPECT_FALSE(deck.Run.IfActive());
    // ELSE turns "2" into "0", not into "1", so it stays skipped after a branch that ran.
    deck.Run.ElseBranch();
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("0"));
    EXPECT_FALSE(deck.Run.IfActive());
    // With no block open, IfActive is true and lines run.
    deck.Run.EndIf();
    EXPECT_TRUE(deck.Run.IfStack.isEmpty());
    EXPECT_TRUE(deck.Run.IfActive());

    deck.Run.BeginIf(QStringLiteral("1=2"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("0"));
    deck.Run.ElseIf(QStringLiteral("1=2"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("0"));
    // After two failed conditions the first true one takes the block from "0" to "1".
    deck.Run.ElseIf(QStringLiteral("2=2"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("1"));
    EXPECT_TRUE(deck.Run.IfActive());
    deck.Run.ElseIf(QStringLiteral("2=2"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("2"));
    deck.Run.EndIf();

    deck.Run.BeginIf(QStringLiteral("1=2"), counters);
    // No branch has run, so ELSE becomes the active one.
    deck.Run.ElseBranch();
    EXPECT_TRUE(deck.Run.IfActive());
}

TEST(DeckConditions, NestedIfInASkippedBranchIsInactive)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    // The outer block is "0" and the inner one "1". IfActive has to look at the whole stack,
    // because the inner state alone would let lines of a skipped branch run.
    deck.Run.BeginIf(QStringLiteral("1=2"), counters);
    deck.Run.BeginIf(QStringLiteral("1=1"), counters);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("01"));
    EXPECT_FALSE(deck.Run.IfActive());
    // Closing removes only the inner state, so the ELSE that follows belongs to the outer block.
    deck.Run.EndIf();
    deck.Run.ElseBranch();
    EXPECT_TRUE(deck.Run.IfActive());
}

TEST(DeckConditions, SequencesRunTheirBranchAtValidation)
{
    TDeck deck;
    // Empty counters stand for validation, where no card is chosen. A condition with a sequence
    // then counts as true, although neither a nor b equals 1.
    const TarCounters validation = MakeEmptyCounters();
    deck.Run.BeginIf(QStringLiteral("a|b=1"), validation);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("1"));
    // The state stays "1" instead of moving to "2", so validation goes through the second branch
    // as well.
    deck.Run.ElseIf(QStringLiteral("a|b=2"), validation);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("1"));
    deck.Run.EndIf();
    // With a real card the sequence is resolved: card 1 takes a, and a=1 is false.
    TarCounters card = validation;
    card.CardNumber = 1;
    deck.Run.BeginIf(QStringLiteral("a|b=1"), card);
    EXPECT_EQ(deck.Run.IfStack, QStringLiteral("0"));
}

// Branch and end calls without an open block change nothing and push nothing. Empty stacks count
// as active, so lines outside any block run.
TEST(DeckConditions, StackOperationsOnEmptyStacksDoNothing)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    deck.Run.ElseIf(QStringLiteral("1=1"), counters);
    deck.Run.ElseBranch();
    deck.Run.EndIf();
    deck.Run.CaseBranch(QStringLiteral("1"), counters);
    deck.Run.CaseElse();
    deck.Run.EndSelect();
    EXPECT_TRUE(deck.Run.IfStack.isEmpty());
    EXPECT_TRUE(deck.Run.SelectStack.isEmpty());
    EXPECT_TRUE(deck.Run.IfActive());
    EXPECT_TRUE(deck.Run.SelectActive());
}

// One CASE or CASEELSE and the select stack expected right after it.
struct CaseStep {
    const char* caseText; // nullptr: CASEELSE
    const char* state;
};

TEST(DeckConditions, SelectCases)
{
    // The digits mean something else here than in the IF stack: "0" is no match so far, "2" is the
    // running case, and "1" is a block that has matched before but whose present case does not
    // run. A later case that matches runs too: with 7, both ">5" and ">6" give "2". The bar lists
    // alternatives in a CASE, so 2 matches "1|2" without a card number.
    const TarCounters counters = MakeEmptyCounters();
    struct Select {
        const char* value;
        std::vector<CaseStep> steps;
    };
    const Select selects[] = {
        {"1", {{"1|2", "2"}, {"3", "1"}, {nullptr, "1"}}},
        {"2", {{"1|2", "2"}}},
        {"3", {{"1|2", "0"}, {nullptr, "2"}}},
        {"7", {{">5", "2"}, {">6", "2"}, {"<5", "1"}}},
        {"7", {{"<>7", "0"}, {">=7", "2"}, {"<=6", "1"}}},
        {"abc", {{"@xabcx", "2"}, {"#xabcx", "1"}}},
        {"x", {{"=x", "2"}}},
        // Read as "=" and the value "=x"; the comparison x==x then matches.
        {"x", {{"==x", "2"}}},
    };
    for (const Select& select : selects) {
        TDeck deck;
        // Opening the block pushes "0", so nothing runs before the first matching case.
        deck.Run.BeginSelect(QString::fromUtf8(select.value));
        EXPECT_EQ(deck.Run.SelectStack, QStringLiteral("0"));
        EXPECT_FALSE(deck.Run.SelectActive());
        for (const CaseStep& step : select.steps) {
            if (step.caseText)
                deck.Run.CaseBranch(QString::fromUtf8(step.caseText), counters);
            else
                deck.Run.CaseElse();
            EXPECT_EQ(deck.Run.SelectStack, QString::fromUtf8(step.state))
                << select.value << " " << (step.caseText ? step.caseText : "CASEELSE");
        }
    }
}

TEST(DeckConditions, NestedSelectsAndClearing)
{
    TDeck deck;
    const TarCounters counters = MakeEmptyCounters();
    deck.Run.BeginSelect(QStringLiteral("a"));
    deck.Run.CaseBranch(QStringLiteral("a"), counters);
    deck.Run.BeginSelect(QStringLiteral("b"));
    deck.Run.CaseBranch(QStringLiteral("c"), counters);
    // The outer case runs and the inner one has not matched. One "0" is enough to make the whole
    // stack inactive.
    EXPECT_EQ(deck.Run.SelectStack, QStringLiteral("20"));
    EXPECT_FALSE(deck.Run.SelectActive());
    // The state and the compared value are dropped together. If one list kept its entry, later
    // cases would be compared with the value of the wrong block.
    deck.Run.EndSelect();
    EXPECT_EQ(deck.Run.SelectValues, QStringList({"a"}));
    EXPECT_TRUE(deck.Run.SelectActive());
    deck.Run.BeginSelect(QStringLiteral("z"));
    deck.Run.ClearSelectStack();
    EXPECT_TRUE(deck.Run.SelectStack.isEmpty());
    EXPECT_TRUE(deck.Run.SelectValues.isEmpty());
    // The stack is written directly, as a short way to two open blocks.
    deck.Run.IfStack = QStringLiteral("10");
    deck.Run.ClearIfStack();
    EXPECT_TRUE(deck.Run.IfStack.isEmpty());
}

} // namespace
