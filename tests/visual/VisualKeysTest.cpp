// The visual editor's actions, their default shortcuts and the keys file.
#include "visual/VisualKeys.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The default shortcuts and the action table share one index, so Shortcuts[k] belongs to
// VisualActions()[k]. The two sets drop duplicates: 53 names in the set mean no action name occurs
// twice, and 38 keys against a count of 38 mean no shortcut does. The other 15 actions start with
// an empty shortcut and are skipped.
TEST(VisualKeys, FiftyThreeActionsThirtyEightOfThemWithAKey)
{
    EXPECT_EQ(VisualActions().size(), 53u);
    std::set<QString> names;
    std::set<QString> keys;
    int withKey = 0;
    const TVisualKeys defaults;
    for (size_t k = 0; k < VisualActions().size(); ++k) {
        names.insert(QLatin1String(VisualActions()[k].Name));
        if (!defaults.Shortcuts[k].isEmpty()) {
            ++withKey;
            keys.insert(defaults.Shortcuts[k].toString());
            EXPECT_EQ(KeyName(defaults.Shortcuts[k]), QLatin1String(VisualActions()[k].Shortcut))
                << "each default key's name reads back";
        }
    }
    EXPECT_EQ(names.size(), 53u);
    EXPECT_EQ(withKey, 38);
    EXPECT_EQ(keys.size(), 38u) << "no key serves two actions";
    EXPECT_EQ(defaults.Of("actRedo"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(defaults.Of("actCmdMovePDown"), QKeySequence(Qt::ALT | Qt::Key_PageDown));
}

TEST(VisualKeys, KeyNamesAndNumbers)
{
    // Case and the number of modifiers do not matter, but an unknown modifier, a missing key after
    // the plus or a function key past the table gives an empty sequence. Bare digits are no name
    // either; they belong to KeyFromCode.
    const struct {
        const char* Name;
        QKeySequence Key;
    } names[] = {
        {"Del", QKeySequence(Qt::Key_Delete)},        {"ctrl+del", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Alt+PgUp", QKeySequence(Qt::ALT | Qt::Key_PageUp)}, {"F12", QKeySequence(Qt::Key_F12)},
        {"Shift+Ctrl+Alt+Q", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Q)},
        {"Ctrl+7", QKeySequence(Qt::CTRL | Qt::Key_7)}, {"Meta+X", QKeySequence()}, {"Ctrl+", QKeySequence()},
        {"F25", QKeySequence()},                       {"46", QKeySequence()},
    };
    for (const auto& c : names)
        EXPECT_EQ(KeyFromName(S(c.Name)), c.Key) << c.Name;
    EXPECT_EQ(KeyFromCode(46), QKeySequence(Qt::Key_Delete));
    // A code is the key's number plus a sum of modifier values: 8192 adds Shift and 16384 adds
    // Ctrl, so 8192 + 16384 + 112 reads as Shift+Ctrl+F1. An unknown modifier voids the whole code
    // instead of being dropped.
    EXPECT_EQ(KeyFromCode(16384 + 90), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(KeyFromCode(8192 + 16384 + 112), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1));
    EXPECT_EQ(KeyFromCode(1000), QKeySequence()) << "no key of the table";
    EXPECT_EQ(KeyFromCode(4096 + 46), QKeySequence()) << "no modifier of the table";
    EXPECT_EQ(KeyName(QKeySequence(Qt::Key_Backtab)), QString());
}

TEST(VisualKeys, TheKeysFileChangesTheShortcutsItNamesAndReportsWhatItCannot)
{
    TVisualKeys keys;
    keys.Read(S("ACTOBJECTDEL,46\r\n"
                "actUndo,Ctrl+Y\n"
                "just a line\n"
                "actNoSuch,F5\n"
                "actRedo,Hyper+Z\n"
                "actNext,F9\n"));
    EXPECT_EQ(keys.Of("actObjectDel"), QKeySequence(Qt::Key_Delete)) << "46 names no key: its number";
    EXPECT_EQ(keys.Of("actUndo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(keys.Of("actRedo"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)) << "kept";
    EXPECT_EQ(keys.Of("actNext"), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(keys.Problems, (QStringList{S("keys_ve.txt line 4: no action <actNoSuch>"),
                                           S("keys_ve.txt line 5: no key <Hyper+Z>")}));
    // A second Read works on top of the first: it names one action, and the Ctrl+Y given to
    // actUndo before is still in the text written below.
    keys.Read(S("actObjectDel,Ctrl+Del"));
    EXPECT_EQ(keys.Of("actObjectDel"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // Written and read again, every shortcut comes back.
    const QString text = keys.Text();
    EXPECT_TRUE(text.startsWith(S("actConfirm,F4\nactObjectDel,Ctrl+Del\n")));
    EXPECT_TRUE(text.contains(S("\nactUndo,Ctrl+Y\n")));
    EXPECT_TRUE(text.endsWith(S("actNext,F9\n")));
    TVisualKeys again;
    // Actions without a shortcut must survive the trip too, so whatever Text writes for them has
    // to read back as empty without a problem being reported.
    again.Read(text);
    EXPECT_EQ(again.Shortcuts, keys.Shortcuts);
    EXPECT_TRUE(again.Problems.isEmpty());
}

TEST(VisualKeys, AHostileKeysFileIsReadInOnePassAndItsBadLinesAreShownCut)
{
    // 100,000 modifiers before a key: each is taken once, not copied again.
    TVisualKeys keys;
    keys.Read(S("actUndo,") + S("Shift+").repeated(100000) + S("Z\n"));
    EXPECT_EQ(keys.Of("actUndo"), QKeySequence(Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(keys.Problems.isEmpty());

    // A line of 50 MB names no key: the message shows its start.
    keys.Read(S("actRedo,") + QString(50 * 1000 * 1000, QLatin1Char('x')) + S("\n") + S("actNext,").repeated(3));
    // An assertion that stops the test, because the lines below index both messages.
    ASSERT_EQ(keys.Problems.size(), 2);
    EXPECT_TRUE(keys.Problems[0].startsWith(S("keys_ve.txt line 1: no key <xxxx")));
    EXPECT_LT(keys.Problems[0].size(), 200);
    EXPECT_TRUE(keys.Problems[0].endsWith(S("...>"))) << Str(keys.Problems[0]);
    EXPECT_LT(keys.Problems[1].size(), 200);
}

} // namespace
