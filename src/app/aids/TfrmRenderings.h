// The render list: the card ranges the script's named RENDER lines ask for.
// A click makes a line's range the build range; a double click validates,
// picks the line again and builds it.
#pragma once

#include "deck/TRenderingsView.h"

#include <QWidget>

#include <functional>

class QListWidget;

class TfrmRenderings : public QWidget, public TRenderingsView {
    Q_OBJECT
public:
    explicit TfrmRenderings(QWidget* parent = nullptr);
    ~TfrmRenderings() override;

    // What a click and a double click on line index do (the window's).
    std::function<void(int)> ApplyLine;
    std::function<void(int)> BuildLine;

    void Show() override;
    void Hide() override;
    void Clear() override;
    int Add(const QString& caption) override;
    void Select(int index) override;

    QListWidget& List() { return *m_list; }

private:
    QListWidget* m_list = nullptr;
};
