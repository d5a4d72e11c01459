// The help window: the help text of a directive, a function or one of the
// editor's topics. Written help files ("help/NAME.html" among the program's
// files) come first; otherwise the text is made from the command catalogue.
// A name with no help at all is told in a message, never an error.
#pragma once

#include <QWidget>

#include <functional>

class QTextBrowser;

class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* parent = nullptr);
    ~TfrmHelp() override;

    // How a missing help is told (a message box by default).
    std::function<void(const QString&)> Message;

    // Shows the help of name; false (and the message) when it has none.
    bool ShowHelp(const QString& name);
    // The text of a resource into the box; false when there is none.
    bool LoadHelp(const QString& resource);
    QTextBrowser& Text() { return *m_text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_text = nullptr;
};

// The HTML of a help resource: the written file when there is one, else the
// built-in text; empty when the name has no help.
QString HelpHtml(const QString& resource);
