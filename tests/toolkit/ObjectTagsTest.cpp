/*
 * Checks the marks that an object's name carries as text: a group in brackets in front, and
 * locked, snap and size in parentheses behind. Reading splits such a text into its parts and
 * writing joins them again; the single-tag helpers remove or produce one mark at a time. Further
 * tests cover joining list items into a parameter text and rewriting parameter lists for
 * placeholders.
 */
#include "toolkit/ObjectTags.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectTags, RoundTrips)
{
    // Every text is read and written back, so the cases list their tags in the order the writer
    // uses: group, name, locked, snap, size.
    struct Case {
        const char* text;
        const char* group;
        const char* name;
        bool locked, snap, size;
    };
    const Case cases[] = {
        {"[Front]Title(locked)(snap)", "Front", "Title", true, true, false},
        {"Title", "", "Title", false, false, false},
        {"[Back]Card(locked)(snap)(size)", "Back", "Card", true, true, true},
        {"Logo(size)", "", "Logo", false, false, true},
    };
    for (const Case& c : cases) {
        const TObjectTags tags = ReadObjectTags(QString::fromLatin1(c.text));
        EXPECT_EQ(tags.Group, QString::fromLatin1(c.group)) << c.text;
        EXPECT_EQ(tags.Name, QString::fromLatin1(c.name)) << c.text;
        EXPECT_EQ(tags.Locked, c.locked) << c.text;
        EXPECT_EQ(tags.Snap, c.snap) << c.text;
        EXPECT_EQ(tags.Size, c.size) << c.text;
        EXPECT_EQ(WriteObjectTags(tags), QString::fromLatin1(c.text));
    }
}

TEST(ObjectTags, NamesWithAMarkAreWrittenFromTheirLastMark)
{
    TObjectTags tags;
    // Character 1 serves as the mark inside the name. By default just the text after the last one,
    // "Title", is written; passing true writes the whole name.
    tags.Name = QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(1) + QStringLiteral("Title");
    tags.Locked = true;
    EXPECT_EQ(WriteObjectTags(tags), QStringLiteral("Title(locked)"));
    EXPECT_EQ(WriteObjectTags(tags, true), tags.Name + QStringLiteral("(locked)"));
}

TEST(ObjectTags, SingleTags)
{
    QString text = QStringLiteral("Title[Front]");
    EXPECT_EQ(TakeBracketTag(text), QString());
    EXPECT_EQ(text, QStringLiteral("Title[Front]"));
    // The helper edits the text in place. A bracket that is not in front is left alone, as above,
    // but once a leading tag is found its later copies go too.
    text = QStringLiteral("[G]a[G]b");
    EXPECT_EQ(TakeBracketTag(text), QStringLiteral("G"));
    EXPECT_EQ(text, QStringLiteral("ab"));
    text = QStringLiteral("x(locked)y(locked)");
    EXPECT_TRUE(TakeLockedTag(text));
    EXPECT_EQ(text, QStringLiteral("xy"));
    EXPECT_FALSE(TakeSnapTag(text));

    // These helpers return the piece to append, so the result is empty when the tag is already
    // there or is not wanted.
    EXPECT_EQ(LockedTagFor(QStringLiteral("Title(locked)"), true), QString());
    EXPECT_EQ(LockedTagFor(QStringLiteral("Title"), true), QStringLiteral("(locked)"));
    EXPECT_EQ(SnapTagFor(QStringLiteral("Title"), false), QString());
    EXPECT_EQ(SizeTagFor(QStringLiteral("Title"), true), QStringLiteral("(size)"));
    EXPECT_EQ(BracketTagFor(QString()), QString());
    EXPECT_EQ(BracketTagFor(QStringLiteral("G")), QStringLiteral("[G]"));

    // The content runs from the first "[" to the next "]", so the later "]" does not count.
    EXPECT_EQ(BracketContent(QStringLiteral("a[bc]d]")), QStringLiteral("bc"));
    EXPECT_EQ(BracketContent(QStringLiteral("a]b[c")), QString());
    EXPECT_EQ(BracketContent(QStringLiteral("abc")), QString());
}

TEST(ObjectTags, JoinItems)
{
    const TStringListD list(QStringList{"a", "b", "c", "d"});
    // Both bounds are inclusive and count from 0. A bound of -1 means the start or the end of the
    // list, an end past the last item is cut back, and a reversed range is empty.
    EXPECT_EQ(JoinItems(list, 2, 1), QString());
    EXPECT_EQ(JoinItems(list, 1, 2), QStringLiteral("b,c"));
    EXPECT_EQ(JoinItems(list, -1, -1), QStringLiteral("a,b,c,d"));
    EXPECT_EQ(JoinItems(list, 2, -1), QStringLiteral("c,d"));
    EXPECT_EQ(JoinItems(list, 3, 10), QStringLiteral("d"));
    EXPECT_EQ(JoinItems(TStringListD(), -1, -1), QString());
}

TEST(ObjectTags, JoinItemsIfLabels)
{
    const TStringListD list(QStringList{"1", "[SIZE]", "x", "{2+3}", "a[b]"});
    // The range is joined only if one of its items is wholly in brackets or braces. Items 0 to 2
    // qualify through "[SIZE]", while item 2 alone does not.
    EXPECT_EQ(JoinItemsIfLabels(list, 0, 2), QStringLiteral("1,[SIZE],x"));
    EXPECT_EQ(JoinItemsIfLabels(list, 2, 3), QStringLiteral("x,{2+3}"));
    EXPECT_EQ(JoinItemsIfLabels(list, 4, 4), QString()); // brackets inside a text are no label
    EXPECT_EQ(JoinItemsIfLabels(list, 2, 2), QString());
    EXPECT_EQ(JoinItemsIfLabels(list, 3, 1), QString());
}

TEST(ObjectTags, PlaceholderParameters)
{
    // The second value and whatever follows the sixth are dropped, and a color is added at the
    // end. A quoted range such as "1,3" counts as one value and keeps its quotes.
    EXPECT_EQ(PlaceholderRectParams(QStringLiteral("1-3, pic.png, 1, 2, 3, 4, 90")),
              QStringLiteral("1-3,1,2,3,4,#000000"));
    EXPECT_EQ(PlaceholderRectParams(QStringLiteral("\"1,3\",pic.png,1,2,3,4")),
              QStringLiteral("\"1,3\",1,2,3,4,#000000"));

    // The third and fourth values are replaced by the mark. Its quotes belong to it, since the
    // bare " 000 " further down is not recognised.
    const QString blank = BlankSizeParams(QStringLiteral("1-3,0.5,2,3,center"));
    EXPECT_EQ(blank, QStringLiteral("1-3,0.5,\" 000 \",\" 000 \",center"));
    EXPECT_TRUE(HasBlankSizeMark(blank));
    EXPECT_FALSE(HasBlankSizeMark(QStringLiteral("1, 000 ,2")));
}

} // namespace
