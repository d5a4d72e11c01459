/*
 * Shows captions in a tool window and passes the clicked row to one of two callbacks. The
 * overrides update both the TRenderingsView base and the list widget, and the row number serves as
 * the index in both, so a change to one side has to be made to the other as well.
 */
#include "app/aids/TfrmRenderings.h"

#include "app/FormPlacementIO.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmRenderings::TfrmRenderings(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmRenderings"));
    setWindowTitle(QStringLiteral("Render"));
    setMinimumSize(100, 150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbRender"));
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Click: select range - Dbl click: build range"), this));
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        if (ApplyLine && m_list->currentRow() >= 0)
            ApplyLine(m_list->currentRow());
    });
    // The first click of a double click also arrives as itemClicked, so ApplyLine runs before
    // BuildLine. Calling an unset std::function would throw, hence the test.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (BuildLine && m_list->currentRow() >= 0)
            BuildLine(m_list->currentRow());
    });
    LoadFormPlacement(*this, QStringLiteral("form_ren"), 220, 260, false);
}

TfrmRenderings::~TfrmRenderings()
{
    SaveFormPlacement(*this, QStringLiteral("form_ren"));
}

void TfrmRenderings::Show()
{
    TRenderingsView::Show();
    show();
}

void TfrmRenderings::Hide()
{
    TRenderingsView::Hide();
    hide();
}

void TfrmRenderings::Clear()
{
    TRenderingsView::Clear();
    m_list->clear();
}

int TfrmRenderings::Add(const QString& caption)
{
    m_list->addItem(caption);
    return TRenderingsView::Add(caption);
}

void TfrmRenderings::Select(int index)
{
    TRenderingsView::Select(index);
    // Setting the row from code emits no itemClicked, so ApplyLine doesn't run.
    m_list->setCurrentRow(index);
}
