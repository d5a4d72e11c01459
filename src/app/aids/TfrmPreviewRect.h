// The preview-rectangle pad: nine buttons that run the main window's
// actions moving and sizing the preview rectangle and switching its units.
#pragma once

#include <QWidget>

class QAction;

class TfrmPreviewRect : public QWidget {
    Q_OBJECT
public:
    // The actions in pad order: up, down, left, right, enlarge width,
    // enlarge height, reduce width, reduce height, units/percent.
    TfrmPreviewRect(const QList<QAction*>& actions, QWidget* parent = nullptr);
    ~TfrmPreviewRect() override;
};
