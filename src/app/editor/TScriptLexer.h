// The highlighter of the script editor: colours the lines QScintilla asks
// for (only those) with the token kinds of the script language, and gives
// the owning editor each styled line so that it can apply the line colour
// rules to the same lines.
#pragma once

#include "toolkit/ScriptEditorText.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

#include <functional>

class TScriptLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    // Style numbers are the token kinds.
    static constexpr int StyleCount = int(TEditorToken::Space) + 1;

    explicit TScriptLexer(QObject* parent = nullptr);

    const char* language() const override { return "Quillor"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
    int braceStyle() const override { return int(TEditorToken::Symbol); }
    const char* wordCharacters() const override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    TEditorKeywords& Keywords() { return m_keywords; }
    void SetCommentPrefix(const QString& prefix) { m_commentPrefix = prefix; }
    const QString& CommentPrefix() const { return m_commentPrefix; }

    // Colours (the editor sets them from the settings).
    void SetColours(const QColor& text, const QColor& paper, const QColor& strings, const QColor& numbers,
                    const QColor& keywords, const QColor& comments);
    void SetEditorFont(const QFont& font);

    // Called with each line styled: its number, its first byte and its text.
    using TLineStyled = std::function<void(int line, int position, const QString& text)>;
    void SetLineStyled(TLineStyled callback) { m_lineStyled = std::move(callback); }

private:
    TEditorKeywords m_keywords;
    QString m_commentPrefix = QStringLiteral(";");
    QColor m_text = Qt::black;
    QColor m_paper = Qt::white;
    QColor m_strings = QColor(0, 128, 0);
    QColor m_numbers = Qt::blue;
    QColor m_keywordColour = Qt::red;
    QColor m_comments = Qt::blue;
    QFont m_font;
    TLineStyled m_lineStyled;
    std::vector<TTokenRun> m_runs; // reused between lines
    QString m_lineText;            // likewise
    QByteArray m_styles;           // a style byte for each byte styled
};
