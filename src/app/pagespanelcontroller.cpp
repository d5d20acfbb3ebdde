#include "pagespanelcontroller.h"

#include "frmslatewisepages.h"

#include <QGuiApplication>
#include <QScreen>

TPagesPanelController::TPagesPanelController(TPagesPanelContext context) : m_context(std::move(context)) {}

TPagesPanelController::~TPagesPanelController() {
    delete m_panel;
}

TfrmSlatewisePages *TPagesPanelController::CreateOnFirstUse() {
    if (m_panel)
        return m_panel;
    m_panel = new TfrmSlatewisePages();
    m_panel->SetDocument(m_context.Document ? m_context.Document() : nullptr);
    if (m_context.ImagesFolder)
        m_panel->ImagesFolder = m_context.ImagesFolder();
    m_panel->OnBroughtToFront = m_context.BringToolbarToFront;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_panel->move(area.x() + area.width() - m_panel->width(), area.y());
    if (m_context.SetDrawBackgroundColor)
        m_context.SetDrawBackgroundColor(0x00FFFFFF);
    if (m_context.PanelCreated)
        m_context.PanelCreated(m_panel);
    return m_panel;
}

void TPagesPanelController::ShowPanel() {
    if (!m_panel)
        return;
    m_panel->show();
    m_panel->raise();
    if (m_context.BringToolbarToFront)
        m_context.BringToolbarToFront();
}

void TPagesPanelController::HidePanel() {
    if (m_panel)
        m_panel->hide();
}
