/*
 * Checks a fixed table of color names and codes, the lookups in both directions and the label
 * lines made from it. The shape test proves order and uniqueness for the whole table, and the
 * other tests then pin single rows and the exact form of the results.
 */
#include "toolkit/NamedColors.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// The name is stored as zero-terminated UTF-16, so it is converted without a length.
QString nameAt(size_t i)
{
    return QString::fromUtf16(NamedColorTable()[i].Name);
}

TEST(NamedColors, TableShape)
{
    const auto table = NamedColorTable();
    ASSERT_EQ(table.size(), 1106u);
    const QRegularExpression code(QStringLiteral("^#[0-9A-F]{6}$"));
    std::set<QString> names, values;
    for (size_t i = 0; i < table.size(); ++i) {
        const QString value = QString::fromLatin1(table[i].Value);
        EXPECT_TRUE(code.match(value).hasMatch()) << value.toStdString();
        names.insert(nameAt(i));
        values.insert(value);
        // Equal neighbours pass here, since the order ignores case; repeated names are caught by
        // the set sizes below.
        if (i > 0) {
            EXPECT_LE(QString::compare(nameAt(i - 1), nameAt(i), Qt::CaseInsensitive), 0)
                << nameAt(i).toStdString();
        }
    }
    // A repeated name or code would make its set smaller than the table, and a lookup by it would
    // then be ambiguous.
    EXPECT_EQ(names.size(), table.size());
    EXPECT_EQ(values.size(), table.size());
}

TEST(NamedColors, QuotedRows)
{
    struct Row {
        size_t index;
        const char16_t* name;
        const char* value;
    };
    // The first three and last three rows are pinned by index, so a row inserted or removed
    // between them shifts the last ones and fails.
    const Row rows[] = {
        {0, u"Absolute Zero", "#0048BA"},  {1, u"Aero", "#7CB9E8"},
        {2, u"Almond (Blanched)", "#FFEBCD"}, {1103, u"Yellow (Vivid)", "#FFE302"},
        {1104, u"Zaffre", "#0014A8"},      {1105, u"Zomp", "#39A78E"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(nameAt(row.index), QString::fromUtf16(row.name));
        EXPECT_EQ(QString::fromLatin1(NamedColorTable()[row.index].Value), QLatin1String(row.value));
    }
    // Names keep their accents and typographic apostrophe.
    EXPECT_EQ(NamedColorValue(QStringLiteral("Café Noir")), QStringLiteral("#4B3621"));
    EXPECT_FALSE(NamedColorValue(QString::fromUtf16(u"Big Dip O\u2019ruby")).isEmpty());
}

TEST(NamedColors, PickerLookups)
{
    EXPECT_EQ(NamedColorName(QStringLiteral("#0048BA")), QStringLiteral("Absolute Zero"));
    // Lookups match case exactly in both directions; a miss gives an empty text.
    EXPECT_EQ(NamedColorName(QStringLiteral("#0048ba")), QString());
    EXPECT_EQ(NamedColorName(QStringLiteral("#FFFFFF")), QStringLiteral("White"));
    EXPECT_EQ(NamedColorValue(QStringLiteral("Zomp")), QStringLiteral("#39A78E"));
    EXPECT_EQ(NamedColorValue(QStringLiteral("zomp")), QString());
}

TEST(NamedColors, LabelLinesForTheWizard)
{
    const QStringList lines = NamedColorLabelLines();
    // The 1106 colors give one line each and an empty line closes the list, so the last color is
    // at 1105.
    ASSERT_EQ(lines.size(), 1107);
    EXPECT_EQ(lines.front(), QStringLiteral("[Absolute Zero]=#0048BA"));
    EXPECT_EQ(lines[1105], QStringLiteral("[Zomp]=#39A78E"));
    EXPECT_TRUE(lines.back().isEmpty());
}

} // namespace
