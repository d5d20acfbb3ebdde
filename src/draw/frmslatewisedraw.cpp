#include "frmslatewisedraw.h"

#include "kxdrawpanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmSlatewiseDraw::TfrmSlatewiseDraw(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSlatewiseDraw"));
    setWindowTitle(QStringLiteral("frmSlatewiseDraw"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(542, 428);

    pnlDraw = new TkxDrawPanel(this);
    pnlDraw->setObjectName(QStringLiteral("pnlDraw"));
    pnlDraw->SetCaption(QStringLiteral(" "));
    pnlDraw->SetUseStyle(false);
    pnlDraw->SetBorderWidth(0);
    pnlDraw->SetTransparent(true);
    // Before the mode: a full-screen panel gets its desktop picture from the toolbar, so
    // leaving mouse mode only makes the layer visible.
    pnlDraw->UseForFullScreen = true;
    pnlDraw->SetOperationMode(dpomVect);
    pnlDraw->SetUndoLimit(50);
    pnlDraw->layer()->setAutoUndo(true);
    pnlDraw->SetDrawAntiAlias(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlDraw);
}

TfrmSlatewiseDraw::~TfrmSlatewiseDraw() = default;

void TfrmSlatewiseDraw::FormShow() {
    // The undo levels stay as the form sets them (50): clearing them on every showing would
    // leave the drawing modes without undo.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    setGeometry(0, 0, size.width() + 1, size.height() + 1);
}

bool TfrmSlatewiseDraw::FormCloseQuery() {
    const bool canClose = CloseQuery ? CloseQuery() : true;
    if (canClose)
        QCoreApplication::exit(0);
    return canClose;
}

void TfrmSlatewiseDraw::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmSlatewiseDraw::closeEvent(QCloseEvent *event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
