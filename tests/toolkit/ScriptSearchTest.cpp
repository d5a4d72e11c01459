/*
 * Exercises search helpers that return a selection instead of moving a cursor, so the caller
 * carries the position from call to call. A hit's SelStart feeds the next search: unchanged while
 * the search text grows, plus one for the next hit, minus one for the previous one. Offsets count
 * from 0 in the whole text, while script lines named by a log line count from 1. Matching ignores
 * case in searching, replacing and key lookup.
 */
#include "toolkit/ScriptSearch.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptSearchTest, FindForwardKeepsTheHitWhileTheTextGrowsAndWraps)
{
    const QString text = S("TEXT=1,Wolf\nTEXT=2,wolves\n");
    // Typing "w", "wo", "wol": the search starts at the selection start, so the hit stays.
    TSearchHit hit = FindForward(text, S("w"), 0);
    EXPECT_EQ(hit.SelStart, 7);
    hit = FindForward(text, S("wol"), hit.SelStart);
    EXPECT_EQ(hit.SelStart, 7);
    EXPECT_EQ(hit.SelLength, 3);
    EXPECT_EQ(Str(hit.Status), "");
    // Next moves one on first; on the last hit it wraps.
    hit = FindForward(text, S("wol"), hit.SelStart + 1);
    // The second line starts at offset 12 and its value 7 further on, at 19. From 20 on there is
    // no hit left, so the call after this one wraps to 7.
    EXPECT_EQ(hit.SelStart, 19);
    hit = FindForward(text, S("wol"), hit.SelStart + 1);
    EXPECT_EQ(hit.SelStart, 7);
    EXPECT_EQ(Str(hit.Status), "wrapped");

    const TSearchHit missing = FindForward(text, S("bear"), 5);
    EXPECT_FALSE(missing.Found);
    // A miss hands back the start it was given, with an empty selection.
    EXPECT_EQ(missing.SelStart, 5);
    EXPECT_EQ(missing.SelLength, 0);
    EXPECT_EQ(Str(missing.Status), "not found");
    EXPECT_TRUE(FindForward(text, QString(), 3).Found);
}

TEST(ScriptSearchTest, PreviousReachesEveryHitEvenWhenTheyAreClose)
{
    const QString text = S("a a a");
    // Previous moves the selection start one back, then looks backwards.
    TSearchHit hit{true, 4, 1, QString()};
    hit = FindBackward(text, S("A"), hit.SelStart - 1);
    EXPECT_EQ(hit.SelStart, 2);
    hit = FindBackward(text, S("A"), hit.SelStart - 1);
    EXPECT_EQ(hit.SelStart, 0);
    // The start is now 0 - 1 = -1, which is valid input and wraps to the last hit.
    hit = FindBackward(text, S("A"), hit.SelStart - 1);
    EXPECT_EQ(hit.SelStart, 4);
    EXPECT_EQ(Str(hit.Status), "wrapped");
    EXPECT_EQ(Str(FindBackward(text, S("b"), 3).Status), "not found");
}

TEST(ScriptSearchTest, ReplaceAllCountsAndReports)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
        int count;
        const char* message;
    } const cases[] = {
        {"Wolf wolf WOLF", "wolf", "Bear", "Bear Bear Bear", 3, "Replaced 3 occurrences in all the text"},
        {"one wolf", "WOLF", "bear", "one bear", 1, "Replaced 1 occurrence in all the text"},
        {"no match", "wolf", "bear", "no match", 0, "Replaced 0 occurrences in all the text"},
        {"aaaa", "aa", "b", "bb", 2, "Replaced 2 occurrences in all the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Hits do not overlap: "aaaa" holds "aa" twice here, at 0 and 2, not three times.
        const TReplaceAll replaced = ReplaceAllIn(S(c.text), S(c.search), S(c.replacement));
        EXPECT_EQ(Str(replaced.Text), c.result);
        EXPECT_EQ(replaced.Count, c.count);
        EXPECT_EQ(Str(ReplaceAllMessage(replaced.Count, false)), c.message);
    }
    EXPECT_EQ(Str(ReplaceAllMessage(2, true)), "Replaced 2 occurrences in the selected text");
}

TEST(ScriptSearchTest, ALogLineLeadsToItsScriptLineAndKey)
{
    const QString script = S("CARDS=3\nTEXT=1,[NAME],0,0,1,1\nTEXT=2,[name],0,0,1,1\n");
    const auto jump = LogLineJump(S("3: Label not found <[NAME]>"), script);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->Line, 3);
    ASSERT_TRUE(jump->SelStart);
    EXPECT_EQ(*jump->SelStart, 37); // the key is looked up from line 3 on
    EXPECT_EQ(jump->SelLength, 6);

    // A ">" ahead of the "<" encloses no key, so the jump has a line but no selection.
    const auto noKey = LogLineJump(S("2: > before <x"), script);
    ASSERT_TRUE(noKey);
    EXPECT_EQ(noKey->Line, 2);
    EXPECT_FALSE(noKey->SelStart);

    // In turn: no number, no readable number, a line past the end, and a line below 1.
    for (const char* ignored : {"Build finished", "x: text", "9: beyond the script", "0: none"}) {
        SCOPED_TRACE(ignored);
        EXPECT_FALSE(LogLineJump(S(ignored), script));
    }
}

} // namespace
