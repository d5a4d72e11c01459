/*
 * Turns a command template into a program, its arguments and two optional redirection files. The
 * text is cut into words that remember their quoting, then one pass over the words sorts them into
 * redirection targets and arguments, filling the placeholders of each word as it is placed. The
 * first argument left at the end becomes the program.
 */
#include "platform/CommandTemplate.h"

namespace {

struct TWord {
    QString Text;
    bool Quoted = false;      // the word holds quotes
    bool StartsQuoted = false; // its first character was quoted: a quoted
                               // ">" is an argument, not a redirection
};

bool SplitWords(const QString& text, QList<TWord>& words, QString* error)
{
    TWord word;
    bool inWord = false;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            // Only a quote that opens the word counts here: in >"my file" the quote comes second,
            // so the word is still a redirection, to the file my file.
            if (!inWord)
                word.StartsQuoted = true;
            // An empty pair of quotes starts a word too, so "" gives an empty argument instead of
            // vanishing.
            inWord = true;
            word.Quoted = true;
        } else if (!inQuotes && c.isSpace()) {
            if (inWord)
                words.append(word);
            word = TWord();
            inWord = false;
        } else {
            word.Text += c;
            inWord = true;
        }
    }
    if (inQuotes) {
        if (error)
            *error = QStringLiteral("Unbalanced double quotes in the command <") + text + QLatin1Char('>');
        return false;
    }
    if (inWord)
        words.append(word);
    return true;
}

QString Fill(QString text, const TPlaceholders& placeholders)
{
    // The pairs are applied in list order, each to the text the earlier ones left.
    for (const auto& [name, value] : placeholders)
        text.replace(name, value, Qt::CaseInsensitive);
    return text;
}

} // namespace

bool BuildCommandLine(const QString& commandTemplate, const TPlaceholders& placeholders, TProgramCommand& line,
                      QString* error)
{
    static const QStringList shellWords = {QStringLiteral("|"),  QStringLiteral("||"), QStringLiteral("&&"),
                                           QStringLiteral("&"),  QStringLiteral(";"),  QStringLiteral("<"),
                                           QStringLiteral(">>"), QStringLiteral("2>>"), QStringLiteral("2>&1")};
    line = TProgramCommand();
    QList<TWord> words;
    if (!SplitWords(commandTemplate, words, error))
        return false;
    // Set after a bare > or 2>, to the member of the result that the next word fills.
    QString* pending = nullptr;
    QStringList arguments;
    for (const TWord& word : words) {
        if (pending) {
            *pending = Fill(word.Text, placeholders);
            pending = nullptr;
            continue;
        }
        // Compared with the whole word as written in the template, before filling, so a
        // placeholder's value is never taken for shell syntax.
        if (!word.Quoted && shellWords.contains(word.Text)) {
            if (error)
                *error = QStringLiteral("Unsupported <") + word.Text + QStringLiteral("> in the command <")
                    + commandTemplate + QLatin1Char('>');
            return false;
        }
        if (!word.StartsQuoted
            && (word.Text.startsWith(QLatin1String("2>")) || word.Text.startsWith(QLatin1Char('>')))) {
            const bool errors = word.Text.startsWith(QLatin1String("2>"));
            QString& target = errors ? line.ErrorFile : line.OutputFile;
            // What follows the sign in the same word: 2>log.txt gives log.txt, and a lone 2> gives
            // nothing, so the file is the next word.
            const QString rest = word.Text.mid(errors ? 2 : 1);
            if (rest.isEmpty())
                pending = &target;
            else
                target = Fill(rest, placeholders);
            continue;
        }
        arguments.append(Fill(word.Text, placeholders));
    }
    if (pending) {
        if (error)
            *error = QStringLiteral("A redirection without file in the command <") + commandTemplate + QLatin1Char('>');
        return false;
    }
    // The first word can also be empty after filling, when its placeholder has an empty value.
    if (arguments.isEmpty() || arguments.front().isEmpty()) {
        if (error)
            *error = QStringLiteral("No program in the command <") + commandTemplate + QLatin1Char('>');
        return false;
    }
    line.Program = arguments.takeFirst();
    line.Arguments = arguments;
    return true;
}
