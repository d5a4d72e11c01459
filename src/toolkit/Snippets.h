// The user's text snippets of "shortcuts.txt" (two banks of 26, inserted by
// Ctrl+Alt+letter or the custom panel's buttons, with six counters), and the
// script copied to forums, chats and mail.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

struct TSnippet {
    QString Text;
    QString Caption;
    int Position = 0; // row on the custom panel, 0 for none
    bool IsEmpty() const { return Text.isEmpty(); }
};

class TSnippetBanks {
public:
    // Reads the file's text; lines end with "\n" or "\r\n".
    static TSnippetBanks Parse(const QString& fileText);
    // The eight lines written when the file does not exist.
    static QString DefaultFileText();

    // Key a-z gives the lower bank, A-Z the upper; an empty snippet otherwise.
    const TSnippet& ForKey(QChar key) const;
    // The snippet of a panel button: the last of the lower, then upper, bank
    // entries whose caption or key letter equals the button's caption.
    const TSnippet* ForButton(const QString& caption) const;
    // The snippets with a panel position from 1 to maxPosition, with the key
    // letter as the caption when they have none, in position order.
    QList<QPair<int, QString>> PanelButtons(int maxPosition = 22) const;

private:
    std::array<TSnippet, 26> m_lower;
    std::array<TSnippet, 26> m_upper;
};

// The counters "_#COUNTER1#_" .. "_#COUNTER3#_" (numbers) and
// "_#COUNTERA#_" .. "_#COUNTERC#_" (letters), kept for the program's run.
class TSnippetCounters {
public:
    // The snippet's text with each counter it names stepped and written in.
    QString Expand(const QString& text);

private:
    std::array<int, 6> m_values{};
};

// The text (lines separated by "\n") in the copy-to forms; the line forms end
// every line with CR LF.
QString CopyForBgg(const QString& text, quint32 colorBgr);
QString CopyForReddit(const QString& text);
QString CopyForBgdf(const QString& text);
QString CopyForDiscord(const QString& text);

// A "mailto:" address with the script's lines (and the working lines of the
// last validation, when given) in the body, every character percent-encoded
// where an address requires it.
QString MailAddressWithScript(const QString& mailbox, const QStringList& scriptLines,
                              const QStringList& workingLines);
