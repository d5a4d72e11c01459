/*
 * Runs SplitStandardDelimited over a table of texts and compares the items. An unquoted item ends
 * at a blank as well as at the delimiter, and quotes protect both. Blanks next to a delimiter add
 * no item of their own.
 */
#include "toolkit/TStringListD.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitStandardDelimited, BlanksEndUnquotedItems)
{
    const QChar comma(QLatin1Char(',')), bar(QLatin1Char('|')), tab(QLatin1Char('\t'));
    const struct {
        QString text;
        QChar delimiter;
        // A NUL ends the text, so what follows it is lost: "a,b", NUL, ",c" gives two items.
        // Characters 1 and 2 around "a" are dropped like blanks.
        QStringList items;
    } cases[] = {
        {"a,b,c", comma, {"a", "b", "c"}},
        {"a b,c", comma, {"a", "b", "c"}},
        {"  a , b  ", comma, {"a", "b"}},
        {"", comma, {}},
        {"   ", comma, {}},
        {",", comma, {"", ""}},
        {"a,", comma, {"a", ""}},
        {"a, ", comma, {"a"}}, // blanks after the last delimiter add nothing
        {"a,,b", comma, {"a", "", "b"}},
        {"\"x y\",z", comma, {"x y", "z"}},
        {"\"a\"\"b\"", comma, {"a\"b"}},
        {"\"open", comma, {"open"}},
        {"\"ab\"cd", comma, {"ab", "cd"}},
        {"\"a|b\"|c", bar, {"a|b", "c"}}, // quotes count with "|" too
        {"left|center right", bar, {"left", "center", "right"}},
        {"a\tb\tc", tab, {"a", "b", "c"}},
        {"a\t\tc\t", tab, {"a", "", "c", ""}}, // empty cells keep their places
        {QString("a,b") + QChar(0) + ",c", comma, {"a", "b"}},
        {QString(QChar(1)) + "a" + QChar(2), comma, {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStandardDelimited(c.text, c.delimiter), c.items) << c.text.toStdString();
}

} // namespace
