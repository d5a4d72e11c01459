/*
 * Works out where a side panel button goes and what it says, from its arguments alone.
 */
#include "app/SidePanel.h"

QRect SideButtonGeometry(int row, int layout, int panelWidth, int panelHeight)
{
    const int w = panelWidth - 1;
    int left = 0;
    int width = w;
    switch (layout) {
    case 1: width = w / 2; break;
    // The right half takes the odd pixel: for w = 101 the halves are 50 and 51 wide.
    case 2: left = w / 2; width = w - w / 2; break;
    case 3: width = 7 * w / 10; break;
    case 4: left = 7 * w / 10; width = w - 7 * w / 10; break;
    case 5: width = 33 * w / 100; break;
    case 6: left = 33 * w / 100; width = 34 * w / 100; break;
    case 7: left = 67 * w / 100; width = 33 * w / 100; break;
    default: break;
    }
    const int h = panelHeight;
    const int top = h / 150 + (h / 22) * (row - 1);
    // For a height of 680, rows are 30 apart with a margin of 4: row 1 is 22 high, row 22 gets 42.
    const int height = row == 22 ? h - 21 * (h / 22) - 2 * (h / 150) : h / 22 - 2 * (h / 150);
    return QRect(left, top, width, height);
}

QString SideButtonCaption(const QString& actionCaption)
{
    QString caption;
    for (qsizetype k = 0; k < actionCaption.size(); ++k) {
        if (actionCaption.at(k) != QLatin1Char('&')) {
            caption += actionCaption.at(k);
        } else if (k + 1 < actionCaption.size() && actionCaption.at(k + 1) == QLatin1Char('&')) {
            caption += QStringLiteral("&&");
            // Skips the second "&" of the pair, which would otherwise be judged again as a
            // mnemonic.
            ++k;
        }
    }
    return caption;
}
